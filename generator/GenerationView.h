#pragma once

#include <QString>

namespace msg { class MessageService; }

namespace gen {

// The state image of a row of the file list.
enum class FileState {
    Errors = 0,     // "Criado com Erros": errors logged, the file was not written
    Success = 1,    // "Gerado com Sucesso"
    NoRows = 2,     // "Sem Registros"
    Filling = 3,    // "Sendo Preenchido"
    Warnings = 4,   // "Com Advertências"
};

// What the file list shows of a finished layout.
struct FileRowResult {
    int records = 0;     // "Registros"
    QString date;        // "Data": today, dd/mm/yyyy
    QString size;        // "Tamanho": "12,345 Kb"
    QString status;      // "Status": "3 REGISTROS COM ERROS!", "COM ADVERTÊNCIA!" or empty
    FileState state = FileState::Success;
};

// What a generation run shows while it goes: the progress bars and their
// captions, the file list, the counters, the SQL memo and the log's file
// filter. The generation window implements it; unattended runs and tests use
// the defaults, which show nothing, and give the service their boxes go to.
//
// The run calls `processEvents` at a bounded rate (and at every layout's start
// and end); that is where the window repaints and takes a click on its cancel
// button. No exception may leave an implementation.
class GenerationView {
public:
    virtual ~GenerationView() = default;

    // Where every box of the run goes: the window's message service, or the
    // one an unattended run answers with. The engine shows no box elsewhere.
    virtual msg::MessageService& messages() = 0;

    // Progress bars: `totalProgress` (layouts of the run) and `partialProgress` (rows of
    // the current layout), each as parts and completed parts.
    virtual void setTotalProgress(int parts, int done) { (void)parts; (void)done; }
    virtual void setPartialProgress(int parts, int done) { (void)parts; (void)done; }
    virtual void setTotalCaption(const QString& text) { (void)text; }     // `totalLabel`
    virtual void setPartialCaption(const QString& text) { (void)text; }   // `partialLabel`

    // Counters: `errorCountLabel`, `ignoredErrorsLabel`, `movementLabel`.
    virtual void setErrorCountCaption(const QString& text) { (void)text; }
    virtual void setIgnoredCaption(const QString& text) { (void)text; }
    virtual void setMovementCaption(const QString& text) { (void)text; }
    // `duplicateCountLabel`: rows of the current layout left out silently for a
    // key already in the file (count and the last row's account).
    virtual void setDroppedRowsCaption(const QString& text) { (void)text; }

    // File list. A new row shows the file, the load type and the "Sendo
    // Preenchido" image; the answer identifies it in the later calls.
    virtual void clearFileList() {}
    virtual int addFileRow(const QString& file, const QString& loadType) { (void)file; (void)loadType; return -1; }
    virtual void finishFileRow(int row, const FileRowResult& result) { (void)row; (void)result; }
    // The row of the layout that was running when the run failed.
    virtual void markFileRowFailed(int row) { (void)row; }

    // The SQL memo (developer mode).
    virtual void clearSql() {}
    virtual void appendSql(const QString& text) { (void)text; }

    // The log's file filter `fileFilter`: reset to "TODOS", then one item per
    // file that receives its first entry.
    virtual void resetLogFiles() {}
    virtual void addLogFile(const QString& file) { (void)file; }

    // The run started or ended: wait cursor and the cancel button's caption
    // ("Cancelar" while running, "Fechar" after).
    virtual void setRunning(bool running) { (void)running; }
    // The log tab: hidden at the start, made visible at the end when the log
    // has entries; `focus` also shows the log page and its first entry.
    virtual void setLogVisible(bool visible, bool focus) { (void)visible; (void)focus; }

    // The entry checks that the window answers: the reference date edit takes
    // the focus; the output folder is chosen again (after "Inexistente").
    virtual void focusReferenceDate() {}
    virtual void chooseOutputFolder() {}

    // Repaint and take pending input (a click on the cancel button).
    virtual void processEvents() {}

    // The run begins to wait for another user (`text` says for what: the
    // register whose row another workstation or window holds), or, after such
    // a wait, goes on. Said once at each change, never at every new try; the
    // partial caption says it as well. A view without a window prints it, so
    // that a wait is told from a hang.
    virtual void announceWait(const QString& text) { (void)text; }

    // The justification window over the generation window, on the run's
    // output folder with a send kind chosen (see core/JustificationFolders.h).
    // An unattended run has nobody to type the justifications: it opens nothing.
    virtual void openJustificationWindow(const QString& outputFolder, int sendKind)
    {
        (void)outputFolder;
        (void)sendKind;
    }
};

} // namespace gen
