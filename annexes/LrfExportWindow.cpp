#include "annexes/LrfExportWindow.h"

#include "annexes/lrf/CitizenFiles.h"
#include "annexes/lrf/EntityItems.h"
#include "annexes/lrf/Exporter.h"
#include "app/UserConfig.h"
#include "platform/db/Query.h"
#include "platform/text/Regional.h"
#include "platform/ui/MessageService.h"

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
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Gerador de Arquivos da LRF Cidadão");
const QString Banner = QStringLiteral("Gerador de Arquivos TXT (LRF Cidadão 2015)");
const QStringList Bimesters{QStringLiteral("1º Bim"), QStringLiteral("2º Bim"), QStringLiteral("3º Bim"),
                            QStringLiteral("4º Bim"), QStringLiteral("5º Bim"), QStringLiteral("6º Bim")};

// The boxes that write no file are painted red.
bool writesNoFile(const lrf::FileBox& box) { return box.file == nullptr; }

// The run's progress and logs, shown in the window's controls.
class WindowObserver final : public lrf::RunObserver {
public:
    WindowObserver(QPlainTextEdit* log, QPlainTextEdit* statements, QProgressBar* file, QProgressBar* overall)
        : m_log(log), m_statements(statements), m_file(file), m_overall(overall) {}

    void logLine(const QString& line) override { m_log->appendPlainText(line); }
    void statementLog(const QString& text) override { m_statements->appendPlainText(text); }
    void fileStarted(qsizetype rowCount) override
    {
        m_file->setValue(0);
        m_file->setMaximum(int(rowCount));
    }
    void rowWritten(qsizetype rowNumber) override { m_file->setValue(int(rowNumber)); }
    void boxDone() override { m_overall->setValue(m_overall->value() + 1); }
    void letEventsRun() override { QCoreApplication::processEvents(); }

private:
    QPlainTextEdit* m_log;
    QPlainTextEdit* m_statements;
    QProgressBar* m_file;
    QProgressBar* m_overall;
};

QString defaultFolderChooser(QWidget* parent)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Selecione onde o Arquivo será Gerado"));
}

QGroupBox* group(const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

} // namespace

TFrmLRF2015::TFrmLRF2015(QWidget* parent, db::Connection& connection, const QString& dataFolder)
    : QWidget(parent), folderChooser(defaultFolderChooser), m_connection(connection), m_settings(dataFolder)
{
    setObjectName(QStringLiteral("FrmLRF2015"));
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

void TFrmLRF2015::buildControls()
{
    auto* banner = new QLabel(Banner);
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSize(bannerFont.pointSize() + 4);
    banner->setFont(bannerFont);

    CbBimestre = new QComboBox;
    CbBimestre->setObjectName(QStringLiteral("CbBimestre"));
    CbBimestre->addItems(Bimesters);
    auto* bimesterLayout = new QHBoxLayout;
    bimesterLayout->addWidget(CbBimestre);

    Lista = new QListWidget;
    Lista->setObjectName(QStringLiteral("Lista"));
    auto* entityLayout = new QVBoxLayout;
    entityLayout->addWidget(Lista);

    auto* filesLayout = new QGridLayout;
    int index = 0;
    for (const lrf::FileBox& box : lrf::fileBoxes()) {
        auto* check = new QCheckBox(box.caption);
        check->setObjectName(QStringLiteral("Cb") + box.caption.left(box.caption.size() - 4));
        check->setChecked(true);
        if (writesNoFile(box)) {
            QPalette red = check->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            check->setPalette(red);
        }
        filesLayout->addWidget(check, index / 2, index % 2);
        m_fileBoxes << check;
        ++index;
    }
    CheckTodos = new QCheckBox(QStringLiteral("Marca/Desmarca Todos"));
    CheckTodos->setObjectName(QStringLiteral("CheckTodos"));
    QFont bold = CheckTodos->font();
    bold.setBold(true);
    CheckTodos->setFont(bold);
    CheckTodos->setChecked(true);
    connect(CheckTodos, &QCheckBox::clicked, this, &TFrmLRF2015::CheckTodosClick);
    filesLayout->addWidget(CheckTodos, index / 2 + 1, 0, 1, 2);

    EdDiretorio = new QLineEdit;
    EdDiretorio->setObjectName(QStringLiteral("EdDiretorio"));
    auto* sb = new QToolButton;
    sb->setObjectName(QStringLiteral("SB"));
    sb->setText(QStringLiteral("..."));
    connect(sb, &QToolButton::clicked, this, &TFrmLRF2015::SBClick);
    auto* folderLayout = new QHBoxLayout;
    folderLayout->addWidget(EdDiretorio);
    folderLayout->addWidget(sb);

    PrBar = new QProgressBar;
    PrBar->setObjectName(QStringLiteral("PrBar"));
    PBAR2 = new QProgressBar;
    PBAR2->setObjectName(QStringLiteral("PBAR2"));
    for (QProgressBar* bar : {PrBar, PBAR2}) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    QPalette console = Memo1->palette();
    console.setColor(QPalette::Base, Qt::black);
    console.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    Memo1->setPalette(console);
    Memo2 = new QPlainTextEdit;
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setVisible(false);

    BtnConfirma = new QPushButton(QStringLiteral("Iniciar Geração"));
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmLRF2015::BtnConfirmaClick);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmLRF2015::BtnFecharClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnConfirma);
    buttons->addWidget(BtnFechar);

    auto* left = new QVBoxLayout;
    left->addWidget(group(QStringLiteral("   Bimestre:   "), bimesterLayout));
    left->addWidget(group(QStringLiteral("   Entidades   "), entityLayout), 1);
    left->addWidget(group(QStringLiteral("   Arquivos a serem gerados   "), filesLayout));
    auto* right = new QVBoxLayout;
    right->addWidget(group(QStringLiteral("   Diretório para criação dos arquivos:    "), folderLayout));
    right->addWidget(PrBar);
    right->addWidget(PBAR2);
    right->addWidget(Memo1, 1);
    right->addWidget(Memo2, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);

    auto* main = new QVBoxLayout(this);
    main->addWidget(banner);
    main->addLayout(columns, 1);
    main->addLayout(buttons);

    // Ctrl+F10 shows or hides the statement log, wherever the focus is in the window.
    auto* toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10), this);
    toggle->setContext(Qt::WidgetWithChildrenShortcut);
    connect(toggle, &QShortcut::activated, this, [this] { Memo2->setVisible(!Memo2->isVisible()); });
}

