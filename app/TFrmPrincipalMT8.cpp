/*
 * Builds and runs the program's main window. It holds a painted banner with the exit button, a
 * side panel with grouped buttons and the maker's panel, an MDI area for child windows, and a
 * status bar with version, fiscal-year and client panes. FormShow runs the start-up sequence with
 * the injected database and standard-file services and stores the fiscal year in the global
 * AnoAtu, which the LRF button reads later. Buttons open registered windows by name through
 * openWindow, which closes the active child before opening a new one or runs the window as a modal
 * dialog. Other buttons start companion executables or open web pages.
 */
#include "app/TFrmPrincipalMT8.h"

#include "app/CompanionLauncher.h"
#include "app/ErrorHandler.h"
#include "app/MainWindowGroupBar.h"
#include "app/MainWindowStatusBar.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileLookup.h"
#include "platform/ui/MessageService.h"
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

// Global guarded pointer to the main window; it reads null after the window is destroyed.
QPointer<TFrmPrincipalMT8> FrmPrincipalMT8;
// The fiscal-year text that FormShow sets, even when the start-up fails; it is empty until then.
QString AnoAtu;

// True when there are at least three arguments and the third, the second parameter after the
// program path, is one fixed word.
bool developerMode(const QStringList& arguments)
{
    return arguments.size() > 2 && arguments.at(2) == QLatin1String("vorlem");
}

namespace {

const QString Atencao = QStringLiteral("Atenção");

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
        // The ground fades from dark blue to lighter blue across the full width, from left to
        // right.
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
        // The subtitles start 14 pixels after the name's measured width, so a 150-pixel name puts
        // them at x = 180.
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
        // The year text ends 140 pixels before the right edge: in a 900-pixel banner, a 60-pixel
        // year starts at x = 700.
        const int yearWidth = QFontMetrics(year).horizontalAdvance(yearText);
        // The year label and its black shadow label.
        shadowed(p, QPoint(width() - 140 - yearWidth, 40), yearText);
    }

private:
    static void shadowed(QPainter& p, QPoint at, const QString& text)
    {
        // The black copy goes first, offset 2 pixels right and down, so the white text painted
        // after it stays on top.
        p.setPen(Qt::black);
        p.drawText(at + QPoint(2, 2), text);
        p.setPen(Qt::white);
        p.drawText(at, text);
    }
};

// Opens an address when the widget is clicked.
class LinkOpener final : public QObject {
public:
    LinkOpener(QString address, QObject* parent)
        : QObject(parent)
        , address_(std::move(address))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Any mouse release on the watched widget opens the address, and returning the base result
        // lets the widget still receive the event.
        if (event->type() == QEvent::MouseButtonRelease)
            QDesktopServices::openUrl(QUrl(address_));
        return QObject::eventFilter(watched, event);
    }

private:
    QString address_;
};

void makeLink(QWidget* widget, const QString& address)
{
    widget->setCursor(Qt::PointingHandCursor);
    // The opener is parented to the widget, so it is deleted along with it.
    widget->installEventFilter(new LinkOpener(address, widget));
}

QPixmap makerLogo()
{
    // A 40-pixel transparent square holding a 36-pixel circle inset by 2 pixels, with two white
    // strokes that meet at the bottom centre.
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x3a, 0x68));
    p.drawEllipse(QRectF(2, 2, 36, 36));
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(QPointF(11, 12), QPointF(20, 29));
    p.drawLine(QPointF(20, 29), QPointF(29, 12));
    return pixmap;
}

} // namespace

