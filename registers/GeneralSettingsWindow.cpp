/*
 * Presents the general settings as a dialog over a GeneralSettings object that loads, confirms and
 * updates them. It offers three two-choice radio groups, a journal-date combo, a read-only
 * standard-files folder picked through a folder dialog, and a panel for the monthly file sequence
 * number. The constructor builds and connects the widgets and loads the stored values; when a
 * reference date is stored, it also fetches the sequence number in force before it. Confirmar
 * sends the values read back from the widgets. Atualizar checks the reference date and stores the
 * typed sequence for it, and leaving the date edit refreshes the sequence shown.
 */
#include "registers/GeneralSettingsWindow.h"

#include "core/ErrorHandler.h"
#include "core/ProgramFolder.h"
#include "core/TextRoutines.h"
#include "core/UserConfig.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/EntryNavigation.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/FieldControls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

using namespace generalsettings;

namespace {

QString finalPreviousYearItem()
{
    // One function supplies the combo's first item both when filling the combo and when values()
    // compares its text, so the two cannot drift apart.
    return QStringLiteral("Data Final do Exercicio Anterior");
}

// Runs a step whose error belongs to the application-wide handler, and goes on.
template <typename F>
void handled(F&& step)
{
    // Any exception of the step is passed to errors::handleUncaught and then swallowed, so the
    // caller, here the constructor, carries on and the window still opens.
    try {
        step();
    } catch (...) {
        // Every error of the step goes to the application-wide handler.
        errors::handleUncaught(std::current_exception());
    }
}

} // namespace

GeneralSettingsWindow::GeneralSettingsWindow(GeneralSettings settings, QWidget* owner)
    : QDialog(owner)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("FrmGeral"));
    setWindowTitle(QStringLiteral("Configurações"));
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(QStringLiteral("Configurações Gerais"), this);
    heading->setObjectName(QStringLiteral("LabTitulo"));
    heading->setStyleSheet(QStringLiteral("background: #1f3a68; color: white; font-weight: bold; font-size: 14px;"
                                          " padding: 6px;"));
    layout->addWidget(heading);

    // radioGroup sets detailLevelGroup through its reference parameter; the first choice has id 1
    // and the second id 2.
    detailLevelBox = radioGroup(QStringLiteral("  Nível de Detalhamento aprovado  "),
                         QStringLiteral("01 - Modalidade de Aplicação"), QStringLiteral("02 - Elemento de Despesa"),
                         detailLevelGroup);
    layout->addWidget(detailLevelBox);

    bankAccountBox = radioGroup(QStringLiteral("  Enviar como Conta Bancária  "), QStringLiteral("01 - Conta Reduzida (Padrão)"),
                         QStringLiteral("02 - Conta Completa"), bankAccountGroup);
    // The notice is placed inside the bank-account box, below its two choices.
    auto* notice = new QLabel(QStringLiteral("Este item foi desativado. \nA partir de 2015 será somente usado a conta completa."),
                              bankAccountBox);
    notice->setObjectName(QStringLiteral("pnAviso"));
    notice->setStyleSheet(QStringLiteral("background: #800000; color: white; font-weight: bold; padding: 4px;"));
    bankAccountBox->layout()->addWidget(notice);
    layout->addWidget(bankAccountBox);

    tenderNumberingBox = radioGroup(QStringLiteral("  Enviar Número da Licitação  "), QStringLiteral("01 - Seqüêncial (Padrão)"),
                          QStringLiteral("02 - Por Modalidade"), tenderNumberingGroup);
    layout->addWidget(tenderNumberingBox);

    layout->addWidget(new QLabel(QStringLiteral("Data do Movimento do Diário (Carga Inicial)"), this));
    journalDateCombo = new QComboBox(this);
    journalDateCombo->setObjectName(QStringLiteral("ComboDataMov"));
    journalDateCombo->addItems({finalPreviousYearItem(), QStringLiteral("Data Inicial do Exercicio Atual")});
    layout->addWidget(journalDateCombo);

    layout->addWidget(new QLabel(QStringLiteral("Selecione a Pasta onde estão os Arquivos padrões do Aplic (XMLs)"), this));
    auto* folderRow = new QHBoxLayout;
    standardFolderEdit = new QLineEdit(this);
    standardFolderEdit->setObjectName(QStringLiteral("EdtAplic"));
    // The folder changes only through the tool button and chooseFolder, never by typing.
    standardFolderEdit->setReadOnly(true);
    folderButton = new QToolButton(this);
    folderButton->setObjectName(QStringLiteral("sb"));
    folderButton->setText(QStringLiteral("..."));
    folderButton->setAutoRaise(true);
    folderRow->addWidget(standardFolderEdit, 1);
    folderRow->addWidget(folderButton);
    layout->addLayout(folderRow);
    auto* example = new QLabel(QStringLiteral("Exemplo = \"C:\\VANTOREL\\KORV_8\\TABDEF\\MT\\\""), this);
    example->setStyleSheet(QStringLiteral("color: #555;"));
    layout->addWidget(example);

    // Creates referenceDateEdit, sequenceEdit and updateButton; this must run before the
    // connections below, which use those pointers.
    layout->addWidget(sequencePanel());

    auto* buttons = new QHBoxLayout;
    confirmButton = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmButton->setObjectName(QStringLiteral("BtnConfirma"));
    closeButton = new QPushButton(QStringLiteral("Fechar"), this);
    closeButton->setObjectName(QStringLiteral("BtnFechar"));
    // Neither button becomes the dialog's default, so pressing Enter in an edit does not confirm
    // or close the dialog.
    confirmButton->setAutoDefault(false);
    closeButton->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(confirmButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    connect(confirmButton, &QPushButton::clicked, this, &GeneralSettingsWindow::confirm);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(updateButton, &QPushButton::clicked, this, &GeneralSettingsWindow::updateSequence);
    connect(referenceDateEdit, &QLineEdit::editingFinished, this, &GeneralSettingsWindow::referenceDateLeft);
    // The picker starts at the current folder. Cancelling returns an empty string, which leaves
    // the folder as it was.
    connect(folderButton, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Local do Sistema Aplic"),
                                                                 standardFolderEdit->text());
        if (!folder.isEmpty())
            chooseFolder(folder);
    });
    ui::EntryNavigation::install(this);

    // Showing: the reference date (and the number in force before it), the
    // folder, the client's court settings, the journal date.
    const Values stored = m_settings.load();
    // The date goes in before the lookup below, because referenceDateLeft reads it from the edit.
    referenceDateEdit->setText(stored.referenceDate);
    // The database is asked only for a stored, non-empty date. A failure there goes to the error
    // handler, and the window still opens.
    if (!referenceDateText().isEmpty())
        handled([this] { referenceDateLeft(); });
    // showValues does not touch the sequence edit, so the number fetched above stays.
    showValues(stored);
}

