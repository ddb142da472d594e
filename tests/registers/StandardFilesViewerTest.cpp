/*
 * Tests StandardFilesViewer by driving it as the grid and its buttons would: opening packets,
 * editing, filtering, summing columns, saving, signing and switching folders. Each test builds
 * fresh folders and a viewer in the fixture, calls show() first, and then steps through the
 * viewer's public actions. Message boxes go to a scripted service, which records every box shown
 * and supplies queued answers to questions. Tests check the outcome through the viewer's state,
 * its record set, the bytes on disk and the recorded messages, often several of them in one test.
 */
#include "registers/StandardFilesViewer.h"

#include "core/HashList.h"
#include "platform/data/DataError.h"
#include "platform/os/DiskSync.h"
#include "platform/os/FileError.h"
#include "platform/text/ConvertError.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/registers/ViewerSupport.h"
#include "tests/support/DiskFailures.h"
#include "tests/support/FilePermissions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <functional>

using namespace viewertest;

namespace {

// Fixture shared by most tests. The member order matters: the message service is constructed
// before the scope that installs it, and the viewer is declared last, so it is destroyed while the
// scripted service is still in place.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // makeFolders gives the standard, generation and ini paths. The tests below expect three
        // packets in the standard folder and two in the generation folder.
        folders = makeFolders(QStringLiteral("viewer"));
        // The lambda reads folders.standard through this each time the viewer calls it, so it
        // returns whatever the fixture holds at that moment, not a copy taken here.
        viewer = std::make_unique<StandardFilesViewer>([this] { return folders.standard; }, folders.ini);
    }

    // Maps a file name to its row in the viewer's list; a name that is not listed gives -1
    // (QStringList::indexOf).
    int indexOf(const QString& name) const { return int(viewer->files().indexOf(name)); }
    // Opening goes by list index, as a click in the file list does; the result is false when the
    // open is refused or fails.
    bool open(const QString& name) { return viewer->openFile(indexOf(name)); }
    // The description of the current row, edited as the grid edits it.
    void editDescription(const QString& text)
    {
        // The record set is taken by reference so that edit/setValue/post act on the viewer's own
        // current row.
        data::RecordSet& rs = viewer->records();
        rs.edit();
        rs.setValue("DESCRICAO", text);
        rs.post();
    }

    Folders folders;
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    std::unique_ptr<StandardFilesViewer> viewer;
};

// Gives the MD5 as upper-case hex, the form the hash-list lines are compared against below.
QString md5Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace

TEST_F(ViewerTest, OpensOnTheStandardFilesWithNothingLoaded)
{
    // A freshly shown viewer lists the standard folder but loads no packet, so every control that
    // needs records stays disabled.
    viewer->show();
    EXPECT_EQ(viewer->folder(), folders.standard);
    EXPECT_EQ(viewer->files(), QStringList({"MOVIMENTO_MATERIAL.XML", "TIPO_ORGAO.XML", "VERSAO.XML"}));
    EXPECT_TRUE(viewer->folderEditable());
    // The file count in this panel is padded to three digits, while the record count in
    // recordsPanel is padded to six.
    EXPECT_EQ(viewer->filesPanel(), QStringLiteral("   Foi encontrado 003 Arquivo(s)"));
    EXPECT_FALSE(viewer->records().isActive());
    EXPECT_FALSE(viewer->editButtonsEnabled());
    EXPECT_FALSE(viewer->filterEnabled());
    EXPECT_FALSE(viewer->signatureShown());
    EXPECT_EQ(messages.count(), 0);
}