// Lays out the banner on top, with the 250-pixel side panel and the MDI area below it, then builds
// the button groups and fills the version pane. The two companion launchers get their executable
// names and fixed arguments here.
TFrmPrincipalMT8::TFrmPrincipalMT8(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services))
    , mdi_(new QMdiArea(this))
    , groups_(new MainWindowGroupBar(this))
    , status_(new MainWindowStatusBar(makerName(), this))
    , terpalo_(new CompanionLauncher(QStringLiteral("TERPALO.EXE"), {QStringLiteral("ok"), QStringLiteral("vorlem")}, this))
    , voskande_(new CompanionLauncher(QStringLiteral("VOSKANDE.EXE"), {}, this))
{
    setObjectName(QStringLiteral("FrmPrincipalMT8"));
    setWindowTitle(QStringLiteral("TCE-MT - 2015"));
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setBackground(QColor(0xE6, 0xEF, 0xEF));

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
    sideLayout->addWidget(groups_, 1);
    sideLayout->addWidget(buildMakerPanel());
    body->addWidget(side);
    body->addWidget(mdi_, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);
    setStatusBar(status_);

    buildGroups();

    // Creation: the version pane and the developer mode.
    status_->vrs()->setText(QStringLiteral("Vrs: ") + services_.version);
    // The developer flag is reported only when a setter was injected.
    if (services_.setDeveloperMode)
        services_.setDeveloperMode(developerMode(QCoreApplication::arguments()));
}

TFrmPrincipalMT8::~TFrmPrincipalMT8() = default;

QWidget* TFrmPrincipalMT8::buildBanner()
{
    auto* banner = new Banner(this);
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(8, 8, 12, 8);
    // The stretch pushes the exit button to the banner's right edge.
    layout->addStretch(1);
    auto* sair = new QToolButton(banner);
    sair->setObjectName(QStringLiteral("SpeedButton1"));
    sair->setText(QStringLiteral("Sair"));
    sair->setCursor(Qt::PointingHandCursor);
    sair->setMinimumSize(90, 40);
    sair->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; font-weight: bold; background: #8b1c1c; border: 1px solid #4a0d0d;"
        " border-radius: 5px; padding: 6px 14px; } QToolButton:hover { background: #a82525; }"));
    connect(sair, &QToolButton::clicked, this, &TFrmPrincipalMT8::SpeedButton1Click);
    layout->addWidget(sair);
    return banner;
}

QWidget* TFrmPrincipalMT8::buildMakerPanel()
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
    // The label shows only the host part of the maker's address.
    auto* address = new QLabel(QUrl(makerAddress()).host(), panel);
    address->setObjectName(QStringLiteral("SiteFabricante"));
    address->setStyleSheet(QStringLiteral("color: #1f3a68; text-decoration: underline;"));
    // Clicking the logo, the name or the host label opens the same address.
    for (QWidget* w : std::initializer_list<QWidget*>{logo, name, address})
        makeLink(w, makerAddress());
    texts->addWidget(name);
    texts->addWidget(address);
    layout->addWidget(logo);
    layout->addLayout(texts, 1);
    return panel;
}

