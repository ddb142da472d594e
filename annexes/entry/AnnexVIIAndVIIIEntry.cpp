#include "annexes/entry/AnnexVIIAndVIIIEntry.h"

#include "annexes/entry/AnnexEntry.h"

#include "core/TextRoutines.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/Environment.h"
#include "registers/engine/RegisterForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <memory>

namespace annex::entry {

using contributions::Annex;
using contributions::Area;
using contributions::Areas;
using contributions::column;
using reg::RegisterForm;

namespace {

const QString entityLookup = QStringLiteral("ANEXO_ENTIDADE");
const QString amountFormat = QStringLiteral("#,0.00;-#,0.00");
const QString unknownEntity = QStringLiteral("???");

struct AreaTexts {
    const char* tab;
    const char* gridSuffix;
};
// Per area of contributions::Areas: its tab and the mark of its grid titles.
constexpr AreaTexts areaTexts[] = {
    {"Educação", "(Edu)"}, {"Saúde", "(Sau)"}, {"Fundef 60%", "(Fun)"}, {"Demais Segurados", "(Dem)"}};

// The eight values of an area: their captions (employer part, then employee
// part) and the words of their grid titles.
constexpr const char* valueCaptions[] = {
    "Saldo Anterior não Transferido", "Liquidado no Mês", "Transferido no Mês", "Saldo Devedor p/Mês seguinte",
    "Saldo Anterior não Recolhido",   "Retido no Mês",    "Recolhido no Mês",   "Saldo Devedor p/Mês seguinte"};
constexpr const char* gridWords[] = {
    "Saldo Ant. Patronal", "Liquidado Patronal", "Pago Patronal", "Saldo Dev. Patronal",
    "Saldo Ant. Servidor", "Liquidado Servidor", "Pago Servidor", "Saldo Dev. Servidor"};

reg::LookupDescription entityNameLookup()
{
    reg::LookupDescription l;
    l.name = entityLookup;
    l.pickWindow = QStringLiteral("TFrmLocEmpresa");
    l.pickSql = QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA");
    l.reads = {{QStringLiteral("empresa"), QStringLiteral("ENTIDADE")}};
    l.describe = [](const reg::LookupContext& c, const QString& code) -> std::optional<QString> {
        if (code.trimmed().isEmpty())
            return unknownEntity;
        return reg::entityName(c.queries, code);
    };
    return l;
}

// The opening balances of every area (VALOR1 and VALOR5).
QStringList openingFields()
{
    QStringList fields;
    for (const Area& area : Areas)
        fields << column(area, 1) << column(area, 5);
    return fields;
}

// Leaving the month edit: the openings are typed in month 01 only.
void switchOpenings(RegisterForm& form)
{
    const bool january = strZero(2, form.controlText(QStringLiteral("MES"))) == QLatin1String("01");
    for (const QString& field : openingFields())
        form.switchField(field, january);
}

// Leaving a value of an area's part: its closing = opening + movement - transfer.
void recomputeClosing(RegisterForm& form, const Area& area, int first)
{
    const Decimal closing = form.controlValue(column(area, first)).asDecimal()
        + form.controlValue(column(area, first + 1)).asDecimal() - form.controlValue(column(area, first + 2)).asDecimal();
    form.setFieldValue(column(area, first + 3), Value(closing.rescaled(2)));
}

// Entering edit mode: the closings are never typed; in annex VII the
// Education openings wait for the month edit to be left.
void enterEditStep(RegisterForm& form, Annex annex, QPushButton* fill)
{
    if (annex == Annex::VII) {
        form.switchField(column(Areas[0], 1), false);
        form.switchField(column(Areas[0], 5), false);
    }
    fill->setEnabled(true);
}

// The carried balances of the entity and year of the row just saved, saved
// on their own: a carry the database refuses is rolled back and the rows are
// read again, so that the grid shows what is stored.
void carryAfterSave(reg::Environment& environment, RegisterForm& form, Annex annex, const QString& entity,
                    const QString& year)
{
    reg::RegisterData& data = form.data();
    contributions::ContributionService(environment).carryBalances(annex, entity, year);
    if (data.save() != 0)
        data.reopen();
}

// "Preencher Valores Automaticamente".
void fillAutomatically(reg::Environment& environment, RegisterForm& form, Annex annex)
{
    reg::RegisterController& controller = form.controller();
    const QString monthText = form.controlText(QStringLiteral("MES"));
    const QString entity = form.controlText(QStringLiteral("ENTIDADE"));
    if (monthText.trimmed().isEmpty() || entity.trimmed().isEmpty()) {
        msg::showMessage(QStringLiteral("É Necessário informar Empresa e Periodo antes de Prosseguir!"));
        if (controller.mode() == reg::Mode::Edit)
            controller.cancel();
        controller.include();
        return;
    }
    const QString month = monthText.left(2);
    // A month outside the year has no liquidations to fill from; the database
    // would refuse its dates in its own words.
    if (!storedMonth(month)) {
        msg::box(QStringLiteral("Campo Mês Inválido!"), QStringLiteral("Atenção"), msg::Icon::Warning);
        form.focusField(QStringLiteral("MES"));
        return;
    }
    if (controller.mode() == reg::Mode::Edit)
        controller.cancel();
    contributions::ContributionService service(environment);
    service.fillMonth(annex, entity, month);
    reg::RegisterData& data = form.data();
    data.reopen();
    bool ok = false;
    const qlonglong code = entity.trimmed().toLongLong(&ok);
    data.recordSet().locate(QStringLiteral("ENTIDADE;MES;ANO"),
                            {ok ? Value(std::int64_t(code)) : Value(entity), Value(strZero(2, month)),
                             Value(service.fiscalYear())});
    form.showRecord();
    controller.alter();
}

QDialog* createWindow(Annex annex, QWidget* owner, reg::Environment& environment)
{
    // The window owns its description: its month check reads the fiscal year
    // through this environment and notes the entity and year of the row
    // being saved, whose balances are carried once it is saved.
    struct Saving {
        QString entity;
        QString year;
    };
    auto saving = std::make_shared<Saving>();
    auto description = std::make_shared<reg::RegisterDescription>(contributionsRegister(annex));
    description->required.append(
        {QStringLiteral("MES"), QStringLiteral("Campo Mês Obrigatório!"),
         [](const reg::RegisterView& view) {
             bool ok = false;
             view.controlText(QStringLiteral("MES")).trimmed().toInt(&ok);
             return ok;
         },
         [&environment, saving](reg::RegisterView& view) {
             // The month as two digits ("3" is kept "03"), the year the fiscal year.
             const int month = view.controlText(QStringLiteral("MES")).trimmed().toInt();
             view.setControlText(QStringLiteral("MES"), QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
             saving->entity = view.controlText(QStringLiteral("ENTIDADE")).trimmed();
             saving->year = contributions::ContributionService(environment).fiscalYear();
         }});
    description->required.append({QStringLiteral("MES"), QStringLiteral("Campo Mês Inválido!"),
                                  [](const reg::RegisterView& view) {
                                      return storedMonth(view.controlText(QStringLiteral("MES"))).has_value();
                                  }});
    auto* form = new RegisterForm(*description, environment, owner);
    // The description lives as long as the window.
    QObject::connect(form, &QObject::destroyed, [description] {});
    form->setWindowTitle(description->heading);

    auto* monthEdit = qobject_cast<QLineEdit*>(form->control(QStringLiteral("MES")));
    if (monthEdit)
        monthEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), monthEdit));
    if (QLabel* name = form->descriptionLabel(QStringLiteral("ENTIDADE")))
        name->setText(unknownEntity);   // no entity yet

