/*
 * Edits the three signature blocks (left, centre, right) that the annex reports print for a single
 * entity. Each block has a checkbox, a role list and upper-case name, post and CPF fields. The
 * saved values live in the data module's reportSignatures record set, with one record per entity
 * code, and are written to its file on confirm. If writing fails, the record set is restored from
 * a snapshot. The caller must set the entity code before the first show: prepare runs only then.
 * It turns the code into its canonical form, opens the record set and loads every block. Choosing
 * a role fills a block from the entity's TABEMPRESA row; choosing the empty item brings back what
 * was saved.
 */
#include "annexes/signatures/ReportSignaturesWindow.h"

#include "annexes/signatures/SignatureBlocks.h"
#include "core/MainDataModule.h"
#include "core/TextRoutines.h"
#include "platform/Error.h"
#include "platform/data/Packet.h"
#include "platform/db/Query.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/WindowHeading.h"
#include "core/OfficeHolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>
#include <optional>

namespace annex {

namespace {

const QString windowCaption = QStringLiteral("Definições de Assinaturas para os Relatórios");

// What is typed shows in capitals.
class UpperCase final : public QValidator {
public:
    using QValidator::QValidator;
    // The text is upper-cased in place and always accepted, so no keystroke is refused.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

QLineEdit* upperCaseEdit(QWidget* parent, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new UpperCase(edit));
    edit->setMaxLength(width);
    return edit;
}

void showUpper(QLineEdit* edit, const Value& value)
{
    // A null value shows as an empty field rather than as text.
    edit->setText(value.isNull() ? QString() : value.asText().toUpper());
}

// One row of TABEMPRESA, by its code as a parameter; none when the code is
// no entity.
std::optional<QHash<QString, Value>> entityRow(db::Connection& connection, const QString& code)
{
    // A code that does not parse as an integer gives no row. "0012" parses as 12.
    bool ok = false;
    const std::int64_t entity = code.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    db::Query query(connection);
    query.prepare(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"));
    query.execute({Value(entity)});
    if (!query.next())
        return std::nullopt;
    QHash<QString, Value> row;
    // Column names are upper-cased as keys, so lookups such as "NOME" match whatever case the
    // database reports. Only the first matching row is read.
    for (int i = 0; i < query.columnCount(); ++i)
        row.insert(query.column(i).name.toUpper(), query.value(i));
    return row;
}

} // namespace

ReportSignaturesWindow::ReportSignaturesWindow(MainDataModule& dataModule, QWidget* parent)
    : QDialog(parent), m_dataModule(dataModule)
{
    setObjectName(QStringLiteral("FDefineAssina"));
    setWindowTitle(windowCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui::windowHeading(windowCaption, this));
    m_entityLabel = new QLabel(this);
    m_entityLabel->setObjectName(QStringLiteral("LabEMP"));
    layout->addWidget(m_entityLabel);

    // The empty first item makes index 0 mean "no role". Index k picks roles()[k − 1].
    QStringList roles = {QString()};
    for (const officeholders::Role& role : officeholders::roles())
        roles << role.role;

    auto* blocks = new QHBoxLayout;
    const char* titles[] = {"Assinatura da Esquerda", "Assinatura do Centro", "Assinatura da Direita"};
    // Index i, SignaturePlace(i) and signaturePlaces()[i] must describe the same block. The enum's
    // order Left, Centre, Right is what keeps them aligned.
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const auto place = SignaturePlace(i);
        const QString tag = signaturePlaces()[i].tag;
        auto* panel = new QGroupBox(QString::fromUtf8(titles[i]), this);
        auto* grid = new QGridLayout(panel);
        Block& b = m_blocks[i];
        b.shown = new QCheckBox(QStringLiteral("Mostrar Assinatura no Relatorio"), panel);
        b.shown->setObjectName(QStringLiteral("Check") + tag);
        b.role = new QComboBox(panel);
        b.role->setObjectName(QStringLiteral("ComboTipo") + tag);
        b.role->addItems(roles);
        b.name = upperCaseEdit(panel, 200);
        b.name->setObjectName(QStringLiteral("EdtNome") + tag);
        b.post = upperCaseEdit(panel, 200);
        b.post->setObjectName(QStringLiteral("EdtCargo") + tag);
        // Name and post take up to 200 characters, the CPF up to 20.
        b.cpf = upperCaseEdit(panel, 20);
        b.cpf->setObjectName(QStringLiteral("EdtCpf") + tag);
        grid->addWidget(b.shown, 0, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Redefinir para:"), panel), 1, 0);
        grid->addWidget(b.role, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Nome:"), panel), 2, 0);
        grid->addWidget(b.name, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("Cargo:"), panel), 3, 0);
        grid->addWidget(b.post, 3, 1);
        grid->addWidget(new QLabel(QStringLiteral("CPF:"), panel), 4, 0);
        grid->addWidget(b.cpf, 4, 1);
        blocks->addWidget(panel);
        // activated fires only on a user's choice, so the setCurrentIndex calls in loadSaved do
        // not re-enter chooseRole.
        connect(b.role, &QComboBox::activated, this, [this, place](int index) { chooseRole(place, index); });
    }
    layout->addLayout(blocks);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Confirmar"), this);
    ok->setObjectName(QStringLiteral("BtnConfirma"));
    // With autoDefault off, Enter in an edit field does not press a button of the dialog.
    ok->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("BtnFechar"));
    close->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &ReportSignaturesWindow::confirm);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ReportSignaturesWindow::showEvent(QShowEvent* event)
{
    // The constructor runs before the caller sets the code, so the loading waits for the first
    // show. m_prepared keeps later shows from reloading over the user's edits.
    QDialog::showEvent(event);
    if (!m_prepared) {
        m_prepared = true;
        prepare();
    }
}

void ReportSignaturesWindow::prepare()
{
    // "0012" and "12" are one entity; no code at all is every entity ("0").
    m_entityCode = QString::number(strZero(4, m_entityCode).toInt());
    QString label = QStringLiteral(" Empresa: ") + m_entityCode;
    // Code "0" skips the lookup. Any other code without a TABEMPRESA row is also labelled as
    // consolidated.
    const auto row = m_entityCode == QLatin1String("0") ? std::nullopt : entityRow(m_dataModule.connection, m_entityCode);
    if (row)
        label += QStringLiteral(" - ") + row->value(QStringLiteral("NOME")).asText();
    else
        label += QStringLiteral(" - Consolidado. ");
    m_entityLabel->setText(label);

    // The record set must be open before loadSaved, because savedRow searches it.
    m_dataModule.openReportSignatures();
    loadSaved(nullptr);
}

int ReportSignaturesWindow::savedRow() const
{
    // Gives a negative row when the entity has no record yet. loadSaved relies on that.
    return m_dataModule.reportSignatures.findRow(QStringLiteral("COD_EMPRESA"), {Value(m_entityCode)});
}

void ReportSignaturesWindow::loadSaved(const SignaturePlace* place)
{
    const data::RecordSet& saved = m_dataModule.reportSignatures;
    const int row = savedRow();
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        // With a given place, only that block's fields reload, and its role list keeps the item
        // just chosen.
        if (place && std::size_t(*place) != i)
            continue;
        const Block& b = m_blocks[i];
        const QString suffix = signaturePlaces()[i].fieldSuffix;
        if (row >= 0) {
            const Value shown = saved.value(row, QStringLiteral("FAZ_") + suffix);
            // A null FAZ_ value counts as not shown.
            b.shown->setChecked(!shown.isNull() && shown.asBool());
            showUpper(b.name, saved.value(row, QStringLiteral("NOME_") + suffix));
            showUpper(b.post, saved.value(row, QStringLiteral("CARGO_") + suffix));
            showUpper(b.cpf, saved.value(row, QStringLiteral("CPF_") + suffix));
            if (!place) {
                const Value role = saved.value(row, QStringLiteral("TIPO_") + suffix);
                const int index = role.isNull() ? 0 : int(role.asInt());
                // A stored role index outside the list falls back to the empty item.
                b.role->setCurrentIndex(index >= 0 && index < b.role->count() ? index : 0);
            }
        } else {
            // Without a saved record, every block starts shown and empty.
            b.shown->setChecked(true);
            b.name->clear();
            b.post->clear();
            b.cpf->clear();
            if (!place)
                b.role->setCurrentIndex(0);
        }
    }
}

