/*
 * Lists one entity's tenders in a grid where only the send-date column can be edited, and writes a
 * typed send date straight to that tender in the database. The model accepts an edit and compares
 * it with the stored value. It then queues storeSendDate on the window, so the update and the
 * reopening of the list run after the editor has closed. reopen runs tenderListSql with the entity
 * code, sets the shown columns and titles, sizes them and puts the cursor back on a 1-based record
 * number. search filters the rows with a LIKE over the field chosen in the list. Selecting or
 * double-clicking accepts the dialog, and chooseTenderSendDate then returns the current row's
 * date.
 */
#include "registers/tenderdates/TenderSendDates.h"

#include "core/SqlRoutines.h"
#include "platform/data/QueryLoader.h"
#include "platform/data/RecordSetModel.h"
#include "platform/text/SqlLiteral.h"
#include "platform/text/TypedDate.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterKey.h"
#include "platform/ui/GridRowDelegate.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/WindowHeading.h"
#include "registers/common/RecordSetSorting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace reg::tenderdates {

namespace {

// Name of the one editable field: isSendDate compares column names to it without regard to case,
// and currentSendDate reads the row's value by it.
const QString sendDateField = QStringLiteral("DTENVIO_TCE");

struct Column {
    const char* field;
    const char* title;
};

// The grid's fields in display order with their titles; reopen sets both from this table, so model
// column c is entry c here. NUMLIC is selected by the statement but not listed, so it stays hidden
// while storeSendDate still reads it from the row.
const Column columns[] = {
    {"EMPRESA", "Emp."},
    {"PROCLIC", "Nº Licitação"},
    {"NUMLICIT", "Nº Proc."},
    {"LICIT", "Descrição da Licitação"},
    {"DATAE", "Data Edital"},
    {"DTPUB", "Data Public."},
    {"DTHOM", "Data Hom."},
    {"COMP", "Sit. Licitação"},
    {"TIPOPUB", "Situação Publicação"},
    {"DTENVIO_TCE", "Data Geração"},
};

// The items of the column list and the column each one searches.
const std::pair<const char*, const char*> searchColumns[] = {
    {"Nº da Licitação", "ProcLic"},
    {"Descrição da Licitação", "Licit"},
    {"Data do Edital", "Datae"},
    {"Data da Publicação", "dtPub"},
    {"Data da Homologação", "dtHom"},
    {"Situação da Licitação", "Comp"},
    {"Situação da Publicação", "TipoPUB"},
    {"Data de Geração", "DTEnvio_tce"},
};

const QString bottomNote = QStringLiteral(
    "Informar na Coluna \"DATA GERAÇÃO\" a data para a licitação ser gerada. Na tela de geração informar esta "
    "mesma data para que o sistema saiba qual ou quais licitações serão feitas.");

} // namespace

// The grid's model: only the send date is edited, and an edited send date
// goes to the database rather than into the list.
class TenderSendDatesModel final : public data::RecordSetModel {
public:
    TenderSendDatesModel(data::RecordSet* rows, TenderSendDatesWindow* window)
        : data::RecordSetModel(rows, window)
        , m_window(window)
    {
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Every cell is first made read-only, whatever the base model allows, and only the
        // send-date column gets editing back.
        Qt::ItemFlags f = data::RecordSetModel::flags(index) & ~Qt::ItemIsEditable;
        if (isSendDate(index))
            f |= Qt::ItemIsEditable;
        return f;
    }

