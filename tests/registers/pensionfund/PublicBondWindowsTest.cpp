/*
 * Tests the public bond windows: the bond register and its custodian, document and movement
 * windows. Plain tests cover bond-number padding and the bond document types read from the
 * standard files. The `PublicBondWindows` fixture opens windows over a demo database. Its
 * `checkInOrder` presses "Confirmar" once per step, expecting each step's warning before the step
 * fills its control, then expects a silent save. `typing`, `spinning` and `choosing` build those
 * step actions. Its `type` hides the inherited helper, so every typed value here goes through
 * `retype`.
 */
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/data/DataError.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "registers/engine/StandardFiles.h"
#include "registers/pensionfund/PublicBonds.h"
#include "registers/pick/PickWindow.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/registers/RegisterTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using reg::RegisterForm;

namespace {

// The number part is padded to five digits and the year part to four, after blanks are removed.
// Only the first "/" splits, so in "12/20/15" the year part "20/15" is five characters and left as
// it is. Text without a digit stays unchanged.
TEST(PublicBondNumbers, ArePaddedWhenTheyHoldADigit)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12/", "00012/0000"},              // a short number without its year
        {"12/2015", "00012/2015"},          // a short number with a year
        {"00012/2015", "00012/2015"},       // a full number is kept
        {"1 2/ 15", "00012/0015"},          // blanks inside the parts go
        {"00000/0000", "00000/0000"},       // zeros are accepted
        {"123", "00123/0000"},              // no "/": the year part is empty
        {"12/20/15", "00012/20/15"},        // only the first "/" splits
        {"/", "/"},                         // no digit: unchanged
        {"  /  ", "  /  "},
        {"", ""},
    };
    // The typed text labels a failing case.
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(reg::pensionfund::paddedBondNumber(QString::fromLatin1(typed)), QString::fromLatin1(kept)) << typed;
}

// The demo municipality with its bonds, the demo standard files and a data
// folder for the attachments.
class PublicBondWindows : public regtest::DemoWindowTest {
protected:
    // Separate folders give each test its own copy of the demo's attachments and data.
    void SetUp() override { openDemo({.prefix = QStringLiteral("bond-"), .separateFolders = true}); }

    // Being a member of this fixture, it is found before the inherited `type` by every call here,
    // including the one inside `typing`.
    static void type(RegisterForm& f, const char* field, const QString& text) { retype(f, field, text); }

    // "Confirmar" pressed after each step in turn: the message it must show
    // before the step is taken.
    struct Step {
        const char* message;
        std::function<void(RegisterForm&)> fill;
    };
    // An ASSERT failing inside this helper returns only from the helper, and the calling test goes
    // on.
    void checkInOrder(RegisterForm& form, const QList<Step>& steps)
    {
        for (const Step& s : steps) {
            messages.clear();
            click(form, "BtnConfirmar");
            ASSERT_EQ(messages.count(), 1) << s.message;
            EXPECT_EQ(messages.last().text, QString::fromUtf8(s.message));
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(form.controller().mode(), reg::Mode::Edit);
            s.fill(form);
        }
        messages.clear();
        click(form, "BtnConfirmar");
        // On failure the message shown is printed, so an unexpected warning is named.
        EXPECT_EQ(messages.count(), 0) << (messages.count() ? messages.last().text.toStdString() : std::string());
        EXPECT_EQ(form.controller().mode(), reg::Mode::Browse);
    }
    // Field and text are copied into the closure, so the step can run after the caller's arguments
    // are gone.
    static std::function<void(RegisterForm&)> typing(const char* field, const QString& text)
    {
        return [field, text](RegisterForm& f) { type(f, field, text); };
    }
    // Null when the control isn't a QSpinBox; callers assert on it.
    static QSpinBox* spin(RegisterForm& f, const char* field)
    {
        return qobject_cast<QSpinBox*>(f.control(QString::fromLatin1(field)));
    }
    // Types into a spin edit over its whole text and leaves it.
    static std::function<void(RegisterForm&)> spinning(const char* field, const QString& text)
    {
        // Selecting all first makes the keys replace the whole text. The editingFinished signal
        // stands for leaving the edit, which the form acts on.
        return [field, text](RegisterForm& f) {
            QSpinBox* s = spin(f, field);
            ASSERT_TRUE(s) << field;
            s->setFocus();
            s->selectAll();
            QTest::keyClicks(s, text);
            emit s->editingFinished();
        };
    }
    // Chooses item `index` of a list control.
    static std::function<void(RegisterForm&)> choosing(const char* field, int index)
    {
        return [field, index](RegisterForm& f) { choose(f, field, index); };
    }
};

