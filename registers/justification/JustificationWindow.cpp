/*
 * Edits the justifications for documents not sent, kept per send kind in a packet file rather than
 * in a database table. JustificationFile opens the chosen kind's folder under the output folder,
 * creating the folder and an empty file when they are missing. It keeps an unreadable file aside,
 * and writes the record set back as UTF-8. JustificationWindow shows the rows in a read-only grid
 * above a form. It hands include, alter, confirm, delete and close to a RegisterController built
 * on justificationRegister(), and gives it the form's texts through controlText and controlValue
 * and the switch between browse and edit through applyMode. The form is also reachable through
 * focusField and setCloseButton. Choosing a send kind reopens the file for that kind; the first
 * show opens the starting kind.
 */
#include "registers/justification/JustificationWindow.h"

#include "core/JustificationFolders.h"
#include "platform/Error.h"
#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSetModel.h"
#include "platform/os/AtomicFile.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridEnterKey.h"
#include "platform/ui/GridRowDelegate.h"
#include "platform/ui/GridRows.h"
#include "platform/ui/ScreenFit.h"
#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/WindowHeading.h"
#include "registers/engine/MessagePolicy.h"
#include "registers/engine/PacketFileData.h"
#include "registers/engine/RegisterController.h"
#include "registers/engine/RegisterDescription.h"
#include "registers/engine/RegisterForm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace reg::justification {

namespace sj = ::justification;

namespace {

// Field names of the packet's record set. controlOf maps each field to its form control.
const QString NameField = QStringLiteral("JNEDOC_NomeArqPDF");
const QString CodeField = QStringLiteral("JNEDOC_CodigoJustificativa");
const QString DescriptionField = QStringLiteral("JNEDOC_DescJustificativa");
const QString CpfField = QStringLiteral("CG_Identificacao");
const QString PageField = QStringLiteral("JNEDOC_PaginaInternet");

// Each item starts with the digit stored as the type's code. controlValue and typeChosen take that
// first character, and selectTypeOfRow maps a code back to the index code - 1.
const QStringList typeItems = {QStringLiteral("1 - Arquivo PDF grande que inviabiliza o envio"),
                               QStringLiteral("2 - Outras Justificativas")};

// A free name beside `path` for a file kept aside.
QString asideName(const QString& path)
{
    // Worked case: if "X.ILEGIVEL" and "X.ILEGIVEL2" already exist, the name returned is
    // "X.ILEGIVEL3". Numbering starts at 2.
    QString candidate = path + QStringLiteral(".ILEGIVEL");
    for (int n = 2; QFile::exists(candidate); ++n)
        candidate = path + QStringLiteral(".ILEGIVEL") + QString::number(n);
    return candidate;
}

const MessagePolicy& messages()
{
    return MessagePolicy::of(MessageStyle::StandardDialog);
}

// A required control: anything typed, blanks included, fills it.
RequiredCheck filled(const QString& field, const char* message)
{
    // Only empty text fails, so "   " passes. For the type, controlText is the combo's current
    // text, which is empty when no item is chosen.
    return {field, QString::fromUtf8(message), [field](const RegisterView& view) { return !view.controlText(field).isEmpty(); }};
}

RegisterDescription makeJustificationRegister()
{
    QList<ListItem> types;
    // Each list item shows its full text and stores only its first character.
    for (const QString& item : typeItems)
        types << ListItem{item, item.left(1)};
    return {
        .windowClass = QStringLiteral("FrmJustificaDoc"),
        .heading = QStringLiteral("Justificativa de Documentos Não Enviados"),
        .table = sj::fileName,
        .key = KeyRule::None,
        .keyField = {},
        .fields = {
            {.field = NameField, .caption = QStringLiteral("Nome do Arquivo PDF"), .maxLength = 30},
            {.field = CodeField, .caption = QStringLiteral("Tipo de Justificativa"), .editor = Editor::List,
             .kind = ValueKind::Integer, .items = types},
            {.field = DescriptionField, .caption = QStringLiteral("Descrição da Justificativa"), .maxLength = 255},
            {.field = CpfField, .caption = QStringLiteral("CPF do Responsável"), .maxLength = 20},
            {.field = PageField, .caption = QStringLiteral("Pagina da Internet"), .maxLength = 255},
        },
        .required = {
            filled(NameField, "Campo \"Nome do Arquivo PDF\" Obrigatório!!!"),
            filled(CpfField, "Campo \"CPF do Responsável\" Obrigatório!!!"),
            filled(CodeField, "Campo \"Tipo de Justificativa\" Obrigatório!!!"),
            filled(DescriptionField, "Campo \"Descrição da Justificativa\" Obrigatório!!!"),
        },
        .caption = QStringLiteral("ZUV - UZ"),
    };
}

} // namespace

