// The report signatures: the signatures window on the demo municipality
// (driven without the annex window that opens it in the program) and the
// signature blocks of the reports.

#include "annexes/signatures/ReportSignaturesWindow.h"
#include "annexes/signatures/SignatureBlocks.h"
#include "core/MainDataModule.h"
#include "core/MainDataModuleRecordSets.h"
#include "platform/data/Packet.h"
#include "platform/db/Query.h"
#include "platform/report/RecordSetSource.h"
#include "platform/report/ReportLayout.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using annex::ReportSignaturesWindow;
using annex::SignaturePlace;

namespace {

// Tests the report-signature window and the printed signature blocks against a demo database, with
// one file of saved signatures per test. SetUp gives each test its own temporary folder, named
// from at most 36 characters of the test name. It also builds a data module whose folder callback
// returns that folder, so ASSINATURA_RELATORIO.XML is written there and file() gives its path.
// open() sets the entity code before showing a new window, and shown() and fill() read and write
// one block's check box, role, name, post and CPF widgets. Messages go to a scripted service
// installed for the fixture's lifetime, so tests count and read them instead of seeing dialogs.
class ReportSignatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = QStringLiteral("sig-") + QString::fromLatin1(info->name()).left(36);
        folder = testsupport::tempDir(name) + QLatin1Char('/');
        // The lambda reads folder each time it is called, so every file the module writes lands in
        // this test's folder.
        dataModule = std::make_unique<MainDataModule>(MainDataModuleFolders{{}, [this] { return folder; }});
        // Each test opens its own demo database built from the same name, so saved signatures
        // never carry over between tests.
        dataModule->connection.open(testsupport::paramsFor(testsupport::demoDatabase(name)));
    }

    std::unique_ptr<ReportSignaturesWindow> open(const QString& code)
    {
        auto window = std::make_unique<ReportSignaturesWindow>(*dataModule);
        // The code is set before show. After open returns, the first test already finds the file
        // on disk.
        window->setEntityCode(code);
        window->show();
        return window;
    }

    QString file() const { return folder + QStringLiteral("ASSINATURA_RELATORIO.XML"); }

    // The block as the window shows it: check box, role, name, post, CPF.
    static QStringList shown(const ReportSignaturesWindow& w, SignaturePlace place)
    {
        const ReportSignaturesWindow::Block& b = w.block(place);
        return {b.shown->isChecked() ? "X" : "-", QString::number(b.role->currentIndex()), b.name->text(), b.post->text(),
                b.cpf->text()};
    }

    static void fill(const ReportSignaturesWindow& w, SignaturePlace place, bool show, const char* name, const char* post,
                     const char* cpf)
    {
        const ReportSignaturesWindow::Block& b = w.block(place);
        b.shown->setChecked(show);
        b.name->setText(QString::fromUtf8(name));
        b.post->setText(QString::fromUtf8(post));
        b.cpf->setText(QString::fromUtf8(cpf));
    }

    msg::ScriptedMessageService messages;
    // Members are destroyed in reverse order, so this scope still routes messages while dataModule
    // is being destroyed.
    msg::ScopedService scope{messages};
    QString folder;
    std::unique_ptr<MainDataModule> dataModule;
};

