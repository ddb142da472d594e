#include "generator/ui/GenerationWindow.h"

#include "app/FileRoutines.h"
#include "app/LogReport.h"
#include "generator/PacketFiles.h"
#include "generator/LayoutLists.h"
#include "generator/ui/ChoiceList.h"
#include "generator/ui/FileList.h"
#include "generator/ui/ReferenceDateEdit.h"
#include "generator/ui/TenderDatesWindow.h"
#include "platform/ui/MessageService.h"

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

QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QDir::separator();
}

QString platformFolderDialog(QWidget* parent, const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

void printWithoutHeading(rpt::DataSource& entries)
{
    app::showLogReport(app::LogReportSources{&entries, nullptr, nullptr});
}

} // namespace


TFrmAplic2015::TFrmAplic2015(GenerationWindowEnvironment environment, QWidget* parent)
    : QWidget(parent)
    , env_(std::move(environment))
{
    setObjectName(QStringLiteral("FrmAplic2015"));
    setWindowTitle(QStringLiteral("Gerador XML (Aplic)"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (!env_.chooseFolder)
        env_.chooseFolder = platformFolderDialog;
    if (!env_.printLog)
        env_.printLog = printWithoutHeading;
    if (!env_.run.packets)
        env_.run.packets = &standardPacketFiles();
    driver_ = std::make_unique<GenerationDriver>(env_.run, static_cast<GenerationView&>(*this));

    PageGeral = new QTabWidget(this);
    PageGeral->setObjectName(QStringLiteral("PageGeral"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageGeral);
    buildGeneralPage();
    buildLogPage();
    buildChoicePage();
    buildSqlPage();
    installShortcuts();

    connect(ComboTIPO, &QComboBox::currentIndexChanged, this, [this] { ComboTIPOChange(); });
    connect(CheckBoxXML, &QCheckBox::toggled, this, [this] { CheckBoxXMLClick(); });
    connect(CheckIgnorados, &QCheckBox::toggled, this, [this] { CheckIgnoradosClick(); });
    connect(CheckFazComErros, &QCheckBox::toggled, this, [this] { CheckFazComErrosClick(); });
    connect(btnAbre, &QToolButton::clicked, this, [this] { BtnAbreClick(); });
    connect(BtnLicitacao, &QPushButton::clicked, this, [this] { BtnLicitacaoClick(); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
}

TFrmAplic2015::~TFrmAplic2015() = default;

void TFrmAplic2015::installShortcuts()
{
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_F11)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, keys] {
            const QKeyCombination combination = keys[0];
            FormKeyDown(combination.key(), combination.keyboardModifiers());
        });
    }
}

void TFrmAplic2015::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFrmAplic2015::FormShow()
{
    PageGeral->setTabVisible(PageGeral->indexOf(TabSQL), false);
    PageGeral->setTabVisible(PageGeral->indexOf(TabErros), false);
    PageGeral->setCurrentWidget(TabGeracao);

    // A failing entity query still leaves the window set up; the error goes on
    // to the program's error handling at the end.
    std::exception_ptr failure;
    try {
        fillEntities();
    } catch (...) {
        // Kept whatever it is and handed on below, once the window is set up.
        failure = std::current_exception();
    }
    if (!env_.run.programFolder.isEmpty())
        ApagaArquivos(withSeparator(env_.run.programFolder) + GenerationDriver::logFileName());
    readSettings();

    fazDebug_ = false;
    CheckBoxXMLClick();
    ComboTIPOChange();
    ComboTIPO->setFocus();
    if (failure)
        std::rethrow_exception(failure);
}

void TFrmAplic2015::fillEntities()
{
    Cbent->clear();
    entities_.clear();
    if (!env_.run.connection)
        return;
    entities_ = loadEntityItems(*env_.run.connection);
    for (const EntityItem& e : entities_)
        Cbent->addItem(e.text, e.code);
    Cbent->setCurrentIndex(Cbent->count() > 0 ? 0 : -1);
}

bool TFrmAplic2015::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers != Qt::ControlModifier)
        return false;
    if (key == Qt::Key_F10) {
        CheckData31->setVisible(!CheckData31->isVisible());
        return true;
    }
    if (key == Qt::Key_F11) {
        FazAberturaDesenv();
        return true;
    }
    return false;
}

std::optional<LoadType> TFrmAplic2015::chosenLoad() const
{
    return loadTypeFromIndex(ComboTIPO->currentIndex());
}