void TFrmPrincipalMT8::buildGroups()
{
    struct ButtonSpec {
        const char* caption;
        const char* name;
        void (TFrmPrincipalMT8::*handler)();
    };
    // Each button is created in its group under a fixed object name, so button() can find it, and
    // is connected to its handler through a member pointer.
    const auto add = [this](int group, std::initializer_list<ButtonSpec> specs) {
        for (const ButtonSpec& s : specs) {
            QToolButton* b = groups_->addButton(group, QString::fromUtf8(s.caption), QString::fromLatin1(s.name));
            connect(b, &QToolButton::clicked, this, s.handler);
        }
    };
    const int geracao = groups_->addGroup(QStringLiteral("Geração"), QStringLiteral("RzGroup1"));
    add(geracao, {
                     {" Gera XML", "btnGerar", &TFrmPrincipalMT8::btnGerarClick},
                     {" Visualizar Erros e Advertências", "BtnVisualizaErros", &TFrmPrincipalMT8::BtnVisualizaErrosClick},
                     {"Site Aplic PUG", "AdvSmoothButton2", &TFrmPrincipalMT8::AdvSmoothButton2Click},
                     {" LRF Cidadão", "btnLRFCidadao", &TFrmPrincipalMT8::btnLRFCidadaoClick},
                     {" Diario Razão", "BtnDiario", &TFrmPrincipalMT8::BtnDiarioClick},
                 });
    const int configuracoes = groups_->addGroup(QStringLiteral("Configurações"), QStringLiteral("RzGroup2"));
    add(configuracoes, {
                           {" Entidades", "btnEntidade", &TFrmPrincipalMT8::BtnEntidadeClick},
                           {" Tipo de Orgão", "btnTipoOrgao", &TFrmPrincipalMT8::BtnTipoOrgaoClick},
                           {"Arquivos Padrão APLIC", "btnVisualiza", &TFrmPrincipalMT8::BtnVisualizaClick},
                           {" Lançto. Manual", "btnLancManual", &TFrmPrincipalMT8::BtnLancManualClick},
                           {" Receitas", "btnReceitas", &TFrmPrincipalMT8::BtnReceitasClick},
                           {" Config. Gerais", "btnGerais", &TFrmPrincipalMT8::BtnGeraisClick},
                           {"Dotações", "btnDotacao", &TFrmPrincipalMT8::BtnDotacaoClick},
                           {"Importar XLS", "AdvSmoothButton1", &TFrmPrincipalMT8::AdvSmoothButton1Click},
                           {"Cad. Geral", "BtnCadastroGeral", &TFrmPrincipalMT8::BtnCadastroGeralClick},
                       });
    const int anexos = groups_->addGroup(QStringLiteral("Anexos"), QStringLiteral("RzGroup3"));
    add(anexos, {
                    {" Anexos", "btnAnexos", &TFrmPrincipalMT8::BtnAnexosClick},
                    {" Ultimas Alterações", "AdvSmoothButton4", &TFrmPrincipalMT8::AdvSmoothButton4Click},
                });
    // The news button is looked up by name, then disabled and hidden, so its handler cannot be
    // reached from the bar.
    QToolButton* news = button(QStringLiteral("AdvSmoothButton4"));
    news->setToolTip(QStringLiteral("Não disponivel nesta versão. Aguarde!"));
    news->setEnabled(false);
    news->setVisible(false);
    // The window as stored leaves "Configurações" open; the start-up closes all.
    groups_->open(configuracoes);
}

