/*
 * Describes the two public-debt registers for the register engine: the inscription of a debt and
 * its dated balances, with their field lists, grids, lookups and the checks run on confirm. A
 * table of kind rules decides, from the debt kind typed in TIPO, which of law, precatory sequence,
 * other kind, document, creditor and bank apply. kindRule picks the rule, switchedFields turns it
 * into per-field switches, and debtCheck uses the same rule to require fields in a fixed order.
 * balanceCheck also queries ZEVAZ_DIVIDASALDO to refuse a second balance for the same debt and
 * reference date. The creditor and debt lookups test typed codes against DESFOR and
 * ZEVAZ_DIVIDAPUBLICA.
 */
#include "registers/publicdebt/PublicDebt.h"

#include "core/TextRoutines.h"
#include "registers/common/ContractLookup.h"
#include "registers/common/SearchWindowLookup.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/RegisterView.h"

#include <QDate>

namespace reg::publicdebt {

namespace {

// Short names so that the rule table below reads as columns of on and off.
constexpr bool on = true;
constexpr bool off = false;

// The fields each kind of debt needs.
const KindRule kindRules[] = {
    //  kinds                          law  sequence otherKind document creditor bank
    {{"01"},                           on,  off,     off,      on,      off,     on},
    {{"02"},                           on,  off,     off,      off,     on,      off},
    {{"06", "07", "10", "12"},         on,  off,     off,      on,      off,     off},
    {{"08", "09"},                     on,  off,     off,      on,      off,     on},
    {{"11"},                           off, on,      off,      on,      on,      off},
    {{"16", "17"},                     on,  off,     off,      off,     on,      off},
    {{"99"},                           on,  off,     on,       off,     off,     off},
};
// Kinds found in no row of the table need only the law fields: the law, its date and the
// authorized value.
const KindRule anyOtherKind{{}, on, off, off, off, off, off};

// The kinds told by the code typed without blanks; the others go by its digits.
bool matchedWithoutBlanks(const KindRule& rule)
{
    // The whole list is compared, so only the rows holding exactly "11" or exactly "99" match on
    // the code with blanks removed. For example, "1 1" becomes "11" and picks the precatory row,
    // while a "1" meant for the other rows becomes "01" through twoDigitKind.
    return rule.kinds == QStringList{QStringLiteral("11")} || rule.kinds == QStringList{QStringLiteral("99")};
}

const QString debtLookupName = QStringLiteral("DIVIDA");
const QString creditorLookupName = QStringLiteral("CREDOR");
const QString contractLookupName = QStringLiteral("CONTRATO");

// A masked edit shows its "/" when empty: only a digit makes a value.
bool hasDigit(const QString& text)
{
    // Any ASCII digit anywhere is enough, so a partly typed contract already counts as a value.
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

LookupDescription creditorLookup()
{
    LookupDescription l = searchWindowLookup(creditorLookupName, QStringLiteral("Pesquisar Fornecedor "),
                                             QStringLiteral("SELECT * FROM DESFOR ORDER BY CODIF"),
                                             {{QStringLiteral("CODIF"), QStringLiteral("CODIF")}});
    // A blank code describes as an empty text. A code that is no whole number, or that names no
    // DESFOR row, yields no description. A found creditor gives its trimmed NOME.
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        if (isEmptyOrBlank(code))
            return QString();
        const auto n = wholeNumberOf(code);
        if (!n)
            return std::nullopt;
        const auto row = c.queries.firstRow(QStringLiteral("select NOME FROM DESFOR where CODIF = ?"), {Value(*n)});
        return row ? std::optional<QString>(row->value(0).asText().trimmed()) : std::nullopt;
    };
    return l;
}

LookupDescription debtLookup()
{
    LookupDescription l = searchWindowLookup(debtLookupName, QStringLiteral("Pesquisar Divida"),
                                             QStringLiteral("SELECT * FROM ZEVAZ_DIVIDAPUBLICA ORDER BY CODIGO"),
                                             {{QStringLiteral("Codigo"), QStringLiteral("CODDIVIDA")}});
    // Only the existence of the debt matters: a found code and a blank code both describe as an
    // empty text, while an unknown or non-numeric code yields no description.
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        if (isEmptyOrBlank(code))
            return QString();
        const auto n = wholeNumberOf(code);
        if (!n)
            return std::nullopt;
        const auto row = c.queries.firstRow(QStringLiteral("select CODIGO from ZEVAZ_DIVIDAPUBLICA where CODIGO = ?"),
                                            {Value(*n)});
        return row ? std::optional<QString>(QString()) : std::nullopt;
    };
    return l;
}

// The amount edits of both registers accept up to 24 characters.
const FieldOptions debtAmount{.maxLength = 24};

// A check of the debt window: its message and the field it focuses.
std::optional<CheckFailure> fails(const char* message, const char* field)
{
    // The message is read as UTF-8 for its accented letters; the field name is read as Latin-1.
    return CheckFailure{QString::fromUtf8(message), QString::fromLatin1(field)};
}

bool blank(const RegisterView& view, const char* field)
{
    // Blank means the control's text is empty or holds only blanks, whatever kind of value the
    // field has.
    return isEmptyOrBlank(view.controlText(QString::fromLatin1(field)));
}

// Numbers and dates count as empty when the control holds no value of their kind.
bool noValue(const RegisterView& view, const char* field)
{
    return view.controlValue(QString::fromLatin1(field)).isNull();
}

} // namespace

