// The appropriation-kinds window: the kinds of each budget change.
#include "core/TextRoutines.h"
#include "platform/data/QueryLoader.h"
#include "platform/db/Connection.h"
#include "platform/messages/MessageService.h"
#include "platform/text/IniFile.h"
#include "platform/text/Regional.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/WindowHeading.h"
#include "registers/gridsettings/GridSettings.h"
#include "registers/gridsettings/GridSettingsSupport.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reg::gridsettings {

namespace {

const QStringList changeKinds = {
    QStringLiteral("1-Anulação"),
    QStringLiteral("2-Crédito Especial"),
    QStringLiteral("3-Crédito Extraordinário"),
    QStringLiteral("4-Crédito Suplementar"),
    QStringLiteral("5-Alteração (para mais) do detalh. da despesa"),
    QStringLiteral("6–Anulação decorrente de alteração do detalh. da despesa"),
};

const QStringList resourceKinds = {
    QStringLiteral("1-Anulação de dotação"),
    QStringLiteral("2-Excesso de Arrecadação"),
    QStringLiteral("3-Operação de Crédito"),
    QStringLiteral("4-Superávit Financeiro"),
    QStringLiteral("5-Recursos oriundos de veto, emenda ou rejeição"),
    QStringLiteral("6-Reabertura no exerc. de créd. especiais ou extraordinários"),
};

// listSql reads the month number from the first two characters of the chosen item, so "03 - MARÇO"
// filters on month 3.
const QStringList months = {
    QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
    QStringLiteral("04 - ABRIL"),   QStringLiteral("05 - MAIO"),      QStringLiteral("06 - JUNHO"),
    QStringLiteral("07 - JULHO"),   QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
    QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"),  QStringLiteral("12 - DEZEMBRO"),
};

// Only the two kinds are edited; the other columns describe the change.
const QList<SettingsColumn> columns = {
    {QStringLiteral("NLANC"), QStringLiteral("Nº Lanc.")},
    {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
    {QStringLiteral("DECRETO"), QStringLiteral("DECRETO")},
    {QStringLiteral("IE"), QStringLiteral("IE")},
    {QStringLiteral("REABERTURA"), QStringLiteral("Reabertura")},
    {QStringLiteral("CREDITO"), QStringLiteral("Crédito")},
    {QStringLiteral("DOTAC"), QStringLiteral("DOTAC")},
    {QStringLiteral("VALOR"), QStringLiteral("VALOR")},
    {QStringLiteral("DTLAN"), QStringLiteral("Data Lançamento")},
    {QStringLiteral("TIPO_MS"), QStringLiteral("Tipo de Alteração"), true, changeKinds},
    {QStringLiteral("TIPO_RECURSO"), QStringLiteral("Tipo de Recurso"), true, resourceKinds},
};

// The head of the list query: DESALD launches joined to their DESDIS allotment and entity, limited
// to launch dates in the year held in CADCLI.MEXER. It ends inside the WHERE clause, so listSql
// can append " AND" conditions straight after it.
const QString listStart = QStringLiteral(
    "SELECT   A.nlanc,   a.ficha,   a.decreto,   a.ie,   Coalesce(b.reabertura, 'N') as reabertura,   "
    "Coalesce(b.credito, '') as credito,   b.dotac,   a.valor,   a.dtlan,   a.tipo_ms,   a.tipo_recurso FROM   "
    "DESALD A   INNER JOIN DESDIS B ON B.FICHA = A.FICHA   INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA WHERE   "
    "EXTRACT(YEAR FROM A.DTLAN) = (SELECT CADCLI.MEXER FROM CADCLI) ");
// Rows are sorted by launch number, allotment, decree and IE, the first four selected columns.
const QString listEnd = QStringLiteral("ORDER BY  1,2,3,4 ");

} // namespace

// The provider works on DESALD and the grid shows m_changes. Both combos stay disabled until
// load() has filled and set them.
AppropriationKindsWindow::AppropriationKindsWindow(db::Connection& connection, const QString& dataFolder,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_dataFolder(dataFolder)
    , m_provider(connection, {}, QStringLiteral("DESALD"))
{
    setObjectName(QStringLiteral("TFrmDotacao"));
    const QString heading = QStringLiteral("Parametrizar Tipo de Alteração Orçamentária para Dotação");
    setWindowTitle(heading);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(heading, this));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Tipo de Entidade"), this));
    m_entity = new QComboBox(this);
    m_entity->setObjectName(QStringLiteral("ComboTipoENT"));
    m_entity->setEnabled(false);
    filters->addWidget(m_entity, 2);
    filters->addWidget(new QLabel(QStringLiteral("Periodo"), this));
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("ComboMes"));
    m_month->addItems(months);
    // No month is chosen here; load() sets the starting month from the INI file.
    m_month->setCurrentIndex(-1);
    m_month->setEnabled(false);
    filters->addWidget(m_month, 1);
    layout->addLayout(filters);

