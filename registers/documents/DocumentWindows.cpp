// The document windows of the manual-entries menu.
#include "platform/messages/MessageService.h"
#include "registers/common/RecordSetSorting.h"
#include "registers/documents/Documents.h"
#include "registers/engine/Environment.h"
#include "registers/engine/RegisterForm.h"
#include "registers/pick/PickConfig.h"
#include "registers/pick/PickWindow.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace reg::documents {

namespace {

// qobject_cast gives null when the control is not a QComboBox. Every field passed here is declared
// with Editor::List, and the callers use the result directly.
QComboBox* list(RegisterForm& form, const char* field)
{
    return qobject_cast<QComboBox*>(form.control(QString::fromLatin1(field)));
}

// The gazette number and page follow the publication type, the reference
// date the load type; only while a row is edited (in browse mode every
// control is off).
void applyDocumentRules(RegisterForm& form)
{
    // In browse mode the function returns without switching anything, so calls from grid clicks or
    // list changes outside editing have no effect.
    if (form.controller().mode() != Mode::Edit)
        return;
    // Type text starting with 1 to 4 turns the gazette number and page on; "5 - Outros" or an
    // empty list turns both off.
    const bool gazette = publicationHasGazette(form.controlText(QStringLiteral("DDP_TIPOPUBLICACAO")));
    form.switchField(QStringLiteral("DDP_NUMDIARIO"), gazette);
    form.switchField(QStringLiteral("DDP_PAGINA"), gazette);
    // Only the immediate-send load type turns on DATA_TEMP; a new row with TIPO cleared leaves it
    // off.
    form.switchField(QStringLiteral("DATA_TEMP"), loadTypeHasReferenceDate(form.controlText(QStringLiteral("TIPO"))));
}

// The amendment pick of the contract typed: its amendments; on OK the
// amendment goes into the row and the focus to the file name.
void pickAmendment(RegisterForm& form, Environment& environment)
{
    // The typed contract is used both in the window title and as the pick's argument, so an empty
    // contract still opens the pick.
    const QString contract = form.controlText(QStringLiteral("CONTRATO"));
    const pick::PickConfig config =
        pick::contractPick(QStringLiteral("Pesquisa Aditivos do Contrato: ") + contract, 2, contract);
    pick::PickWindow window(config, environment, &form);
    // When the pick is cancelled, neither the row nor the focus changes.
    if (!pick::runPick(window))
        return;
    form.setFieldValue(QStringLiteral("TERMO"), window.chosen(QStringLiteral("TERMO")));
    form.focusField(QStringLiteral("ARQPDF"));
}

} // namespace

QDialog* createDocumentModelWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(documentModelRegister, environment, owner);
    QComboBox* types = list(*form, "CODIGO_TCE");
    // CODIGO_TCE is unbound, so the value written before each post comes from the combo box. With
    // no item chosen (index -1) or the "00" item, courtTypeOf gives null. The hook returns true in
    // every case.
    form->controller().setBeforePost([types](RegisterData& data) {
        data.setValue(QStringLiteral("CODIGO_TCE"),
                      courtTypeOf(types->currentIndex() < 0 ? QString() : types->currentText(),
                                  types->currentData().toString()));
        return true;
    });
    // Moving through the grid with the keys shows each row's type too.
    QObject::connect(form->grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, form, [form] {
        // The unbound type list is refreshed to the current row only while browsing, so an edit in
        // progress keeps its choice.
        if (form->controller().mode() == Mode::Browse)
            form->refreshUnboundLists();
    });
    return form;
}

QDialog* createMiscDocumentWindow(QWidget* owner, Environment& environment)
{
    // A miscellaneous-document window has several hooks: a warning before an include, cleared
    // lists after an include, refreshed lists after an alter, the period check, and a post hook
    // that stores empty period choices as null.
    auto* form = new RegisterForm(miscDocumentRegister, environment, owner);
    RegisterController& controller = form->controller();
    controller.setBeforeInclude(
        [] { msg::box(manualInclusionWarning(), QStringLiteral("Informação"), msg::Icon::Information); });
    controller.setAfterInclude([form] {
        // Index -1 leaves the four unbound lists with no choice, so a new row does not inherit the
        // previous row's entries. The rules then run with empty texts, which turns the gazette
        // fields and DATA_TEMP off.
        for (const char* field : {"TDD_CODIGO", "LCPUBL_CODIGO", "DDP_TIPOPUBLICACAO", "TIPO"})
            list(*form, field)->setCurrentIndex(-1);
        applyDocumentRules(*form);
    });
    controller.setAfterAlter([form] {
        // The lists are refreshed first so that the rules read the altered row's stored types
        // rather than stale texts.
        form->refreshUnboundLists();
        applyDocumentRules(*form);
    });
    controller.addCheck([](const RegisterView& view) {
        return periodCheck(view.controlText(QStringLiteral("TDD_CODIGO")), view.controlText(QStringLiteral("TIPO_PERIODO")),
                           view.controlText(QStringLiteral("NRO_PERIODO")));
    });
    // The empty items of the period lists empty the row's period.
    controller.setBeforePost([form](RegisterData& data) {
        // The period lists' items carry empty codes, so the control's text is stored: "Bim" is
        // stored as text, and the empty item becomes a null value.
        for (const char* field : {"TIPO_PERIODO", "NRO_PERIODO"}) {
            const QString chosen = form->controlText(QString::fromLatin1(field)).trimmed();
            data.setValue(QString::fromLatin1(field), chosen.isEmpty() ? Value() : Value(chosen));
        }
        return true;
    });
    // Clicking a row reapplies the rules; this matters only in edit mode.
    QObject::connect(form->grid(), &QTableView::clicked, form, [form] { applyDocumentRules(*form); });
    for (const char* field : {"TIPO", "DDP_TIPOPUBLICACAO"})
        QObject::connect(list(*form, field), &QComboBox::currentIndexChanged, form, [form] { applyDocumentRules(*form); });
    // A saved document closes the window.
    QPushButton* confirm = form->button(QStringLiteral("BtnConfirmar"));
    // This closes only when the form is back in Browse mode after the click; while the row is
    // still being edited, the window stays open.
    QObject::connect(confirm, &QPushButton::clicked, form, [form] {
        if (form->controller().mode() == Mode::Browse)
            form->controller().close();
    });
    installRegisterGridSorting(*form, miscDocumentRegister);
    return form;
}

QDialog* createContractFollowUpWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(contractFollowUpRegister, environment, owner);
    QueryRunner& queries = environment.queries();
    // The check and the pick handler keep references to the environment and its query runner, so
    // the environment must outlive the window.
    form->controller().addCheck([&queries](const RegisterView& view) { return followUpCheck(view, queries); });
    form->onLeave(QStringLiteral("TERMO"), [](RegisterForm& f) {
        // Only an empty amendment is filled in, derived from the contract; a typed amendment is
        // kept.
        if (f.controlText(QStringLiteral("TERMO")).isEmpty())
            f.setFieldValue(QStringLiteral("TERMO"), Value(contractItselfAmendment(f.controlText(QStringLiteral("CONTRATO")))));
    });
    // The TERMO pick button opens the amendment pick for the contract typed at that moment.
    QObject::connect(form->pickButton(QStringLiteral("TERMO")), &QToolButton::clicked, form,
                     [form, &environment] { pickAmendment(*form, environment); });
    return form;
}

} // namespace reg::documents
