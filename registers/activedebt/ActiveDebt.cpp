/*
 * Builds the tax and the non-tax active-debt windows, each a form of three parts: inscriptions,
 * the write-offs of the current inscription and its enforcement entries. One table of differences
 * per kind feeds the three builders of register descriptions, which share a MasterRow that reads
 * the inscription data at check time, so the detail parts can require a current inscription. Each
 * part's messages come from static PartMessages built once per kind and picked by part index 0, 1,
 * 2. createWindow wires the master pointer after the descriptions exist, opens the revenue table,
 * builds the form, keeps the descriptions alive with it and adds the write-off modality check.
 */
#include "registers/activedebt/ActiveDebt.h"

#include "core/TextRoutines.h"
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"
#include "registers/common/SearchWindowLookup.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/Environment.h"
#include "registers/engine/MessagePolicy.h"
#include "registers/engine/MultiPartForm.h"
#include "registers/engine/RegisterData.h"
#include "registers/engine/RegisterView.h"
#include "platform/ui/Colors.h"

namespace reg::activedebt {

namespace {

// Used by the inscription-present check of both kinds: CODIGO for the tax window, EMPRESA for the
// non-tax window.
const QString inscriptionMissing = QStringLiteral("Dados da Inscrição da Divida são Obrigatórios!!!");

// What a part says: its own texts for an empty list, the delete question and
// the delete's outcome; the checks warn and the save reports as every
// register of the standard dialog does.
struct PartTexts {
    QString nothingToAlter;
    QString nothingToDelete;
    QString question;
    QString deleteFailed;
    QString deleted;
};

// Only the empty-list and delete texts vary per part. Missing required fields show a warning,
// failed checks an error, and the save outcome uses one fixed pair of texts for every part.
class PartMessages final : public MessagePolicy {
public:
    explicit PartMessages(PartTexts texts) : m_texts(std::move(texts)) {}

    void requiredMissing(const QString& text) const override { dialog(text, ui::DialogType::Warning); }
    void checkFailed(const QString& text) const override { dialog(text, ui::DialogType::Error); }
    void nothingToAlter() const override { information(m_texts.nothingToAlter); }
    void nothingToDelete() const override { information(m_texts.nothingToDelete); }
    // The buttons take their captions from msg::Yes and msg::No, and No is the default. Any answer
    // other than Yes declines the delete.
    bool confirmDelete() const override
    {
        return msg::box(m_texts.question, QStringLiteral("Atenção"), msg::Icon::Question,
                        {{QString(), msg::Yes}, {QString(), msg::No}}, msg::No)
            == msg::Yes;
    }
    void saveFailed() const override { dialog(QStringLiteral("Erro ao Gravar o Regitro!!!"), ui::DialogType::Error); }
    void saved() const override { dialog(QStringLiteral("Registro Gravado com Sucesso!!!"), ui::DialogType::Information); }
    void deleteFailed() const override { dialog(m_texts.deleteFailed, ui::DialogType::Error); }
    void deleted() const override { dialog(m_texts.deleted, ui::DialogType::Information); }
    QString closeCaption() const override { return QStringLiteral("Fecha&r"); }
    QString cancelCaption() const override { return QStringLiteral("Cancela&r"); }

private:
    // Warnings, errors and save and delete outcomes go through the standard dialog with a single
    // OK button. The two "nothing to alter or delete" notices use msg::box with an Information
    // icon instead.
    static void dialog(const QString& text, ui::DialogType type) { ui::standardMessageDialog(text, type, {ui::DialogButton::OK}); }
    static void information(const QString& text) { msg::box(text, QStringLiteral("Informação"), msg::Icon::Information); }