TEST_F(PublicBondWindows, ABondIsCheckedInOrderAndKeepsItsTypeName)
{
    auto form = open("TFrmRPPSTitulo");
    const int bonds = form->grid()->model()->rowCount();
    // The demo holds three bonds, five bond types and at least five operation types.
    ASSERT_EQ(bonds, 3);
    ASSERT_EQ(list(*form, "TIPOTITULO")->count(), 5);
    EXPECT_EQ(list(*form, "TIPOOPE")->itemText(4), QStringLiteral("5 – Balcão – negociação direta com DTVM"));

    click(*form, "BtnIncluir");
    // "Incluir" puts the focus on the entity edit.
    EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("ENTIDADE")));
    // The interest edits left blank read "0,00": their checks are passed then.
    type(*form, "TAXAJURO", QString());
    EXPECT_EQ(edit(*form, "TAXAJURO")->text(), QStringLiteral("0,00"));
    // Any stored bond's entity is one the entity check accepts.
    const int fund = int(scalar(QStringLiteral("select first 1 ENTIDADE from ZEVAZ_RPPS_TITULO")).asInt());
    // Stored forms follow from the steps: "77/2015" is padded to "00077/2015". TIPOTITULO item 2
    // stores 3 and TIPOOPE item 0 stores 1. "2.812,34" is read with a thousands dot and a decimal
    // comma as 2812.34. The blank interest of the operation becomes 0.
    checkInOrder(*form, {
        {"Campo Entidade Obrigatório!", typing("ENTIDADE", QString::number(fund))},
        {"Campo Mês Obrigatório!", choosing("MES", 3)},
        {"Campo Ano Obrigatório!", typing("ANO", QStringLiteral("2015"))},
        {"Campo Nº do Título Obrigatório!", typing("NUMTITULO", QStringLiteral("77/2015"))},
        {"Campo Tipo do Título do Público Obrigatório!", choosing("TIPOTITULO", 2)},
        {"Campo Data de Emissão Obrigatório!", typing("DATAEMISSAO", QStringLiteral("01022015"))},
        {"Campo Data de Vencimento Obrigatório!", typing("DATAVCTO", QStringLiteral("15052035"))},
        {"Campo Data de Negciação Obrigatório!", typing("DATANEG", QStringLiteral("04022015"))},
        {"Campo Corretora Obrigatório!", typing("CODIF", QStringLiteral("6"))},
        {"Campo Quantidade de Compra Obrigatório!", spinning("QTDCOMPRA", QStringLiteral("100"))},
        {"Campo Valor da Compra Obrigatório!", typing("PRECOCOMPRA", QStringLiteral("2.812,34"))},
        {"Campo Valor de Referência Obrigatório!", typing("PRECOREFERENCIA", QStringLiteral("2810"))},
        {"Campo Valor Unitário Atual Obrigatório!", typing("PRECOATUAL", QStringLiteral("2844,1"))},
        {"Campo Juros da Operação Obrigatório!", typing("TAXAJUROOPE", QString())},
        {"Campo Tipo da Operação Obrigatório!", choosing("TIPOOPE", 0)},
    });
    EXPECT_EQ(form->grid()->model()->rowCount(), bonds + 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_TITULO where NUMTITULO = '00077/2015' and "
                                    "ANO = '2015' and TIPOTITULO = 3 and QTDCOMPRA = 100 and PRECOCOMPRA = 2812.34 "
                                    "and TAXAJURO = 0 and TAXAJUROOPE = 0 and TIPOOPE = 1 and CODIF = 6 and CODIGO > 0")),
              Value(1));
    // The type's name is stored with the bond, taken from the list.
    EXPECT_EQ(scalar(QStringLiteral("select TIPOTITULONOME from ZEVAZ_RPPS_TITULO where NUMTITULO = '00077/2015'")),
              Value(QStringLiteral("Notas do Tesouro Nacional Série B - NTN-B")));
}