TEST_F(ReportSignatures, FirstUseCreatesTheFileAndConfirmWritesTheEntitysRecord)
{
    // The file must not exist yet; this test expects opening the window to create it.
    ASSERT_FALSE(QFileInfo::exists(file()));
    auto w = open(QStringLiteral("1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Definições de Assinaturas para os Relatórios"));
    EXPECT_EQ(w->entityLabel()->text(), QStringLiteral(" Empresa: 1 - Prefeitura Municipal de Exemplo"));
    ASSERT_TRUE(QFileInfo::exists(file()));
    data::RecordSet onDisk;
    data::Packet::load(file(), onDisk);
    // Opening writes the field definitions but no rows; a record appears only on confirm.
    EXPECT_EQ(onDisk.recordCount(), 0);
    for (const SignaturePlace place : {SignaturePlace::Left, SignaturePlace::Centre, SignaturePlace::Right})
        EXPECT_EQ(shown(*w, place), (QStringList{"X", "0", "", "", ""}));

    fill(*w, SignaturePlace::Left, true, "JOSÉ DA SILVA", "PREFEITO", "111.444.777-35");
    w->chooseRole(SignaturePlace::Centre, 2);   // the accountant, with a CPF typed over the stored one
    w->block(SignaturePlace::Centre).cpf->setText(QStringLiteral("529.982.247-25"));
    // The right block is unticked and blank, which shows how an unticked empty block is written.
    fill(*w, SignaturePlace::Right, false, "", "", "");
    // Clicking the BtnConfirma button takes the same path as a user; later tests call confirm()
    // directly.
    w->findChild<QPushButton*>(QStringLiteral("BtnConfirma"))->click();
    // Saving posts exactly one plain message and leaves the window open.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text, QStringLiteral("Salvo com Sucesso!"));
    EXPECT_TRUE(w->isVisible());

    // The whole file as written: ANSI, the signature fields, no change log.
    QFile written(file());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The metadata lists COD_EMPRESA, then FAZ, NOME, CARGO and CPF for each place, then all three
    // TIPO fields last. The record built in the SignatureBlocks test follows the same order.
    QByteArray fields;
    for (const char* place : {"ESQUERDA", "CENTRO", "DIREITA"})
        fields += QByteArray("<FIELD attrname=\"FAZ_") + place + "\" fieldtype=\"boolean\"/><FIELD attrname=\"NOME_" + place
                  + "\" fieldtype=\"string\" WIDTH=\"200\"/><FIELD attrname=\"CARGO_" + place
                  + "\" fieldtype=\"string\" WIDTH=\"200\"/><FIELD attrname=\"CPF_" + place
                  + "\" fieldtype=\"string\" WIDTH=\"20\"/>";
    for (const char* place : {"ESQUERDA", "CENTRO", "DIREITA"})
        fields += QByteArray("<FIELD attrname=\"TIPO_") + place + "\" fieldtype=\"i4\"/>";
    // The row leaves out the right block's NOME, CARGO and CPF because they are empty. The centre
    // name comes from entity 1's accountant in the demo database, while its CPF is the typed one.
    // The names are written with single-byte escapes, which loading turns back into the text
    // checked below.
    EXPECT_EQ(bytes,
              "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
              "<FIELD attrname=\"COD_EMPRESA\" fieldtype=\"string\" WIDTH=\"6\"/>"
                  + fields
                  + "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW COD_EMPRESA=\"1\" FAZ_ESQUERDA=\"TRUE\" "
                    "NOME_ESQUERDA=\"JOS\xC9 DA SILVA\" CARGO_ESQUERDA=\"PREFEITO\" CPF_ESQUERDA=\"111.444.777-35\" "
                    "FAZ_CENTRO=\"TRUE\" NOME_CENTRO=\"ANA L\xDA" "CIA FIGUEIREDO\" CARGO_CENTRO=\"CONTADOR\" "
                    "CPF_CENTRO=\"529.982.247-25\" FAZ_DIREITA=\"FALSE\" TIPO_ESQUERDA=\"0\" TIPO_CENTRO=\"2\" "
                    "TIPO_DIREITA=\"0\"/></ROWDATA></DATAPACKET>");
    data::Packet::load(file(), onDisk);
    ASSERT_EQ(onDisk.recordCount(), 1);
    onDisk.first();
    EXPECT_EQ(onDisk.value(QStringLiteral("COD_EMPRESA")), Value("1"));
    EXPECT_EQ(onDisk.value(QStringLiteral("FAZ_ESQUERDA")), Value(true));
    EXPECT_EQ(onDisk.value(QStringLiteral("FAZ_DIREITA")), Value(false));
    EXPECT_EQ(onDisk.value(QStringLiteral("NOME_CENTRO")), Value("ANA LÚCIA FIGUEIREDO"));
    EXPECT_EQ(onDisk.value(QStringLiteral("CARGO_CENTRO")), Value("CONTADOR"));
    EXPECT_EQ(onDisk.value(QStringLiteral("TIPO_ESQUERDA")), Value(0));
    EXPECT_EQ(onDisk.value(QStringLiteral("TIPO_CENTRO")), Value(2));
    // An empty field that is absent from the row loads as a null Value.
    EXPECT_EQ(onDisk.value(QStringLiteral("NOME_DIREITA")), Value());

    // The check before printing now finds the entity's signatures.
    EXPECT_TRUE(dataModule->checkReportSignatures(QStringLiteral("0001")));
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(ReportSignatures, ARoleFillsItsBlockAndTheEmptyItemBringsBackTheSavedOne)
{
    auto w = open(QStringLiteral("1"));
    fill(*w, SignaturePlace::Left, false, "FULANO", "VICE-PREFEITO", "123");
    // Saves the left block unticked with typed values, so that choosing role 0 later has something
    // to restore.
    w->confirm();

    w->chooseRole(SignaturePlace::Left, 3);   // TESOUREIRO
    db::Query q(dataModule->connection);
    q.prepare(QStringLiteral("select NOME_TESOU, CARGO_TESOU, CPF_TESOU from TABEMPRESA where EMPRESA = 1"));
    q.execute();
    ASSERT_TRUE(q.next());
    // Name and post from TABEMPRESA show upper-cased and the CPF as stored. Choosing a role leaves
    // the check box as it was.
    EXPECT_EQ(shown(*w, SignaturePlace::Left),
              (QStringList{"-", "3", q.value(0).asText().toUpper(), q.value(1).asText().toUpper(), q.value(2).asText()}));
    // The other blocks are left alone.
    EXPECT_EQ(shown(*w, SignaturePlace::Centre), (QStringList{"X", "0", "", "", ""}));

    // The accountant has no post column of its own: the role's name is the post.
    w->chooseRole(SignaturePlace::Right, 2);
    EXPECT_EQ(w->block(SignaturePlace::Right).post->text(), QStringLiteral("CONTADOR"));
    EXPECT_EQ(w->block(SignaturePlace::Right).name->text(), QStringLiteral("ANA LÚCIA FIGUEIREDO"));

    // Role 0 restores the block last saved for this entity rather than clearing it.
    w->chooseRole(SignaturePlace::Left, 0);
    EXPECT_EQ(shown(*w, SignaturePlace::Left), (QStringList{"-", "0", "FULANO", "VICE-PREFEITO", "123"}));
    // A block the entity has not saved yet goes back to empty and ticked.
    w->block(SignaturePlace::Right).shown->setChecked(false);
    w->chooseRole(SignaturePlace::Right, 0);
    EXPECT_EQ(shown(*w, SignaturePlace::Right), (QStringList{"X", "0", "", "", ""}));

    // What is typed shows in capitals.
    QLineEdit* name = w->block(SignaturePlace::Centre).name;
    // insert() stands in for typing, and the edit is expected to show the text upper-cased.
    name->setFocus();
    name->insert(QStringLiteral("maria josé"));
    EXPECT_EQ(name->text(), QStringLiteral("MARIA JOSÉ"));
}

TEST_F(ReportSignatures, TheConsolidatedCodeAndUnknownEntitiesKeepTheSavedValues)
{
    {
        // An empty code is taken as "0", the consolidated code, and the label carries no entity
        // name.
        auto w = open(QString());
        EXPECT_EQ(w->entityCode(), QStringLiteral("0"));
        EXPECT_EQ(w->entityLabel()->text(), QStringLiteral(" Empresa: 0 - Consolidado. "));
        fill(*w, SignaturePlace::Centre, true, "PREFEITO GERAL", "PREFEITO", "");
        w->confirm();
    }
    // Opening with "0000" finds the record saved under "0".
    auto w = open(QStringLiteral("0000"));
    EXPECT_EQ(shown(*w, SignaturePlace::Centre), (QStringList{"X", "0", "PREFEITO GERAL", "PREFEITO", ""}));
    w->block(SignaturePlace::Centre).name->setText(QStringLiteral("TYPED"));
    w->chooseRole(SignaturePlace::Centre, 1);   // no entity 0: the saved block
    // The saved name replaces "TYPED", and only the role index changes.
    EXPECT_EQ(shown(*w, SignaturePlace::Centre), (QStringList{"X", "1", "PREFEITO GERAL", "PREFEITO", ""}));
    w->chooseRole(SignaturePlace::Left, 5);
    // With no saved left block and no entity row, role 5 leaves the block empty and ticked.
    EXPECT_EQ(shown(*w, SignaturePlace::Left), (QStringList{"X", "5", "", "", ""}));

    auto unknown = open(QStringLiteral("77"));
    // An unknown entity gets the consolidated label rather than an error.
    EXPECT_EQ(unknown->entityLabel()->text(), QStringLiteral(" Empresa: 77 - Consolidado. "));
}

TEST_F(ReportSignatures, ACodeWithAndWithoutLeadingZerosAddressesOneRecord)
{
    {
        // The leading zeros are dropped in the label, and entity 2's name comes from the database.
        auto w = open(QStringLiteral("0002"));
        EXPECT_EQ(w->entityLabel()->text(), QStringLiteral(" Empresa: 2 - Câmara Municipal de Exemplo"));
        w->chooseRole(SignaturePlace::Left, 1);
        w->chooseRole(SignaturePlace::Right, 4);
        w->confirm();
    }
    {
        auto w = open(QStringLiteral("2"));
        // Reopening with "2" finds the roles saved under "0002".
        EXPECT_EQ(w->block(SignaturePlace::Left).role->currentIndex(), 1);
        EXPECT_EQ(w->block(SignaturePlace::Left).post->text(), QStringLiteral("PRESIDENTE DA CÂMARA"));
        EXPECT_EQ(w->block(SignaturePlace::Right).role->currentIndex(), 4);
        w->block(SignaturePlace::Right).shown->setChecked(false);
        w->confirm();
    }
    data::RecordSet onDisk;
    data::Packet::load(file(), onDisk);
    // Both saves wrote one record, keyed "2" without zeros, and the second save replaced the
    // first.
    ASSERT_EQ(onDisk.recordCount(), 1);
    onDisk.first();
    EXPECT_EQ(onDisk.value(QStringLiteral("COD_EMPRESA")), Value("2"));
    EXPECT_EQ(onDisk.value(QStringLiteral("FAZ_DIREITA")), Value(false));
    // Role 4 filled the right block's post with this text for entity 2.
    EXPECT_EQ(onDisk.value(QStringLiteral("CARGO_DIREITA")), Value("PRESIDENTE DA CÂMARA"));
}

// A file that cannot be written is told, never followed by "Salvo com
// Sucesso!": the file keeps what it held and the signatures the annexes print
// stay the stored ones.
TEST_F(ReportSignatures, SignaturesThatCannotBeSavedAreToldAndNotKeptAsSaved)
{
    {
        auto w = open(QStringLiteral("1"));
        fill(*w, SignaturePlace::Left, true, "JOSÉ DA SILVA", "PREFEITO", "");
        w->confirm();
    }
    QFile before(file());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The bytes of the first save are kept to show that a failed save leaves the file untouched.
    const QByteArray stored = before.readAll();
    before.close();
    // Clearing the list lets the counts below see only the failing save.
    messages.clear();
    auto w = open(QStringLiteral("1"));
    fill(*w, SignaturePlace::Left, true, "OUTRO NOME", "VICE", "");
    {
        // FillingDisk is scoped to the click, so only that write fails and the later confirm has
        // room again.
        const testsupport::FillingDisk disk(QStringLiteral("ASSINATURA_RELATORIO.XML"), 10);
        w->findChild<QPushButton*>(QStringLiteral("BtnConfirma"))->click();
    }
    // Exactly one error message is posted: it names the file and says the disk is full, and no
    // success message follows.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("ASSINATURA_RELATORIO.XML"))) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Não há espaço no disco."))) << messages.last().text.toStdString();
    EXPECT_TRUE(w->isVisible());
    QFile after(file());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), stored);
    data::RecordSet& kept = dataModule->reportSignatures;
    ASSERT_TRUE(kept.locate(QStringLiteral("COD_EMPRESA"), {Value("1")}));
    EXPECT_EQ(kept.value(QStringLiteral("NOME_ESQUERDA")), Value("JOSÉ DA SILVA"));
    // A changeCount of 0 shows the failed edit was dropped from the record set rather than left
    // pending.
    EXPECT_EQ(kept.changeCount(), 0);

    // Saved once the disk has room.
    messages.clear();
    // The window kept the typed values, so a second confirm saves them without filling the block
    // again.
    w->confirm();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Salvo com Sucesso!"));
    data::RecordSet onDisk;
    data::Packet::load(file(), onDisk);
    ASSERT_TRUE(onDisk.locate(QStringLiteral("COD_EMPRESA"), {Value("1")}));
    EXPECT_EQ(onDisk.value(QStringLiteral("NOME_ESQUERDA")), Value("OUTRO NOME"));
}

