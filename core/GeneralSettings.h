#pragma once

#include <QString>

namespace db { class Connection; }

// The program-wide settings that the court-file generation reads and that
// belong to no register, each in its own store: the standard-files folder
// (PARAM_ZEVAZ_PCASP.XML beside the program), three court settings of the
// client record (CADCLI), the date of the journal's opening movement
// (TCEMTPARAM.INI of the year data folder) and the number from which the
// exported tender documents continue (PR_SEQGERENCIA). The settings window
// GeneralSettingsWindow is its face; this keeps no state between calls.
namespace generalsettings {

// ZEVAZ_NIVELDETALHA: "M" (item 1), "E" (item 2); none selected otherwise.
enum class DetailLevel { None, ByModality, ByElement };
// ZEVAZ_NUMLIC: "S" (item 1), "M" (item 2); none selected otherwise.
enum class TenderNumbering { None, Sequential, ByModality };
// DATAMOVDIARIO: "FINAL" (item 1), anything else "INICIAL" (item 2).
enum class JournalDate { FinalPreviousYear, InitialCurrentYear };

struct Values {
    QString standardFilesFolder;          // LOCAL_APLIC
    DetailLevel detailLevel = DetailLevel::None;
    TenderNumbering tenderNumbering = TenderNumbering::None;
    JournalDate journalDate = JournalDate::InitialCurrentYear;
    QString referenceDate;                // DATATEMPESTIVO: the last immediate load's reference date
};

inline const QString TenderDocumentTable = QStringLiteral("PROCESSO_LICITATORIO_DOCUMENTO.XML");

// The last tender-document number given out before a reference date typed
// dd/mm/yyyy: ULTSEQ of the latest earlier PR_SEQGERENCIA row of the tender
// documents, as text ("0" when there is none). Throws the database's error
// for a date it cannot read. The settings window shows it; the tender
// document export numbers on from it.
QString sequenceBefore(db::Connection& connection, const QString& referenceDate);

class GeneralSettings {
public:
    // programFolder: where the parameter file lies; dataFolder: the year data
    // folder (TCEMTPARAM.INI). Both end in a separator.
    GeneralSettings(db::Connection& connection, QString programFolder, QString dataFolder);

    QString parameterFile() const;   // <program folder>PARAM_ZEVAZ_PCASP.XML
    QString settingsFile() const;    // <data folder>TCEMTPARAM.INI

    // The values the window shows when it opens. A settings file that is
    // there but cannot be read raises AppError naming it and the reason.
    Values load() const;

    // "Confirmar": writes the parameter file (UTF-8 data packet), the court
    // settings of the client record that are chosen (ZEVAZ_CONTA always "C"),
    // DATAMOVDIARIO, then says "Alteração efetuada com Sucesso!!!". A store
    // that cannot be written throws; the ones written before stay written.
    void confirm(const Values& values);

    // The last number given out before a reference date typed dd/mm/yyyy,
    // as text ("0" when there is none). Throws the database's error for a
    // date it cannot read.
    QString sequenceBefore(const QString& referenceDate) const;

    // "Atualizar": the latest tender-document sequence row before the
    // reference date (or a row dated the day before it, when there is none)
    // is replaced, in one transaction, by one holding `lastNumber` (its
    // first five characters; "0" when blank), and the success message is
    // shown. A failure inside the transaction rolls back silently and gives
    // false; a date that cannot be read throws before anything is written.
    bool updateSequence(const QString& referenceDate, const QString& lastNumber);

private:
    void writeClientSetting(const QString& column, const QString& value);

    db::Connection& m_connection;
    QString m_programFolder;
    QString m_dataFolder;
};

} // namespace generalsettings
