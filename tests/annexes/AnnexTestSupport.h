#pragma once

// The set-up the annex tests share: a data module over a folder of the test's
// own, a small seeded municipality or the demo one, an annex printed into a
// recording sink, and its pages compared with a golden text file.

#include "annexes/print/AnnexPrinter.h"
#include "core/MainDataModule.h"
#include "platform/report/ReportSink.h"
#include "platform/messages/ScriptedMessageService.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace annextest {

// The pages one after another, each opened by a line "=== page N".
QString pagedText(const rpt::ReportDocument& document);

// pagedText(document) equals tests/data/golden/annexes/<fileName>.
void expectGoldenPages(const rpt::ReportDocument& document, const QString& fileName);

// The page (0-based) holding a text, -1 when none.
int pageOf(const rpt::ReportDocument& document, const QString& text);

// An annex printed into a recording sink of its own: the one entry it records
// (an empty entry, and a failure, when it records none or more than one).
rpt::RecordingSink::Entry printed(const annex::AnnexDescription& description, MainDataModule& dataModule,
                                  const annex::AnnexChoice& choice, const QDateTime& printedAt);
// The same for the description of a print form (a failure when it has none).
rpt::RecordingSink::Entry printed(const QString& printForm, MainDataModule& dataModule,
                                  const annex::AnnexChoice& choice, const QDateTime& printedAt);

// The same annex reading no row: its query wrapped in a select that keeps none.
annex::AnnexDescription withoutRows(const annex::AnnexDescription& description);

// The temporary folder of the running test: `prefix` and the test's name, with a slash.
QString testFolder(const QString& prefix);

// Message boxes answered by a user who refuses (recorded in `messages`), and
// what prints recorded in `sink`, while it lives.
struct RefusingUserPrints {
    RefusingUserPrints() = default;
    RefusingUserPrints(const RefusingUserPrints&) = delete;
    RefusingUserPrints& operator=(const RefusingUserPrints&) = delete;

    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::RefusingUser};
    msg::ScopedService messageScope{messages};
    rpt::RecordingSink sink;
    rpt::ScopedSink sinkScope{&sink};
};

// The demo municipality open in a data module of its own folder, with the
// messages and prints of a RefusingUserPrints.
struct DemoSession : RefusingUserPrints {
    explicit DemoSession(const QString& name);

    QString folder;
    MainDataModule dataModule;
};

// A fresh database per test holding the client record of 2015 ("Município de
// Serra Azul") and two entities: 1 "Prefeitura" and 2 "Câmara".
class SmallMunicipalityTest : public ::testing::Test {
protected:
    // `prefix` opens the names of the test's folder and database.
    explicit SmallMunicipalityTest(QString prefix) : m_prefix(std::move(prefix)) {}
    void SetUp() override;

    void sql(const QString& statement);
    void sql(const char* statement) { sql(QString::fromUtf8(statement)); }

    QString folder;
    std::unique_ptr<MainDataModule> dataModule;

private:
    QString m_prefix;
};

} // namespace annextest
