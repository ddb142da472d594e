// The revenue configuration: the court revenue code of each budget deduction.
#include "core/RevenueCodes.h"
#include "platform/data/RecordSetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Colors.h"
#include "platform/ui/GridEnterKey.h"
#include "platform/ui/GridSort.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/WindowHeading.h"
#include "registers/courtcodes/CourtCodes.h"
#include "registers/gridsettings/GridSettingsSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace reg::courtcodes {

namespace {

// Reads each deduction's budget record number (FICHA), its revenue code (codre) and its court
// revenue code (cod_tce), ordered by the second column, codre. m_deductionsProvider is bound to
// this query and to the RECORC_DEDUCOES table, so confirm's applyUpdates writes changed rows back
// to that table.
const QString deductionsSql = QStringLiteral(
    "SELECT   B.FICHA,   B.codre,   B.cod_tce from   recorc_deducoes B order by 2 ");
// Reads every row of RECTAB with its origin code, validity, type and ten level columns. openLists
// opens it read-only, so the second tab is only for checking levels and validity.
const QString allRevenuesSql = QStringLiteral(
    "SELECT   A.codre,   A.codRE_ORIGEM,   A.Valido,   A.Tipo,   A.N1,   A.N2,   A.N3,   A.N4,   A.N5,   A.N6,   "
    "A.N7,   A.N8,   A.N9,   A.N10 FROM   RECTAB A ");
// The negative entries of ordinary-budget revenues other than deductions.
const QString cancellationsSql = QStringLiteral(
    "SELECT    A.nlanc,   a.ficha,   a.dtrec,   a.conta,   a.histo,   a.varec,   a.nlanc_anula FROM   RECEIT A WHERE   "
    "a.nlanc IN(     SELECT distinct       Aa.nlanc     FROM       RECEIT Aa       INNER JOIN RECDIS B ON B.FICHA = "
    "Aa.FICHA       INNER JOIN DESCON C ON C.CONTA = Aa.CONTA     WHERE       B.CODRE not LIKE '9%'       and "
    "Aa.VAREC < 0       AND B.EXTRA = 'N'   )");
// Pairs each revenue code with its name. It is the source for the nomre lookup column in both the
// deductions list and the all-revenues list.
const QString revenueNamesSql = QStringLiteral("select nomre, codre from rectab");
// Reads the first two characters of each deduction's codre_ref. load uses only the first row
// returned, both in the heading and as the check that any deduction is configured.
const QString prefixSql = QStringLiteral(
    "select distinct SUBSTRING(A.codre_ref FROM 1 FOR 2) AS \"REC\" from recorc_deducoes a order by codre");

// Uses \r as its line break, and lines() turns each one into \n before the label shows it.
const QString helpText = QStringLiteral(
    "F3 - Pesquisa uma Conta de Receita do TCE.\rDELETE - Apaga o Código da Receita do TCE selecionada.");
// An SQL condition handed to the search window as its deductionFilter, so that only court accounts
// whose ESPRC_CODIGO starts with 9.7 are offered.
const QString courtDeductionCodes = QStringLiteral(" ESPRC_CODIGO LIKE '9.7%' ");

// One grid column: the record-set field it shows and the title it gets. The field is read as
// Latin-1 and the title as UTF-8 so that accented titles come out right.
struct Column {
    const char* field;
    const char* title;
};

// Sets the model's columns in the order given and then gives each position its title. It then
// attaches the model and makes the grid read-only with single selection, so changes come only
// through F3 and Delete, never by typing into a cell.
void showColumns(QTableView* grid, data::RecordSetModel* model, std::initializer_list<Column> columns)
{
    QStringList fields;
    for (const Column& c : columns)
        fields << QString::fromLatin1(c.field);
    model->setColumns(fields);
    // Counts positions so that each title lands on the column the first loop made from the same
    // Column entry.
    int i = 0;
    for (const Column& c : columns)
        model->setColumnTitle(i++, QString::fromUtf8(c.title));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
}

// Builds a 100-character text field, nomre, that shows the NOMRE of the row in names whose CODRE
// equals this row's CODRE. The LookupDef keeps the address of names, so the record set passed must
// live as long as the list using the field; both callers pass m_revenueNames.
data::FieldDef revenueName(const data::RecordSet& names)
{
    return data::FieldDef::lookupField(QStringLiteral("nomre"), data::FieldKind::Text, 100,
                                       data::LookupDef{&names, QStringLiteral("CODRE"), QStringLiteral("CODRE"),
                                                       QStringLiteral("NOMRE")});
}

// Works on a copy, so helpText stays unchanged. For example "F3 - ...\rDELETE - ..." becomes two
// lines.
QString lines(const QString& text)
{
    return QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// Only builds the widgets; no data is read until the first showEvent. The deductions provider is
// the only one that writes. m_readProvider is shared by all the read-only lists, so its SQL must
// be set again before each open.
RevenueSettingsWindow::RevenueSettingsWindow(db::Connection& connection, std::function<QString()> standardFilesFolder,
                                             QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_standardFilesFolder(std::move(standardFilesFolder))
    , m_deductionsProvider(connection, deductionsSql, QStringLiteral("RECORC_DEDUCOES"))
    , m_readProvider(connection)
{
    setObjectName(QStringLiteral("TFrmConfigReceita"));
    setWindowTitle(QStringLiteral("Configurar Rúbricas de Receita do Sistema"));
    auto* layout = new QVBoxLayout(this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageGeral"));

    auto* deductionsPage = new QWidget(m_pages);
    auto* deductionsLayout = new QVBoxLayout(deductionsPage);
    // The empty parentheses stay until load puts the prefix in. A prefix of 17, for example, gives
    // "... (17xx)".
    m_deductionsHeading = ui::windowHeading(QStringLiteral("  Configurar Rúbricas de Receitas de Dedução ()"), deductionsPage);
    deductionsLayout->addWidget(m_deductionsHeading);
    m_deductionsGrid = new QTableView(deductionsPage);
    m_deductionsGrid->setObjectName(QStringLiteral("DbgFichas"));
    // The model reads m_deductions through its address. The grid is its parent, so the model is
    // deleted with the grid.
    m_deductionsModel = new data::RecordSetModel(&m_deductions, m_deductionsGrid);
    showColumns(m_deductionsGrid, m_deductionsModel,
                {{"COD_TCE", "Receita do Aplic"}, {"CODRE", "Receita do KORV"},
                 {"nomre", "Descrição da Conta no Sistema"}, {"FICHA", "Ficha do Orçamento"}});
    // Whole rows are selected because F3 and Delete act on the deduction of the current row, not
    // on a single cell.
    m_deductionsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Sends this grid's key presses through eventFilter, which handles Enter, F3 and Delete.
    m_deductionsGrid->installEventFilter(this);
    followCurrentRow(m_deductionsGrid, m_deductions, m_deductionsModel);
    deductionsLayout->addWidget(m_deductionsGrid, 1);
    m_pages->addTab(deductionsPage, QStringLiteral("Deduções"));

    auto* allPage = new QWidget(m_pages);
    auto* allLayout = new QVBoxLayout(allPage);
    allLayout->addWidget(ui::windowHeading(QStringLiteral("Configurar Rúbricas de Receitas Inválidas para o Aplic"), allPage));
    m_allGrid = new QTableView(allPage);
    m_allGrid->setObjectName(QStringLiteral("GridTodas"));
    m_allModel = new data::RecordSetModel(&m_allRevenues, m_allGrid);
    // Fifteen columns. The nomre column only shows names after openLists adds the lookup field to
    // m_allRevenues.
    showColumns(m_allGrid, m_allModel,
                {{"CODRE_ORIGEM", "Receita do Aplic"}, {"CODRE", "Receita do KORV"},
                 {"nomre", "Descrição da Conta no Sistema"}, {"VALIDO", "Válido"}, {"TIPO", "Tipo"},
                 {"N1", "Nivel 1"}, {"N2", "Nivel 2"}, {"N3", "Nivel 3"}, {"N4", "Nivel 4"}, {"N5", "Nivel 5"},
                 {"N6", "Nivel 6"}, {"N7", "Nivel 7"}, {"N8", "Nivel 8"}, {"N9", "Nivel 9"}, {"N10", "Nivel 10"}});
    // This grid only gets Enter handling; eventFilter limits F3 and Delete to the deductions grid.
    m_allGrid->installEventFilter(this);
    allLayout->addWidget(m_allGrid, 1);
    allLayout->addWidget(
        new QLabel(QStringLiteral("Utilizada somente para conferencia dos Niveis das Receitas e sua validade."), allPage));
    m_pages->addTab(allPage, QStringLiteral("Todas as Receitas"));

    auto* cancellationsPage = new QWidget(m_pages);
    auto* cancellationsLayout = new QVBoxLayout(cancellationsPage);
    cancellationsLayout->addWidget(ui::windowHeading(
        QStringLiteral("Configurar Lançamentos de Receitas sem Referencia na Anulação e Desconto"), cancellationsPage));
    auto* blocked = new QLabel(QStringLiteral("Esta tela foi Bloqueada"), cancellationsPage);
    blocked->setObjectName(QStringLiteral("PanelBloqueio"));
    blocked->setAlignment(Qt::AlignCenter);
    blocked->setFrameShape(QFrame::Panel);
    cancellationsLayout->addWidget(blocked);
    m_cancellationsGrid = new QTableView(cancellationsPage);
    m_cancellationsGrid->setObjectName(QStringLiteral("GridAnula"));
    m_cancellationsModel = new data::RecordSetModel(&m_cancellations, m_cancellationsGrid);
    showColumns(m_cancellationsGrid, m_cancellationsModel,
                {{"NLANC", "Nº Lançto Rec."}, {"FICHA", "Ficha"}, {"DTREC", "Data Receita"}, {"CONTA", "Conta"},
                 {"HISTO", "Descrição"}, {"VAREC", "Valor"}, {"NLANC_ANULA", "Nº Lançto Rec. Anulada"}});
    // The grid starts disabled under the blocked notice, and load disables it again on each load,
    // so the user cannot select in this list or move through it.
    m_cancellationsGrid->setEnabled(false);
    m_cancellationsGrid->installEventFilter(this);
    // Colours every cell through cancellationLook. row()+1 gives a 1-based record number, so the
    // first row counts as odd.
    m_cancellationsGrid->setItemDelegate(new CellLookDelegate(
        [this](const QModelIndex& index, bool selected) {
            // The column is looked up on each paint, so the colouring follows NLANC_ANULA wherever
            // the model puts it.
            const int anula = m_cancellationsModel->columnOfField(QStringLiteral("NLANC_ANULA"));
            // True when this row has no NLANC_ANULA, that is, the negative entry is linked to no
            // cancelled entry.
            const bool empty = m_cancellations.value(index.row(), QStringLiteral("NLANC_ANULA")).isNull();
            return cancellationLook(index.row() + 1, selected, index.column() == anula, empty);
        },
        m_cancellationsGrid));
    cancellationsLayout->addWidget(m_cancellationsGrid, 1);
    m_pages->addTab(cancellationsPage, QStringLiteral("Receitas de Anulação e Desconto"));
    layout->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    // The F3/Delete help only applies to the deductions tab; the currentChanged handler below
    // hides it on the other tabs.
    m_help = new QLabel(lines(helpText), this);
    m_help->setObjectName(QStringLiteral("LblAjuda"));
    bottom->addWidget(m_help);
    bottom->addStretch();
    m_confirm = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirm->setObjectName(QStringLiteral("BtnConfirmar"));
    // With autoDefault off, Enter in a grid does not press Confirmar or Fechar; eventFilter
    // handles Enter itself.
    m_confirm->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("Fechar"), this);
    m_close->setObjectName(QStringLiteral("BtnFechar"));
    m_close->setAutoDefault(false);
    bottom->addWidget(m_confirm);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);

    // Page 0 is the deductions tab, the only one where F3 and Delete work.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) { m_help->setVisible(page == 0); });
    connect(m_confirm, &QPushButton::clicked, this, &RevenueSettingsWindow::confirm);
    // Fechar goes through reject, so any open transaction is rolled back.
    connect(m_close, &QPushButton::clicked, this, &RevenueSettingsWindow::reject);

    // The deductions order by the clicked title; the other two lists toggle
    // between ascending and descending.
    m_deductionsGrid->horizontalHeader()->setSectionsClickable(true);
    connect(m_deductionsGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Pending events are handled before the sort begins.
        QApplication::processEvents();
        const int f = m_deductionsModel->fieldOfColumn(column);
        // Lookup columns such as nomre are not fields of the query, so they cannot be a sort key,
        // and an unopened list has nothing to sort. A click on either one does nothing.
        if (f < 0 || !m_deductions.isActive() || m_deductions.field(f).isLookup())
            return;
        m_deductions.setIndexFieldNames(m_deductions.field(f).name);
        // After the re-sort the first row becomes current.
        m_deductions.first();
    });
    // The returned objects are kept in members for the life of the window.
    m_allSort = installModelGridSorting(m_allGrid, *m_allModel, m_allRevenues, true);
    m_cancellationsSort = installModelGridSorting(m_cancellationsGrid, *m_cancellationsModel, m_cancellations);

    // searchCourtCode shows the search window only through m_runSearch, so how the search is run
    // is held in one replaceable member; by default it is a modal exec.
    m_runSearch = [](CourtRevenueSearchWindow& search) { return search.exec(); };
    resize(900, 520);
}

// A transaction still open on the shared connection when the window is destroyed is rolled back,
// not left open.
RevenueSettingsWindow::~RevenueSettingsWindow()
{
    if (m_connection.inTransaction())
        m_connection.rollback();
}

// The lists are loaded once, on the first show. m_loaded is set before load so that a show during
// loading does not start a second load.
void RevenueSettingsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

// Reopens the revenue names and then one list.
void RevenueSettingsWindow::openLists()
{
    // The single read provider is pointed back at the names query before each open, because the
    // previous open left it on another query.
    const auto reopenNames = [this] {
        m_readProvider.setSql(revenueNamesSql);
        m_readProvider.open(m_revenueNames);
    };
    reopenNames();
    m_readProvider.setSql(cancellationsSql);
    m_readProvider.open(m_cancellations);
    // The cancellations list is read-only and its grid stays disabled.
    m_cancellations.setReadOnly(true);

    reopenNames();
    m_readProvider.setSql(allRevenuesSql);
    m_readProvider.open(m_allRevenues);
    // The lookup is added after the open and reads names from m_revenueNames.
    m_allRevenues.addLookupField(revenueName(m_revenueNames));
    m_allRevenues.setReadOnly(true);
}

// Resets the window to the deductions tab, opens the read-only lists, reads the deduction prefix,
// and either stops or opens the editable deductions list with change logging.
void RevenueSettingsWindow::load()
{
    m_pages->setCurrentIndex(0);
    m_help->setVisible(true);
    m_cancellationsGrid->setEnabled(false);
    openLists();

    // Cleared first, so a query that returns no row leaves it empty and the window stops.
    m_prefix.clear();
    {
        db::Query q(m_connection);
        q.prepare(prefixSql);
        q.execute({});
        // Only the first row counts, and left(2) keeps at most two characters of it.
        if (q.next())
            m_prefix = q.value(0).asText().left(2);
        q.close();
    }
    if (m_prefix.isEmpty()) {
        msg::showMessage(QStringLiteral("Receitas de Dedução não configurada no Orçamento."));
        // The reject is queued to run from the event loop after showEvent returns, not inside the
        // show that is still under way.
        QTimer::singleShot(0, this, &RevenueSettingsWindow::reject);
        return;
    }
    m_deductionsHeading->setText(QStringLiteral("  Configurar Rúbricas de Receitas de Dedução (") + m_prefix
                                 + QStringLiteral("xx)"));
    // The names are reopened just before the deductions, so the deductions' nomre lookup reads a
    // fresh copy.
    m_readProvider.setSql(revenueNamesSql);
    m_readProvider.open(m_revenueNames);
    m_deductionsProvider.open(m_deductions);
    m_deductions.addLookupField(revenueName(m_revenueNames));
    // From here on every edit is logged. confirm's changeCount and applyUpdates work from this
    // log, so edits made before this call would not be saved.
    m_deductions.setLogChanges(true);
    m_deductionsGrid->resizeColumnsToContents();
    m_allGrid->resizeColumnsToContents();
    m_cancellationsGrid->resizeColumnsToContents();
    // Selects the first row only when there is one.
    if (!m_deductions.isEmpty())
        m_deductionsGrid->selectRow(0);
}

// Handles F3 on the deductions grid. It opens the court revenue search at the current deduction's
// group and writes the account chosen there into COD_TCE, in court group format, as a logged
// change that confirm later saves.
void RevenueSettingsWindow::searchCourtCode()
{
    if (!m_deductions.isActive() || m_deductions.isEmpty())
        return;
    // A new search window each time; they live as long as this window.
    auto* search = new CourtRevenueSearchWindow(m_standardFilesFolder, this);
    search->setObjectName(QStringLiteral("FrmPesqReceitasTCE"));
    search->deductionFilter = courtDeductionCodes;
    // The deduction's own group: "9" and its code's next digits in court notation.
    search->searchStart = QStringLiteral("9") + revenueCodeByLevels(m_deductions.value(QStringLiteral("CODRE")).asText()).mid(1, 7);
    const int result = m_runSearch(*search);
    // Nothing changes if the search is cancelled or returns no account.
    if (result != QDialog::Accepted || search->accounts().isEmpty())
        return;
    const QString chosen = search->accounts().value(QStringLiteral("ESPRC_CODIGO")).asText();
    // Starts an edit only when browsing, so a row already being edited takes the value into that
    // same edit.
    if (m_deductions.state() == data::EditState::Browse)
        m_deductions.edit();
    m_deductions.setValue(QStringLiteral("COD_TCE"), Value(revenueCodeByCourtGroups(chosen)));
    // The value goes only into the change log; nothing reaches the database until confirm.
    m_deductions.post();
}

// Handles Delete. It sets COD_TCE of the current deduction to null, unless the code is already
// blank (spaces count as blank), so no empty change is logged.
void RevenueSettingsWindow::clearCourtCode()
{
    if (!m_deductions.isActive() || m_deductions.isEmpty())
        return;
    if (m_deductions.value(QStringLiteral("COD_TCE")).asText().trimmed().isEmpty())
        return;
    m_deductions.edit();
    m_deductions.setValue(QStringLiteral("COD_TCE"), Value());
    m_deductions.post();
}

// Writes every logged deduction change in one transaction. If any row fails, the whole transaction
// is rolled back.
void RevenueSettingsWindow::confirm()
{
    // Nothing to write opens no transaction.
    if (!m_deductions.isActive() || m_deductions.changeCount() == 0) {
        msg::box(QStringLiteral("Nenhum registro a ser salvo!"), QString(), msg::Icon::Warning);
        return;
    }
    // A transaction already open on the connection is reused instead of a new one being started.
    if (!m_connection.inTransaction())
        m_connection.startTransaction();
    const int errors = m_deductionsProvider.applyUpdates(m_deductions);
    // applyUpdates returns the number of rows that failed; a single failure rolls back the whole
    // save.
    if (errors > 0) {
        if (m_connection.inTransaction())
            m_connection.rollback();
        msg::box(QStringLiteral("Erro ao Gravar o Registro!\r\rObs.: Verifique a trava do Diário. Pode ser ela o "
                                "bloqueio da gravação!"),
                 QStringLiteral("Erro"), msg::Icon::Error);
        return;
    }
    // Commits only after every row has been applied without error.
    if (m_connection.inTransaction())
        m_connection.commit();
    msg::box(QStringLiteral("Salvo com sucesso!"), QString(), msg::Icon::Information);
}

// "Fechar" and Esc: the window closes and what was not confirmed is dropped.
void RevenueSettingsWindow::reject()
{
    // The dialog is closed first, and then whatever transaction is still open is rolled back.
    QDialog::reject();
    if (m_connection.inTransaction())
        m_connection.rollback();
}

// Handles keys in a fixed order. Enter is offered to takeGridEnter for all three grids first. Only
// if it declines do F3 and Delete get checked, and only on the deductions grid. Everything else
// goes to QDialog.
bool RevenueSettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in any of the three lists moves to the row below, as in the other
    // settings grids (none of their cells is typed into).
    const bool grid = watched == m_deductionsGrid || watched == m_allGrid || watched == m_cancellationsGrid;
    // When takeGridEnter takes the key, the event stops here and the grid never sees it.
    if (grid && event->type() == QEvent::KeyPress
        && ui::takeGridEnter(*static_cast<QAbstractItemView*>(watched), *static_cast<QKeyEvent*>(event)))
        return true;
    // F3 and Delete are consumed even when the list is empty and the action does nothing, so the
    // grid never handles those keys.
    if (watched == m_deductionsGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F3) {
            searchCourtCode();
            return true;
        }
        if (key == Qt::Key_Delete) {
            clearCourtCode();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Picks the base background from the selection highlight or from an odd/even stripe by the 1-based
// record number, with black text. The NLANC_ANULA column then overrides this, selected or not: one
// colour pair when the link is empty, another background when it is set. For example, row index 0
// gives record 1, which is odd, so it gets gridOdd.
CellLook RevenueSettingsWindow::cancellationLook(int recordNumber, bool selected, bool cancelledColumn,
                                                 bool cancelledEmpty)
{
    CellLook look;
    look.text = Qt::black;
    look.background = ui::fromWindowsColor(selected ? ui::colors::gridHighlight
                                                    : (recordNumber % 2 ? ui::colors::gridOdd : ui::colors::gridEven));
    if (cancelledColumn) {
        if (cancelledEmpty) {
            look.background = ui::fromWindowsColor(0x0000FF);
            look.text = ui::fromWindowsColor(ui::colors::gridHighlight);
        } else {
            look.background = ui::fromWindowsColor(0xC0DCC0);
        }
    }
    return look;
}

// Returns the window with owner as its Qt parent, typed as a plain QDialog for the caller.
QDialog* createRevenueSettingsWindow(QWidget* owner, db::Connection& connection,
                                     std::function<QString()> standardFilesFolder)
{
    return new RevenueSettingsWindow(connection, std::move(standardFilesFolder), owner);
}

} // namespace reg::courtcodes
