#include "registers/StandardFilesViewerWindow.h"

#include "app/ErrorHandler.h"
#include "app/UserConfig.h"
#include "platform/data/RecordSetModel.h"
#include "platform/ui/GridRowDelegate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

std::optional<QString> chooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(parent, title, start);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TFrmVisualiza::TFrmVisualiza(StandardFilesViewer::FolderSource standardFolder, const QString& settingsFile,
                             QWidget* parent)
    : QDialog(parent),
      m_viewer(new StandardFilesViewer(std::move(standardFolder), settingsFile, this)),
      m_folderDialog(&chooseFolder)
{
    setWindowTitle(QStringLiteral("ZUV - UZ"));
    buildWidgets();
    connectWidgets();
    qApp->installEventFilter(this);
}

TFrmVisualiza::~TFrmVisualiza()
{
    qApp->removeEventFilter(this);
    // The grid lets go of the model before the record set goes.
    DBGrid1->setModel(nullptr);
}

void TFrmVisualiza::buildWidgets()
{
    auto* root = new QVBoxLayout(this);

    Banner = new QLabel(QStringLiteral("Edição dos Arquivos Padrões do APLIC"), this);
    QFont bannerFont = Banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.5);
    Banner->setFont(bannerFont);
    root->addWidget(Banner);

    auto* top = new QHBoxLayout;
    auto* kindBox = new QVBoxLayout;
    kindBox->addWidget(heading(QStringLiteral("Tipo de Local"), this));
    ComboTIPO = new QComboBox(this);
    ComboTIPO->addItems({QStringLiteral("ARQUIVOS PADRÕES"), QStringLiteral("GERAÇÃO DOS ARQUIVOS")});
    ComboTIPO->setCurrentIndex(0);
    kindBox->addWidget(ComboTIPO);
    top->addLayout(kindBox);

    auto* folderBox = new QVBoxLayout;
    folderBox->addWidget(heading(QStringLiteral("Local da pasta dos arquivos XML"), this));
    auto* folderRow = new QHBoxLayout;
    EdtLocal = new QLineEdit(this);
    Sb = new QToolButton(this);
    Sb->setText(QStringLiteral("..."));
    folderRow->addWidget(EdtLocal, 1);
    folderRow->addWidget(Sb);
    folderBox->addLayout(folderRow);
    top->addLayout(folderBox, 1);
    root->addLayout(top);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    Lista = new QListWidget(splitter);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1 = new QTableView(splitter);
    m_model = new data::RecordSetModel(&m_viewer->records(), this);
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(new ui::GridRowDelegate(DBGrid1));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setWordWrap(false);
    // Fixed row heights and column widths from the columns' widths: nothing
    // that would visit every row of a large file.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    SomarColuna1 = new QAction(QStringLiteral("Somar Coluna"), DBGrid1);
    DBGrid1->addAction(SomarColuna1);
    splitter->addWidget(Lista);
    splitter->addWidget(DBGrid1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    root->addWidget(splitter, 1);

    root->addWidget(heading(QStringLiteral("Consulta SQL (Filtrar pela coluna)"), this));
    auto* filterRow = new QHBoxLayout;
    MemoFiltro = new QPlainTextEdit(this);
    MemoFiltro->setMaximumHeight(MemoFiltro->fontMetrics().height() * 4 + 12);
    BtnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    filterRow->addWidget(MemoFiltro, 1);
    filterRow->addWidget(BtnFiltrar, 0, Qt::AlignTop);
    root->addLayout(filterRow);

    LabAviso = new QLabel(StandardFilesViewer::readOnlyNotice(), this);
    QPalette red = LabAviso->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LabAviso->setPalette(red);
    QFont noticeFont = LabAviso->font();
    noticeFont.setBold(true);
    LabAviso->setFont(noticeFont);
    LabAviso->hide();
    root->addWidget(LabAviso);

    auto* buttons = new QHBoxLayout;
    BtnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    BtnInserir = new QPushButton(QStringLiteral("Inserir"), this);
    BtnAssinar = new QPushButton(QStringLiteral("Gerar Assinatura"), this);
    BtnConfirma = new QPushButton(QStringLiteral("Salvar"), this);
    RzBitBtn1 = new QPushButton(QStringLiteral("Fechar"), this);
    for (QPushButton* b : {BtnExcluir, BtnInserir, BtnAssinar, BtnConfirma, RzBitBtn1, BtnFiltrar}) b->setAutoDefault(false);
    buttons->addWidget(BtnExcluir);
    buttons->addWidget(BtnInserir);
    buttons->addStretch(1);
    buttons->addWidget(BtnAssinar);
    buttons->addWidget(BtnConfirma);
    buttons->addWidget(RzBitBtn1);
    root->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    Panel0 = new QLabel(StatusBar1);
    Panel1 = new QLabel(StatusBar1);
    Panel2 = new QLabel(StatusBar1);
    StatusBar1->addWidget(Panel0, 1);
    StatusBar1->addWidget(Panel1, 1);
    StatusBar1->addWidget(Panel2, 1);
    root->addWidget(StatusBar1);

    BtnConfirma->setEnabled(false);
    BtnExcluir->setEnabled(false);
    BtnInserir->setEnabled(false);
    BtnFiltrar->setEnabled(false);
    BtnAssinar->hide();
    resize(1000, 650);
}

