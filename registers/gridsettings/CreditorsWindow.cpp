// The creditor window ("Cadastro Geral"): names, codes, identifications and
// the already-sent mark of the creditors.
#include "platform/db/Connection.h"
#include "platform/ui/WindowHeading.h"
#include "registers/gridsettings/GridSettings.h"
#include "registers/gridsettings/GridSettingsSupport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reg::gridsettings {

namespace {

// Every column is editable. Only the code column refuses an emptied cell. The already-sent column
// edits through a drop-down whose items "S" and "N" are stored as typed.
const QList<SettingsColumn> columns = {
    {QStringLiteral("NOME"), QStringLiteral("Nome"), true},
    {.field = QStringLiteral("CODIF"), .title = QStringLiteral("Código"), .editable = true, .required = true},
    {QStringLiteral("INSMF"), QStringLiteral("Identificação"), true},
    {QStringLiteral("ENVIADO_TCE"), QStringLiteral("Já Enviado"), true, {QStringLiteral("S"), QStringLiteral("N")}},
};

// The filter's items and the column each one searches, as text (the code is
// an integer column). The pattern is cast so that the database does not take
// it for a value of the column (a one-character mark, a name of 60).
struct FilterItem {
    // The text shown in the "Filtrar por" combo. Its position in filterItems is the combo index
    // that listSql reads.
    QString item;
    // The WHERE clause appended to listStart, with a single placeholder for the search pattern.
    QString condition;
};
// The order of these items must match the combo's items, because listSql picks the condition by
// the combo's index.
const QList<FilterItem> filterItems = {
    {QStringLiteral("Nome"), QStringLiteral(" WHERE Nome like CAST(? AS VARCHAR(1000)) ")},
    {QStringLiteral("Codigo"), QStringLiteral(" WHERE CAST(Codif AS VARCHAR(11)) like CAST(? AS VARCHAR(1000)) ")},
    {QStringLiteral("Identificacao"), QStringLiteral(" WHERE InsMF like CAST(? AS VARCHAR(1000)) ")},
    {QStringLiteral("Situacao"), QStringLiteral(" WHERE ENVIADO_TCE like CAST(? AS VARCHAR(1000)) ")},
};

// The columns come in the same order as `columns`, so ORDER BY 1 in listSql sorts by NOME.
const QString listStart =
    QStringLiteral("SELECT NOME,         CODIF,                INSMF,        ENVIADO_TCE   FROM DESFOR ");

} // namespace

CreditorsWindow::CreditorsWindow(db::Connection& connection, QWidget* parent)
    : QDialog(parent), m_connection(connection), m_provider(connection, {}, QStringLiteral("DESFOR"))
{
    setObjectName(QStringLiteral("TFrmCadastroGeral"));
    const QString heading = QStringLiteral("Cadastro Geral");
    setWindowTitle(heading);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(heading, this));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filtrar por: "), this));
    m_filterColumn = new QComboBox(this);
    m_filterColumn->setObjectName(QStringLiteral("CbFiltro"));
    for (const FilterItem& f : filterItems)
        m_filterColumn->addItem(f.item);
    // No column is chosen at the start. Until the user picks one, listSql adds no WHERE, even when
    // text has been typed.
    m_filterColumn->setCurrentIndex(-1);
    filters->addWidget(m_filterColumn);
    filters->addWidget(new QLabel(QStringLiteral("Filtro: "), this));
    m_filterText = new QLineEdit(this);
    m_filterText->setObjectName(QStringLiteral("EdFiltro"));
    filters->addWidget(m_filterText, 1);
    m_filter = new QPushButton(QStringLiteral("Filtrar"), this);
    m_filter->setObjectName(QStringLiteral("BtnFiltrar"));
    // Not auto-default, so Enter does not press Filtrar on its own. The list is filtered only by a
    // click, or on the first show.
    m_filter->setAutoDefault(false);
    filters->addWidget(m_filter);
    layout->addLayout(filters);

    m_grid = new SettingsGrid(this);
    m_grid->setObjectName(QStringLiteral("Dbxml"));
    // The model reads m_creditors, which the provider fills. The grid owns the model.
    m_model = new SettingsGridModel(&m_creditors, columns, m_grid);
    showColumns(m_grid, m_model, columns);
    // The model starts with editing on. Any key, a double click or a click on a selected cell
    // opens an editable cell's editor at once, with no separate "Alterar" step.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_save = new QPushButton(QStringLiteral("Gravar"), this);
    m_save->setObjectName(QStringLiteral("BtnGravar"));
    m_save->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("Fechar"), this);
    m_close->setObjectName(QStringLiteral("BtnFechar"));
    m_close->setAutoDefault(false);
    bottom->addWidget(m_save);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);

    // Sorting by the grid's headers reorders m_creditors. The returned object is kept in m_sort
    // for the window's lifetime.
    m_sort = installModelGridSorting(m_grid, *m_model, m_creditors);
    connect(m_filter, &QPushButton::clicked, this, &CreditorsWindow::fillList);
    connect(m_save, &QPushButton::clicked, this, &CreditorsWindow::save);
    // Closing saves nothing; edits not yet saved are simply left unwritten.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 480);
}

CreditorsWindow::~CreditorsWindow() = default;

void CreditorsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show runs the query. Later shows keep the list and any edits in it.
    if (!m_loaded) {
        m_loaded = true;
        fillList();
    }
}

// The typed text is searched as a parameter, so that any text (a name with
// an apostrophe) filters.
QString CreditorsWindow::listSql(QList<Value>* params) const
{
    QString sql = listStart;
    const QString text = m_filterText->text();
    const int item = m_filterColumn->currentIndex();
    // A filter needs both typed text and a chosen item. For example, item 1 ("Codigo") with "12"
    // adds the Codif condition with the pattern "%12%", which matches the codes 12, 112 and 120.
    if (!text.isEmpty() && item >= 0 && item < filterItems.size()) {
        sql += filterItems[item].condition;
        params->append(Value(QLatin1Char('%') + text + QLatin1Char('%')));
    }
    // ORDER BY 1 sorts by the first selected column, NOME, whether or not a filter was added.
    return sql + QStringLiteral(" ORDER BY 1 ");
}

void CreditorsWindow::fillList()
{
    QList<Value> params;
    const QString sql = listSql(&params);
    reopenList(m_provider, m_creditors, m_grid, sql, params);
}

void CreditorsWindow::save()
{
    // The list is queried again only after a successful save, so the grid shows what the database
    // now holds. On any failure the edits stay in the grid.
    if (saveGridEdits(m_connection, m_grid, m_provider, m_creditors, m_close))
        fillList();
}

QDialog* createCreditorsWindow(QWidget* owner, db::Connection& connection)
{
    // The owner becomes the window's parent.
    return new CreditorsWindow(connection, owner);
}

} // namespace reg::gridsettings
