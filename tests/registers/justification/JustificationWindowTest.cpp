// The justification window of documents not sent on an output folder: each
// send kind's folder and file, the checks of "Confirmar", what reaches the
// file and when, "Limpar XML", and a file that cannot be read.

#include "core/JustificationFolders.h"
#include "platform/Error.h"
#include "platform/data/Packet.h"
#include "platform/messages/ScriptedMessageService.h"
#include "platform/ui/ScreenFit.h"
#include "registers/justification/JustificationWindow.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/platform/ui/InSight.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/Golden.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using reg::justification::JustificationWindow;
namespace sj = ::justification;

// Reads a whole file for byte comparisons. A file that cannot be opened yields an empty array
// rather than an error, so a missing file surfaces as a failed expectation wherever the bytes are
// compared.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts records by loading the file from disk as a data packet into a fresh record set. The count
// therefore reflects only what was written, independent of the window's in-memory rows, which is
// how the tests tell saved changes from pending ones.
int rowsIn(const QString& path)
{
    data::RecordSet rs;
    data::Packet::load(path, rs);
    return rs.recordCount();
}

// Each test gets its own output folder and a window pointed at it. Message boxes are scripted, so
// answers can be queued before a call and the shown requests inspected after it.
class JustificationWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds the folder name from the running test's name so that tests never share files.
        // Removing the folder and then recreating it drops whatever an earlier run of the same
        // test left behind.
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        output = testsupport::tempDir(QStringLiteral("justification-") + name) + QLatin1Char('/');
        QDir(output).removeRecursively();
        QDir().mkpath(output);
        // Folder and start kind are set before any start() call; kind 2 is the one the window
        // names "Mensal", and the fixture's file checks default to it.
        window.setOutputFolder(output);
        window.setStartKind(2);
    }

    // Path of a kind's file built by the same folder helper the window uses: the kind's subfolder
    // under the output folder plus the shared file name.
    QString fileOf(int kind) const { return sj::kindFolder(output, kind) + sj::fileName; }

    // "Incluir", the five controls, "Confirmar".
    void typeRow(const QString& pdf, int typeIndex, const QString& description, const QString& cpf,
                 const QString& page = {})
    {
        // The sequence a user follows. typeChosen is called by hand after the index changes, as
        // the combo's handler would be, so controls that depend on the type are set before the
        // text goes in. A typeIndex of -1 leaves no type chosen.
        window.insertRow();
        window.fileNameEdit()->setText(pdf);
        window.typeCombo()->setCurrentIndex(typeIndex);
        window.typeChosen();
        window.descriptionEdit()->setText(description);
        window.cpfEdit()->setText(cpf);
        window.pageEdit()->setText(page);
        window.confirm();
    }

    // The scoped service installs the scripted messages for the fixture's lifetime. Members are
    // destroyed in reverse order, so the window, declared later, goes before the service is
    // removed.
    msg::ScriptedMessageService messages;
    msg::ScopedService scoped{messages};
    QString output;
    JustificationWindow window;
};

TEST_F(JustificationWindowTest, EachKindGetsItsFolderAndAnEmptyFile)
{
    window.start();
    EXPECT_EQ(window.kindCombo()->currentText(), "Mensal");
    EXPECT_EQ(window.statusText(), "  Caminho do XML: " + sj::kindFolder(output, 2));
    // Choosing each of the four kinds creates its folder and a packet file with no rows; the
    // encoding check pins the XML declaration every file is written with.
    for (int kind = 0; kind < 4; ++kind) {
        window.kindChosen(kind);
        ASSERT_TRUE(QFile::exists(fileOf(kind))) << kind;
        EXPECT_EQ(rowsIn(fileOf(kind)), 0);
        EXPECT_TRUE(bytesOf(fileOf(kind)).contains("encoding=\"UTF-8\""));
    }
    EXPECT_TRUE(QDir(output + "CARGA_INICIAL").exists());
    EXPECT_TRUE(QDir(output + "ORCAMENTO").exists());
    EXPECT_TRUE(QDir(output + "TEMPESTIVO").exists());
    // Creating folders and empty files raises no message of any kind.
    EXPECT_EQ(messages.count(), 0);
}

