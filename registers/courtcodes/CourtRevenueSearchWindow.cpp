// The court revenue search over ESPECIFICACAO_RECEITA.xml.
#include "core/MissingStandardColumn.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSetModel.h"
#include "platform/os/FileLookup.h"
#include "platform/ui/Colors.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/WindowHeading.h"
#include "registers/courtcodes/CourtCodes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reg::courtcodes {

namespace {

// The three columns that load requires; a file lacking any of them gives an empty, unsearchable
// window.
const QString codeField = QStringLiteral("ESPRC_CODIGO");
const QString descriptionField = QStringLiteral("ESPRC_DESCRICAO");
const QString typeField = QStringLiteral("ESPRC_TIPO_CONTA");

// A typed text inside a quoted filter literal.
QString quoted(const QString& text)
{
    // Doubles each single quote so typed text stays inside the filter literal: D'AGUA becomes
    // D''AGUA.
    return QString(text).replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace

// Builds the search edit, a read-only single-selection grid, the hint and the two buttons. Each
// change of the search text runs search again. A double click and Enter both go through
// chooseAnalytic, while Confirmar accepts whatever row is current.
CourtRevenueSearchWindow::CourtRevenueSearchWindow(std::function<QString()> standardFilesFolder, QWidget* parent)
    : QDialog(parent), m_standardFilesFolder(std::move(standardFilesFolder))
{
    setObjectName(QStringLiteral("TFrmPesqReceitasTCE"));
    setWindowTitle(QStringLiteral("Pesquisar Receitas TCE"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Localizar pelo código ou descrição da Rúbrica"), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("EdPesquisa"));
    layout->addWidget(m_search);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBREC"));
    m_model = new data::RecordSetModel(&m_accounts, m_grid);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(false);
    // The window filters the grid's key presses so that Enter reaches chooseAnalytic.
    m_grid->installEventFilter(this);
    followCurrentRow(m_grid, m_accounts, m_model);
    m_grid->setItemDelegate(new CellLookDelegate(
        [this](const QModelIndex& index, bool) {
            const int code = m_accounts.fieldIndex(codeField);
            const int type = m_accounts.fieldIndex(typeField);
            // A row counts as synthetic when the type column is missing or blank in that row. The
            // rule receives a 1-based record number, so the alternating colours follow record
            // numbers.
            const bool synthetic = type < 0 || m_accounts.value(index.row(), type).asText().trimmed().isEmpty();
            const bool codeColumn = code >= 0 && m_model->fieldOfColumn(index.column()) == code;
            const bool codeEmpty = code < 0 || m_accounts.value(index.row(), code).asText().isEmpty();
            return cellLook(index.row() + 1, synthetic, codeColumn, codeEmpty);
        },
        m_grid));
    layout->addWidget(m_grid, 1);

    layout->addWidget(
        new QLabel(QStringLiteral("Selecione a grade e tecle: ESC - Sair / ENTER ou DUPLO CLICK - Transferir."), this));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_confirm = new QPushButton(QStringLiteral("Confirmar"), this);
    m_confirm->setObjectName(QStringLiteral("BtnConfirmar"));
    // With autoDefault off on both buttons, neither becomes the dialog's default button, so Enter
    // does not confirm through a button.
    m_confirm->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancelar"));
    m_cancel->setAutoDefault(false);
    bottom->addWidget(m_confirm);
    bottom->addWidget(m_cancel);
    layout->addLayout(bottom);

    connect(m_search, &QLineEdit::textChanged, this, &CourtRevenueSearchWindow::search);
    connect(m_grid, &QTableView::doubleClicked, this, &CourtRevenueSearchWindow::chooseAnalytic);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 480);
}

CourtRevenueSearchWindow::~CourtRevenueSearchWindow() = default;

void CourtRevenueSearchWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Loads only on the first show; load also sets m_loaded, so a caller that calls load before
    // showing avoids a second load.
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
}

void CourtRevenueSearchWindow::load()
{
    m_loaded = true;
    const QString folder = m_standardFilesFolder ? m_standardFilesFolder() : QString();
    m_file = resolveCaseInsensitive(folder + QStringLiteral("ESPECIFICACAO_RECEITA.xml"));
    // Filter options are set before the first load, so every later filter runs under them.
    m_accounts.setFilterOptions(data::FilterOptions{true});
    data::Packet::load(m_file, m_accounts);
    // A table of another version of the court's system: nothing to search.
    for (const QString& column : {codeField, descriptionField, typeField}) {
        // On any missing column the window warns, empties the set and clears m_file; search then
        // returns at once on every call, so the grid stays empty.
        if (m_accounts.fieldIndex(column) < 0) {
            msg::box(missingStandardColumnMessage(m_file, column), QStringLiteral("Atenção"), msg::Icon::Warning);
            m_accounts.clear();
            m_file.clear();
            return;
        }
    }
    // Sorts by code and shows the three columns in this order; the titles below are set by column
    // position.
    m_accounts.setIndexFieldNames(codeField);
    m_model->setColumns({codeField, descriptionField, typeField});
    m_model->setColumnTitle(0, QStringLiteral("Cód. Receita"));
    m_model->setColumnTitle(1, QStringLiteral("Descrição"));
    m_model->setColumnTitle(2, QStringLiteral("Tipo Conta"));
    // setText emits textChanged only when the text changes, so when the edit already holds
    // searchStart (both empty, for example), search is called directly to apply it.
    if (m_search->text() == searchStart)
        search(searchStart);
    else
        m_search->setText(searchStart);
    m_search->setFocus();
    m_grid->resizeColumnsToContents();
}

QString CourtRevenueSearchWindow::filterFor(const QString& text, const QString& extraCondition)
{
    // For text "ab" with no extra condition this gives " (ESPRC_CODIGO Like '%ab%') or
    // (UPPER(ESPRC_DESCRICAO) LIKE '%AB%') ". The code part is matched as typed, while the
    // description part is compared in upper case.
    QString filter = QStringLiteral(" (ESPRC_CODIGO Like '%") + quoted(text)
                     + QStringLiteral("%') or (UPPER(ESPRC_DESCRICAO) LIKE '%") + quoted(text.toUpper())
                     + QStringLiteral("%') ");
    if (!extraCondition.isEmpty())
        filter += QStringLiteral(" and ") + extraCondition;
    return filter;
}

void CourtRevenueSearchWindow::search(const QString& text)
{
    if (m_file.isEmpty())
        return;
    // Each search reloads the whole file unfiltered and sorts it again, so a new filter never
    // narrows the previous one.
    m_accounts.setFiltered(false);
    data::Packet::load(m_file, m_accounts);
    m_accounts.setIndexFieldNames(codeField);
    // Empty text clears the filter and leaves filtering off, so every row of the file shows.
    if (text.isEmpty()) {
        m_accounts.setFilter(QString());
        return;
    }
    m_accounts.setFilter(filterFor(text, deductionFilter));
    m_accounts.setFiltered(true);
    // Puts the cursor on the first row that matches.
    m_accounts.first();
}

QString CourtRevenueSearchWindow::typeOfCurrent() const
{
    const int type = m_accounts.fieldIndex(typeField);
    // Returns an empty string when the type column is missing or the set has no rows; otherwise it
    // reads the current row.
    if (type < 0 || m_accounts.isEmpty())
        return {};
    return m_accounts.value(type).asText().trimmed();
}

void CourtRevenueSearchWindow::chooseAnalytic()
{
    // Only a row with a non-blank account type closes the window; a synthetic row gets the message
    // and the window stays open.
    if (!typeOfCurrent().isEmpty()) {
        accept();
        return;
    }
    msg::showMessage(QStringLiteral("Somente Selecione Contas Analíticas. Processo Cancelado!"));
}

bool CourtRevenueSearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter on the grid are taken here; other keys and other watched objects get
    // the default handling.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseAnalytic();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

CellLook CourtRevenueSearchWindow::cellLook(int recordNumber, bool synthetic, bool codeColumn, bool codeEmpty)
{
    // A synthetic row gets the synthetic colours in every column, whatever its code.
    if (synthetic)
        return {ui::fromWindowsColor(0x808000), ui::fromWindowsColor(ui::colors::gridHighlight)};
    // The code cell of an analytic row takes one colour when the code is empty and another
    // otherwise.
    if (codeColumn)
        return {ui::fromWindowsColor(codeEmpty ? 0x8080FF : 0xF0FBFF), Qt::black};
    // Other cells alternate by record number: record 3 takes the odd colour, record 4 the even
    // one.
    return {ui::fromWindowsColor(recordNumber % 2 ? ui::colors::gridOdd : ui::colors::gridEven), Qt::black};
}

} // namespace reg::courtcodes