const RegisterDescription& justificationRegister()
{
    // Built once, on the first call, and shared by every window after that.
    static const RegisterDescription description = makeJustificationRegister();
    return description;
}

// ---------------------------------------------------------------------------

JustificationFile::JustificationFile(QString outputFolder)
    : m_outputFolder(std::move(outputFolder)), m_rows(sj::fields())
{
}

QString JustificationFile::path() const
{
    // m_folder is set by open(), so the path means nothing before the first open.
    return m_folder + sj::fileName;
}

void JustificationFile::startEmpty()
{
    // The fields are reset and the file is written at once, so the file then exists on disk.
    m_rows.setFields(sj::fields());
    save();
}

JustificationFile::Opened JustificationFile::open(int kind)
{
    Opened opened;
    m_folder = sj::kindFolder(m_outputFolder, kind);
    // mkpath creates every missing parent folder. On failure an Error naming the folder is thrown.
    if (!QDir().mkpath(m_folder))
        throw Error(QStringLiteral("Não é possível criar o diretório: ") + m_folder);
    const QString file = path();
    // A missing file is created empty, and keptAside stays empty.
    if (!QFile::exists(file)) {
        startEmpty();
        return opened;
    }
    try {
        // Only a PacketError leads to keeping the file aside; any other exception propagates. If
        // the rename fails, an Error with its message is thrown and no new file is written.
        data::Packet::load(file, m_rows);
    } catch (const data::PacketError&) {
        // What the user confirmed earlier is never thrown away: the file that
        // cannot be read stays beside the new one.
        opened.keptAside = asideName(file);
        if (const FileOutcome renamed = renameFile(file, opened.keptAside); !renamed)
            throw Error(renamed.message());
        startEmpty();
    }
    return opened;
}

void JustificationFile::save()
{
    // The change log is merged before writing, so the file receives the rows as they now stand.
    m_rows.mergeChangeLog();
    data::Packet::save(m_rows, path(), data::Packet::Encoding::Utf8);
}

void JustificationFile::clear()
{
    startEmpty();
}

void JustificationFile::reload()
{
    // With no file on disk, the rows are left as they are.
    if (QFile::exists(path()))
        data::Packet::load(path(), m_rows);
}

// ---------------------------------------------------------------------------

JustificationWindow::JustificationWindow(QWidget* parent)
    : QDialog(parent)
    , m_data(std::make_unique<RecordSetRegisterData>(
          m_file.rows(), packetFileSteps([this](data::RecordSet&) { m_file.reload(); },
                                         [this](data::RecordSet&) { m_file.save(); })))
{
    // The controller takes *m_data, so it is built after the member initializers have made m_data.
    m_controller = std::make_unique<RegisterController>(justificationRegister(), *m_data, noQueries(), *this);
    setObjectName(QStringLiteral("FrmJustificaDoc"));
    setWindowTitle(justificationRegister().caption);
    buildUi();
    // The form starts in browse mode. No file is opened until the first show.
    browseMode();
}

JustificationWindow::~JustificationWindow() = default;

