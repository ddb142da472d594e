/*
 * Manages the stored layouts of one report for a form. `m_set`, opened on the connection, form and
 * report name, holds the rows, and `fill()` rebuilds the tree from it. Selecting a row loads its
 * stored bytes into `m_report.definition`, which the preview, the property editor and the file
 * save all read. `m_original` supplies the built-in layout that new rows start from. Name, file,
 * design and help prompts go through the callables in `m_prompts`, set up before the widgets are
 * built. The Ok button is enabled only after `insertLayout()` and is disabled again by marking a
 * default, restoring or confirming.
 */
#include "annexes/layoutmanager/LayoutManagerWindow.h"

#include "platform/Error.h"
#include "platform/print/ReportRenderer.h"
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/WholeFile.h"
#include "platform/ui/GridEnterKey.h"
#include "platform/ui/WindowHeading.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace layoutmanager {

namespace {

const QString PromptTitle = QStringLiteral("Gerador de Relatórios");
const QString CopyHint = QStringLiteral("Se Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"");
// `showHelp()` joins these two into one path: the help file in the application folder followed by
// the page inside it.
const QString HelpFile = QStringLiteral("KORV8_2007.chm");
const QString HelpPage = QStringLiteral("::/ENSINO/ENSINO_MA_QUADRO_1.htm");

// A plain information dialog whose only button is OK.
void information(const QString& text)
{
    ui::standardMessageDialog(text, ui::DialogType::Information, {ui::DialogButton::OK});
}

// True only when Yes is chosen; Yes is passed as the default button.
bool askYesNoBox(const QString& text, const QString& caption)
{
    return msg::box(text, caption, msg::Icon::Question, {{QString(), msg::Yes}, {QString(), msg::No}}, msg::Yes)
        == msg::Yes;
}

// The property editor of a definition: its bands, elements, positions,
// texts and formats as the stored layout writes them, edited as text.
void editProperties(ManagedReport& report, QWidget* parent)
{
    // The dialog is modal, so capturing `dialog`, `editor` and `report` by reference in the
    // handler below stays valid while it runs.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("ReportBuilder"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* editor = new QPlainTextEdit(&dialog);
    editor->setPlainText(QString::fromUtf8(templateBytes(report.definition)));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(editor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    // On OK the text is parsed back into the definition; a parse Error shows its message and
    // leaves the dialog open for correction. Cancel never calls `loadTemplate`, so the definition
    // keeps what it had before the editor opened.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        try {
            loadTemplate(editor->toPlainText().toUtf8(), report.definition);
            dialog.accept();
        } catch (const Error& e) {
            msg::box(e.message(), QStringLiteral("Atenção"), msg::Icon::Warning);
        }
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

} // namespace

// Drops every character found in the set below and keeps the rest, spaces included; for example,
// "Folha (A/B)" becomes "Folha AB".
QString proposedFileName(const QString& layoutName)
{
    static const QString removed = QStringLiteral(",.:/\\*-´\"()[]{}|");
    QString out;
    for (const QChar c : layoutName)
        if (!removed.contains(c))
            out += c;
    return out;
}

// The list widget must exist before `fill()` populates it, so the prompts are set, then
// `buildUi()`, `browseMode()` and `fill()` run in that order.
LayoutManagerWindow::LayoutManagerWindow(db::Connection& connection, const QString& form, ManagedReport& report,
                                         ManagedReport& original, QWidget* parent)
    : QDialog(parent)
    , m_report(report)
    , m_original(original)
    , m_set(connection, form, report.name)
    , m_helpFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("FRelatorio"));
    setWindowTitle(QStringLiteral("Gerênciador de Relatórios - KORV 8.0"));
    // Returns nullopt when the input box is cancelled; an empty name accepted with OK comes back
    // as an empty string, and the callers reject it.
    m_prompts.askName = [this](const QString& label, const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(this, PromptTitle, label, QLineEdit::Normal, current, &ok);
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    // `QFileDialog` returns an empty path when cancelled; `saveToFile` and `loadFromFile` treat an
    // empty path as a cancel.
    m_prompts.saveFileName = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("Vantorel Relatorio (*.RTM)"));
    };
    m_prompts.openFileName = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("Vantorel Relatórios (RTM) (*.RTM);;Todos (*.*) (*)"));
    };
    m_prompts.design = editProperties;
    m_prompts.openHelp = [](const QString& file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };
    buildUi();
    browseMode();
    fill();
}