QGroupBox* GeneralSettingsWindow::radioGroup(const QString& caption, const QString& first, const QString& second,
                                 QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption, this);
    auto* boxLayout = new QVBoxLayout(box);
    // Parented to the box, so it is freed with it. Exclusive keeps at most one choice checked.
    group = new QButtonGroup(box);
    group->setExclusive(true);
    int id = 1;
    for (const QString& text : {first, second}) {
        auto* radio = new QRadioButton(text, box);
        // Ids run 1, 2. With nothing checked, checkedId() gives -1, which values() maps to None.
        group->addButton(radio, id++);
        boxLayout->addWidget(radio);
    }
    return box;
}

QWidget* GeneralSettingsWindow::sequencePanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Sequência para geração de arquivos:"), this);
    panel->setObjectName(QStringLiteral("pnSeq"));
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("PROCESSO_LICITATORIO_DOCUMENTO"), panel), 0, 0, 1, 3);
    auto* example = new QLabel(panel);
    example->setTextFormat(Qt::RichText);
    example->setText(QStringLiteral("Ex.: PLICDOC_000000_<span style=\"background-color: yellow;\">00000</span>.PDF"));
    grid->addWidget(example, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Mês de Referência:"), panel), 2, 0);
    referenceDateEdit = new QLineEdit(panel);
    referenceDateEdit->setObjectName(QStringLiteral("EdDtTemp"));
    referenceDateEdit->setInputMask(QStringLiteral("99/99/9999"));
    referenceDateEdit->setMaximumWidth(110);
    grid->addWidget(referenceDateEdit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Valor da Sequência Inicial Referente ao Mês:"), panel), 3, 0);
    sequenceEdit = new QLineEdit(panel);
    sequenceEdit->setObjectName(QStringLiteral("edSeq"));
    // Digits only, and an empty text is accepted; updateSequence turns empty into "0".
    sequenceEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), sequenceEdit));
    // A row keeps five digits: the edit takes no more, so none is dropped.
    sequenceEdit->setMaxLength(5);
    sequenceEdit->setMaximumWidth(110);
    grid->addWidget(sequenceEdit, 3, 1);
    updateButton = new QPushButton(QStringLiteral("Atualizar"), panel);
    updateButton->setObjectName(QStringLiteral("BtnAtualizar"));
    updateButton->setAutoDefault(false);
    grid->addWidget(updateButton, 3, 2);
    return panel;
}

void GeneralSettingsWindow::showValues(const Values& v)
{
    standardFolderEdit->setText(v.standardFilesFolder);
    // None leaves both choices unchecked. ByModality checks id 1, and any other level checks id 2.
    if (v.detailLevel != DetailLevel::None)
        detailLevelGroup->button(v.detailLevel == DetailLevel::ByModality ? 1 : 2)->setChecked(true);
    // The stored bank-account value is ignored. The box always shows the second choice, disabled,
    // and values() never reads it, so confirm saves nothing for it.
    bankAccountGroup->button(2)->setChecked(true);
    bankAccountBox->setEnabled(false);
    if (v.tenderNumbering != TenderNumbering::None)
        tenderNumberingGroup->button(v.tenderNumbering == TenderNumbering::Sequential ? 1 : 2)->setChecked(true);
    // FinalPreviousYear selects the first item, and every other value selects the second.
    journalDateCombo->setCurrentIndex(v.journalDate == JournalDate::FinalPreviousYear ? 0 : 1);
}

