// The annex window's rules (choice, visibility, entity code and month) and
// the annexes printed on the demo municipality through a recording sink.

#include "annexes/AnnexWindow.h"
#include "annexes/print/AnnexDescription.h"
#include "annexes/print/AnnexPrinter.h"
#include "core/MainDataModule.h"
#include "platform/report/ReportSink.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/ConnectionEnvironment.h"
#include "tests/annexes/AnnexTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <set>

using namespace annex;

namespace {

TEST(AnnexChoiceRules, EntityCodeKeepsTheLastFourDigitsAndTheMonthTwo)
{
    struct Case {
        bool shown;
        const char* typed;
        const char* code;
    };
    const Case cases[] = {{true, "12", "12"}, {true, "0012", "12"}, {true, "12345", "2345"}, {true, "", "0"},
                          {false, "12", "0"}, {true, "0", "0"},     {true, "7", "7"}};
    for (const Case& c : cases)
        EXPECT_EQ(entityCodeForPrint(c.shown, QString::fromLatin1(c.typed)), QString::fromLatin1(c.code)) << c.typed;
    // The month is the two-digit prefix of the list text before " - ".
    EXPECT_EQ(monthForPrint(QStringLiteral("05 - MAIO")), QStringLiteral("05"));
    EXPECT_EQ(monthForPrint(QStringLiteral("12 - DEZEMBRO")), QStringLiteral("12"));
}

// The fixture opens no database; tests that need data open the demo one themselves.
class AnnexWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = annextest::testFolder(QStringLiteral("annexwin-"));
        dataModule = std::make_unique<MainDataModule>(MainDataModuleFolders{{}, [this] { return folder; }});
    }
    QString folder;
    std::unique_ptr<MainDataModule> dataModule;
};

TEST_F(AnnexWindowTest, EachItemShowsItsControlsAndIsTheOnlyOneTicked)
{
    AnnexWindow w(*dataModule);
    w.show();
    // The list is expected to hold 31 annexes.
    ASSERT_EQ(w.annexList()->count(), 31);
    EXPECT_EQ(w.annexList()->item(30)->text(), QStringLiteral("Anexo XXXX - Termo de Verificação de Saldo"));
    EXPECT_EQ(w.annexList()->item(28)->text(),
              QStringLiteral("Anexo XLI - Demosntrativo das Despesas com Manutenção do RPPS no Exercício"));
    // nothing chosen at start
    EXPECT_FALSE(w.entityGroup()->isVisibleTo(&w));
    EXPECT_FALSE(w.typingButton()->isVisibleTo(&w));
    EXPECT_EQ(w.chosenIndex(), -1);

    // These are the item indices whose choice shows the typing button.
    const std::set<int> typing = {6, 7, 9, 17, 18, 19, 23, 24, 25, 26, 27, 28, 29};
    for (int i = 0; i < 31; ++i) {
        // Choosing each item in turn must leave exactly one ticked. The entity group is hidden
        // only for item 10, the subtotals only show for items 1 and 2, the analytic-only box only
        // for item 1, and the advances note only for item 8.
        w.chooseItem(w.annexList()->item(i));
        EXPECT_EQ(w.chosenIndex(), i);
        int ticked = 0;
        for (int j = 0; j < 31; ++j)
            ticked += w.annexList()->item(j)->checkState() == Qt::Checked;
        EXPECT_EQ(ticked, 1);
        EXPECT_EQ(w.entityGroup()->isVisibleTo(&w), i != 10) << i;
        EXPECT_EQ(w.subtotalsBox()->isVisibleTo(&w), i == 1 || i == 2) << i;
        EXPECT_EQ(w.analyticOnlyBox()->isVisibleTo(&w), i == 1) << i;
        EXPECT_EQ(w.typingButton()->isVisibleTo(&w), typing.count(i) == 1) << i;
        EXPECT_EQ(w.advancesNote()->isVisibleTo(&w), i == 8) << i;
    }
    // ticking an item's box chooses it too
    w.annexList()->item(4)->setCheckState(Qt::Checked);
    EXPECT_EQ(w.chosenIndex(), 4);
    EXPECT_FALSE(w.advancesNote()->isVisibleTo(&w));
}

TEST_F(AnnexWindowTest, EntityChosenWithoutCodeWarnsAndPrintsNothing)
{
    // The scripted service records message boxes instead of showing them, and the scopes restore
    // the previous service and sink on exit.
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    rpt::RecordingSink sink;
    rpt::ScopedSink sinkScope(&sink);
    AnnexWindow w(*dataModule);
    w.show();
    w.chooseItem(w.annexList()->item(3));
    w.entityButton()->setChecked(true);
    EXPECT_TRUE(w.entityEdit()->isEnabled());
    // A code of spaces only counts as no code.
    w.entityEdit()->setText(QStringLiteral("   "));
    w.print();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Informe a Entidade!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_TRUE(sink.entries.isEmpty());
    // "Consolidado" clears the code and disables it again
    w.consolidatedButton()->setChecked(true);
    EXPECT_TRUE(w.entityEdit()->text().isEmpty());
    EXPECT_FALSE(w.entityEdit()->isEnabled());
}

