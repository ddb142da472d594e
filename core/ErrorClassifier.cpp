/*
 * Turns error texts into the message boxes the program shows. classifyAppException routes by
 * ErrorKind: data-access texts run through dataAccessRows, where the first row whose test holds
 * builds the message and supplies its reconnect flag, while other errors are checked for unknown
 * tables or columns and for failed or lost connections. classifyDatabaseError, used by
 * showDatabaseError, instead runs every test and collects one box per match, falling back on a
 * generic box when none matched; it can ask for the program to end and uses the caller's lock
 * probe and column headings. toRequest then turns a Message into a system box request. Tests run
 * on the text and on its ASCII-only upper-cased copy.
 */
#include "core/ErrorClassifier.h"

#include "platform/db/ConnectionFailure.h"
#include "platform/db/DuplicateKey.h"

#include <array>

namespace errors {
namespace {

// Separates the lines of every box text.
const QString cr = QStringLiteral("\r");

// The end of every structure message: where the table definitions are updated.
const QString closingSentence = QStringLiteral(
    "Para atualizar as definições das tabelas utilize o Atualizador Automático do sistema "
    "ou baixe a atualização na página de downloads do fabricante.");

const QString updateStructure = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString howToUpdate =
    QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");
const QString howToCorrect = QStringLiteral(
    "Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!");

const QString kAttentionPrefix = QStringLiteral("Atenção!!! ");
const QString cancelled = QStringLiteral("A Operação será cancelada.");

// A database error's message with what to do after a lost connection.
QString withReopenAdvice(const QString& message)
{
    return db::withAdvice(message, reopenProgramAdvice());
}

QString structureText(const QString& first, const QString& how)
{
    // Lays out the first line, the update request, the how-to line, a blank line made by the
    // second cr, and the closing sentence.
    return first + cr + updateStructure + cr + how + cr + cr + closingSentence;
}

bool contains(const QString& text, const char16_t* needle)
{
    // Delegates to occursIn, so an empty needle never counts as found; needles tested against the
    // upper-cased copy must be written in upper case themselves.
    return occursIn(QString::fromUtf16(needle), text);
}

// The text between the first pair of single quotes at or after from; to the end
// when the closing quote is missing, empty when there is no quote.
QString quotedAfter(const QString& text, qsizetype from)
{
    // from is the position to search from; both callers pass the position of "Field", found
    // because their row tests already required that word.
    const qsizetype open = text.indexOf(QLatin1Char('\''), from);
    if (open < 0)
        return {};
    const qsizetype close = text.indexOf(QLatin1Char('\''), open + 1);
    // With "Field 'NOME' not found" the quotes sit around NOME, so the result is "NOME".
    return close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
}

// The text after a marker up to the end; empty when the marker is missing.
QString textAfter(const QString& text, const QString& marker)
{
    const qsizetype at = text.indexOf(marker);
    // Everything after the marker is kept, up to the end of the text.
    return at < 0 ? QString() : text.mid(at + marker.size());
}

// ---- The record sets' field and record errors ----

// "CdsConselho: Field 'NOME' not found"
Message fieldNotFound(const QString& m)
{
    // For "CdsConselho: Field 'NOME' not found", "Field" is at 13 and the last ": " before it is
    // at 11, so the dataset is "CdsConselho" and the name is "NOME"; with no dataset prefix the
    // table name is left empty.
    const qsizetype field = m.indexOf(QLatin1String("Field"));
    const qsizetype colon = m.lastIndexOf(QLatin1String(": "), field);
    const QString dataset = colon < 0 ? QString() : m.left(colon);
    const QString name = quotedAfter(m, field);
    return {BoxStyle::Structure,
            structureText(QStringLiteral("O Campo \"") + name + QStringLiteral("\" não foi encontrado na tabela ")
                              + dataset + QStringLiteral("!! "),
                          howToUpdate)};
}

Message fieldTypeChanged(const QString& m)
{
    // The quoted name after "Field" is the one reported; the box points the user to the structure
    // correction rather than the update.
    const QString name = quotedAfter(m, m.indexOf(QLatin1String("Field")));
    return {BoxStyle::Structure,
            structureText(QStringLiteral("O Tipo do Campo \"") + name + QStringLiteral("\" foi modificado !!  "),
                          howToCorrect)};
}

QString mustBeFilled(const QString& name)
{
    return QStringLiteral("O Campo ") + name + QStringLiteral(" deve ser preenchido!!");
}

// "Field 'NOME' must have a value": the name runs from the seventh character
// to the blank before "must have a value".
Message mustHaveAValue(const QString& m)
{
    // In "Field 'NOME' must have a value" the phrase starts at 13, so the length is 13 - 1 - 6 = 6
    // and the name taken from 6 is "'NOME'", quotes included; when the phrase comes too early the
    // length is not positive and the name is empty.
    const qsizetype at = m.indexOf(QLatin1String("must have a value"));
    const qsizetype length = at - 1 - 6;
    return {BoxStyle::Information, mustBeFilled(length > 0 ? m.mid(6, length) : QString())};
}

QString fieldCaption(const QString& field)
{
    // Only these two field names get a readable caption; any other is shown as it stands.
    if (field == QLatin1String("PercConsumo"))
        return QStringLiteral("Percentual de Consumo");
    if (field == QLatin1String("PercPerda"))
        return QStringLiteral("Percentual da Perda");
    return field;
}

// "150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"
Message outOfRange(const QString& m)
{
    // For "150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100": value
    // is "150", field is "PercConsumo", range is " 0 to 100", " to " is at 2, so min is "0" and
    // max is "100"; without a range sentence both are empty.
    const QString keyword = QStringLiteral("is not a valid value for field");
    const qsizetype at = m.indexOf(keyword);
    const QString value = m.left(at).trimmed();
    const QString rest = m.mid(at + keyword.size());
    const QString field = quotedAfter(rest, 0).trimmed();
    const QString range = textAfter(rest, QStringLiteral("The allowed range is"));
    const qsizetype to = range.indexOf(QLatin1String(" to "));
    const QString min = (to < 0 ? range : range.left(to)).trimmed();
    const QString max = (to < 0 ? QString() : range.mid(to + 4)).trimmed();
    return {BoxStyle::Information,
            QStringLiteral("O Valor Informado de: <") + value + QStringLiteral("%> é Inválido!!  O Valor do Campo  <")
                + fieldCaption(field) + QStringLiteral(">  deve estar entre  <") + min + QStringLiteral(">  e  <")
                + max + QStringLiteral("%>")};
}

// applies receives the original text and its upper-cased copy; build receives the original only;
// reconnect is handed back with the message.
struct DataAccessRow {
    bool (*applies)(const QString& message, const QString& upper);
    Message (*build)(const QString& message);
    bool reconnect = false;
};

Message info(const char16_t* text)
{
    return {BoxStyle::Information, QString::fromUtf16(text)};
}

// Tested in this order; the first row that applies decides.
const std::array<DataAccessRow, 21> dataAccessRows{{
    {[](const QString& m, const QString& u) { return contains(m, u"Field") && contains(u, u"NOT FOUND"); },
     fieldNotFound},
    {[](const QString& m, const QString& u) {
         // The type test looks at the upper-cased copy, while "Field" must appear with that exact
         // case in the original.
         return contains(m, u"Field") && contains(u, u"IS NOT OF THE EXPECTED TYPE");
     },
     fieldTypeChanged},
    {[](const QString& m, const QString&) { return m == QLatin1String("Key violation"); },
     [](const QString&) {
         // Only the bare text "Key violation" gets this warning-icon box.
         return Message{BoxStyle::InformationWarning,
                        QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!")};
     }},
    {[](const QString& m, const QString&) {
         return m == QLatin1String("Master has detail records. Cannot delete or modify.");
     },
     [](const QString&) {
         // Matched only on the exact English text, nothing appended.
         return info(u"Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\r"
                     u"Verifique e tente novamente...");
     }},
    {[](const QString& m, const QString&) { return contains(m, u"a valid date"); },
     [](const QString&) { return info(u"Data inválida, favor redigitá-la."); }},
    {[](const QString& m, const QString&) { return contains(m, u"must have a value"); }, mustHaveAValue},
    {[](const QString& m, const QString&) { return contains(m, u"Record locked by another user"); },
     [](const QString&) {
         return info(u"Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                     u"Verifique, ou tente mais tarde.");
     }},
    {[](const QString& m, const QString&) { return m == QLatin1String("Record/Key deleted"); },
     [](const QString&) { return info(u"Este registro foi excluído por outro usuário!!"); }},
    {[](const QString& m, const QString&) { return contains(m, u"Field value required"); },
     [](const QString& m) {
         // The field name is whatever follows "Field: " up to the end of the text.
         return Message{BoxStyle::Information, mustBeFilled(textAfter(m, QStringLiteral("Field: ")))};
     }},
    {[](const QString& m, const QString&) {
         return m == QLatin1String("Cannot perform this operation on a closed dataset");
     },
     [](const QString&) { return info(u"Um Arquivo utilizado por esta janela não está Aberto!!"); }},
    {[](const QString& m, const QString&) {
         return contains(m, u"There is no default printer currently selected");
     },
     [](const QString&) { return info(u"ATENÇÃO! Não existe impressora instala ou definida como padrão."); }},
    {[](const QString& m, const QString&) { return contains(m, u"Table does not exist"); },
     [](const QString& m) {
         // The file name is the text after "File: ", empty when that marker is missing.
         return Message{BoxStyle::Information,
                        QStringLiteral("O Arquivo não existe. -> ") + textAfter(m, QStringLiteral("File: "))};
     }},
    {[](const QString& m, const QString&) { return contains(m, u"Dataset not in edit or insert mode"); },
     [](const QString&) { return info(u"O Arquivo não está em modo edição ou inserção!!"); }},
    {[](const QString& m, const QString&) { return contains(m, u"Cannot focus a disable"); },
     [](const QString&) { return info(u"Não é possível focar uma janela invisível ou inexistente!!"); }},
    {[](const QString& m, const QString&) { return contains(m, u"empty dataset"); },
     [](const QString&) { return info(u"Operação inválida em uma tabela vazia!!"); }},
    {[](const QString& m, const QString&) { return contains(m, u"Circular datalinks are not"); },
     [](const QString&) { return info(u"Ocorreu um Circular Datalink!!"); }},
    {[](const QString& m, const QString&) { return contains(m, u"is not a valid floating point"); },
     [](const QString&) { return info(u"Número inválido favor redigitá-lo!"); }},
    {[](const QString& m, const QString&) { return contains(m, u"Key violation"); },
     [](const QString& m) {
         // Longer key-violation texts are shown after a cr so the driver's details stay visible.
         return Message{BoxStyle::Information,
                        QStringLiteral("Violação de chave primária! Código já existe! Verifique! ") + cr + m};
     }},
    {[](const QString& m, const QString&) { return contains(m, u"Invalid input value."); },
     [](const QString&) {
         return info(u"Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo "
                     u"anterior");
     }},
    {[](const QString& m, const QString&) { return contains(m, u"is not a valid value for field"); }, outOfRange},
    {[](const QString&, const QString& u) { return contains(u, u"UNABLE TO COMPLETE"); },
     [](const QString& m) { return Message{BoxStyle::Information, connectionFailureText(m)}; }, true},
}};

// No row matches an empty text, since every test needs a non-empty substring or an exact non-empty
// text, so an empty message gives the default outcome; any other unmatched text is shown as it
// stands without reconnecting.
AppExceptionOutcome classifyDataAccess(const QString& m)
{
    const QString upper = upperAscii(m);
    for (const DataAccessRow& row : dataAccessRows) {
        if (row.applies(m, upper))
            return {row.build(m), row.reconnect};
    }
    if (m.isEmpty())
        return {};
    return {Message{BoxStyle::Information, m}, false};
}

// ---- The database driver's and any other error ----

AppExceptionOutcome classifyOther(const QString& m)
{
    // Unknown tables and columns become structure boxes naming what nameAfterKeyword finds after
    // the keyword, e.g. "Table unknown\nCADCLI" gives "CADCLI" from the next line.
    const QString upper = upperAscii(m);
    if (contains(upper, u"TABLE UNKNOWN")) {
        const QString table = nameAfterKeyword(m, QStringLiteral("TABLE UNKNOWN"));
        return {Message{BoxStyle::Structure,
                        structureText(QStringLiteral("A Tabela \"") + table
                                          + QStringLiteral("\" não foi encontrada no banco de dados !! "),
                                      howToUpdate)}};
    }
    if (contains(upper, u"COLUMN UNKNOWN")) {
        const QString column = nameAfterKeyword(m, QStringLiteral("COLUMN UNKNOWN"));
        return {Message{BoxStyle::Structure,
                        structureText(QStringLiteral("O Campo \"") + column
                                          + QStringLiteral("\" não foi encontrado na tabela !! "),
                                      howToUpdate)}};
    }
    // The same connection-failure box as the last data-access row, with reconnect set.
    if (contains(upper, u"UNABLE TO COMPLETE"))
        return {Message{BoxStyle::Information, connectionFailureText(m)}, true};
    const QString prefix = QStringLiteral("O seguinte erro ocorreu...\rErro:");
    // A lost connection gets an error box with reopenProgramAdvice; every other text falls through
    // to an information box.
    if (db::reportsLostConnection(m))
        return {Message{BoxStyle::Error, prefix + withReopenAdvice(m)}};
    return {Message{BoxStyle::Information, prefix + m}};
}

// ---- showDatabaseError ----

Message errorBox(const QString& text)
{
    return {BoxStyle::Error, text};
}

// Only the value "S" counts as locked; otherwise the database text is shown in a plain error box.
Message lockedDatabase(const QString& text, const LockState& lock)
{
    if (lock.databaseLocked != QLatin1String("S"))
        return errorBox(text);
    return errorBox(kAttentionPrefix + cr + cr
                    + QStringLiteral("Operação não permitida, banco de dados bloqueado para manutenção!") + cr + cr
                    + cancelled + cr + cr + QStringLiteral("Usuário responsável pelo bloqueio: ") + lock.lockedBy
                    + cr + QStringLiteral("Mensagem do usuário: ") + lock.lockMessage + cr + cr + QStringLiteral("Erro:")
                    + text);
}

} // namespace

// Changes only a to z, so accented letters keep their case and the length never changes: "ação"
// becomes "AçãO".
QString upperAscii(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return upper;
}

bool occursIn(const QString& needle, const QString& text)
{
    // An empty needle is never found, even in empty text.
    return !needle.isEmpty() && text.contains(needle);
}

// Returns "\n" plus the text from index through the next double quote, or to the end when there is
// none. On upper text `CONSTRAINT "FK_X" ON` with index at "FK_", the result is "\nFK_X\"". An
// index outside the text gives "\n" alone.
QString detailFrom(qsizetype index, const QString& text)
{
    const QString lineFeed = QStringLiteral("\n");
    if (index < 0 || index >= text.size())
        return lineFeed;
    const qsizetype quote = text.indexOf(QLatin1Char('"'), index);
    const qsizetype end = quote < 0 ? text.size() : quote + 1;
    return lineFeed + text.mid(index, end - index);
}

// The first line holding the keyword, in any ASCII case, decides: the rest of that line, trimmed,
// is the name, or the next line when the rest is blank; no next line, or no such line, gives an
// empty string.
QString nameAfterKeyword(const QString& text, const QString& keyword)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    const QString wanted = upperAscii(keyword);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype at = upperAscii(lines.at(i)).indexOf(wanted);
        if (at < 0)
            continue;
        // The position found in the upper-cased line is valid in the original, since upperAscii
        // keeps lengths.
        const QString sameLine = lines.at(i).mid(at + wanted.size()).trimmed();
        if (!sameLine.isEmpty())
            return sameLine;
        return i + 1 < lines.size() ? lines.at(i + 1).trimmed() : QString();
    }
    return {};
}

// Captions and icons follow the style; structure messages use the information icon under their own
// caption.
msg::Request toRequest(const Message& message)
{
    msg::Request r;
    r.kind = msg::Kind::SystemBox;
    r.text = message.text;
    switch (message.style) {
    case BoxStyle::Information:
        r.caption = QStringLiteral("Atenção");
        r.icon = msg::Icon::Information;
        break;
    case BoxStyle::InformationWarning:
        r.caption = QStringLiteral("Atenção");
        r.icon = msg::Icon::Warning;
        break;
    case BoxStyle::Error:
        r.caption = QStringLiteral("Erro");
        r.icon = msg::Icon::Error;
        break;
    case BoxStyle::Structure:
        r.caption = QStringLiteral("ERRO DE ESTRUTURA");
        r.icon = msg::Icon::Information;
        break;
    }
    return r;
}

QString connectionFailureText(const QString& message)
{
    // The message follows the notice directly, with no separator.
    return QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + message;
}

AppExceptionOutcome classifyAppException(ErrorKind kind, const QString& message)
{
    switch (kind) {
    case ErrorKind::DataAccess:
        return classifyDataAccess(message);
    case ErrorKind::Conversion:
        return {Message{BoxStyle::Information,
                        QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da "
                                       "faixa permitida! O seguinte Erro Ocorreu:")
                            + message}};
    case ErrorKind::AccessViolation:
        // An access violation yields the default outcome, with nothing to show.
        return {};
    case ErrorKind::Other:
        return classifyOther(message);
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// Unlike classifyDataAccess, every test runs, so one text can yield several boxes, e.g. one naming
// both "FK_" and "COLUMN UNKNOWN". matched records whether any box was added, so the generic box
// appears only when none was.
DatabaseErrorOutcome classifyDatabaseError(const QString& text, const LockProbeFn& probe,
                                           const db::ColumnHeadings& headings)
{
    DatabaseErrorOutcome out;
    const QString upper = upperAscii(text);
    bool matched = false;
    auto show = [&](Message m) {
        out.messages.append(std::move(m));
        matched = true;
    };

    if (contains(upper, u"DEADLOCK")) {
        // Ending the program does not stop the remaining tests.
        out.endProgram = true;
        show(Message{BoxStyle::InformationWarning,
                     QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir "
                                    "o problema entre em contato com seu representante ou suporte técnico, informando "
                                    "o problema abaixo.\r\rDescrição do problema: \r")
                         + text});
    }
    if (contains(upper, u"VALOR_MENOR_ANULADO")) {
        show(errorBox(kAttentionPrefix + cr + cr
                      + QStringLiteral("Erro de checagem! Com essa alteração o valor poderá ficar negativo devido já "
                                       "existir uma anulação! ")
                      + cr + cancelled + cr + cr + QStringLiteral(" Checagem:")
                      + detailFrom(upper.indexOf(QLatin1String("VALOR_MENOR_ANULADO")), upper)));
    }
    if (contains(upper, u"FK_")) {
        show(errorBox(kAttentionPrefix + cr + cr
                      + QStringLiteral("Existem Registros que dependem do Registro que você está tentando alterar ou "
                                       "excluir...")
                      + cr + cancelled + cr + cr + QStringLiteral(" Erro de chave estrangeira:")
                      + detailFrom(upper.indexOf(QLatin1String("FK_")), upper)));
    }
    // A text naming a unique index or a "PK_" constraint takes this box, and the duplicate-key
    // parse runs only otherwise.
    if (contains(upper, u"UNIQUE INDEX") || contains(upper, u"PK_")) {
        show(errorBox(kAttentionPrefix + cr + cr + QStringLiteral("Violação de Chave Primária! Registro já Existe...") + cr + cr
                      + cancelled + cr + upper));
    } else if (const std::optional<db::DuplicateKey> duplicate = db::duplicateKeyIn(text)) {
        // A key constraint of no such name (the engine's own "INTEG_16"):
        // the key as the window shows it, its heading and the value typed.
        QList<db::DuplicateKey::Part> named;
        for (const db::DuplicateKey::Part& part : duplicate->parts) {
            // Without a headings function, or with an empty heading, the raw column name is shown.
            const QString heading = headings ? headings(duplicate->table, part.column) : QString();
            named.append({heading.isEmpty() ? part.column : heading, part.value});
        }
        show(errorBox(db::duplicateKeyText(named)));
    }
    if (const std::optional<db::EmptyColumn> empty = db::emptyColumnIn(text)) {
        const QString heading = headings ? headings(empty->table, empty->column) : QString();
        show(errorBox(db::emptyColumnText(heading.isEmpty() ? empty->column : heading)));
    }
    // The database layer's words, or the program's own for a column left empty.
    if (contains(upper, u"MUST HAVE A VALUE") || contains(upper, u"DEVE SER PREENCHIDO")) {
        show(errorBox(kAttentionPrefix + cr + cr + QStringLiteral("Campo de Preenchimento Obrigatório!!!") + cr + cr
                      + QStringLiteral("Favor Informar um Valor")));
    }
    if (contains(upper, u"COLUMN UNKNOWN")) {
        show(errorBox(kAttentionPrefix + cr + cr + QStringLiteral("Campo não encontrado na Tabela do Banco de Dados...") + cr
                      + QStringLiteral("Efetuar Atualização do TABDEF...") + cr + cr
                      + QStringLiteral("Pode ser Necessário Atualizar o Banco do Exercicio Anterior") + cr + cr
                      + QStringLiteral("Erro Campo Não Encontrado:") + upper));
    }
    // The needle keeps "ç" and "ã" in lower case because upperAscii leaves them unchanged in the
    // upper copy.
    if (contains(upper, u"OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")
        || contains(upper, u"FALHA CATASTRóFICA")) {
        // With no probe, or a probe that returns nothing, no lock box is added, and the generic
        // box follows if nothing else matched.
        const std::optional<LockState> lock = probe ? probe() : std::nullopt;
        if (lock)
            show(lockedDatabase(text, *lock));
    }
    if (!matched)
        out.messages.append(errorBox(QStringLiteral("Ocorreram Problemas...") + cr
                                     + (db::reportsLostConnection(text) ? withReopenAdvice(text) : text)));
    return out;
}

QString reopenProgramAdvice()
{
    return QStringLiteral("Feche o programa e abra-o novamente para voltar a se conectar ao servidor.");
}

} // namespace errors