// Which files may be edited: every file of a standard-files folder; in a
// generation run's folder only MOVIMENTO_MATERIAL.XML.
TEST_F(ViewerTest, EditingStateByFolderAndFile)
{
    // One row per folder kind and file, with the expected edit and signature states.
    struct Case {
        StandardFilesViewer::FolderKind kind;
        const char* file;
        bool editable, signature;
    };
    const Case cases[] = {
        {StandardFilesViewer::FolderKind::StandardFiles, "TIPO_ORGAO.XML", true, false},
        {StandardFilesViewer::FolderKind::StandardFiles, "MOVIMENTO_MATERIAL.XML", true, true},
        {StandardFilesViewer::FolderKind::Generation, "EMPENHO.XML", false, false},
        {StandardFilesViewer::FolderKind::Generation, "MOVIMENTO_MATERIAL.XML", true, true},
    };
    viewer->show();
    // The cases share one viewer, so each chooseFolderKind switches the folder before its file is
    // opened. When the loop ends, the viewer is left in the generation folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        viewer->chooseFolderKind(c.kind);
        ASSERT_TRUE(open(QString::fromLatin1(c.file)));
        EXPECT_EQ(viewer->loadedFile(), QString::fromLatin1(c.file));
        EXPECT_EQ(viewer->editButtonsEnabled(), c.editable);
        EXPECT_EQ(viewer->records().isReadOnly(), !c.editable);
        // The read-only notice appears exactly where editing is refused.
        EXPECT_EQ(viewer->noticeShown(), !c.editable);
        EXPECT_EQ(viewer->signatureShown(), c.signature);
        EXPECT_TRUE(viewer->filterEnabled());
    }
    EXPECT_EQ(viewer->folder(), folders.generation);
    EXPECT_FALSE(viewer->folderEditable());
    EXPECT_EQ(viewer->files(), QStringList({"EMPENHO.XML", "MOVIMENTO_MATERIAL.XML"}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ViewerTest, GeneratedLayoutFileOpensReadOnly)
{
    viewer->show();
    viewer->chooseFolderKind(StandardFilesViewer::FolderKind::Generation);
    ASSERT_TRUE(open("EMPENHO.XML"));
    data::RecordSet& rs = viewer->records();
    EXPECT_EQ(viewer->recordsPanel(), QStringLiteral("   Foi encontrado 000002 Registro(s)"));
    EXPECT_EQ(rs.value(1, "EMP_Valor").asText(), QStringLiteral("49.99"));
    // The record set itself is read-only, so edit() throws rather than being ignored.
    EXPECT_THROW(rs.edit(), data::DataError);
    const QByteArray before = readAll(folders.generation + "EMPENHO.XML");
    // Insert, delete and save are refused without changing the record count or the file bytes
    // checked next.
    viewer->insertRow();
    viewer->deleteRow();
    EXPECT_FALSE(viewer->save());
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(readAll(folders.generation + "EMPENHO.XML"), before);
    EXPECT_EQ(StandardFilesViewer::readOnlyNotice(),
              QStringLiteral("Não é possivel a edição destes arquivos de geração devido a sua assinatura digital criada."));
}

TEST_F(ViewerTest, FilterAndColumnSum)
{
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    data::RecordSet& rs = viewer->records();
    // Used both for the viewer's sum, which also shows a message box, and for the static
    // columnSum, which only computes.
    const int amountIndex = rs.fieldIndex("VALOR");

    // Decimal(1344665, 3) is 1344.665, which the box shows in Brazilian form as "1.344,665".
    EXPECT_EQ(viewer->sumColumn(amountIndex), Decimal(1344665, 3));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Soma: 1.344,665\r\rObservação: Para colunas de valores cuja a decimal for maior que 2 "
                             "casas em nosso sistema\resta soma não será precisa, pois os campos no XML do layout do "
                             "APLIC tem no maximo 2 casas."));

    // The filter text as typed, over two lines; the sum covers the rows that pass.
    viewer->setFilterText(QStringLiteral("DESCRICAO = 'CÂMARA MUNICIPAL'\nOR CODIGO = '04'"));
    // The newline between the two conditions is accepted as part of the expression. Two of the
    // four rows pass, and their VALOR sum is Decimal(11010, 2) = 110.10.
    viewer->applyFilter();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(StandardFilesViewer::columnSum(rs, amountIndex), Decimal(11010, 2));
    // A filter text of blanks only switches filtering off and brings back all four rows.
    viewer->setFilterText(QStringLiteral("  "));
    viewer->applyFilter();
    EXPECT_FALSE(rs.isFiltered());
    EXPECT_EQ(rs.recordCount(), 4);

    // A malformed filter is said in a warning and the filter in force stays.
    viewer->setFilterText(QStringLiteral("CODIGO = '01'"));
    // A valid filter is put in place first, so the next step can show that a bad one leaves it
    // untouched.
    viewer->applyFilter();
    viewer->setFilterText(QStringLiteral("CODIGO = = "));
    const int before = messages.count();
    viewer->applyFilter();
    ASSERT_EQ(messages.count(), before + 1);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Filtro inválido"))) << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    // One row is still shown because the CODIGO = '01' filter stays in force; the bad text stays
    // in the edit box so the user can correct it.
    EXPECT_TRUE(rs.isFiltered());
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(viewer->filterText(), QStringLiteral("CODIGO = = "));
}