void ReportSignaturesWindow::chooseRole(SignaturePlace place, int index)
{
    // Setting the index here keeps the list in step when chooseRole is called directly rather than
    // from the list. Any index ≤ 0, including −1, restores the saved block.
    m_blocks[std::size_t(place)].role->setCurrentIndex(index);
    if (index <= 0) {
        loadSaved(&place);
        return;
    }
    fillFromOfficeHolder(place, index);
}

void ReportSignaturesWindow::fillFromOfficeHolder(SignaturePlace place, int roleIndex)
{
    const auto row = entityRow(m_dataModule.connection, m_entityCode);
    const auto& roles = officeholders::roles();
    // Role index k maps to roles[k − 1], so any k up to roles.size() is valid. A missing entity
    // row, such as for the consolidated code "0", restores the saved block instead.
    if (!row || roleIndex > roles.size()) {
        loadSaved(&place);
        return;
    }
    const officeholders::Role& role = roles[roleIndex - 1];
    const Block& b = m_blocks[std::size_t(place)];
    const auto column = [&](const char* base) { return officeholders::column(QString::fromLatin1(base), role); };
    showUpper(b.name, row->value(column("NOME_")));
    // An office holder without a post column of its own (the accountant in
    // the accounting product's table) signs with the role's name.
    const QString post = column("CARGO_");
    showUpper(b.post, row->contains(post) ? row->value(post) : Value(role.role));
    showUpper(b.cpf, row->value(column("CPF_")));
}

