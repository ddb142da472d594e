#pragma once

#include "generator/GenerationDriver.h"
#include "generator/GenerationView.h"
#include "generator/LayoutDescription.h"
#include "generator/PacketFiles.h"
#include "generator/RunContext.h"
#include "platform/db/Connection.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QStringList>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace gentest {

// A generation view that keeps what the run showed.
class RecordingView : public gen::GenerationView {
public:
    // The tests script the service installed.
    msg::MessageService& messages() override { return msg::service(); }
    struct FileRow {
        QString file;
        QString loadType;
        bool finished = false;
        bool failed = false;
        gen::FileRowResult result;
    };

    int addFileRow(const QString& file, const QString& loadType) override;
    void finishFileRow(int row, const gen::FileRowResult& result) override;
    void markFileRowFailed(int row) override;
    void setErrorCountCaption(const QString& text) override { errorCaption = text; }
    void setIgnoredCaption(const QString& text) override { ignoredCaption = text; }
    void setDroppedRowsCaption(const QString& text) override { droppedCaption = text; }
    void setMovementCaption(const QString& text) override { movementCaption = text; }
    void setPartialCaption(const QString& text) override { partialCaption = text; }
    void announceWait(const QString& text) override { waits << text; }
    void appendSql(const QString& text) override { sql << text; }
    void addLogFile(const QString& file) override { logFiles << file; }
    void resetLogFiles() override { logFiles = {QStringLiteral("TODOS")}; }
    void setTotalProgress(int parts, int done) override { totalParts = parts; totalDone = done; }
    void setRunning(bool r) override { running = r; }
    void setLogVisible(bool visible, bool focus) override { logVisible = visible; logFocused = focus; }
    void openJustificationWindow(const QString& outputFolder, int sendKind) override
    {
        if (onJustificationWindow)
            onJustificationWindow(outputFolder, sendKind);
    }
    void processEvents() override
    {
        ++eventRounds;
        if (onEvents)
            onEvents();
    }

    const FileRow* row(const QString& file) const;

    std::vector<FileRow> rows;
    QString errorCaption;
    QString droppedCaption;
    QString movementCaption;
    QString ignoredCaption;
    QString partialCaption;
    QStringList waits;   // announced, in order
    QStringList sql;
    QStringList logFiles;
    int totalParts = 0;
    int totalDone = 0;
    bool running = false;
    bool logVisible = false;
    bool logFocused = false;
    int eventRounds = 0;
    std::function<void()> onEvents;
    std::function<void(const QString& outputFolder, int sendKind)> onJustificationWindow;
    std::function<void(const FileRow&)> onFinished;
};

// A fresh fixture database with an open connection.
class TestDb {
public:
    explicit TestDb(const QString& name);
    db::Connection& connection() { return m_connection; }
    void exec(const QString& sql, const QList<Value>& params = {});
    QString path() const { return m_path; }

    // The client record (year 2015, level of detail "E") and the entities
    // 1 (type 1, court code 1001) and 2.
    void addClientAndEntities();

private:
    QString m_path;
    db::Connection m_connection;
};

// What a run says, word for word, while it waits for a row of `heldRegister`
// that another user holds, and once that wait has ended.
QString heldRowWaitText(const QString& heldRegister);
inline const QString HeldRowWaitEndedText = QStringLiteral("Fim da espera: o registro foi liberado e a geração continua.");

// Watches `view` while a run waits for a row of `heldRegister` (its partial
// caption says a wait): each round of its events spent waiting is counted in
// `rounds`; the first must find the wait announced already, `eachRound` (when
// given) runs on every one, and the fifth runs `release` (the other user ends
// the transaction, or the run is cancelled).
void watchHeldRowWait(RecordingView& view, const QString& heldRegister, int& rounds, std::function<void()> release,
                      std::function<void()> eachRound = {});

// Installs a scripted message service (a user who confirms) for a test.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    msg::ScriptedMessageService& service() { return m_service; }
    const msg::ScriptedMessageService& service() const { return m_service; }
    QStringList texts() const;

private:
    msg::ScriptedMessageService m_service{msg::ScriptedMessageService::Policy::ConfirmingUser};
    msg::MessageService* m_previous = nullptr;
};

// The packet files of the program.
gen::PacketFiles& packets();

// A run context of the monthly load of May 2015 for entity 1 into `folder`.
gen::RunContext monthlyContext(const QString& folder);

// The context becomes one of `load` in 2015: its label, reference date,
// period codes (for the context's month item) and load folder, as the
// generation window computes them. A day code the load does not set is kept.
void switchLoad(gen::RunContext& context, gen::LoadType load, const QString& referenceDate = {});

// A run of `load` for May 2015 (month "05 - MAIO", reference date 15/05/2015)
// of entity 1 into `outputFolder`, as the generation window asks for it, with
// the items of the load's list for which `ticked` holds ticked (by default
// every item that is not ignored).
gen::RunRequest runRequest(gen::LoadType load, const QString& outputFolder,
                           const std::function<bool(const QString& item)>& ticked = {});

// Texts compared as std::string read well in failure messages.
inline std::string lines(const QStringList& texts) { return texts.join(QLatin1Char('\n')).toStdString(); }

QString readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// A layout `name` of one constant row (column VALOR = "X") with `checks`, for
// the places of the load's order a test needs.
gen::LayoutDescription oneRowLayout(const QString& name, std::vector<gen::Check> checks = {});

} // namespace gentest