void JustificationWindow::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(QStringLiteral("Justificativa de Documentos Não Enviados"), this));

    auto* top = new QHBoxLayout;
    m_insertButton = new QPushButton(QStringLiteral("Incluir"), this);
    m_deleteButton = new QPushButton(QStringLiteral("Excluir"), this);
    m_alterButton = new QPushButton(QStringLiteral("Alterar"), this);
    for (QPushButton* b : {m_insertButton, m_deleteButton, m_alterButton}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Escolha o Tipo de Envio:"), this));
    m_kind = new QComboBox(this);
    for (const sj::SendKind& kind : sj::sendKinds())
        m_kind->addItem(kind.caption);
    top->addWidget(m_kind);
    layout->addLayout(top);

    auto* form = new QFormLayout;
    m_fileName = new QLineEdit(this);
    m_fileName->setMaxLength(30);
    m_fileName->setToolTip(QStringLiteral("Nome do arquivo PDF do documento não enviado."));
    m_type = new QComboBox(this);
    m_type->addItems(typeItems);
    m_type->setToolTip(QStringLiteral("Motivo pelo qual o documento não foi enviado."));
    m_description = new QLineEdit(this);
    m_description->setMaxLength(255);
    m_description->setToolTip(QStringLiteral("Descrição da justificativa do não envio do documento."));
    m_cpf = new QLineEdit(this);
    m_cpf->setMaxLength(20);
    m_cpf->setToolTip(QStringLiteral("CPF do responsável pela justificativa."));
    m_page = new QLineEdit(this);
    m_page->setMaxLength(255);
    m_page->setToolTip(QStringLiteral("Página da internet onde o documento está publicado."));
    form->addRow(QStringLiteral("Nome do Arquivo PDF"), m_fileName);
    form->addRow(QStringLiteral("Tipo de Justificativa"), m_type);
    form->addRow(QStringLiteral("Descrição da Justificativa"), m_description);
    form->addRow(QStringLiteral("CPF do Responsável"), m_cpf);
    form->addRow(QStringLiteral("Pagina da Internet"), m_page);
    layout->addLayout(form);

    m_grid = new QTableView(this);
    auto* model = new data::RecordSetModel(&m_file.rows(), m_grid);
    model->setColumns({NameField, CodeField, DescriptionField, CpfField, PageField});
    const QStringList titles = {QStringLiteral("Nome do Arquivo PDF"), QStringLiteral("Tipo de Justificativa"),
                                QStringLiteral("Descrição da Justificativa"), QStringLiteral("CPF do Responsável"),
                                QStringLiteral("Pagina da Internet")};
    for (int c = 0; c < titles.size(); ++c)
        model->setColumnTitle(c, titles[c]);
    m_grid->setModel(model);
    m_grid->setItemDelegate(new ui::GridRowDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid never edits; all editing goes through the form.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_clearButton = new QPushButton(QStringLiteral("Limpar XML"), this);
    m_clearButton->setToolTip(QStringLiteral("Elimina todos os registros do XML, dependendo do tipo de envio."));
    m_confirmButton = new QPushButton(QStringLiteral("Confirmar"), this);
    m_closeButton = new QPushButton(QStringLiteral("Fecha&r"), this);
    bottom->addWidget(m_clearButton);
    bottom->addStretch();
    for (QPushButton* b : {m_clearButton, m_confirmButton, m_closeButton})
        b->setAutoDefault(false);
    bottom->addWidget(m_confirmButton);
    bottom->addWidget(m_closeButton);
    layout->addLayout(bottom);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);

    // activated fires only on a user's choice. start() sets the index itself and therefore calls
    // kindChosen directly.
    connect(m_kind, &QComboBox::activated, this, [this](int index) { kindChosen(index); });
    connect(m_insertButton, &QPushButton::clicked, this, [this] { insertRow(); });
    connect(m_alterButton, &QPushButton::clicked, this, [this] { alterRow(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { alterRow(); });
    // Enter on the grid alters the row, like a double click.
    ui::openOnEnter(*m_grid, [this] { alterRow(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { closeOrCancel(); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { clearFile(); });
    // A user's choice of type is written into the row at once, unless the row is only being
    // browsed; see typeChosen.
    connect(m_type, &QComboBox::activated, this, [this] { typeChosen(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid() && !inEditMode()) {
            // Record numbers start at 1 while grid rows start at 0. In edit mode the current
            // record stays where the controller put it.
            m_file.rows().setRecNo(i.row() + 1);
            showCurrent();
        }
    });
}

QString JustificationWindow::statusText() const
{
    return m_status->currentMessage();
}

bool JustificationWindow::inEditMode() const
{
    return m_controller->mode() == Mode::Edit;
}

QWidget* JustificationWindow::controlOf(const QString& field) const
{
    if (field == NameField)
        return m_fileName;
    if (field == CodeField)
        return m_type;
    if (field == DescriptionField)
        return m_description;
    if (field == CpfField)
        return m_cpf;
    if (field == PageField)
        return m_page;
    return nullptr;
}

void JustificationWindow::applyMode(Mode mode)
{
    if (mode == Mode::Edit)
        editMode();
    else
        browseMode();
}

void JustificationWindow::setCloseButton(const QString& caption, bool enabled)
{
    m_closeButton->setText(caption);
    m_closeButton->setEnabled(enabled);
}

void JustificationWindow::focusField(const QString& field)
{
    if (QWidget* control = controlOf(field))
        control->setFocus();
}

QString JustificationWindow::controlText(const QString& field) const
{
    if (field == CodeField)
        return m_type->currentText();
    const auto* edit = qobject_cast<const QLineEdit*>(controlOf(field));
    return edit ? edit->text() : QString();
}

// Texts as typed (none when empty); the justification type by the digit its item starts with.
Value JustificationWindow::controlValue(const QString& field) const
{
    const QString text = controlText(field);
    // Empty text becomes a null Value, so the field is stored empty.
    if (text.isEmpty())
        return {};
    // Worked case: "2 - Outras Justificativas" gives the integer 2.
    if (field == CodeField)
        return Value(text.left(1).toInt());
    return Value(text);
}

// Browse mode: the row's controls and "Confirmar" disabled, everything else enabled.
void JustificationWindow::browseMode()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_fileName, m_type, m_description, m_cpf, m_page})
        w->setEnabled(false);
    m_confirmButton->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_insertButton, m_deleteButton, m_alterButton, m_clearButton,
                                                      m_grid, m_kind, m_closeButton})
        w->setEnabled(true);
    // The close caption comes from the standard-dialog message policy.
    m_closeButton->setText(messages().closeCaption());
}