// The blocks of a report's summary: a block whose flag is off does not print,
// and an entity without signatures prints none.
TEST(SignatureBlocks, ABlockHiddenByItsFlagDoesNotPrint)
{
    // The values follow the file's field order: the code, then flag, name, post and CPF for left,
    // centre and right, then the three TIPO values.
    data::RecordSet signatures(maindata::signatureFields());
    signatures.appendRecord({Value("1"), Value(true), Value("JOSÉ DA SILVA"), Value("PREFEITO"), Value("111.444.777-35"),
                             Value(false), Value("ANA LÚCIA"), Value("CONTADORA"), Value("529.982.247-25"),
                             Value(true), Value("JOÃO BATISTA"), Value("TESOUREIRO"), Value(), Value(1), Value(2), Value(3)});
    signatures.first();

    rpt::ReportDefinition report;
    report.page = rpt::PageSetup::a4Landscape();
    report.drivenBySource = false;
    report.summary.height = 40;
    report.summary.elements = annex::signatureBlocks(10, 284);

    // Source and visibility are both taken from the record set as it stands, so they are rebuilt
    // after the filter below.
    const auto source = annex::signatureSource(signatures);
    rpt::ReportInputs inputs;
    inputs.sources.insert(annex::kSignatureSource, source.get());
    inputs.visibility = annex::signatureVisibility(signatures);
    const rpt::ReportDocument printed = rpt::layOut(report, inputs);
    ASSERT_EQ(printed.pages.size(), 1);
    const rpt::Page& page = printed.pages.first();
    for (const char* text : {"JOSÉ DA SILVA", "PREFEITO", "111.444.777-35", "JOÃO BATISTA", "TESOUREIRO"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    for (const char* text : {"ANA LÚCIA", "CONTADORA", "529.982.247-25"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(text))) << text;
    int lines = 0;
    for (const rpt::Item& item : page.items)
        lines += std::holds_alternative<rpt::LineItem>(item) ? 1 : 0;
    // One signature line per printed block gives 2, for left and right.
    EXPECT_EQ(lines, 2);
    // Side by side, each centred in its third of the width.
    const rpt::TextRun* left = page.find(QStringLiteral("PREFEITO"));
    const rpt::TextRun* right = page.find(QStringLiteral("TESOUREIRO"));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->align, rpt::Align::Center);
    EXPECT_DOUBLE_EQ(left->rect.top(), right->rect.top());
    // Equal-width centred blocks in the first and last thirds have left edges two thirds of 284
    // apart: 2 * 284 / 3 ≈ 189.33.
    EXPECT_NEAR(right->rect.left() - left->rect.left(), 2 * 284.0 / 3, 0.01);

    // Filtered to an entity without signatures: nothing of the blocks prints.
    signatures.setFilter(QStringLiteral(" COD_EMPRESA = '2'"));
    signatures.setFiltered(true);
    const auto none = annex::signatureSource(signatures);
    inputs.sources.insert(annex::kSignatureSource, none.get());
    inputs.visibility = annex::signatureVisibility(signatures);
    const rpt::ReportDocument bare = rpt::layOut(report, inputs);
    // No record has code 2, so the filtered set is empty and the summary prints no text at all.
    EXPECT_TRUE(bare.pages.first().texts().isEmpty());
}

} // namespace
