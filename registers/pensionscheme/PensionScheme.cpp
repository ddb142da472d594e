/*
 * Defines five register windows of the municipal pension scheme, all with KeyRule::None. Two of
 * them hold benefits and contribution rates tied to a law; the other three hold expenses, insured
 * payroll and resource origins per month. Every drop-down here goes through textItems, so the
 * stored value is the whole item text, such as "02-Fevereiro". The two law registers share a law
 * search on ANOLEI that fills both the number and the year. Their windows also get a leave handler
 * that holds the focus on a partly typed year, while the other three are plain RegisterForm
 * windows.
 */
#include "registers/pensionscheme/PensionScheme.h"

#include "registers/common/SearchWindowLookup.h"
#include "registers/common/TextItems.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/RegisterForm.h"

#include <QLineEdit>

namespace reg::pensionscheme {

namespace {

const QString lawSearch = QStringLiteral("LEI_PREVIDENCIA");

// The law pick beside "Ano Lei": number and year from the chosen law, then
// the focus on "Lei Número".
LookupDescription lawPick(const char* sql)
{
    // Picking a law copies its LEI_NUMERO unchanged and its lei_ano into ANOLEI. The order of the
    // list comes from the SQL each register passes in.
    LookupDescription l = searchWindowLookup(lawSearch, QStringLiteral("Pesquisar Leis"),
                                             QString::fromUtf8(sql),
                                             {{QStringLiteral("LEI_NUMERO"), QStringLiteral("LEI_NUMERO")},
                                              {QStringLiteral("lei_ano"), QStringLiteral("ANOLEI")}});
    // After the pick, the focus moves to the number field that the pick has just filled.
    l.focusAfterPick = QStringLiteral("LEI_NUMERO");
    return l;
}

// Drop-down items that store their whole text.
QList<ListItem> monthItems()
{
    return textItems({"01-Janeiro", "02-Fevereiro", "03-Março", "04-Abril", "05-Maio", "06-Junho", "07-Julho", "08-Agosto",
                      "09-Setembro", "10-Outubro", "11-Novembro", "12-Dezembro"});
}

QList<ListItem> entityKindItems()
{
    // The trailing empty string is an item of its own, stored as empty text.
    return textItems({"1-Prefeitura", "2-Câmara", "3-Previdência Social", "4-Assistência Social", "5-Educação/Ensino",
                      "6-Saúde", "7-Água e Esgoto", "8-Consórcio", "9-Associação", ""});
}

FieldDescription list(const char* field, const char* caption, int width, QList<ListItem> listItems)
{
    // The width becomes maxLength of the stored text: 15 for months, 30 or 40 for kinds.
    return {.field = field, .caption = caption, .editor = Editor::List, .maxLength = width, .items = std::move(listItems)};
}

FieldDescription lawNumberField()
{
    return {.field = "LEI_NUMERO", .caption = "Lei Número", .editor = Editor::Integer, .kind = ValueKind::Integer};
}

// Four digits or none: the edit takes digits only and keeps a year typed in part.
FieldDescription lawYearField()
{
    // The search on this field is lawSearch, the name that lawPick registers its lookup under.
    return {.field = "ANOLEI", .caption = "Ano Lei", .editor = Editor::PickCode, .maxLength = 4, .mask = "0000",
            .lookup = lawSearch};
}

FieldDescription managementUnitField()
{
    return {.field = "UGCODIGO", .caption = "Código da UG", .maxLength = 7};
}

const QString entityMissing = QStringLiteral("Campo Entidade Obrigatório!!!");

// Leaving "Ano Lei" with a year typed in part keeps the focus there.
void keepIncompleteYear(RegisterForm& form)
{
    // Only a QLineEdit control is checked; any other control, or no control, leaves the focus
    // where it goes.
    auto* edit = qobject_cast<QLineEdit*>(form.control(QStringLiteral("ANOLEI")));
    if (!edit)
        return;
    // Only digits are counted, so the mask's blanks do not add up. "20" has 2 digits, so the focus
    // returns to ANOLEI, while an empty edit or "2023" lets it leave.
    int digits = 0;
    for (const QChar c : edit->text())
        digits += c.isDigit() ? 1 : 0;
    if (digits > 0 && digits < 4)
        edit->setFocus(Qt::OtherFocusReason);
}

QDialog* lawWindow(const RegisterDescription& description, QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(description, environment, owner);
    // keepIncompleteYear runs whenever the focus leaves ANOLEI.
    form->onLeave(QStringLiteral("ANOLEI"), &keepIncompleteYear);
    return form;
}

} // namespace

// Benefits by kind and law. LawCheck is given the number and year fields, and a double click in
// the grid does not start an alteration.
const RegisterDescription benefitRegister{
    .windowClass = "TFrmPrevBeneficio", .heading = "Lançamento da Tabela Previdência Beneficio",
    .chain = "CdsPBeneficio", .table = "ZEVAZ_PREVBENEFICIO", .key = KeyRule::None,
    .fields = {
        entityField(),
        list("TIPOBENEFICIO", "Tipo de Beneficio", 30,
             textItems({"01-Salário Família", "02-Salário Maternidade", "03-Auxilio Funderal", "04-Auxílio Doença",
                        "36-Auxílio Natalidade", "37-Auxílio Reclusão", "38-Auxílio Creche", "39-Auxílio Invalidez",
                        "40-Auxílio Acidente", "41-Assistência Pré - Escolar"})),
        lawNumberField(),
        lawYearField(),
    },
    .grid = {{"EMPRESA", "Entidade"}, {"TIPOBENEFICIO", "Tipo Benefício"}, {"LEI_NUMERO", "Lei Número"},
             {"ANOLEI", "Ano Lei"}},
    .required = {
        {"EMPRESA", entityMissing},
        {"TIPOBENEFICIO", "Campo Tipo de Benefício Obrigatório!!!"},
        {"LEI_NUMERO", "Campo Lei Número Obrigatório!!!"},
        {"ANOLEI", "Campo Ano Lei Obrigatório!!!"},
    },
    .law = LawCheck{.numberField = "LEI_NUMERO", .yearField = "ANOLEI"},
    .lookups = {lawPick("SELECT * FROM ZEVAZ_LEI ORDER BY EMPRESA, lei_ano, LEI_NUMERO")},
    .doubleClickAlters = false,
};

// Contribution rates by kind and law. Unlike the benefit register, its LawCheck sets afterRequired
// to 4, and ALIQUOTA is the fifth required check.
const RegisterDescription contributionRegister{
    .windowClass = "TFrmPrevContribuicao", .heading = "Lançamento de Aliquota de Contribuição",
    .chain = "CdsPContribuicao", .table = "ZEVAZ_PREVCONTRIBUICAO", .key = KeyRule::None,
    .fields = {
        entityField(),
        list("TIPOCONTRIBUICAO", "Tipo de Contribuição", 30, textItems({"1-Patronal", "2-Servidor", "3-Inativo", "4-Pensionista"})),
        lawNumberField(),
        lawYearField(),
        amountField("ALIQUOTA", "Aliquota"),
    },
    .grid = {{"EMPRESA", "Entidade"}, {"TIPOCONTRIBUICAO", "Tipo Contribuição"}, {"LEI_NUMERO", "Lei Número"},
             {"ANOLEI", "Ano Lei"}, {"ALIQUOTA", "Aliquota"}},
    .required = {
        {"EMPRESA", entityMissing},
        {"TIPOCONTRIBUICAO", "Campo Tipo de Contribuição Obrigatório!!!"},
        {"LEI_NUMERO", "Campo Lei Número Obrigatório!!!"},
        {"ANOLEI", "Campo Ano Lei Obrigatório!!!"},
        {"ALIQUOTA", "Campo Aliquota Obrigatório!!!"},
    },
    // The rate is tested once the law has been found.
    .law = LawCheck{.numberField = "LEI_NUMERO", .yearField = "ANOLEI", .afterRequired = 4},
    .lookups = {lawPick("SELECT * FROM ZEVAZ_LEI ORDER BY EMPRESA,lei_ano, LEI_NUMERO")},
    .doubleClickAlters = false,
};

// Expenses by kind and reference month. There is no law and no date field; the month is stored as
// its item text.
const RegisterDescription expenseRegister{
    .windowClass = "TFrmPrevDespesa", .heading = "Lançamento de Despesa Realizadas",
    .chain = "CdsPDespesa", .table = "ZEVAZ_PREVDESPESA", .key = KeyRule::None,
    .fields = {
        entityField(),
        list("TIPODESPESA", "Tipo de Despesa", 30,
             textItems({"01-Proventos", "02-Pensões", "03-Outros Benef. Previdênciarios", "04-Despesa Administrativa",
                        "05-Despesa com Aplicações Financeiras", "06-Serviço de Calculo Atuarial",
                        "07-Consultoria e Assessoria Técnica", "08-Alocação de Sistemas", "09-Contribuição de Reservas",
                        "10-Pagto. Pessoal Vinculados ao RPPS"})),
        list("MES", "Mês de Referência", 15, monthItems()),
        amountField("VALOR", "Valor"),
    },
    .grid = {{"EMPRESA", "Entidade"}, {"TIPODESPESA", "Tipo Despesa"}, {"MES", "Mês Referência"},
             {"VALOR", "Valor da Despesa"}},
    .required = {
        {"EMPRESA", entityMissing},
        {"TIPODESPESA", "Campo Tipo de Despesa Obrigatório!!!"},
        {"MES", "Campo Mês de Referência Obrigatório!!!"},
        {"VALOR", "Campo Valor da Despesa Obrigatório!!!"},
    },
    .doubleClickAlters = false,
};

// Insured payroll by entity kind, payroll kind and month, with a management unit code of up to
// seven characters.
const RegisterDescription payrollRegister{
    .windowClass = "TFrmPrevFolha", .heading = "Lançamento de Folha Segurado",
    .chain = "CdsPFolha", .table = "ZEVAZ_PREVFOLHA", .key = KeyRule::None,
    .fields = {
        entityField(),
        list("TIPOENTIDADE", "Tipo Entidade", 30, entityKindItems()),
        list("TIPORFOLHA", "Tipo de Folha", 40, textItems({"1-Servidor", "2-Inativo", "3-Pensionista"})),
        list("MES", "Mês de Referência", 15, monthItems()),
        managementUnitField(),
        amountField("VALOR", "Valor"),
    },
    .grid = {{"EMPRESA", "Entidade"}, {"UGCODIGO", "UG"}, {"TIPOENTIDADE", "Tipo Entidade"}, {"TIPORFOLHA", "Tipo Folha"},
             {"MES", "Mês Referência"}, {"VALOR", "Valor"}},
    .required = {
        {"EMPRESA", entityMissing},
        {"TIPOENTIDADE", "Campo Tipo de Entidade Obrigatório!!!"},
        {"TIPORFOLHA", "Campo Tipo de Folha Obrigatório!!!"},
        {"MES", "Campo Mês de Referência Obrigatório!!!"},
        {"UGCODIGO", "Campo Código da UG Obrigatório!!!"},
        {"VALOR", "Campo Valor da Despesa Obrigatório!!!"},
    },
    .doubleClickAlters = false,
};

// Resource origins with both a date and a reference month. UGCODIGO comes last in the form but
// second in the grid.
const RegisterDescription resourceRegister{
    .windowClass = "TFrmPrevRecurso", .heading = "Lançamento de Origem do Recurso",
    .chain = "CdsPRecurso", .table = "ZEVAZ_PREVRECURSO", .key = KeyRule::None,
    .fields = {
        entityField(),
        list("TIPOENTIDADE", "Tipo Entidade", 30, entityKindItems()),
        list("TIPORECURSO", "Tipo de Recurso", 40,
             textItems({"1-Servidor", "2-Patronal", "3-Aplicação Financeira", "4-Recebimento Compensação Financeira",
                        "5-Recebimento Multas e Juros de Mora", "6-Parcelamento de Dívida"})),
        list("MES", "Mês de Referência", 15, monthItems()),
        dateField("DATA", "Data", {.calendar = true}),
        amountField("VALOR", "Valor"),
        managementUnitField(),
    },
    .grid = {{"EMPRESA", "Empresa"}, {"UGCODIGO", "UG"}, {"TIPOENTIDADE", "Tipo Entidade"}, {"TIPORECURSO", "Tipo Recurso"},
             {"DATA", "Data"}, {"MES", "Mês Referência"}, {"VALOR", "Valor"}},
    .required = {
        {"EMPRESA", entityMissing},
        {"TIPOENTIDADE", "Campo Tipo de Entidade Obrigatório!!!"},
        {"TIPORECURSO", "Campo Tipo de Recurso Obrigatório!!!"},
        {"MES", "Campo Mês de Referência Obrigatório!!!"},
        {"DATA", "Campo Data Obrigatório!!!"},
        {"VALOR", "Campo Valor da Despesa Obrigatório!!!"},
        {"UGCODIGO", "Campo Código da UG Obrigatório!!!"},
    },
    .doubleClickAlters = false,
};

// The law registers open through lawWindow, so the incomplete-year handler is attached.
QDialog* createBenefitWindow(QWidget* owner, Environment& environment)
{
    return lawWindow(benefitRegister, owner, environment);
}

QDialog* createContributionWindow(QWidget* owner, Environment& environment)
{
    return lawWindow(contributionRegister, owner, environment);
}

// Plain forms, since these registers have no law year to guard.
QDialog* createExpenseWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(expenseRegister, environment, owner);
}

QDialog* createPayrollWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(payrollRegister, environment, owner);
}

QDialog* createResourceWindow(QWidget* owner, Environment& environment)
{
    return new RegisterForm(resourceRegister, environment, owner);
}

} // namespace reg::pensionscheme