void JustificationWindow::editMode()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_fileName, m_type, m_description, m_cpf, m_page})
        w->setEnabled(true);
    m_confirmButton->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_insertButton, m_deleteButton, m_alterButton, m_clearButton,
                                                      m_grid, m_kind})
        w->setEnabled(false);
    m_closeButton->setEnabled(true);
    // In edit mode the close button cancels, so its caption is the policy's cancel caption.
    m_closeButton->setText(messages().cancelCaption());
}

void JustificationWindow::showCurrent()
{
    data::RecordSet& rs = m_file.rows();
    // A new row starts empty; a row being altered shows what it holds.
    const bool any = rs.recordCount() > 0 && rs.state() != data::EditState::Insert;
    const auto text = [&](const QString& field) { return any ? rs.value(field).asText() : QString(); };
    m_fileName->setText(text(NameField));
    m_description->setText(text(DescriptionField));
    m_cpf->setText(text(CpfField));
    m_page->setText(text(PageField));
    if (any)
        selectTypeOfRow();
    else
        m_type->setCurrentIndex(-1);
}

// The justification-type item of the current row's code (code - 1).
void JustificationWindow::selectTypeOfRow()
{
    const Value code = m_file.rows().value(CodeField);
    // Worked cases: code 1 gives index 0. Code 0, code 3 or a null code give -1, so no item is
    // chosen.
    const int index = code.isNull() ? -1 : int(code.asInt()) - 1;
    m_type->setCurrentIndex(index >= 0 && index < m_type->count() ? index : -1);
}