void LayoutManagerWindow::buildUi()
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(ui::windowHeading(QStringLiteral("Selecione o Relatório Abaixo"), this));
    m_list = new QTreeWidget(this);
    m_list->setHeaderLabels({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora"), QStringLiteral("Padrão")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    left->addWidget(m_list, 1);

    // Buttons are built with `autoDefault` off, so focusing one does not make it the dialog's
    // default, and they are connected to a member action.
    const auto button = [this](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* row1 = new QHBoxLayout;
    row1->addWidget(button(QStringLiteral("Incluir"), [this] { insertLayout(); }));
    row1->addWidget(button(QStringLiteral("Alterar"), [this] { alterLayout(); }));
    row1->addWidget(button(QStringLiteral("Excluir"), [this] { deleteLayout(); }));
    m_optionsButton = new QPushButton(QStringLiteral("Opções"), this);
    m_optionsButton->setAutoDefault(false);
    m_options = new QMenu(this);
    m_options->addAction(QStringLiteral("Renomear"), this, [this] { renameLayout(); });
    m_options->addAction(QStringLiteral("Copiar"), this, [this] { copyLayout(); });
    m_options->addAction(QStringLiteral("Salvar em Arquivo"), this, [this] { saveToFile(); });
    m_options->addAction(QStringLiteral("Carregar de Arquivo"), this, [this] { loadFromFile(); });
    // The options menu pops up just below the button's lower-left corner.
    connect(m_optionsButton, &QPushButton::clicked, this,
            [this] { m_options->popup(m_optionsButton->mapToGlobal(QPoint(0, m_optionsButton->height()))); });
    row1->addWidget(m_optionsButton);
    left->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(button(QStringLiteral("Padrão"), [this] { markDefault(); }));
    row2->addWidget(button(QStringLiteral("Original"), [this] { restoreOriginal(); }));
    auto* help = button(QStringLiteral("?"), [this] { showHelp(); });
    help->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    row2->addWidget(help);
    row2->addWidget(button(QStringLiteral("+"), [this] { zoomIn(); }));
    row2->addWidget(button(QStringLiteral("-"), [this] { zoomOut(); }));
    left->addLayout(row2);
    auto* row3 = new QHBoxLayout;
    row3->addStretch();
    m_ok = button(QStringLiteral("Ok"), [this] { confirm(); });
    row3->addWidget(m_ok);
    row3->addWidget(button(QStringLiteral("Sair"), [this] { reject(); }));
    left->addLayout(row3);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    m_previewArea = new QScrollArea(this);
    m_preview = new QLabel(m_previewArea);
    m_preview->setAlignment(Qt::AlignCenter);
    m_previewArea->setWidget(m_preview);
    m_previewArea->setWidgetResizable(true);
    right->addWidget(m_previewArea, 1);
    auto* statusRow = new QHBoxLayout;
    m_status = new QLabel(this);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(button(QStringLiteral("Cancelar"), [this] { cancelPreview(); }));
    right->addLayout(statusRow);
    layout->addLayout(right, 2);

    // Passes the row index of the new current item, or -1 when there is none, which makes
    // `select()` clear the preview.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { select(item ? m_list->indexOfTopLevelItem(item) : -1); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { alterLayout(); });
    ui::openOnEnter(*m_list, [this] { alterLayout(); });
}

QString LayoutManagerWindow::statusText() const
{
    return m_status->text();
}

bool LayoutManagerWindow::previewShown() const
{
    return !m_preview->pixmap().isNull();
}

void LayoutManagerWindow::browseMode()
{
    m_ok->setEnabled(false);
}

void LayoutManagerWindow::editMode()
{
    m_ok->setEnabled(true);
}

// Signals are blocked so that clearing and refilling does not call `select()` for each item. The
// preview and the bold mark are therefore not refreshed here. Each item keeps its stored code
// under `Qt::UserRole` in column 0.
void LayoutManagerWindow::fill()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const StoredLayout& s : m_set.rows()) {
        auto* item = new QTreeWidgetItem(
            m_list, {s.name, s.modified.isValid() ? s.modified.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString(),
                     s.isDefault ? QStringLiteral("S") : QStringLiteral("N")});
        item->setData(0, Qt::UserRole, s.code);
    }
}

// The stored row is found through `m_set.byName` using the name shown in column 0. Returns nullopt
// when no item is current or no row matches.
std::optional<StoredLayout> LayoutManagerWindow::selected() const
{
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    return m_set.byName(item->text(0));
}

// An index outside the list clears the preview. Otherwise the item is made current with signals
// blocked, so `currentItemChanged` does not call `select()` again. The layout is loaded, only that
// row is set bold, and a preview is drawn only when report inputs are set.
void LayoutManagerWindow::select(int index)
{
    if (index < 0 || index >= m_list->topLevelItemCount()) {
        resetPreview();
        return;
    }
    if (m_list->currentItem() != m_list->topLevelItem(index)) {
        const QSignalBlocker block(m_list);
        m_list->setCurrentItem(m_list->topLevelItem(index));
    }
    const std::optional<StoredLayout> s = selected();
    if (!s)
        return;
    loadTemplate(s->layout, m_report.definition);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QFont font = m_list->topLevelItem(i)->font(0);
        font.setBold(i == index);
        m_list->topLevelItem(i)->setFont(0, font);
    }
    if (m_report.inputs)
        showPreview();
}