// The quantities are spin edits up to 100: typing goes no further, nor does
// the step up; an empty one is a missing quantity; a stored quantity shows as
// it is.
TEST_F(PublicBondWindows, TheQuantitiesAreSpinEditsUpToOneHundred)
{
    // The same checks run on the bond's purchase quantity and the movement's quantity.
    for (const auto& [window, field] : {std::pair{"TFrmRPPSTitulo", "QTDCOMPRA"}, std::pair{"TFrmRPPSTitulo_Mov", "QTD"}}) {
        SCOPED_TRACE(window);
        auto form = open(window);
        QSpinBox* quantity = spin(*form, field);
        ASSERT_TRUE(quantity);
        EXPECT_EQ(quantity->maximum(), 100);
        EXPECT_FALSE(quantity->isEnabled());   // browse mode
        click(*form, "BtnIncluir");
        EXPECT_TRUE(quantity->isEnabled());
        // A new row's quantity is empty and its value null, not 0, so the required check still
        // fires.
        EXPECT_TRUE(form->controlText(QString::fromLatin1(field)).isEmpty());
        EXPECT_TRUE(form->controlValue(QString::fromLatin1(field)).isNull());
        // Typing 250 into a spin box with maximum 100 can't leave a value above 100.
        spinning(field, QStringLiteral("250"))(*form);
        EXPECT_LE(quantity->value(), 100);
        spinning(field, QStringLiteral("100"))(*form);
        // Stepping up at the maximum leaves 100.
        quantity->stepUp();
        EXPECT_EQ(form->controlText(QString::fromLatin1(field)), QStringLiteral("100"));
        spinning(field, QStringLiteral("37"))(*form);
        EXPECT_EQ(form->controlValue(QString::fromLatin1(field)), Value(std::int64_t(37)));
        click(*form, "BtnFechar");
    }
    // A quantity stored beyond the edit's range is shown, and kept, as it is.
    dataModule.connection.execute(QStringLiteral("update ZEVAZ_RPPS_TITULO set QTDCOMPRA = 150"));
    auto form = open("TFrmRPPSTitulo");
    EXPECT_EQ(form->controlText(QStringLiteral("QTDCOMPRA")), QStringLiteral("150"));
    click(*form, "BtnAlterar");
    // Altering doesn't clamp it: the edit still reads 150.
    EXPECT_EQ(form->controlText(QStringLiteral("QTDCOMPRA")), QStringLiteral("150"));
}

TEST_F(PublicBondWindows, TheBrokerIsAFirmAndItsSearchOpensOtherwise)
{
    auto form = open("TFrmRPPSTitulo");
    click(*form, "BtnIncluir");
    regtest::CancelledSearches searches;
    searches.cancelNext();
    // A blank code and the code of a person ("02") open the search.
    type(*form, "CODIF", QString());
    EXPECT_EQ(searches.count, 1);
    EXPECT_EQ(searches.heading, QStringLiteral("Pesquisar Fornecedor "));
    searches.cancelNext();
    type(*form, "CODIF", QStringLiteral("5"));
    EXPECT_EQ(searches.count, 2);
    // Code 6 is accepted without a search, and its DESFOR name is shown beside the edit.
    type(*form, "CODIF", QStringLiteral("6"));
    EXPECT_EQ(searches.count, 2);
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("CODIF"))->text(),
              scalar(QStringLiteral("select NOME from DESFOR where CODIF = 6")).asText());
    // Digits only in the year and the code edits; the quantity stops at 100.
    edit(*form, "ANO")->setFocus();
    edit(*form, "ANO")->selectAll();
    // Typed key by key, the letter and dash are refused.
    QTest::keyClicks(edit(*form, "ANO"), QStringLiteral("2a0-15"));
    EXPECT_EQ(edit(*form, "ANO")->text(), QStringLiteral("2015"));

    // Leaving the year looks for the entity again: an unknown one opens its search.
    searches.cancelNext();
    type(*form, "ENTIDADE", QStringLiteral("999"));
    EXPECT_EQ(searches.count, 3);
    EXPECT_EQ(searches.heading, QStringLiteral("Pesquisar Entidades"));
    // Cleared so the heading checked next can only come from the search opened by leaving the
    // year.
    searches.heading.clear();
    searches.cancelNext();
    type(*form, "ANO", QStringLiteral("2015"));
    EXPECT_EQ(searches.count, 4);
    EXPECT_EQ(searches.heading, QStringLiteral("Pesquisar Entidades"));
}

