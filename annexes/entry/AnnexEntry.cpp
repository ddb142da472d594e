/*
 * Describes the annex entry windows declaratively: each RegisterDescription gives a window's
 * table, chain, fields, grid columns, required-field checks and the entity pick. createEntryWindow
 * builds a RegisterForm from one description and adds behaviour the description cannot express.
 * For windows with a MES field, a hook run before each post normalises the month with storedMonth
 * and stamps ANO with the fiscal year read from CADCLI. For a window with a CPF field, a handler
 * checks the CPF when the user leaves that field. entryDescriptions lists the ten descriptions.
 */
#include "annexes/entry/AnnexEntry.h"

#include "core/DocumentChecks.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/Environment.h"
#include "registers/engine/RegisterForm.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace annex::entry {

using reg::amountField;
using reg::dateField;
using reg::Editor;
using reg::FieldDescription;
using reg::GridColumn;
using reg::LookupDescription;
using reg::RegisterDescription;
using reg::RequiredCheck;
using reg::textField;
using reg::ValueKind;

namespace {

// This same name appears as the pick's name and in the entity field's lookup, and the two must
// stay equal for the field to find its pick.
const QString entityLookup = QStringLiteral("ANEXO_ENTIDADE");
// Positive and negative sections separated by ';', with thousands grouping and two decimals.
const QString amountFormat = QStringLiteral("#,0.00;-#,0.00");
const QString entityMissing = QStringLiteral("Campo Entidade Obrigatório!");
const QString monthMissing = QStringLiteral("Campo Mês Obrigatório!");

// The entity edit: leaving it with a code TABEMPRESA lacks opens the entity
// pick, whose choice goes to ENTIDADE. No name is shown.
LookupDescription entityPick()
{
    // The shared entity lookup is copied, so the renaming and the read mapping below change only
    // this window's pick.
    LookupDescription l = *reg::sharedLookup(reg::entityLookupName);
    l.name = entityLookup;
    // The pick's empresa column is copied into the ENTIDADE field.
    l.reads = {{QStringLiteral("empresa"), QStringLiteral("ENTIDADE")}};
    return l;
}

FieldDescription entity()
{
    return {.field = "ENTIDADE", .caption = "Entidade", .editor = Editor::Entity, .kind = ValueKind::Integer,
            .lookup = entityLookup};
}

// The month edit: digits only, except where `anyCharacter`.
FieldDescription month(bool anyCharacter = false)
{
    // A month with any characters is still passed through storedMonth at save time, so non-digits
    // typed there are refused when saving.
    return {.field = "MES", .caption = "Mês", .maxLength = 2, .digitsOnly = !anyCharacter};
}

// A date is missing when the edit holds no whole date.
RequiredCheck dateRequired(const char* field, const char* message)
{
    const QString name = QString::fromLatin1(field);
    // The name is captured by value, so the check stays valid after this function returns. A null
    // control value counts as missing.
    return {name, QString::fromUtf8(message), [name](const reg::RegisterView& view) { return !view.controlValue(name).isNull(); }};
}

QString heading(const char* numeral)
{
    return QStringLiteral("Digitação do Anexo ") + QString::fromLatin1(numeral);
}

// The month and entity checks every window with a month starts with.
QList<RequiredCheck> monthAndEntity(QList<RequiredCheck> own)
{
    // MES and ENTIDADE come first, and each window's own checks follow in the order given.
    QList<RequiredCheck> checks{{"MES", monthMissing}, {"ENTIDADE", entityMissing}};
    checks.append(own);
    return checks;
}

bool hasMonth(const RegisterDescription& description)
{
    // This decides, in createEntryWindow, whether the month and year hook is installed.
    return description.field(QStringLiteral("MES")) != nullptr;
}

// The fiscal year of the client record (CADCLI.MEXER), read afresh.
Value fiscalYear(reg::QueryRunner& queries)
{
    const auto row = queries.firstRow(QStringLiteral("SELECT MEXER FROM CADCLI"));
    // No row, an empty row or a null MEXER all give a null Value, which the hook then writes into
    // ANO.
    if (!row || row->isEmpty() || row->first().isNull())
        return {};
    return Value(row->first().asText().trimmed());
}

// Leaving "CPF": a CPF whose check digits fail is refused at once; an empty
// one passes here ("Confirmar" asks for it).
void checkCpf(reg::RegisterForm& form)
{
    // isValidCpf decides alone here: on success nothing happens, and on failure the warning is
    // shown and focus goes back to the field.
    if (isValidCpf(form.controlText(QStringLiteral("CPF"))))
        return;
    msg::box(QStringLiteral("CPF do responsável Inválido!"), QStringLiteral("Atenção"), msg::Icon::Warning);
    form.focusField(QStringLiteral("CPF"));
}

} // namespace

