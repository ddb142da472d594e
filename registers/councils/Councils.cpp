/*
 * Defines the three council registers as constant descriptions that the register engine reads:
 * fields with their editors and lookups, grid columns, required-field messages and key rules. The
 * council register is the only one with the GreatestPlusOne key rule and a law check on LEI_NUMERO
 * and ANOLEI. Members and meetings use KeyRule::None and name their council through the shared
 * COD_CONSELHO field and its lookup. That lookup's label comes from councilDescription, with the
 * entity taken from the form's EMPRESA control.
 */
#include "registers/councils/Councils.h"

#include "registers/common/TextItems.h"
#include "registers/councils/CouncilDescription.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/RegisterView.h"

namespace reg::councils {

namespace {

// The same name is the lookup reference in councilField and the name in councilLookup, so the
// field and its lookup stay matched.
const QString councilLookupName = QStringLiteral("CONSELHO");

FieldDescription councilField()
{
    // An integer code of at most two digits; the lookup name ties it to councilLookup, which the
    // member and meeting registers both list.
    return {.field = "COD_CONSELHO", .caption = "Código do Conselho Municipal", .editor = Editor::RegisterCode,
            .kind = ValueKind::Integer, .maxLength = 2, .lookup = councilLookupName};
}

LookupDescription councilLookup()
{
    LookupDescription l;
    l.name = councilLookupName;
    l.pickWindow = "TFrmLocConselho";
    l.pickSql = "SELECT * FROM ZEVAZ_CONSMUNIC ORDER BY codigo";
    // On a pick, the chosen row's CODIGO column is written to COD_CONSELHO.
    l.reads = {{"CODIGO", "COD_CONSELHO"}};
    l.describe = [](const LookupContext& c, const QString& code) {
        // The entity is the current EMPRESA control text, so while it is blank the label is empty
        // and no query runs.
        return councilDescription(c.queries, c.view.controlText("EMPRESA"), code);
    };
    return l;
}
} // namespace

// Councils are the rows that members and meetings point to through COD_CONSELHO. Unlike those two
// registers, this one has a non-None key rule and a law check.
const RegisterDescription councilRegister{
    .windowClass = "TFrmConselho", .heading = "Lançamento de Conselhos Municipais",
    .chain = "CdsConselho", .table = "ZEVAZ_CONSMUNIC", .messageStyle = MessageStyle::StandardDialog, .key = KeyRule::GreatestPlusOne,
    .fields = {
        {.field = "CODIGO", .caption = "Código", .editor = Editor::Code, .kind = ValueKind::Integer},
        entityField(),
        {.field = "TIPO_CONSELHO", .caption = "Tipo de Conselho", .editor = Editor::StdCode, .maxLength = 30,
         .lookup = "TIPO_CONSELHO"},
        {.field = "NATUREZA", .caption = "Natureza", .editor = Editor::List, .maxLength = 20,
         .items = textItems({"01-Fiscal", "02-Curador", "03-Administrativo", "04-Deliberativo"}), .navigates = false},
        dateField("DATAINICIO", "Data Inicio", {.calendar = true}),
        {.field = "LEI_NUMERO", .caption = "Lei Número", .editor = Editor::LawNumber, .kind = ValueKind::Integer,
         .lookup = lawLookupName},
        {.field = "ANOLEI", .caption = "Ano Lei", .editor = Editor::LawYear, .maxLength = 4},
    },
    .grid = {{"CODIGO", "CODIGO", true}, {"EMPRESA", "Entidade"}, {"TIPO_CONSELHO", "Tipo"}, {"NATUREZA", "Natureza"},
             {"DATAINICIO", "Data de Inicio"}, {"LEI_NUMERO", "Lei"}, {"ANOLEI", "Ano da Lei"}},
    .required = {
        {"EMPRESA", "Campo Entidade Obrigatório!!!"},
        {"TIPO_CONSELHO", "Campo Tipo de Conselho Obrigatório!!!"},
        {"NATUREZA", "Campo Natureza Obrigatório!!!"},
        {"DATAINICIO", "Campo Data Obrigatório!!!"},
        {"LEI_NUMERO", "Campo Lei Número Obrigatório!!!"},
        {"ANOLEI", "Campo Ano Lei Obrigatório!!!"},
    },
    .law = LawCheck{"LEI_NUMERO", "ANOLEI"},
    .lookups = {stdFileLookup("TIPO_CONSELHO", "TIPO_CONSELHO_MUNICIPAL.XML", "TCMUNIC_CODIGO", "TCMUNIC_DESCRICAO",
                              "T.I. TIPO CONSELHO MUNICIPAL", "TIPO_CONSELHO")},
};

// Council members, each tied to a council through COD_CONSELHO. The check digits of the CPF are
// checked by the window's leave handler, not by this description. Every field from COD_CONSELHO on
// has a required message.
const RegisterDescription councilMemberRegister{
    .windowClass = "TFrmConselhomembro", .heading = "Lançamento de Membros do Conselho Municipal",
    .chain = "CdsMembro", .table = "ZEVAZ_CONSMEMBRO", .messageStyle = MessageStyle::StandardDialog, .key = KeyRule::None,
    .fields = {
        entityField(),
        councilField(),
        {.field = "NUMDOCUMENTO", .caption = "Documento", .maxLength = 16},
        {.field = "CPF", .caption = "CPF", .editor = Editor::Masked, .maxLength = 14, .mask = "000.000.000-00"},
        {.field = "NOME", .caption = "Nome", .maxLength = 50},
        {.field = "TIPO_MEMBRO", .caption = "Tipo de Membro", .editor = Editor::List, .maxLength = 25,
         .items = textItems({"1-Membro Designado", "2-Membro Representante", "3-Presidente"})},
        dateField("DATAVIGENCIA", "Data Vingência"),
        {.field = "REPRESENTATIVIDADE", .caption = "Representatividade", .maxLength = 120},
        {.field = "TIPODOCUMENTO", .caption = "Tipo Documento", .editor = Editor::List, .maxLength = 20,
         .items = textItems({"1-Decreto", "2-Portaria", "3- Ata de Reunião"})},
        dateField("DATADOCUMENTO", "Data Documento"),
    },
    .required = {
        {"EMPRESA", "Campo Entidade Obrigatório!!!"},
        {"COD_CONSELHO", "Campo Código do Conselho Obrigatório!!!"},
        {"NUMDOCUMENTO", "Campo Documento Obrigatório!!!"},
        {"CPF", "Campo CPF Obrigatório!!!"},
        {"NOME", "Campo Nome Obrigatório!!!"},
        {"TIPO_MEMBRO", "Campo Tipo de Membro Obrigatório!!!"},
        {"DATAVIGENCIA", "Campo Data de Vigência Obrigatório!!!"},
        {"REPRESENTATIVIDADE", "Campo Representatividade Obrigatório!!!"},
        {"TIPODOCUMENTO", "Campo Tipo de Documento Obrigatório!!!"},
        {"DATADOCUMENTO", "Campo Data do Documento Obrigatório!!!"},
    },
    .lookups = {councilLookup()},
};

// Council meetings, each tied to a council through COD_CONSELHO. Only entity, council, date and
// meeting type are required, so NUMSEQUENCIAL may stay empty.
const RegisterDescription councilMeetingRegister{
    .windowClass = "TFrmConselhoReuniao", .heading = "Lançamento de Reunião de Conselho",
    .chain = "CdsReuniao", .table = "ZEVAZ_CONSREUNIAO", .messageStyle = MessageStyle::StandardDialog, .key = KeyRule::None,
    .fields = {
        entityField(),
        councilField(),
        dateField("DATAREUNIAO", "Data da Reunião"),
        {.field = "TIPOREUNIAO", .caption = "Tipo Reunião", .editor = Editor::List, .maxLength = 20,
         .items = textItems({"1-Extraordinária", "2-Ordinárias"})},
        {.field = "NUMSEQUENCIAL", .caption = "Nº Sequencial", .editor = Editor::Integer, .kind = ValueKind::Integer,
         .navigates = false},
    },
    .grid = {{"EMPRESA"}, {"COD_CONSELHO"}, {"DATAREUNIAO"}, {"TIPOREUNIAO"}, {"NUMSEQUENCIAL", "SEQUENCIAL"}},
    .required = {
        {"EMPRESA", "Campo Entidade Obrigatório!!!"},
        {"COD_CONSELHO", "Campo Código do Conselho Obrigatório!!!"},
        {"DATAREUNIAO", "Campo Data da Reunião Obrigatório!!!"},
        {"TIPOREUNIAO", "Campo Tipo da Reunião Obrigatório!!!"},
    },
    .lookups = {councilLookup()},
};

} // namespace reg::councils