// The confirmed row is on disk at once, before the window closes; the bytes
// are those of the court's data packet.
TEST_F(JustificationWindowTest, ConfirmedRowIsInTheFileAtOnce)
{
    window.start();
    typeRow("DOCDIV_201505_00001", 0, "Arquivo com 80 MB", "123.456.789-09", "https://prefeitura.example/doc");
    // The success note is the only message shown. Confirm leaves edit mode: the confirm button is
    // disabled and the close button's caption turns from "Cancela&r" to "Fecha&r".
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Registro Gravado com Sucesso!!!");
    EXPECT_FALSE(window.confirmButton()->isEnabled());
    EXPECT_EQ(window.closeButton()->text(), "Fecha&r");

    // The golden file under the test data directory holds the expected bytes of the monthly file
    // after this one row.
    const QString golden = QStringLiteral(ZEVAZ_TEST_DATA_DIR "/golden/justification/MENSAL.XML");
    const QByteArray bytes = bytesOf(fileOf(2));
    testsupport::expectMatchesGolden(bytes, golden);
}

TEST_F(JustificationWindowTest, ConfirmChecksTheRequiredControlsInOrder)
{
    // Each case leaves controls empty so that exactly one check fires first. Case two has a type
    // and description but no CPF, and gets the CPF message; case three has a CPF but no type; case
    // four has a type but no description. The order is therefore: PDF name, CPF, type,
    // description.
    struct Case {
        const char* pdf;
        int type;
        const char* description;
        const char* cpf;
        const char* message;
    };
    const Case cases[] = {
        {"", -1, "", "", "Campo \"Nome do Arquivo PDF\" Obrigatório!!!"},
        {"A.PDF", 0, "motivo", "", "Campo \"CPF do Responsável\" Obrigatório!!!"},
        {"A.PDF", -1, "", "1", "Campo \"Tipo de Justificativa\" Obrigatório!!!"},
        {"A.PDF", 1, "", "1", "Campo \"Descrição da Justificativa\" Obrigatório!!!"},
    };
    window.start();
    for (const Case& c : cases) {
        // Clearing per case makes a count of 1 mean exactly this confirm's warning.
        messages.clear();
        typeRow(QString::fromUtf8(c.pdf), c.type, QString::fromUtf8(c.description), QString::fromUtf8(c.cpf));
        ASSERT_EQ(messages.count(), 1) << c.message;
        EXPECT_EQ(messages.last().text, QString::fromUtf8(c.message));
        EXPECT_TRUE(window.confirmButton()->isEnabled()) << "stays in edit mode";
        EXPECT_EQ(window.closeButton()->text(), "Cancela&r");
        // Cancelling drops the rejected row and returns to browsing, so the next case starts from
        // the same empty file.
        window.closeOrCancel();
        EXPECT_EQ(rowsIn(fileOf(2)), 0) << "nothing saved";
    }
}

TEST_F(JustificationWindowTest, SwitchingKindsShowsEachFoldersRows)
{
    window.start();
    typeRow("MENSAL.PDF", 0, "grande", "1");
    // Switching kind loads that kind's file, while the monthly row stays in its own file.
    window.kindChosen(1);
    EXPECT_EQ(window.file().rows().recordCount(), 0);
    typeRow("ORCAMENTO1.PDF", 1, "outra", "2");
    typeRow("ORCAMENTO2.PDF", 1, "outra", "3");
    // Back on kind 2, its single stored row fills the edit controls, which is why the name and
    // type index match what was typed for it.
    window.kindChosen(2);
    ASSERT_EQ(window.file().rows().recordCount(), 1);
    EXPECT_EQ(window.fileNameEdit()->text(), "MENSAL.PDF");
    EXPECT_EQ(window.typeCombo()->currentIndex(), 0);
    window.kindChosen(1);
    EXPECT_EQ(window.file().rows().recordCount(), 2);
    // The two budget rows are both in memory and on disk.
    EXPECT_EQ(rowsIn(fileOf(1)), 2);
}

