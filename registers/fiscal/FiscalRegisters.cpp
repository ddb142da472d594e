/*
 * Defines five register descriptions and a window factory for each; each factory wraps its static
 * description in a new RegisterForm with the given owner. The impact estimate and legislative
 * decree registers store the entity in ENTIDADE through a renamed copy of the shared entity
 * lookup, while the others use entityField(). standardFileItems turns a standard XML file into
 * list items and backs the kind lists of the impact estimate and contingent liability registers.
 * The non-official bank register sends its messages through a policy of its own, and the other
 * four do not set one.
 */
#include "registers/fiscal/FiscalRegisters.h"

#include "platform/data/DataError.h"
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/MessagePolicy.h"
#include "registers/engine/RegisterForm.h"
#include "registers/engine/StandardFiles.h"

#include <QFileInfo>

namespace reg::fiscal {

namespace {

// The lookup name that registerEntityField points at and registerEntityLookup gives its copy, so
// the field and the lookup match.
const QString registerEntityLookupName = QStringLiteral("ENTIDADE_DO_REGISTRO");

// The entity pick and lookup writing into ENTIDADE.
LookupDescription registerEntityLookup()
{
    // The shared entity lookup is copied, so its own name and reads stay as they were; only the
    // copy is renamed and remapped.
    LookupDescription l = *sharedLookup(entityLookupName);
    l.name = registerEntityLookupName;
    // The reads are replaced, not added to: the chosen row's empresa column is written into
    // ENTIDADE and nothing else.
    l.reads = {{QStringLiteral("empresa"), QStringLiteral("ENTIDADE")}};
    return l;
}

// The entity field for tables whose entity column is ENTIDADE; it uses the renamed lookup, so the
// pick writes into ENTIDADE.
FieldDescription registerEntityField()
{
    FieldDescription f = entityField(QStringLiteral("ENTIDADE"));
    f.lookup = registerEntityLookupName;
    return f;
}

// The field is taken by value, so a designated-initializer field can be wrapped inline and come
// back with navigation turned off.
FieldDescription withoutNavigation(FieldDescription f)
{
    f.navigates = false;
    return f;
}

// The non-official bank window: its checks in system boxes, the law check in
// the error dialog and its outcomes in plain message windows.
class NonOfficialBankMessages final : public MessagePolicy {
public:
    // Missing required fields are the one check shown in a system message box titled Atenção
    // instead of the standard dialog.
    void requiredMissing(const QString& text) const override
    {
        msg::box(text, QStringLiteral("Atenção"), msg::Icon::Warning);
    }
    // Checks, confirmations and captions are passed on to the StandardDialog policy; only the
    // required warning and the save and delete outcomes differ.
    void checkFailed(const QString& text) const override { standard().checkFailed(text); }
    void nothingToAlter() const override { standard().nothingToAlter(); }
    void nothingToDelete() const override { standard().nothingToDelete(); }
    bool confirmDelete() const override { return standard().confirmDelete(); }
    // Save and delete outcomes go to plain message windows: failures through showFailure,
    // successes through showMessage.
    void saveFailed() const override { msg::showFailure(QStringLiteral("Erro ao Gravar o Registro!!!")); }
    void saved() const override { msg::showMessage(QStringLiteral("Registro Gravado com Sucesso!!!")); }
    void deleteFailed() const override { msg::showFailure(QStringLiteral("Erro ao Excluir o Registro!!!")); }
    void deleted() const override { msg::showMessage(QStringLiteral("Registro Excluido com Sucesso!!!")); }
    QString closeCaption() const override { return standard().closeCaption(); }
    QString cancelCaption() const override { return standard().cancelCaption(); }

private:
    // The standard policy is looked up again on each call rather than kept in a member.
    static const MessagePolicy& standard() { return MessagePolicy::of(MessageStyle::StandardDialog); }
};

// nonOfficialBankRegister stores this object's address in .messages, so it is kept at namespace
// scope to last as long as the register.
const NonOfficialBankMessages nonOfficialBankMessages;

} // namespace

// Returns one item per row, in file order. It returns an empty list when there is no folder, no
// path for the file, no file on disk, or when reading the file throws a DataError.
QList<ListItem> standardFileItems(StandardFiles& files, const QString& file, const QString& codeColumn,
                                  const QString& descriptionColumn)
{
    QList<ListItem> items;
    const QString path = files.pathOf(file);
    // The cheap checks run first, so a file that is not there never reaches files.file().
    if (files.folder().isEmpty() || path.isEmpty() || !QFileInfo::exists(path))
        return items;
    // A pointer is used because the reference from files.file() is obtained inside the try block
    // and still needed after it.
    const data::RecordSet* rows = nullptr;
    try {
        rows = &files.file(file);
    } catch (const data::DataError&) {
        return items;   // an unreadable file leaves the list empty as a missing one does
    }
    for (int row = 0; row < rows->recordCount(); ++row)
        items.append({rows->value(row, descriptionColumn).asText().trimmed(), rows->value(row, codeColumn).asText().trimmed()});
    return items;
}

// A key set by the database, the entity picked into ENTIDADE, and the Tipo list loaded from the
// standard file when the form asks for it. The form reopens after saving, and a double-click does
// not start an alteration.
const RegisterDescription impactEstimateRegister{
    .windowClass = "TFrmEstimativa", .heading = "Lançamento de Estimativa de Impacto",
    .chain = "CdsEstimativa", .table = "ZEVAZ_LRF_ESTIMATIVA", .key = KeyRule::Database,
    .fields = {
        registerEntityField(),
        dateField("DATA", "Data"),
        {.field = "TIPO", .caption = "Tipo de Impacto", .editor = Editor::List, .kind = ValueKind::Integer,
         .navigates = false,
         .loadItems = [](StandardFiles& files) {
             // If TIPO_IMPACTO_LRF.XML is not in the standard files folder, the Tipo list is
             // offered with no items.
             return standardFileItems(files, QStringLiteral("TIPO_IMPACTO_LRF.XML"), QStringLiteral("TIMPLRF_CODIGO"),
                                      QStringLiteral("TIMPLRF_DESCRICAO"));
         }},
        {.field = "DECLARACAO", .caption = "Existe declaração do Ordenador", .editor = Editor::Check,
         .items = {{"S", {}}, {"N", {}}}, .navigates = false},
        {.field = "ATO", .caption = "Informar o(s) ato(s) administrativo(s)", .maxLength = 255, .navigates = false},
    },
    .grid = {{"CODIGO", "Código"}, {"ENTIDADE", "Entidade"}, {"DATA", "Data"}, {"TIPO", "Tipo"}, {"ATO", "Ato"}},
    .required = {
        {"ENTIDADE", "Campo Entidade Obrigatório!!!"},
        {"DATA", "Campo Data Obrigatório!!!"},
        {"ATO", "Campo Ato Administrativo Obrigatório!!!"},
    },
    .lookups = {registerEntityLookup()},
    .reopenAfterSave = true,
    .doubleClickAlters = false,
};

// Rows of this register cannot be altered (canAlter is false). LEI_NUMERO and ANOLEI are also tied
// together by the law check, and the messages come from nonOfficialBankMessages.
const RegisterDescription nonOfficialBankRegister{
    .windowClass = "TFrmBcoNOficial", .heading = "Lançamento Manual de Banco não Oficial",
    .chain = "CdsBco", .table = "ZEVAZ_BCONOF", .key = KeyRule::None,
    .fields = {
        {.field = "MESANO", .caption = "Mês/Ano", .editor = Editor::Masked, .maxLength = 7, .mask = "00/0000",
         .hint = "Mês/Ano: 00/ANO (Orçamento)\rMês/Ano: 99/ANO (Carga Inicial)\rMês/Ano: MÊS/ANO (Mensal)"},
        {.field = "CODIGO_BANCO", .caption = "Banco", .editor = Editor::Masked, .maxLength = 3, .mask = "000"},
        {.field = "LEI_NUMERO", .caption = "Lei", .editor = Editor::LawNumber, .kind = ValueKind::Integer,
         .lookup = lawLookupName},
        {.field = "ANOLEI", .caption = "Ano Lei", .editor = Editor::Masked, .maxLength = 4, .mask = "0000"},
        entityField(),
    },
    .grid = {{"EMPRESA"}, {"CODIGO_BANCO"}, {"LEI_NUMERO"}, {"ANOLEI"}, {"MESANO"}},
    .required = {
        {"MESANO", "Informe o Mês e o Ano de Refêrencia!!!"},
        {"CODIGO_BANCO", "Informe o número do Banco!!!"},
        {"LEI_NUMERO", "Informe o número da Lei!!!"},
        {"ANOLEI", "Informe o Ano da Lei!!!"},
        {"EMPRESA", "Informe a Entidade!!!"},
    },
    .law = LawCheck{.numberField = "LEI_NUMERO", .yearField = "ANOLEI", .afterRequired = 4},
    .messages = &nonOfficialBankMessages,
    .canAlter = false,
    .doubleClickAlters = false,
};

// The consortium register uses the default messages, and all four of its fields are required.
const RegisterDescription consortiumRegister{
    .windowClass = "TFrmConsorcio", .heading = "Lançamento Manual de Consórcios",
    .chain = "CdsConsorcio", .table = "ZEVAZ_CONSORCIO", .key = KeyRule::None,
    .fields = {
        entityField(),
        {.field = "CODIGOMUNICIPIO", .caption = "Cód. Municipio", .maxLength = 6},
        dateField("DATAINICIO", "Data Inicio"),
        dateField("DATAFIM", "Data Fim"),
    },
    .grid = {{"EMPRESA"}, {"CODIGOMUNICIPIO"}, {"DATAINICIO"}, {"DATAFIM"}},
    .required = {
        {"EMPRESA", "Campo Entidade Obrigatório!!!"},
        {"DATAINICIO", "Campo Data Inicio Obrigatório!!!"},
        {"DATAFIM", "Campo Data Fim Obrigatório!!!"},
        {"CODIGOMUNICIPIO", "Campo Código do Municipio Obrigatório!!!"},
    },
    .doubleClickAlters = false,
};

// No required rules are set, so a contingent liability row can be saved with any field blank. Its
// Tipo list comes from TIPO_PASSIVO_CONTINGENTE.XML.
const RegisterDescription contingentLiabilityRegister{
    .windowClass = "TFrmLdoRisco", .heading = "LDO Passivo/Riscos",
    .chain = "CdsRisco", .table = "ZEVAZ_LDORISCO", .key = KeyRule::Database,
    .fields = {
        withoutNavigation({.field = "LEI", .caption = "Lei", .maxLength = 10}),
        {.field = "TIPO", .caption = "Tipo", .editor = Editor::List, .kind = ValueKind::Integer, .navigates = false,
         .loadItems = [](StandardFiles& files) {
             return standardFileItems(files, QStringLiteral("TIPO_PASSIVO_CONTINGENTE.XML"), QStringLiteral("TPC_CODIGO"),
                                      QStringLiteral("TPC_DESCRICAO"));
         }},
        amountField("VALOR", "Valor", {.navigates = false}),
        withoutNavigation({.field = "PASSIVO", .caption = "Descrição Passivo", .maxLength = 255}),
        withoutNavigation({.field = "PROVIDENCIA", .caption = "Descrição Providências", .maxLength = 255}),
    },
    .grid = {{"LEI", "Lei"}, {"TIPO", "Tipo"}, {"PASSIVO", "Descrição Passivo"}, {"VALOR", "Valor"},
             {"PROVIDENCIA", "Descrição Providência"}},
    .reopenAfterSave = true,
    .doubleClickAlters = false,
};

// Both decision lists show the numbered text and store only its code "1" or "2" as an integer.
const RegisterDescription legislativeDecreeRegister{
    .windowClass = "TFrmDecretoLegislativo", .heading = "Lançamento de Decreto Legislativo",
    .chain = "CdsDecLeg", .table = "ZEVAZ_DECRETO_LEGISLATIVO", .key = KeyRule::None,
    .fields = {
        registerEntityField(),
        dateField("DATA", "Data"),
        {.field = "ANO", .caption = "Exercicio", .maxLength = 4},
        {.field = "COD_DECISAO", .caption = "Decisão da Camara", .editor = Editor::List, .kind = ValueKind::Integer,
         .items = {{"1 - Decisão contrária a decisão do TCE", "1"}, {"2 - Decisão favorável a decisão do TCE", "2"}},
         .navigates = false},
        {.field = "COD_JULGAMENTO", .caption = "Julgamento Legislativo", .editor = Editor::List,
         .kind = ValueKind::Integer, .items = {{"1 - Contas Reprovadas", "1"}, {"2 - Contas Aprovadas", "2"}},
         .navigates = false},
    },
    .grid = {{"ENTIDADE", "Entidade", true}, {"DATA", "Data Julgamento", true}, {"COD_DECISAO", "Dec. Camara", true},
             {"COD_JULGAMENTO", "Julgam. Legislat.", true}, {"ANO", "Exercicio", true}},
    .required = {
        {"ENTIDADE", "Campo Entidade Obrigatório!!!"},
        {"COD_DECISAO", "Campo Tipo de Decisão Obrigatório!!!"},
        {"COD_JULGAMENTO", "Campo Julgamento Obrigatório!!!"},
        {"ANO", "Campo Exercicio Obrigatório!!!"},
        {"DATA", "Campo Data Obrigatório!!!"},
    },
    .lookups = {registerEntityLookup()},
    .doubleClickAlters = false,
};

// Each factory builds a new form over the static description and passes owner as its parent.
QDialog* createImpactEstimateWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(impactEstimateRegister, environment, owner);
}

QDialog* createNonOfficialBankWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(nonOfficialBankRegister, environment, owner);
}

QDialog* createConsortiumWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(consortiumRegister, environment, owner);
}

QDialog* createContingentLiabilityWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(contingentLiabilityRegister, environment, owner);
}

QDialog* createLegislativeDecreeWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(legislativeDecreeRegister, environment, owner);
}

} // namespace reg::fiscal