TEST_F(PublicBondWindows, CustodiansDocumentsAndMovementsAreCheckedInOrder)
{
    // The lowest bond code, typed into each window's bond field.
    const int bond = int(scalar(QStringLiteral("select min(CODIGO) from ZEVAZ_RPPS_TITULO")).asInt());
    const QString bondCode = QString::number(bond);
    {
        auto form = open("TFrmRPPSTitulo_Custodiante");
        click(*form, "BtnIncluir");
        // These windows start the new row on the month, not the entity.
        EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("MES")));
        checkInOrder(*form, {
            {"Campo Mês Obrigatório!", choosing("MES", 7)},   // "06"
            {"Campo Ano Obrigatório!", typing("ANO", QStringLiteral("2015"))},
            {"Campo Nº do Documumento Obrigatório!", typing("NUMDOC", QStringLiteral("12"))},
            {"Campo Nome do Documento Obrigatório!", [this](RegisterForm& f) {
                 const QString pdf = root + QStringLiteral("custodia.pdf");
                 QFile file(pdf);
                 ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                 file.write("%PDF-1.4\n%%EOF\n");
                 file.close();
                 // The chooser is set just before the click, so attaching copies this file. Its
                 // name is "TPUBSCUST_" + "2015" + "06" + NUMDOC 12 padded to "00012", with no
                 // separator between period and number.
                 f.setFileChooser([pdf](QWidget*, const QString&) { return pdf; });
                 f.attachButton()->click();
                 EXPECT_EQ(edit(f, "NOMEARQ")->text(), QStringLiteral("TPUBSCUST_20150600012.PDF"));
             }},
            {"Campo Título Publico Obrigatório!", typing("CODIGOTITULO", bondCode)},
            {"Campo Data Início Obrigatório!", typing("DATAINICIO", QStringLiteral("01062015"))},
            {"Campo Instituição Custodiante Obrigatório!", typing("CODIF", QStringLiteral("7"))},
        });
        // The attached file is copied into the data folder's NOTAS.
        EXPECT_TRUE(QFile::exists(dataFolder + QStringLiteral("NOTAS/TPUBSCUST_20150600012.PDF")));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_TITULO_CUSTO where NOMEARQ = "
                                        "'TPUBSCUST_20150600012.PDF' and CODIGOTITULO = ? and CODIF = 7 and MES = '06'"),
                         {bond}),
                  Value(1));
    }
    {
        auto form = open("TFrmRPPSTitulo_Doc");
        click(*form, "BtnIncluir");
        checkInOrder(*form, {
            {"Campo Mês Obrigatório!", choosing("MES", 7)},
            {"Campo Ano Obrigatório!", typing("ANO", QStringLiteral("2015"))},
            {"Campo Nº do Documumento Obrigatório!", typing("NUMDOC", QStringLiteral("3"))},
            {"Campo Nome do Documento Obrigatório!", typing("NOMEARQ", QStringLiteral("TPUBSDOC_20150600003.PDF"))},
            {"Campo Título Publico Obrigatório!", typing("CODIGOTITULO", bondCode)},
            {"Campo Data Início Obrigatório!", typing("DATADOC", QStringLiteral("02062015"))},
            {"Campo Tipo do Documento Obrigatório!", choosing("TIPODOC", 1)},
        });
        // TIPODOC item 1 is stored as 121.
        EXPECT_EQ(scalar(QStringLiteral("select TIPODOC from ZEVAZ_RPPS_TITULO_DOC where NOMEARQ = "
                                        "'TPUBSDOC_20150600003.PDF'")),
                  Value(121));
    }
    {
        auto form = open("TFrmRPPSTitulo_Mov");
        click(*form, "BtnIncluir");
        EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("MES")));
        // "4/15" becomes "00004/0015" when the edit is left, by the padding of the first test.
        type(*form, "NUMAUT", QStringLiteral("4/15"));
        EXPECT_EQ(edit(*form, "NUMAUT")->text(), QStringLiteral("00004/0015"));
        // FORMAREA item 3 stores 4 and TIPOOPE item 2 stores 3, as the count query checks. The
        // total typed is 4 × 2844,10 = 11376,40.
        checkInOrder(*form, {
            {"Campo Mês Obrigatório!", choosing("MES", 7)},
            {"Campo Ano Obrigatório!", typing("ANO", QStringLiteral("2015"))},
            {"Campo Título Publico Obrigatório!", typing("CODIGOTITULO", bondCode)},
            {"Campo Nota de Negociação Obrigatório!", typing("NUMNOTA", QStringLiteral("NN-9/2015"))},
            {"Campo Forma de Realização Obrigatório!", choosing("FORMAREA", 3)},
            {"Campo Data Início Obrigatório!", typing("DATAOPE", QStringLiteral("03062015"))},
            {"Campo Tipo Operação Obrigatório!", choosing("TIPOOPE", 2)},
            {"Campo Quantidade Obrigatório!", spinning("QTD", QStringLiteral("4"))},
            {"Campo Valor Unitário Obrigatório!", typing("PRECOUNIT", QStringLiteral("2844,10"))},
            {"Campo Valor Total da Compra Obrigatório!", typing("VALORTOTAL", QStringLiteral("11376,40"))},
            {"Campo Valor de Referência Obrigatório!", typing("PRECOREFERENCIA", QStringLiteral("2840"))},
            {"Campo Juros da Operação Obrigatório!", typing("TAXAJURO", QStringLiteral("6,05"))},
        });
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_TITULO_MOV where NUMAUT = '00004/0015' and "
                                        "TIPOOPE = 3 and FORMAREA = 4 and QTD = 4 and VALORTOTAL = 11376.40")),
                  Value(1));
        // "Alterar" leaves the focus where it is.
        form->grid()->setFocus();
        // Unlike "Incluir", "Alterar" doesn't move the focus to the month.
        click(*form, "BtnAlterar");
        EXPECT_NE(form->focusWidget(), form->control(QStringLiteral("MES")));
        click(*form, "BtnFechar");
    }
}