// The count shows the rows the filter lets through; a row inserted under a
// filter (which an empty row never passes) is shown: filtering is switched off,
// the user is told, the filter text stays for "Filtrar", and the new row goes
// before the row the user was on.
TEST_F(ViewerTest, CountFollowsTheFilterAndAnInsertedRowIsShown)
{
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    data::RecordSet& rs = viewer->records();
    EXPECT_EQ(viewer->recordsPanel(), QStringLiteral("   Foi encontrado 000004 Registro(s)"));
    // With this filter the panel counts the two passing rows. next() then moves from "02" to "03",
    // so the user is on the second visible row.
    viewer->setFilterText(QStringLiteral("CODIGO = '02' OR CODIGO = '03'"));
    viewer->applyFilter();
    EXPECT_EQ(viewer->recordsPanel(), QStringLiteral("   Foi encontrado 000002 Registro(s)"));
    rs.next();
    ASSERT_EQ(rs.value("CODIGO").asText(), QStringLiteral("03"));

    QStringList filterShown;
    // Records any filter text the viewer pushes back to the edit box; none is expected, because
    // the text is kept.
    QObject::connect(viewer.get(), &StandardFilesViewer::filterTextReplaced,
                     [&filterShown](const QString& text) { filterShown << text; });
    // The empty new row would fail the filter, so filtering is switched off to keep it visible.
    viewer->insertRow();
    EXPECT_FALSE(rs.isFiltered());
    EXPECT_EQ(viewer->filterText(), QStringLiteral("CODIGO = '02' OR CODIGO = '03'"));
    EXPECT_TRUE(filterShown.isEmpty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("O filtro foi desligado para mostrar o registro inserido.\rO texto do filtro foi mantido: "
                             "clique em \"Filtrar\" para aplicá-lo novamente."));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Informação"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Information);
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(viewer->recordsPanel(), QStringLiteral("   Foi encontrado 000005 Registro(s)"));
    // recNo counts from 1 and value(row, …) counts from 0. In the unfiltered order 01, 02, 03, 04
    // the new row goes before "03": it is recNo 3, and "03" moves to index 3.
    EXPECT_EQ(rs.recNo(), 3);
    EXPECT_TRUE(rs.value("CODIGO").isNull() || rs.value("CODIGO").asText().isEmpty());
    EXPECT_EQ(rs.value(3, "CODIGO").asText(), QStringLiteral("03"));

    // Removing the inserted row brings the panel back to four rows and shows no message.
    viewer->deleteRow();
    EXPECT_EQ(viewer->recordsPanel(), QStringLiteral("   Foi encontrado 000004 Registro(s)"));
    EXPECT_EQ(messages.count(), 1);

    // Without a filter an insertion says nothing.
    viewer->insertRow();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(ViewerTest, ColumnSumOfSomethingNotANumberFailsWithoutASum)
{
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    data::RecordSet& rs = viewer->records();
    // Amounts with a comma are read too ("." and "," both decimal marks).
    rs.setRecNo(1);
    rs.edit();
    rs.setValue("VALOR", "0,44");
    rs.post();
    EXPECT_EQ(StandardFilesViewer::columnSum(rs, rs.fieldIndex("VALOR")), Decimal(110545, 3));
    messages.clear();
    // sumColumn throws ConvertError instead of showing a sum; the message count at the end shows
    // that no box was opened for either failure.
    EXPECT_THROW(viewer->sumColumn(rs.fieldIndex("DESCRICAO")), ConvertError);
    rs.setRecNo(2);
    rs.edit();
    // An empty Value stores a null VALOR, which the sum rejects just as it rejects text.
    rs.setValue("VALOR", Value());
    rs.post();
    EXPECT_THROW(viewer->sumColumn(rs.fieldIndex("VALOR")), ConvertError);
    EXPECT_EQ(messages.count(), 0);
}

// "Somar Coluna" on a column of texts, dates or times: the sum stops at the
// first value that is no number and says, in Portuguese, which column it is.
TEST(ViewerColumnSum, ATextDateOrTimeColumnIsSaidToBeNotNumeric)
{
    // A label is set on DATA only, so the expected messages below name that column by its label
    // and the others by their field names.
    data::FieldDef date = data::FieldDef::date(QStringLiteral("DATA"));
    date.label = QStringLiteral("Data do Empenho");
    data::RecordSet rs({data::FieldDef::text(QStringLiteral("BANCO"), 40), date,
                        data::FieldDef::time(QStringLiteral("HORA")), data::FieldDef::float8(QStringLiteral("VALOR"))});
    // In row 1 BANCO holds "1.000", which parses as a number, so BANCO fails only at row 2. DATA
    // and HORA fail at row 1. VALOR is 2.5 in row 1 and null in row 2.
    ASSERT_TRUE(rs.appendRecord({Value("1.000"), Value(QDate(2015, 3, 10)), Value(QTime(14, 5)), Value(2.5)}));
    ASSERT_TRUE(rs.appendRecord({Value("Banco do Brasil S.A."), Value(QDate(2015, 3, 11)), Value(QTime(9, 0)), Value()}));
    const struct {
        const char* column;
        QString message;
    } cases[] = {
        {"BANCO", QStringLiteral("A coluna \"BANCO\" não pode ser somada: ela não é numérica ('Banco do Brasil S.A.', "
                                 "na linha 2, não é um número).")},
        {"DATA", QStringLiteral("A coluna \"Data do Empenho\" não pode ser somada: ela não é numérica ('10/03/2015', "
                                "na linha 1, não é um número).")},
        {"HORA", QStringLiteral("A coluna \"HORA\" não pode ser somada: ela não é numérica ('14:05:00', na linha 1, "
                                "não é um número).")},
        {"VALOR", QStringLiteral("A coluna \"VALOR\" não pode ser somada: a linha 2 está sem valor.")},
    };
    // For each column the sum must throw; the message gives the offending value as the grid
    // formats it and a row number counting from 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        try {
            StandardFilesViewer::columnSum(rs, rs.fieldIndex(QString::fromLatin1(c.column)));
            ADD_FAILURE() << "no error";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_F(ViewerTest, SavedFileReadsBackWithTheChangeAndIsOtherwiseTheSame)
{
    const QString path = folders.standard + "TIPO_ORGAO.XML";
    // The bytes as loaded, kept so they can be compared after the save.
    const QByteArray original = readAll(path);
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    data::RecordSet& rs = viewer->records();
    // recNo 2 is row index 1, which is read back below.
    rs.setRecNo(2);
    rs.edit();
    rs.setValue("DESCRICAO", "CÂMARA MUNICIPAL DE VÁRZEA GRANDE");
    rs.post();
    ASSERT_TRUE(viewer->save());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, msg::Kind::StandardDialog);
    // The box names the file it wrote, with its folder.
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivo Salvo com Sucesso!\r\rLocal: ") + path);

    const QByteArray saved = readAll(path);
    // The saved packet is UTF-8 XML.
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    data::RecordSet back;
    data::Packet::fromBytes(saved, back);
    EXPECT_EQ(back.recordCount(), 4);
    EXPECT_EQ(back.value(1, "DESCRICAO").asText(), QStringLiteral("CÂMARA MUNICIPAL DE VÁRZEA GRANDE"));
    // The save keeps the change log, so the edited row is still marked Modified when read back.
    EXPECT_EQ(back.updateStatus(1), data::UpdateStatus::Modified);   // saved with its change log
    // Once the log is merged, re-encoding must give the original bytes with only the description
    // changed, which proves nothing else moved.
    back.mergeChangeLog();
    QByteArray expected = original;
    // The closing quote is part of the pattern so that only the attribute whose whole value is
    // "CÂMARA MUNICIPAL" is replaced.
    expected.replace(QStringLiteral("CÂMARA MUNICIPAL\"").toUtf8(),
                     QStringLiteral("CÂMARA MUNICIPAL DE VÁRZEA GRANDE\"").toUtf8());
    EXPECT_EQ(data::Packet::toBytes(back, data::Packet::Encoding::Utf8), expected);
}

TEST_F(ViewerTest, InsertedAndDeletedRowsAreSavedWithTheirChangeLog)
{
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    data::RecordSet& rs = viewer->records();
    // Rows start as 01, 02, 03, 04. Inserting at recNo 3 puts the new row before "03"; it gets
    // "05", and then row 1 ("01") is deleted. That leaves 02, 05, 03, 04.
    rs.setRecNo(3);
    viewer->insertRow();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.recNo(), 3);
    EXPECT_TRUE(rs.value("CODIGO").isNull());
    rs.edit();
    rs.setValue("CODIGO", "05");
    rs.post();
    rs.setRecNo(1);
    viewer->deleteRow();
    ASSERT_TRUE(viewer->save());

    // Opening the file again reads back what was saved, not the set still in memory.
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    data::RecordSet& back = viewer->records();
    ASSERT_EQ(back.recordCount(), 4);
    EXPECT_EQ(back.value(0, "CODIGO").asText(), QStringLiteral("02"));
    EXPECT_EQ(back.value(1, "CODIGO").asText(), QStringLiteral("05"));
    EXPECT_EQ(back.updateStatus(1), data::UpdateStatus::Inserted);
    // Two changes are logged: the inserted row, including its later edit, and the deleted row.
    EXPECT_EQ(back.changeCount(), 2);
}

