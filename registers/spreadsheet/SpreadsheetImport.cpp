#include "registers/spreadsheet/SpreadsheetImport.h"

#include "platform/data/FieldDef.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileKind.h"
#include "platform/os/FolderSyncBatch.h"
#include "platform/sheet/XlsWorkbook.h"
#include "platform/text/Regional.h"
#include "platform/messages/MessageService.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace reg::spreadsheet {
namespace {

constexpr SheetColumn RevenueSpecification[] = {
    {"ECTCE_CODIGO", 11},    {"ESPRC_CODIGO", 16},    {"ESPRC_TIPO_CONTA", 1},
    {"ESPRC_CONTA_PAI", 10}, {"ESPRC_DESCRICAO", 250}, {"ECTCE_EXERCICIO", 4},
};

constexpr SheetColumn LedgerAccounts[] = {
    {"ECTCE_INDIC_CALCULO_FINANC", 1}, {"ECTCE_ESCRITURACAO", 5},     {"ECTCE_COD_CONTA_CORRENTE", 5},
    {"ECTCE_FUNCAO", 16},              {"ECTCE_CODIGO", 16},          {"ECTCE_TIPO_CONTA", 5},
    {"ECTCE_CONTA_REDUTORA", 255},     {"ECTCE_DESCRICAO", 255},      {"ECTCE_TIPO_SALDO", 16},
    {"ECTCE_PAI", 16},                 {"TENC_DESCRICAO", 16},
};

constexpr SheetColumn ExpenseSubElements[] = {
    {"SELDE_CODIGO", 2}, {"ELDE_CODIGO", 2}, {"SELDE_DESCRICAO", 255}, {"SELDE_EXERCICIO", 4},
};

constexpr StandardFileSheet Sheets[] = {
    {"ESPECIFICACAO_RECEITA.XML", 1, 2, RevenueSpecification, "Inicio da ESPECIFICAÇÃO DA RECEITA",
     "Fim da ESPECIFICAÇÃO DA RECEITA", "ESPRC_CODIGO", "ESPRC_DESCRICAO"},
    {"ELENCO_CONTAS_ZEVAZ.XML", 2, 5, LedgerAccounts, "Inicio do ELENCO DE CONTAS", "Fim do ELENCO DE CONTAS",
     "ECTCE_CODIGO", "ECTCE_DESCRICAO"},
    {"SUBELEMENTO_DESPESA.XML", 3, 1, ExpenseSubElements, "Inicio da SUBELEMENTO DA DESPESAS",
     "Fim da SUBELEMENTO_DESPESA ", "SELDE_CODIGO,ELDE_CODIGO", "SELDE_DESCRICAO"},
};

template <typename F, typename... A>
void tell(const F& callback, A&&... args)
{
    if (callback)
        callback(std::forward<A>(args)...);
}

// The index of a field in the sheet's columns.
int columnOf(const StandardFileSheet& sheet, const QString& field)
{
    for (std::size_t i = 0; i < sheet.columns.size(); ++i)
        if (field == QLatin1String(sheet.columns[i].field))
            return int(i);
    return -1;
}

// The status line of a row: its code fields joined directly, " - ", its description.
QString statusOf(const StandardFileSheet& sheet, const QStringList& values)
{
    QString text;
    for (const QString& field : QString::fromLatin1(sheet.codeFields).split(QLatin1Char(',')))
        text += values.value(columnOf(sheet, field));
    return text + QStringLiteral(" - ") + values.value(columnOf(sheet, QString::fromLatin1(sheet.descriptionField)));
}

// The file's records from its sheet: from row 2 while the key column holds
// more than blanks, within the sheet's used rows. A text longer than its
// field is cut to the field's width.
void readSheet(XlsWorkbook& workbook, const StandardFileSheet& sheet, const Regional& regional,
               data::RecordSet& records, const ImportProgress& progress)
{
    workbook.selectSheet(sheet.sheet);
    const int used = workbook.usedRows();
    tell(progress.progressStart, used + 1);
    for (int row = 2; row <= used + 1; ++row) {
        if (workbook.cellText(row, sheet.keyColumn, regional).trimmed().isEmpty()) {
            tell(progress.status, QString());
            break;
        }
        QStringList texts;
        QList<Value> values;
        for (std::size_t column = 0; column < sheet.columns.size(); ++column) {
            const QString text = workbook.cellText(row, int(column) + 1, regional).left(sheet.columns[column].width);
            texts << text;
            values << Value(text);
        }
        records.appendRecord(values);
        tell(progress.status, statusOf(sheet, texts));
        tell(progress.progressStep);
    }
}

} // namespace

std::span<const StandardFileSheet> standardFileSheets()
{
    return Sheets;
}

QString workbookMissingMessage(const QString& path)
{
    const QString cause = path.isEmpty()
        ? QStringLiteral("Nenhuma planilha foi informada.")
        : QStringLiteral("A planilha \"%1\" não existe.").arg(QDir::toNativeSeparators(path));
    return QStringLiteral("Arquivo Não Localizado, Importação Cancelada!!!\r\r") + cause;
}

QString workbookUnreadableMessage()
{
    return QStringLiteral("Arquivo XLS Inválido ou Danificado, Importação Cancelada!!!");
}

