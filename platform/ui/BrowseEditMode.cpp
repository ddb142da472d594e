#include "platform/ui/BrowseEditMode.h"

#include "platform/ui/Colors.h"
#include "platform/ui/ControlTag.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace ui {
namespace {

enum class Mode { Browse, Edit };

constexpr int tagKeep = 99;       // edits the edit mode leaves as they are
constexpr int tagInverted = 2;    // grids and buttons that work the other way round
constexpr int tagGridFace = 55;   // grids painted in the button colour when enabled
constexpr int tagGridKeep = 77;   // grids the edit mode leaves as they are

QColor windowColor() { return QApplication::palette().color(QPalette::Base); }
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }
QColor grey() { return fromWindowsColor(colors::browseGrey); }
QColor gridColor() { return fromWindowsColor(colors::gridOdd); }

void paint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    if (qobject_cast<QComboBox*>(w))
        p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

// Enabled in edit mode and painted in the window colour, disabled and grey in browse mode.
void dataControl(QWidget* w, Mode mode)
{
    const bool edit = mode == Mode::Edit;
    w->setEnabled(edit);
    paint(w, edit ? windowColor() : grey());
}

void clearText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->clear();
}

void grid(QWidget* w, Mode mode)
{
    const int tag = tagOf(w);
    if (mode == Mode::Browse) {
        if (tag == tagInverted) {
            w->setEnabled(false);
            paint(w, buttonFace());
        } else {
            w->setEnabled(true);
            paint(w, tag == tagGridFace ? buttonFace() : gridColor());
        }
        return;
    }
    if (tag == tagGridKeep)
        return;
    if (tag == tagInverted) {
        w->setEnabled(true);
        paint(w, gridColor());
    } else {
        w->setEnabled(false);
        paint(w, tag == tagGridFace ? gridColor() : buttonFace());
    }
}

void pushButton(QPushButton* b, Mode mode)
{
    const QString name = b->objectName().toUpper();
    const bool okCancel = name == QLatin1String("BTNOK") || name == QLatin1String("BTNCANCEL");
    const bool inverted = tagOf(b) == tagInverted;
    // Browse mode enables the buttons that start an action and disables
    // OK/Cancel; edit mode the reverse; tag 2 turns either round.
    bool enabled = (mode == Mode::Browse) != okCancel;
    if (inverted)
        enabled = !enabled;
    b->setEnabled(enabled);
}

// Parts of composite controls (the line edit of a spin box or combo box, the
// editors and scroll buttons of views, tab bars and calendars) belong to their
// control and are never touched on their own.
bool insideComposite(const QWidget* w, const QWidget* form)
{
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTextEdit*>(p)
            || qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QLineEdit*>(p))
            return true;
    }
    return false;
}

void lineEdit(QLineEdit* e, Mode mode)
{
    const bool keep = tagOf(e) == tagKeep;
    if (isDataBound(e)) {
        if (mode == Mode::Edit && keep)
            return;
        dataControl(e, mode);
        return;
    }
    const bool masked = !e->inputMask().isEmpty();
    if (mode == Mode::Edit && keep && !masked)
        return;
    dataControl(e, mode);
    e->clear();
}

void memo(QWidget* m, Mode mode)
{
    if (isDataBound(m)) {
        dataControl(m, mode);
        return;
    }
    if (tagOf(m) == tagKeep)
        return;
    dataControl(m, mode);
    clearText(m);
}

void apply(QWidget* w, Mode mode)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        lineEdit(e, mode);
    } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
        memo(w, mode);
    } else if (qobject_cast<QDateTimeEdit*>(w)) {
        if (!(mode == Mode::Edit && tagOf(w) == tagKeep))
            dataControl(w, mode);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        dataControl(c, mode);
        if (mode == Mode::Browse && !isDataBound(c))
            c->setCurrentIndex(-1);
    } else if (qobject_cast<QAbstractSpinBox*>(w)) {
        if (isDataBound(w))
            dataControl(w, mode);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QToolButton*>(w)
               || (qobject_cast<QGroupBox*>(w) && isDataBound(w))) {
        w->setEnabled(mode == Mode::Edit);
    } else if (qobject_cast<QTableView*>(w)) {
        grid(w, mode);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        pushButton(b, mode);
    }
}

void applyMode(QWidget* form, Mode mode)
{
    if (!form)
        return;
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!insideComposite(w, form))
            apply(w, mode);
    }
}

} // namespace

void enterBrowseMode(QWidget* form)
{
    applyMode(form, Mode::Browse);
}

void enterEditMode(QWidget* form)
{
    applyMode(form, Mode::Edit);
}

} // namespace ui