// A save the disk has no room for keeps the file as it was and says why;
// no success follows.
TEST_F(ViewerTest, ASaveThatCannotBeWrittenKeepsTheFileAndSaysWhy)
{
    const QString path = folders.standard + "TIPO_ORGAO.XML";
    const QByteArray original = readAll(path);
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    editDescription(QStringLiteral("OUTRA"));
    {
        // The disk-filling helper lives only for this block, so the save runs while it is active
        // and the checks after the block run without it.
        const testsupport::FillingDisk disk("TIPO_ORGAO.XML", 100);
        EXPECT_FALSE(viewer->save());
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Erro ao salvar o Arquivo. Processo Cancelado!\r\rNão foi possível gravar o arquivo \""
                                        + QDir::toNativeSeparators(path) + "\". Não há espaço no disco.");
    // The original bytes are untouched after the failed write.
    EXPECT_EQ(readAll(path), original);
}

// A save written over the file whose folder the disk does not confirm says
// just that: the file holds the edit, but a power cut may undo it; it is no
// success and no cancelled save.
TEST_F(ViewerTest, ASaveTheDiskDoesNotConfirmSaysTheFileWasWritten)
{
    const QString path = folders.standard + "TIPO_ORGAO.XML";
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    editDescription(QStringLiteral("GRAVADA SEM CONFIRMAÇÃO"));
    // The folder sync is replaced with one that always fails with io_error. The previous sync is
    // restored right after save and before any assertion, so a failing ASSERT cannot leave the
    // replacement in place.
    const FolderSync previous = setFolderSync([](const QString&) { return std::make_error_code(std::errc::io_error); });
    const bool saved = viewer->save();
    setFolderSync(previous);
    // save() reports false even though the file was written, because the folder was not confirmed.
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.count(), 1);
    // The message names the folder in absolute, native form.
    const QString folder = QDir::toNativeSeparators(QDir(folders.standard).absolutePath());
    EXPECT_EQ(messages.last().text, "O arquivo \"" + QDir::toNativeSeparators(path)
                                        + "\" foi gravado, mas o disco não confirmou a gravação da pasta \"" + folder
                                        + "\" (erro de leitura ou gravação no disco); se faltar energia, essa alteração "
                                          "pode se perder.");
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    data::RecordSet back;
    data::Packet::load(path, back);
    // The file on disk does hold the edit.
    EXPECT_EQ(back.value(0, "DESCRICAO").asText(), QStringLiteral("GRAVADA SEM CONFIRMAÇÃO"));
}

