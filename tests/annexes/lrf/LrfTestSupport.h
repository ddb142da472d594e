#pragma once

#include "annexes/lrf/Exporter.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lrftest {

// A small accounting database for the citizen LRF tests: three entities, a
// few revenue and expense allocations of 2015 with entries on both sides of
// the boundaries of the first bimester.
void seedSmallAccounts(db::Connection& connection);

// What a run told its window.
class RecordingObserver : public lrf::RunObserver {
public:
    void logLine(const QString& line) override { log << line; }
    void statementLog(const QString& text) override { statements << text; }
    void boxDone() override { ++boxesDone; }
    void letEventsRun() override { ++yields; }

    QStringList log;
    QStringList statements;
    int boxesDone = 0;
    int yields = 0;
};

// Every file check box of the window.
QSet<QString> allBoxes();

QByteArray readFile(const QString& path);

} // namespace lrftest