TEST_F(PublicBondWindows, TheDocumentTypesAreTheBondOnes)
{
    // Reads the types from the fixture's standard files folder.
    reg::StandardFiles files(standardFiles);
    const QList<reg::ListItem> items = reg::pensionfund::bondDocumentTypeItems(files);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].storedValue(), QStringLiteral("120"));
    EXPECT_EQ(items[1].storedValue(), QStringLiteral("121"));
    EXPECT_EQ(items[2].storedValue(), QStringLiteral("122"));
    // Cut to sixty characters.
    EXPECT_EQ(items[2].text, QStringLiteral("Autorização de Aplicação e Resgate de Títulos Públicos Federais emitida pelo RPPS").left(60));
    EXPECT_EQ(items[2].text.size(), 60);

    // The demo's documents show their type; one of another type stored
    // earlier shows no item.
    const Value first = scalar(QStringLiteral("select min(CODIGO) from ZEVAZ_RPPS_TITULO_DOC"));
    // Type 7 is not among the three bond document items.
    dataModule.connection.execute(QStringLiteral("update ZEVAZ_RPPS_TITULO_DOC set TIPODOC = 7 where CODIGO = ?"), {first});
    auto form = open("TFrmRPPSTitulo_Doc");
    EXPECT_EQ(list(*form, "TIPODOC")->count(), 3);
    const int rows = form->grid()->model()->rowCount();
    ASSERT_EQ(rows, 3);
    for (int row = 0; row < rows; ++row) {
        form->grid()->setCurrentIndex(form->grid()->model()->index(row, 0));
        const Value code = form->data().value(QStringLiteral("CODIGO"));
        const Value stored = form->data().value(QStringLiteral("TIPODOC"));
        // The row with type 7 shows no item; every other row shows the item whose data matches its
        // stored type.
        if (code == first)
            EXPECT_EQ(list(*form, "TIPODOC")->currentIndex(), -1);
        else
            EXPECT_EQ(list(*form, "TIPODOC")->currentData().toString(), QString::number(stored.asInt()));
    }
    EXPECT_EQ(list(*form, "TIPODOC")->itemText(0), QStringLiteral("Nota de Negociação de Títulos Públicos"));
}