TEST_F(JustificationWindowTest, AlterAndDelete)
{
    window.start();
    // With no rows, alter and delete each refuse with their own message and enter no edit mode.
    window.alterRow();
    window.deleteRow();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].text, "Não existem registros para alterar!!!");
    EXPECT_EQ(messages.shown()[1].text, "Não existem registros para excluir!!!");

    typeRow("A.PDF", 0, "grande", "1");
    // Enter on the grid alters the row as a double click does.
    window.grid()->setCurrentIndex(window.grid()->model()->index(0, 0));
    QTest::keyClick(window.grid(), Qt::Key_Return);
    EXPECT_EQ(window.typeCombo()->currentIndex(), 0);
    // Changing the type from index 0 to index 1 is stored as justification code 2, as the reload
    // from disk below shows.
    window.typeCombo()->setCurrentIndex(1);
    window.typeChosen();
    window.confirm();
    data::RecordSet stored;
    data::Packet::load(fileOf(2), stored);
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.value(0, "JNEDOC_CodigoJustificativa").asInt(), 2);

    messages.clear();
    // The delete question answered No keeps the row; answered Yes, the row leaves the file and a
    // success note follows.
    messages.enqueue(msg::No);
    window.deleteRow();
    EXPECT_EQ(rowsIn(fileOf(2)), 1);
    messages.enqueue(msg::Yes);
    window.deleteRow();
    EXPECT_EQ(messages.last().text, "Registro Excluído com Sucesso!!!");
    EXPECT_EQ(rowsIn(fileOf(2)), 0);
}

TEST_F(JustificationWindowTest, ClearAskedNoKeepsRowsYesEmptiesTheFile)
{
    window.start();
    typeRow("A.PDF", 0, "grande", "1");
    typeRow("B.PDF", 1, "outra", "1");
    messages.clear();
    // Answering No to the clear question keeps both rows on disk; the request also defaults to No,
    // so a dismissed box keeps them too.
    messages.enqueue(msg::No);
    window.clearFile();
    ASSERT_EQ(messages.count(), 1);
    const msg::Request& asked = messages.last();
    EXPECT_EQ(asked.text, "Deseja Realmente Eliminar \"TODOS\" os Registros deste XML?");
    EXPECT_EQ(asked.caption, "Atenção");
    EXPECT_EQ(asked.defaultResult, msg::No);
    EXPECT_EQ(rowsIn(fileOf(2)), 2);

    messages.enqueue(msg::Yes);
    window.clearFile();
    // Yes empties both the file and the window's rows.
    EXPECT_EQ(rowsIn(fileOf(2)), 0);
    EXPECT_EQ(window.file().rows().recordCount(), 0);
}

// A row or a deletion that the disk refuses is said, and the file keeps what
// it held. Cancelled then, the window shows the file's rows again, and a later
// save writes what was confirmed, not the refused change.
TEST_F(JustificationWindowTest, AChangeTheDiskRefusesIsNotKeptForALaterSave)
{
    window.start();
    typeRow("A.PDF", 0, "grande", "1");
    // Reads the file back from disk and joins its PDF names with spaces, giving one string that
    // shows both content and order.
    const auto pdfsInFile = [&] {
        data::RecordSet stored;
        data::Packet::load(fileOf(2), stored);
        QStringList names;
        for (int i = 0; i < stored.recordCount(); ++i)
            names << stored.value(i, "JNEDOC_NomeArqPDF").asText();
        return names.join(' ').toStdString();
    };
    {
        // While this object lives, writing the justification file fails, so the confirm throws
        // Error and the file keeps only A.
        const testsupport::FillingDisk disk(sj::fileName, 10);
        EXPECT_THROW(typeRow("B.PDF", 1, "outra", "2"), Error);
    }
    EXPECT_EQ(pdfsInFile(), "A.PDF");
    // Cancelling after the refused save reloads the file's single row, so B is not kept in memory
    // either.
    window.closeOrCancel();
    EXPECT_EQ(window.file().rows().recordCount(), 1);
    // C's save writes A and C only, which shows the refused B was not carried into a later save.
    typeRow("C.PDF", 1, "outra", "3");
    EXPECT_EQ(pdfsInFile(), "A.PDF C.PDF");

    // Answers the delete question, so the deletion reaches the disk write that is then refused.
    messages.enqueue(msg::Yes);
    {
        const testsupport::FillingDisk disk(sj::fileName, 10);
        EXPECT_THROW(window.deleteRow(), Error);
    }
    // The refused deletion leaves both rows in memory, and D's save writes all three names, so the
    // deletion was not applied later.
    EXPECT_EQ(window.file().rows().recordCount(), 2);
    typeRow("D.PDF", 1, "outra", "4");
    EXPECT_EQ(pdfsInFile(), "A.PDF C.PDF D.PDF");
}

