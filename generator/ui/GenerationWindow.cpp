/*
 * Builds the generation window and wires its controls. The constructor fills in defaults for the
 * environment's folder dialog, log printing and packet files, creates the driver with the window
 * as its view, builds the four pages and connects each control to a handler. On the first show,
 * prepareFirstShow hides the SQL and log tabs, loads the entities, deletes the earlier log file
 * and reads the settings. It then brings the load-type-dependent controls into line. A load-type
 * change enables the month or the reference date, refills the layout choices and reapplies the
 * mark-all and show-ignored boxes. Ctrl+F10 and Ctrl+F11 go through handleShortcut.
 */
#include "generator/ui/GenerationWindow.h"

#include "core/FileRoutines.h"
#include "core/LogReport.h"
#include "generator/PacketFiles.h"
#include "generator/LayoutLists.h"
#include "generator/ui/ChoiceList.h"
#include "generator/ui/FileList.h"
#include "generator/ui/ReferenceDateEdit.h"
#include "generator/ui/TenderDatesWindow.h"
#include "platform/messages/MessageService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/TabShown.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace gen {

namespace {

// Adds the platform separator unless the folder is empty or already ends in a slash or backslash:
// "C:\out" becomes "C:\out\" on Windows, "" stays "".
QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QDir::separator();
}

// The default chooseFolder; a cancelled dialog returns an empty string, which browseOutputFolder
// takes as no choice.
QString platformFolderDialog(QWidget* parent, const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

// The default printLog: the report gets only the entries as its source, and the other two sources
// are null.
void printWithoutHeading(rpt::DataSource& entries)
{
    app::showLogReport(app::LogReportSources{&entries, nullptr, nullptr});
}

} // namespace


