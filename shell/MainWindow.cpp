/*
 * Builds the program's main frame: a painted banner with an exit button, a side panel of button
 * groups above a maker panel, an MDI area for child windows, and a status bar. Most buttons call a
 * member that opens a registered window by name through openWindow. openWindow shows the window
 * either as a maximised MDI child, after closing the active child, or as an application-modal
 * dialog freed when it returns. Two CompanionLauncher members start external programs found in the
 * program folder. runStartup fills currentFiscalYear, which openCitizenLrf reads; until then the
 * year is empty.
 */
#include "shell/MainWindow.h"

#include "shell/CompanionLauncher.h"
#include "core/ErrorHandler.h"
#include "shell/MainWindowGroupBar.h"
#include "shell/MainWindowStatusBar.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileLookup.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/WaitWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

// A QPointer, so it reads null once the window it points at is destroyed.
QPointer<MainWindow> mainWindow;
// Filled by runStartup from the start-up sequence, also when the sequence throws; openCitizenLrf
// parses it as a year.
QString currentFiscalYear;

bool developerMode(const QStringList& arguments)
{
    // True only when there are at least three arguments and the one at index 2 is exactly the
    // given word; two or fewer give false.
    return arguments.size() > 2 && arguments.at(2) == QLatin1String("vorlem");
}

namespace {

const QString kAttentionCaption = QStringLiteral("Atenção");

// The top banner: the program's name on a dark ground and the year text
// twice, white over a black shadow.
class Banner final : public QWidget {
public:
    explicit Banner(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Banner"));
        setFixedHeight(64);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs horizontally across the full width, dark on the left and lighter on
        // the right.
        QLinearGradient ground(0, 0, width(), 0);
        ground.setColorAt(0, QColor(0x10, 0x24, 0x46));
        ground.setColorAt(1, QColor(0x3d, 0x5f, 0x8f));
        p.fillRect(rect(), ground);

        QFont title(QStringLiteral("Bookman Old Style"));
        title.setStyleHint(QFont::Serif);
        title.setBold(true);
        title.setItalic(true);
        title.setPointSize(20);
        p.setFont(title);
        const QString name = QStringLiteral("ZEV/AZ");
        shadowed(p, QPoint(16, 42), name);
        // x where the two subtitle lines start: the title begins at 16, so it is 14 pixels past
        // the title's end.
        const int afterName = 16 + QFontMetrics(title).horizontalAdvance(name) + 14;

        QFont subtitle = title;
        subtitle.setPointSize(10);
        subtitle.setItalic(false);
        p.setFont(subtitle);
        p.setPen(QColor(0xdf, 0xe8, 0xf5));
        p.drawText(QPoint(afterName, 30), QStringLiteral("Contas Eletrônicas - TCE-MT"));
        p.drawText(QPoint(afterName, 46), QStringLiteral("Sistema APLIC"));

        QFont year = title;
        year.setPointSize(16);
        p.setFont(year);
        const QString yearText = QStringLiteral("- 2015");
        const int yearWidth = QFontMetrics(year).horizontalAdvance(yearText);
        // The year label and its black shadow label.
        shadowed(p, QPoint(width() - 140 - yearWidth, 40), yearText);
    }

private:
    static void shadowed(QPainter& p, QPoint at, const QString& text)
    {
        // Black first, offset by (2, 2), then white at the point itself, so the shadow shows below
        // and to the right.
        p.setPen(Qt::black);
        p.drawText(at + QPoint(2, 2), text);
        p.setPen(Qt::white);
        p.drawText(at, text);
    }
};

// Opens an address when the widget is clicked.
class LinkOpener final : public QObject {
public:
    LinkOpener(std::function<void()> open, QObject* parent)
        : QObject(parent)
        , m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Acts on button release only, and the base call returns false, so the event still reaches
        // the widget.
        if (event->type() == QEvent::MouseButtonRelease)
            m_open();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_open;
};

void makeLink(QWidget* widget, std::function<void()> open)
{
    widget->setCursor(Qt::PointingHandCursor);
    // The filter is parented to the widget and is destroyed with it.
    widget->installEventFilter(new LinkOpener(std::move(open), widget));
}

QPixmap makerLogo()
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x68));
    // A circle inset by 2 pixels on each side of the 40x40 transparent pixmap.
    p.drawEllipse(QRectF(2, 2, 36, 36));
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(QPointF(11, 12), QPointF(20, 29));
    p.drawLine(QPointF(20, 29), QPointF(29, 12));
    return pixmap;
}

} // namespace

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(std::move(services))
    , m_mdi(new QMdiArea(this))
    , m_groups(new MainWindowGroupBar(this))
    , m_status(new MainWindowStatusBar(makerName(), this))
    , m_journalLauncher(new CompanionLauncher(QStringLiteral("TERPALO.EXE"), {QStringLiteral("ok"), QStringLiteral("vorlem")}, this))
    , m_oldLrfLauncher(new CompanionLauncher(QStringLiteral("VOSKANDE.EXE"), {}, this))
{
    setObjectName(QStringLiteral("FrmPrincipalMT8"));
    setWindowTitle(QStringLiteral("TCE-MT - 2015"));
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setBackground(QColor(0xE6, 0xEF, 0xEF));

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildBanner());
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* side = new QWidget(central);
    side->setObjectName(QStringLiteral("PainelLateral"));
    side->setFixedWidth(250);
    side->setStyleSheet(QStringLiteral("#PainelLateral { background: #e9edf3; }"));
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(4, 4, 4, 4);
    sideLayout->addWidget(m_groups, 1);
    sideLayout->addWidget(buildMakerPanel());
    body->addWidget(side);
    body->addWidget(m_mdi, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);
    setStatusBar(m_status);

    // Needs m_groups, which the initializer list has already made.
    buildGroups();
    // The first size, before any maximised state: the screen's working area,
    // so that the status bar shows its texts whole.
    resize(ui::roomFor(this));

    // Creation: the version pane and the developer mode.
    m_status->versionPane()->setText(QStringLiteral("Vrs: ") + m_services.version);
    // setDeveloperMode is optional; when given, it learns whether the command line carries the
    // developer word.
    if (m_services.setDeveloperMode)
        m_services.setDeveloperMode(developerMode(QCoreApplication::arguments()));
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::buildBanner()
{
    auto* banner = new Banner(this);
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(8, 8, 12, 8);
    layout->addStretch(1);
    auto* exitButton = new QToolButton(banner);
    exitButton->setObjectName(QStringLiteral("SpeedButton1"));
    exitButton->setText(QStringLiteral("Sair"));
    exitButton->setCursor(Qt::PointingHandCursor);
    exitButton->setMinimumSize(90, 40);
    exitButton->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; font-weight: bold; background: #8b1c1c; border: 1px solid #4a0d0d;"
        " border-radius: 5px; padding: 6px 14px; } QToolButton:hover { background: #a82525; }"));
    // Goes through closeChildOrQuit, so a click first closes a visible active child before it asks
    // about quitting.
    connect(exitButton, &QToolButton::clicked, this, &MainWindow::closeChildOrQuit);
    layout->addWidget(exitButton);
    return banner;
}

