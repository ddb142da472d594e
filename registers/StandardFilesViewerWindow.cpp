/*
 * Binds the widgets of a dialog to a StandardFilesViewer, which holds the behaviour: a folder-kind
 * combo, a folder edit with a browse button, a file list, a grid over the viewer's record set
 * through a RecordSetModel, a filter box, edit buttons and a status bar. Each widget signal is
 * forwarded to a viewer method inside guarded, so an exception is reported to the application-wide
 * handler instead of leaving the slot. The viewer's changed signal drives refresh, which copies
 * the viewer's state back into the widgets. The grid's current cell and the record set's current
 * row follow each other both ways, and m_syncing stops the echo. An event filter on the whole
 * application reports Ctrl presses inside this window to the viewer and turns Enter or Space on
 * the file list into opening a file.
 */
#include "registers/StandardFilesViewerWindow.h"

#include "core/ErrorHandler.h"
#include "core/UserConfig.h"
#include "platform/data/RecordSetModel.h"
#include "platform/text/TypedDate.h"
#include "platform/ui/GridRowDelegate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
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
#include <QStyle>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The default m_folderDialog. The native dialog returns an empty path on cancel, and that becomes
// nullopt, so the viewer can tell a cancel apart from a chosen folder.
std::optional<QString> chooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(parent, title, start);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

// Bold section title placed above each group of controls.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The widest text a date, date-time or time cell shows or is typed with:
// its mask with every position in the widest digit (or the mask's blank,
// when wider). Empty for any other kind.
QString widestTypedText(data::FieldKind kind, const QFontMetrics& metrics)
{
    QString mask;
    switch (kind) {
    case data::FieldKind::Date: mask = typeddate::mask; break;
    case data::FieldKind::DateTime: mask = typeddate::dateTimeMask; break;
    case data::FieldKind::Time: mask = typeddate::timeMask; break;
    default: return {};
    }
    // Drops everything from the first ';' on (in a Qt input mask that part names the blank
    // character), which leaves only the positions and separators.
    mask = mask.section(QLatin1Char(';'), 0, 0);
    // Starts from '_' so the sample is never narrower than the blank shown in empty positions; a
    // digit replaces it only when it is strictly wider.
    QChar widest = QLatin1Char('_');
    for (char d = '0'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widest)) widest = QLatin1Char(d);
    // Each '0' position becomes the widest character while separators stay, so the sample keeps
    // the mask's length; if '8' were widest, a mask like "00/00/0000" would become "88/88/8888".
    mask.replace(QLatin1Char('0'), widest);
    return mask;
}

} // namespace

// The viewer is parented to the window, so it lives as long as the widgets. m_folderDialog starts
// as chooseFolder, and setFolderDialog can replace it.
StandardFilesViewerWindow::StandardFilesViewerWindow(StandardFilesViewer::FolderSource standardFolder, const QString& settingsFile,
                             QWidget* parent)
    : QDialog(parent),
      m_viewer(new StandardFilesViewer(std::move(standardFolder), settingsFile, this)),
      m_folderDialog(&chooseFolder)
{
    setWindowTitle(QStringLiteral("ZUV - UZ"));
    // Widgets must exist before connectWidgets wires them.
    buildWidgets();
    connectWidgets();
    // Installed on the application rather than on one widget, so key presses aimed at any child
    // (the file list included) pass through eventFilter first.
    qApp->installEventFilter(this);
}

StandardFilesViewerWindow::~StandardFilesViewerWindow()
{
    // Removed first, so no event reaches the window while it is being torn down.
    qApp->removeEventFilter(this);
    // The grid lets go of the model before the record set goes.
    grid->setModel(nullptr);
}

