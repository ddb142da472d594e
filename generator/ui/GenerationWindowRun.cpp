// The generation window during a run: "Iniciar Geração", "Fechar"/"Cancelar"
// and the window as the driver's view.
#include "generator/ui/GenerationWindow.h"

#include "generator/ui/ChoiceList.h"
#include "generator/ui/FileList.h"
#include "generator/ui/JustificationWindowOpener.h"
#include "generator/ui/ReferenceDateEdit.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/TabShown.h"
#include "platform/ui/WaitWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace gen {

namespace {

const QString CloseCaption = QStringLiteral("Fechar");
const QString CancelCaption = QStringLiteral("Cancelar");

// The request carries the entity's code itself once the driver takes it, so
// that codes of five or more digits need not be read back from the item text.
template <typename Request>
void setEntityCode(Request& request, qint64 code)
{
    if constexpr (requires { request.entityCode = code; })
        request.entityCode = code;
}

void setProgress(QProgressBar* bar, int parts, int done)
{
    const int maximum = qMax(parts, 1);
    bar->setRange(0, maximum);
    bar->setValue(qBound(0, done, maximum));
}

} // namespace

// One run from its start to its end, whichever way it ends (a stop, a
// cancel, an error or an exception): afterwards the cursor is the default one
// and the buttons read "Iniciar Geração" and "Fechar", both enabled.
class GenerationWindow::RunScope {
public:
    explicit RunScope(GenerationWindow& w)
        : m_window(w)
    {
        m_window.m_running = true;
        m_window.startButton->setEnabled(false);
    }
    ~RunScope() { m_window.restoreAfterRun(); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    GenerationWindow& m_window;
};

void GenerationWindow::restoreAfterRun()
{
    // The account being inserted belongs to the run: it is not left behind.
    movementLabel->clear();
    setRunning(false);
    startButton->setEnabled(true);
    closeButton->setEnabled(true);
    m_running = false;
}

RunRequest GenerationWindow::runRequest() const
{
    RunRequest r;
    r.loadIndex = loadTypeCombo->currentIndex();
    r.monthIndex = monthCombo->currentIndex();
    r.referenceDate = referenceDateEdit->text();
    r.entityIndex = entityCombo->currentIndex();
    r.entityText = entityCombo->currentText();
    setEntityCode(r, chosenEntityCode());
    r.outputFolder = outputFolderEdit->text();
    const QStringList texts = layoutChoices->texts();
    for (int i = 0; i < texts.size(); ++i)
        r.choices.append(LayoutChoice{texts.at(i), layoutChoices->isTicked(i)});

    RunOptions& o = r.options;
    o.emptyFiles = emptyFilesBox->isChecked();
    o.hashList = hashListBox->isChecked();
    o.journalDatesAtPeriodEnd = periodEndDatesBox->isChecked();
    o.markAll = markAllBox->isChecked();
    o.filesWithErrors = filesWithErrorsBox->isChecked();
    o.validateResourceSources = resourceSourcesBox->isChecked();
    o.ignoreRevenueExpenseCheck = ignoreRevenueExpenseBox->isChecked();
    o.revenueVersion = qMax(0, revenueVersionCombo->currentIndex());
    o.debug = m_developerModeOpen;
    return r;
}

// A click during a run is refused: one run at a time.
void GenerationWindow::startGeneration()
{
    if (m_running)
        return;
    const RunScope scope(*this);
    ui::setTabShown(*pageTabs, logTab, false);
    pageTabs->setCurrentWidget(generationTab);
    const ui::WaitWindowScope wait;
    m_lastRun = m_driver->run(runRequest());
    logPage->refresh();
    logPage->setSaved(m_lastRun.logSaved);
}

// During a run: a cancel (the layout in progress completes, the later ones
// are skipped). Otherwise the window closes.
void GenerationWindow::closeOrCancel()
{
    if (!m_running) {
        close();
        return;
    }
    m_driver->requestCancel();
    closeButton->setEnabled(true);
    closeButton->setText(CloseCaption);
}

void GenerationWindow::interruptWork()
{
    if (m_running)
        m_driver->requestInterrupt();
}

// Closing during a run would free the window under the driver: the close is
// refused and taken as a cancel. Otherwise the settings are saved.
void GenerationWindow::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        closeOrCancel();
        return;
    }
    writeSettings();
    event->accept();
}

// ---- GenerationView

void GenerationWindow::setTotalProgress(int parts, int done)
{
    setProgress(totalProgress, parts, done);
}

void GenerationWindow::setPartialProgress(int parts, int done)
{
    setProgress(partialProgress, parts, done);
}

void GenerationWindow::setTotalCaption(const QString& text)
{
    totalLabel->setText(text);
}

void GenerationWindow::setPartialCaption(const QString& text)
{
    partialLabel->setText(text);
}

void GenerationWindow::setErrorCountCaption(const QString& text)
{
    errorCountLabel->setText(text);
}

void GenerationWindow::setIgnoredCaption(const QString& text)
{
    ignoredErrorsLabel->setText(text);
}

void GenerationWindow::setMovementCaption(const QString& text)
{
    movementLabel->setText(text);
}

void GenerationWindow::setDroppedRowsCaption(const QString& text)
{
    duplicateCountLabel->setText(text);
}

void GenerationWindow::clearFileList()
{
    fileList->clear();
}

int GenerationWindow::addFileRow(const QString& file, const QString& loadType)
{
    return fileList->addRow(file, loadType);
}

void GenerationWindow::finishFileRow(int row, const FileRowResult& result)
{
    fileList->finishRow(row, result.records, result.date, result.size, result.status, int(result.state));
}

void GenerationWindow::markFileRowFailed(int row)
{
    fileList->setStateImage(row, int(FileState::Errors));
}

void GenerationWindow::clearSql()
{
    sqlMemo->clear();
}

void GenerationWindow::appendSql(const QString& text)
{
    sqlMemo->appendPlainText(text);
}

void GenerationWindow::resetLogFiles()
{
    logPage->resetFiles();
}

void GenerationWindow::addLogFile(const QString& file)
{
    logPage->addFile(file);
}

void GenerationWindow::setRunning(bool running)
{
    if (running && !m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    } else if (!running && m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    closeButton->setText(running ? CancelCaption : CloseCaption);
    closeButton->setEnabled(true);
}

void GenerationWindow::setLogVisible(bool visible, bool focus)
{
    ui::setTabShown(*pageTabs, logTab, visible);
    if (!visible)
        return;
    logPage->refresh();
    if (focus) {
        pageTabs->setCurrentWidget(logTab);
        logPage->goToFirst();
    }
}

void GenerationWindow::focusReferenceDate()
{
    referenceDateEdit->setFocus();
}

void GenerationWindow::chooseOutputFolder()
{
    browseOutputFolder();
}

void GenerationWindow::processEvents()
{
    QCoreApplication::processEvents();
}

// The run's boxes are the program's, like every other window's.
msg::MessageService& GenerationWindow::messages()
{
    return msg::service();
}

void GenerationWindow::openJustificationWindow(const QString& outputFolder, int sendKind)
{
    gen::openJustificationWindow(this, outputFolder, sendKind);
}

} // namespace gen
