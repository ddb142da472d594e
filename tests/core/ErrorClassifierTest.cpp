/*
 * Pins the text, box style and flags the error classifier gives on two paths:
 * classifyAppException, which takes an ErrorKind and a text, and classifyDatabaseError, which
 * takes a text, a lock probe and optional column headings. A table of AppCase rows drives the
 * first path, one classification per row under SCOPED_TRACE. The database tests check that one
 * text can yield several messages in order, and that the lock probe is called only when a rule
 * needs it. They also check how column headings replace raw column names. Smaller tests fix
 * toRequest's captions and icons and the text helpers upperAscii, nameAfterKeyword, detailFrom and
 * occursIn.
 */
#include "core/ErrorClassifier.h"
#include "platform/data/DataError.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

using namespace errors;

namespace {

// Trailing sentence that every expected Structure-style message ends with, after the specific
// sentence and the update instructions.
const QString closing = QStringLiteral(
    "Para atualizar as definições das tabelas utilize o Atualizador Automático do sistema "
    "ou baixe a atualização na página de downloads do fabricante.");
// Instruction block placed between a structure message's first sentence and closing; the texts use
// \r as their line break throughout.
const QString howToUpdate = QStringLiteral(
    "\rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
    "Dados\" !!!\r\r");

// One application-exception row: the kind and text fed to classifyAppException, the box expected,
// and whether a reconnect is expected.
struct AppCase {
    const char* name;
    ErrorKind kind;
    QString message;
    // nullopt means no box at all; the empty DataAccess text and the AccessViolation row rely on
    // it.
    std::optional<Message> expected;
    // Defaults to false; only the two lost-connection rows, one per kind, set it to true.
    bool reconnect = false;
};

// Shorthand for the Information style, which most rows expect.
Message info(const QString& text) { return {BoxStyle::Information, text}; }

// Rows are classified one by one, so their order here carries no meaning; they cover the
// DataAccess, Conversion, AccessViolation and Other kinds.
std::vector<AppCase> appCases()
{
    // Shared by a DataAccess row and an Other row; both expect the connection-failure prefix
    // followed by this same text, with reconnect set.
    const QString lost = QStringLiteral("Unable to complete network request to host \"srv\".\nFailed to establish a connection.");
    // Built through db::Error::message so the row follows that class's own formatting; the
    // expected box puts the advice first and the engine's line after it, with its code.
    const QString lostServer =
        db::Error({QStringLiteral("Error writing data to the connection.")}, -902, 335544727L).message();
    return {
        {"field not found", ErrorKind::DataAccess, QStringLiteral("CdsConselho: Field 'NOME' not found"),
         Message{BoxStyle::Structure,
                 QStringLiteral("O Campo \"NOME\" não foi encontrado na tabela CdsConselho!! ") + howToUpdate + closing}},
        {"field of another type", ErrorKind::DataAccess,
         QStringLiteral("CdsLei: Field 'LEI_ANO' is not of the expected type"),
         Message{BoxStyle::Structure,
                 QStringLiteral("O Tipo do Campo \"LEI_ANO\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\r"
                                "Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                                "\"Correção da Estrutura\"!!!\r\r")
                     + closing}},
        {"key violation exactly", ErrorKind::DataAccess, QStringLiteral("Key violation"),
         Message{BoxStyle::InformationWarning,
                 QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!")}},
        {"master has details", ErrorKind::DataAccess,
         QStringLiteral("Master has detail records. Cannot delete or modify."),
         info(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\r"
                             "Verifique e tente novamente..."))},
        {"invalid date", ErrorKind::DataAccess, QStringLiteral("'31/02/2015' is not a valid date"),
         info(QStringLiteral("Data inválida, favor redigitá-la."))},
        {"must have a value", ErrorKind::DataAccess, QStringLiteral("Field 'NOME' must have a value"),
         info(QStringLiteral("O Campo 'NOME' deve ser preenchido!!"))},
        {"must have a value, nothing before", ErrorKind::DataAccess, QStringLiteral("must have a value"),
         info(QStringLiteral("O Campo  deve ser preenchido!!"))},
        {"record locked", ErrorKind::DataAccess, QStringLiteral("Record locked by another user."),
         info(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                             "Verifique, ou tente mais tarde."))},
        {"record deleted", ErrorKind::DataAccess, QStringLiteral("Record/Key deleted"),
         info(QStringLiteral("Este registro foi excluído por outro usuário!!"))},
        {"field value required", ErrorKind::DataAccess, QStringLiteral("Field value required. Field: CODIGO"),
         info(QStringLiteral("O Campo CODIGO deve ser preenchido!!"))},
        {"closed dataset", ErrorKind::DataAccess, QStringLiteral("Cannot perform this operation on a closed dataset"),
         info(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"))},
        {"no printer", ErrorKind::DataAccess, QStringLiteral("There is no default printer currently selected"),
         info(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."))},
        {"table does not exist", ErrorKind::DataAccess,
         QStringLiteral("Table does not exist. File: C:\\KORV_8\\X.XML"),
         info(QStringLiteral("O Arquivo não existe. -> C:\\KORV_8\\X.XML"))},
        {"not in edit mode", ErrorKind::DataAccess, QStringLiteral("CdsLei: Dataset not in edit or insert mode"),
         info(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"))},
        {"focus a disabled window", ErrorKind::DataAccess,
         QStringLiteral("Cannot focus a disabled or invisible window"),
         info(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"))},
        {"empty dataset", ErrorKind::DataAccess, QStringLiteral("Cannot perform this operation on an empty dataset"),
         info(QStringLiteral("Operação inválida em uma tabela vazia!!"))},
        {"circular datalinks", ErrorKind::DataAccess, QStringLiteral("Circular datalinks are not allowed"),
         info(QStringLiteral("Ocorreu um Circular Datalink!!"))},
        {"not a float", ErrorKind::DataAccess, QStringLiteral("'1,2,3' is not a valid floating point value"),
         info(QStringLiteral("Número inválido favor redigitá-lo!"))},
        {"key violation within a text", ErrorKind::DataAccess, QStringLiteral("Key violation.\nPK_LEI"),
         info(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey violation.\nPK_LEI"))},
        {"invalid input", ErrorKind::DataAccess, QStringLiteral("Invalid input value.  Use escape key to abandon changes"),
         info(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
                             "conteúdo anterior"))},
        {"out of range", ErrorKind::DataAccess,
         QStringLiteral("150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"),
         info(QStringLiteral("O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  "
                             "deve estar entre  <0>  e  <100%>"))},
        {"out of range, other field", ErrorKind::DataAccess,
         QStringLiteral(" -5 is not a valid value for field 'Taxa'. The allowed range is 1 to 9 "),
         info(QStringLiteral("O Valor Informado de: <-5%> é Inválido!!  O Valor do Campo  <Taxa>  deve estar entre  <1>  "
                             "e  <9%>"))},
        {"out of range, PercPerda", ErrorKind::DataAccess,
         QStringLiteral("2 is not a valid value for field 'PercPerda'. The allowed range is 0 to 1"),
         info(QStringLiteral("O Valor Informado de: <2%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve "
                             "estar entre  <0>  e  <1%>"))},
        {"lost connection, record set", ErrorKind::DataAccess, lost,
         info(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + lost), true},
        {"any other record set error", ErrorKind::DataAccess, QStringLiteral("Something odd"),
         info(QStringLiteral("Something odd"))},
        {"empty record set error", ErrorKind::DataAccess, QString(), std::nullopt},
        {"conversion", ErrorKind::Conversion, QStringLiteral("'12a' is not a valid integer value"),
         info(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                             "permitida! O seguinte Erro Ocorreu:'12a' is not a valid integer value"))},
        {"access violation", ErrorKind::AccessViolation,
         QStringLiteral("Access violation at address 00000000. Read of address 00000000"), std::nullopt},
        {"table unknown", ErrorKind::Other,
         QStringLiteral("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nZEVAZ_X\nAt line 1, column 15"),
         Message{BoxStyle::Structure, QStringLiteral("A Tabela \"ZEVAZ_X\" não foi encontrada no banco de dados !! ")
                                          + howToUpdate + closing}},
        {"table unknown, name on the keyword line", ErrorKind::Other, QStringLiteral("Table unknown ZEVAZ_Y"),
         Message{BoxStyle::Structure, QStringLiteral("A Tabela \"ZEVAZ_Y\" não foi encontrada no banco de dados !! ")
                                          + howToUpdate + closing}},
        {"table unknown at the very end", ErrorKind::Other, QStringLiteral("Table unknown"),
         Message{BoxStyle::Structure,
                 QStringLiteral("A Tabela \"\" não foi encontrada no banco de dados !! ") + howToUpdate + closing}},
        {"column unknown", ErrorKind::Other,
         QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nL.NOPE\nAt line 1, column 8"),
         Message{BoxStyle::Structure,
                 QStringLiteral("O Campo \"L.NOPE\" não foi encontrado na tabela !! ") + howToUpdate + closing}},
        {"lost connection, driver", ErrorKind::Other, lost,
         info(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + lost), true},
        // The server went away: an error, with what to do before the engine's lines.
        {"connection to the server lost", ErrorKind::Other, lostServer,
         Message{BoxStyle::Error,
                 QStringLiteral("O seguinte erro ocorreu...\rErro:A conexão com o servidor do banco de dados foi "
                                "perdida: o servidor foi parado ou reiniciado, ou a rede deixou de alcançá-lo.\rFeche "
                                "o programa e abra-o novamente para voltar a se conectar ao servidor.\n\nDetalhe "
                                "técnico (Firebird, código 335544727):\nError writing data to the connection.")}},
        {"any other driver error", ErrorKind::Other, QStringLiteral("arithmetic exception, numeric overflow"),
         info(QStringLiteral("O seguinte erro ocorreu...\rErro:arithmetic exception, numeric overflow"))},
    };
}

} // namespace

// Runs every row of appCases through classifyAppException and compares presence, text, style and
// the reconnect flag.
TEST(ErrorClassifier, AppExceptionGivesTheMessageOfEachRow)
{
    for (const AppCase& c : appCases()) {
        // Adds the row name to any failure raised in this iteration, so a broken row is
        // identified.
        SCOPED_TRACE(c.name);
        const AppExceptionOutcome out = classifyAppException(c.kind, c.message);
        // Presence is checked first so the dereferences below only run when both sides hold a
        // message; a failing ASSERT returns from the whole test.
        ASSERT_EQ(out.message.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(out.message->text, c.expected->text);
            // Styles are compared as int so a mismatch prints readable numbers.
            EXPECT_EQ(int(out.message->style), int(c.expected->style));
        }
        // Checked for every row, including those that expect no box.
        EXPECT_EQ(out.reconnect, c.reconnect);
    }
}

// Checks that the classifier applies the first matching rule in its own order and matches rule
// words case-sensitively.
TEST(ErrorClassifier, FirstRowThatAppliesDecides)
{
    // "Field ... not found" is tested before "must have a value" and "Key violation".
    const auto out = classifyAppException(ErrorKind::DataAccess, QStringLiteral("Cds: Field 'A' not found; Key violation"));
    // A Structure box shows the field-not-found rule won over the key-violation one present in the
    // same text; the message is dereferenced unchecked, so a missing box would crash here.
    EXPECT_EQ(int(out.message->style), int(BoxStyle::Structure));
    // "Field" is compared as written: a lower-case "field" is no structure error.
    const auto lower = classifyAppException(ErrorKind::DataAccess, QStringLiteral("field 'A' not found"));
    // Lower-case "field" falls through to the catch-all, which, like the "Something odd" row,
    // shows the text unchanged.
    EXPECT_EQ(lower.message->text, QStringLiteral("field 'A' not found"));
}

// toRequest turns a Message into a msg::Request: the caption and icon follow the style, the kind
// is always SystemBox for these four styles, and the text passes through unchanged.
TEST(ErrorClassifier, BoxesCarryTheirCaptionsAndIcons)
{
    // Structure shares the Information icon but has its own caption.
    struct Row { BoxStyle style; const char* caption; msg::Icon icon; };
    const Row rows[] = {
        {BoxStyle::Information, "Atenção", msg::Icon::Information},
        {BoxStyle::InformationWarning, "Atenção", msg::Icon::Warning},
        {BoxStyle::Error, "Erro", msg::Icon::Error},
        {BoxStyle::Structure, "ERRO DE ESTRUTURA", msg::Icon::Information},
    };
    for (const Row& row : rows) {
        const msg::Request r = toRequest(Message{row.style, QStringLiteral("x")});
        // Captions are built from UTF-8 because the literals hold accented letters.
        EXPECT_EQ(r.caption, QString::fromUtf8(row.caption));
        EXPECT_EQ(r.icon, row.icon);
        EXPECT_EQ(r.kind, msg::Kind::SystemBox);
        EXPECT_EQ(r.text, QStringLiteral("x"));
    }
}

// upperAscii changes only ASCII letters: ç, ã, ó and ÿ stay as written, so "Operação" becomes
// "OPERAçãO", not "OPERAÇÃO".
TEST(ErrorClassifier, UpperAsciiLeavesAccentedLettersAlone)
{
    EXPECT_EQ(upperAscii(QStringLiteral("Operação não permitida, banco de dados bloqueado!")),
              QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!"));
    EXPECT_EQ(upperAscii(QStringLiteral("falha catastrófica ÿz")), QStringLiteral("FALHA CATASTRóFICA ÿZ"));
}

// Pins the text cutters the database rules use to pull names and details out of engine messages.
TEST(ErrorClassifier, NamesAreCutInsideTheText)
{
    // The keyword is given in upper case and the name is taken from the line after it, with a \r\n
    // break handled: "T1" comes out without the \r.
    EXPECT_EQ(nameAfterKeyword(QStringLiteral("a\nTable unknown\r\nT1\nAt line 1"), QStringLiteral("TABLE UNKNOWN")),
              QStringLiteral("T1"));
    // A keyword at the very end gives an empty name, and so does a keyword that is absent.
    EXPECT_EQ(nameAfterKeyword(QStringLiteral("Column unknown"), QStringLiteral("COLUMN UNKNOWN")), QString());
    EXPECT_EQ(nameAfterKeyword(QStringLiteral("x"), QStringLiteral("COLUMN UNKNOWN")), QString());
    // detailFrom skips the given number of characters and keeps up to and including the first
    // double quote, with "\n" in front: skipping "on " leaves "FK_A\"", and " x" is dropped.
    EXPECT_EQ(detailFrom(3, QStringLiteral("on FK_A\" x")), QStringLiteral("\nFK_A\""));
    // With no quote the rest of the text is kept, spaces included.
    EXPECT_EQ(detailFrom(0, QStringLiteral("VALOR_MENOR_ANULADO at line")), QStringLiteral("\nVALOR_MENOR_ANULADO at line"));
    // A start past the end gives only the leading "\n", with no out-of-range read.
    EXPECT_EQ(detailFrom(9, QStringLiteral("short")), QStringLiteral("\n"));
    // An empty first argument gives false for occursIn.
    EXPECT_FALSE(occursIn(QString(), QStringLiteral("abc")));
}

namespace {

// Prefix shared by the database rules that cancel the operation: annulled value, foreign key,
// unique index, required field, unknown column and the lock.
const QString attentionPrefix = QStringLiteral("Atenção!!! \r\r");

// Collects the message texts and checks each style on the way: the end-program text must be
// InformationWarning and every other one Error, so each test that uses this also checks styles.
QStringList texts(const DatabaseErrorOutcome& out)
{
    QStringList all;
    for (const Message& m : out.messages) {
        EXPECT_EQ(int(m.style), m.text.startsWith(QStringLiteral("Ocorreram Problemas e o sistema"))
                                    ? int(BoxStyle::InformationWarning)
                                    : int(BoxStyle::Error));
        all << m.text;
    }
    return all;
}

// Probe for rules that must not ask it: any call fails the test, and it returns nullopt so
// classification still finishes.
LockProbeFn noProbe()
{
    return [] { ADD_FAILURE() << "the lock probe was asked"; return std::optional<LockState>(); };
}

} // namespace

// One database rule per block, each compared against its full expected text.
TEST(ErrorClassifier, DatabaseErrorRules)
{
    // Deadlock text: the program must end, and the whole original text follows the support advice
    // unchanged.
    const QString deadlock = QStringLiteral("deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 95");
    {
        const auto out = classifyDatabaseError(deadlock, noProbe());
        EXPECT_TRUE(out.endProgram);
        EXPECT_EQ(texts(out), QStringList{QStringLiteral(
            "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em "
            "contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do "
            "problema: \r") + deadlock});
    }
    // The check detail is upper-cased and cut by detailFrom at the first quote, so "X\" fim" is
    // dropped after the opening quote.
    const QString annulledBelowValue = QStringLiteral("exception 3\nvalor_menor_anulado\nValor menor que o anulado \"X\" fim");
    EXPECT_EQ(texts(classifyDatabaseError(annulledBelowValue, noProbe())),
              QStringList{attentionPrefix + QStringLiteral("Erro de checagem! Com essa alteração o valor poderá ficar negativo "
                                                   "devido já existir uma anulação! \rA Operação será cancelada.\r\r "
                                                   "Checagem:\nVALOR_MENOR_ANULADO\nVALOR MENOR QUE O ANULADO \"")});

    // The detail starts at the constraint name and ends at its closing quote; the table part is
    // dropped.
    const QString fk = QStringLiteral("violation of FOREIGN KEY constraint \"FK_MEMBRO_CONSELHO\" on table \"ZEVAZ_CONSMEMBRO\"");
    EXPECT_EQ(texts(classifyDatabaseError(fk, noProbe())),
              QStringList{attentionPrefix + QStringLiteral("Existem Registros que dependem do Registro que você está tentando "
                                                   "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave "
                                                   "estrangeira:\nFK_MEMBRO_CONSELHO\"")});

    // The unique-index rule appends the whole text, upper-cased by upperAscii.
    const QString unique = QStringLiteral("attempt to store duplicate value (visible to active transactions) in unique index \"IX_1\"");
    EXPECT_EQ(texts(classifyDatabaseError(unique, noProbe())),
              QStringList{attentionPrefix + QStringLiteral("Violação de Chave Primária! Registro já Existe...\r\rA Operação será "
                                                   "cancelada.\r")
                          + upperAscii(unique)});

    // The database layer's words and the program's own for a column left empty.
    for (const QString& empty : {QStringLiteral("Field 'X' must have a value"), data::requiredColumnMessage("X")})
        EXPECT_EQ(texts(classifyDatabaseError(empty, noProbe())),
                  QStringList{attentionPrefix + QStringLiteral("Campo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor")});

    // Unlike the application path, which names the column, the database rule appends the whole
    // upper-cased text.
    const QString column = QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nNOPE");
    EXPECT_EQ(texts(classifyDatabaseError(column, noProbe())),
              QStringList{attentionPrefix + QStringLiteral("Campo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                                                   "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do "
                                                   "Exercicio Anterior\r\rErro Campo Não Encontrado:")
                          + upperAscii(column)});

    // No rule matches: the fallback puts "Ocorreram Problemas...\r" before the original text, in
    // an Error box.
    EXPECT_EQ(texts(classifyDatabaseError(QStringLiteral("arithmetic exception"), noProbe())),
              QStringList{QStringLiteral("Ocorreram Problemas...\rarithmetic exception")});
}

// A foreign-key text that also contains "PK_" gives both boxes, in rule order: foreign key first,
// primary key second.
TEST(ErrorClassifier, OneTextCanGiveSeveralMessagesInOrder)
{
    const QString both = QStringLiteral("violation of FOREIGN KEY constraint \"FK_A\" on table \"T\"; PK_T");
    const QStringList out = texts(classifyDatabaseError(both, noProbe()));
    // Asserted so that out[1] below is in range.
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].contains(QStringLiteral("Erro de chave estrangeira:\nFK_A\"")));
    EXPECT_TRUE(out[1].contains(QStringLiteral("Violação de Chave Primária!")));
}

// Checks which texts call the lock probe and what each probe answer turns the box into.
TEST(ErrorClassifier, LockedDatabaseAsksTheProbe)
{
    // Carries both the "BLOQUEIO" marker line and the accented sentence.
    const QString locked = QStringLiteral("exception 1\nBLOQUEIO\nOperação não permitida, banco de dados bloqueado!");
    int asked = 0;
    // Builds a probe that counts its calls through the captured reference and always returns the
    // given state.
    auto probeGiving = [&asked](std::optional<LockState> state) {
        return [&asked, state] { ++asked; return state; };
    };

    // A state of "S" names the user and their note, then appends "Erro:" and the original text.
    const auto byUser = texts(classifyDatabaseError(
        locked, probeGiving(LockState{QStringLiteral("S"), QStringLiteral("MARIA"), QStringLiteral("Fechamento do mês")})));
    EXPECT_EQ(byUser, QStringList{attentionPrefix + QStringLiteral(
        "Operação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será cancelada.\r\r"
        "Usuário responsável pelo bloqueio: MARIA\rMensagem do usuário: Fechamento do mês\r\rErro:") + locked});

    // A state of "N" leaves the original text alone, with no prefix.
    EXPECT_EQ(texts(classifyDatabaseError(locked, probeGiving(LockState{QStringLiteral("N"), {}, {}}))),
              QStringList{locked});
    // This text also calls the probe (it counts towards the four below); a default LockState gives
    // the text alone.
    EXPECT_EQ(texts(classifyDatabaseError(QStringLiteral("Falha catastrófica"), probeGiving(LockState{}))),
              QStringList{QStringLiteral("Falha catastrófica")});
    // A probe that cannot read the client record counts as no match.
    EXPECT_EQ(texts(classifyDatabaseError(locked, probeGiving(std::nullopt))),
              QStringList{QStringLiteral("Ocorreram Problemas...\r") + locked});
    // One call for each of the four classifications above.
    EXPECT_EQ(asked, 4);
    // The accented letters are not upper-cased, so an upper-case text of the same words does not match.
    EXPECT_EQ(texts(classifyDatabaseError(QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"),
                                          probeGiving(LockState{}))).size(), 1);
    // Still four: the accented letters stay lower-case under upperAscii, so the upper-case text
    // matches no lock rule, the probe is never called, and one fallback box results.
    EXPECT_EQ(asked, 4);
}

// A column the database refused to leave empty is named by the window's
// heading when the window shows it, else by its name; in an error box of
// its own instead of the database's English text.
TEST(ErrorClassifier, AnEmptyRequiredColumnIsNamedInPortuguese)
{
    // Only DESFOR.CODIF has a heading; an empty result is taken as "no heading", and the column
    // name is used instead.
    const db::ColumnHeadings creditorGrid = [](const QString& table, const QString& column) {
        return table == QLatin1String("DESFOR") && column == QLatin1String("CODIF") ? QStringLiteral("Código") : QString();
    };
    // A refused-null text, the headings to use (possibly empty) and the exact box expected.
    struct Case {
        const char* text;
        db::ColumnHeadings headings;
        const char* expected;
    };
    // Rows: the heading used; no headings at all; another table; and a column without a quoted
    // table, which gets its bare name even though CODIF has a heading under DESFOR.
    const Case cases[] = {
        {"validation error for column \"DESFOR\".\"CODIF\", value \"*** null ***\"", creditorGrid,
         "O campo \"Código\" não pode ficar vazio."},
        {"validation error for column \"DESFOR\".\"CODIF\", value \"*** null ***\"", {},
         "O campo \"CODIF\" não pode ficar vazio."},
        {"validation error for column \"T_PAI\".\"ID\", value \"*** null ***\"", creditorGrid,
         "O campo \"ID\" não pode ficar vazio."},
        {"validation error for column CODIF, value \"*** null ***\"", creditorGrid,
         "O campo \"CODIF\" não pode ficar vazio."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The headings are the optional third argument; the lock probe is not expected to be
        // asked.
        const DatabaseErrorOutcome out = classifyDatabaseError(QString::fromUtf8(c.text), noProbe(), c.headings);
        ASSERT_EQ(out.messages.size(), 1);
        // Compared as a whole Message, so both style and text must match.
        EXPECT_EQ(out.messages[0], (Message{BoxStyle::Error, QString::fromUtf8(c.expected)}));
    }
    // Another value refused by a check keeps the database's text.
    const QString checked = QStringLiteral("validation error for column \"T\".\"C\", value \"7\"");
    // A non-null refused value is not this rule's case and falls to the fallback.
    EXPECT_EQ(texts(classifyDatabaseError(checked, noProbe(), creditorGrid)),
              QStringList{QStringLiteral("Ocorreram Problemas...\r") + checked});
}

// A key another row already holds, under a constraint the engine named
// itself, is said with the window's headings and the values refused; a
// constraint named "PK_..." keeps its box, and so does a refusal that does not
// give the values.
TEST(ErrorClassifier, AKeyAnotherRowHoldsIsNamedWithItsValue)
{
    // Headings for two DESFOR columns; every other column or table gets an empty heading and keeps
    // its name.
    const db::ColumnHeadings creditorGrid = [](const QString& table, const QString& column) {
        if (table != QLatin1String("DESFOR"))
            return QString();
        return column == QLatin1String("CODIF") ? QStringLiteral("Código")
            : column == QLatin1String("EMPRESA") ? QStringLiteral("Entidade") : QString();
    };
    // A key-violation text, the headings to use and the exact box expected.
    struct Case {
        const char* text;
        db::ColumnHeadings headings;
        const char* expected;
    };
    // The three-column row shows the join: items separated by ", " with " e " before the last, and
    // the plural "Informe outros valores". The quoted value 'D'Ávila, Ana' loses only its outer
    // quotes, and NOME, with no heading, keeps its name.
    const Case cases[] = {
        {"violation of PRIMARY or UNIQUE KEY constraint \"INTEG_16\" on table \"DESFOR\"\n"
         "Problematic key value is (\"CODIF\" = 11)",
         creditorGrid, "Já existe um registro com o campo \"Código\" igual a 11. Informe outro valor."},
        {"violation of PRIMARY or UNIQUE KEY constraint \"INTEG_16\" on table \"DESFOR\"\n"
         "Problematic key value is (\"CODIF\" = 11)",
         {}, "Já existe um registro com o campo \"CODIF\" igual a 11. Informe outro valor."},
        {"violation of PRIMARY or UNIQUE KEY constraint \"INTEG_40\" on table \"DESFOR\"\n"
         "Problematic key value is (\"EMPRESA\" = 1, \"NOME\" = 'D'Ávila, Ana', \"CODIF\" = 7)",
         creditorGrid,
         "Já existe um registro com o campo \"Entidade\" igual a 1, o campo \"NOME\" igual a D'Ávila, Ana e o "
         "campo \"Código\" igual a 7. Informe outros valores."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DatabaseErrorOutcome out = classifyDatabaseError(QString::fromUtf8(c.text), noProbe(), c.headings);
        ASSERT_EQ(out.messages.size(), 1);
        EXPECT_EQ(out.messages[0], (Message{BoxStyle::Error, QString::fromUtf8(c.expected)}));
    }
    // A constraint named "PK_..." keeps the primary-key box even though the values are given.
    const QString named = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_DESFOR\" on table "
                                         "\"DESFOR\"\nProblematic key value is (\"CODIF\" = 11)");
    const QStringList older = texts(classifyDatabaseError(named, noProbe(), creditorGrid));
    ASSERT_EQ(older.size(), 1);
    EXPECT_TRUE(older[0].contains(QStringLiteral("Violação de Chave Primária!"))) << older[0].toStdString();
    // Without the "Problematic key value" line there is nothing to name, so the fallback is used.
    const QString withoutValue =
        QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"INTEG_16\" on table \"DESFOR\"");
    EXPECT_EQ(texts(classifyDatabaseError(withoutValue, noProbe(), creditorGrid)),
              QStringList{QStringLiteral("Ocorreram Problemas...\r") + withoutValue});
}

// A lost connection met while saving is said with the same advice, before
// the engine's lines.
TEST(ErrorClassifier, ALostConnectionMetWhileSavingSaysToOpenTheProgramAgain)
{
    // On the database path the reconnection advice comes after the fallback's "Ocorreram
    // Problemas...\r", not after the "O seguinte erro ocorreu" prefix of the application path.
    const QString lost =
        db::Error({QStringLiteral("connection shutdown")}, -902, 335544856L).message();
    EXPECT_EQ(texts(classifyDatabaseError(lost, noProbe())),
              QStringList{QStringLiteral("Ocorreram Problemas...\rA conexão com o servidor do banco de dados foi "
                                         "perdida: o servidor foi parado ou reiniciado, ou a rede deixou de "
                                         "alcançá-lo.\rFeche o programa e abra-o novamente para voltar a se conectar "
                                         "ao servidor.\n\nDetalhe técnico (Firebird, código 335544856):\n"
                                         "connection shutdown")});
}
