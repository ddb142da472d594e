/*
 * Renders the fetched rows of one citizen LRF file and writes them. writeFile builds the whole
 * content through fileContent, which encodes each lineFor line in Windows-1252 and ends it with CR
 * LF, and only then hands it to writeFileAtomically.
 */
#include "annexes/lrf/FileWriter.h"

#include "annexes/lrf/ValueForms.h"
#include "platform/os/FileErrorText.h"
#include "platform/text/Cp1252.h"

namespace lrf {
namespace {

// Amount adds every listed column at four decimals and negates the total, not each part: 10.25 and
// 2.10 in a negated sum give "-12,35" with a comma separator. Text and RevenueCode read the first
// column only.
QString fieldText(const Field& field, const ResultTable& rows, qsizetype row, QChar decimalSeparator)
{
    switch (field.form) {
    case Field::Form::Text:
        return plainText(rows.value(row, field.columns.first()));
    case Field::Form::RevenueCode:
        return revenueCodeText(plainText(rows.value(row, field.columns.first())));
    case Field::Form::Amount: {
        Decimal total = Decimal(0, 4);
        for (const QString& column : field.columns)
            total += currencyValue(rows.value(row, column));
        return amountText(field.negated ? -total : total, decimalSeparator);
    }
    }
    return {};
}

} // namespace

QString lineFor(const FileDescription& description, const ResultTable& rows, qsizetype row, QChar decimalSeparator)
{
    QString line;
    for (const Field& field : description.fields)
        line += fieldText(field, rows, row, decimalSeparator) + QLatin1Char(';');
    return line;
}

QByteArray fileContent(const FileDescription& description, const ResultTable& rows, QChar decimalSeparator,
                       const std::function<void(qsizetype)>& onRow)
{
    QByteArray content;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        // Row numbers start at 1 and are reported before the row is rendered.
        if (onRow) onRow(row + 1);
        content += cp1252::encode(lineFor(description, rows, row, decimalSeparator));
        content += "\r\n";
    }
    return content;
}

QString outputPath(const QString& folder, const QString& fileName)
{
    // "C:\out\" gives "C:\out\DED_ORCD.TXT"; "C:\out" gives "C:\out/DED_ORCD.TXT".
    const bool endsWithSeparator = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    return endsWithSeparator ? folder + fileName : folder + QLatin1Char('/') + fileName;
}

FileOutcome writeFile(const QString& path, const FileDescription& description, const ResultTable& rows,
                      QChar decimalSeparator, const std::function<void(qsizetype)>& onRow)
{
    QByteArray content;
    // Any Error while rendering fails the file before the disk is touched. With no rows, an empty
    // file is written.
    try {
        content = fileContent(description, rows, decimalSeparator, onRow);
    } catch (const Error& e) {   // a missing column, an amount that is no number
        return FileOutcome::failure(fileFailureMessage(QStringLiteral("gerar"), path, e.message()), e.message());
    }
    return writeFileAtomically(path, content);
}

} // namespace lrf