void LayoutManagerWindow::showPreview()
{
    // Only the first page is rendered, at 96 dpi scaled by the zoom percentage: a zoom of 100
    // gives 96 dpi and 50 gives 48 dpi. A layout with no pages clears the preview instead.
    const rpt::ReportDocument document = rpt::layOut(m_report.definition, m_report.inputs());
    if (document.pageCount() == 0) {
        resetPreview();
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(rpt::pageImage(document, 0, 96.0 * m_zoom / 100.0)));
    m_status->setText(QStringLiteral("Página 1 de %1").arg(document.pageCount()));
}

void LayoutManagerWindow::resetPreview()
{
    m_preview->setPixmap(QPixmap());
    m_status->clear();
}

// The zoom never goes below 5; for example, 8 with -10 becomes 5. The page is re-rendered only
// while one is shown, so a cleared or cancelled preview stays empty.
void LayoutManagerWindow::zoomBy(int points)
{
    m_zoom = qMax(5, m_zoom + points);
    if (previewShown() && m_report.inputs)
        showPreview();
}

// Unlike `resetPreview()`, this leaves a status text saying the preview was cancelled.
void LayoutManagerWindow::cancelPreview()
{
    m_preview->setPixmap(QPixmap());
    m_status->setText(QStringLiteral("Visualização Cancelada"));
}

void LayoutManagerWindow::cancelledMessage()
{
    msg::box(QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"), QStringLiteral("Atenção"),
             msg::Icon::Warning);
}

// Asked until a name that is not blank is given; nullopt when cancelled.
std::optional<QString> LayoutManagerWindow::askNewName()
{
    for (;;) {
        const std::optional<QString> name = m_prompts.askName(QStringLiteral("Nome do Relatório"), QString());
        if (!name)
            return std::nullopt;
        if (!name->trimmed().isEmpty())
            return name;
        msg::box(QStringLiteral("Nome de Relatório Inválido"), QStringLiteral("Validação"), msg::Icon::Warning);
    }
}

// The new row starts from the built-in layout of `m_original`, not from the selected row. A
// failure to serialise it is rethrown as an Error with a fixed message before any name is asked.
// Ok is enabled before this, even when the name is cancelled.
void LayoutManagerWindow::insertLayout()
{
    editMode();
    QByteArray builtIn;
    try {
        builtIn = templateBytes(m_original.definition);
    } catch (const std::exception&) {
        throw Error(QStringLiteral("Falha ao Restaurar Layout Laser"));
    }
    const std::optional<QString> name = askNewName();
    if (!name) {
        cancelledMessage();
        return;
    }
    m_set.insert(*name, builtIn, false);
    fill();
}

// Rows marked `fromMaker` cannot be changed. The editor works on `m_report.definition`, and the
// save question comes up whether the editor was accepted or cancelled. On Yes, the serialised
// definition is written over the stored row with its code.
void LayoutManagerWindow::alterLayout()
{
    const std::optional<StoredLayout> s = selected();
    if (!s)
        return;
    if (s->fromMaker) {
        information(QStringLiteral("Esse Relatório não Pode Sofrer Alteração\r\n") + CopyHint);
        return;
    }
    loadTemplate(s->layout, m_report.definition);
    m_prompts.design(m_report, this);
    if (msg::box(QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"),
                 QStringLiteral("Salvar alterações"), msg::Icon::Question, {{QString(), msg::Yes}, {QString(), msg::No}},
                 msg::Yes)
        == msg::Yes)
        m_set.setLayout(s->code, templateBytes(m_report.definition));
}

// Confirmation is asked before checking that the item has a stored row, and a missing row is
// reported as a failed deletion. On success only that tree item is removed and the preview
// cleared; the list is not refilled.
void LayoutManagerWindow::deleteLayout()
{
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const std::optional<StoredLayout> s = selected();
    if (s && s->fromMaker) {
        information(QStringLiteral("Esse Relatório não Pode ser Excluído\r\n") + CopyHint);
        return;
    }
    if (!askYesNoBox(QStringLiteral("Confirma Exclusão do Relatório Selecionado?"), QStringLiteral("Excluir Relatório")))
        return;
    if (!s) {
        msg::box(QStringLiteral("Falha ao Tentar Excluir Relatório"), QStringLiteral("Falha Excluir"), msg::Icon::Error);
        return;
    }
    if (m_set.remove(s->code)) {
        delete m_list->takeTopLevelItem(m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)));
        resetPreview();
    }
}