    PartTexts m_texts;
};

// Serves the inscription part of both kinds. The non-tax write-off texts also reuse four of its
// five strings.
const PartTexts inscriptionTexts{
    QStringLiteral("Não existem registros de Inscrição para alterar!!!"),
    QStringLiteral("Não existem registros para excluir!!!"),
    QStringLiteral("Deseja realmente Excluir o Registro?"),
    QStringLiteral("Erro ao Excluir o Regitro!!!"),
    QStringLiteral("Registro Excluído com Sucesso!!!"),
};

// The points where the non-tax window differs from the tax window.
struct KindDifferences {
    // Copied into all three descriptions of a kind, so the three parts report the same window
    // class.
    QString windowClass;
    QString inscriptionChain, writeOffChain, enforcementChain;
    QString inscriptionTable, writeOffTable, enforcementTable;
    QString inscriptionHeading, writeOffHeading, enforcementHeading;
    QString revenueNumberPrefix;       // revenues of the pick window
    bool kindOfInscription;            // TIPO, a new row starting with "1"
    bool revenueDescriptionBeside;     // the revenue's name beside its code
    bool debtor;                       // CODIF of the inscription ("Devedor")
    bool taxpayer;                     // CODIF of the enforcement ("Contribuinte")
    bool situationRequired;
    bool protocolRequired;
    QString enforcementValueMessage;
    // The tax write-offs have texts of their own. The non-tax ones share the inscription's texts
    // except for "nothing to alter".
    PartTexts writeOffTexts;
    QString enforcementQuestion;
    bool detailsPainted;               // detail grids painted, double click alters
};

// Both tables are function-local statics, built on the first call and shared by every later
// window. Any kind other than DebtKind::Tax gets the non-tax table.
const KindDifferences& differences(DebtKind kind)
{
    static const KindDifferences tax{
        .windowClass = "TFrmInscDivTrib",
        .inscriptionChain = "CdsInscDivTrib", .writeOffChain = "CdsBxDivTrib", .enforcementChain = "CdsExecDivTrib",
        .inscriptionTable = "ZEVAZ_INSCDIVTRIB", .writeOffTable = "ZEVAZ_BXDIVTRIB", .enforcementTable = "ZEVAZ_EXECDIVTRIB",
        .inscriptionHeading = "Lançamento de Inscrição de Dívida Ativa Tributária",
        .writeOffHeading = "Lançamento de Baixa de Dívida Ativa Tributária",
        .enforcementHeading = "Lançamento de Execução de Dívida Ativa Tributária",
        .revenueNumberPrefix = "1931",
        .kindOfInscription = true, .revenueDescriptionBeside = true, .debtor = false, .taxpayer = true,
        .situationRequired = true, .protocolRequired = false,
        .enforcementValueMessage = "Campo Valor da Execução Obrigatório!!!",
        .writeOffTexts = {"Não existem registros de Baixas para alterar!!!", "Não existem registros de Baixa para excluir!!!",
                          "Deseja realmente Excluir este Registro de Baixa?", "Erro ao Excluir o Regitro de Baixa!!!",
                          "Registro de Baixa Excluído com Sucesso!!!"},
        .enforcementQuestion = "Deseja realmente Excluir este Registro de Execução?",
        .detailsPainted = true,
    };
    static const KindDifferences nonTax{
        .windowClass = "TFrmInscDivNTrib",
        .inscriptionChain = "CdsInscDivNTrib", .writeOffChain = "CdsBxDivNTrib", .enforcementChain = "CdsExecDivNTrib",
        .inscriptionTable = "ZEVAZ_INSCDIVNTRIB", .writeOffTable = "ZEVAZ_BXDIVNTRIB", .enforcementTable = "ZEVAZ_EXECDIVNTRIB",
        .inscriptionHeading = "Lançamento de Inscrição de Dívida Ativa não Tributária",
        .writeOffHeading = "Lançamento de Baixa de Dívida Ativa Não Tributária",
        .enforcementHeading = "Lançamento de Execução de Dívida Ativa Não Tributária",
        .revenueNumberPrefix = "1932",
        .kindOfInscription = false, .revenueDescriptionBeside = false, .debtor = true, .taxpayer = false,
        .situationRequired = false, .protocolRequired = true,
        .enforcementValueMessage = "Campo Vlr.Execução Obrigatório!!!",
        .writeOffTexts = {"Não existem registros de Baixas para alterar!!!", inscriptionTexts.nothingToDelete,
                          inscriptionTexts.question, inscriptionTexts.deleteFailed, inscriptionTexts.deleted},
        .enforcementQuestion = "Deseja realmente Excluir o Registro de Execução?",
        .detailsPainted = false,
    };
    // The returned reference stays valid for the whole program, so callers may keep it.
    return kind == DebtKind::Tax ? tax : nonTax;
}

// These names tie a field's .lookup to the LookupDescription with the same name, so each pair must
// match exactly.
const QString revenueLookupName = QStringLiteral("RECEITA");
const QString modalityLookupName = QStringLiteral("MODALIDADE_BAIXA");
const QString writeOffLawName = QStringLiteral("LEI_BAIXA");
const QString taxpayerLookupName = QStringLiteral("CONTRIBUINTE");
const QString debtorLookupName = QStringLiteral("DEVEDOR");

// Tests each character with QChar::isDigit. An empty text has no digit and gives false.
bool hasDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

// The pick window lists RECTAB rows of tipo 'A' whose codrenumero contains the prefix anywhere,
// because of the surrounding % wildcards. The pick copies codre into CODRE.
LookupDescription revenueLookup(const QString& prefix)
{
    LookupDescription l;
    l.name = revenueLookupName;
    l.pickWindow = QStringLiteral("TFrmLocReceita");
    l.pickSql = QStringLiteral("SELECT A.* FROM RECTAB A WHERE A.codrenumero like '%1%' and tipo = 'A' ").arg(prefix);
    l.reads = {{QStringLiteral("codre"), QStringLiteral("CODRE")}};
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        // A code with no digit, such as a mask of only placeholders and separators, gets an empty
        // description and no "not found" result. The field's required check handles that case
        // instead.
        if (!hasDigit(code))
            return QString();
        // The edit keeps the separators of the groups left blank ("1931.11.00.00.").
        QString filled = code.trimmed();
        // Every trailing dot is chopped, so "1931.11..." becomes "1931.11" and is matched along
        // with the text as typed.
        while (filled.endsWith(QLatin1Char('.')))
            filled.chop(1);
        // The query tries the typed code and the stripped code, each cast to VARCHAR(20). The
        // first row found supplies NOMRE.
        const auto row = c.queries.firstRow(QStringLiteral("SELECT A.NOMRE FROM RECTAB A WHERE A.codre = CAST(? AS VARCHAR(20)) or A.codre = CAST(? AS VARCHAR(20))"),
                                            {Value(code), Value(filled)});
        // No row means the revenue is unknown (nullopt). A found row gives its name as the
        // description.
        if (!row)
            return std::nullopt;
        return row->value(0).asText();
    };
    return l;
}

// A creditor of the accounting product (taxpayer or debtor).
LookupDescription creditorLookup(const QString& name, const QString& title)
{
    // The search window lists every DESFOR row ordered by CODIF and copies CODIF back into the
    // field.
    LookupDescription l = searchWindowLookup(name, title,
                                             QStringLiteral("SELECT * FROM DESFOR ORDER BY CODIF"),
                                             {{QStringLiteral("CODIF"), QStringLiteral("CODIF")}});
    // A blank code is accepted with no description. A code that parses as an integer and exists in
    // DESFOR is also accepted, with an empty description: " 42 " trims and parses to 42. Text that
    // is not an integer, or a number that is not in DESFOR, gives nullopt.
    l.describe = [](const LookupContext& c, const QString& code) -> std::optional<QString> {
        if (code.trimmed().isEmpty())
            return QString();
        bool ok = false;
        const std::int64_t n = code.trimmed().toLongLong(&ok);
        if (ok && c.queries.firstRow(QStringLiteral("select CODIF FROM DESFOR where CODIF = ?"), {Value(n)}))
            return QString();
        return std::nullopt;
    };
    return l;
}

// The law of a write-off comes from the law register's search window;
// leaving its number looks nothing up.
LookupDescription writeOffLawPick()
{
    // The pick fills both law fields, LEI_NUMERO from LEI_NUMERO and ANOLEI from lei_ano, then
    // moves the focus to VLRENCARGOS. Whether the law exists is checked on save by lawRegistered.
    LookupDescription l = searchWindowLookup(writeOffLawName, QStringLiteral("Pesquisar Leis"),
                                             QStringLiteral("SELECT * FROM ZEVAZ_LEI ORDER BY EMPRESA,lei_ano, LEI_NUMERO"),
                                             {{QStringLiteral("LEI_NUMERO"), QStringLiteral("LEI_NUMERO")},
                                              {QStringLiteral("lei_ano"), QStringLiteral("ANOLEI")}});
    l.focusAfterPick = QStringLiteral("VLRENCARGOS");
    l.describe = [](const LookupContext&, const QString&) -> std::optional<QString> { return QString(); };
    return l;
}

// All three parts use CODIGO as their integer code field and differ only in the caption.
FieldDescription codeField(const char* caption)
{
    return {.field = "CODIGO", .caption = QString::fromUtf8(caption), .editor = Editor::Code, .kind = ValueKind::Integer};
}

// Dates with their calendar, amounts with their picture.
const FieldOptions debtDate{.calendar = true};
const FieldOptions debtAmount{.displayFormat = amountPicture};

// The grids: the selected row highlighted, no alternating rows; the
// inscription's code money green, a write-off's or an enforcement entry's own
// code sky blue. The non-tax window's detail grids keep the grid's defaults.
constexpr quint32 inscriptionCodeColour = ui::colors::moneyGreen;
constexpr quint32 detailCodeColour = ui::colors::skyBlue;

// The non-tax kind gets the plain grid and returns before any column is coloured. The tax kind
// highlights the selected row only, colours CODINSC green and CODIGO blue, and leaves other
// columns as they are.
void paintDetailCodes(RegisterDescription& r, const KindDifferences& d)
{
    if (!d.detailsPainted) {
        r.gridLook = GridLook::Plain;
        return;
    }
    r.gridLook = GridLook::HighlightOnly;
    for (GridColumn& c : r.grid) {
        if (c.field == QLatin1String("CODINSC"))
            c.colour = inscriptionCodeColour;
        else if (c.field == QLatin1String("CODIGO"))
            c.colour = detailCodeColour;
    }
}

// A plain required check: it names the field and the message and has no test of its own.
RequiredCheck required(const char* field, const char* message)
{
    return {.field = field, .message = QString::fromUtf8(message)};
}

// A missing row, an empty data set or a null value all count as blank. A masked value is blank
// when it has no digit, so "____.__" counts as blank. Other values are blank when isEmptyOrBlank
// says so.
bool blankValue(const RegisterData* row, const char* field, bool masked = false)
{
    if (!row || row->recordCount() == 0)
        return true;
    const Value v = row->value(QString::fromLatin1(field));
    if (v.isNull())
        return true;
    return masked ? !hasDigit(v.asText()) : isEmptyOrBlank(v.asText());
}

// The current inscription a write-off or an enforcement entry belongs to:
// the tax window asks only that there is one; the non-tax window that its
// entity, date, year and revenue are filled. None moves the focus.
QList<RequiredCheck> inscriptionPresent(DebtKind kind, const MasterRow& master)
{
    // The lambda copies master, and the test calls it only when the check runs. The check
    // therefore sees the inscription that is current at save time, not the one current when the
    // description was built. The empty field name leaves no field to focus.
    const auto check = [master](const char* field, bool masked, const QString& message) {
        return RequiredCheck{.field = QString(), .message = message,
                             .test = [master, field, masked](const RegisterView&) { return !blankValue(master(), field, masked); }};
    };
    if (kind == DebtKind::Tax)
        return {check("CODIGO", false, inscriptionMissing)};
    return {check("EMPRESA", false, inscriptionMissing),
            check("DATAINSCRICAO", false, QStringLiteral("Campo Data de Inscrição Obrigatório!!!")),
            check("ANOREF", false, QStringLiteral("Campo Ano de Referência Obrigatório!!!")),
            check("CODRE", true, QStringLiteral("Campo Receita Obrigatório!!!"))};
}

// Fields run code, entity, date, year, revenue, then TIPO (tax only), value, then the non-tax
// debtor fields. Required checks follow the same order, and the debtor's CODIF is required only
// where that field exists.
RegisterDescription inscriptionRegister(DebtKind kind, const KindDifferences& d)
{
    RegisterDescription r;
    r.windowClass = d.windowClass;
    r.heading = d.inscriptionHeading;
    r.chain = d.inscriptionChain;
    r.table = d.inscriptionTable;
    r.refreshOnLeavingEdit = true;
    // The tax window shows the revenue's description beside its code, emphasised. The non-tax
    // window uses a plain pick code. maxLength 16 fits the mask: 4+2+2+2+2 = 12 digits plus 4
    // dots.
    FieldDescription revenue{.field = "CODRE", .caption = "Receita",
                             .editor = d.revenueDescriptionBeside ? Editor::RegisterCode : Editor::PickCode,
                             .maxLength = 16, .mask = "9999.99.99.99.99;_", .lookup = revenueLookupName,
                             .emphasisedDescription = d.revenueDescriptionBeside};
    r.fields = {codeField("Cód. Inscrição"), entityField(), dateField("DATAINSCRICAO", "Data de Inscrição", debtDate),
                textField("ANOREF", "Ano Ref.", 4), revenue};
    if (d.kindOfInscription)
        r.fields.append({.field = "TIPO", .caption = "Tipo de Inscrição", .editor = Editor::List,
                         .items = {{"1 - Tributária de Contribuição de Melhoria", "1"},
                                   {"2 - Tributária de Impostos", "2"},
                                   {"3 - Tributária de Taxas", "3"},
                                   {"4 - Inscrição de dívida atualizada e parcelada(renegociação)", "4"}}});
    r.fields.append(amountField("VALOR", "Valor", debtAmount));
    if (d.debtor) {
        r.fields.append(textField("PROCESSOTCE", "Processo TCE", 14));
        r.fields.append({.field = "CODIF", .caption = "Devedor", .editor = Editor::PickCode, .kind = ValueKind::Integer,
                         .lookup = debtorLookupName});
        r.fields.append(textField("DESCRICAO", "Descrição", 100));
    }
    // The inscription grid always highlights only the selected row and colours its own code green,
    // whatever detailsPainted says. Only the detail grids follow that flag.
    r.grid = {{"CODIGO", "Código", false, inscriptionCodeColour}, {"EMPRESA", "Entidade"}, {"DATAINSCRICAO", "Inscrição"},
              {"ANOREF", "Ano Ref."}, {"CODRE", "Receita"}};
    r.gridLook = GridLook::HighlightOnly;
    if (kind == DebtKind::Tax)
        r.grid += QList<GridColumn>{{"DESCRICAOREC", "Descrição da Receita"}, {"TIPO", "Tipo"}, {"VALOR", "Valor"}};
    else
        r.grid += QList<GridColumn>{{"VALOR", "Valor"}, {"PROCESSOTCE", "Num.Processo TCE"}, {"CODIF", "Cód. Devedor"},
                                    {"DESCRICAOREC", "Descrição da Receita"}, {"DESCRICAO", "Descrição"}};
    r.required = {required("EMPRESA", "Campo Entidade Obrigatório!!!"),
                  required("DATAINSCRICAO", "Campo Data de Inscrição Obrigatório!!!"),
                  required("ANOREF", "Campo Ano de Referência Obrigatório!!!"),
                  required("CODRE", "Campo Receita Obrigatório!!!"), required("VALOR", "Campo Valor Obrigatório!!!")};
    if (d.debtor)
        r.required.append(required("CODIF", "Campo Devedor Obrigatório!!!"));
    // The revenue lookup takes the kind's prefix, so each window's pick lists only that kind's
    // revenues.
    r.lookups = {revenueLookup(d.revenueNumberPrefix)};
    if (d.debtor)
        r.lookups.append(creditorLookup(debtorLookupName, QStringLiteral("Pesquisar Fornecedores")));
    return r;
}

// A write-off first needs its inscription, through inscriptionPresent. Then modality, principal,
// charges and date are required. The law rules that depend on the modality are added separately by
// addWriteOffChecks.
RegisterDescription writeOffRegister(DebtKind kind, const KindDifferences& d, const MasterRow& master)
{
    RegisterDescription r;
    r.windowClass = d.windowClass;
    r.heading = d.writeOffHeading;
    r.chain = d.writeOffChain;
    r.table = d.writeOffTable;
    r.refreshOnLeavingEdit = true;
    r.fields = {codeField("Cód. Baixa"),
                {.field = "MODALIDADE", .caption = "Modalidade", .editor = Editor::PickCode, .maxLength = 2,
                 .lookup = modalityLookupName},
                amountField("VLRPRINCIPAL", "Vlr.Principal", debtAmount), amountField("VLRENCARGOS", "Vlr.Encargos", debtAmount),
                dateField("DTBAIXA", "Data Baixa", debtDate), textField("MOTIVO", "Motivo", 120),
                // The law's pick button sits beside its year.
                {.field = "LEI_NUMERO", .caption = "Lei", .editor = Editor::LawNumber, .kind = ValueKind::Integer,
                 .lookup = writeOffLawName, .pickButton = false},
                {.field = "ANOLEI", .caption = "Ano Lei", .editor = Editor::LawYear, .maxLength = 4,
                 .lookup = writeOffLawName, .pickButton = true}};
    r.grid = {{"CODINSC", "Cód. Inscrição"}, {"CODIGO", "Cód. Baixa"}, {"MODALIDADE", "Modalidade"}, {"DTBAIXA", "Dt.Baixa"},
              {"VLRPRINCIPAL", "Vlr.Principal"}, {"VLRENCARGOS", "Vlr.Encargos"}, {"LEI_NUMERO", "Lei"}, {"MOTIVO", "Motivo"}};
    // Must run after the grid is set, because it colours the columns already in r.grid.
    paintDetailCodes(r, d);
    r.required = inscriptionPresent(kind, master);
    r.required += QList<RequiredCheck>{required("MODALIDADE", "Campo Modalidade Obrigatório!!!"),
                                       required("VLRPRINCIPAL", "Campo Vlr.Principal Obrigatório!!!"),
                                       required("VLRENCARGOS", "Campo Vlr.Encargos Obrigatório!!!"),
                                       required("DTBAIXA", "Campo Data da Baixa Obrigatório!!!")};
    // The modality comes from the standard file MODALIDADE_BAIXA_DIVIDA_ATIVA.XML. Its code and
    // description columns are MBDA_CODIGO and MBDA_DESCRICAO.
    r.lookups = {stdFileLookup(modalityLookupName, QStringLiteral("MODALIDADE_BAIXA_DIVIDA_ATIVA.XML"),
                               QStringLiteral("MBDA_CODIGO"), QStringLiteral("MBDA_DESCRICAO"),
                               QStringLiteral("T.I. MODALIDADE BAIXA"), QStringLiteral("MODALIDADE")),
                 writeOffLawPick()};
    // Only the tax window alters a write-off on double click, the same flag that paints its grid.
    r.doubleClickAlters = d.detailsPainted;
    return r;
}

// An enforcement entry needs its inscription first. The tax window adds a taxpayer field and
// column, the CODIF requirement and its lookup. The non-tax window instead requires the protocol
// number and has no lookups.
RegisterDescription enforcementRegister(DebtKind kind, const KindDifferences& d, const MasterRow& master)
{
    RegisterDescription r;
    r.windowClass = d.windowClass;
    r.heading = d.enforcementHeading;
    r.chain = d.enforcementChain;
    r.table = d.enforcementTable;
    r.refreshOnLeavingEdit = true;
    r.fields = {codeField("Cód. Exec.")};
    if (d.taxpayer)
        r.fields.append({.field = "CODIF", .caption = "Contribuinte", .editor = Editor::PickCode, .kind = ValueKind::Integer,
                         .lookup = taxpayerLookupName});
    r.fields += QList<FieldDescription>{
        textField("NUMPROTOC", "Nº Protocolo", 16),
        {.field = "SITUACAO", .caption = "Situação da Execução", .editor = Editor::List,
         .items = {{"1 - Judicial", "1"}, {"2 - Extrajudicial", "2"}}},
        dateField("DATAEXEC", "Data Execução", debtDate), amountField("VALOREXEC", "Valor Execução", debtAmount)};
    r.grid = {{"CODINSC", "Cód. Inscrição"}, {"CODIGO", "Código"}};
    if (d.taxpayer)
        r.grid.append(GridColumn{"CODIF", "Fornec."});
    r.grid += QList<GridColumn>{{"NUMPROTOC", "Nº Protocolo"}, {"DATAEXEC", "Data Execução"}, {"SITUACAO", "Situação"},
                                {"VALOREXEC", "Valor da Execução"}};
    paintDetailCodes(r, d);
    r.required = inscriptionPresent(kind, master);
    if (kind == DebtKind::Tax) {
        // The tax checks run in the order CODIF, value, situation, date. The value's message text
        // is the one that differs between kinds.
        r.required += QList<RequiredCheck>{required("CODIF", "Campo Contribuinte Obrigatório!!!"),
                                           {.field = "VALOREXEC", .message = d.enforcementValueMessage},
                                           required("SITUACAO", "Campo Situação da Execução Obrigatório!!!"),
                                           required("DATAEXEC", "Campo Data da Execução Obrigatório!!!")};
        r.lookups = {creditorLookup(taxpayerLookupName, QStringLiteral("Pesquisar Contribuintes"))};
    } else {
        r.required += QList<RequiredCheck>{required("NUMPROTOC", "Campo Numero do Protocolo Obrigatório!!!"),
                                           {.field = "VALOREXEC", .message = d.enforcementValueMessage},
                                           required("DATAEXEC", "Campo Data da Execução Obrigatório!!!")};
    }
    r.doubleClickAlters = d.detailsPainted;
    return r;
}

// part must be 0, 1 or 2: inscriptions, write-offs, enforcements, as activeDebtRegisters passes
// it. Each kind's three policies are statics built on first use, so the pointers stored in the
// descriptions stay valid for the program's life.
const PartMessages& messagesOf(DebtKind kind, int part)
{
    const auto texts = [](DebtKind k) {
        const KindDifferences& d = differences(k);
        return std::array<PartTexts, 3>{
            inscriptionTexts, d.writeOffTexts,
            PartTexts{"Não existem registros de Execução para alterar!!!", "Não existem registros de Execução para excluir!!!",
                      d.enforcementQuestion, "Erro ao Excluir o Regitro de Execução!!!",
                      "Registro de Execução Excluído com Sucesso!!!"}};
    };
    // texts(kind) builds the kind's three PartTexts. Each element picks its own part from its own
    // call of texts.
    static const std::array<PartMessages, 3> tax{PartMessages(texts(DebtKind::Tax)[0]), PartMessages(texts(DebtKind::Tax)[1]),
                                                 PartMessages(texts(DebtKind::Tax)[2])};
    static const std::array<PartMessages, 3> nonTax{PartMessages(texts(DebtKind::NonTax)[0]),
                                                    PartMessages(texts(DebtKind::NonTax)[1]),
                                                    PartMessages(texts(DebtKind::NonTax)[2])};
    return (kind == DebtKind::Tax ? tax : nonTax)[std::size_t(part)];
}

// The law as the law register keeps it: the number as typed or zero-filled
// to five digits, the year as an integer.
bool lawRegistered(QueryRunner& queries, const QString& number, const QString& year)
{
    // A year that does not parse as an integer fails before any query runs.
    bool numeric = false, yearOk = false;
    const std::int64_t n = number.toLongLong(&numeric);
    const std::int64_t y = year.toLongLong(&yearOk);
    if (!yearOk)
        return false;
    // A numeric number is zero-filled to five digits: "12" and "0012" both become "00012". Longer
    // numbers are kept whole, so "123456" stays as it is. Text that is not numeric, such as "12A",
    // is used as typed for both parameters.
    const QString padded = numeric ? QString::number(n).rightJustified(5, QLatin1Char('0')) : number;
    return queries
        .firstRow(QStringLiteral("Select LEI_NUMERO from ZEVAZ_LEI where (LEI_Numero = ? or LEI_Numero = ?) and lei_ano = ?"),
                  {Value(number), Value(padded), Value(y)})
        .has_value();
}

} // namespace