void TFrmVisualiza::connectWidgets()
{
    StandardFilesViewer& v = *m_viewer;
    connect(&v, &StandardFilesViewer::changed, this, &TFrmVisualiza::refresh);
    connect(&v, &StandardFilesViewer::filterTextReplaced, this, [this](const QString& text) {
        const QSignalBlocker block(MemoFiltro);
        MemoFiltro->setPlainText(text);
    });
    connect(MemoFiltro, &QPlainTextEdit::textChanged, this, [this] { m_viewer->setFilterText(MemoFiltro->toPlainText()); });

    connect(ComboTIPO, &QComboBox::activated, this, [this](int index) {
        guarded([&] { m_viewer->chooseFolderKind(StandardFilesViewer::FolderKind(index)); });
    });
    connect(EdtLocal, &QLineEdit::textEdited, this, [this](const QString& text) { m_viewer->setFolder(text); });
    connect(EdtLocal, &QLineEdit::editingFinished, this, [this] { guarded([&] { m_viewer->leaveFolder(); }); });
    connect(Sb, &QToolButton::clicked, this, [this] {
        guarded([&] {
            const auto chosen = m_folderDialog(this, QStringLiteral("Selecione onde o Arquivo será Gerado"), EdtLocal->text());
            m_viewer->folderDialogClosed(chosen);
        });
    });

    // A mouse click chooses on release (also the file already chosen, which
    // is read again); the keys choose as they move.
    connect(Lista, &QListWidget::currentRowChanged, this, [this](int row) {
        if (QApplication::mouseButtons() == Qt::NoButton) listaClick(row);
    });
    connect(Lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { listaClick(Lista->row(item)); });

    connect(BtnFiltrar, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->applyFilter(); }); });
    connect(BtnInserir, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->insertRow(); }); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->deleteRow(); }); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->save(); }); });
    connect(BtnAssinar, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->sign(); }); });
    connect(RzBitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(SomarColuna1, &QAction::triggered, this, [this] {
        const int field = selectedField();
        if (field < 0) return;
        DBGrid1->setUpdatesEnabled(false);
        guarded([&] { m_viewer->sumColumn(field); });
        DBGrid1->setUpdatesEnabled(true);
        DBGrid1->viewport()->update();
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        guarded([&] { m_viewer->titleClicked(m_model->fieldOfColumn(column)); });
    });

    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { gridCurrentChanged(current.row()); });
    connect(&v.records(), &data::RecordSet::currentChanged, this, [this] { refreshCurrentRow(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        sizeColumns();
        refreshCurrentRow();
    });
}

void TFrmVisualiza::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        // Every error of the event goes to the application-wide handler.
        errors::handleUncaught(std::current_exception());
    }
}

void TFrmVisualiza::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    guarded([&] { m_viewer->show(); });
    refresh();
}

bool TFrmVisualiza::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) m_viewer->ctrlKeyDown();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmVisualiza::listaClick(int row)
{
    if (row < 0 || row >= Lista->count()) return;
    guarded([&] { m_viewer->openFile(row); });
    // A file that could not be read leaves the loaded one chosen.
    refreshList();
}

void TFrmVisualiza::gridCurrentChanged(int row)
{
    if (m_syncing || row < 0) return;
    data::RecordSet& rs = m_viewer->records();
    if (!rs.isActive() || row >= rs.recordCount() || rs.currentRow() == row) {
        refreshCurrentRow();
        return;
    }
    guarded([&] { rs.setRecNo(row + 1); });
}

void TFrmVisualiza::refreshCurrentRow()
{
    Panel2->setText(m_viewer->currentRowPanel());
    const data::RecordSet& rs = m_viewer->records();
    const int row = rs.isActive() ? rs.currentRow() : -1;
    if (row < 0 || row >= m_model->rowCount()) return;
    const QModelIndex current = DBGrid1->currentIndex();
    if (current.isValid() && current.row() == row) return;
    m_syncing = true;
    DBGrid1->setCurrentIndex(m_model->index(row, std::max(0, current.column())));
    m_syncing = false;
}

void TFrmVisualiza::refreshList()
{
    const QStringList& files = m_viewer->files();
    const QSignalBlocker block(Lista);
    bool same = Lista->count() == files.size();
    for (int i = 0; same && i < files.size(); ++i) same = Lista->item(i)->text() == files[i];
    if (!same) {
        Lista->clear();
        Lista->addItems(files);
    }
    Lista->setCurrentRow(m_viewer->loadedIndex());
}

void TFrmVisualiza::refresh()
{
    const StandardFilesViewer& v = *m_viewer;
    if (EdtLocal->text() != v.folder()) EdtLocal->setText(v.folder());
    {
        const QSignalBlocker block(ComboTIPO);
        ComboTIPO->setCurrentIndex(int(v.folderKind()));
    }
    refreshList();
    BtnConfirma->setEnabled(v.editButtonsEnabled());
    BtnExcluir->setEnabled(v.editButtonsEnabled());
    BtnInserir->setEnabled(v.editButtonsEnabled());
    BtnFiltrar->setEnabled(v.filterEnabled());
    BtnAssinar->setVisible(v.signatureShown());
    LabAviso->setVisible(v.noticeShown());
    Panel0->setText(v.filesPanel());
    Panel1->setText(v.recordsPanel());
    refreshCurrentRow();
}

void TFrmVisualiza::sizeColumns()
{
    const data::RecordSet& rs = m_viewer->records();
    const int digit = DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int f = m_model->fieldOfColumn(c);
        if (f < 0) continue;
        const data::FieldDef& def = rs.field(f);
        const int chars = std::clamp(std::max(def.size > 0 ? def.size : 10, int(def.title().size())), 4, 40);
        DBGrid1->setColumnWidth(c, chars * digit + 12);
    }
}

int TFrmVisualiza::selectedField() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? m_model->fieldOfColumn(current.column()) : -1;
}

QWidget* createStandardFilesViewer(QWidget* parent, StandardFilesViewer::FolderSource standardFolder,
                                   const QString& dataFolder)
{
    return new TFrmVisualiza(std::move(standardFolder), dataFolder + QStringLiteral("TCEMTPARAM.INI"), parent);
}
