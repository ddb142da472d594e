#pragma once

#include "generator/GenerationLog.h"
#include "generator/GenerationView.h"
#include "generator/LayoutSelection.h"
#include "generator/RunContext.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace db { class Connection; }

namespace gen {

class HashList;
class LayoutMachinery;
class PacketFiles;

// What the generation window holds when "Iniciar Geração" is pressed.
struct RunRequest {
    int loadIndex = -1;            // `loadTypeCombo` (-1: none chosen)
    int monthIndex = -1;           // `monthCombo` (monthly load)
    QString referenceDate;         // `referenceDateEdit` text, dd/mm/yyyy (immediate load)
    int entityIndex = -1;          // `entityCombo`
    QString entityText;            // "0005 - PREFEITURA ..."
    QString outputFolder;          // `outputFolderEdit` text
    QList<LayoutChoice> choices;   // `layoutChoices`
    RunOptions options;
};

// What the program around the driver provides.
struct DriverEnvironment {
    db::Connection* connection = nullptr;            // the accounting database
    QString programFolder;                           // LOG_ERROS.XML is written there
    QString dataFolder;                              // year data folder: TCEMTPARAM.INI
    QString dataFolderOrigin;                        // where it comes from (dataFolderOrigin), said when it is not there
    QString lostConnectionAdvice;                    // what to do when a run lost its connection to the server
    std::function<QString()> standardFilesFolder;   // `findStandardFilesFolder`: empty when there is none (it has warned)
    PacketFiles* packets = nullptr;                  // the data-packet files (standardPacketFiles() in the program)
    GenerationLog::Clock clock;                      // null: the system clock
};

// How a run ended.
enum class RunEnd {
    Refused,     // a run was already under way (in this window, or in the output folder: its message was shown)
    Stopped,     // an entry check or a check that stops the run (its message was shown)
    Completed,   // every producer of the load ran
    Cancelled,   // cancelled: the layout in progress completed, the later ones were skipped
    Failed,      // an error ended the run ("Erro na Geração dos Arquivos!"), or the disk did not confirm its files
    Interrupted, // the process was told to end: stopped at a safe point, as a run killed there (no message)
};

struct RunSummary {
    RunEnd end = RunEnd::Stopped;
    int filesWritten = 0;
    // The log's errors; a run that failed before its log began counts its
    // failure as one.
    int errors = 0;
    int warnings = 0;
    // False when the run's log could not be written as LOG_ERROS.XML (its
    // last box said so): whatever its end, the run is no success then.
    bool logSaved = true;
    // The hash list of an earlier run that the run removed (as it began to
    // replace the folder's files) without writing its own: a run that
    // reaches its end must follow before it is sent. Empty otherwise.
    QString removedHashList{};
};

// What a run that ran out of memory says: "Não há memória suficiente para
// continuar a geração."
QString outOfMemoryText();

// What a failed run says of the earlier hash list it removed.
QString removedHashListText(const QString& hashListPath);

// The generation driver (`startGeneration`): one run of the chosen load type,
// entity, period and folder, step by step: the entry checks, the settings, the
// checks that stop the run, the corrections of the accounting database, the
// log and the hash list recreated, the checks whose findings go to the log,
// the producers of the load in their order, the hash list, the log file, the
// sync of each folder the run wrote into (once, after its last file: a disk
// that refuses it fails the run, its files said written but not confirmed),
// the release of the load-type folder's lock (held until then, however the
// run ends) and the result message. Until the run saves its own log, LOG_ERROS.XML holds one
// entry saying that this run's log has not been saved (a run going on,
// interrupted, or whose log could not be written), never an empty log that
// would pass for a run that found nothing. The window follows the run through its GenerationView,
// whose message service shows every box of the run, and cancels with
// `requestCancel`.
class GenerationDriver {
public:
    static QString logFileName() { return QStringLiteral("LOG_ERROS.XML"); }
    // The lock file a run holds in its load-type folder while it may change
    // the files there: one run per folder at a time, whatever the process or
    // machine (it records both).
    static QString lockFileName() { return QStringLiteral("GERACAO_EM_ANDAMENTO.LCK"); }

    GenerationDriver(DriverEnvironment environment, GenerationView& view);
    ~GenerationDriver();
    GenerationDriver(const GenerationDriver&) = delete;
    GenerationDriver& operator=(const GenerationDriver&) = delete;

    RunSummary run(const RunRequest& request);

    // `closeOrCancel` during a run: the layout in progress completes, every
    // later layout is skipped.
    void requestCancel();
    // The process is told to end (a signal): the run stops at its next safe
    // point and leaves the folder as a run killed there would (the files
    // already replaced stay, the layout in progress keeps its earlier file,
    // no hash list is written and the log is not saved); only its lock file
    // goes. No box.
    void requestInterrupt();
    bool isRunning() const { return m_running; }

    const GenerationLog& log() const { return m_log; }
    const RunContext& context() const { return m_context; }

private:
    class Run;

    DriverEnvironment m_env;
    GenerationView& m_view;
    GenerationLog m_log;
    RunContext m_context;
    LayoutMachinery* m_machinery = nullptr;   // of the run under way
    bool m_running = false;
};

} // namespace gen