TEST_F(AnnexWindowTest, AnnexesPrintOnTheDemoWithoutSignaturesWhenTheUserSaysNo)
{
    // This test prints real rows, so it opens the demo database.
    dataModule->connection.open(testsupport::paramsFor(testsupport::demoDatabase(QStringLiteral("annex-demo"))));
    // The refusing user answers no to the signature question, which is why every signature flag
    // below is false.
    annextest::RefusingUserPrints prints;
    rpt::RecordingSink& sink = prints.sink;
    AnnexWindow w(*dataModule);
    w.show();
    // Index 4 of the month list is May, so the choice's month becomes "05".
    w.monthList()->setCurrentIndex(4);
    w.chooseItem(w.annexList()->item(3));
    w.print();
    ASSERT_EQ(sink.entries.size(), 1);
    EXPECT_EQ(w.choice().month, QStringLiteral("05"));
    // With no entity chosen, the print is consolidated, entity code "0".
    EXPECT_EQ(w.choice().entityCode, QStringLiteral("0"));
    EXPECT_FALSE(w.choice().leftSignature || w.choice().centreSignature || w.choice().rightSignature);
    const rpt::ReportDocument& doc = sink.entries[0].document;
    // Annexes go to the preview sink at 80% zoom.
    EXPECT_EQ(sink.entries[0].settings.zoomPercent, 80);
    const QStringList lines = doc.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("ANEXO IV")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Mês/Ano: 05/2015")));
    // the city hall's transfers of May to the chamber and to the pension fund
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("85.500,00")));
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("12.125,00")));
    EXPECT_TRUE(doc.pages[0].contains(QStringLiteral("Câmara Municipal de Exemplo")));

    // one entity: what the chamber received; a five-digit code keeps its last four digits
    w.chooseItem(w.annexList()->item(4));
    w.entityButton()->setChecked(true);
    // "10002" keeps its last four digits, "0002", which becomes the code "2".
    w.entityEdit()->setText(QStringLiteral("10002"));
    w.print();
    ASSERT_EQ(sink.entries.size(), 2);
    EXPECT_EQ(w.choice().entityCode, QStringLiteral("2"));
    EXPECT_TRUE(sink.entries[1].document.pages[0].contains(QStringLiteral("ANEXO V")));
    EXPECT_TRUE(sink.entries[1].document.pages[0].contains(QStringLiteral("85.500,00")));
    // The pension-fund transfer belongs to the consolidated view, so it is absent when only the
    // chamber is chosen.
    EXPECT_FALSE(sink.entries[1].document.pages[0].contains(QStringLiteral("12.125,00")));

    // every annex of this piece prints lines in the demo month, consolidated
    // every annex of this piece prints lines in the demo month, consolidated and for one
    // entity: the city hall, or the chamber for the transfers received
    for (const bool consolidated : {true, false}) {
        for (const AnnexDescription& d : annexDescriptions()) {
            AnnexChoice choice;
            choice.month = QStringLiteral("05");
            // Annex V reports transfers received, so the chamber (2) is its entity; the other
            // annexes use the city hall (1).
            choice.entityCode = consolidated ? QStringLiteral("0")
                                : d.printForm == QLatin1String("TFrmAnexoV") ? QStringLiteral("2")
                                                                              : QStringLiteral("1");
            sink.entries.clear();
            printAnnex(d, *dataModule, choice);
            ASSERT_EQ(sink.entries.size(), 1) << d.printForm.toStdString();
            // The document is copied because the sink's entries are cleared for the headings-only
            // print.
            const rpt::ReportDocument printed = sink.entries[0].document;
            const rpt::ReportDocument empty = [&] {
                AnnexChoice none = choice;
                // Month 13 and entity 9999 match no data, leaving only headings and zero sums.
                none.month = QStringLiteral("13");   // no month and no entity: headings only
                none.entityCode = QStringLiteral("9999");
                sink.entries.clear();
                printAnnex(d, *dataModule, none);
                return sink.entries[0].document;
            }();
            EXPECT_TRUE(printed.pages[0].contains(d.label)) << d.printForm.toStdString();
            // lines the headings-only print lacks (an annex of sums prints zeros there)
            QStringList added = printed.lines();
            for (const QString& line : empty.lines())
                added.removeOne(line);
            EXPECT_GT(added.size(), 2)
                << d.printForm.toStdString() << " entity " << choice.entityCode.toStdString() << printed.lines().join('|').toStdString();
        }
    }
}

} // namespace

// An entity code too long for any entity is no entity: its name is cleared
// and the entity pick opens, as for any unknown code, and no database error
// reaches the user.
TEST_F(AnnexWindowTest, AnEntityCodeTooLongForAnyEntityOpensThePick)
{
    // Entity lookups need real entities, so the demo database is opened.
    dataModule->connection.open(testsupport::paramsFor(testsupport::demoDatabase(QStringLiteral("annex-long"))));
    // The registers' environment is installed for the lookup, and the scope guard restores the
    // previous one even if an assertion ends the test early.
    reg::ConnectionEnvironment environment(*dataModule, [] { return QString(); });
    reg::Environment* previous = reg::installEnvironment(&environment);
    const auto restore = qScopeGuard([previous] { reg::installEnvironment(previous); });
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    AnnexWindow w(*dataModule);
    w.show();
    w.chooseItem(w.annexList()->item(3));
    w.entityButton()->setChecked(true);
    w.entityEdit()->setText(QStringLiteral("1"));
    w.lookUpEntity();
    // Code 1 must resolve to a name first, so the later empty name proves it was cleared.
    ASSERT_FALSE(w.entityName()->text().isEmpty());
    bool pickShown = false;
    // The pick is modal; a zero-delay timer runs inside its event loop, notes that it showed, and
    // rejects it so the test continues.
    QTimer::singleShot(0, [&] {
        if (auto* pick = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            pickShown = true;
            pick->reject();
        }
    });
    // Twenty digits cannot match any entity; the lookup must open the pick and record no message.
    w.entityEdit()->setText(QStringLiteral("99999999999999999999"));
    w.lookUpEntity();
    EXPECT_TRUE(pickShown);
    EXPECT_TRUE(w.entityName()->text().isEmpty());
    EXPECT_EQ(messages.count(), 0) << messages.last().text.toStdString();
}
