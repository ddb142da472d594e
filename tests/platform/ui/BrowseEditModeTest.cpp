/*
 * Tests enterBrowseMode and enterEditMode on a small form whose widgets differ by class, by tag,
 * by name and by whether they carry dataFieldProperty. check() looks up each widget by name and
 * compares whether it is enabled, its Base colour when one is expected, and whether its text was
 * cleared. The edit-mode test first disables every widget and paints it red, so a widget still red
 * and disabled afterwards is one the mode left alone. The same build() layout feeds both tests, so
 * the two expectation lists can be read side by side.
 */
#include "platform/ui/BrowseEditMode.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ControlTag.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Expected Base colours; check() compares them with each widget's palette after a mode change.
const QColor grey = fromWindowsColor(0xE8E8E8);
const QColor gridColour = fromWindowsColor(0xE6EFEF);

// Read from the application palette when called, so they match the style the test runs under.
QColor white() { return QApplication::palette().color(QPalette::Base); }
QColor face() { return QApplication::palette().color(QPalette::Button); }

// A register window in miniature, every control named for what it is.
struct RegisterForm {
    QWidget form;
    template <typename W>
    W* add(const char* name, int tag = 0, const char* field = nullptr)
    {
        auto* w = new W(&form);
        w->setObjectName(QString::fromLatin1(name));
        setTag(w, tag);
        if (field)
            w->setProperty(dataFieldProperty, QString::fromLatin1(field));
        form.layout()->addWidget(w);
        return w;
    }
    // The layout is created first because add() calls form.layout() without a null check.
    RegisterForm() { new QVBoxLayout(&form); }
};

enum Text { Kept, Cleared };
struct Expect {
    const char* name;
    bool enabled;
    QColor colour;     // invalid: not painted
    Text text = Kept;
};

// Line edits inside spin boxes and combo boxes are those widgets' own editors, so they are skipped
// and keep their widgets' values.
void fillTexts(QWidget& form)
{
    for (auto* e : form.findChildren<QLineEdit*>()) {
        if (!qobject_cast<QSpinBox*>(e->parentWidget()) && !qobject_cast<QComboBox*>(e->parentWidget()))
            e->setText(QStringLiteral("11111111"));
    }
    for (auto* m : form.findChildren<QPlainTextEdit*>())
        m->setPlainText(QStringLiteral("texto"));
}

QString textOf(QWidget* w)
{
    // A masked edit's text keeps the mask's slashes even when nothing is typed, so these are
    // removed and an emptied date reads as empty.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->inputMask().isEmpty() ? e->text() : e->text().remove(QLatin1Char('/'));
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    // Widgets with no text give "-", which is never empty, so they always count as kept.
    return QStringLiteral("-");
}

void check(QWidget& form, const std::vector<Expect>& expected)
{
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(e.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isEnabled(), e.enabled);
        if (e.colour.isValid()) {
            EXPECT_EQ(w->palette().color(QPalette::Base), e.colour);
        }
        EXPECT_EQ(textOf(w).isEmpty(), e.text == Cleared);
    }
}

void setAllEnabled(QWidget& form, bool enabled)
{
    // Reaches every descendant, including the inner editors of spin boxes and combo boxes.
    for (QWidget* w : form.findChildren<QWidget*>())
        w->setEnabled(enabled);
}

// Names carry the prefixes and tags the modes look at: 99, 2, 55 and 77 are set on some widgets,
// and the "db" widgets are bound to fields.
void build(RegisterForm& f)
{
    f.add<QLineEdit>("dbeNome", 0, "NOME");
    f.add<QLineEdit>("dbeCodigo99", 99, "CODIGO");
    f.add<QLineEdit>("edBusca");
    f.add<QLineEdit>("edBusca99", 99);
    f.add<QLineEdit>("medData99", 99)->setInputMask(QStringLiteral("99/99/9999"));
    f.add<QPlainTextEdit>("memObs");
    f.add<QPlainTextEdit>("memObs99", 99);
    f.add<QPlainTextEdit>("dbmHistorico", 0, "HISTORICO");
    f.add<QDateEdit>("dtpInicio99", 99);
    f.add<QSpinBox>("dbsQtde", 0, "QTDE");
    f.add<QSpinBox>("spnLivre");
    f.add<QCheckBox>("chkAtivo");
    f.add<QToolButton>("sbPesquisa");
    f.add<QTableView>("grdLista");
    f.add<QTableView>("grdItens2", 2);
    f.add<QTableView>("grdFace55", 55);
    f.add<QTableView>("grdFixo77", 77);
    f.add<QPushButton>("BtnIncluir");
    f.add<QPushButton>("BtnSair2", 2);
    f.add<QPushButton>("BTNCANCEL");
    f.add<QPushButton>("BtnOk", 2);
}

} // namespace