QToolButton* TFrmPrincipalMT8::button(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

// The fixed address that the Site Aplic PUG button opens.
QString TFrmPrincipalMT8::courtPortalAddress()
{
    return QStringLiteral("https://www.tce.mt.gov.br/aplic");
}

QString TFrmPrincipalMT8::makerAddress()
{
    return QStringLiteral("https://www.vantorel.com.br");
}

QString TFrmPrincipalMT8::makerName()
{
    return QStringLiteral("Vantorel Sistemas");
}

// --- start-up -----------------------------------------------------------------

startup::Outcome TFrmPrincipalMT8::FormShow()
{
    // Without a database or standard-file service the start-up is skipped, and the window counts
    // as ready.
    if (!services_.database || !services_.standardFiles)
        return startup::Outcome::Ready;
    startup::StartupSequence sequence(*services_.database, *services_.standardFiles, *this,
                                      {services_.programFolder, services_.ownExecutable, services_.version});
    try {
        const startup::Outcome outcome = sequence.run();
        // AnoAtu is copied after the run in both paths, so a failed start-up still leaves whatever
        // year the sequence had read.
        AnoAtu = sequence.anoAtu();
        return outcome;
    } catch (...) {
        // A start-up that cannot finish leaves no half-checked program running.
        AnoAtu = sequence.anoAtu();
        errors::handleUncaught(std::current_exception());
        closeWindow();
        return startup::Outcome::WindowClosed;
    }
}

QString TFrmPrincipalMT8::VerSeTemProgAplic()
{
    // An empty result, from a missing service or a folder that was not found, makes the Receitas
    // and Tipo de Orgão buttons do nothing.
    return services_.standardFiles ? services_.standardFiles->folder() : QString();
}

void TFrmPrincipalMT8::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TFrmPrincipalMT8::setExercise(const QString& text)
{
    status_->exerc()->setText(text);
}

void TFrmPrincipalMT8::setClientName(const QString& text)
{
    status_->nomeCliente()->setText(text);
}

void TFrmPrincipalMT8::closeAllGroups()
{
    groups_->closeAll();
}

void TFrmPrincipalMT8::closeWindow()
{
    close();
}

void TFrmPrincipalMT8::openGeneralSettings()
{
    openWindow(QStringLiteral("TFrmGeral"));
}

void TFrmPrincipalMT8::endProgram()
{
    errors::endProgram();
}

// --- windows ----------------------------------------------------------------------

QWidget* TFrmPrincipalMT8::openWindow(const QString& name)
{
    // An unknown name opens nothing and returns null.
    const windows::Entry* entry = windows::find(name);
    if (!entry)
        return nullptr;
    const windows::Entry copy = *entry;
    // Child windows are returned to the caller; modal ones run to completion here, so null is
    // returned for them.
    if (copy.mode == windows::OpenMode::Child)
        return openChild(copy);
    openModal(copy);
    return nullptr;
}

QMdiSubWindow* TFrmPrincipalMT8::activeChild() const
{
    return mdi_->currentSubWindow();
}

bool TFrmPrincipalMT8::closeActiveChild()
{
    // A guarded pointer, because closing a frame that deletes itself on close can destroy it;
    // deleting the null left behind then does nothing.
    QPointer<QMdiSubWindow> child = activeChild();
    if (!child)
        return true;
    // A hidden child is deleted without asking; a visible one may refuse to close, and then
    // nothing opens over it.
    if (child->isVisible() && !child->close())
        return false;   // it keeps its data and stays open
    delete child.data();
    return true;
}

QWidget* TFrmPrincipalMT8::openChild(const windows::Entry& entry)
{
    // The wait window, when the entry asks for one, stays up until this method returns.
    std::optional<ui::AguardeVista> wait;
    if (entry.waitWindow)
        wait.emplace();
    if (!closeActiveChild())
        return nullptr;

    // No painting of the frame while the window is made and placed.
    setUpdatesEnabled(false);
    // The guard turns painting back on at every return, including the early return when creation
    // fails.
    struct Repaint {
        QWidget* w;
        ~Repaint() { w->setUpdatesEnabled(true); }
    } repaint{this};

    QPointer<QWidget> window = windows::create(entry, this);
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* frame = mdi_->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setObjectName(QStringLiteral("child:") + entry.name);
    // A window that closes itself takes its frame with it.
    connect(window, &QObject::destroyed, frame, [frame = QPointer<QMdiSubWindow>(frame)] {
        // The frame may already be gone if it was closed first, hence the check; deleteLater
        // defers its removal until control returns to the event loop, outside the window's
        // destruction.
        if (frame)
            frame->deleteLater();
    });
    frame->showMaximized();
    mdi_->setActiveSubWindow(frame);
    return window;
}

void TFrmPrincipalMT8::openModal(const windows::Entry& entry)
{
    // Only ModalFrame entries are owned by the main window; other modal entries are created
    // without a parent.
    QWidget* owner = entry.mode == windows::OpenMode::ModalFrame ? this : nullptr;
    QPointer<QWidget> window = windows::create(entry, owner);
    if (!window)
        return;
    QPointer<QDialog> dialog = windows::asDialog(window, owner);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The guard deletes the dialog and then the window on every exit. A guarded pointer turns null
    // when its object is deleted together with the other one, so nothing is deleted twice.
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
    dialog->exec();
}

// --- buttons -------------------------------------------------------------------------

void TFrmPrincipalMT8::btnGerarClick()
{
    openWindow(QStringLiteral("TFrmAplic2015"));
}

void TFrmPrincipalMT8::BtnVisualizaErrosClick()
{
    data::RecordSet* log = services_.logRecords;
    // The log file is looked up in the program folder without regard to case.
    const QString file = findFileCaseInsensitive(services_.programFolder, QStringLiteral("LOG_ERROS.XML"));
    if (log && !file.isEmpty())
        data::Packet::load(file, *log);
    // The report is shown only for an open log that has records and when a report service was
    // injected; a missing file, an empty log or no service all end in the no-records message.
    if (log && !file.isEmpty() && log->isActive() && log->recordCount() > 0 && services_.showLogReport) {
        services_.showLogReport(*log);
        return;
    }
    msg::showMessage(QStringLiteral("Não há registros para Imprimir!!!"));
}

void TFrmPrincipalMT8::AdvSmoothButton2Click()
{
    QDesktopServices::openUrl(QUrl(courtPortalAddress()));
}

void TFrmPrincipalMT8::btnLRFCidadaoClick()
{
    // A fiscal year that is no number (an empty client record) is no year
    // after 2012.
    bool isNumber = false;
    // Trimming lets " 2015 " count: 2015 opens the LRF window, while 2012, an earlier year or an
    // empty text starts the companion program instead.
    const int year = AnoAtu.trimmed().toInt(&isNumber);
    if (isNumber && year > 2012)
        openWindow(QStringLiteral("TFrmLRF2015"));
    else
        startCompanion(*voskande_);
}

void TFrmPrincipalMT8::BtnDiarioClick()
{
    startCompanion(*terpalo_);
}

void TFrmPrincipalMT8::startCompanion(CompanionLauncher& launcher)
{
    // An empty path means the executable was not found in the program folder, and the warning
    // names both.
    const QString path = launcher.locate(services_.programFolder);
    if (path.isEmpty()) {
        msg::box(QStringLiteral("Arquivo \"%1\" não encontrado na pasta \"%2\" !!!")
                     .arg(launcher.fileName(), services_.programFolder),
                 Atencao, msg::Icon::Warning);
        return;
    }
    launcher.launch(path);
}

void TFrmPrincipalMT8::BtnEntidadeClick()
{
    openWindow(QStringLiteral("TFrmEntidade"));
}

void TFrmPrincipalMT8::BtnTipoOrgaoClick()
{
    const QString folder = VerSeTemProgAplic();
    if (folder.isEmpty())
        return;
    // The court's internal table must exist as a file in the standard-files folder before its
    // window can open.
    if (findFileCaseInsensitive(folder, QStringLiteral("TIPO_ORGAO.XML")).isEmpty()) {
        msg::box(QStringLiteral("Tabela Interna \"TIPO_ORGAO\" pertencente ao Aplic não Econtrada!!!"), Atencao,
                 msg::Icon::Warning);
        return;
    }
    openWindow(QStringLiteral("TFrmTipoOrgao"));
}

void TFrmPrincipalMT8::BtnVisualizaClick()
{
    openWindow(QStringLiteral("TFrmVisualiza"));
}

void TFrmPrincipalMT8::BtnLancManualClick()
{
    openWindow(QStringLiteral("TFrmListaManual"));
}

void TFrmPrincipalMT8::BtnReceitasClick()
{
    // This window opens only when the standard-files folder is found.
    if (!VerSeTemProgAplic().isEmpty())
        openWindow(QStringLiteral("TFrmConfigReceita"));
}

void TFrmPrincipalMT8::BtnGeraisClick()
{
    openWindow(QStringLiteral("TFrmGeral"));
}

void TFrmPrincipalMT8::BtnDotacaoClick()
{
    openWindow(QStringLiteral("TFrmDotacao"));
}

void TFrmPrincipalMT8::AdvSmoothButton1Click()
{
    openWindow(QStringLiteral("TfrmImportaXLS"));
}

void TFrmPrincipalMT8::BtnCadastroGeralClick()
{
    openWindow(QStringLiteral("TFrmCadastroGeral"));
}

void TFrmPrincipalMT8::BtnAnexosClick()
{
    openWindow(QStringLiteral("TFrmAnexos"));
}

void TFrmPrincipalMT8::AdvSmoothButton4Click()
{
    openWindow(QStringLiteral("TFrmNoticias"));
}

void TFrmPrincipalMT8::SpeedButton1Click()
{
    // While a visible child is open, the exit button closes only that child; the program asks to
    // end only when no child is showing.
    if (QMdiSubWindow* child = activeChild(); child && child->isVisible()) {
        closeActiveChild();
        return;
    }
    // Only an explicit Yes closes the main window; No is the default.
    const int answer = msg::box(QStringLiteral("Deseja Finalizar o Módulo ZEV/AZ?"), Atencao, msg::Icon::None,
                                {{QString(), msg::Yes}, {QString(), msg::No}}, msg::No);
    if (answer == msg::Yes)
        close();
}