void JustificationWindow::showEvent(QShowEvent* event)
{
    // The minimum height is set before showing, so the first layout keeps gridRowsKept rows
    // visible.
    m_grid->setMinimumHeight(ui::gridHeightForRows(m_grid, RegisterForm::gridRowsKept));
    QDialog::showEvent(event);
    // start runs only on the first show.
    if (!m_started) {
        m_started = true;
        start();
    }
}

void JustificationWindow::start()
{
    // The flag is also set here, so a direct call to start is not repeated by a later show.
    m_started = true;
    browseMode();
    m_kind->setEnabled(true);
    // A starting kind outside the combo's range falls back to kind 0.
    const int kind = m_startKind >= 0 && m_startKind < m_kind->count() ? m_startKind : 0;
    m_kind->setCurrentIndex(kind);
    kindChosen(kind);
    m_kind->setFocus();
}

void JustificationWindow::kindChosen(int kind)
{
    // An Error thrown by open, for the folder or the rename, propagates out of this method.
    const JustificationFile::Opened opened = m_file.open(kind);
    if (!opened.keptAside.isEmpty())
        msg::box(QStringLiteral("O arquivo \"%1\" não pôde ser lido e foi guardado como \"%2\".\r"
                                "O tipo de envio começa sem registros.")
                     .arg(QDir::toNativeSeparators(m_file.path()), QDir::toNativeSeparators(opened.keptAside)),
                 QStringLiteral("Atenção"), msg::Icon::Warning);
    m_file.rows().first();
    // Row 0 is selected only when there are rows; otherwise the form is shown blank.
    if (m_file.rows().recordCount() > 0)
        m_grid->selectRow(0);
    showCurrent();
    fitGrid();
    // The status bar shows the folder of the chosen kind.
    m_status->showMessage(QStringLiteral("  Caminho do XML: ") + m_file.folder());
}

void JustificationWindow::showRecord()
{
    showCurrent();
    fitGrid();
}

void JustificationWindow::fitGrid()
{
    ui::widenToColumns(this, m_grid);
    m_grid->setMinimumHeight(ui::gridHeightForRows(m_grid, RegisterForm::gridRowsKept));
    // The window is fitted to the screen only once it is shown, after the layout has been
    // activated so that its sizes are current.
    if (isVisible()) {
        layout()->activate();
        ui::fitToScreen(this);
    }
}

void JustificationWindow::insertRow()
{
    m_controller->include();
}

void JustificationWindow::alterRow()
{
    m_controller->alter();
}

void JustificationWindow::typeChosen()
{
    const QString item = m_type->currentText();
    // Nothing is written when no item is chosen or the row is only being browsed.
    if (item.isEmpty() || m_file.rows().state() == data::EditState::Browse)
        return;
    m_file.rows().setValue(CodeField, Value(item.left(1).toInt()));
}

void JustificationWindow::confirm()
{
    m_controller->confirm();
}

void JustificationWindow::deleteRow()
{
    m_controller->remove();
}

void JustificationWindow::clearFile()
{
    // The question defaults to No, so only an explicit Yes clears the file.
    if (ui::askYesNo(QStringLiteral("Deseja Realmente Eliminar \"TODOS\" os Registros deste XML?"),
                     QStringLiteral("Atenção"), msg::No)
        != msg::Yes)
        return;
    // Clearing rewrites the kind's file through startEmpty; the form is then redisplayed.
    m_file.clear();
    showCurrent();
}

void JustificationWindow::closeOrCancel()
{
    m_controller->close();
}

} // namespace reg::justification