void ReportSignaturesWindow::confirm()
{
    data::RecordSet& saved = m_dataModule.reportSignatures;
    // What the file holds, put back when it cannot be written: the annexes
    // then print the stored signatures, not ones that were never saved.
    const QByteArray stored = data::Packet::toBytes(saved, data::Packet::Encoding::Utf8);
    // The entity's record is edited if it exists. Otherwise a new one is appended under its code.
    if (saved.locate(QStringLiteral("COD_EMPRESA"), {Value(m_entityCode)}))
        saved.edit();
    else
        saved.append();
    saved.setValue(QStringLiteral("COD_EMPRESA"), Value(m_entityCode));
    // An empty field is stored as null, not as an empty string.
    const auto text = [](const QLineEdit* edit) { return edit->text().isEmpty() ? Value() : Value(edit->text()); };
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const Block& b = m_blocks[i];
        const QString suffix = signaturePlaces()[i].fieldSuffix;
        saved.setValue(QStringLiteral("FAZ_") + suffix, Value(b.shown->isChecked()));
        saved.setValue(QStringLiteral("NOME_") + suffix, text(b.name));
        saved.setValue(QStringLiteral("CARGO_") + suffix, text(b.post));
        saved.setValue(QStringLiteral("CPF_") + suffix, text(b.cpf));
    }
    for (std::size_t i = 0; i < m_blocks.size(); ++i)
        saved.setValue(QStringLiteral("TIPO_") + signaturePlaces()[i].fieldSuffix,
                       Value(std::max(0, m_blocks[i].role->currentIndex())));
    saved.post();
    // The edit is posted and merged into the record set before the file is written.
    saved.mergeChangeLog();
    try {
        data::Packet::save(saved, m_dataModule.reportSignaturesFile(), data::Packet::Encoding::Ansi);
    } catch (const Error& e) {
        // Putting the snapshot back discards the unsaved edit in memory. The return skips the
        // success message.
        data::Packet::fromBytes(stored, saved);
        msg::box(e.message(), QStringLiteral("Erro"), msg::Icon::Error);
        return;
    }
    msg::showMessage(QStringLiteral("Salvo com Sucesso!"));
}

void defineReportSignatures(MainDataModule& dataModule, const QString& entityCode, QWidget* owner)
{
    // The window lives on the stack: exec blocks until it closes, and the window is freed on
    // return.
    ReportSignaturesWindow window(dataModule, owner);
    window.setEntityCode(entityCode);
    window.exec();
}

} // namespace annex