// A blank new name is refused with a warning. The shown name changes only when `m_set.rename`
// reports success.
void LayoutManagerWindow::renameLayout()
{
    QTreeWidgetItem* item = m_list->currentItem();
    const std::optional<StoredLayout> s = selected();
    if (!item || !s)
        return;
    if (s->fromMaker) {
        information(QStringLiteral("Esse Relatório não Pode Sofre Alteração\r\n") + CopyHint);
        return;
    }
    const std::optional<QString> name = m_prompts.askName(QStringLiteral("Novo nome do Relatório"), s->name);
    if (!name)
        return;
    if (name->trimmed().isEmpty()) {
        msg::box(QStringLiteral("Nome de Relatório Inválido"), QStringLiteral("Validação"), msg::Icon::Warning);
        return;
    }
    if (m_set.rename(s->code, *name))
        item->setText(0, *name);
}

// Copies the bytes stored for the selected row, not any edits held in `m_report.definition`, and
// adds the copy as a row that is not the default.
void LayoutManagerWindow::copyLayout()
{
    const std::optional<StoredLayout> s = selected();
    if (!s)
        return;
    const std::optional<QString> name = askNewName();
    if (!name) {
        cancelledMessage();
        return;
    }
    m_set.insert(*name, s->layout, false);
    fill();
}

// The proposed name is the cleaned layout name plus ".RTM", for example "Folha AB.RTM". The stored
// layout is loaded into the definition before writing, so the file holds the stored version. The
// chosen path is then kept as the report's template file.
void LayoutManagerWindow::saveToFile()
{
    const std::optional<StoredLayout> s = selected();
    if (!s) {
        msg::box(QStringLiteral("Selecione um Relatório"), QStringLiteral("Validação"), msg::Icon::Warning);
        return;
    }
    const QString path = m_prompts.saveFileName(proposedFileName(s->name) + QStringLiteral(".RTM"));
    if (path.isEmpty())
        return;
    loadTemplate(s->layout, m_report.definition);
    saveTemplateFile(m_report.definition, path);
    m_report.templateFile = path;
}

// The name is asked before the file is read, so a cancelled name reads nothing. A failed read
// throws its message. `loadTemplate` runs before `insert`, so a file that does not parse is never
// stored.
void LayoutManagerWindow::loadFromFile()
{
    const QString path = m_prompts.openFileName();
    if (path.isEmpty())
        return;
    const std::optional<QString> name = askNewName();
    if (!name) {
        cancelledMessage();
        return;
    }
    // One read, whole or refused: the layout loaded is the one stored.
    QByteArray bytes;
    if (const FileOutcome read = readWholeFile(path, bytes); !read)
        throw Error(read.message());
    loadTemplate(bytes, m_report.definition);
    m_report.templateFile = path;
    m_set.insert(*name, bytes, false);
    fill();
}

// When no row is current, nullopt is passed, which is the same call `restoreOriginal()` makes. Ok
// is disabled again and the list is refilled to show the new "S"/"N" marks.
void LayoutManagerWindow::markDefault()
{
    if (m_list->topLevelItemCount() == 0)
        return;
    const std::optional<StoredLayout> s = selected();
    m_set.markDefault(s ? std::optional<int>(s->code) : std::nullopt);
    browseMode();
    fill();
}

void LayoutManagerWindow::restoreOriginal()
{
    if (m_list->topLevelItemCount() == 0)
        return;
    if (!askYesNoBox(QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"), QStringLiteral("Atenção")))
        return;
    // Marking no layout as default is how the original layout is brought back. No stored row is
    // deleted.
    m_set.markDefault(std::nullopt);
    browseMode();
    fill();
    msg::showMessage(QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."));
}

// Only returns to browse mode by disabling Ok; the window stays open.
void LayoutManagerWindow::confirm()
{
    browseMode();
}

// Where no viewer opens the help file, the user is told as when it is missing.
void LayoutManagerWindow::showHelp()
{
    const QString file = QDir(m_helpFolder).filePath(HelpFile);
    // The viewer is given the file path with the page suffix appended, as a single local-file URL.
    if (QFile::exists(file) && m_prompts.openHelp(file + HelpPage))
        return;
    msg::box(QStringLiteral("O Arquivo de Ajuda do KORV 8.0 (KORV8_2007.chm), \r\nNão foi Encontrado, uma Atualização do "
                            "Item \"Arquivo de Ajuda do KORV 8.0\"."),
             QStringLiteral("Arquivo de Ajuda"), msg::Icon::Warning);
}

} // namespace layoutmanager