void StandardFilesViewerWindow::buildWidgets()
{
    auto* root = new QVBoxLayout(this);

    banner = new QLabel(QStringLiteral("Edição dos Arquivos Padrões do APLIC"), this);
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    // The banner is 1.5 times the default point size.
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.5);
    banner->setFont(bannerFont);
    root->addWidget(banner);

    auto* top = new QHBoxLayout;
    auto* kindBox = new QVBoxLayout;
    kindBox->addWidget(heading(QStringLiteral("Tipo de Local"), this));
    folderKindCombo = new QComboBox(this);
    folderKindCombo->addItems({QStringLiteral("ARQUIVOS PADRÕES"), QStringLiteral("GERAÇÃO DOS ARQUIVOS")});
    // The index is cast straight to StandardFilesViewer::FolderKind in connectWidgets and back in
    // refresh, so the item order must match that enum's values.
    folderKindCombo->setCurrentIndex(0);
    kindBox->addWidget(folderKindCombo);
    top->addLayout(kindBox);

    auto* folderBox = new QVBoxLayout;
    folderBox->addWidget(heading(QStringLiteral("Local da pasta dos arquivos XML"), this));
    auto* folderRow = new QHBoxLayout;
    folderEdit = new QLineEdit(this);
    folderButton = new QToolButton(this);
    folderButton->setText(QStringLiteral("..."));
    folderRow->addWidget(folderEdit, 1);
    folderRow->addWidget(folderButton);
    folderBox->addLayout(folderRow);
    top->addLayout(folderBox, 1);
    root->addLayout(top);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    fileList = new QListWidget(splitter);
    // The selection serves only as the mark of the loaded file (see markLoadedFile), so it holds
    // at most one row.
    fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    grid = new QTableView(splitter);
    // The model reads the viewer's record set through a pointer, which is why the destructor
    // detaches it from the grid first.
    m_model = new data::RecordSetModel(&m_viewer->records(), this);
    grid->setModel(m_model);
    grid->setItemDelegate(new ui::GridRowDelegate(grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setWordWrap(false);
    // Fixed row heights and column widths from the columns' widths: nothing
    // that would visit every row of a large file.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font height plus 6 pixels; in Fixed mode the header never measures row
    // contents.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setSectionsClickable(true);
    // A right click shows the grid's own actions, here only the column sum.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    sumColumnAction = new QAction(QStringLiteral("Somar Coluna"), grid);
    grid->addAction(sumColumnAction);
    splitter->addWidget(fileList);
    splitter->addWidget(grid);
    splitter->setStretchFactor(0, 1);
    // Of any extra width, the file list gets 1 part and the grid 4.
    splitter->setStretchFactor(1, 4);
    root->addWidget(splitter, 1);

    root->addWidget(heading(QStringLiteral("Consulta SQL (Filtrar pela coluna)"), this));
    auto* filterRow = new QHBoxLayout;
    filterEdit = new QPlainTextEdit(this);
    // Room for four text lines plus 12 pixels of frame and margin.
    filterEdit->setMaximumHeight(filterEdit->fontMetrics().height() * 4 + 12);
    filterButton = new QPushButton(QStringLiteral("Filtrar"), this);
    filterRow->addWidget(filterEdit, 1);
    filterRow->addWidget(filterButton, 0, Qt::AlignTop);
    root->addLayout(filterRow);

    noticeLabel = new QLabel(StandardFilesViewer::readOnlyNotice(), this);
    QPalette red = noticeLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    noticeLabel->setPalette(red);
    QFont noticeFont = noticeLabel->font();
    noticeFont.setBold(true);
    noticeLabel->setFont(noticeFont);
    // Hidden until refresh finds the viewer's noticeShown set.
    noticeLabel->hide();
    root->addWidget(noticeLabel);

    auto* buttons = new QHBoxLayout;
    deleteButton = new QPushButton(QStringLiteral("Excluir"), this);
    insertButton = new QPushButton(QStringLiteral("Inserir"), this);
    signButton = new QPushButton(QStringLiteral("Gerar Assinatura"), this);
    saveButton = new QPushButton(QStringLiteral("Salvar"), this);
    closeButton = new QPushButton(QStringLiteral("Fechar"), this);
    // In a QDialog an auto-default button is pressed by Enter when it has focus. Turning that off
    // keeps Enter from firing these buttons; Enter on the file list is handled in eventFilter.
    for (QPushButton* b : {deleteButton, insertButton, signButton, saveButton, closeButton, filterButton}) b->setAutoDefault(false);
    buttons->addWidget(deleteButton);
    buttons->addWidget(insertButton);
    buttons->addStretch(1);
    buttons->addWidget(signButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    root->addLayout(buttons);

    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    filesLabel = new QLabel(statusBar);
    recordsLabel = new QLabel(statusBar);
    currentRowLabel = new QLabel(statusBar);
    statusBar->addWidget(filesLabel, 1);
    statusBar->addWidget(recordsLabel, 1);
    statusBar->addWidget(currentRowLabel, 1);
    root->addWidget(statusBar);

    // Everything starts disabled or hidden; the first refresh, run from showEvent, sets the real
    // state.
    saveButton->setEnabled(false);
    deleteButton->setEnabled(false);
    insertButton->setEnabled(false);
    filterButton->setEnabled(false);
    signButton->hide();
    resize(1000, 650);
}

void StandardFilesViewerWindow::connectWidgets()
{
    StandardFilesViewer& v = *m_viewer;
    connect(&v, &StandardFilesViewer::changed, this, &StandardFilesViewerWindow::refresh);
    // The blocker keeps textChanged quiet, so text the viewer set is not sent back to it through
    // setFilterText.
    connect(&v, &StandardFilesViewer::filterTextReplaced, this, [this](const QString& text) {
        const QSignalBlocker block(filterEdit);
        filterEdit->setPlainText(text);
    });
    // Every edit passes the whole text to the viewer; filtering itself waits for filterButton.
    connect(filterEdit, &QPlainTextEdit::textChanged, this, [this] { m_viewer->setFilterText(filterEdit->toPlainText()); });

    // activated fires only on a user choice, never on the setCurrentIndex in refresh.
    connect(folderKindCombo, &QComboBox::activated, this, [this](int index) {
        guarded([&] { m_viewer->chooseFolderKind(StandardFilesViewer::FolderKind(index)); });
    });
    // textEdited, unlike textChanged, ignores the setText in refresh, so only typing reaches the
    // viewer.
    connect(folderEdit, &QLineEdit::textEdited, this, [this](const QString& text) { m_viewer->setFolder(text); });
    connect(folderEdit, &QLineEdit::editingFinished, this, [this] { guarded([&] { m_viewer->leaveFolder(); }); });
    connect(folderButton, &QToolButton::clicked, this, [this] {
        guarded([&] {
            // The dialog opens at the folder currently in the edit. Its result, nullopt on cancel,
            // goes to the viewer in either case.
            const auto chosen = m_folderDialog(this, QStringLiteral("Selecione onde o Arquivo será Gerado"), folderEdit->text());
            m_viewer->folderDialogClosed(chosen);
        });
    });

    // A mouse click chooses on release (also the file already chosen, which
    // is read again); the arrows choose as they move, and Enter or Space
    // choose the file the list is on.
    connect(fileList, &QListWidget::currentRowChanged, this, [this](int row) {
        // While a button is held, a mouse press has already moved the current row; the release
        // then arrives as itemClicked, so skipping the move here avoids opening the file twice.
        if (QApplication::mouseButtons() == Qt::NoButton) fileReached(row);
    });
    connect(fileList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { fileClicked(fileList->row(item)); });

    connect(filterButton, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->applyFilter(); }); });
    connect(insertButton, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->insertRow(); }); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->deleteRow(); }); });
    connect(saveButton, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->save(); }); });
    connect(signButton, &QPushButton::clicked, this, [this] { guarded([&] { m_viewer->sign(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(sumColumnAction, &QAction::triggered, this, [this] {
        // Negative when there is no current cell or its column has no field.
        const int field = selectedField();
        if (field < 0) return;
        // Painting is off while the viewer sums, so the grid paints once afterwards rather than on
        // each change made meanwhile. guarded catches any throw, so updates are always turned back
        // on.
        grid->setUpdatesEnabled(false);
        guarded([&] { m_viewer->sumColumn(field); });
        grid->setUpdatesEnabled(true);
        grid->viewport()->update();
    });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Columns need not match field indexes one to one, so the column is translated first.
        guarded([&] { m_viewer->titleClicked(m_model->fieldOfColumn(column)); });
    });

    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { gridCurrentChanged(current.row()); });
    connect(&v.records(), &data::RecordSet::currentChanged, this, [this] { refreshCurrentRow(); });
    // A reset may bring other fields, so widths are recomputed and the grid's cursor is placed
    // again on the record set's current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        sizeColumns();
        refreshCurrentRow();
    });
}