// Removes spaces only, so "1 1" becomes "11"; every other character stays.
QString kindWithoutBlanks(const QString& typed)
{
    QString code = typed;
    code.remove(QLatin1Char(' '));
    return code;
}

// Keeps the digits only, pads them on the left to two and keeps the last two. So "1" gives "01",
// "A9" gives "09", "123" gives "23", and text without digits gives "00".
QString twoDigitKind(const QString& typed)
{
    QString digits;
    for (const QChar c : typed)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits.rightJustified(2, QLatin1Char('0')).right(2);
}

// The first table row holding the typed kind wins. Rows for "11" and "99" are matched on the
// blank-free code, the rest on the two-digit form. For example, " 7" gives the digits "07" and the
// row of 06, 07, 10 and 12, which needs the law fields and the document.
const KindRule& kindRule(const QString& typed)
{
    const QString code = kindWithoutBlanks(typed);
    const QString digits = twoDigitKind(typed);
    for (const KindRule& rule : kindRules)
        if (rule.kinds.contains(matchedWithoutBlanks(rule) ? code : digits))
            return rule;
    return anyOtherKind;
}

// The three law fields follow a single switch; each other field follows its own column of the
// rule.
QList<SwitchedField> switchedFields(const KindRule& rule)
{
    return {
        {QStringLiteral("LEI"), rule.law, true},
        {QStringLiteral("DTLEI"), rule.law, true},
        {QStringLiteral("VALORAUTORIZADO"), rule.law, true},
        {QStringLiteral("SEQPRECATORIO"), rule.sequence, false},
        {QStringLiteral("OUTRO_TIPO"), rule.otherKind, true},
        {QStringLiteral("NUMDOCUMENTO"), rule.document, true},
        {QStringLiteral("CODIF"), rule.creditor, true},
        {QStringLiteral("BANCO"), rule.bank, true},
    };
}

// The radio value "1" asks for a contract and "2" for an initial number; "0" or any other value
// asks for neither.
ContractTitleRule contractTitleRule(const QString& chosen)
{
    if (chosen == QLatin1String("1"))
        return {.contract = true, .initialNumber = false};
    if (chosen == QLatin1String("2"))
        return {.contract = false, .initialNumber = true};
    return {.contract = false, .initialNumber = false};
}