// A file that cannot be read is kept beside the new empty one, and the user is told.
TEST_F(JustificationWindowTest, UnreadableFileIsKeptAside)
{
    // Puts non-packet text where the monthly file goes, before the window first reads it.
    QDir().mkpath(sj::kindFolder(output, 2));
    {
        QFile f(fileOf(2));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("typed by hand, not a packet");
    }
    // On start the unreadable file is renamed with the ".ILEGIVEL" suffix, its bytes unchanged,
    // and a new empty file is written in its place. One message names the file that was kept
    // aside.
    window.start();
    EXPECT_EQ(rowsIn(fileOf(2)), 0);
    EXPECT_EQ(bytesOf(fileOf(2) + ".ILEGIVEL"), "typed by hand, not a packet");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(".ILEGIVEL"));
}

TEST_F(JustificationWindowTest, FolderThatCannotBeCreatedStopsTheLoading)
{
    // A file where the output folder should be.
    const QString blocked = output + "blocked";
    {
        // A plain file sits where the window will try to make its kind folders, so folder creation
        // fails.
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    window.setOutputFolder(blocked + "/");
    // try/catch rather than EXPECT_THROW, so the exception's message text can be checked; FAIL
    // marks the case where no Error was thrown.
    try {
        window.kindChosen(0);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Não é possível criar o diretório: " + sj::kindFolder(blocked + "/", 0));
    }
}

} // namespace

namespace {

// On a laptop's screen (1366x768 less the task bar) a dozen justifications
// show at least eight rows whole, every column wide enough for its heading
// and its values, the window inside the screen.
TEST_F(JustificationWindowTest, TheGridShowsEightRowsYouCanReadOnALaptop)
{
    const testui::FittedScreen screen;
    window.show();
    // Twelve rows with long values. arg(i, 5, 10, '0') pads the counter to five digits, so i = 7
    // gives "DOCDIV_201505_00007".
    for (int i = 1; i <= 12; ++i)
        typeRow(QStringLiteral("DOCDIV_201505_%1").arg(i, 5, 10, QLatin1Char('0')), 0,
                "Arquivo com 95 MB, acima do limite de envio", "123.456.789-09", "https://exemplo.mt.gov.br/doc");
    // Lets pending layout and resize events run before anything is measured.
    QApplication::processEvents();
    ASSERT_EQ(window.grid()->model()->rowCount(), 12);
    EXPECT_GE(testui::rowsInSight(window.grid(), &window), 8);
    EXPECT_TRUE(testui::laptopArea.contains(window.frameGeometry()));
    const QHeaderView* heading = window.grid()->horizontalHeader();
    // Each column must be at least as wide as its header's size hint and wider than the first
    // row's text drawn in the grid's font.
    for (int c = 0; c < heading->count(); ++c) {
        EXPECT_GE(heading->sectionSize(c), heading->sectionSizeHint(c)) << c;
        const QString value = window.grid()->model()->index(0, c).data().toString();
        EXPECT_GT(heading->sectionSize(c), window.grid()->fontMetrics().horizontalAdvance(value)) << value.toStdString();
    }
}

// A disabled test that saves a 900x560 picture of the window with two rows and the first one
// selected, into the pictures folder.
TEST_F(JustificationWindowTest, DISABLED_PictureWithTwoJustifications)
{
    const QString pictures = testsupport::picturesFolder();
    window.resize(900, 560);
    window.show();
    typeRow("BALANCETE_201505.PDF", 0, "Arquivo com 95 MB, acima do limite de envio", "123.456.789-09",
            "https://exemplo.mt.gov.br/balancete");
    typeRow("PARECER_CI_201505.PDF", 1, "Parecer publicado no sítio da prefeitura", "987.654.321-00",
            "https://exemplo.mt.gov.br/parecer");
    window.grid()->selectRow(0);
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QDir(pictures).filePath(QStringLiteral("TFrmJustificaDoc.png"))));
}

} // namespace
