#include "generator/ui/LogPage.h"

#include "generator/ui/LogTableModel.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/ui/GridSort.h"
#include "platform/ui/MessageService.h"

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

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != LogTableModel::Status) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem background(option);
        initStyleOption(&background, index);
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        background.text.clear();
        const QWidget* widget = option.widget;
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
    , model_(new LogTableModel(this))
{
    setObjectName(QStringLiteral("TabErros"));
    auto* page = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    ComboFiltroErro = new QComboBox(this);
    ComboFiltroErro->setObjectName(QStringLiteral("ComboFiltroErro"));
    ComboFiltroErro->addItems({QStringLiteral("Erros"), QStringLiteral("Advertências"),
                               QStringLiteral("Erros e Advertências"), QString()});
    ComboFiltroErro->setCurrentIndex(2);
    ComboXML = new QComboBox(this);
    ComboXML->setObjectName(QStringLiteral("ComboXML"));
    ComboXML->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboXML->addItem(QStringLiteral("TODOS"));
    BtnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    filters->addWidget(ComboFiltroErro);
    filters->addWidget(ComboXML);
    filters->addStretch();
    filters->addWidget(BtnImprimir);
    page->addLayout(filters);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setItemDelegate(new StatusImageDelegate(DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->setColumnWidth(LogTableModel::Status, 40);
    DBGrid1->setColumnWidth(LogTableModel::File, 220);
    DBGrid1->setColumnWidth(LogTableModel::Description, 420);
    DBGrid1->setColumnWidth(LogTableModel::HowToFix, 320);
    DBGrid1->installEventFilter(this);
    ui::installGridSorting(DBGrid1, model_, [](int column) { return LogTableModel::fieldOf(column); });
    model_->onFirst = [this] { goToFirst(); };
    page->addWidget(DBGrid1, 1);

    Memo3 = new QPlainTextEdit(this);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->setMaximumHeight(90);
    page->addWidget(Memo3);

    LabInfoErro = new QLabel(QStringLiteral("Os Registros cujo status contiver (X) não seram gerados os XMLs. Faça a "
                                            "correção destes registros através dos nossos Sistemas e volte a executar "
                                            "a rotina de geração."),
                             this);
    LabInfoErro->setObjectName(QStringLiteral("LabInfoErro"));
    LabInfoErro->setWordWrap(true);
    page->addWidget(LabInfoErro);

    connect(ComboFiltroErro, &QComboBox::currentIndexChanged, this, [this] { ComboFiltroErroChange(); });
    connect(ComboXML, &QComboBox::currentIndexChanged, this, [this] { ComboFiltroErroChange(); });
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& index) { showCellText(index.row(), index.column()); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

void LogPage::setLog(const GenerationLog* log)
{
    model_->setLog(log);
}

void LogPage::refresh()
{
    model_->refresh();
}

void LogPage::resetFiles()
{
    const QSignalBlocker block(ComboXML);
    ComboXML->clear();
    ComboXML->addItem(QStringLiteral("TODOS"));
    ComboXML->setCurrentIndex(0);
    ComboFiltroErroChange();
}

void LogPage::addFile(const QString& file)
{
    ComboXML->addItem(file);
}

void LogPage::ComboFiltroErroChange()
{
    model_->setFilter(ComboFiltroErro->currentIndex(), ComboXML->currentText());
}

void LogPage::showCellText(int row, int column)
{
    Memo3->clear();
    Memo3->setPlainText(model_->cellText(row, column));
}

void LogPage::BtnImprimirClick()
{
    if (!model_->log() || model_->rowCount() == 0) {
        msg::showMessage(QStringLiteral("Não há registros para Imprimir!!!"));
        return;
    }
    if (!print_)
        return;
    const std::unique_ptr<rpt::MemoryDataSource> entries = model_->reportSource();
    print_(*entries);
}

void LogPage::goToFirst()
{
    if (model_->rowCount() == 0)
        return;
    DBGrid1->setCurrentIndex(model_->index(0, 0));
    DBGrid1->scrollToTop();
}

// Any key released in the grid shows the current cell in the memo.
bool LogPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyRelease) {
        const QModelIndex current = DBGrid1->currentIndex();
        if (current.isValid())
            showCellText(current.row(), current.column());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace gen