// The checks run in the fixed order below and the first failure is returned with the field to
// focus, so the user meets one missing field at a time. Fields switched off by the kind are never
// required.
std::optional<CheckFailure> debtCheck(const RegisterView& view)
{
    if (blank(view, "EMPRESA"))
        return fails("Campo Entidade Obrigatório!!!", "EMPRESA");
    if (blank(view, "TIPO"))
        return fails("Campo Tipo da Dívida Obrigatório!!!", "TIPO");
    // The rule comes from the text as typed, chosen the same way as the field switches.
    const KindRule& kind = kindRule(view.controlText(QStringLiteral("TIPO")));
    if (kind.law) {
        if (blank(view, "LEI"))
            return fails("Campo \"Lei\" Obrigatório!!!", "LEI");
        if (noValue(view, "DTLEI"))
            return fails("Campo \"Data da Lei\" Obrigatório!!!", "DTLEI");
    }
    if (kind.otherKind && blank(view, "OUTRO_TIPO"))
        return fails("Campo \"Outro Tipo da Dívida\" Obrigatório!!!", "OUTRO_TIPO");
    if (kind.document && blank(view, "NUMDOCUMENTO"))
        return fails("Campo \"Num.Documento\" Obrigatório!!!", "NUMDOCUMENTO");
    if (blank(view, "TIPOMOEDA"))
        return fails("Campo \"Tipo Moeda\" Obrigatório!!!", "TIPOMOEDA");
    if (kind.law && noValue(view, "VALORAUTORIZADO"))
        return fails("Campo \"Valor Autorizado Lei\" Obrigatório!!!", "VALORAUTORIZADO");
    if (kind.sequence && noValue(view, "SEQPRECATORIO"))
        return fails("Campo \"Sequência de Inscrição do Precatório\" Obrigatório!!!", "SEQPRECATORIO");
    if (noValue(view, "VALORCONTRATADO"))
        return fails("Campo \"Valor Contratado\" Obrigatório!!!", "VALORCONTRATADO");
    if (noValue(view, "QTDPARCELA"))
        return fails("Campo \"Qtd.Parcela\" Obrigatório!!!", "QTDPARCELA");
    if (noValue(view, "VALORPARCELA"))
        return fails("Campo \"Valor Parcela\" Obrigatório!!!", "VALORPARCELA");
    if (noValue(view, "DTPRIMEIRAPARCELA"))
        return fails("Campo \"Data da 1ª Parcela\" Obrigatório!!!", "DTPRIMEIRAPARCELA");
    if (kind.creditor && noValue(view, "CODIF"))
        return fails("Campo \"Credor\" Obrigatório!!!", "CODIF");
    if (kind.bank && blank(view, "BANCO"))
        return fails("Campo \"Banco\" Obrigatório!!!", "BANCO");
    // A null value means no radio item is chosen. Otherwise the chosen code decides whether
    // CONTRATO or NUMINICIAL is also required.
    const Value chosen = view.controlValue(QStringLiteral("CONTRATOTITULO"));
    if (chosen.isNull())
        return fails("Campo \"Tipo Contrato/Titulo\" Obrigatório!!!", "CONTRATOTITULO");
    // CONTRATO is tested through hasDigit because its mask keeps the text from ever being blank.
    if (chosen.asText() == QLatin1String("1") && !hasDigit(view.controlText(QStringLiteral("CONTRATO"))))
        return fails("Campo \"Contrato\" Obrigatório!!!", "CONTRATO");
    if (chosen.asText() == QLatin1String("2") && noValue(view, "NUMINICIAL"))
        return fails("Campo \"Num.Inicial\" Obrigatório!!!", "NUMINICIAL");
    if (noValue(view, "DATAINSC"))
        return fails("Campo \"Data da Inscrição\" Obrigatório!!!", "DATAINSC");
    return std::nullopt;
}

// Requires the debt, the reference date, the value and the quantity, then looks for another
// balance of the same debt on the same date.
std::optional<CheckFailure> balanceCheck(const RegisterView& view, QueryRunner& queries, const BalanceEditing& editing)
{
    const QString debt = view.controlText(QStringLiteral("CODDIVIDA")).trimmed();
    if (debt.isEmpty())
        return fails("Campo Dívida Obrigatório!!!", "CODDIVIDA");
    const Value date = view.controlValue(QStringLiteral("DATAREF"));
    if (date.isNull())
        return fails("Campo Data de Referencia Obrigatório!!!", "DATAREF");
    if (noValue(view, "VALOR"))
        return fails("Campo Valor Obrigatório!!!", "VALOR");
    if (noValue(view, "QTDPARCELA"))
        return fails("Campo Quantidade Obrigatório!!!", "QTDPARCELA");
    const QString dateText = view.controlText(QStringLiteral("DATAREF"));
    // The key counts as changed for operation "I", or whenever the debt code or the date text
    // differs from the one recorded in editing. An edit that keeps both skips the query, so the
    // row cannot clash with itself.
    const bool keyChanged = editing.operation == QLatin1String("I") || debt != editing.debt || dateText != editing.date;
    if (!keyChanged)
        return std::nullopt;
    // A debt code that is not a whole number skips the duplicate query and passes.
    const auto code = wholeNumberOf(debt);
    if (code
        && queries.firstRow(QStringLiteral("SELECT * FROM ZEVAZ_DIVIDASALDO WHERE CODDIVIDA = ? AND DATAREF = ?"),
                            {Value(*code), date}))
        return CheckFailure{QStringLiteral("Dívida já Cadatrada na data de ") + dateText + QStringLiteral("!!!"),
                            QStringLiteral("CODDIVIDA")};
    return std::nullopt;
}