QString GeneralSettingsWindow::referenceDateText() const
{
    // The masked edit reads "//" while it holds no digit; the generation
    // window stores its empty date as "00/00/0000", which is no date either.
    const QString digits = onlyDigits(referenceDateEdit->text());
    // "00/00/0000" gives the digits "00000000", all zeros, so the date counts as empty;
    // "01/03/2015" has other digits and is returned as typed.
    const bool empty = digits.isEmpty() || digits.count(QLatin1Char('0')) == digits.size();
    return empty ? QString() : referenceDateEdit->text();
}

Values GeneralSettingsWindow::values() const
{
    Values v;
    v.standardFilesFolder = standardFolderEdit->text();
    // Any id other than 1 or 2, including -1 for no choice, reads as None.
    v.detailLevel = detailLevelGroup->checkedId() == 1   ? DetailLevel::ByModality
                    : detailLevelGroup->checkedId() == 2 ? DetailLevel::ByElement
                                                    : DetailLevel::None;
    v.tenderNumbering = tenderNumberingGroup->checkedId() == 1   ? TenderNumbering::Sequential
                        : tenderNumberingGroup->checkedId() == 2 ? TenderNumbering::ByModality
                                                        : TenderNumbering::None;
    v.journalDate = journalDateCombo->currentText() == finalPreviousYearItem() ? JournalDate::FinalPreviousYear
                                                                      : JournalDate::InitialCurrentYear;
    // A date with no digits or only zeros is handed on as an empty string.
    v.referenceDate = referenceDateText();
    return v;
}

void GeneralSettingsWindow::confirm()
{
    // The dialog stays open after confirming; closing is left to Fechar.
    m_settings.confirm(values());
}

bool GeneralSettingsWindow::referenceDateValid()
{
    // Built once and reused. It makes typedValueProblem check the text as a date field.
    static const reg::FieldDescription field{.field = "DATATEMPESTIVO", .caption = "Mês de Referência",
                                             .editor = reg::Editor::Date, .kind = reg::ValueKind::Date};
    const QString typed = referenceDateText();
    // An empty date passes here. Callers decide what empty means: updateSequence refuses it, and
    // referenceDateLeft skips the lookup.
    const std::optional<QString> problem = typed.isEmpty() ? std::nullopt : reg::typedValueProblem(field, typed, std::nullopt);
    if (!problem)
        return true;
    // Shows the problem and puts the focus back on the date edit.
    refuseReferenceDate(*problem);
    return false;
}

void GeneralSettingsWindow::refuseReferenceDate(const QString& message)
{
    // The box takes the focus from the edit: that is no second leave.
    if (m_checkingDate)
        return;
    // While the box is up, the edit's editingFinished can reach referenceDateLeft, then
    // referenceDateValid, and then this method again. The flag makes that nested call return at
    // once, so no second box appears, although the nested check still reports the date as not
    // valid.
    m_checkingDate = true;
    msg::box(message, QStringLiteral("Atenção"), msg::Icon::Warning);
    // The user lands back in the date edit to correct it.
    referenceDateEdit->setFocus(Qt::OtherFocusReason);
    m_checkingDate = false;
}

void GeneralSettingsWindow::updateSequence()
{
    // The date's form is checked before its presence, so a malformed date shows its own problem
    // rather than the missing-month message.
    if (!referenceDateValid())
        return;
    // The number belongs to the month of a reference date: without one there
    // is no row to write it in.
    if (referenceDateText().isEmpty()) {
        refuseReferenceDate(QStringLiteral("Informe o Mês de Referência!!!"));
        return;
    }
    if (sequenceEdit->text().trimmed().isEmpty())
        sequenceEdit->setText(QStringLiteral("0"));
    // The raw edit text is passed; it cannot be an empty date here, because the check above
    // already refused that.
    m_settings.updateSequence(referenceDateEdit->text(), sequenceEdit->text());
}

void GeneralSettingsWindow::chooseFolder(const QString& folder)
{
    // Stores the folder in native form with a trailing separator: on Windows "C:/Dados" becomes
    // "C:\Dados\".
    standardFolderEdit->setText(QDir::toNativeSeparators(folder) + QDir::separator());
}

void GeneralSettingsWindow::referenceDateLeft()
{
    // An empty date (the generation window's "00/00/0000" too) has no number
    // in force before it: the database is asked nothing.
    if (!referenceDateValid() || referenceDateText().isEmpty())
        return;
    // Clearing to "0" first means that if sequenceBefore throws, the edit shows "0" rather than
    // the previous month's number.
    sequenceEdit->setText(QStringLiteral("0"));
    sequenceEdit->setText(m_settings.sequenceBefore(referenceDateEdit->text()));
}

// Has the shape of a windows::Factory once the connection and folders are bound. It builds the
// settings object and moves it into a new window owned by `owner`.
QWidget* createGeneralSettingsWindow(QWidget* owner, db::Connection& connection, const QString& programFolder,
                                     const QString& dataFolder)
{
    return new GeneralSettingsWindow(GeneralSettings(connection, programFolder, dataFolder), owner);
}