TEST_F(ViewerTest, SavingAFileGoneFromDiskWarns)
{
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    // The file is deleted under the loaded packet.
    ASSERT_TRUE(QFile::remove(folders.standard + "TIPO_ORGAO.XML"));
    EXPECT_FALSE(viewer->save());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Arquivo ou Pasta não Encontrada ou não foi Selecionada."));
    EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    // The failed save does not create the file again.
    EXPECT_FALSE(QFileInfo::exists(folders.standard + "TIPO_ORGAO.XML"));
}

// The manual digest list holds one line, of the last signed file as it was
// on disk then, in the form of the run's hash-list lines.
TEST_F(ViewerTest, ManualHashLineOfTheSignedFile)
{
    viewer->show();
    viewer->chooseFolderKind(StandardFilesViewer::FolderKind::Generation);
    const QString file = folders.generation + "MOVIMENTO_MATERIAL.XML";
    const QString list = folders.generation + "HASH_ARQUIVOS_XMLS_MANUAL.TXT";
    // An earlier list under a lower-case name; signing must replace it with the upper-case name.
    writeAll(folders.generation + "hash_arquivos_xmls_manual.txt", "OLD;LIST\r\n");
    ASSERT_TRUE(open("MOVIMENTO_MATERIAL.XML"));
    ASSERT_TRUE(viewer->sign());
    // The list holds exactly one CRLF-terminated line: the file name, ";", and the upper-case MD5
    // of the bytes on disk.
    EXPECT_EQ(readAll(list), ("MOVIMENTO_MATERIAL.XML;" + md5Of(readAll(file)) + "\r\n").toLatin1());
    EXPECT_FALSE(QFileInfo::exists(folders.generation + "hash_arquivos_xmls_manual.txt"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, msg::Kind::Plain);
    EXPECT_EQ(messages.last().text,
              "Assinatura do Arquivo \"MOVIMENTO_MATERIAL.XML\" foi gerada com Sucesso!\r\rLocal: " + list);

    // Unsaved changes are not part of the digest; saved ones are.
    data::RecordSet& rs = viewer->records();
    rs.edit();
    rs.setValue("MM_Quantidade", "4.000");
    rs.post();
    ASSERT_TRUE(viewer->sign());
    // The edit is only posted, not saved, so the digest still matches the unchanged file.
    // gen::hashLine builds the expected line, which shows the same format as the run's hash-list
    // lines.
    EXPECT_EQ(readAll(list), (gen::hashLine("MOVIMENTO_MATERIAL.XML", md5Of(readAll(file))) + "\r\n").toLatin1());
    ASSERT_TRUE(viewer->save());
    const QByteArray saved = readAll(file);
    ASSERT_TRUE(viewer->sign());
    // After save() the digest follows the new bytes, and the list file is rewritten rather than
    // appended to.
    EXPECT_EQ(readAll(list), ("MOVIMENTO_MATERIAL.XML;" + md5Of(saved) + "\r\n").toLatin1());
    // Only one HASH* entry remains in the folder.
    EXPECT_EQ(QDir(folders.generation).entryList({"HASH*"}, QDir::Files).size(), 1);
}

// An earlier list under another letter case that cannot be removed is named
// with the system's reason, and the signature is not written.
TEST_F(ViewerTest, AnEarlierHashListThatCannotBeRemovedIsNamedWithTheReason)
{
    viewer->show();
    viewer->chooseFolderKind(StandardFilesViewer::FolderKind::Generation);
    const QString old = folders.generation + "hash_arquivos_xmls_manual.txt";
    writeAll(old, "OLD;LIST\r\n");
    ASSERT_TRUE(open("MOVIMENTO_MATERIAL.XML"));
    const QFileDevice::Permissions writable = QFile::permissions(folders.generation);
    // With read and execute access only, the folder's entries cannot be removed, so deleting the
    // old list fails.
    ASSERT_TRUE(QFile::setPermissions(folders.generation, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const testsupport::EnforcedPermissions permissions;
        // Permissions are restored before GTEST_SKIP because the skip returns from the test at
        // once.
        if (!permissions.active()) {
            QFile::setPermissions(folders.generation, writable);
            GTEST_SKIP() << "the file permissions cannot be applied here";
        }
        try {
            // sign() reports this failure by throwing FileError.
            viewer->sign();
            ADD_FAILURE() << "signed";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), "Não foi possível excluir o arquivo \"" + QDir::toNativeSeparators(old)
                                       + "\". Permissão negada.");
        }
    }
    // Write access is restored before the file checks below.
    QFile::setPermissions(folders.generation, writable);
    // The old list is still there unchanged, and no new list was written.
    EXPECT_EQ(readAll(old), "OLD;LIST\r\n");
    EXPECT_FALSE(QFileInfo::exists(folders.generation + "HASH_ARQUIVOS_XMLS_MANUAL.TXT"));
}

