// Register windows on the screen: the grid takes the height the window has
// left, eight rows of it at least (all of them when it has fewer), and the
// fields stand in columns side by side rather than push the grid or the
// buttons out of sight; a window of several registers puts its pages beside
// the master when the screen is too low for them below it.

#include "platform/messages/ScriptedMessageService.h"
#include "platform/ui/ScreenFit.h"
#include "registers/engine/FieldBuilders.h"
#include "registers/engine/MultiPartForm.h"
#include "registers/engine/PacketFileData.h"
#include "registers/engine/RegisterForm.h"
#include "tests/platform/ui/FittedScreen.h"
#include "tests/platform/ui/InSight.h"
#include "tests/registers/RegisterTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

const QRect laptopArea(0, 0, 1366, 728);
const QRect largeArea(0, 0, 1920, 1400);

// Registers over chains without a database: `rows` rows each, the key
// counting from 1 and a detail's link (CODMESTRE) from 1 to 3 in turn.
class LayoutEnvironment final : public reg::Environment {
public:
    explicit LayoutEnvironment(int rows) : m_rows(rows) {}

    reg::RegisterData& dataFor(const reg::RegisterDescription& description) override
    {
        QList<data::FieldDef> fields{data::FieldDef::integer(QStringLiteral("CODIGO"))};
        for (const reg::FieldDescription& f : description.fields)
            if (f.field != QLatin1String("CODIGO"))
                fields << (f.kind == reg::ValueKind::Integer ? data::FieldDef::integer(f.field)
                                                               : data::FieldDef::text(f.field, 30));
        auto chain = std::make_unique<regtest::FakeChain>(fields);
        for (int r = 0; r < m_rows; ++r) {
            QList<Value> values{Value(r + 1)};
            for (int c = 1; c < fields.size(); ++c)
                values << (fields[c].name == QLatin1String("CODMESTRE") ? Value(r % 3 + 1)
                                                                         : Value(QStringLiteral("valor %1").arg(r + 1)));
            chain->rs.appendRecord(values);
        }
        m_chains.push_back(std::move(chain));
        return *m_chains.back()->data;
    }
    reg::QueryRunner& queries() override { return reg::noQueries(); }
    void loadRows(data::RecordSet&, const QString&, const QList<Value>&) override {}
    QString standardFilesFolder() override { return {}; }

private:
    int m_rows;
    std::vector<std::unique_ptr<regtest::FakeChain>> m_chains;
};

// A register of `fields` text fields after its code; a detail's first field
// is its link to the master.
reg::RegisterDescription layoutRegister(const QString& heading, int fields, bool detail = false)
{
    reg::RegisterDescription r;
    r.windowClass = QStringLiteral("TFrmLayout");
    r.heading = heading;
    r.table = QStringLiteral("LAYOUT");
    r.fields = {{.field = "CODIGO", .caption = "Código", .editor = reg::Editor::Code, .kind = reg::ValueKind::Integer}};
    if (detail)
        r.fields.append(reg::integerField(QStringLiteral("CODMESTRE"), QStringLiteral("Mestre")));
    for (int i = 1; r.fields.size() <= fields; ++i)
        r.fields.append(reg::textField(QStringLiteral("CAMPO%1").arg(i), QStringLiteral("Campo número %1").arg(i), 30));
    return r;
}

// The program's fitting of every window to a screen of the given area.
struct Screen {
    testui::FittedScreen fitted;
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
    explicit Screen(const QRect& area) : fitted(area) {}
};

// The window lies in the area without a scrolling part, and every button and
// edit shown is whole in sight.
void expectWholeWindowInSight(QWidget* window, const QRect& area)
{
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    EXPECT_FALSE(ui::contentScrolls(window));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) && w->isVisibleTo(window)) {
            EXPECT_TRUE(testui::wholeInSight(w, window)) << w->objectName().toStdString();
        }
    }
}

// The grid shows at least eight rows whole, or all of them when it has fewer.
void expectRowsInSight(const QTableView* grid, const QWidget* window)
{
    const int rows = grid->model()->rowCount();
    EXPECT_GE(testui::rowsInSight(grid, window), std::min(rows, reg::RegisterForm::gridRowsKept))
        << "of " << rows << " rows";
}

