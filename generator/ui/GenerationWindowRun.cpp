// The generation window during a run: "Iniciar Geração", "Fechar"/"Cancelar"
// and the window as the driver's view.
#include "generator/ui/GenerationWindow.h"

#include "generator/ui/ChoiceList.h"
#include "generator/ui/FileList.h"
#include "generator/ui/ReferenceDateEdit.h"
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
class TFrmAplic2015::RunScope {
public:
    explicit RunScope(TFrmAplic2015& w)
        : w_(w)
    {
        w_.running_ = true;
        w_.BtnConfirma->setEnabled(false);
    }
    ~RunScope() { w_.restoreAfterRun(); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    TFrmAplic2015& w_;
};

void TFrmAplic2015::restoreAfterRun()
{
    setRunning(false);
    BtnConfirma->setEnabled(true);
    BtnFechar->setEnabled(true);
    running_ = false;
}

RunRequest TFrmAplic2015::runRequest() const
{
    RunRequest r;
    r.loadIndex = ComboTIPO->currentIndex();
    r.monthIndex = CbMes->currentIndex();
    r.referenceDate = EdDtTemp->text();
    r.entityIndex = Cbent->currentIndex();
    r.entityText = Cbent->currentText();
    setEntityCode(r, chosenEntityCode());
    r.outputFolder = edtLocal->text();
    const QStringList texts = CheckXML->texts();
    for (int i = 0; i < texts.size(); ++i)
        r.choices.append(LayoutChoice{texts.at(i), CheckXML->isTicked(i)});

    RunOptions& o = r.options;
    o.emptyFiles = CkReg->isChecked();
    o.hashList = CheckAssinatura->isChecked();
    o.journalDatesAtPeriodEnd = CheckData31->isChecked();
    o.markAll = CheckBoxXML->isChecked();
    o.filesWithErrors = CheckFazComErros->isChecked();
    o.validateResourceSources = CheckFonteRecurso->isChecked();
    o.ignoreRevenueExpenseCheck = CheckIgnoraRecDes->isChecked();
    o.revenueVersion = qMax(0, ComboRecNov->currentIndex());
    o.debug = fazDebug_;
    return r;
}

// A click during a run is refused: one run at a time.
void TFrmAplic2015::BtnConfirmaClick()
{
    if (running_)
        return;
    const RunScope scope(*this);
    PageGeral->setTabVisible(PageGeral->indexOf(TabErros), false);
    PageGeral->setCurrentWidget(TabGeracao);
    const ui::AguardeVista wait;
    lastRun_ = driver_->run(runRequest());
    logPage->refresh();
}

// During a run: a cancel (the layout in progress completes, the later ones
// are skipped). Otherwise the window closes.
void TFrmAplic2015::BtnFecharClick()
{
    if (!running_) {
        close();
        return;
    }
    driver_->requestCancel();
    BtnFechar->setEnabled(true);
    BtnFechar->setText(CloseCaption);
}

// Closing during a run would free the window under the driver: the close is
// refused and taken as a cancel. Otherwise the settings are saved.
void TFrmAplic2015::closeEvent(QCloseEvent* event)
{
    if (running_) {
        event->ignore();
        BtnFecharClick();
        return;
    }
    GravaINI();
    event->accept();
}

// ---- GenerationView

void TFrmAplic2015::setTotalProgress(int parts, int done)
{
    setProgress(ProgTotal, parts, done);
}

void TFrmAplic2015::setPartialProgress(int parts, int done)
{
    setProgress(ProgParcial, parts, done);
}

void TFrmAplic2015::setTotalCaption(const QString& text)
{
    LabTotal->setText(text);
}

void TFrmAplic2015::setPartialCaption(const QString& text)
{
    LabParcial->setText(text);
}

void TFrmAplic2015::setErrorCountCaption(const QString& text)
{
    LabContaErros->setText(text);
}

void TFrmAplic2015::setIgnoredCaption(const QString& text)
{
    LabErroIgnorado->setText(text);
}

void TFrmAplic2015::setMovementCaption(const QString& text)
{
    LabContaMov->setText(text);
}

void TFrmAplic2015::setDroppedRowsCaption(const QString& text)
{
    LabContaDuplicada->setText(text);
}

void TFrmAplic2015::clearFileList()
{
    lstArqs->clear();
}

int TFrmAplic2015::addFileRow(const QString& file, const QString& loadType)
{
    return lstArqs->addRow(file, loadType);
}

void TFrmAplic2015::finishFileRow(int row, const FileRowResult& result)
{
    lstArqs->finishRow(row, result.records, result.date, result.size, result.status, int(result.state));
}

void TFrmAplic2015::markFileRowFailed(int row)
{
    lstArqs->setStateImage(row, int(FileState::Errors));
}

void TFrmAplic2015::clearSql()
{
    Memo1->clear();
}

void TFrmAplic2015::appendSql(const QString& text)
{
    Memo1->appendPlainText(text);
}

void TFrmAplic2015::resetLogFiles()
{
    logPage->resetFiles();
}

void TFrmAplic2015::addLogFile(const QString& file)
{
    logPage->addFile(file);
}

void TFrmAplic2015::setRunning(bool running)
{
    if (running && !waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    } else if (!running && waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
    BtnFechar->setText(running ? CancelCaption : CloseCaption);
    BtnFechar->setEnabled(true);
}

void TFrmAplic2015::setLogVisible(bool visible, bool focus)
{
    PageGeral->setTabVisible(PageGeral->indexOf(TabErros), visible);
    if (!visible)
        return;
    logPage->refresh();
    if (focus) {
        PageGeral->setCurrentWidget(TabErros);
        logPage->goToFirst();
    }
}

void TFrmAplic2015::focusReferenceDate()
{
    EdDtTemp->setFocus();
}

void TFrmAplic2015::chooseOutputFolder()
{
    BtnAbreClick();
}

void TFrmAplic2015::processEvents()
{
    QCoreApplication::processEvents();
}

} // namespace gen
