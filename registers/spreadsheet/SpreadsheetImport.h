#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class Regional;

// The import of three standard files from the court's chart-of-accounts
// workbook (Plano_de_Contas_PCASP_MT.xls): sheet 1 becomes
// ESPECIFICACAO_RECEITA.XML, sheet 2 ELENCO_CONTAS_ZEVAZ.XML and sheet 3
// SUBELEMENTO_DESPESA.XML in the standard-files folder. Widget-free: the
// window shows what the progress callbacks tell and the messages go through
// the message service.
namespace reg::spreadsheet {

// One column of a sheet: the field it feeds (a text of that width).
struct SheetColumn {
    const char* field;
    int width;
};

// One standard file and the sheet it is built from.
struct StandardFileSheet {
    const char* file;                   // "ESPECIFICACAO_RECEITA.XML"
    int sheet;                          // 1-based position in the workbook
    int keyColumn;                      // a row is read while this column is not blank
    std::span<const SheetColumn> columns;  // sheet column i feeds field i, in the file's order
    const char* startText;              // the phase text while the sheet is read
    const char* endText;                // the phase text once its file is written
    const char* codeFields;             // the fields shown, joined directly, before " - ": "SELDE_CODIGO,ELDE_CODIGO"
    const char* descriptionField;       // the field shown after " - "
};

// The three files in the order they are imported.
std::span<const StandardFileSheet> standardFileSheets();

// The workbook the window proposes, in the table-definition folder.
inline QString workbookName() { return QStringLiteral("Plano_de_Contas_PCASP_MT.xls"); }

// What the window shows while the import runs.
struct ImportProgress {
    std::function<void(const QString&)> phase;       // LabStatus
    std::function<void(const QString&)> status;      // the status line: the row just read; "" clears it
    std::function<void(int parts)> progressStart;    // the progress bar restarts at 0 with that many parts
    std::function<void()> progressStep;              // one part further
    std::function<void()> processEvents;             // once per sheet
};

// The messages of the import.
// "Arquivo Não Localizado, Importação Cancelada!!!" and the workbook that is not there.
QString workbookMissingMessage(const QString& path);
QString workbookUnreadableMessage();  // a workbook the reader cannot open
// No standard-files folder to write into: none given, or the one given is not there.
QString folderMissingMessage(const QString& folder);
QString successMessage();             // "Arquivos Gerados Com Sucesso!"
// The file that was not imported, with the reason; the files replaced before
// it, the files left as they were and, when the disk did not confirm the
// replaced ones, its refusal.
QString fileNotImportedMessage(const QString& file, const QString& reason, const QStringList& written,
                               const QStringList& untouched, const QString& unconfirmed = {});
// The three files written, but the disk did not confirm their folder: the
// files replaced and the disk's refusal.
QString unconfirmedImportMessage(const QStringList& written, const QString& unconfirmed);

enum class ImportOutcome {
    Imported,            // the three files written
    WorkbookMissing,     // nothing changed
    WorkbookUnreadable,  // nothing changed
    FolderMissing,       // nothing changed
    FileFailed,          // the files before `failedFile` written; it and the later ones as they were
    Unconfirmed,         // the three files written, but the disk did not confirm their folder
};

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Imported;
    QStringList written;   // the files written, in order
    QString failedFile;    // FileFailed: the file not imported
    QString reason;        // FileFailed: why
    QString unconfirmed;   // the disk's refusal to confirm the folder of the written files; empty when it did
};

// Imports the workbook at `workbookPath` into `folder` (the standard-files
// folder, ending in its separator; it must exist), showing the messages above. Each file
// is built in memory from its sheet and replaces the file of that name only
// when complete; the first sheet that fails stops the import, so that file
// and the later ones are left as they were. The folder is synced once at the
// end; a disk that does not confirm it is said with every file replaced.
ImportResult importStandardFiles(const QString& workbookPath, const QString& folder, const Regional& regional,
                                 const ImportProgress& progress = {});

} // namespace reg::spreadsheet