    m_grid = new SettingsGrid(this);
    m_grid->setObjectName(QStringLiteral("Dbxml"));
    // The model shows m_changes, the same record set that reopenList refills and saveGridEdits
    // writes, so grid edits are what gets saved.
    m_model = new SettingsGridModel(&m_changes, columns, m_grid);
    // DOTAC and VALOR are shown with thousands grouping and two decimals, using the regional
    // separators, so 1234.5 is shown as 1,234.50 with comma grouping. Nulls and other columns get
    // the default text.
    m_model->setDisplayFormatter([](const data::FieldDef& field, const Value& value) {
        const QString name = field.name.toUpper();
        if ((name == QLatin1String("DOTAC") || name == QLatin1String("VALOR")) && !value.isNull())
            return regional().formatFloat(QStringLiteral("#,0.00;-#,0.00"), value.asDecimal());
        return data::RecordSetModel::displayText(field, value);
    });
    showColumns(m_grid, m_model, columns);
    // A cell is edited only by double-click, the edit key or a click on a selected cell; typing
    // alone does not open the editor.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);
    layout->addWidget(m_grid, 1);

    layout->addWidget(new QLabel(QStringLiteral("Esta correlação é referente ao XML Alteracao_LOA"), this));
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

    // Sorting is installed over the model and m_changes, and the returned object is kept in
    // m_sort.
    m_sort = installModelGridSorting(m_grid, *m_model, m_changes);
    connect(m_save, &QPushButton::clicked, this, &AppropriationKindsWindow::save);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 480);
}

AppropriationKindsWindow::~AppropriationKindsWindow() = default;

// The queries run on the first show only; m_loaded stops later shows from loading again and adding
// the entities a second time.
void AppropriationKindsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

// The entities, the starting items of TCEMSPARAM.INI, the list, then the
// combos become usable and every change builds the list again.
void AppropriationKindsWindow::load()
{
    data::RecordSet entities;
    // listSql reads the entity code back from the first four characters of each item, so the code
    // part must stay four characters wide.
    data::openQuery(entities, m_connection, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA "));
    for (int row = 0; row < entities.recordCount(); ++row)
        m_entity->addItem((strZero(4, entities.value(row, QStringLiteral("EMPRESA")).asText()) + QStringLiteral(" - ")
                           + entities.value(row, QStringLiteral("NOME")).asText())
                              .toUpper());
    const IniFile ini(QDir(m_dataFolder).filePath(QStringLiteral("TCEMSPARAM.INI")));
    // A file that cannot be read is told; the lists then start at their first items.
    if (!ini.lastRead())
        msg::box(ini.lastRead().message(), QStringLiteral("Erro"), msg::Icon::Error);
    // Both indexes come from the VIDIZ section of the INI file, with 0 as the default. They are
    // set before the combos are connected, so the list is built only once, by the fillList call
    // below.
    m_entity->setCurrentIndex(ini.readInteger(QStringLiteral("VIDIZ"), QStringLiteral("COMBOTIPOENT"), 0));
    m_month->setCurrentIndex(ini.readInteger(QStringLiteral("VIDIZ"), QStringLiteral("COMBOMES"), 0));
    fillList();
    // The window as wide as the columns need, within the screen.
    ui::widenToColumns(this, m_grid);
    m_entity->setEnabled(true);
    m_month->setEnabled(true);
    // From here on, each change of entity or month runs the query again.
    connect(m_entity, &QComboBox::currentIndexChanged, this, &AppropriationKindsWindow::fillList);
    connect(m_month, &QComboBox::currentIndexChanged, this, &AppropriationKindsWindow::fillList);
}

// Appends one parameter per placeholder, in the same order. With entity "0003 - X" and month "05 -
// MAIO", the conditions are " AND C.EMPRESA = ? AND EXTRACT(MONTH FROM A.DTLAN) = ?" and params
// are [3, 5]. A combo with blank text adds no condition. params must not be null.
QString AppropriationKindsWindow::listSql(QList<Value>* params) const
{
    QString conditions;
    const QString entity = m_entity->currentText();
    if (!entity.isEmpty()) {
        conditions += QStringLiteral(" AND C.EMPRESA = ?");
        params->append(Value(entity.left(4).toInt()));
    }
    const QString month = m_month->currentText();
    if (!month.isEmpty()) {
        conditions += QStringLiteral(" AND EXTRACT(MONTH FROM A.DTLAN) = ?");
        params->append(Value(month.left(2).toInt()));
    }
    // The trailing space keeps the last condition apart from ORDER BY; with no conditions,
    // listStart already ends in a space.
    if (!conditions.isEmpty())
        conditions += QLatin1Char(' ');
    return listStart + conditions + listEnd;
}

void AppropriationKindsWindow::fillList()
{
    QList<Value> params;
    const QString sql = listSql(&params);
    // The query result replaces the contents of m_changes, so edits that were not saved are
    // dropped each time the filters change.
    reopenList(m_provider, m_changes, m_grid, sql, params);
}

// Writes the kinds changed in the grid.
void AppropriationKindsWindow::save()
{
    // The list is reloaded only when saveGridEdits reports success, so the grid then shows what
    // the database holds.
    if (saveGridEdits(m_connection, m_grid, m_provider, m_changes, m_close))
        fillList();
}

QDialog* createAppropriationKindsWindow(QWidget* owner, db::Connection& connection, const QString& dataFolder)
{
    return new AppropriationKindsWindow(connection, dataFolder, owner);
}

} // namespace reg::gridsettings
