/*
 * Builds the log tab around one LogTableModel that every part shares. The status and file combos
 * feed the model's filter, grid clicks and key releases show a cell's full text in the memo, and
 * the print button hands the model's shown rows to the installed print callback. The model's
 * first() reaches back into goToFirst, so a re-sort selects the first row. A run calls resetFiles
 * before any addFile, and setLog must come before printing can find rows.
 */
#include "generator/ui/LogPage.h"

#include "generator/ui/LogTableModel.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/ui/GridSort.h"
#include "platform/messages/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace gen {

namespace {

// The first column of the log grid: the status image 10 pixels from the
// cell's left edge instead of the text.
class StatusImageDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Other columns paint as usual. The status column draws the cell background and selection with
    // no icon or text, then draws a 16×16 image 10 pixels in, centred vertically. For example, a
    // 24-pixel row gives a top of r.top() + 4.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != LogTableModel::Status) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The copy drops the icon, its decoration flag and the text so the style paints only the
        // background. Without this the image would also appear at the style's own position.
        QStyleOptionViewItem background(option);
        initStyleOption(&background, index);
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        background.text.clear();
        const QWidget* widget = option.widget;
        // An option without a widget falls back to the application style.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        const QIcon image = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
        const QRect r = option.rect;
        image.paint(painter, QRect(r.left() + 10, r.top() + (r.height() - 16) / 2, 16, 16));
    }
};

} // namespace

LogPage::LogPage(QWidget* parent)
    : QWidget(parent)
    , m_model(new LogTableModel(this))
{
    setObjectName(QStringLiteral("TabErros"));
    auto* page = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    statusFilter = new QComboBox(this);
    statusFilter->setObjectName(QStringLiteral("ComboFiltroErro"));
    statusFilter->addItems({QStringLiteral("Erros"), QStringLiteral("Advertências"),
                               QStringLiteral("Erros e Advertências"), QString()});
    // Index 2 matches the model's starting status index of 2, so the combo and the first rebuild
    // agree.
    statusFilter->setCurrentIndex(2);
    fileFilter = new QComboBox(this);
    fileFilter->setObjectName(QStringLiteral("ComboXML"));
    fileFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fileFilter->addItem(QStringLiteral("TODOS"));
    printButton = new QPushButton(QStringLiteral("Imprimir"), this);
    printButton->setObjectName(QStringLiteral("BtnImprimir"));
    filters->addWidget(statusFilter);
    filters->addWidget(fileFilter);
    filters->addStretch();
    filters->addWidget(printButton);
    page->addLayout(filters);

    logGrid = new QTableView(this);
    logGrid->setObjectName(QStringLiteral("DBGrid1"));
    logGrid->setModel(m_model);
    logGrid->setItemDelegate(new StatusImageDelegate(logGrid));
    logGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    logGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    logGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    logGrid->verticalHeader()->setVisible(false);
    logGrid->setColumnWidth(LogTableModel::Status, 40);
    logGrid->setColumnWidth(LogTableModel::File, 220);
    logGrid->setColumnWidth(LogTableModel::Description, 420);
    logGrid->setColumnWidth(LogTableModel::HowToFix, 320);
    // Lets eventFilter see the grid's key releases.
    logGrid->installEventFilter(this);
    // The model serves as the sortable source, and fieldOf maps a clicked column to its field
    // name.
    ui::installGridSorting(logGrid, m_model, [](int column) { return LogTableModel::fieldOf(column); });
    // The model calls onFirst from first(), so a sort by a column title ends with row 0 selected.
    m_model->onFirst = [this] { goToFirst(); };
    page->addWidget(logGrid, 1);

    cellTextMemo = new QPlainTextEdit(this);
    cellTextMemo->setObjectName(QStringLiteral("Memo3"));
    cellTextMemo->setReadOnly(true);
    cellTextMemo->setMaximumHeight(90);
    page->addWidget(cellTextMemo);

    errorsNote = new QLabel(QStringLiteral("Os Registros cujo status contiver (X) não seram gerados os XMLs. Faça a "
                                            "correção destes registros através dos nossos Sistemas e volte a executar "
                                            "a rotina de geração."),
                             this);
    errorsNote->setObjectName(QStringLiteral("LabInfoErro"));
    errorsNote->setWordWrap(true);
    page->addWidget(errorsNote);

    unsavedNote = new QLabel(QStringLiteral("O Log de Erros desta geração não pôde ser gravado: esta lista é a única "
                                            "cópia dos seus erros e advertências. Imprima-a antes de fechar a janela."),
                             this);
    unsavedNote->setObjectName(QStringLiteral("unsavedLogNote"));
    unsavedNote->setWordWrap(true);
    unsavedNote->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    // Stays hidden until setSaved(false).
    unsavedNote->setVisible(false);
    page->addWidget(unsavedNote);

    // Any change on either combo resets the model through setFilter, which rebuilds its rows.
    connect(statusFilter, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    connect(fileFilter, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    connect(logGrid, &QTableView::clicked, this,
            [this](const QModelIndex& index) { showCellText(index.row(), index.column()); });
    connect(printButton, &QPushButton::clicked, this, [this] { printEntries(); });
}

void LogPage::setLog(const GenerationLog* log)
{
    m_model->setLog(log);
}

void LogPage::refresh()
{
    m_model->refresh();
}

void LogPage::setSaved(bool saved)
{
    unsavedNote->setVisible(!saved);
}

void LogPage::resetFiles()
{
    const QSignalBlocker block(fileFilter);
    fileFilter->clear();
    fileFilter->addItem(QStringLiteral("TODOS"));
    fileFilter->setCurrentIndex(0);
    applyFilter();
}

void LogPage::addFile(const QString& file)
{
    fileFilter->addItem(file);
}

void LogPage::applyFilter()
{
    m_model->setFilter(statusFilter->currentIndex(), fileFilter->currentText());
}

void LogPage::showCellText(int row, int column)
{
    cellTextMemo->clear();
    // An out-of-range row gives an empty text, which leaves the memo blank.
    cellTextMemo->setPlainText(m_model->cellText(row, column));
}

void LogPage::printEntries()
{
    // This is checked before the callback, so the user sees the message even when no printer is
    // installed.
    if (!m_model->log() || m_model->rowCount() == 0) {
        msg::showMessage(QStringLiteral("Não há registros para Imprimir!!!"));
        return;
    }
    // With no print callback installed, the button does nothing.
    if (!m_print)
        return;
    // A snapshot of the filtered, ordered rows. It is freed when this function returns, so the
    // callback must not keep the reference.
    const std::unique_ptr<rpt::MemoryDataSource> entries = m_model->reportSource();
    m_print(*entries);
}

void LogPage::goToFirst()
{
    // Skipped on an empty list, where index(0, 0) would be invalid.
    if (m_model->rowCount() == 0)
        return;
    logGrid->setCurrentIndex(m_model->index(0, 0));
    logGrid->scrollToTop();
}

// Any key released in the grid shows the current cell in the memo.
bool LogPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only the grid's key releases count, and they act after the current cell has moved, so arrow
    // keys update the memo. The event is still passed on, not consumed.
    if (watched == logGrid && event->type() == QEvent::KeyRelease) {
        const QModelIndex current = logGrid->currentIndex();
        if (current.isValid())
            showCellText(current.row(), current.column());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace gen
