/*
 * Generates the text files of one bimester for the ticked entities and file boxes into a folder.
 * On first show the window reads the fiscal year, the entity list and the stored folder and
 * bimester. On close it saves them again. Start checks the inputs, and runExport then runs the
 * exporter on the GUI thread. The exporter reports through WindowObserver, which fills the two
 * progress bars and both logs and pumps events so the window stays responsive. The m_running,
 * m_stopAsked and m_closeAsked flags are shared between the window and a run: during a run both
 * buttons are off, a stop is polled by the exporter, and a close waits until the run ends.
 */
#include "annexes/LrfExportWindow.h"

#include "annexes/lrf/CitizenFiles.h"
#include "annexes/lrf/EntityItems.h"
#include "annexes/lrf/Exporter.h"
#include "core/UserConfig.h"
#include "platform/db/Query.h"
#include "platform/text/Regional.h"
#include "platform/messages/MessageService.h"
#include "platform/os/FileError.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <algorithm>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Gerador de Arquivos da LRF Cidadão");
const QString Banner = QStringLiteral("Gerador de Arquivos TXT (LRF Cidadão 2015)");
// The combo index 0 to 5 is passed to the exporter as the bimester and stored with the choices.
const QStringList Bimesters{QStringLiteral("1º Bim"), QStringLiteral("2º Bim"), QStringLiteral("3º Bim"),
                            QStringLiteral("4º Bim"), QStringLiteral("5º Bim"), QStringLiteral("6º Bim")};

// The boxes that write no file are painted red.
bool writesNoFile(const lrf::FileBox& box) { return box.file == nullptr; }

// The run's progress and logs, shown in the window's controls.
class WindowObserver final : public lrf::RunObserver {
public:
    // Holds stopAsked by reference, so a stop requested by interruptWork during a run is seen at
    // the exporter's next stopRequested poll.
    WindowObserver(QPlainTextEdit* log, QPlainTextEdit* statements, QProgressBar* file, QProgressBar* overall,
                   const bool& stopAsked)
        : m_log(log), m_statements(statements), m_file(file), m_overall(overall), m_stopAsked(stopAsked) {}

    void logLine(const QString& line) override { m_log->appendPlainText(line); }
    void statementLog(const QString& text) override { m_statements->appendPlainText(text); }
    void fileStarted(qsizetype rowCount) override
    {
        m_file->setValue(0);
        // Row counts are narrowed to int for the bar's range.
        m_file->setMaximum(int(rowCount));
    }
    void rowWritten(qsizetype rowNumber) override { m_file->setValue(int(rowNumber)); }
    // One step per box finished, against the maximum that startExport set from the ticked boxes.
    void boxDone() override { m_overall->setValue(m_overall->value() + 1); }
    // Lets clicks and shortcuts be handled mid-run. Re-entry into a run is blocked by m_running
    // and the disabled buttons.
    void letEventsRun() override { QCoreApplication::processEvents(); }
    bool stopRequested() override { return m_stopAsked; }

private:
    QPlainTextEdit* m_log;
    QPlainTextEdit* m_statements;
    QProgressBar* m_file;
    QProgressBar* m_overall;
    // A reference into the window, so the observer must not outlive it; runExport keeps it on its
    // stack.
    const bool& m_stopAsked;
};

QString defaultFolderChooser(QWidget* parent)
{
    // Returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Selecione onde o Arquivo será Gerado"));
}

QGroupBox* group(const QString& title, QLayout* content)
{
    // Created without a parent; adding it to a layout later gives it one.
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

} // namespace