QWidget* MainWindow::buildMakerPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PainelFabricante"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 8, 4, 4);
    auto* logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("LogoFabricante"));
    logo->setPixmap(makerLogo());
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(makerName(), panel);
    name->setObjectName(QStringLiteral("NomeFabricante"));
    name->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3a68;"));
    // Only the host of the address is shown; a click opens the full address.
    auto* address = new QLabel(QUrl(makerAddress()).host(), panel);
    address->setObjectName(QStringLiteral("SiteFabricante"));
    address->setStyleSheet(QStringLiteral("color: #1f3a68; text-decoration: underline;"));
    // All three widgets open the same address, each through its own LinkOpener.
    for (QWidget* w : std::initializer_list<QWidget*>{logo, name, address})
        makeLink(w, [this] { openAddress(makerAddress()); });
    texts->addWidget(name);
    texts->addWidget(address);
    layout->addWidget(logo);
    layout->addLayout(texts, 1);
    return panel;
}

void MainWindow::buildGroups()
{
    struct ButtonSpec {
        const char* caption;
        const char* name;
        void (MainWindow::*handler)();
    };
    // Each spec becomes a button in the group, wired to its member handler; the name becomes the
    // object name that button() finds it by.
    const auto add = [this](int group, std::initializer_list<ButtonSpec> specs) {
        for (const ButtonSpec& s : specs) {
            QToolButton* b = m_groups->addButton(group, QString::fromUtf8(s.caption), QString::fromLatin1(s.name));
            connect(b, &QToolButton::clicked, this, s.handler);
        }
    };
    const int generationGroup = m_groups->addGroup(QStringLiteral("Geração"), QStringLiteral("RzGroup1"));
    add(generationGroup, {
                     {" Gera XML", "btnGerar", &MainWindow::openGeneration},
                     {" Visualizar Erros e Advertências", "BtnVisualizaErros", &MainWindow::showErrorLog},
                     {"Site Aplic PUG", "AdvSmoothButton2", &MainWindow::openCourtPortal},
                     {" LRF Cidadão", "btnLRFCidadao", &MainWindow::openCitizenLrf},
                     {" Diario Razão", "BtnDiario", &MainWindow::startJournal},
                 });
    const int settingsGroup = m_groups->addGroup(QStringLiteral("Configurações"), QStringLiteral("RzGroup2"));
    add(settingsGroup, {
                           {" Entidades", "btnEntidade", &MainWindow::openEntities},
                           {" Tipo de Orgão", "btnTipoOrgao", &MainWindow::openOrganTypes},
                           {"Arquivos Padrão APLIC", "btnVisualiza", &MainWindow::openStandardFiles},
                           {" Lançto. Manual", "btnLancManual", &MainWindow::openManualEntries},
                           {" Receitas", "btnReceitas", &MainWindow::openRevenueSettings},
                           {" Config. Gerais", "btnGerais", &MainWindow::openGeneralConfig},
                           {"Dotações", "btnDotacao", &MainWindow::openAppropriations},
                           {"Importar XLS", "AdvSmoothButton1", &MainWindow::openSpreadsheetImport},
                           {"Cad. Geral", "BtnCadastroGeral", &MainWindow::openGeneralRegister},
                       });
    const int annexesGroup = m_groups->addGroup(QStringLiteral("Anexos"), QStringLiteral("RzGroup3"));
    add(annexesGroup, {
                    {" Anexos", "btnAnexos", &MainWindow::openAnnexes},
                    {" Ultimas Alterações", "AdvSmoothButton4", &MainWindow::openLatestChanges},
                });
    // The latest-changes button is looked up by object name, then disabled and hidden, so its
    // handler cannot be reached from the panel.
    QToolButton* news = button(QStringLiteral("AdvSmoothButton4"));
    news->setToolTip(QStringLiteral("Não disponivel nesta versão. Aguarde!"));
    news->setEnabled(false);
    news->setVisible(false);
    // The window as stored leaves "Configurações" open; the start-up closes all.
    m_groups->open(settingsGroup);
}