// The rules key on the modality. For 1, 2 and 3 the law and its year are required and must be
// registered. For any other modality both must be empty. For 1, 2, 3 and 7 the reason is required,
// and for any other modality it must be empty. The first rule broken is returned with the field to
// focus.
std::optional<CheckFailure> writeOffModalityCheck(const RegisterView& view, QueryRunner& queries)
{
    // The modality is compared as typed: "01" is no modality "1".
    const QString modality = view.controlText(QStringLiteral("MODALIDADE"));
    const QString law = view.controlText(QStringLiteral("LEI_NUMERO")).trimmed();
    const QString year = view.controlText(QStringLiteral("ANOLEI")).trimmed();
    const QString reason = view.controlText(QStringLiteral("MOTIVO")).trimmed();
    // The modality is not trimmed, so " 1" is neither 1, 2 nor 3 and is treated as a modality that
    // forbids a law.
    const bool needsLaw = modality == QLatin1String("1") || modality == QLatin1String("2") || modality == QLatin1String("3");
    const bool needsReason = needsLaw || modality == QLatin1String("7");
    // The law fields are checked before the reason. With modality "5", a filled law and a filled
    // reason, the law is reported first.
    if (!needsLaw) {
        if (!law.isEmpty())
            return CheckFailure{QStringLiteral("Campo Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!"),
                                QStringLiteral("LEI_NUMERO")};
        if (!year.isEmpty())
            return CheckFailure{QStringLiteral("Campo Ano Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 e 3!!!"),
                                QStringLiteral("ANOLEI")};
    } else {
        if (law.isEmpty())
            return CheckFailure{QStringLiteral("Campo Lei Obrigatório!!!"), QStringLiteral("LEI_NUMERO")};
        if (year.isEmpty())
            return CheckFailure{QStringLiteral("Campo Ano Lei Obrigatório!!!"), QStringLiteral("ANOLEI")};
        if (!lawRegistered(queries, law, year))
            return CheckFailure{QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"),
                                QStringLiteral("LEI_NUMERO"), true};
    }
    // Example: modality "7" with no law, no year and a reason passes. Modality "4" with a reason
    // fails on MOTIVO.
    if (!needsReason && !reason.isEmpty())
        return CheckFailure{QStringLiteral("Campo Motivo não deve ser preenchido quando a Modalidade da Baixar for diferente de 1, 2, 3 e 7!!!"),
                            QStringLiteral("MOTIVO")};
    if (needsReason && reason.isEmpty())
        return CheckFailure{QStringLiteral("Campo Motivo Obrigatório!!!"), QStringLiteral("MOTIVO")};
    return std::nullopt;
}