TEST(BrowseEditMode, BrowseModeByKindTagAndName)
{
    RegisterForm f;
    build(f);
    auto* combo = f.add<QComboBox>("cbTipo");
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo->setCurrentIndex(1);
    auto* dbCombo = f.add<QComboBox>("dbcTipo", 0, "TIPO");
    dbCombo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    dbCombo->setCurrentIndex(1);
    fillTexts(f.form);
    setAllEnabled(f.form, true);

    enterBrowseMode(&f.form);

    // Bound edits keep their text while unbound ones are cleared; the memo with tag 99 and the
    // unbound spin box are left enabled. Grids stay enabled unless tagged 2, and the buttons split
    // by name and tag.
    check(f.form, {
        {"dbeNome", false, grey},
        {"dbeCodigo99", false, grey},
        {"edBusca", false, grey, Cleared},
        {"edBusca99", false, grey, Cleared},
        {"medData99", false, grey, Cleared},
        {"memObs", false, grey, Cleared},
        {"memObs99", true, QColor()},
        {"dbmHistorico", false, grey},
        {"dtpInicio99", false, grey},
        {"dbsQtde", false, grey},
        {"spnLivre", true, white()},
        {"chkAtivo", false, QColor()},
        {"sbPesquisa", false, QColor()},
        {"grdLista", true, gridColour},
        {"grdItens2", false, face()},
        {"grdFace55", true, face()},
        {"grdFixo77", true, gridColour},
        {"BtnIncluir", true, QColor()},
        {"BtnSair2", false, QColor()},
        {"BTNCANCEL", false, QColor()},
        {"BtnOk", true, QColor()},   // OK with tag 2 stays enabled
    });
    // The unbound combo loses its selection and is greyed, while the bound combo keeps index 1.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(combo->palette().color(QPalette::Base), grey);
    EXPECT_EQ(dbCombo->currentIndex(), 1);
    EXPECT_FALSE(dbCombo->isEnabled());
}

TEST(BrowseEditMode, EditModeIsTheReverseAndKeepsTags99And77)
{
    RegisterForm f;
    build(f);
    auto* combo = f.add<QComboBox>("cbTipo");
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo->setCurrentIndex(1);
    fillTexts(f.form);
    // Starting from all disabled and red shows which widgets edit mode changes: any it skips keep
    // red.
    setAllEnabled(f.form, false);
    QPalette marked = f.form.palette();
    marked.setColor(QPalette::Base, Qt::red);
    for (QWidget* w : f.form.findChildren<QWidget*>())
        w->setPalette(marked);

    enterEditMode(&f.form);

    // Widgets tagged 99, the grid tagged 77 and the unbound spin box stay disabled and red. Most
    // others flip from their browse state; grdFace55 stays disabled but is repainted.
    check(f.form, {
        {"dbeNome", true, white()},
        {"dbeCodigo99", false, Qt::red},
        {"edBusca", true, white(), Cleared},
        {"edBusca99", false, Qt::red},
        {"medData99", true, white(), Cleared},
        {"memObs", true, white(), Cleared},
        {"memObs99", false, Qt::red},
        {"dbmHistorico", true, white()},
        {"dtpInicio99", false, Qt::red},
        {"dbsQtde", true, white()},
        {"spnLivre", false, Qt::red},
        {"chkAtivo", true, QColor()},
        {"sbPesquisa", true, QColor()},
        {"grdLista", false, face()},
        {"grdItens2", true, gridColour},
        {"grdFace55", false, gridColour},
        {"grdFixo77", false, Qt::red},
        {"BtnIncluir", false, QColor()},
        {"BtnSair2", true, QColor()},
        {"BTNCANCEL", true, QColor()},
        {"BtnOk", false, QColor()},
    });
    // In edit mode the unbound combo keeps its selection, unlike in browse mode.
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->currentIndex(), 1);
}