void StandardFilesViewerWindow::guarded(const std::function<void()>& handler)
{
    try {
        // The exception is reported and swallowed, so control returns normally to the signal's
        // emitter.
        handler();
    } catch (...) {
        // Every error of the event goes to the application-wide handler.
        errors::handleUncaught(std::current_exception());
    }
}

void StandardFilesViewerWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_shown limits the viewer's show to the first time the window appears. refresh runs even
    // when show fails, so the widgets show whatever state it left.
    if (m_shown) return;
    m_shown = true;
    guarded([&] { m_viewer->show(); });
    refresh();
}

bool StandardFilesViewerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Control) {
            auto* widget = qobject_cast<QWidget*>(watched);
            // The filter sees key presses for the whole application, so Ctrl is passed on only for
            // this window or its children. The event is not consumed.
            if (widget && (widget == this || isAncestorOf(widget))) m_viewer->ctrlKeyDown();
        } else if (watched == fileList && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            fileClicked(fileList->currentRow());
            // Consumed, so the list's own handling of these keys does not also run.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void StandardFilesViewerWindow::fileReached(int row)
{
    // Back on the file the grid shows (past a file that was refused): it
    // stays as it is, edits included.
    if (row >= 0 && row == m_viewer->loadedIndex()) {
        markLoadedFile();
        return;
    }
    // Any other row, -1 included, goes through the same path as a click, which drops rows out of
    // range.
    fileClicked(row);
}

void StandardFilesViewerWindow::fileClicked(int row)
{
    // Rows out of range, such as -1 on an empty or cleared list, are ignored.
    if (row < 0 || row >= fileList->count()) return;
    guarded([&] { m_viewer->openFile(row); });
    // A file that could not be read leaves the loaded one shown: the list
    // marks the file the grid shows, and "Salvar" writes it, while the list
    // stays on the refused file, so that the next arrow moves on past it.
    // The list marks the row it moved to once this handler returns (a key
    // moves the current row first and selects after), so it is marked again
    // after that.
    markLoadedFile();
    QMetaObject::invokeMethod(this, [this] { markLoadedFile(); }, Qt::QueuedConnection);
}

void StandardFilesViewerWindow::markLoadedFile()
{
    const int loaded = m_viewer->loadedIndex();
    // Signals are blocked so that moving the mark does not reach the list's handlers and open a
    // file.
    const QSignalBlocker block(fileList);
    QItemSelectionModel* selection = fileList->selectionModel();
    // A loaded index of -1 or one past the list clears the mark.
    if (loaded >= 0 && loaded < fileList->count())
        selection->select(fileList->model()->index(loaded, 0), QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
}

void StandardFilesViewerWindow::gridCurrentChanged(int row)
{
    // m_syncing is set while refreshCurrentRow moves the grid itself, so that move is not sent
    // back to the record set.
    if (m_syncing || row < 0) return;
    data::RecordSet& rs = m_viewer->records();
    if (!rs.isActive() || row >= rs.recordCount() || rs.currentRow() == row) {
        refreshCurrentRow();
        return;
    }
    // Grid rows count from 0 and record numbers from 1: grid row 0 is record 1.
    guarded([&] { rs.setRecNo(row + 1); });
}

void StandardFilesViewerWindow::refreshCurrentRow()
{
    // The panel text is updated on every call, even when the cursor stays put.
    currentRowLabel->setText(m_viewer->currentRowPanel());
    const data::RecordSet& rs = m_viewer->records();
    const int row = rs.isActive() ? rs.currentRow() : -1;
    // Nothing to move when the record set is inactive or its row lies past the model.
    if (row < 0 || row >= m_model->rowCount()) return;
    const QModelIndex current = grid->currentIndex();
    // The cursor is moved only when it sits on another row. The column is kept, and an invalid
    // index (column -1) falls back to column 0.
    if (current.isValid() && current.row() == row) return;
    // setCurrentIndex emits currentChanged at once, which reaches gridCurrentChanged while the
    // flag is set.
    m_syncing = true;
    grid->setCurrentIndex(m_model->index(row, std::max(0, current.column())));
    m_syncing = false;
}

void StandardFilesViewerWindow::refreshList()
{
    const QStringList& files = m_viewer->files();
    const QSignalBlocker block(fileList);
    // The list is rebuilt only when the names differ in count, text or order, so an unchanged list
    // keeps its scroll position and current row.
    bool same = fileList->count() == files.size();
    for (int i = 0; same && i < files.size(); ++i) same = fileList->item(i)->text() == files[i];
    if (!same) {
        fileList->clear();
        fileList->addItems(files);
        // The list as wide as its longest name (within reason), so that no
        // name is cut.
        const int names = fileList->sizeHintForColumn(0) + 2 * fileList->frameWidth()
            + fileList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
        // With names of 500 pixels the list is 420 wide; with 90 it is 120.
        fileList->setMinimumWidth(std::clamp(names, 120, 420));
        // Runs under the blocker, so placing the list on the loaded file does not open it again.
        fileList->setCurrentRow(m_viewer->loadedIndex());
    }
    markLoadedFile();
}

void StandardFilesViewerWindow::refresh()
{
    const StandardFilesViewer& v = *m_viewer;
    // The text is set only when it differs, so typing is not interrupted by a reset of the cursor
    // position.
    if (folderEdit->text() != v.folder()) folderEdit->setText(v.folder());
    {
        // Blocked for symmetry with the user path; setCurrentIndex would not emit activated
        // anyway.
        const QSignalBlocker block(folderKindCombo);
        folderKindCombo->setCurrentIndex(int(v.folderKind()));
    }
    refreshList();
    saveButton->setEnabled(v.editButtonsEnabled());
    deleteButton->setEnabled(v.editButtonsEnabled());
    insertButton->setEnabled(v.editButtonsEnabled());
    filterButton->setEnabled(v.filterEnabled());
    signButton->setVisible(v.signatureShown());
    noticeLabel->setVisible(v.noticeShown());
    filesLabel->setText(v.filesPanel());
    recordsLabel->setText(v.recordsPanel());
    refreshCurrentRow();
}

// Widths come from field definitions only, never from rows, so a large file costs no more to size.
void StandardFilesViewerWindow::sizeColumns()
{
    const data::RecordSet& rs = m_viewer->records();
    const int digit = grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int typed = typedCellExtra();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int f = m_model->fieldOfColumn(c);
        // A column with no field keeps its current width.
        if (f < 0) continue;
        const data::FieldDef& def = rs.field(f);
        // Characters are the field size (10 when not positive) or the title length, whichever is
        // larger, clamped to 4..40; size 60 gives 40, size 0 with title "ID" gives 10, which is 82
        // pixels with a 7-pixel digit.
        const int chars = std::clamp(std::max(def.size > 0 ? def.size : 10, int(def.title().size())), 4, 40);
        int width = chars * digit + 12;
        // A date, date-time or time has one width whatever it holds: the
        // column shows it whole and keeps it in view while it is typed.
        if (const QString sample = widestTypedText(def.kind, grid->fontMetrics()); !sample.isEmpty())
            width = std::max(width, grid->fontMetrics().horizontalAdvance(sample) + typed);
        grid->setColumnWidth(c, width);
    }
}

int StandardFilesViewerWindow::typedCellExtra() const
{
    // What a cell editor (a line edit) takes beside its text: its frame and
    // margins (as its size hint counts them), the cursor after the last
    // character and two pixels to spare; the cell gives its editor its width
    // less the focus margins.
    QLineEdit probe;
    probe.setFont(grid->font());
    probe.ensurePolished();
    // Subtracting the width of 17 'x' characters, which the line edit's size hint counts for its
    // text, leaves its frame and margins.
    const int beside = probe.sizeHint().width() - probe.fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
    const int focus = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    // One pixel for the cursor, the focus margins on both sides, and two spare.
    return beside + 1 + focus + 2;
}

int StandardFilesViewerWindow::selectedField() const
{
    const QModelIndex current = grid->currentIndex();
    // -1 without a current cell, or for a column with no field.
    return current.isValid() ? m_model->fieldOfColumn(current.column()) : -1;
}

QWidget* createStandardFilesViewer(QWidget* parent, StandardFilesViewer::FolderSource standardFolder,
                                   const QString& dataFolder)
{
    // The file name is appended with no separator added, so dataFolder must end with one.
    return new StandardFilesViewerWindow(std::move(standardFolder), dataFolder + QStringLiteral("TCEMTPARAM.INI"), parent);
}