void addWriteOffChecks(RegisterController& controller, QueryRunner& queries)
{
    // The check holds queries by reference, so the QueryRunner must live as long as the controller
    // that runs the check.
    controller.addCheck([&queries](const RegisterView& view) { return writeOffModalityCheck(view, queries); });
}

// A new tax inscription starts with TIPO "1". Non-tax rows get no default because they have no
// TIPO field.
void inscriptionDefaults(DebtKind kind, RegisterData& data)
{
    if (kind == DebtKind::Tax)
        data.setValue(QStringLiteral("TIPO"), Value(QStringLiteral("1")));
}

// The three descriptions live in one shared object, so their addresses stay fixed for the form
// parts that point to them. Each description gets the messages of its own part index.
std::shared_ptr<ActiveDebtRegisters> activeDebtRegisters(DebtKind kind, MasterRow master)
{
    const KindDifferences& d = differences(kind);
    auto registers = std::make_shared<ActiveDebtRegisters>();
    registers->inscriptions = inscriptionRegister(kind, d);
    registers->writeOffs = writeOffRegister(kind, d, master);
    registers->enforcements = enforcementRegister(kind, d, master);
    registers->inscriptions.messages = &messagesOf(kind, 0);
    registers->writeOffs.messages = &messagesOf(kind, 1);
    registers->enforcements.messages = &messagesOf(kind, 2);
    return registers;
}

