#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Starts one companion program of the product family (the journal module,
// the older citizen-LRF exporter) and watches it without blocking: the main
// window stays usable and nothing happens when the program ends. While the
// program it started is still running, a further launch does nothing; a
// program that cannot be started is passed over without a message. Each
// companion program has its own launcher, with its own parameters. A program
// started here lives on its own: it goes on when this program ends.
class CompanionLauncher final : public QObject {
    Q_OBJECT
public:
    // fileName: the program's name in the program folder ("TERPALO.EXE").
    CompanionLauncher(const QString& fileName, QStringList arguments, QObject* parent = nullptr);

    const QString& fileName() const { return m_fileName; }
    const QStringList& arguments() const { return m_arguments; }

    // The program's path in the folder (found without regard to case); ""
    // when it is not there.
    QString locate(const QString& folder) const;

    // Starts the program at `path` unless the one started before is still
    // running. True when a new process was started.
    bool launch(const QString& path);
    bool running() const;
    // The process started last (0 when none).
    qint64 processId() const { return m_processId; }

private:
    QString m_fileName;
    QStringList m_arguments;
    qint64 m_processId = 0;   // of the program started last; 0 when none
};
