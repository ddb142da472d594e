#pragma once

#include "tests/generator/GenerationTestSupport.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutMachinery.h"
#include "generator/RunContext.h"
#include "tests/support/TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <span>

namespace layouttest {

// Writes the court's revenue codes (ESPECIFICACAO_RECEITA.XML) of a small
// fixture into the standard files folder.
void writeCourtRevenueCodes(const QString& standardFilesFolder, std::span<const char* const> codes);

// Turns a run into the immediate load of `day` ("dd.MM.yyyy"), its output
// folder made.
void toImmediateLoad(gen::RunContext& ctx, const char* day = "15.05.2015");

// A monthly run of May 2015 for entity 1 on a fresh fixture database with the
// client record and entities 1 and 2, in which the registered producers of a
// family are run one by one.
class LayoutRun : public ::testing::Test {
protected:
    explicit LayoutRun(const QString& name, const QStringList& layouts);

    // Runs the registered producer of that name (its file is written even
    // with errors, so that the rows can be compared).
    void run(const QString& layout);
    QString outputPath(const QString& file) const { return ctx.outputFolder() + file; }
    bool exists(const QString& file) const;
    // The values of one column of a written file, in row order.
    QStringList column(const QString& file, const QString& name);
    // The rows of a written file: the values of the columns `names`, each
    // row's joined by `separator`.
    QStringList rows(const QString& file, const QStringList& names, QChar separator = QLatin1Char(' '));
    // The log entries of one layout file as "STATUS row: description | how to fix".
    QStringList entries(const QString& file) const;
    // The file's bytes equal those of tests/data/golden/<file> (with
    // ZEVAZ_UPDATE_GOLDEN=1, the golden file is written instead).
    void expectGolden(const QString& file);
    QDate date(const char* ddmmyyyy) const { return QDate::fromString(QString::fromLatin1(ddmmyyyy), "dd.MM.yyyy"); }

    gentest::TestDb db;
    QString folder;
    gen::RunContext ctx;
    gen::GenerationLog log;
    gentest::RecordingView view;
    gen::LayoutMachinery m;
};

} // namespace layouttest
