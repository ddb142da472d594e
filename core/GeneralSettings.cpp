/*
 * Reads and writes the general settings, which are kept in four stores: the INI file of the data
 * folder, the parameter data packet beside the program, the client table CADCLI and the sequence
 * table PR_SEQGERENCIA. load gathers one Values from all four. confirm writes them back one store
 * after another, with no rollback across stores. sequenceBefore and updateSequence share one query
 * for the latest tender-document row earlier than a reference date. That row's date is assembled
 * from three columns: the day is kept in IDPESSOA, and the month and year in MES and ANO.
 */
#include "core/GeneralSettings.h"

#include "core/ParameterFile.h"

#include "core/AppError.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/FileLookup.h"
#include "platform/text/IniFile.h"
#include "platform/text/Regional.h"
#include "platform/messages/MessageService.h"

#include <QFile>
#include <QFileInfo>

namespace generalsettings {
namespace {

// The single INI section under which every key of this file is read and written.
const QString Section = QStringLiteral("ZEVAZ");

// The date a sequence row stands for.
const QString RowDate = QStringLiteral(
    "CAST((CAST(S.IDPESSOA AS VARCHAR(2)) || '.' || S.MES || '.' || S.ANO) AS DATE)");

// Builds the lookup whose one parameter is the dotted reference date. The comparison is strict and
// the order is descending with FIRST 1, so a row dated on the reference day itself is never
// chosen. withDate adds the assembled date as the DATA column, which updateSequence needs.
QString latestRowBefore(bool withDate)
{
    return QStringLiteral("SELECT FIRST 1 S.IDPESSOA, S.ANO, S.TABELA, S.MES, S.ULTSEQ")
           + (withDate ? QStringLiteral(", ") + RowDate + QStringLiteral(" AS DATA") : QString())
           + QStringLiteral(" FROM PR_SEQGERENCIA S WHERE ") + RowDate
           + QStringLiteral(" < ? AND S.TABELA = 'PROCESSO_LICITATORIO_DOCUMENTO.XML' ORDER BY ") + RowDate
           + QStringLiteral(" DESC");
}

// The database's day.month.year form of a date typed dd/mm/yyyy.
QString dotted(const QString& referenceDate)
{
    // Only swaps the separators and does no checking; a text the database cannot read as a date
    // makes the query throw.
    return QString(referenceDate).replace(QLatin1Char('/'), QLatin1Char('.'));
}

// Trimmed so that stored codes with surrounding blanks still equal the one-letter codes compared
// against them.
QString firstColumnText(const Value& value)
{
    return value.asText().trimmed();
}

} // namespace

// The connection is held by reference, so it must outlive this object.
GeneralSettings::GeneralSettings(db::Connection& connection, QString programFolder, QString dataFolder)
    : m_connection(connection)
    , m_programFolder(std::move(programFolder))
    , m_dataFolder(std::move(dataFolder))
{
}

QString GeneralSettings::parameterFile() const
{
    return m_programFolder + QStringLiteral("PARAM_ZEVAZ_PCASP.XML");
}

QString GeneralSettings::settingsFile() const
{
    return m_dataFolder + QStringLiteral("TCEMTPARAM.INI");
}

Values GeneralSettings::load() const
{
    Values v;
    const IniFile ini(settingsFile());
    // A failed read throws before any other store is touched.
    if (!ini.lastRead())
        throw AppError(ini.lastRead().message());
    // A missing key gives an empty reference date.
    v.referenceDate = ini.readString(Section, QStringLiteral("DATATEMPESTIVO"), QString());

    // The file is found whatever its letter case; when there is none, standardFilesFolder stays
    // empty.
    const QString parameters = findFileCaseInsensitive(m_programFolder, QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
    if (!parameters.isEmpty()) {
        data::RecordSet rows;
        loadParameterFile(parameters, rows);
        // Only the first row of the packet is used.
        rows.first();
        if (!rows.isEmpty())
            v.standardFilesFolder = rows.value(QStringLiteral("LOCAL_APLIC")).asText();
    }

    db::Query client(m_connection);
    client.prepare(QStringLiteral("SELECT * FROM CADCLI"));
    client.execute();
    // Only the first CADCLI row is read; with no row, both court settings keep their None
    // defaults.
    if (client.next()) {
        const QString detail = firstColumnText(client.value(QStringLiteral("ZEVAZ_NIVELDETALHA")));
        v.detailLevel = detail == QLatin1String("M")   ? DetailLevel::ByModality
                        : detail == QLatin1String("E") ? DetailLevel::ByElement
                                                       : DetailLevel::None;
        const QString numbering = firstColumnText(client.value(QStringLiteral("ZEVAZ_NUMLIC")));
        v.tenderNumbering = numbering == QLatin1String("S")   ? TenderNumbering::Sequential
                            : numbering == QLatin1String("M") ? TenderNumbering::ByModality
                                                              : TenderNumbering::None;
    }
    client.close();

    // Any value but "FINAL", including a missing key (which reads as "INICIAL"), gives
    // InitialCurrentYear.
    v.journalDate = ini.readString(Section, QStringLiteral("DATAMOVDIARIO"), QStringLiteral("INICIAL"))
                            == QLatin1String("FINAL")
                        ? JournalDate::FinalPreviousYear
                        : JournalDate::InitialCurrentYear;
    return v;
}

void GeneralSettings::confirm(const Values& values)
{
    // The parameter file: one row, one column, written whole.
    data::RecordSet rows({data::FieldDef::text(QStringLiteral("LOCAL_APLIC"), 255)});
    rows.appendRecord({Value(values.standardFilesFolder)});
    const QString target = parameterFile();
    // Looked up before the save, so that a copy under other letter case can still be found and
    // removed once the new file is written.
    const QString existing = resolveCaseInsensitive(target);
    data::Packet::save(rows, target, data::Packet::Encoding::Utf8);
    if (existing != target)
        QFile::remove(existing);   // the same file under another letter case

    // None writes nothing, so the column keeps what it held.
    switch (values.detailLevel) {
    case DetailLevel::ByModality: writeClientSetting(QStringLiteral("ZEVAZ_NIVELDETALHA"), QStringLiteral("M")); break;
    case DetailLevel::ByElement: writeClientSetting(QStringLiteral("ZEVAZ_NIVELDETALHA"), QStringLiteral("E")); break;
    case DetailLevel::None: break;
    }
    writeClientSetting(QStringLiteral("ZEVAZ_CONTA"), QStringLiteral("C"));
    switch (values.tenderNumbering) {
    case TenderNumbering::Sequential: writeClientSetting(QStringLiteral("ZEVAZ_NUMLIC"), QStringLiteral("S")); break;
    case TenderNumbering::ByModality: writeClientSetting(QStringLiteral("ZEVAZ_NUMLIC"), QStringLiteral("M")); break;
    case TenderNumbering::None: break;
    }

    // The INI file is written last; if it fails, the packet and the client columns are already
    // changed.
    IniFile ini(settingsFile());
    const QString journal = values.journalDate == JournalDate::FinalPreviousYear ? QStringLiteral("FINAL")
                                                                                  : QStringLiteral("INICIAL");
    // Only DATAMOVDIARIO is written; the reference date in values is not saved here.
    if (!ini.writeString(Section, QStringLiteral("DATAMOVDIARIO"), journal))
        throw AppError(ini.lastWrite().message());

    msg::showMessage(QStringLiteral("Alteração efetuada com Sucesso!!!"));
}

// The statement has no WHERE clause, so every row of CADCLI gets the value.
void GeneralSettings::writeClientSetting(const QString& column, const QString& value)
{
    // column is one of the three fixed names above; the value travels as a parameter.
    m_connection.execute(QStringLiteral("UPDATE CADCLI SET %1 = ?").arg(column), {Value(value)});
}

QString GeneralSettings::sequenceBefore(const QString& referenceDate) const
{
    return generalsettings::sequenceBefore(m_connection, referenceDate);
}

QString sequenceBefore(db::Connection& connection, const QString& referenceDate)
{
    db::Query q(connection);
    q.prepare(latestRowBefore(false));
    q.execute({Value(dotted(referenceDate))});
    // No earlier row, or an empty ULTSEQ, comes out as "0".
    const QString last = q.next() ? q.value(QStringLiteral("ULTSEQ")).asText() : QString();
    q.close();
    return last.isEmpty() ? QStringLiteral("0") : last;
}

bool GeneralSettings::updateSequence(const QString& referenceDate, const QString& lastNumber)
{
    // The date the new number belongs to: that of the latest row before the
    // reference date, or the day before the reference date.
    QString target;
    {
        db::Query q(m_connection);
        q.prepare(latestRowBefore(true));
        q.execute({Value(dotted(referenceDate))});
        // Formatted with slashes; the later slicing only needs the day, month and year at
        // positions 0, 3 and 6.
        if (q.next())
            target = q.value(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy")).trimmed();
        q.close();
    }
    if (target.isEmpty()) {
        // An unreadable date throws here, before any transaction is opened.
        const std::optional<QDate> reference = regional().strToDate(referenceDate);
        if (!reference)
            throw AppError(QStringLiteral("'%1' não é uma data válida").arg(referenceDate));
        // For example, a reference date whose parsed value is day 1 of a month gives the last day
        // of the month before. Dots sit at the same positions as slashes, so the slicing below
        // works for either form.
        target = reference->addDays(-1).toString(QStringLiteral("dd.MM.yyyy"));
    }

    const bool startedHere = !m_connection.inTransaction();
    // A transaction is opened only when none is already open.
    if (startedHere)
        m_connection.startTransaction();
    try {
        const QString number = lastNumber.trimmed().isEmpty() ? QStringLiteral("0") : lastNumber;
        // In "dd.MM.yyyy", mid(0,2) is the day, mid(3,2) the month and mid(6,4) the year. The day
        // is bound as an integer because it goes into IDPESSOA.
        const int day = target.mid(0, 2).toInt();
        const QString year = target.mid(6, 4);
        const QString month = target.mid(3, 2);
        // Deleting the row for that day, month and year first means the insert replaces it rather
        // than adding a second one.
        m_connection.execute(QStringLiteral("DELETE FROM PR_SEQGERENCIA S WHERE S.IDPESSOA = ? AND S.ANO = ? "
                                           "AND S.TABELA = 'PROCESSO_LICITATORIO_DOCUMENTO.XML' AND S.MES = ?"),
                            {Value(day), Value(year), Value(month)});
        m_connection.execute(QStringLiteral("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, ULTSEQ) "
                                           "VALUES (?, ?, 'PROCESSO_LICITATORIO_DOCUMENTO.XML', ?, ?)"),
                            {Value(day), Value(year), Value(month), Value(number.trimmed().left(5).trimmed())});
        m_connection.commit();
    } catch (...) {
        // Whatever failed, nothing is left half-written; the caller is told by the result.
        if (m_connection.inTransaction())
            m_connection.rollback();
        // The failure is not shown; the only sign of it is the false result.
        return false;
    }
    // The message is shown only after a successful commit.
    msg::showMessage(QStringLiteral("Alteração da sequência do mês de referência efetuada com sucesso!"));
    return true;
}

} // namespace generalsettings