GenerationWindow::GenerationWindow(GenerationWindowEnvironment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("FrmAplic2015"));
    setWindowTitle(QStringLiteral("Gerador XML (Aplic)"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Null callbacks and packet files are given defaults before the driver below copies m_env.run,
    // so the driver never sees a null packets pointer.
    if (!m_env.chooseFolder)
        m_env.chooseFolder = platformFolderDialog;
    if (!m_env.printLog)
        m_env.printLog = printWithoutHeading;
    if (!m_env.run.packets)
        m_env.run.packets = &standardPacketFiles();
    // The driver must exist before buildLogPage, which hands m_driver->log() to the log page.
    m_driver = std::make_unique<GenerationDriver>(m_env.run, static_cast<GenerationView&>(*this));

    pageTabs = new QTabWidget(this);
    pageTabs->setObjectName(QStringLiteral("PageGeral"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageTabs);
    // The tabs are added in this order (Geração, Log, Escolha, SQL). The controls used below and
    // in the connects exist only after these calls.
    buildGeneralPage();
    buildLogPage();
    buildChoicePage();
    buildSqlPage();
    installShortcuts();
    // The reference date's calendar opens in the fiscal year (the client
    // record's MEXER).
    referenceDateEdit->setFiscalYear([this]() -> int {
        // With no open connection the fiscal year is 0.
        if (!m_env.run.connection || !m_env.run.connection->isOpen())
            return 0;
        db::Query q(*m_env.run.connection);
        q.prepare(QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"));
        q.execute();
        // MEXER is read as text, trimmed and converted with toInt, so a missing row or non-numeric
        // text gives 0.
        const int year = q.next() ? q.value(0).asText().trimmed().toInt() : 0;
        q.close();
        return year;
    });

    // Connected after the pages are built, because the control pointers are set by the build
    // functions.
    connect(loadTypeCombo, &QComboBox::currentIndexChanged, this, [this] { loadTypeChanged(); });
    connect(markAllBox, &QCheckBox::toggled, this, [this] { applyMarkAll(); });
    connect(showIgnoredBox, &QCheckBox::toggled, this, [this] { showIgnoredToggled(); });
    connect(filesWithErrorsBox, &QCheckBox::toggled, this, [this] { filesWithErrorsToggled(); });
    connect(outputFolderButton, &QToolButton::clicked, this, [this] { browseOutputFolder(); });
    connect(tenderDatesButton, &QPushButton::clicked, this, [this] { chooseTenderSendDate(); });
    connect(startButton, &QPushButton::clicked, this, [this] { startGeneration(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { closeOrCancel(); });
}

GenerationWindow::~GenerationWindow() = default;

void GenerationWindow::installShortcuts()
{
    // WidgetWithChildrenShortcut makes both keys fire only while the focus is inside this window.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_F11)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, keys] {
            // Takes the sequence's only combination. For Ctrl+F10 that is Key_F10 with
            // ControlModifier, the exact modifier set handleShortcut requires.
            const QKeyCombination combination = keys[0];
            handleShortcut(combination.key(), combination.keyboardModifiers());
        });
    }
}

void GenerationWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_shown limits prepareFirstShow to the first show; showing the window again does not reload
    // the entities or the settings.
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

void GenerationWindow::prepareFirstShow()
{
    // The SQL tab stays hidden until developer mode, and the log tab until a run shows it.
    ui::setTabShown(*pageTabs, sqlTab, false);
    ui::setTabShown(*pageTabs, logTab, false);
    pageTabs->setCurrentWidget(generationTab);

    // A failing entity query still leaves the window set up; the error goes on
    // to the program's error handling at the end.
    std::exception_ptr failure;
    try {
        fillEntities();
    } catch (...) {
        // Kept whatever it is and handed on below, once the window is set up.
        failure = std::current_exception();
    }
    // Removes the log file of an earlier run from the program folder; skipped with no program
    // folder, so no path is built from the file name alone.
    if (!m_env.run.programFolder.isEmpty())
        deleteFiles(withSeparator(m_env.run.programFolder) + GenerationDriver::logFileName());
    readSettings();

    // The calls after readSettings bring the choice page and the period controls into line with
    // the settings just read.
    m_developerModeOpen = false;
    applyMarkAll();
    loadTypeChanged();
    loadTypeCombo->setFocus();
    // Raised only now, so the window is fully set up even when the entity query failed.
    if (failure)
        std::rethrow_exception(failure);
}

void GenerationWindow::fillEntities()
{
    entityCombo->clear();
    m_entities.clear();
    // Without a connection the combo stays empty and chosenEntityCode yields 0.
    if (!m_env.run.connection)
        return;
    m_entities = loadEntityItems(*m_env.run.connection);
    // Each entity's code is stored as item data, which chosenEntityCode reads back.
    for (const EntityItem& e : m_entities)
        entityCombo->addItem(e.text, e.code);
    // Selects the first entity, or none (-1) when the list is empty.
    entityCombo->setCurrentIndex(entityCombo->count() > 0 ? 0 : -1);
}

bool GenerationWindow::handleShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Ctrl alone is accepted: Ctrl+Shift+F10 returns false.
    if (modifiers != Qt::ControlModifier)
        return false;
    if (key == Qt::Key_F10) {
        // Ctrl+F10 toggles the period-end dates box, which buildOptionsBar hides.
        periodEndDatesBox->setVisible(!periodEndDatesBox->isVisible());
        return true;
    }
    if (key == Qt::Key_F11) {
        openDeveloperMode();
        return true;
    }
    return false;
}

std::optional<LoadType> GenerationWindow::chosenLoad() const
{
    return loadTypeFromIndex(loadTypeCombo->currentIndex());
}

qint64 GenerationWindow::chosenEntityCode() const
{
    const QVariant code = entityCombo->currentData();
    // An invalid QVariant means no entity is chosen, giving 0.
    return code.isValid() ? code.toLongLong() : 0;
}

void GenerationWindow::loadTypeChanged()
{
    const std::optional<LoadType> load = chosenLoad();
    // An empty optional compares unequal to both loads, so with no load chosen the month and the
    // reference date are both turned off.
    const bool monthly = load == LoadType::Monthly;
    const bool immediate = load == LoadType::Immediate;
    if (monthly) {
        monthCombo->setEnabled(true);
        // Entering a monthly load with no month chosen picks the first. Any other load clears the
        // month to -1, which is the monthIndex runRequest sends.
        if (monthCombo->currentIndex() < 0)
            monthCombo->setCurrentIndex(0);
    } else {
        monthCombo->setCurrentIndex(-1);
        monthCombo->setEnabled(false);
    }
    referenceDateEdit->setVisible(immediate);
    periodLabel->setText(immediate ? QStringLiteral("Data de Referência") : QStringLiteral("Mês de Referência"));
    tenderDatesButton->setEnabled(immediate);
    // showIgnoredToggled runs after the fill. When the box is checked it fills the list again;
    // unchecked, it strips the ignored layouts from the new list.
    fillLayoutChoices();
    showIgnoredToggled();
}

void GenerationWindow::fillLayoutChoices()
{
    layoutChoices->fill(chosenLoad());
    // The marks are reapplied because the fill rebuilds the list.
    applyMarkAll();
}

void GenerationWindow::applyMarkAll()
{
    layoutChoices->applyMarks(markAllBox->isChecked());
}

void GenerationWindow::showIgnoredToggled()
{
    // Checking the box refills the list and brings back the ignored layouts removed earlier;
    // unchecking removes them from the current list.
    if (showIgnoredBox->isChecked())
        fillLayoutChoices();
    else
        layoutChoices->removeIgnored();
}

void GenerationWindow::filesWithErrorsToggled()
{
    // The note shows only while XMLs are not made despite errors.
    errorsNote->setVisible(!filesWithErrorsBox->isChecked());
}

void GenerationWindow::browseOutputFolder()
{
    const QString start = outputFolderEdit->text().isEmpty() ? QString() : outputFolderEdit->text();
    const QString chosen = m_env.chooseFolder(this, QStringLiteral("Selecione onde o Arquivo será Gerado"), start);
    // An empty answer is a cancel and leaves the edit unchanged.
    if (chosen.isEmpty())
        return;
    // Stored with native separators and a trailing separator: "C:/out" becomes "C:\out\" on
    // Windows.
    outputFolderEdit->setText(withSeparator(QDir::toNativeSeparators(chosen)));
}

void GenerationWindow::chooseTenderSendDate()
{
    const TenderDatesChoice choice = openTenderDatesWindow(this, chosenEntityCode());
    // The date is taken only on Ok with a non-blank date; the focus returns to the date edit
    // either way.
    if (choice.modalResult == msg::Ok && !choice.sendDate.trimmed().isEmpty())
        referenceDateEdit->setText(choice.sendDate);
    referenceDateEdit->setFocus();
}

// The developer mode: a scratch output folder per client and year, the
// developer options shown, and the SQL page.
void GenerationWindow::openDeveloperMode()
{
    // Without developer mode Ctrl+F11 does nothing, though handleShortcut still reports it
    // handled.
    if (!m_env.developerMode)
        return;
    QString yearFolder = m_env.run.dataFolder;
    // replace changes the local copy. The parts come from splitting on '/': for
    // "a/b/c/XXXXXabc/YYY2015Z" the client is "abc" and the year "2015". A path with fewer parts
    // gives empty values.
    const QStringList parts = yearFolder.replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    const QString client = parts.value(3).mid(5);
    const QString year = parts.value(4).mid(3, 4);
#ifdef Q_OS_WIN
    const QString base = QStringLiteral("C:\\TEMP\\MT - APLIC\\");
#else
    const QString base = withSeparator(QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/MT - APLIC")));
#endif
    QString folder = base + client + QDir::separator();
    // Each level is created before the next is appended, and the folder ends in a separator.
    QDir().mkpath(folder);
    folder += year + QDir::separator();
    QDir().mkpath(folder);
    outputFolderEdit->setText(folder);

    // The hidden developer controls are shown. Files are made even with errors, and the
    // resource-source check is unticked.
    revenueVersionCombo->setVisible(true);
    revenueVersionCombo->setCurrentIndex(0);
    ignoreRevenueExpenseBox->setVisible(true);
    resourceSourcesBox->setVisible(true);
    resourceSourcesBox->setChecked(false);
    ignoredErrorsLabel->setVisible(true);
    duplicateCountLabel->setVisible(true);
    m_developerModeOpen = true;
    filesWithErrorsBox->setVisible(true);
    filesWithErrorsBox->setChecked(true);
    ui::setTabShown(*pageTabs, sqlTab, true);
}

void GenerationWindow::buildLogPage()
{
    // LogPage builds its own controls, and the window's fields are aliases to them.
    logPage = new LogPage(pageTabs);
    logTab = logPage;
    statusFilter = logPage->statusFilter;
    fileFilter = logPage->fileFilter;
    logGrid = logPage->logGrid;
    cellTextMemo = logPage->cellTextMemo;
    errorsNote = logPage->errorsNote;
    // The log page prints and shows the driver's log, so m_driver must already exist.
    logPage->setPrintLog(m_env.printLog);
    logPage->setLog(&m_driver->log());
    pageTabs->addTab(logTab, QStringLiteral("Log de Erros"));
}

} // namespace gen