std::optional<QString> storedMonth(const QString& typed)
{
    // The pattern needs at least one character and digits only, so "", " ", "1a" and "-3" are all
    // rejected.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString t = typed.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    // A month of the year: "13" or "00" would keep a row no annex prints.
    const int month = t.toInt();
    if (month < 1 || month > 12)
        return std::nullopt;
    // The value is re-formatted from the parsed number, so " 3 " and "003" both become "03", and
    // "12" stays "12".
    return QString::number(month).rightJustified(2, QLatin1Char('0'));
}

// This window has a month, so the month and year hook applies. Its required checks start with MES
// and ENTIDADE.
const RegisterDescription annexXXIII{
    .windowClass = "TFrmDigXXIII", .heading = heading("XXIII"), .chain = "CdsXXIII", .table = "ZEVAZ_ANX_XXIII",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {month(), entity(), textField("PROCESSO", "Processo", 20), textField("EXCECUTADO", "Nome do Executado", 255),
               amountField("VALOR", "Valor R$", {.displayFormat = amountFormat}), textField("SITUACAO", "Situação", 100)},
    .grid = {{"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"ANO", "Ano"}, {"PROCESSO", "Processo"}, {"VALOR", "Valor"}},
    .required = monthAndEntity({{"PROCESSO", "Campo Processo Obrigatório!"},
                                {"EXCECUTADO", "Campo Nome do Executado Obrigatório!"},
                                {"VALOR", "Campo Valor Obrigatório!"},
                                {"SITUACAO", "Campo Situação Obrigatório!"}}),
    .lookups = {entityPick()},
};

// This window has no MES field, so no month or year is written at save. Both dates are required
// through dateRequired, which checks the edit's value rather than its text.
const RegisterDescription annexXXIV{
    .windowClass = "TFrmDigXXIV", .heading = heading("XXIV"), .chain = "CdsXXIV", .table = "ZEVAZ_ANX_XXIV",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {entity(), textField("LEI", "Lei", 20), dateField("DATA", "Data Lei", {.navigates = false}), dateField("VIGENCIA", "Vigência", {.navigates = false}),
               textField("SEGMENTO", "Segmento", 255), amountField("VALOR", "Valor", {.displayFormat = amountFormat}),
               textField("TIPOBENEFICIO", "Tipo Benefício", 50), textField("FINALIDADE", "Finalidade", 255)},
    .grid = {{"ENTIDADE"}, {"LEI"}, {"DATA"}, {"VIGENCIA"}, {"VALOR"}},
    .required = {{"ENTIDADE", entityMissing},
                 {"LEI", "Campo Lei Obrigatório!"},
                 dateRequired("DATA", "Campo Data da Lei Obrigatório!"),
                 dateRequired("VIGENCIA", "Campo Vigência Obrigatório!"),
                 {"SEGMENTO", "Campo Segmento Obrigatório!"},
                 {"VALOR", "Campo Valor Obrigatório!"},
                 {"TIPOBENEFICIO", "Campo Tipo Benefício Obrigatório!"},
                 {"FINALIDADE", "Campo Finalidade Obrigatório!"}},
    .lookups = {entityPick()},
};

const RegisterDescription annexXXV{
    .windowClass = "TFrmDigXXV", .heading = heading("XXV"), .chain = "CdsXXV", .table = "ZEVAZ_ANX_XXV",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {entity(), textField("LEI", "Lei", 20), dateField("DATA", "Data Lei", {.navigates = false}), dateField("VIGENCIA", "Vigência", {.navigates = false}),
               textField("EMPRESA", "Empresa Cadastrada", 255)},
    .grid = {{"ENTIDADE"}, {"LEI"}, {"DATA"}},
    // An empty beneficiary company is announced with the entity's message.
    .required = {{"ENTIDADE", entityMissing},
                 {"LEI", "Campo Lei Obrigatório!"},
                 dateRequired("DATA", "Campo Data da Lei Obrigatório!"),
                 dateRequired("VIGENCIA", "Campo Vigência Obrigatório!"),
                 {"EMPRESA", entityMissing}},
    .lookups = {entityPick()},
};

// The fourth column, titled "Responsável", shows the responsible person.
const RegisterDescription annexXXIX{
    .windowClass = "TFrmDigXXIX", .heading = heading("XXIX"), .chain = "CdsXXIX", .table = "ZEVAZ_ANX_XXIX",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {entity(), dateField("DATA", "Data Proc."), textField("PROCESSO", "Processo", 20),
               textField("RESPONSAVEL", "Responsável", 50), textField("MOTIVO", "Motivo", 255)},
    .grid = {{"ENTIDADE", "Entidade"}, {"DATA", "Data"}, {"PROCESSO", "Processo"}, {"RESPONSAVEL", "Responsável"}},
    .required = {{"ENTIDADE", entityMissing},
                 dateRequired("DATA", "Campo Data Obrigatório!"),
                 {"PROCESSO", "Campo Processo Obrigatório!"},
                 {"RESPONSAVEL", "Campo Responsável Obrigatório!"},
                 {"MOTIVO", "Campo Motivo Obrigatório!"}},
    .lookups = {entityPick()},
};

// This is the only one of the ten descriptions with a CPF field, so only its form gets the CPF
// check when the field is left. ENDRESP, VALOR, PROCESSO_TCE and CONCLUSAO are not among the
// required fields.
const RegisterDescription annexXXX{
    .windowClass = "TFrmDigXXX", .heading = heading("XXX"), .chain = "CdsXXX", .table = "ZEVAZ_ANX_XXX",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {month(), entity(), textField("PROCESSO", "Processo", 20), textField("PERIODO", "Período das Contas", 50),
               textField("MOTIVO", "Motivo", 100), textField("RESPONSAVEL", "Responsável", 100), textField("CPF", "CPF", 14),
               textField("ENDRESP", "Endereço Responsável", 100), amountField("VALOR", "Valor ", {.displayFormat = amountFormat}),
               textField("PROCESSO_TCE", "Processo TCE", 20), textField("CONCLUSAO", "Conclusão", 255)},
    .grid = {{"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"ANO", "Ano"}, {"PROCESSO", "Processo"},
             {"PROCESSO_TCE", "Processo ZEV/AZ"}},
    .required = monthAndEntity({{"PROCESSO", "Campo Processo Obrigatório!"},
                                {"PERIODO", "Campo Período das Contas Obrigatório!"},
                                {"RESPONSAVEL", "Campo Responsável Obrigatório!"},
                                {"CPF", "Campo CPF do Responsável Obrigatório!"}}),
    .lookups = {entityPick()},
};

// Only MES and ENTIDADE are checked, so all four amounts may be left empty.
const RegisterDescription annexXXXII{
    .windowClass = "TFrmDigXXXII", .heading = heading("XXXII"), .chain = "CdsXXXII", .table = "ZEVAZ_ANX_XXXII",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {month(), entity(), amountField("VL_PROV", "Prov./Pensões"), amountField("VL_OUTR", "Outros Ben.Prev."),
               amountField("VL_DADM", "Despesa Admin."), amountField("VL_DAPL", "Desp.Aplic.Finan.")},
    .grid = {{"ENTIDADE", "Ent."}, {"MES", "Mês"}, {"ANO", "Ano"}, {"VL_PROV", "Proventos e Pensões"},
             {"VL_OUTR", "Outros Ben.Previdenciários"}, {"VL_DADM", "Despesas Admin."},
             {"VL_DAPL", "Desp.com Aplic. Financeira"}},
    .required = monthAndEntity({}),
    .lookups = {entityPick()},
};

// As with annex XXXII, only the month and entity are required.
const RegisterDescription annexXXXIII{
    .windowClass = "TFrmDigXXXIII", .heading = heading("XXXIII"), .chain = "CdsXXXIII", .table = "ZEVAZ_ANX_XXXIII",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {month(), entity(), amountField("VL_PREF", "Vlr. Prefeitura"), amountField("VL_CAMA", "Vlr. Câmara"),
               amountField("VL_ADMI", "Vlr. Admin. Ind."), amountField("VL_INAT", "Vlr. Inativos")},
    .grid = {{"ENTIDADE", "Ent."}, {"MES", "Mês"}, {"ANO", "Ano"}, {"VL_PREF", "Vlr. Prefeitura"},
             {"VL_CAMA", "Vlr. Câmara"}, {"VL_ADMI", "Vlr. Admin. Indireta"},
             {"VL_INAT", "Vlr. Inativos e Pensionistas"}},
    .required = monthAndEntity({}),
    .lookups = {entityPick()},
};

// The rates and their legal bases are all optional; only the month and entity are checked.
const RegisterDescription annexXXXIV{
    .windowClass = "TFrmDigXXXIV", .heading = heading("XXXIV"), .chain = "CdsXXXIV", .table = "ZEVAZ_ANX_XXXIV",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {month(), entity(), amountField("AL_PATRONAL", "Alíq. Patronal"), amountField("AL_SERVIDOR", "Alíq. Servidor"),
               amountField("AL_INATIVOS", "Alíq. Inativos"), amountField("AL_PENSIONI", "Alíq. Pensionista"),
               textField("FU_PATRONAL", "Fundamento Legal Patrontal", 255),
               textField("FU_SERVIDOR", "Fundamento Legal Servidores", 255),
               textField("FU_INATIVOS", "Fundamento Legal Inativos", 255),
               textField("FU_PENSIONI", "Fundamento Legal Pensionistas", 255)},
    .grid = {{"ENTIDADE", "Ent."}, {"MES", "Mês"}, {"ANO", "Ano"}, {"AL_PATRONAL", "Alíq.Patronal"},
             {"AL_SERVIDOR", "Alíq.Servidor"}, {"AL_INATIVOS", "Alíq.Inativo"}, {"AL_PENSIONI", "Alíq.Pensionista"}},
    .required = monthAndEntity({}),
    .lookups = {entityPick()},
};

// The month uses month(true), so it accepts any characters while typing. At save, the hook still
// requires digits for a month from 1 to 12.
const RegisterDescription annexXLI{
    .windowClass = "TFrmDigXLI", .heading = heading("XLI"), .chain = "CdsXLI", .table = "ZEVAZ_ANX_XLI",
    .messageStyle = reg::MessageStyle::SystemBoxes,
    .fields = {month(true), entity(), textField("DESCRICAO", "Identificação da Despesa", 60), amountField("VALOR", "Valor R$")},
    .grid = {{"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"ANO", "Ano"}, {"DESCRICAO", "Identificação da Despesa"},
             {"VALOR", "Valor"}},
    .required = monthAndEntity({{"DESCRICAO", "Campo Identificação da Despesa Obrigatório!"},
                                {"VALOR", "Campo Valor Obrigatório!"}}),
    .lookups = {entityPick()},
};

// Rows are told apart by month, year, item and entity; the window stands
// over the annex window.
const RegisterDescription annexXLII{
    .windowClass = "TFrmDigXLII", .heading = heading("XLII"), .chain = "CdsXLII", .table = "ZEVAZ_ANX_XLII",
    .messageStyle = reg::MessageStyle::SystemBoxes, .key = reg::KeyRule::None, .keyField = QString(),
    .fields = {month(), entity(),
               {.field = "N_ITEM", .caption = "Item", .editor = Editor::Integer, .kind = ValueKind::Integer},
               textField("DOCUMENTO", "Documento", 255),
               {.field = "MOTIVO", .caption = "Motivo Ausência", .editor = Editor::Memo, .navigates = false}},
    .grid = {{"ENTIDADE", "Entidade"}, {"MES", "Mês"}, {"ANO", "Ano"}, {"N_ITEM", "Item"}, {"DOCUMENTO", "Documento"}},
    .required = monthAndEntity({{"N_ITEM", "Campo Item Obrigatório!"},
                                {"DOCUMENTO", "Campo Documento Obrigatório!"},
                                {"MOTIVO", "Campo Motivo Obrigatório!"}}),
    .lookups = {entityPick()},
    .centredOnOwner = true,
};

// The list contains ten descriptions, each a namespace-level object, so the pointers stay valid
// for the program's lifetime.
QList<const RegisterDescription*> entryDescriptions()
{
    return {&annexXXIII, &annexXXIV, &annexXXV,   &annexXXIX, &annexXXX,
            &annexXXXII, &annexXXXIII, &annexXXXIV, &annexXLI, &annexXLII};
}

QDialog* createEntryWindow(const RegisterDescription& description, QWidget* owner, reg::Environment& environment)
{
    // The form takes the owner as its parent, and the returned pointer is that form.
    auto* form = new reg::RegisterForm(description, environment, owner);
    if (hasMonth(description)) {
        // The month as two digits and the year of the client record, at every save.
        form->controller().setBeforePost([form, &environment](reg::RegisterData& row) {
            const std::optional<QString> month = storedMonth(row.value(QStringLiteral("MES")).asText());
            // On an invalid month the hook warns, moves the focus to MES and returns false,
            // leaving MES and ANO unwritten.
            if (!month) {
                msg::box(QStringLiteral("Campo Mês Inválido!"), QStringLiteral("Atenção"), msg::Icon::Warning);
                form->focusField(QStringLiteral("MES"));
                return false;
            }
            row.setValue(QStringLiteral("MES"), Value(*month));
            // The year is read again at every save, so a change to CADCLI.MEXER affects the rows
            // saved after it.
            row.setValue(QStringLiteral("ANO"), fiscalYear(environment.queries()));
            return true;
        });
    }
    if (description.field(QStringLiteral("CPF")))
        form->onLeave(QStringLiteral("CPF"), &checkCpf);
    return form;
}

} // namespace annex::entry