LrfExportWindow::LrfExportWindow(QWidget* parent, db::Connection& connection, const QString& dataFolder)
    : QWidget(parent), folderChooser(defaultFolderChooser), m_connection(connection), m_settings(dataFolder)
{
    setObjectName(QStringLiteral("FrmLRF2015"));
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

void LrfExportWindow::buildControls()
{
    auto* banner = new QLabel(Banner);
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSize(bannerFont.pointSize() + 4);
    banner->setFont(bannerFont);

    m_bimesterCombo = new QComboBox;
    m_bimesterCombo->setObjectName(QStringLiteral("CbBimestre"));
    m_bimesterCombo->addItems(Bimesters);
    auto* bimesterLayout = new QHBoxLayout;
    bimesterLayout->addWidget(m_bimesterCombo);

    m_entityList = new QListWidget;
    m_entityList->setObjectName(QStringLiteral("Lista"));
    auto* entityLayout = new QVBoxLayout;
    entityLayout->addWidget(m_entityList);

    auto* filesLayout = new QGridLayout;
    int index = 0;
    for (const lrf::FileBox& box : lrf::fileBoxes()) {
        auto* check = new QCheckBox(box.caption);
        // Drops the last four characters of the caption: a caption "ABCD1234" gives the name
        // "CbABCD".
        check->setObjectName(QStringLiteral("Cb") + box.caption.left(box.caption.size() - 4));
        check->setChecked(true);
        if (writesNoFile(box)) {
            QPalette red = check->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            check->setPalette(red);
        }
        // Two columns: box 5 goes to row 2, column 1.
        filesLayout->addWidget(check, index / 2, index % 2);
        m_fileBoxes << check;
        ++index;
    }
    m_allFilesBox = new QCheckBox(QStringLiteral("Marca/Desmarca Todos"));
    m_allFilesBox->setObjectName(QStringLiteral("CheckTodos"));
    QFont bold = m_allFilesBox->font();
    bold.setBold(true);
    m_allFilesBox->setFont(bold);
    m_allFilesBox->setChecked(true);
    // clicked fires only for user clicks, so the setChecked calls in tickAllFiles do not loop back
    // here. Ticking single boxes never updates this box.
    connect(m_allFilesBox, &QCheckBox::clicked, this, &LrfExportWindow::tickAllFiles);
    // Placed a row below the last box's row: with seven boxes the last sits at row 3 and this box
    // at row 4.
    filesLayout->addWidget(m_allFilesBox, index / 2 + 1, 0, 1, 2);

    m_folderEdit = new QLineEdit;
    m_folderEdit->setObjectName(QStringLiteral("EdDiretorio"));
    auto* folderButton = new QToolButton;
    folderButton->setObjectName(QStringLiteral("SB"));
    folderButton->setText(QStringLiteral("..."));
    connect(folderButton, &QToolButton::clicked, this, &LrfExportWindow::chooseFolder);
    auto* folderLayout = new QHBoxLayout;
    folderLayout->addWidget(m_folderEdit);
    folderLayout->addWidget(folderButton);

    m_fileProgress = new QProgressBar;
    m_fileProgress->setObjectName(QStringLiteral("PrBar"));
    m_overallProgress = new QProgressBar;
    m_overallProgress->setObjectName(QStringLiteral("PBAR2"));
    for (QProgressBar* bar : {m_fileProgress, m_overallProgress}) {
        // Range 0 to 1 at value 0 shows an empty bar; a 0 to 0 range would show a busy one.
        bar->setRange(0, 1);
        bar->setValue(0);
    }

    m_runLog = new QPlainTextEdit;
    m_runLog->setObjectName(QStringLiteral("Memo1"));
    m_runLog->setReadOnly(true);
    QPalette console = m_runLog->palette();
    console.setColor(QPalette::Base, Qt::black);
    console.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    m_runLog->setPalette(console);
    m_statementLog = new QPlainTextEdit;
    m_statementLog->setObjectName(QStringLiteral("Memo2"));
    m_statementLog->setReadOnly(true);
    m_statementLog->setVisible(false);

    m_startButton = new QPushButton(QStringLiteral("Iniciar Geração"));
    m_startButton->setObjectName(QStringLiteral("BtnConfirma"));
    connect(m_startButton, &QPushButton::clicked, this, &LrfExportWindow::startExport);
    m_closeButton = new QPushButton(QStringLiteral("Fechar"));
    m_closeButton->setObjectName(QStringLiteral("BtnFechar"));
    connect(m_closeButton, &QPushButton::clicked, this, &LrfExportWindow::closeWindow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_closeButton);

    auto* left = new QVBoxLayout;
    left->addWidget(group(QStringLiteral("   Bimestre:   "), bimesterLayout));
    left->addWidget(group(QStringLiteral("   Entidades   "), entityLayout), 1);
    left->addWidget(group(QStringLiteral("   Arquivos a serem gerados   "), filesLayout));
    auto* right = new QVBoxLayout;
    right->addWidget(group(QStringLiteral("   Diretório para criação dos arquivos:    "), folderLayout));
    right->addWidget(m_fileProgress);
    right->addWidget(m_overallProgress);
    right->addWidget(m_runLog, 1);
    right->addWidget(m_statementLog, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);

    auto* main = new QVBoxLayout(this);
    main->addWidget(banner);
    main->addLayout(columns, 1);
    main->addLayout(buttons);

    // Ctrl+F10 shows or hides the statement log, wherever the focus is in the window.
    auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this);
    // WidgetWithChildrenShortcut makes the key work from any child of this window, but not from
    // other windows.
    toggle->setContext(Qt::WidgetWithChildrenShortcut);
    connect(toggle, &QShortcut::activated, this, [this] { m_statementLog->setVisible(!m_statementLog->isVisible()); });
}

void LrfExportWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The database is read and the stored choices are applied only on the first show.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    fillControls();
}

void LrfExportWindow::fillControls()
{
    db::Query client(m_connection);
    client.prepare(QStringLiteral("SELECT * FROM CADCLI"));
    client.execute();
    // Takes the first row's MEXER column, trimmed. No row, or text that is not a number, gives
    // year 0.
    m_fiscalYear = client.next() ? client.value(QStringLiteral("MEXER")).asText().trimmed().toInt() : 0;

    m_entityList->clear();
    for (const lrf::EntityItem& entity : lrf::entityItems(m_connection)) {
        auto* item = new QListWidgetItem(entity.text, m_entityList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // tickedEntities reads the entity code back from this role.
        item->setData(Qt::UserRole, entity.code);
    }
    // The list as wide as the longest entity name (within reason), so that no
    // name is cut.
    const int names = m_entityList->sizeHintForColumn(0) + 2 * m_entityList->frameWidth()
        + m_entityList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    m_entityList->setMinimumWidth(std::min(names, 560));

    // Settings that cannot be read are told; the window starts as the first time.
    lrf::StoredChoices stored;
    // On a read error the message is shown and the default StoredChoices apply.
    try {
        stored = m_settings.read();
    } catch (const FileError& e) {
        msg::box(e.message(), QStringLiteral("Erro"), msg::Icon::Error);
    }
    m_folderEdit->setText(stored.folder);
    // A stored bimester outside 0 to 5 selects nothing (-1), and startExport then asks for one.
    m_bimesterCombo->setCurrentIndex(stored.bimester >= 0 && stored.bimester < m_bimesterCombo->count() ? stored.bimester : -1);
}

void LrfExportWindow::saveChoices()
{
    // Saves the current folder text and bimester index. A failed write is reported, but the close
    // still goes ahead.
    if (const FileOutcome saved = m_settings.write({m_folderEdit->text(), m_bimesterCombo->currentIndex()}); !saved)
        msg::box(saved.message(), QStringLiteral("Erro"), msg::Icon::Error);
}

void LrfExportWindow::tickAllFiles(bool checked)
{
    for (QCheckBox* box : m_fileBoxes)
        box->setChecked(checked);
}

void LrfExportWindow::chooseFolder()
{
    // An unset chooser or a cancelled dialog leaves the folder as it was.
    const QString folder = folderChooser ? folderChooser(this) : QString();
    if (!folder.isEmpty())
        m_folderEdit->setText(QDir::toNativeSeparators(folder) + QDir::separator());
}

void LrfExportWindow::closeWindow()
{
    // Goes through closeEvent, so a close during a run is deferred and the choices are saved.
    close();
}

QList<qint64> LrfExportWindow::tickedEntities() const
{
    QList<qint64> codes;
    // Codes are in list order, read from the UserRole data set in fillControls.
    for (int i = 0; i < m_entityList->count(); ++i)
        if (m_entityList->item(i)->checkState() == Qt::Checked)
            codes << m_entityList->item(i)->data(Qt::UserRole).toLongLong();
    return codes;
}

QSet<QString> LrfExportWindow::tickedBoxes() const
{
    QSet<QString> captions;
    // Boxes are identified to the exporter by their caption text.
    for (QCheckBox* box : m_fileBoxes)
        if (box->isChecked())
            captions << box->text();
    return captions;
}

void LrfExportWindow::startExport()
{
    if (m_running)
        return;
    const QSet<QString> boxes = tickedBoxes();
    m_overallProgress->setValue(0);
    // Reset before the checks below, so a rejected start still leaves an empty overall bar.
    m_overallProgress->setMaximum(std::max(lrf::tickedBoxCount(boxes), 1));   // no box ticked: an empty bar, not a busy one

    if (m_bimesterCombo->currentIndex() < 0) {
        msg::box(QStringLiteral("Escolha o Bimestre de Referência!"), QStringLiteral("Atenção"), msg::Icon::Information);
        return;
    }
    const QString folder = m_folderEdit->text();
    // A blank or missing folder opens the chooser, but the export is not restarted; the user has
    // to press start again.
    if (folder.trimmed().isEmpty() || !QDir(folder).exists()) {
        msg::box(QStringLiteral("Local onde o Arquivo será gerado não informado ou não encontrado!"),
                 QStringLiteral("Atenção"), msg::Icon::Warning);
        chooseFolder();
        return;
    }
    runExport();
}

void LrfExportWindow::runExport()
{
    // Both buttons stay disabled until the run ends, however it ends; a close
    // asked for meanwhile happens then.
    struct RunGuard {
        LrfExportWindow* window;
        explicit RunGuard(LrfExportWindow* w) : window(w)
        {
            window->m_running = true;
            window->m_startButton->setEnabled(false);
            window->m_closeButton->setEnabled(false);
        }
        ~RunGuard()
        {
            window->m_running = false;
            window->m_startButton->setEnabled(true);
            window->m_closeButton->setEnabled(true);
            // Queued so that the close runs after this function returns, when m_running is already
            // false and closeEvent accepts.
            if (window->m_closeAsked)
                QMetaObject::invokeMethod(window, [w = window] { w->close(); }, Qt::QueuedConnection);
        }
    } guard(this);

    lrf::RunSettings settings;
    settings.folder = m_folderEdit->text();
    settings.bimester = m_bimesterCombo->currentIndex();
    settings.year = m_fiscalYear;
    // Entity codes and box captions are read when the run starts; changes made during the run are
    // ignored.
    settings.entities = lrf::EntityFilter(tickedEntities());
    settings.tickedBoxes = tickedBoxes();
    // The current regional decimal separator is used when numbers are written.
    settings.decimalSeparator = Regional::current().decimalSeparator();

    m_runLog->clear();
    // Cleared here so a stop asked during an earlier run does not end this one.
    m_stopAsked = false;
    WindowObserver observer(m_runLog, m_statementLog, m_fileProgress, m_overallProgress, m_stopAsked);
    // Runs to the end on this thread, or until stopRequested returns true; failures are collected
    // and shown in one box.
    const lrf::RunResult result = lrf::Exporter(m_connection).run(settings, observer);
    if (!result.failures.isEmpty())
        msg::box(lrf::failuresText(result), QStringLiteral("Erro"), msg::Icon::Error);
}

void LrfExportWindow::interruptWork()
{
    // Outside a run the request is dropped, so it cannot stop the next run early.
    if (m_running)
        m_stopAsked = true;
}

void LrfExportWindow::closeEvent(QCloseEvent* event)
{
    // The close is refused for now and done by RunGuard when the run ends.
    if (m_running) {
        m_closeAsked = true;
        event->ignore();
        return;
    }
    saveChoices();
    event->accept();
}

QWidget* createLrfExportWindow(QWidget* parent, db::Connection& connection, const QString& dataFolder)
{
    // An empty data folder falls back to the folder registered under code "D".
    return new LrfExportWindow(parent, connection, dataFolder.isEmpty() ? folderByCode(QStringLiteral("D")) : dataFolder);
}