    // The send date is typed as every date cell is (the grid's date editor);
    // a cell left as it was writes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Other roles and columns return false, so the view keeps its old value for them.
        if (role != Qt::EditRole || !isSendDate(index))
            return false;
        const int f = fieldOfColumn(index.column());
        // The edited value is passed through valueFromEdit for the field before it is compared, so
        // retyping the stored date counts as no change: nothing is written and the list is not
        // reopened.
        if (valueFromEdit(recordSet()->field(f), value) == recordSet()->value(index.row(), f))
            return true;
        // Written once the editor has closed: the list is opened again.
        const int row = index.row();
        const QString typed = value.toString();
        // Row and text are captured by value because the index and the editor are gone by the time
        // the queued call runs.
        QMetaObject::invokeMethod(
            m_window, [window = m_window, row, typed] { window->storeSendDate(row, typed); }, Qt::QueuedConnection);
        // True although nothing is written yet; the cell shows the stored value again once reopen
        // reloads the rows.
        return true;
    }

private:
    bool isSendDate(const QModelIndex& index) const
    {
        const int f = fieldOfColumn(index.column());
        // A column with no field (negative f) is never the send date.
        return index.isValid() && f >= 0 && recordSet()->field(f).name.compare(sendDateField, Qt::CaseInsensitive) == 0;
    }

    TenderSendDatesWindow* m_window;
};

// Labels the numeric status codes as text, takes the publication kind from the tender's latest
// publication (date and time joined as text, descending), or a placeholder when none exists, and
// picks NUMLICIT from one of two sources by a flag read from CADCLI; rows come ordered by
// description, descending.
QString tenderListSql()
{
    return QStringLiteral(
        "SELECT COALESCE(C.EMPRESA, (SELECT CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA, C.NUMLIC, C.PROCLIC, "
        "CASE WHEN (SELECT CADCLI.ZEVAZ_NUMLIC FROM CADCLI) = 'M' THEN SUBSTRING(E.LICITACAO FROM 1 FOR 10) "
        "ELSE SUBSTRING(C.PROCLIC FROM 1 FOR 6) END AS NUMLICIT, "
        "CAST(UPPER(C.LICIT) AS VARCHAR(40)) AS LICIT, C.DATAE, C.DTPUB, C.DTHOM, "
        "CAST(CASE C.COMP WHEN 0 THEN '0 - LICITAÇÃO INICIADA' WHEN 1 THEN '1 - LICITAÇÃO ABERTA' "
        "WHEN 2 THEN '2 - LICITAÇÃO CLASSIFICADA' WHEN 3 THEN '3 - LICITAÇÃO ENCERRADA' "
        "WHEN 4 THEN '4 - LICITAÇÃO ANULADA' ELSE C.COMP || ' - OUTROS' END AS VARCHAR(26)) AS COMP, "
        "CAST(COALESCE((SELECT FIRST 1 CASE P.SITUACAOTCE WHEN 1 THEN '01 - ABERTURA' "
        "WHEN 2 THEN '02 - RETIFICAÇÃO DO EDITAL DE ABERTURA' WHEN 3 THEN '03 - CANCELAMENTO' "
        "WHEN 4 THEN '04 - PRORROGAÇÃO' WHEN 5 THEN '05 - HOMOLOGAÇÃO' WHEN 6 THEN '06 - RETIFICAÇÃO DA HOMOLOGAÇÃO' "
        "WHEN 7 THEN '07 - LICITAÇÃO FRACASSADA' WHEN 8 THEN '08 - LICITAÇÃO DESERTA' WHEN 9 THEN '09 - ANULAÇÃO' "
        "WHEN 10 THEN '10 - REVOGAÇÃO' WHEN 11 THEN '11 - SUSPENSÃO / PARALISAÇÃO' "
        "WHEN 12 THEN '12 - ADESÃO À ATA DE REGISTRO DE PREÇO' ELSE P.SITUACAOTCE || ' - OUTROS' END "
        "FROM PUBLICLIC P WHERE P.NUMLIC = C.NUMLIC ORDER BY P.DTPUB||P.HORPUB DESC), "
        "'### SEM PUBLICAÇÃO REGISTRADA ###') AS VARCHAR(38)) AS TIPOPUB, C.DTENVIO_TCE "
        "FROM CADLIC C LEFT JOIN CADLICITACAO E ON E.NUMLIC = C.NUMLIC "
        "WHERE C.EMPRESA = ? ORDER BY C.LICIT DESC");
}