    QPushButton* fill = form->addTopButton(QStringLiteral("Preencher Valores Automaticamente"), QStringLiteral("BtnPreencher"));
    QPushButton* criteria = form->addTopButton(QString(), QStringLiteral("BtnCriterios"));
    criteria->setIcon(form->style()->standardIcon(QStyle::SP_MessageBoxInformation));
    QObject::connect(criteria, &QPushButton::clicked, form,
                     [annex] { msg::showMessage(contributions::criteriaMessage(annex)); });
    QObject::connect(fill, &QPushButton::clicked, form,
                     [form, annex, &environment] { fillAutomatically(environment, *form, annex); });

    reg::RegisterController& controller = form->controller();
    // The row is kept under the fiscal year the month check took.
    controller.setBeforePost([saving](reg::RegisterData& data) {
        data.setValue(QStringLiteral("ANO"), Value(saving->year));
        return true;
    });
    controller.setAfterInclude([form, annex, fill] { enterEditStep(*form, annex, fill); });
    controller.setAfterAlter([form, annex, fill] { enterEditStep(*form, annex, fill); });
    controller.setAfterSave([form, annex, &environment, saving] {
        carryAfterSave(environment, *form, annex, saving->entity, saving->year);
    });

    form->onLeave(QStringLiteral("MES"), &switchOpenings);
    for (const Area& area : Areas) {
        for (const int first : {1, 5})
            for (int value = first; value < first + 3; ++value)
                form->onLeave(column(area, value), [&area, first](RegisterForm& f) { recomputeClosing(f, area, first); });
    }
    return form;
}

} // namespace