// The contract lookup is given the same hasDigit test that debtCheck uses for CONTRATO. Which
// kind-dependent fields are required is decided by debtCheck, not by this field list.
const RegisterDescription debtRegister{
    .windowClass = "TFrmDividaPublica", .heading = "Lançamento de Inscrição da Dívida Pública",
    .chain = "CdsDividaPublica", .table = "ZEVAZ_DIVIDAPUBLICA", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::Database,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        {.field = "TIPO", .caption = "Tipo Dívida", .editor = Editor::StdCode, .maxLength = 2, .lookup = "TIPO_DIVIDA"},
        entityField(),
        {.field = "LEI", .caption = "Lei", .maxLength = 10},
        dateField("DTLEI", "Data da Lei"),
        {.field = "OUTRO_TIPO", .caption = "Outro Tipo de Dívida", .maxLength = 50},
        {.field = "NUMDOCUMENTO", .caption = "Núm. Documento", .maxLength = 20},
        {.field = "TIPOMOEDA", .caption = "Tipo Moeda", .editor = Editor::StdCode, .maxLength = 1, .lookup = "TIPO_MOEDA"},
        amountField("VALORAUTORIZADO", "Valor Autorizado Lei", debtAmount),
        amountField("VALORCONTRATADO", "Valor Contratado", debtAmount),
        integerField("QTDPARCELA", "Qtd.Parcela"),
        amountField("VALORPARCELA", "Valor Parcela", debtAmount),
        dateField("DTPRIMEIRAPARCELA", "Data 1ª Parcela"),
        {.field = "CODIF", .caption = "Credor", .editor = Editor::RegisterCode, .kind = ValueKind::Integer,
         .lookup = creditorLookupName},
        {.field = "BANCO", .caption = "Banco", .editor = Editor::StdCode, .maxLength = 3, .lookup = "BANCO"},
        {.field = "CONTRATOTITULO", .caption = "Contrato/Título", .editor = Editor::Radio, .maxLength = 1,
         .items = {{"1 - Contrato", "1"}, {"2 - Titulo da Dívida ou Letra do Tesouro", "2"}, {"0 - Nenhum", "0"}}},
        {.field = "CONTRATO", .caption = "Contrato", .editor = Editor::RegisterCode, .maxLength = 7, .mask = "0000/00",
         .lookup = contractLookupName},
        integerField("NUMINICIAL", "Num.Inicial"),
        dateField("DATAINSC", "Data Inscr/Liber."),
        integerField("SEQPRECATORIO", "Seq.Insc.Precatório"),
    },
    .grid = {{"CODIGO", "Código"}, {"LEI", "Lei"}, {"DTLEI", "Data Lei"}, {"TIPO", "Tipo Dívida"},
             {"OUTRO_TIPO", "Descrição de Outro Tipo"}, {"NUMDOCUMENTO", "Num. Documento"}, {"TIPOMOEDA", "Tipo Moeda"},
             {"VALORAUTORIZADO", "Vlr.Autorizado Lei"}, {"VALORCONTRATADO", "Vlr. Contratado"},
             {"QTDPARCELA", "Qtd.Parcela"}, {"VALORPARCELA", "Vlr.Parcela"}, {"DTPRIMEIRAPARCELA", "1ª Parcela"},
             {"BANCO", "Banco"}, {"CODIF", "Credor"}, {"CONTRATOTITULO", "Contrato/Titulo"}, {"CONTRATO", "Contrato"},
             {"NUMINICIAL", "Num.Inicial"}, {"EMPRESA", "Entidade"}},
    .lookups = {stdFileLookup("TIPO_DIVIDA", "TIPO_DIVIDA_PUBLICA.XML", "TDVPB_CODIGO", "TDVPB_DESCRICAO",
                              "T.I. TIPO DA DÍVIDA PÚBLICA", "TIPO"),
                stdFileLookup("TIPO_MOEDA", "TIPO_MOEDA.XML", "TMO_CODIGO", "TMO_DESCRICAO", "T.I. TIPO DA MOEDA",
                              "TIPOMOEDA"),
                stdFileLookup("BANCO", "BANCO.XML", "BCO_CODIGO", "BCO_NOME", "T.I. BANCO", "BANCO"),
                creditorLookup(), contractLookup(contractLookupName, &hasDigit)},
    .refreshOnLeavingEdit = true,
};

// Balances have no key rule of their own (KeyRule::None, with an empty keyField), so the
// one-balance-per-date rule rests on balanceCheck alone.
const RegisterDescription balanceRegister{
    .windowClass = "TFrmDividaSaldo", .heading = "Lançamento de Saldo da Dívida Pública",
    .chain = "CdsSaldoDivida", .table = "ZEVAZ_DIVIDASALDO", .messageStyle = MessageStyle::StandardDialog,
    .key = KeyRule::None, .keyField = {},
    .fields = {
        {.field = "CODDIVIDA", .caption = "Dívida", .editor = Editor::RegisterCode, .kind = ValueKind::Integer,
         .lookup = debtLookupName},
        dateField("DATAREF", "Data de Ref."),
        amountField("VALOR", "Valor", debtAmount),
        integerField("QTDPARCELA", "Qtd.Parcela"),
    },
    .grid = {{"CODDIVIDA", "Cod. Dívida"}, {"DATAREF", "Data Ref."}, {"VALOR", "Valor"}, {"QTDPARCELA", "Qtde.Parcela"}},
    .lookups = {debtLookup()},
    .refreshOnLeavingEdit = true,
};

} // namespace reg::publicdebt