void TFrmLRF2015::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow();
}

void TFrmLRF2015::FormShow()
{
    db::Query client(m_connection);
    client.prepare(QStringLiteral("SELECT * FROM CADCLI"));
    client.execute();
    m_fiscalYear = client.next() ? client.value(QStringLiteral("MEXER")).asText().trimmed().toInt() : 0;

    Lista->clear();
    for (const lrf::EntityItem& entity : lrf::entityItems(m_connection)) {
        auto* item = new QListWidgetItem(entity.text, Lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, entity.code);
    }

    const lrf::StoredChoices stored = m_settings.read();
    EdDiretorio->setText(stored.folder);
    CbBimestre->setCurrentIndex(stored.bimester >= 0 && stored.bimester < CbBimestre->count() ? stored.bimester : -1);
}

void TFrmLRF2015::GravaINI()
{
    m_settings.write({EdDiretorio->text(), CbBimestre->currentIndex()});
}

void TFrmLRF2015::CheckTodosClick(bool checked)
{
    for (QCheckBox* box : m_fileBoxes)
        box->setChecked(checked);
}

void TFrmLRF2015::SBClick()
{
    const QString folder = folderChooser ? folderChooser(this) : QString();
    if (!folder.isEmpty())
        EdDiretorio->setText(QDir::toNativeSeparators(folder) + QDir::separator());
}

void TFrmLRF2015::BtnFecharClick()
{
    close();
}

QList<qint64> TFrmLRF2015::tickedEntities() const
{
    QList<qint64> codes;
    for (int i = 0; i < Lista->count(); ++i)
        if (Lista->item(i)->checkState() == Qt::Checked)
            codes << Lista->item(i)->data(Qt::UserRole).toLongLong();
    return codes;
}

QSet<QString> TFrmLRF2015::tickedBoxes() const
{
    QSet<QString> captions;
    for (QCheckBox* box : m_fileBoxes)
        if (box->isChecked())
            captions << box->text();
    return captions;
}

void TFrmLRF2015::BtnConfirmaClick()
{
    if (m_running)
        return;
    const QSet<QString> boxes = tickedBoxes();
    PBAR2->setValue(0);
    PBAR2->setMaximum(std::max(lrf::tickedBoxCount(boxes), 1));   // no box ticked: an empty bar, not a busy one

    if (CbBimestre->currentIndex() < 0) {
        msg::box(QStringLiteral("Escolha o Bimestre de Referência!"), QStringLiteral("Atenção"), msg::Icon::Information);
        return;
    }
    const QString folder = EdDiretorio->text();
    if (folder.trimmed().isEmpty() || !QDir(folder).exists()) {
        msg::box(QStringLiteral("Local onde o Arquivo será gerado não informado ou não encontrado!"),
                 QStringLiteral("Atenção"), msg::Icon::Warning);
        SBClick();
        return;
    }
    runExport();
}

void TFrmLRF2015::runExport()
{
    // Both buttons stay disabled until the run ends, however it ends; a close
    // asked for meanwhile happens then.
    struct RunGuard {
        TFrmLRF2015* window;
        explicit RunGuard(TFrmLRF2015* w) : window(w)
        {
            window->m_running = true;
            window->BtnConfirma->setEnabled(false);
            window->BtnFechar->setEnabled(false);
        }
        ~RunGuard()
        {
            window->m_running = false;
            window->BtnConfirma->setEnabled(true);
            window->BtnFechar->setEnabled(true);
            if (window->m_closeAsked)
                QMetaObject::invokeMethod(window, [w = window] { w->close(); }, Qt::QueuedConnection);
        }
    } guard(this);

    lrf::RunSettings settings;
    settings.folder = EdDiretorio->text();
    settings.bimester = CbBimestre->currentIndex();
    settings.year = m_fiscalYear;
    settings.entities = lrf::EntityFilter(tickedEntities());
    settings.tickedBoxes = tickedBoxes();
    settings.decimalSeparator = Regional::current().decimalSeparator();

    Memo1->clear();
    WindowObserver observer(Memo1, Memo2, PrBar, PBAR2);
    lrf::Exporter(m_connection).run(settings, observer);
}

void TFrmLRF2015::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        m_closeAsked = true;
        event->ignore();
        return;
    }
    GravaINI();
    event->accept();
}

QWidget* createLrfExportWindow(QWidget* parent, db::Connection& connection, const QString& dataFolder)
{
    return new TFrmLRF2015(parent, connection, dataFolder.isEmpty() ? CaminhoDB(QStringLiteral("D")) : dataFolder);
}
