/*
 * Describes the entity settings register and creates its window. It is an edit-only register over
 * TABEMPRESA: the entity's fields sit on one tab, and each office-holder role adds a tab of its
 * person's fields. The description is built once into a constant that every window shares. Each
 * window gets a leave step on every role's CPF edit, which warns about a CPF that is not valid and
 * puts the focus back on that edit. invalidCpfMessage is the check behind those steps.
 */
#include "registers/entity/EntitySettings.h"

#include "core/DocumentChecks.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/RegisterForm.h"

#include <QWidget>

namespace reg::entity {

namespace {

QList<ListItem> stateAbbreviations()
{
    QList<ListItem> items;
    // These are the 27 items of the "UF CRC" list, in the order shown, each holding its text only.
    for (const char* uf : {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                           "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"})
        items.append({QString::fromLatin1(uf), {}});
    return items;
}

// The role's columns besides the ones every office holder has.
QList<FieldDescription> extraFields(const OfficeHolderRole& role)
{
    // Only the CONT and ORDENA roles add columns; every other role gets none.
    if (role.suffix == QLatin1String("CONT"))
        return {{.field = "CRC_CONT", .caption = "CRC", .maxLength = 20},
                {.field = "UF_CRC_CONT", .caption = "UF CRC", .editor = Editor::List, .items = stateAbbreviations()}};
    // The registration number keeps Enter, Down and Up to itself.
    if (role.suffix == QLatin1String("ORDENA"))
        return {{.field = "MATR_ORDENA", .caption = "Matricula", .maxLength = 10, .navigates = false}};
    return {};
}

// The columns every office holder has, then the role's own.
QList<FieldDescription> roleFields(const OfficeHolderRole& role)
{
    // Each column's name comes from officeholders::column, built from the base and the role, and
    // every field goes on the role's tab.
    const auto text = [&role](const char* base, const char* caption, int width) {
        return FieldDescription{.field = officeholders::column(QString::fromLatin1(base), role), .caption = QString::fromUtf8(caption),
                                .maxLength = width, .tab = role.tab};
    };
    QList<FieldDescription> fields = {text("NOME_", "Nome", 40)};
    FieldDescription cpf = text("CPF_", "CPF", 14);
    cpf.editor = Editor::Masked;
    cpf.mask = QStringLiteral("000.000.000-00");
    fields << cpf << text("RG_", "RG", 15) << text("END_", "Endereço", 80) << text("FONE_", "Telefone", 13)
           << text("FILIACAO_", "Filiação", 255) << text("EMAIL_", "E-Mail", 30);
    if (role.hasPost)
        fields << text("CARGO_", "Cargo", 45);
    // The end year has no caption and sits beside the start year, so the two read as one "Mandato"
    // line of four-digit years.
    FieldDescription lastYear = text("FIMMANDATO_", "", 4);
    lastYear.besidePrevious = true;
    fields << text("INIMANDATO_", "Mandato", 4) << lastYear;
    // extraFields sets no tab, so each copy is moved onto the role's tab here.
    for (FieldDescription extra : extraFields(role)) {
        extra.tab = role.tab;
        fields << extra;
    }
    return fields;
}

const QString entityTab = QStringLiteral("Dados Entidade");

RegisterDescription makeDescription()
{
    // With editOnly, the form offers "Alterar" alone, so rows are only changed. The code field
    // EMPRESA comes first, so firstEditable starts at NOME.
    RegisterDescription d{
        .windowClass = "TFrmEntidade",
        .heading = "Configurações da Entidade",
        .chain = "CdsEntidade",
        .table = "TABEMPRESA",
        .messageStyle = MessageStyle::Settings,
        .key = KeyRule::None,
        .keyField = "EMPRESA",
        .fields = {
            {.field = "EMPRESA", .caption = "Cód.", .editor = Editor::Code, .kind = ValueKind::Integer, .tab = entityTab},
            {.field = "NOME", .caption = "Nome da Entidade", .maxLength = 80, .readOnly = true, .tab = entityTab},
            {.field = "CGC", .caption = "CNPJ", .maxLength = 18, .tab = entityTab},
            {.field = "ENDERECO", .caption = "Endereço", .maxLength = 60, .tab = entityTab},
            {.field = "BAIRRO", .caption = "Bairro", .maxLength = 60, .tab = entityTab},
            {.field = "CEP", .caption = "CEP", .maxLength = 9, .tab = entityTab},
            {.field = "FONE", .caption = "Telefone", .maxLength = 15, .tab = entityTab},
            {.field = "FAX", .caption = "FAX", .maxLength = 15, .tab = entityTab},
            {.field = "COD_TCE", .caption = "Código ZEV/AZ", .maxLength = 10, .tab = entityTab},
            {.field = "RESP_LIQUIDA", .caption = "Matric.Resp. Liquidação", .maxLength = 20, .tab = entityTab},
        },
        .grid = {{.field = "EMPRESA", .title = "Entidade"}, {.field = "NOME", .title = "Nome da Entidade"}},
        .caption = "Configurações da Entidade",
        .editOnly = true,
        .tabs = {entityTab},
    };
    // Role tabs follow the entity tab in the order roles() gives, and their fields follow the
    // entity fields in that same order.
    for (const OfficeHolderRole& role : officeholders::roles()) {
        d.tabs << role.tab;
        d.fields << roleFields(role);
    }
    return d;
}

// Leaving a role's CPF edit: a CPF that is not valid is said, and the focus
// goes back to the edit; the text stays as typed and may be saved.
void checkRoleCpf(RegisterForm& form, const OfficeHolderRole& role)
{
    // This is the same column name the leave step was registered under, so controlText reads this
    // role's CPF edit.
    const QString field = officeholders::column(QStringLiteral("CPF_"), role);
    if (const auto message = invalidCpfMessage(role, form.controlText(field))) {
        msg::box(*message, QStringLiteral("Atenção"), msg::Icon::Warning);
        form.focusField(field);
    }
}

} // namespace

std::optional<QString> invalidCpfMessage(const OfficeHolderRole& role, const QString& typed)
{
    // A text without digits (only the mask's literals) counts as no CPF at all.
    if (typed.trimmed().isEmpty() || isValidCpf(typed))
        return std::nullopt;
    // Non-empty text that isValidCpf rejects gets the role's own message, so each tab names its
    // office holder.
    return role.cpfMessage;
}

// RegisterForm keeps a reference to this description rather than a copy, so it has to outlive
// every window made from it.
const RegisterDescription entitySettingsRegister = makeDescription();

QDialog* createEntitySettingsWindow(QWidget* owner, Environment& environment)
{
    // The owner becomes the dialog's Qt parent, and the caller runs the returned dialog.
    auto* form = new RegisterForm(entitySettingsRegister, environment, owner);
    for (const OfficeHolderRole& role : officeholders::roles())
        form->onLeave(officeholders::column(QStringLiteral("CPF_"), role), [&role](RegisterForm& f) { checkRoleCpf(f, role); });
    return form;
}

} // namespace reg::entity