qint64 TFrmAplic2015::chosenEntityCode() const
{
    const QVariant code = Cbent->currentData();
    return code.isValid() ? code.toLongLong() : 0;
}

void TFrmAplic2015::ComboTIPOChange()
{
    const std::optional<LoadType> load = chosenLoad();
    const bool monthly = load == LoadType::Monthly;
    const bool immediate = load == LoadType::Immediate;
    if (monthly) {
        CbMes->setEnabled(true);
        if (CbMes->currentIndex() < 0)
            CbMes->setCurrentIndex(0);
    } else {
        CbMes->setCurrentIndex(-1);
        CbMes->setEnabled(false);
    }
    EdDtTemp->setVisible(immediate);
    LabMes->setText(immediate ? QStringLiteral("Data de Referência") : QStringLiteral("Mês de Referência"));
    BtnLicitacao->setEnabled(immediate);
    PreencheEscolheArq();
    CheckIgnoradosClick();
}

void TFrmAplic2015::PreencheEscolheArq()
{
    CheckXML->fill(chosenLoad());
    CheckBoxXMLClick();
}

void TFrmAplic2015::CheckBoxXMLClick()
{
    CheckXML->applyMarks(CheckBoxXML->isChecked());
}

void TFrmAplic2015::CheckIgnoradosClick()
{
    if (CheckIgnorados->isChecked())
        PreencheEscolheArq();
    else
        CheckXML->removeIgnored();
}

void TFrmAplic2015::CheckFazComErrosClick()
{
    LabInfoErro->setVisible(!CheckFazComErros->isChecked());
}

void TFrmAplic2015::BtnAbreClick()
{
    const QString start = edtLocal->text().isEmpty() ? QString() : edtLocal->text();
    const QString chosen = env_.chooseFolder(this, QStringLiteral("Selecione onde o Arquivo será Gerado"), start);
    if (chosen.isEmpty())
        return;
    edtLocal->setText(withSeparator(QDir::toNativeSeparators(chosen)));
}

void TFrmAplic2015::BtnLicitacaoClick()
{
    const TenderDatesChoice choice = openTenderDatesWindow(this, chosenEntityCode());
    if (choice.modalResult == msg::Ok && !choice.sendDate.trimmed().isEmpty())
        EdDtTemp->setText(choice.sendDate);
    EdDtTemp->setFocus();
}

// The developer mode: a scratch output folder per client and year, the
// developer options shown, and the SQL page.
void TFrmAplic2015::FazAberturaDesenv()
{
    if (!env_.developerMode)
        return;
    QString yearFolder = env_.run.dataFolder;
    const QStringList parts = yearFolder.replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    const QString client = parts.value(3).mid(5);
    const QString year = parts.value(4).mid(3, 4);
#ifdef Q_OS_WIN
    const QString base = QStringLiteral("C:\\TEMP\\MT - APLIC\\");
#else
    const QString base = withSeparator(QDir::toNativeSeparators(QDir::tempPath() + QStringLiteral("/MT - APLIC")));
#endif
    QString folder = base + client + QDir::separator();
    QDir().mkpath(folder);
    folder += year + QDir::separator();
    QDir().mkpath(folder);
    edtLocal->setText(folder);

    ComboRecNov->setVisible(true);
    ComboRecNov->setCurrentIndex(0);
    CheckIgnoraRecDes->setVisible(true);
    CheckFonteRecurso->setVisible(true);
    CheckFonteRecurso->setChecked(false);
    LabErroIgnorado->setVisible(true);
    LabContaDuplicada->setVisible(true);
    fazDebug_ = true;
    CheckFazComErros->setVisible(true);
    CheckFazComErros->setChecked(true);
    PageGeral->setTabVisible(PageGeral->indexOf(TabSQL), true);
}

void TFrmAplic2015::buildLogPage()
{
    logPage = new LogPage(PageGeral);
    TabErros = logPage;
    ComboFiltroErro = logPage->ComboFiltroErro;
    ComboXML = logPage->ComboXML;
    DBGrid1 = logPage->DBGrid1;
    Memo3 = logPage->Memo3;
    LabInfoErro = logPage->LabInfoErro;
    logPage->setPrintLog(env_.printLog);
    logPage->setLog(&driver_->log());
    PageGeral->addTab(TabErros, QStringLiteral("Log de Erros"));
}

} // namespace gen