namespace {

// A workbook that is there but cannot be opened: what is there, or why it is
// no workbook, with the file named.
QString workbookRefusedMessage(const XlsWorkbook::OpenError& error)
{
    if (error.kind() == XlsWorkbook::OpenError::Kind::NotAWorkbook)
        return workbookUnreadableMessage() + QStringLiteral("\r\r") + error.message();
    return error.message() + QStringLiteral("\rImportação Cancelada!!!");
}

} // namespace

QString folderMissingMessage(const QString& folder)
{
    const QString cause = folder.isEmpty()
        ? QStringLiteral("Nenhuma pasta dos arquivos padrão foi informada.")
        : QStringLiteral("A pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("Pasta dos Arquivos Padrão Não Localizada, Importação Cancelada!!!\r\r") + cause;
}

QString successMessage()
{
    return QStringLiteral("Arquivos Gerados Com Sucesso!");
}

namespace {

QString replacedLine(const QStringList& written)
{
    return written.isEmpty() ? QString()
                             : QStringLiteral("\r\rSubstituídos pelos da planilha: ") + written.join(QStringLiteral(", "));
}

} // namespace

QString fileNotImportedMessage(const QString& file, const QString& reason, const QStringList& written,
                               const QStringList& untouched, const QString& unconfirmed)
{
    QString text = QStringLiteral("Arquivo %1 Não Importado, Importação Cancelada!!!").arg(file);
    if (!reason.isEmpty())
        text += QStringLiteral("\r\r") + reason;
    text += replacedLine(written);
    text += QStringLiteral("\r\rPermanecem como estavam: ") + untouched.join(QStringLiteral(", "));
    if (!unconfirmed.isEmpty())
        text += QStringLiteral("\r\r") + unconfirmed;
    return text;
}

QString unconfirmedImportMessage(const QStringList& written, const QString& unconfirmed)
{
    return QStringLiteral("Arquivos Gerados, mas o Disco Não Confirmou a Gravação!!!") + replacedLine(written)
        + QStringLiteral("\r\r") + unconfirmed;
}

ImportResult importStandardFiles(const QString& workbookPath, const QString& folder, const Regional& regional,
                                 const ImportProgress& progress)
{
    ImportResult result;
    // Only a path where nothing is is a workbook not found: anything else
    // there (a folder, a pipe) is refused below by the reading, saying what.
    if (workbookPath.isEmpty() || nothingThere(lookError(workbookPath))) {
        msg::box(workbookMissingMessage(workbookPath), QStringLiteral("Atenção"), msg::Icon::Warning);
        result.outcome = ImportOutcome::WorkbookMissing;
        return result;
    }

    // Without a folder the files would land wherever the program runs.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        msg::box(folderMissingMessage(folder), QStringLiteral("Atenção"), msg::Icon::Warning);
        result.outcome = ImportOutcome::FolderMissing;
        return result;
    }

    // Closed on every path out of here.
    std::optional<XlsWorkbook> workbook;
    try {
        workbook.emplace(workbookPath);
    } catch (const XlsWorkbook::OpenError& e) {
        msg::box(workbookRefusedMessage(e), QStringLiteral("Atenção"), msg::Icon::Warning);
        result.outcome = ImportOutcome::WorkbookUnreadable;
        return result;
    }

    // The folder that takes the new names is synced once, after the last
    // file: a file replaced is then known to be replaced, and a disk that
    // does not confirm the folder is told of all the files at once.
    FolderSyncBatch folderSyncs;
    for (const StandardFileSheet& sheet : Sheets) {
        const QString file = QString::fromLatin1(sheet.file);
        tell(progress.phase, QString::fromUtf8(sheet.startText));
        try {
            QList<data::FieldDef> fields;
            for (const SheetColumn& column : sheet.columns)
                fields << data::FieldDef::text(QString::fromLatin1(column.field), column.width);
            data::RecordSet records(fields);
            readSheet(*workbook, sheet, regional, records, progress);
            tell(progress.processEvents);
            // Replaces the previous file only once it is complete.
            data::Packet::save(records, folder + file, data::Packet::Encoding::Ansi);
        } catch (const Error& e) {
            result.outcome = ImportOutcome::FileFailed;
            result.failedFile = file;
            result.reason = e.message();
            result.unconfirmed = folderSyncs.finish().message();
            QStringList untouched;
            for (const StandardFileSheet& later : Sheets)
                if (&later >= &sheet)
                    untouched << QString::fromLatin1(later.file);
            tell(progress.phase, QString());
            msg::box(fileNotImportedMessage(file, result.reason, result.written, untouched, result.unconfirmed),
                     QStringLiteral("Erro"), msg::Icon::Error);
            return result;
        }
        result.written << file;
        tell(progress.phase, QString::fromUtf8(sheet.endText));
    }

    result.unconfirmed = folderSyncs.finish().message();
    tell(progress.phase, QString());
    if (!result.unconfirmed.isEmpty()) {
        result.outcome = ImportOutcome::Unconfirmed;
        msg::box(unconfirmedImportMessage(result.written, result.unconfirmed), QStringLiteral("Atenção"),
                 msg::Icon::Warning);
        return result;
    }
    msg::showMessage(successMessage());
    return result;
}

} // namespace reg::spreadsheet