TenderSendDatesWindow::TenderSendDatesWindow(db::Connection& connection, qint64 entityCode, QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_entityCode(entityCode)
{
    setObjectName(QStringLiteral("TFrmLicitTemp"));
    setWindowTitle(QStringLiteral("ZUV - UZ"));
    // A title bar with no close, minimise or maximise buttons, so the window is left through its
    // own buttons or keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(QStringLiteral("Licitações (Tempestivos)"), this));

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filtrar por:"), this));
    m_columnList = new QComboBox(this);
    m_columnList->setObjectName(QStringLiteral("ComboColuna"));
    // Each item carries the field it searches as its data; search reads currentData, so the
    // caption and the field name can differ.
    for (const auto& [item, field] : searchColumns)
        m_columnList->addItem(QString::fromUtf8(item), QString::fromLatin1(field));
    filter->addWidget(m_columnList);
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("CampoPesq"));
    m_searchEdit->setPlaceholderText(QStringLiteral("< Digite aqui para Pesquisar>"));
    filter->addWidget(m_searchEdit, 1);
    layout->addLayout(filter);

    m_rows.setFilterOptions({true});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts from a key press only, because a double-click accepts the dialog.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->setItemDelegate(new ui::GridRowDelegate(m_grid, ui::GridRowDelegate::Mode::HighlightOnly));
    m_model = new TenderSendDatesModel(&m_rows, this);
    m_grid->setModel(m_model);
    layout->addWidget(m_grid, 1);

    auto* note = new QLabel(bottomNote, this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_select = new QPushButton(QStringLiteral("Selecionar"), this);
    m_select->setObjectName(QStringLiteral("BtnSelecionar"));
    m_close = new QPushButton(QStringLiteral("Fechar"), this);
    m_close->setObjectName(QStringLiteral("BtnFechar"));
    // With no auto-default button, Enter in the grid reaches openOnEnter instead of pressing a
    // button.
    m_select->setAutoDefault(false);
    m_close->setAutoDefault(false);
    buttons->addWidget(m_select);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // The returned object is held in m_sort for the window's whole life.
    m_sort = reg::installModelGridSorting(m_grid, *m_model, m_rows);
    connect(m_select, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, &QDialog::accept);
    ui::openOnEnter(*m_grid, [this] { accept(); });
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        // Typed text is forced to upper case: setText emits textChanged again, so this call
        // returns and the second call, now unchanged, runs the search. The cursor is put back
        // because setText moves it to the end.
        if (upper != text) {
            const int cursor = m_searchEdit->cursorPosition();
            m_searchEdit->setText(upper);
            m_searchEdit->setCursorPosition(cursor);
            return;
        }
        search();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Grid rows are 0-based and record numbers 1-based, so row 4 is record 5; the set
                // is skipped when the record set already stands there.
                if (current.isValid() && current.row() + 1 != m_rows.recNo())
                    m_rows.setRecNo(current.row() + 1);
            });

    // Runs only after the grid, model and sorting exist, since it sets the model's columns and the
    // grid's current index.
    reopen(1);
    resize(1100, 520);
    // The columns as wide as their values, the window wider when they need
    // it; within the screen the long texts give way so that "Data Geração"
    // stays in sight.
    ui::widenToColumns(this, m_grid);
}

TenderSendDatesWindow::~TenderSendDatesWindow() = default;

void TenderSendDatesWindow::reopen(int recNo)
{
    data::openQuery(m_rows, m_connection, tenderListSql(), {Value(std::int64_t(m_entityCode))});
    QStringList shown;
    for (const Column& c : columns)
        shown << QString::fromLatin1(c.field);
    m_model->setColumns(shown);
    for (int c = 0; c < int(std::size(columns)); ++c)
        m_model->setColumnTitle(c, QString::fromUtf8(columns[c].title));
    // Before the window is shown the viewport has no real width, so a very large bound (1 << 20)
    // is passed in its place.
    ui::sizeColumnsToContents(m_grid, m_grid->isVisible() ? m_grid->viewport()->width() : 1 << 20);
    selectRow(recNo);
}

