// The public-bond windows of the manual-entries menu.
#include "platform/data/DataError.h"
#include "platform/data/RecordSet.h"
#include "registers/engine/Environment.h"
#include "registers/engine/RegisterForm.h"
#include "registers/pensionfund/PublicBonds.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace reg::pensionfund {

namespace {

const QString bondNumberField = QStringLiteral("NUMTITULO");
const QString authorisationField = QStringLiteral("NUMAUT");

// Edits that take the keys 0 to 9 only.
void acceptDigitsOnly(RegisterForm& form, std::initializer_list<const char*> fields)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (const char* field : fields)
        if (auto* edit = qobject_cast<QLineEdit*>(form.control(QString::fromLatin1(field))))
            edit->setValidator(new QRegularExpressionValidator(digits, edit));
}

void padNumberOnLeave(RegisterForm& form, const QString& field)
{
    form.onLeave(field, [field](RegisterForm& f) { f.setControlText(field, paddedBondNumber(f.controlText(field))); });
}

// An interest edit left blank shows "0,00".
void zeroInterestOnLeave(RegisterForm& form, const QString& field)
{
    form.onLeave(field, [field](RegisterForm& f) {
        if (f.controlText(field).trimmed().isEmpty())
            f.setControlText(field, QStringLiteral("0,00"));
    });
}

// The first showing of the bond window brings the stored type names in line
// with the type file, after the type list was built from it.
class TypeNameRefresh final : public QObject {
public:
    TypeNameRefresh(RegisterForm& form, Environment& environment)
        : QObject(&form), m_environment(environment)
    {
        form.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_done) {
            m_done = true;
            watched->removeEventFilter(this);
            refresh();
        }
        return false;
    }

private:
    void refresh()
    {
        const QString folder = m_environment.standardFilesFolder();
        if (folder.isEmpty())
            return;
        StandardFiles files(folder);
        try {
            refreshBondTypeNames(m_environment, files.file(QStringLiteral("TIPO_TITULO_PUBLICO.XML")));
        } catch (const std::exception&) {
            // The type list has reported an unreadable file; the names stay
            // as stored until the window is shown with a readable one.
        }
    }

    Environment& m_environment;
    bool m_done = false;
};

} // namespace

QDialog* createBondWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(bondRegister, environment, owner);
    acceptDigitsOnly(*form, {"ANO", "CODIF"});
    padNumberOnLeave(*form, bondNumberField);
    zeroInterestOnLeave(*form, QStringLiteral("TAXAJURO"));
    zeroInterestOnLeave(*form, QStringLiteral("TAXAJUROOPE"));
    // The entity is looked for again when the year is left.
    form->onLeave(QStringLiteral("ANO"), [](RegisterForm& f) { f.codeEditLeft(QStringLiteral("ENTIDADE")); });
    new TypeNameRefresh(*form, environment);
    form->controller().setBeforePost([form](RegisterData& data) {
        nameBondType(*form, data);
        return true;
    });
    return form;
}

QDialog* createBondCustodianWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(bondCustodianRegister, environment, owner);
    acceptDigitsOnly(*form, {"ANO", "CODIGOTITULO", "CODIF"});
    return form;
}

QDialog* createBondDocumentWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(bondDocumentRegister, environment, owner);
    acceptDigitsOnly(*form, {"ANO", "CODIGOTITULO"});
    return form;
}

QDialog* createBondMovementWindow(QWidget* owner, Environment& environment)
{
    auto* form = new RegisterForm(bondMovementRegister, environment, owner);
    acceptDigitsOnly(*form, {"ANO", "CODIGOTITULO"});
    padNumberOnLeave(*form, authorisationField);
    return form;
}

} // namespace reg::pensionfund
