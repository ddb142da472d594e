/*
 * Builds and runs the one configurable pick dialog. The constructor loads the rows once: from a
 * standard file when the configuration names one, otherwise through the row source. It then lays
 * out the title, the optional filter edit, the grid and the buttons. Typing into the filter edit
 * rebuilds a filter expression over the loaded rows, except in revenue mode, where every change
 * asks the row source for a fresh subset. After the dialog ends, chosen reads a column of the
 * grid's current row, and missingColumnMessage names the first expected column a standard file
 * lacks.
 */
#include "registers/pick/PickWindow.h"

#include "core/MissingStandardColumn.h"

#include "platform/data/Packet.h"
#include "platform/data/RecordSetModel.h"
#include "platform/text/SqlLiteral.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridRowDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QValidator>
#include <QVBoxLayout>

namespace reg::pick {

namespace {

// What is typed into the filter edit is shown and used in capitals.
class CapitalsValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Every input is accepted; the validator only rewrites it to upper case in place, so the edit
    // shows capitals and textChanged hands the capitalised text to applyFilter.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// The rows are loaded before buildUi because buildUi keeps only configured columns the rows really
// have and makes the first cell current.
PickWindow::PickWindow(const PickConfig& config, PickRowSource& rowSource, QWidget* parent)
    : QDialog(parent), m_rowSource(rowSource), m_config(config)
{
    // The first four characters of the class name are dropped and "Frm" is put in front, so
    // "TFrmPesquisar" gives the object name "FrmPesquisar".
    setObjectName(QStringLiteral("Frm") + config.windowClass.mid(4));
    // A non-empty standard file takes precedence: the statement is then not run at all.
    if (!config.standardFile.isEmpty())
        data::Packet::load(config.standardFile, m_rows);
    else
        m_rowSource.loadRows(m_rows, config.sql);
    // Only the search window asks for case-insensitive filtering; every other mode passes false.
    m_rows.setFilterOptions({.caseInsensitive = config.filter == FilterMode::TypeToFilter});
    buildUi();
}

PickWindow::~PickWindow() = default;

void PickWindow::buildUi()
{
    setWindowTitle(m_config.caption);
    // The dialog keeps its close button but loses the help and minimise/maximise buttons.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(m_config.heading, this);
    // The internal-pick window names its title label differently from all the other
    // configurations.
    title->setObjectName(m_config.windowClass == QLatin1String("TFrmLocInterno") ? QStringLiteral("LTitulo")
                                                                                  : QStringLiteral("LabTitulo"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    // In FilterMode::None no filter edit is made and m_filter stays null, so filterEdit() returns
    // null.
    if (m_config.filter != FilterMode::None) {
        auto* help = new QLabel(m_config.filterHelp, this);
        help->setObjectName(QStringLiteral("LabAjuda"));
        layout->addWidget(help);
        m_filter = new QLineEdit(this);
        m_filter->setObjectName(QStringLiteral("EdtFiltro"));
        layout->addWidget(m_filter);
        // Revenue text reaches the row source as typed; every other mode gets capitals.
        if (m_config.filter != FilterMode::Revenues)
            m_filter->setValidator(new CapitalsValidator(m_filter));
        connect(m_filter, &QLineEdit::textChanged, this, &PickWindow::applyFilter);
    }

    m_model = new data::RecordSetModel(&m_rows, this);
    // Configured columns that the loaded rows lack are dropped, not shown empty.
    QStringList fields;
    for (const PickColumn& c : m_config.columns)
        if (m_rows.fieldIndex(c.field) >= 0)
            fields << c.field;
    m_model->setColumns(fields);
    // Titles are applied after setColumns and looked up by field, so a dropped column is skipped
    // and an empty title keeps the model's own heading.
    for (const PickColumn& c : m_config.columns)
        if (!c.title.isEmpty() && m_model->columnOfField(c.field) >= 0)
            m_model->setColumnTitle(m_model->columnOfField(c.field), c.title);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new ui::GridRowDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The search window selects single cells, so the clicked cell decides the filter column; the
    // other modes select whole rows.
    m_grid->setSelectionBehavior(m_config.filter == FilterMode::TypeToFilter ? QAbstractItemView::SelectItems
                                                                               : QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { done(Accepted); });
    // m_column exists only in the search window, and chooseColumn, which writes to it, is reached
    // only through this connection.
    if (m_config.filter == FilterMode::TypeToFilter) {
        m_column = new QLabel(this);
        m_column->setObjectName(QStringLiteral("LabCampo"));
        layout->addWidget(m_column);
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid())
                        chooseColumn(current.column());
                });
    }
    // This runs after the currentChanged connection, so in the search window the first column
    // becomes the filter column before anything is typed.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Confirmar"), this);
    ok->setObjectName(QStringLiteral("BtnConfirmar"));
    auto* cancel = new QPushButton(m_config.closeCaption, this);
    cancel->setObjectName(QStringLiteral("BtnCancelar"));
    connect(ok, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(Rejected); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // A starting size that widenToColumns may enlarge.
    resize(640, 420);
    // Every column as wide as its heading and values, the window wider when
    // they need it, within the screen.
    ui::widenToColumns(this, m_grid);
}

void PickWindow::keyPressEvent(QKeyEvent* event)
{
    // With escapeCancels off, Esc is swallowed; otherwise QDialog handles it and rejects the
    // dialog.
    if (event->key() == Qt::Key_Escape && !m_config.escapeCancels) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PickWindow::chooseColumn(int modelColumn)
{
    // A model column that maps to no field leaves the previous filter column in place.
    const int field = m_model->fieldOfColumn(modelColumn);
    if (field < 0)
        return;
    const data::FieldDef& def = m_rows.field(field);
    m_filterColumn = def.name;
    // Integer columns match the typed number exactly; every other column contains the text.
    m_filterColumnIsInteger = data::isIntegerKind(def.kind);
    m_column->setText(QStringLiteral("Pesquisando por ") + def.name);
}

QString PickWindow::typedFilter(const QString& typed) const
{
    // An empty result tells applyFilter there is no column yet, and the rows stay unfiltered.
    if (m_filterColumn.isEmpty())
        return {};
    // The field name is wrapped in brackets, as in [NOME], before the comparison is added.
    const QString column = QLatin1Char('[') + m_filterColumn + QLatin1Char(']');
    if (m_filterColumnIsInteger)
        return column + QStringLiteral(" = ") + sql::quotedStr(typed);
    return column + QStringLiteral(" LIKE ") + sql::quotedStr(QLatin1Char('%') + typed + QLatin1Char('%'));
}

QString PickWindow::contractFilter(const QString& typed) const
{
    // This filter ignores the clicked column. Rows with an OBJETO field are contracts and match on
    // CODIGO or OBJETO; any other rows are amendments and match on TERMO or DESCRICAO.
    const QString pattern = sql::quotedStr(QLatin1Char('%') + typed + QLatin1Char('%'));
    if (m_rows.fieldIndex(QStringLiteral("OBJETO")) >= 0)
        return QStringLiteral("(CODIGO LIKE ") + pattern + QStringLiteral(") or (OBJETO LIKE ") + pattern + QLatin1Char(')');
    return QStringLiteral("(TERMO LIKE ") + pattern + QStringLiteral(") or (DESCRICAO LIKE ") + pattern + QLatin1Char(')');
}

void PickWindow::applyFilter(const QString& typed)
{
    // Revenue mode never filters locally: the rows are replaced with the subset for the typed
    // text, bound as parameters, even when the text is empty.
    if (m_config.filter == FilterMode::Revenues) {
        m_rowSource.loadRows(m_rows, revenueSubsetSql(typed), revenueSubsetParams(typed));
        return;
    }
    // The previous filter is cleared first, so emptying the edit shows every row again.
    m_rows.setFiltered(false);
    if (typed.isEmpty())
        return;
    const QString filter = m_config.filter == FilterMode::Contracts ? contractFilter(typed) : typedFilter(typed);
    if (filter.isEmpty())
        return;   // no column to filter yet
    try {
        m_rows.setFilter(filter);
        m_rows.setFiltered(true);
    } catch (const data::DataError&) {
        // A number typed into an integer column that is no number matches nothing.
        const QString column = QLatin1Char('[') + m_filterColumn + QLatin1Char(']');
        // No value can be both null and not null, so the grid shows no rows instead of keeping the
        // previous filter's rows.
        m_rows.setFilter(column + QStringLiteral(" IS NULL and ") + column + QStringLiteral(" IS NOT NULL"));
        m_rows.setFiltered(true);
    }
    // If filtering left no current cell, the first row becomes current, in the filter column when
    // it is shown or in column 0 otherwise.
    const int column = std::max(0, m_model->columnOfField(m_filterColumn));
    if (m_model->rowCount() > 0 && !m_grid->currentIndex().isValid())
        m_grid->setCurrentIndex(m_model->index(0, column));
}

Value PickWindow::chosen(const QString& column) const
{
    const QModelIndex current = m_grid->currentIndex();
    // With no current cell the first row is used, so OK on an untouched grid still returns a row;
    // with no rows the result is a null Value.
    const int row = current.isValid() ? current.row() : (m_model->rowCount() > 0 ? 0 : -1);
    if (row < 0 || m_rows.fieldIndex(column) < 0)
        return {};
    return m_rows.value(row, column);
}

QString PickWindow::missingColumnMessage(const QStringList& columns) const
{
    // Rows of the database never report a missing column.
    if (m_config.standardFile.isEmpty())
        return {};
    // Columns are checked in the caller's order, and only the first missing one is reported.
    for (const QString& column : columns)
        if (m_rows.fieldIndex(column) < 0)
            return missingStandardColumnMessage(m_config.standardFile, column);
    return {};
}

bool runPick(PickWindow& window)
{
    // Blocks until the dialog ends; only Accepted counts as OK.
    return window.exec() == QDialog::Accepted;
}

} // namespace reg::pick