void TenderSendDatesWindow::selectRow(int recNo)
{
    if (m_rows.isEmpty())
        return;
    // Keeps the wanted record inside 1..recordCount: after a reopen with 10 rows, a request for
    // record 12 lands on 10.
    recNo = std::clamp(recNo, 1, m_rows.recordCount());
    m_rows.setRecNo(recNo);
    // The column in use stays; the list starts on its first column.
    const int column = std::max(0, m_grid->currentIndex().column());
    // recNo - 1 turns the record number back into the model row.
    m_grid->setCurrentIndex(m_model->index(recNo - 1, column));
}

void TenderSendDatesWindow::search()
{
    // The earlier filter is dropped first, so text of only spaces leaves every row shown.
    m_rows.setFiltered(false);
    const QString text = m_searchEdit->text();
    if (QString(text).remove(QLatin1Char(' ')).isEmpty())
        return;
    const QString column = m_columnList->currentData().toString();
    // The search text is quoted, so that a quote in it cannot break the filter.
    m_rows.setFilter(column + QStringLiteral(" like ")
                     + sql::quotedStr(QLatin1Char('%') + text + QLatin1Char('%')));
    m_rows.setFiltered(true);
}

bool TenderSendDatesWindow::storeSendDate(int row, const QString& typed)
{
    // A row outside the current list writes nothing and returns false.
    if (row < 0 || row >= m_rows.recordCount())
        return false;
    // No digits: the stored date is cleared.
    const typeddate::TypedDate parsed = typeddate::read(typed);
    if (parsed.kind == typeddate::TypedDate::Kind::NoDate) {
        // The cell keeps the stored date; the user is told why.
        msg::box(QStringLiteral("Data Inválida no Campo Data Geração!"), QStringLiteral("Atenção"), msg::Icon::Warning);
        return false;
    }
    // The Date kind stores its date; any other kind left here stores a null value, clearing the
    // field.
    const Value date = parsed.kind == typeddate::TypedDate::Kind::Date ? Value(parsed.date) : Value();
    // The keys are read from the row before reopen replaces the rows.
    const Value numlic = m_rows.value(row, QStringLiteral("NUMLIC"));
    const Value entity = m_rows.value(row, QStringLiteral("EMPRESA"));
    const bool stored = execSql(m_connection,
                                QStringLiteral("UPDATE CADLIC C set C.DTENVIO_TCE = ? where C.NUMLIC = ? and Empresa = ?"),
                                {date, numlic, entity});
    // Reopened whether or not the update succeeded, so the grid shows what the database holds; row
    // + 1 turns the 0-based row into a record number.
    reopen(row + 1);
    return stored;
}

QString TenderSendDatesWindow::currentSendDate() const
{
    if (m_rows.isEmpty() || m_rows.recNo() < 1)
        return QString();
    const Value date = m_rows.value(m_rows.recNo() - 1, sendDateField);
    // Null gives an empty string; otherwise zero-padded day, month and year, e.g. 3 March 2015
    // gives 03/03/2015.
    return date.isNull() ? QString() : date.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

SendDateChoice chooseTenderSendDate(QWidget* owner, db::Connection& connection, qint64 entityCode)
{
    // The window lives on the stack, so it is freed when the function returns.
    TenderSendDatesWindow window(connection, entityCode, owner);
    // Any close other than accept, such as Fechar or Esc, counts as Cancel and returns no date.
    const int result = window.exec() == QDialog::Accepted ? msg::Ok : msg::Cancel;
    return SendDateChoice{result, result == msg::Ok ? window.currentSendDate() : QString()};
}

} // namespace reg::tenderdates