// The field's control and caption in the order of the fields: down each
// column, then down the next one to its right.
void expectFieldsInOrder(reg::RegisterForm& form, const reg::RegisterDescription& description)
{
    QPoint previous(-1, -1);
    for (const reg::FieldDescription& f : description.fields) {
        const QPoint at = form.control(f.field)->mapTo(&form, QPoint(0, 0));
        EXPECT_TRUE(at.x() > previous.x() || (at.x() == previous.x() && at.y() > previous.y()))
            << f.field.toStdString() << " at " << at.x() << "," << at.y();
        previous = at;
    }
}

} // namespace

TEST(RegisterFormLayout, TheGridKeepsItsRowsInSightAndTheFieldsTakeColumnsOnlyWhenTheyMust)
{
    struct Case {
        const char* what;
        QRect area;
        int fields, rows;
        bool columns;   // the fields in more than one column
    };
    const Case cases[] = {
        {"many fields, many rows, laptop", laptopArea, 18, 40, true},
        {"many fields, few rows, laptop", laptopArea, 18, 3, true},
        {"few fields, laptop", laptopArea, 4, 40, false},
        {"many fields, large screen", largeArea, 18, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen(c.area);
        LayoutEnvironment environment(c.rows);
        const reg::RegisterDescription description = layoutRegister(QStringLiteral("Cadastro"), c.fields);
        reg::RegisterForm form(description, environment);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.fieldColumns() > 1, c.columns) << form.fieldColumns() << " columns";
        expectRowsInSight(form.grid(), &form);
        expectWholeWindowInSight(&form, c.area);
        expectFieldsInOrder(form, description);
        // Many rows: the grid takes the screen's height, not a fixed share.
        if (c.rows > 30) {
            EXPECT_EQ(form.frameGeometry().height(), c.area.height());
        }
    }
}

TEST(RegisterFormLayout, AWindowOfSeveralRegistersPutsItsPagesBesideTheMasterWhenTheScreenIsTooLow)
{
    struct Case {
        const char* what;
        QRect area;
        bool sideBySide;
    };
    for (const Case& c : {Case{"laptop", laptopArea, true}, Case{"large screen", largeArea, false}}) {
        SCOPED_TRACE(c.what);
        Screen screen(c.area);
        LayoutEnvironment environment(15);
        const reg::RegisterDescription master = layoutRegister(QStringLiteral("Inscrição"), 7);
        const reg::RegisterDescription first = layoutRegister(QStringLiteral("Baixa"), 8, true);
        const reg::RegisterDescription second = layoutRegister(QStringLiteral("Execução"), 6, true);
        reg::MultiPartForm form(QStringLiteral("ZUV - UZ"),
                                {{.description = &master},
                                 {.description = &first, .page = QStringLiteral("Baixa"), .linkField = QStringLiteral("CODMESTRE")},
                                 {.description = &second, .page = QStringLiteral("Execução"),
                                  .linkField = QStringLiteral("CODMESTRE")}},
                                environment);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.partsSideBySide(), c.sideBySide);
        const QRect masterAt(form.part(0).mapTo(&form, QPoint(0, 0)), form.part(0).size());
        const QRect pagesAt(form.pages()->mapTo(&form, QPoint(0, 0)), form.pages()->size());
        EXPECT_EQ(pagesAt.left() > masterAt.right(), c.sideBySide);
        EXPECT_EQ(pagesAt.top() > masterAt.bottom(), !c.sideBySide);
        EXPECT_EQ(form.pages()->currentIndex(), 0);
        // Each page in front in turn: its grid and its "Gravar" in sight
        // with the master's.
        for (int page = 0; page < form.pages()->count(); ++page) {
            SCOPED_TRACE(page);
            form.pages()->setCurrentIndex(page);
            QApplication::processEvents();
            expectRowsInSight(form.part(0).grid(), &form);
            expectRowsInSight(form.part(page + 1).grid(), &form);
            EXPECT_EQ(form.part(page + 1).button(QStringLiteral("BtnConfirmar"))->text(), QStringLiteral("Gravar"));
            expectWholeWindowInSight(&form, c.area);
        }
    }
}