TEST_F(ViewerTest, BrokenFileIsReportedAndChangesNothing)
{
    // The packet is cut off after METADATA, so it cannot be parsed.
    writeAll(folders.standard + "QUEBRADO.XML", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA>");
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    data::RecordSet& rs = viewer->records();
    // With this filter three rows (02, 03, 04) are shown, and recNo 2 is picked so the checks
    // below can show that the cursor stayed put.
    viewer->setFilterText(QStringLiteral("CODIGO > '01'"));
    viewer->applyFilter();
    rs.setRecNo(2);
    const QByteArray broken = readAll(folders.standard + "QUEBRADO.XML");

    // The failed open keeps the loaded file, its list index, its filter and its cursor.
    EXPECT_FALSE(open("QUEBRADO.XML"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(messages.last().icon, msg::Icon::Error);
    EXPECT_TRUE(messages.last().text.startsWith(
        QStringLiteral("Não foi possível abrir o arquivo \"QUEBRADO.XML\". O arquivo não é um pacote de dados XML "
                       "válido ou não pôde ser lido.\r\r")));
    EXPECT_EQ(viewer->loadedFile(), QStringLiteral("TIPO_ORGAO.XML"));
    EXPECT_EQ(viewer->loadedIndex(), indexOf("TIPO_ORGAO.XML"));
    EXPECT_EQ(viewer->filterText(), QStringLiteral("CODIGO > '01'"));
    EXPECT_TRUE(rs.isFiltered());
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.recNo(), 2);
    EXPECT_TRUE(viewer->editButtonsEnabled());

    // Saving still writes the file that is loaded, never the broken one.
    ASSERT_TRUE(viewer->save());
    EXPECT_EQ(readAll(folders.standard + "QUEBRADO.XML"), broken);
}

TEST_F(ViewerTest, FolderThatDoesNotExistEmptiesTheListAndWarns)
{
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    // The typed folder is only checked once the field is left.
    viewer->setFolder(folders.standard + "NADA/");
    viewer->leaveFolder();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Pasta não Encontrada. Verifique!"));
    EXPECT_TRUE(viewer->files().isEmpty());
    EXPECT_FALSE(viewer->records().isActive());
    EXPECT_FALSE(viewer->editButtonsEnabled());
    EXPECT_FALSE(viewer->filterEnabled());
    // With no folder to list, the file is closed and no list row is selected.
    EXPECT_EQ(viewer->loadedIndex(), -1);
}

TEST_F(ViewerTest, FolderButtonRemembersTheFolderEvenWithoutPackets)
{
    // The temporary folder holds no packets.
    const QString empty = withSlash(testsupport::tempDir("viewer-empty"));
    viewer->show();
    viewer->folderDialogClosed(empty);
    EXPECT_TRUE(viewer->files().isEmpty());
    EXPECT_EQ(viewer->filesPanel(), QStringLiteral("   Foi encontrado 000 Arquivo(s)"));
    // The folder chosen in the dialog is stored in the ini even though it holds no packets.
    EXPECT_EQ(IniFile(folders.ini).readString("ZEVAZ", "CAMINHOVISUAL"), empty);

    // Cancelled: the folder text stays and is stored again; the other keys stay.
    viewer->setFolder(folders.standard);
    // A cancelled dialog (nullopt) lists the folder text again and stores it again.
    viewer->folderDialogClosed(std::nullopt);
    EXPECT_EQ(viewer->files().size(), 3);
    EXPECT_EQ(IniFile(folders.ini).readString("ZEVAZ", "CAMINHOVISUAL"), folders.standard);
    // The key for the last generation folder is left as it was.
    EXPECT_EQ(IniFile(folders.ini).readString("ZEVAZ", "ULTIMOCAMINHOGERADO"), folders.generation);
}

TEST_F(ViewerTest, NoGenerationRecordedEmptiesTheView)
{
    // With this key gone there is no generation folder to show.
    IniFile(folders.ini).deleteKey("ZEVAZ", "ULTIMOCAMINHOGERADO");
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    viewer->chooseFolderKind(StandardFilesViewer::FolderKind::Generation);
    // The generation kind then gives an empty folder and list, closes the open file, and refuses
    // to save.
    EXPECT_TRUE(viewer->folder().isEmpty());
    EXPECT_TRUE(viewer->files().isEmpty());
    EXPECT_FALSE(viewer->records().isActive());
    EXPECT_FALSE(viewer->save());
    // Switching back lists the standard folder again.
    viewer->chooseFolderKind(StandardFilesViewer::FolderKind::StandardFiles);
    EXPECT_EQ(viewer->files().size(), 3);
}

// Another folder, by its kind, chosen or typed, closes the loaded file as
// choosing another file does: no rows, no filter text, nothing to save,
// insert or delete. Unsaved edits are asked about first: saved, let go, or
// kept with the file open in its folder. The same folder listed again keeps
// the file without a question.
TEST_F(ViewerTest, AnotherFolderClosesTheLoadedFileAskingAboutUnsavedEdits)
{
    using Kind = StandardFilesViewer::FolderKind;
    // Answers that save rewrite this file, so it is restored from these bytes at the start of
    // every round and after the loops.
    const QString path = folders.standard + "TIPO_ORGAO.XML";
    const QByteArray original = readAll(path);
    const QString question = QStringLiteral("O arquivo \"TIPO_ORGAO.XML\" tem alterações que não foram salvas.\r"
                                            "Deseja salvá-las antes de fechá-lo?");
    // Three ways to reach the generation folder: the kind choice, the folder dialog, and a typed
    // path followed by leaving the field.
    struct Switch {
        const char* how;
        std::function<void(StandardFilesViewer&)> go;
    };
    const Switch switches[] = {
        {"kind", [](StandardFilesViewer& v) { v.chooseFolderKind(Kind::Generation); }},
        {"folder button", [this](StandardFilesViewer& v) { v.folderDialogClosed(folders.generation); }},
        {"typed", [this](StandardFilesViewer& v) {
             v.setFolder(folders.generation);
             v.leaveFolder();
         }},
    };
    // msg::None stands for "no edit made", so in that round no question is expected.
    const int noEdit = msg::None;
    for (const Switch& change : switches) {
        // Each way is tried with no edit and with each answer: Yes saves, No discards, Cancel
        // stays.
        for (const int answer : {noEdit, int(msg::Yes), int(msg::No), int(msg::Cancel)}) {
            SCOPED_TRACE(std::string(change.how) + ", answer " + std::to_string(answer));
            writeAll(path, original);
            // show() is called again each round; a packet in the standard folder is opened right
            // after it.
            viewer->show();
            // A round that ended with Cancel leaves the edited file open, so reopening asks about
            // it; the queued No discards that edit.
            messages.enqueue(msg::No);   // the edit a cancelled change kept goes
            ASSERT_TRUE(open("TIPO_ORGAO.XML"));
            messages.clear();
            if (answer != noEdit) editDescription(QStringLiteral("EDITADA"));
            else viewer->titleClicked(0);   // a sort is no edit
            // The same folder listed again keeps the loaded file without asking.
            viewer->folderDialogClosed(std::nullopt);   // the same folder listed again
            ASSERT_EQ(viewer->loadedFile(), QStringLiteral("TIPO_ORGAO.XML"));
            viewer->setFilterText(QStringLiteral("CODIGO = '01'"));
            viewer->applyFilter();
            ASSERT_EQ(messages.count(), 0);

            // The answer is queued before the switch so the question finds it.
            if (answer != noEdit) messages.enqueue(answer);
            change.go(*viewer);
            data::RecordSet back;
            data::Packet::load(path, back);
            if (answer == noEdit) {
                EXPECT_EQ(messages.count(), 0);
            } else {
                ASSERT_GE(messages.count(), 1);
                EXPECT_EQ(messages.shown().first().text, question);
                EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Confirmação"));
                // With Yes, the success box from the save follows the question, which makes two
                // messages.
                EXPECT_EQ(messages.count(), answer == msg::Yes ? 2 : 1);
            }
            // Only Yes puts the edit on disk; otherwise row 0 keeps its original description.
            EXPECT_EQ(back.value(0, "DESCRICAO").asText(),
                      answer == msg::Yes ? QStringLiteral("EDITADA") : QStringLiteral("PREFEITURA MUNICIPAL"));

            if (answer == msg::Cancel) {
                // Cancel keeps everything: kind, folder, file, edited rows, filter text and the
                // unsaved state.
                EXPECT_EQ(viewer->folderKind(), Kind::StandardFiles);
                EXPECT_EQ(viewer->folder(), folders.standard);
                EXPECT_EQ(viewer->loadedFile(), QStringLiteral("TIPO_ORGAO.XML"));
                EXPECT_EQ(viewer->records().value(0, "DESCRICAO").asText(), QStringLiteral("EDITADA"));
                EXPECT_EQ(viewer->filterText(), QStringLiteral("CODIGO = '01'"));
                EXPECT_TRUE(viewer->editButtonsEnabled());
                EXPECT_TRUE(viewer->hasUnsavedEdits());
                continue;
            }
            // Every other outcome closes the file in the new folder and clears rows, filter,
            // counts and buttons.
            EXPECT_EQ(viewer->folder(), folders.generation);
            EXPECT_EQ(viewer->files(), QStringList({"EMPENHO.XML", "MOVIMENTO_MATERIAL.XML"}));
            EXPECT_FALSE(viewer->records().isActive());
            EXPECT_EQ(viewer->loadedIndex(), -1);
            EXPECT_TRUE(viewer->filterText().isEmpty());
            EXPECT_TRUE(viewer->recordsPanel().isEmpty());
            EXPECT_FALSE(viewer->editButtonsEnabled());
            EXPECT_FALSE(viewer->filterEnabled());
            EXPECT_FALSE(viewer->signatureShown());
            EXPECT_FALSE(viewer->noticeShown());
            EXPECT_FALSE(viewer->save());
        }
    }
    writeAll(path, original);
}

// Choosing a file, another or the one shown (read again), with unsaved edits
// asks about them first, as another folder does.
TEST_F(ViewerTest, ChoosingAFileAsksAboutUnsavedEdits)
{
    const QString path = folders.standard + "TIPO_ORGAO.XML";
    const QByteArray original = readAll(path);
    viewer->show();
    // Both a different file and the file already shown, which is read again, must ask first.
    for (const char* target : {"MOVIMENTO_MATERIAL.XML", "TIPO_ORGAO.XML"}) {
        for (const int answer : {int(msg::Yes), int(msg::No), int(msg::Cancel)}) {
            SCOPED_TRACE(std::string(target) + ", answer " + std::to_string(answer));
            writeAll(path, original);
            // As in the folder test, this answers the question left by a round that was cancelled.
            messages.enqueue(msg::No);   // the edit a cancelled choice kept goes
            ASSERT_TRUE(open("TIPO_ORGAO.XML"));
            messages.clear();
            editDescription(QStringLiteral("EDITADA"));

            messages.enqueue(answer);
            // open() returns false only on Cancel. With Yes, the save's success box makes a second
            // message.
            EXPECT_EQ(open(QString::fromLatin1(target)), answer != msg::Cancel);
            ASSERT_EQ(messages.count(), answer == msg::Yes ? 2 : 1);
            EXPECT_EQ(messages.shown().first().text,
                      QStringLiteral("O arquivo \"TIPO_ORGAO.XML\" tem alterações que não foram salvas.\r"
                                     "Deseja salvá-las antes de fechá-lo?"));
            data::RecordSet back;
            data::Packet::load(path, back);
            EXPECT_EQ(back.value(0, "DESCRICAO").asText(),
                      answer == msg::Yes ? QStringLiteral("EDITADA") : QStringLiteral("PREFEITURA MUNICIPAL"));
            // Cancel keeps TIPO_ORGAO.XML loaded with its unsaved edits; any other answer loads
            // the target.
            EXPECT_EQ(viewer->loadedFile(),
                      answer == msg::Cancel ? QStringLiteral("TIPO_ORGAO.XML") : QString::fromLatin1(target));
            EXPECT_EQ(viewer->hasUnsavedEdits(), answer == msg::Cancel);
        }
    }
    writeAll(path, original);
}

// A save asked for before another folder that fails keeps the file open
// with its edits: nothing is lost.
TEST_F(ViewerTest, AFailedSaveBeforeAnotherFolderKeepsTheFileOpen)
{
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    editDescription(QStringLiteral("EDITADA"));
    // The user answers Yes to saving, but the write then fails.
    messages.enqueue(msg::Yes);
    {
        const testsupport::FillingDisk disk("TIPO_ORGAO.XML", 100);
        // The switch happens while the disk-filling helper is active, so the save asked for here
        // fails.
        viewer->chooseFolderKind(StandardFilesViewer::FolderKind::Generation);
    }
    // Two messages are shown: the question and the save error.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Erro ao salvar o Arquivo. Processo Cancelado!")));
    // Because the save failed, the switch does not happen and the edited file stays loaded.
    EXPECT_EQ(viewer->folderKind(), StandardFilesViewer::FolderKind::StandardFiles);
    EXPECT_EQ(viewer->loadedFile(), QStringLiteral("TIPO_ORGAO.XML"));
    EXPECT_EQ(viewer->records().value(0, "DESCRICAO").asText(), QStringLiteral("EDITADA"));
}

TEST_F(ViewerTest, CtrlTitleClickAddsTheColumnToTheFilterAndEveryTitleClickSorts)
{
    viewer->show();
    ASSERT_TRUE(open("TIPO_ORGAO.XML"));
    data::RecordSet& rs = viewer->records();
    const int descriptionIndex = rs.fieldIndex("DESCRICAO");

    // A plain title click sorts and never touches the filter text. The first click sorts in
    // ascending order, so "CÂMARA DE VEREADORES" comes first; the second click reverses it.
    viewer->titleClicked(descriptionIndex);
    EXPECT_TRUE(viewer->filterText().isEmpty());
    EXPECT_EQ(rs.value(0, descriptionIndex).asText(), QStringLiteral("CÂMARA DE VEREADORES"));
    viewer->titleClicked(descriptionIndex);
    EXPECT_EQ(rs.value(0, descriptionIndex).asText(), QStringLiteral("PREFEITURA MUNICIPAL"));

    viewer->setFilterText(QStringLiteral("VALOR > '1'"));
    // With Ctrl held, the click appends the field name on a new line of the filter text and still
    // sorts by that column.
    viewer->ctrlKeyDown();
    viewer->titleClicked(rs.fieldIndex("CODIGO"));
    EXPECT_EQ(viewer->filterText(), QStringLiteral("VALOR > '1'\nCODIGO"));
    // The Ctrl state is cleared after one click, so the next click only sorts.
    EXPECT_FALSE(viewer->ctrlPressed());
    EXPECT_EQ(rs.indexName(), QStringLiteral("idxCODIGOAsc"));
    viewer->titleClicked(descriptionIndex);
    EXPECT_EQ(viewer->filterText(), QStringLiteral("VALOR > '1'\nCODIGO"));
}

// A memo, of plain or of wide text, is no sort key: a click on its title
// leaves the order as it was.
TEST_F(ViewerTest, MemoTitlesDoNotSort)
{
    // The two rows are stored as "b" then "a", so any sort would move "a" first.
    writeAll(folders.standard + QStringLiteral("NOTAS.XML"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
             "<FIELD attrname=\"NOTA\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
             "<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"WideText\"/>"
             "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW NOTA=\"b\" OBS=\"b\"/><ROW NOTA=\"a\" OBS=\"a\"/>"
             "</ROWDATA></DATAPACKET>");
    viewer->show();
    ASSERT_TRUE(open("NOTAS.XML"));
    data::RecordSet& rs = viewer->records();
    for (const char* column : {"NOTA", "OBS"}) {
        SCOPED_TRACE(column);
        const int index = rs.fieldIndex(QString::fromLatin1(column));
        // A click on a memo title sets no index, and the first row is still "b".
        viewer->titleClicked(index);
        EXPECT_TRUE(rs.indexName().isEmpty());
        rs.first();
        EXPECT_EQ(rs.value(0, index).asText(), QStringLiteral("b"));
    }
}