TEST_F(PublicBondWindows, ShowingTheBondWindowRenamesTheStoredTypes)
{
    // Two bonds of type 1: the first read carries the old name, the other
    // a name of its own that the refresh leaves.
    const int bond = int(scalar(QStringLiteral("select min(CODIGO) from ZEVAZ_RPPS_TITULO")).asInt());
    // One bond named 'Velho' and the rest named 'Outro', all of type 1.
    dataModule.connection.execute(QStringLiteral("update ZEVAZ_RPPS_TITULO set TIPOTITULO = 1, TIPOTITULONOME = 'Velho' "
                                                 "where CODIGO = ?"), {bond});
    dataModule.connection.execute(QStringLiteral("update ZEVAZ_RPPS_TITULO set TIPOTITULO = 1, TIPOTITULONOME = 'Outro' "
                                                 "where CODIGO > ?"), {bond});
    const auto nameOf = [this](int code) {
        return scalar(QStringLiteral("select TIPOTITULONOME from ZEVAZ_RPPS_TITULO where CODIGO = ?"), {code}).asText();
    };
    // Opening the window gives the first bond the file's name for type 1. The two 'Outro' rows
    // keep their names, with no message shown.
    open("TFrmRPPSTitulo");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(nameOf(bond), QStringLiteral("Letras do Tesouro Nacional - LTN"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_TITULO where TIPOTITULONOME = 'Outro'")), Value(2));

    // The file renames type 1: the next showing follows it, and the bond
    // searches of the other windows show the new name.
    const QString path = standardFiles + QStringLiteral("TIPO_TITULO_PUBLICO.XML");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // Asserted first, so the replace below can't silently change nothing.
    ASSERT_TRUE(bytes.contains("Letras do Tesouro Nacional - LTN"));
    bytes.replace("Letras do Tesouro Nacional - LTN", "Letras do Tesouro (prefixado)");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // Opening again follows the edited file for that bond only.
    open("TFrmRPPSTitulo");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(nameOf(bond), QStringLiteral("Letras do Tesouro (prefixado)"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_TITULO where TIPOTITULONOME = 'Outro'")), Value(2));
    auto custodians = open("TFrmRPPSTitulo_Custodiante");
    click(*custodians, "BtnIncluir");
    // The custodian window's bond search shows the number and the new type name.
    type(*custodians, "CODIGOTITULO", QString::number(bond));
    EXPECT_TRUE(custodians->descriptionLabel(QStringLiteral("CODIGOTITULO"))->text().endsWith(
        QStringLiteral(" - Letras do Tesouro (prefixado)")));
}

TEST_F(PublicBondWindows, ADeletedBondLeavesItsRowsAndItsCodeOpensTheSearch)
{
    const int bond = int(scalar(QStringLiteral("select min(CODIGO) from ZEVAZ_RPPS_TITULO")).asInt());
    const Value custodians = scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_TITULO_CUSTO where CODIGOTITULO = ?"), {bond});
    ASSERT_GT(custodians.asInt(), 0);
    {
        auto form = open("TFrmRPPSTitulo");
        form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
        ASSERT_EQ(form->data().value(QStringLiteral("CODIGO")), Value(bond));
        // The queued Yes answers the delete question.
        messages.enqueue(msg::Yes);
        click(*form, "BtnExcluir");
        EXPECT_EQ(form->grid()->model()->rowCount(), 2);
        EXPECT_TRUE(scalar(QStringLiteral("select CODIGO from ZEVAZ_RPPS_TITULO where CODIGO = ?"), {bond}).isNull());
    }
    // Deleting the bond leaves its custodian rows in place.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ZEVAZ_RPPS_TITULO_CUSTO where CODIGOTITULO = ?"), {bond}),
              custodians);

    auto form = open("TFrmRPPSTitulo_Custodiante");
    click(*form, "BtnIncluir");
    regtest::CancelledSearches searches;
    searches.cancelNext();
    // Unlike the broker code, a blank bond code opens no search.
    type(*form, "CODIGOTITULO", QString());
    EXPECT_EQ(searches.count, 0);
    type(*form, "CODIGOTITULO", QString::number(bond));
    // The deleted bond's code opens the bond search, and after cancelling the focus stays on the
    // edit.
    EXPECT_EQ(searches.count, 1);
    EXPECT_EQ(searches.heading, QStringLiteral("Pesquisar Título Público "));
    EXPECT_EQ(form->focusWidget(), form->control(QStringLiteral("CODIGOTITULO")));
    // An existing bond shows its number and type name.
    const int other = int(scalar(QStringLiteral("select min(CODIGO) from ZEVAZ_RPPS_TITULO")).asInt());
    type(*form, "CODIGOTITULO", QString::number(other));
    EXPECT_EQ(searches.count, 1);
    // The label is the bond's number and type name joined by " - ".
    EXPECT_EQ(form->descriptionLabel(QStringLiteral("CODIGOTITULO"))->text(),
              scalar(QStringLiteral("select NUMTITULO || ' - ' || TIPOTITULONOME from ZEVAZ_RPPS_TITULO where CODIGO = ?"),
                     {other}).asText());
}

} // namespace