namespace {

QDialog* createWindow(DebtKind kind, QWidget* owner, Environment& environment)
{
    // The pointer starts null and is set only after the inscription description exists, because
    // dataFor needs that description. Until then, master() returns null and blankValue treats
    // every field as blank.
    auto master = std::make_shared<const RegisterData*>(nullptr);
    std::shared_ptr<ActiveDebtRegisters> registers = activeDebtRegisters(kind, [master] { return *master; });
    *master = &environment.dataFor(registers->inscriptions);
    // The revenues open with the inscriptions, as the source of their description.
    RegisterDescription revenues;
    // The revenue table is opened before the form, since revenue descriptions are read from it.
    revenues.chain = QStringLiteral("CdsRecTAB");
    revenues.table = QStringLiteral("RECTAB");
    environment.dataFor(revenues).reopen();
    // The parts in the order of DebtPart.
    auto* form = new MultiPartForm(
        QStringLiteral("ZUV - UZ"),
        {{.description = &registers->inscriptions,
          .defaults = [kind](RegisterData& data) { inscriptionDefaults(kind, data); }},
         {.description = &registers->writeOffs, .page = QStringLiteral("Lançamento de Baixa"), .linkField = QStringLiteral("CODINSC")},
         {.description = &registers->enforcements, .page = QStringLiteral("Lançamento de Execução"),
          .linkField = QStringLiteral("CODINSC")}},
        environment, owner);
    // The parts keep raw pointers to the descriptions, so the form must own a reference to them
    // for as long as it lives.
    form->keepAlive(registers);
    // Only the write-off part gets the modality and law check.
    addWriteOffChecks(form->part(DebtPart::WriteOffs).controller(), environment.queries());
    return form;
}

} // namespace

// The window for DebtKind::Tax.
QDialog* createTaxDebtWindow(QWidget* owner, Environment& environment)
{
    return createWindow(DebtKind::Tax, owner, environment);
}

// The window for DebtKind::NonTax.
QDialog* createNonTaxDebtWindow(QWidget* owner, Environment& environment)
{
    return createWindow(DebtKind::NonTax, owner, environment);
}

} // namespace reg::activedebt
