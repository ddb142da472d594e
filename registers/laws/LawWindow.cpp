// The law window of the manual-entries menu.
#include "core/ErrorHandler.h"
#include "platform/data/RecordSet.h"
#include "platform/messages/MessageService.h"
#include "registers/common/RecordSetSorting.h"
#include "registers/engine/Environment.h"
#include "registers/engine/RegisterForm.h"
#include "registers/engine/StandardFiles.h"
#include "registers/laws/LawRegister.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace reg::laws {

namespace {

// The nature list from the standard file (nothing when no folder is configured:
// the user has been told).
void fillNatures(RegisterForm& form, Environment& environment)
{
    auto* list = qobject_cast<QComboBox*>(form.control(QStringLiteral("NATUREZA")));
    list->clear();
    list->setMaxVisibleItems(20);
    const QString folder = environment.standardFilesFolder();
    if (folder.isEmpty())
        return;
    StandardFiles files(folder);
    for (const ListItem& item : natureItems(files.file(natureFile)))
        list->addItem(item.text, item.storedValue());
    list->setCurrentIndex(-1);
}

// "Alterar": the entity of a saved law does not change; the sphere comes first.
void afterAlter(RegisterForm& form)
{
    if (form.controller().mode() != Mode::Edit || form.controller().isNewRow())
        return;
    form.control(QStringLiteral("EMPRESA"))->setEnabled(false);
    if (QToolButton* pick = form.pickButton(QStringLiteral("EMPRESA")))
        pick->setEnabled(false);
    form.focusField(QStringLiteral("ESFERA"));
}

// Leaving the amended law's year.
void amendedLawLeft(RegisterForm& form, QueryRunner& queries)
{
    auto* year = qobject_cast<QLineEdit*>(form.control(QStringLiteral("LEI_ANOALT")));
    switch (checkAmendedLaw(queries, form.controlText(QStringLiteral("LEI_NUMEROALT")), year->text())) {
    case AmendedLaw::NotAsked:
    case AmendedLaw::Found:
        return;
    case AmendedLaw::YearMissing:
        msg::showMessage(amendedYearMissing);
        form.focusField(QStringLiteral("LEI_ANOALT"));
        return;
    case AmendedLaw::NotFound:
        msg::showMessage(amendedLawNotFound);
        year->clear();
        form.focusField(QStringLiteral("LEI_NUMEROALT"));
        return;
    }
}

} // namespace

QDialog* createLawWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(lawRegister, environment, owner);
    QueryRunner& queries = environment.queries();
    addLawChecks(form->controller(), queries);
    try {
        fillNatures(*form, environment);
    } catch (...) {
        delete form;
        throw;
    }

    QObject::connect(form->button(QStringLiteral("BtnAlterar")), &QPushButton::clicked, form,
                     [form] { afterAlter(*form); });
    QObject::connect(form->grid(), &QTableView::doubleClicked, form, [form] { afterAlter(*form); });

    // Leaving the tender-limit code looks the entity up, as leaving the entity does.
    form->onLeave(QStringLiteral("LIMLIC_COD"), [](RegisterForm& f) { f.codeEditLeft(QStringLiteral("EMPRESA")); });
    form->onLeave(QStringLiteral("LEI_ANOALT"), [&queries](RegisterForm& f) { amendedLawLeft(f, queries); });

    QPushButton* import = form->addTopButton(QStringLiteral("Importar"), QStringLiteral("BtnImportar"));
    QObject::connect(import, &QPushButton::clicked, form, [form, &environment] {
        try {
            importLaws(form->data(), [&environment](data::RecordSet& rows, const QString& sql) {
                environment.loadRows(rows, sql);
            });
        } catch (...) {
            errors::handleUncaught(std::current_exception());
        }
        form->showRecord();
    });

    installRegisterGridSorting(*form, lawRegister);
    return form;
}

} // namespace reg::laws
