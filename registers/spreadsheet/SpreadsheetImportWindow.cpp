/*
 * A dialog for rebuilding the standard files from the workbook. The constructor builds the
 * controls. Each showing fills the folder and workbook edits from the two folder providers. "..."
 * picks the workbook through a replaceable file dialog. "Gerar Arquivos XML" passes both paths to
 * importStandardFiles, whose progress callbacks drive the phase label, the progress bar and the
 * status bar. Every button handler, and the filling on show, runs inside guarded, so an exception
 * reaches the application-wide handler instead of leaving a Qt slot.
 */
#include "registers/spreadsheet/SpreadsheetImportWindow.h"

#include "core/ErrorHandler.h"
#include "core/ParameterFile.h"
#include "core/UserConfig.h"
#include "platform/data/RecordSet.h"
#include "platform/text/Regional.h"
#include "registers/spreadsheet/SpreadsheetImport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace reg::spreadsheet {
namespace {

// Runs a handler; an error it raises goes to the application-wide handler.
template <typename F>
void guarded(F&& handler)
{
    // Catching everything and passing std::current_exception hands errors of any type to the
    // handler, not only the program's own Error, so none escapes from a signal handler into the
    // event loop.
    try {
        handler();
    } catch (...) {
        errors::handleUncaught(std::current_exception());
    }
}

// "Description|*.ext" as the platform's file dialog writes it: "Description (*.ext)".
QString qtFilter(const QString& filter)
{
    // Only the first bar splits the filter: "Arquivos do Execel|*.xls" becomes "Arquivos do Execel
    // (*.xls)". A filter with no bar is returned unchanged.
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    return bar < 0 ? filter : filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + QLatin1Char(')');
}

std::optional<QString> platformFileDialog(QWidget* parent, const QString& filter, const QString& start)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, QString(), start, qtFilter(filter));
    // QFileDialog returns an empty string when cancelled, which becomes nullopt so that browse
    // leaves the edit alone.
    if (chosen.isEmpty())
        return std::nullopt;
    // Native separators keep the edit in the same form as the paths that fillFolders and the
    // import messages show.
    return QDir::toNativeSeparators(chosen);
}

} // namespace

QString SpreadsheetImportWindow::guidance()
{
    return QStringLiteral(
        "Para os dados de um novo exercício, copie do site do TCE-MT o conteúdo das tabelas ESPECIFICACAO_RECEITA, "
        "ELENCO_CONTAS_ZEVAZ e SUBELEMENTO_DESPESA para a planilha Plano_de_Contas_PCASP_MT.xls no caminho "
        "indicado acima, cujas quatro pastas recebem essas informações separadamente. Depois salve a planilha e "
        "clique em \"Gerar Arquivos XML\": a importação lê as pastas 1 a 3.");
}

SpreadsheetImportWindow::SpreadsheetImportWindow(Folders folders, QWidget* parent)
    : QDialog(parent)
    , m_folders(std::move(folders))
    , m_fileDialog(&platformFileDialog)
{
    setObjectName(QStringLiteral("frmImportaXLS"));
    setWindowTitle(caption());
    auto* layout = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Selecione o Arquivo XLS"), this), 0, 0);
    workbookEdit = new QLineEdit(this);
    workbookEdit->setObjectName(QStringLiteral("EdCaminho"));
    workbookEdit->setMinimumWidth(420);
    browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("BitLocalizar"));
    browseButton->setText(QStringLiteral("..."));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(workbookEdit);
    pathRow->addWidget(browseButton);
    grid->addLayout(pathRow, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Salvar Arquivo em: "), this), 2, 0);
    folderEdit = new QLineEdit(this);
    folderEdit->setObjectName(QStringLiteral("EdSalvar"));
    // Read-only because the folder comes only from the standardFiles provider, each time the
    // window is shown.
    folderEdit->setReadOnly(true);
    grid->addWidget(folderEdit, 3, 0);
    layout->addLayout(grid);

    phaseLabel = new QLabel(this);
    phaseLabel->setObjectName(QStringLiteral("LabStatus"));
    phaseLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
    layout->addWidget(phaseLabel);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("RzProgressBar1"));
    // A range of 0 to 1 at value 0 shows an empty bar until progressStart gives the first sheet's
    // row count.
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
    layout->addWidget(progressBar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    generateButton = new QPushButton(QStringLiteral("Gerar Arquivos XML"), this);
    generateButton->setObjectName(QStringLiteral("BitAgis"));
    exitButton = new QPushButton(QStringLiteral("Sai&r"), this);
    exitButton->setObjectName(QStringLiteral("BitSair"));
    buttons->addWidget(generateButton);
    buttons->addWidget(exitButton);
    layout->addLayout(buttons);

    guidanceLabel = new QLabel(guidance(), this);
    guidanceLabel->setObjectName(QStringLiteral("Memo1"));
    guidanceLabel->setWordWrap(true);
    guidanceLabel->setStyleSheet(QStringLiteral("background: #FFFFE1; border: 1px solid #C0C0C0; padding: 6px;"));
    layout->addWidget(guidanceLabel);

    layout->addStretch();
    statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    layout->addWidget(statusBar);

    // Both buttons that run code go through guarded; exit only closes the dialog, so it needs no
    // wrapper.
    connect(browseButton, &QToolButton::clicked, this, [this] { guarded([this] { browse(); }); });
    connect(generateButton, &QPushButton::clicked, this, [this] { guarded([this] { generate(); }); });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::close);
}

void SpreadsheetImportWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The folders are read on every showing, not in the constructor, so a changed parameter file
    // is seen the next time. If the first provider throws, both edits keep their previous text.
    guarded([this] { fillFolders(); });
}

void SpreadsheetImportWindow::fillFolders()
{
    // A missing provider leaves the edit empty, which importStandardFiles then refuses with the
    // folder-missing message.
    folderEdit->setText(m_folders.standardFiles ? m_folders.standardFiles() : QString());
    const QString tableDefinition = m_folders.tableDefinition ? m_folders.tableDefinition() : QString();
    // The table-definition folder is expected to end in its separator, since the name is appended
    // directly: "defs/" gives "defs/Plano_de_Contas_PCASP_MT.xls".
    workbookEdit->setText(tableDefinition + workbookName());
}

void SpreadsheetImportWindow::browse()
{
    // The dialog opens in the folder of the workbook currently proposed in the edit.
    const QString start = QFileInfo(workbookEdit->text()).absolutePath();
    // A cancelled dialog leaves the edit and the focus unchanged.
    if (const auto chosen = m_fileDialog(this, fileFilter(), start)) {
        workbookEdit->setText(*chosen);
        workbookEdit->setFocus();
    }
}

void SpreadsheetImportWindow::generate()
{
    ImportProgress progress;
    progress.phase = [this](const QString& text) { phaseLabel->setText(text); };
    progress.status = [this](const QString& text) {
        if (text.isEmpty())
            statusBar->clearMessage();
        else
            statusBar->showMessage(text);
    };
    // Each sheet restarts the bar: readSheet passes its used rows plus one, and each row read
    // steps it once.
    progress.progressStart = [this](int parts) {
        progressBar->setRange(0, parts);
        progressBar->setValue(0);
    };
    progress.progressStep = [this] { progressBar->setValue(progressBar->value() + 1); };
    // Called once per sheet, so the window repaints between sheets; within a sheet, label and
    // status changes appear only at that point.
    progress.processEvents = [] { QApplication::processEvents(); };
    // The result is not used here, because importStandardFiles shows every success or failure
    // message itself. The current regional settings decide how cell values are turned into text.
    importStandardFiles(workbookEdit->text(), folderEdit->text(), Regional::current(), progress);
}

QWidget* createSpreadsheetImportWindow(QWidget* owner, const QString& programFolder,
                                       std::function<QString()> tableDefinitionFolder)
{
    SpreadsheetImportWindow::Folders folders;
    // programFolder is captured by value, so the provider stays valid after the caller's string is
    // gone.
    folders.standardFiles = [programFolder] {
        // The parameter file is read into a working record set of its own each time.
        data::RecordSet working;
        return configuredStandardFilesFolder(programFolder, working);
    };
    // An empty function is allowed; fillFolders then proposes the bare workbook name.
    folders.tableDefinition = std::move(tableDefinitionFolder);
    return new SpreadsheetImportWindow(std::move(folders), owner);
}

} // namespace reg::spreadsheet