reg::RegisterDescription contributionsRegister(Annex annex)
{
    reg::RegisterDescription d;
    d.windowClass = annex == Annex::VII ? QStringLiteral("TFrmDigVII") : QStringLiteral("TFrmDigVIII");
    d.heading = annex == Annex::VII ? QStringLiteral("Digitação do Anexo VII - RPPS")
                                    : QStringLiteral("Digitação do Anexo VIII - RGPS INSS");
    d.caption = d.heading;
    d.chain = contributions::annexChain(annex);
    d.table = contributions::annexTable(annex);
    d.messageStyle = reg::MessageStyle::SystemBoxes;
    d.key = reg::KeyRule::Database;
    d.reopenAfterSave = true;
    d.fields = {
        {.field = "MES", .caption = "Mês", .maxLength = 2},
        {.field = "ENTIDADE", .caption = "Entidade", .editor = reg::Editor::RegisterCode,
         .kind = reg::ValueKind::Integer, .lookup = entityLookup},
    };
    d.grid = {{"ENTIDADE", "Entidade", true}, {"MES", "Mês", true}, {"ANO", "Ano", true}};
    for (std::size_t a = 0; a < Areas.size(); ++a) {
        const QString tab = QString::fromUtf8(areaTexts[a].tab);
        d.tabs << tab;
        for (int value = 1; value <= 8; ++value) {
            const QString field = column(Areas[a], value);
            const QString part = value <= 4 ? QStringLiteral("Patronal") : QStringLiteral("Servidores");
            d.fields.append({.field = field, .caption = QString::fromUtf8(valueCaptions[value - 1]),
                             .kind = reg::ValueKind::Amount, .readOnly = value == 4 || value == 8, .tab = tab,
                             .group = part, .hint = part, .displayFormat = amountFormat});
            d.grid.append({field, QString::fromUtf8(gridWords[value - 1]) + QLatin1Char(' ')
                                      + QString::fromLatin1(areaTexts[a].gridSuffix), true});
        }
    }
    d.required = {
        {"MES", "Campo Mês Obrigatório!"},
        {"ENTIDADE", "Campo Entidade Obrigatório!"},
    };
    d.lookups = {entityNameLookup()};
    return d;
}

QDialog* createAnnexVIIEntryWindow(QWidget* owner, reg::Environment& environment)
{
    return createWindow(Annex::VII, owner, environment);
}

QDialog* createAnnexVIIIEntryWindow(QWidget* owner, reg::Environment& environment)
{
    return createWindow(Annex::VIII, owner, environment);
}

} // namespace annex::entry