QToolButton* MainWindow::button(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

QString MainWindow::courtPortalAddress()
{
    return QStringLiteral("https://www.tce.mt.gov.br/aplic");
}

QString MainWindow::makerAddress()
{
    return QStringLiteral("https://www.vantorel.com.br");
}

QString MainWindow::makerName()
{
    return QStringLiteral("Vantorel Sistemas");
}

// --- start-up -----------------------------------------------------------------

startup::Outcome MainWindow::runStartup()
{
    // Without a database or a standard-files service nothing is checked, and the window counts as
    // ready.
    if (!m_services.database || !m_services.standardFiles)
        return startup::Outcome::Ready;
    startup::StartupSequence sequence(*m_services.database, *m_services.standardFiles, *this,
                                      {m_services.programFolder, m_services.ownExecutable, m_services.version});
    try {
        const startup::Outcome outcome = sequence.run();
        // Read after run, so it holds what the sequence found.
        currentFiscalYear = sequence.fiscalYear();
        return outcome;
    } catch (...) {
        // A start-up that cannot finish leaves no half-checked program running.
        currentFiscalYear = sequence.fiscalYear();
        // The error goes to the common handler before the window closes; WindowClosed tells the
        // caller not to go on.
        errors::handleUncaught(std::current_exception());
        closeWindow();
        return startup::Outcome::WindowClosed;
    }
}

QString MainWindow::findStandardFilesFolder()
{
    // Empty when no standard-files service was given; the callers below treat empty as a reason to
    // stop.
    return m_services.standardFiles ? m_services.standardFiles->folder() : QString();
}

void MainWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void MainWindow::setExercise(const QString& text)
{
    m_status->exercisePane()->setText(text);
}

void MainWindow::setClientName(const QString& text)
{
    m_status->clientNamePane()->setText(text);
}

void MainWindow::closeAllGroups()
{
    m_groups->closeAll();
}

void MainWindow::closeWindow()
{
    close();
}

void MainWindow::openGeneralSettings()
{
    openWindow(QStringLiteral("TFrmGeral"));
}

void MainWindow::endProgram()
{
    errors::endProgram();
}

// --- windows ----------------------------------------------------------------------

QWidget* MainWindow::openWindow(const QString& name)
{
    const windows::Entry* entry = windows::find(name);
    // An unknown name opens nothing and returns nullptr.
    if (!entry)
        return nullptr;
    // Later steps work on this copy, not on a pointer into the table.
    const windows::Entry copy = *entry;
    if (copy.mode == windows::OpenMode::Child)
        return openChild(copy);
    // Modal windows also give nullptr, because they are freed before openModal returns.
    openModal(copy);
    return nullptr;
}

QMdiSubWindow* MainWindow::activeChild() const
{
    return m_mdi->currentSubWindow();
}

bool MainWindow::closeActiveChild()
{
    // If closing destroys the frame, the QPointer turns null and the delete below does nothing,
    // since deleting nullptr is a no-op.
    QPointer<QMdiSubWindow> child = activeChild();
    if (!child)
        return true;
    // A hidden child is deleted without being asked to close.
    if (child->isVisible() && !child->close())
        return false;   // it keeps its data and stays open
    delete child.data();
    return true;
}

QWidget* MainWindow::openChild(const windows::Entry& entry)
{
    std::optional<ui::WaitWindowScope> wait;
    // The wait window, when the entry asks for one, stays up until this function returns by any
    // path.
    if (entry.waitWindow)
        wait.emplace();
    // Only one child at a time: the active one closes first, and if it refuses, nothing new opens.
    if (!closeActiveChild())
        return nullptr;

    // No painting of the frame while the window is made and placed.
    setUpdatesEnabled(false);
    // Turns updates back on in its destructor, so every return below, including a failed create,
    // lets the frame repaint.
    struct Repaint {
        QWidget* w;
        ~Repaint() { w->setUpdatesEnabled(true); }
    } repaint{this};

    QPointer<QWidget> window = windows::create(entry, this);
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* frame = m_mdi->addSubWindow(window);
    // Both the window and its frame delete themselves on close, so closing either one frees it.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setObjectName(QStringLiteral("child:") + entry.name);
    // A window that closes itself takes its frame with it.
    connect(window, &QObject::destroyed, frame, [frame = QPointer<QMdiSubWindow>(frame)] {
        if (frame)
            frame->deleteLater();
    });
    frame->showMaximized();
    m_mdi->setActiveSubWindow(frame);
    return window;
}

void MainWindow::openModal(const windows::Entry& entry)
{
    // Only ModalFrame entries are parented to the main window; other modal entries are made
    // without an owner.
    QWidget* owner = entry.mode == windows::OpenMode::ModalFrame ? this : nullptr;
    QPointer<QWidget> window = windows::create(entry, owner);
    if (!window)
        return;
    QPointer<QDialog> dialog = windows::asDialog(window, owner);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Deletes the dialog and then the window when openModal returns, each only if still alive; an
    // object already destroyed, for instance as a child of the dialog deleted first, has a null
    // QPointer and is skipped.
    struct Free {
        QPointer<QDialog>& d;
        QPointer<QWidget>& w;
        ~Free()
        {
            if (d)
                delete d.data();
            if (w)
                delete w.data();
        }
    } free{dialog, window};
    // Blocks until the dialog closes; Free runs right after.
    dialog->exec();
}

// --- buttons -------------------------------------------------------------------------

void MainWindow::openGeneration()
{
    openWindow(QStringLiteral("TFrmAplic2015"));
}

void MainWindow::showErrorLog()
{
    data::RecordSet* log = m_services.logRecords;
    const QString file = findFileCaseInsensitive(m_services.programFolder, QStringLiteral("LOG_ERROS.XML"));
    // The log file is loaded only when both the record set and the file exist.
    if (log && !file.isEmpty())
        data::Packet::load(file, *log);
    // The report is shown only when loading left an active set with at least one record and a
    // report function was given; every other case ends in the nothing-to-print message.
    if (log && !file.isEmpty() && log->isActive() && log->recordCount() > 0 && m_services.showLogReport) {
        m_services.showLogReport(*log);
        return;
    }
    msg::showMessage(QStringLiteral("Não há registros para Imprimir!!!"));
}

void MainWindow::openCourtPortal()
{
    openAddress(courtPortalAddress());
}

void MainWindow::openAddress(const QString& address)
{
    // A given openAddress service replaces the desktop default; either way, false means no browser
    // could be opened.
    const bool opened = m_services.openAddress ? m_services.openAddress(address)
                                               : QDesktopServices::openUrl(QUrl(address));
    if (!opened)
        msg::box(QStringLiteral("Não foi possível abrir o navegador de internet no endereço:\r%1\r\r"
                                "Abra um navegador e digite esse endereço.")
                     .arg(address),
                 QStringLiteral("Atenção"), msg::Icon::Warning);
}

void MainWindow::openCitizenLrf()
{
    // A fiscal year that is no number (an empty client record) is no year
    // after 2012.
    bool isNumber = false;
    const int year = currentFiscalYear.trimmed().toInt(&isNumber);
    // Example: " 2015 " trims to 2015 and opens the window inside the program; "2012" or "" starts
    // the older exporter instead.
    if (isNumber && year > 2012)
        openWindow(QStringLiteral("TFrmLRF2015"));
    else
        startCompanion(*m_oldLrfLauncher);
}

void MainWindow::startJournal()
{
    startCompanion(*m_journalLauncher);
}

void MainWindow::startCompanion(CompanionLauncher& launcher)
{
    // Looked up again on each click, so a program copied into the folder later is still found.
    const QString path = launcher.locate(m_services.programFolder);
    if (path.isEmpty()) {
        msg::box(QStringLiteral("Arquivo \"%1\" não encontrado na pasta \"%2\" !!!")
                     .arg(launcher.fileName(), m_services.programFolder),
                 kAttentionCaption, msg::Icon::Warning);
        return;
    }
    // The result is not checked: a program that is still running or fails to start shows no
    // message.
    launcher.launch(path);
}

void MainWindow::openEntities()
{
    openWindow(QStringLiteral("TFrmEntidade"));
}

void MainWindow::openOrganTypes()
{
    const QString folder = findStandardFilesFolder();
    // An empty folder ends here with no message from this function.
    if (folder.isEmpty())
        return;
    // The organ-type window opens only when TIPO_ORGAO.XML is present in the standard-files
    // folder.
    if (findFileCaseInsensitive(folder, QStringLiteral("TIPO_ORGAO.XML")).isEmpty()) {
        msg::box(QStringLiteral("Tabela Interna \"TIPO_ORGAO\" pertencente ao Aplic não Econtrada!!!"), kAttentionCaption,
                 msg::Icon::Warning);
        return;
    }
    openWindow(QStringLiteral("TFrmTipoOrgao"));
}

void MainWindow::openStandardFiles()
{
    openWindow(QStringLiteral("TFrmVisualiza"));
}

void MainWindow::openManualEntries()
{
    openWindow(QStringLiteral("TFrmListaManual"));
}

void MainWindow::openRevenueSettings()
{
    // Opens only when a standard-files folder was found.
    if (!findStandardFilesFolder().isEmpty())
        openWindow(QStringLiteral("TFrmConfigReceita"));
}

void MainWindow::openGeneralConfig()
{
    openWindow(QStringLiteral("TFrmGeral"));
}

void MainWindow::openAppropriations()
{
    openWindow(QStringLiteral("TFrmDotacao"));
}

void MainWindow::openSpreadsheetImport()
{
    openWindow(QStringLiteral("TfrmImportaXLS"));
}

void MainWindow::openGeneralRegister()
{
    openWindow(QStringLiteral("TFrmCadastroGeral"));
}

void MainWindow::openAnnexes()
{
    openWindow(QStringLiteral("TFrmAnexos"));
}

void MainWindow::openLatestChanges()
{
    openWindow(QStringLiteral("TFrmNoticias"));
}

void MainWindow::closeChildOrQuit()
{
    // A visible active child is closed and may refuse; only when no child is visible does the
    // program ask whether to quit.
    if (QMdiSubWindow* child = activeChild(); child && child->isVisible()) {
        closeActiveChild();
        return;
    }
    // No is the default answer, so Enter alone does not end the program.
    const int answer = msg::box(QStringLiteral("Deseja Finalizar o Módulo ZEV/AZ?"), kAttentionCaption, msg::Icon::None,
                                {{QString(), msg::Yes}, {QString(), msg::No}}, msg::No);
    if (answer == msg::Yes)
        close();
}
