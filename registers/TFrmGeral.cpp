/*
 * A settings dialog that shows and edits a GeneralSettings' values: three two-choice radio groups,
 * a journal-date combo, a read-only folder edit filled from a folder dialog, and a panel holding a
 * reference date and its starting sequence number. The constructor builds the widgets and wires
 * them. It then loads the stored values, fills the sequence from the stored date when there is
 * one, and lets show copy the rest into the widgets. values reads the widgets back, turning radio
 * ids 1 and 2 into enum values, and Confirmar hands them to settings_.confirm. Atualizar stores
 * the sequence for the typed date, and leaving the date edit reloads the number in force before
 * that date.
 */
#include "registers/TFrmGeral.h"

#include "app/ErrorHandler.h"
#include "app/ProgramFolder.h"
#include "app/TextRoutines.h"
#include "app/UserConfig.h"
#include "app/WindowRegistry.h"
#include "platform/ui/EntryNavigation.h"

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

// Used both to fill the combo and in values, where the current text is compared with it, so the
// two uses must stay the same string.
QString firstItemOfCombo()
{
    return QStringLiteral("Data Final do Exercicio Anterior");
}

// Runs a step whose error belongs to the application-wide handler, and goes on.
template <typename F>
void handled(F&& step)
{
    // A failing step is reported and the caller goes on with the next one.
    try {
        step();
    } catch (...) {
        // Every error of the step goes to the application-wide handler.
        errors::handleUncaught(std::current_exception());
    }
}

} // namespace

TFrmGeral::TFrmGeral(GeneralSettings settings, QWidget* owner)
    : QDialog(owner)
    , settings_(std::move(settings))
{
    setObjectName(QStringLiteral("FrmGeral"));
    setWindowTitle(QStringLiteral("Configurações"));
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(QStringLiteral("Configurações Gerais"), this);
    heading->setObjectName(QStringLiteral("LabTitulo"));
    heading->setStyleSheet(QStringLiteral("background: #1f3a68; color: white; font-weight: bold; font-size: 14px;"
                                          " padding: 6px;"));
    layout->addWidget(heading);

    // radioGroup stores the new QButtonGroup in the member passed by reference.
    gbNivel = radioGroup(QStringLiteral("  Nível de Detalhamento aprovado  "),
                         QStringLiteral("01 - Modalidade de Aplicação"), QStringLiteral("02 - Elemento de Despesa"),
                         RadioGroup1);
    layout->addWidget(gbNivel);

    gbConta = radioGroup(QStringLiteral("  Enviar como Conta Bancária  "), QStringLiteral("01 - Conta Reduzida (Padrão)"),
                         QStringLiteral("02 - Conta Completa"), RadioGroup2);
    auto* notice = new QLabel(QStringLiteral("Este item foi desativado. \nA partir de 2015 será somente usado a conta completa."),
                              gbConta);
    notice->setObjectName(QStringLiteral("pnAviso"));
    notice->setStyleSheet(QStringLiteral("background: #800000; color: white; font-weight: bold; padding: 4px;"));
    // show always checks option 2 in this group and disables it, so this notice explains why the
    // stored choice is not used.
    gbConta->layout()->addWidget(notice);
    layout->addWidget(gbConta);

    gbNumLic = radioGroup(QStringLiteral("  Enviar Número da Licitação  "), QStringLiteral("01 - Seqüêncial (Padrão)"),
                          QStringLiteral("02 - Por Modalidade"), RadioGroup3);
    layout->addWidget(gbNumLic);

    layout->addWidget(new QLabel(QStringLiteral("Data do Movimento do Diário (Carga Inicial)"), this));
    ComboDataMov = new QComboBox(this);
    ComboDataMov->setObjectName(QStringLiteral("ComboDataMov"));
    ComboDataMov->addItems({firstItemOfCombo(), QStringLiteral("Data Inicial do Exercicio Atual")});
    layout->addWidget(ComboDataMov);

    layout->addWidget(new QLabel(QStringLiteral("Selecione a Pasta onde estão os Arquivos padrões do Aplic (XMLs)"), this));
    auto* folderRow = new QHBoxLayout;
    EdtAplic = new QLineEdit(this);
    EdtAplic->setObjectName(QStringLiteral("EdtAplic"));
    EdtAplic->setReadOnly(true);
    sb = new QToolButton(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setText(QStringLiteral("..."));
    sb->setAutoRaise(true);
    folderRow->addWidget(EdtAplic, 1);
    folderRow->addWidget(sb);
    layout->addLayout(folderRow);
    auto* example = new QLabel(QStringLiteral("Exemplo = \"C:\\VANTOREL\\KORV_8\\TABDEF\\MT\\\""), this);
    example->setStyleSheet(QStringLiteral("color: #555;"));
    layout->addWidget(example);

    layout->addWidget(sequencePanel());

    auto* buttons = new QHBoxLayout;
    BtnConfirma = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnConfirma->setAutoDefault(false);
    BtnFechar->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(BtnConfirma);
    buttons->addWidget(BtnFechar);
    layout->addLayout(buttons);

    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmGeral::BtnConfirmaClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // BtnAtualizar and EdDtTemp exist only after sequencePanel has run, so these connects must
    // stay after it.
    connect(BtnAtualizar, &QPushButton::clicked, this, &TFrmGeral::BtnAtualizarClick);
    connect(EdDtTemp, &QLineEdit::editingFinished, this, &TFrmGeral::EdDtTempExit);
    connect(sb, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Local do Sistema Aplic"),
                                                                 EdtAplic->text());
        // A cancelled dialog returns an empty path, and the folder stays as it was.
        if (!folder.isEmpty())
            chooseFolder(folder);
    });
    ui::EntryNavigation::install(this);

    // Showing: the reference date (and the number in force before it), the
    // folder, the client's court settings, the journal date.
    const Values stored = settings_.load();
    // The date goes in first, because EdDtTempExit reads it to fetch the sequence. A failed lookup
    // is reported and the dialog is still built and filled.
    EdDtTemp->setText(stored.referenceDate);
    if (!referenceDateText().isEmpty())
        handled([this] { EdDtTempExit(); });
    show(stored);
}

QGroupBox* TFrmGeral::radioGroup(const QString& caption, const QString& first, const QString& second,
                                 QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption, this);
    auto* boxLayout = new QVBoxLayout(box);
    // The group is owned by the box. Buttons get ids 1 and 2 in order, and checkedId is -1 while
    // neither is checked, which values maps to None.
    group = new QButtonGroup(box);
    group->setExclusive(true);
    int id = 1;
    for (const QString& text : {first, second}) {
        auto* radio = new QRadioButton(text, box);
        group->addButton(radio, id++);
        boxLayout->addWidget(radio);
    }
    return box;
}

QWidget* TFrmGeral::sequencePanel()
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
    EdDtTemp = new QLineEdit(panel);
    EdDtTemp->setObjectName(QStringLiteral("EdDtTemp"));
    // Every position is optional, so an empty edit reads "//".
    EdDtTemp->setInputMask(QStringLiteral("99/99/9999"));
    EdDtTemp->setMaximumWidth(110);
    grid->addWidget(EdDtTemp, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Valor da Sequência Inicial Referente ao Mês:"), panel), 3, 0);
    edSeq = new QLineEdit(panel);
    edSeq->setObjectName(QStringLiteral("edSeq"));
    // Digits only; an empty text passes and BtnAtualizarClick turns it into "0".
    edSeq->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edSeq));
    edSeq->setMaximumWidth(110);
    grid->addWidget(edSeq, 3, 1);
    BtnAtualizar = new QPushButton(QStringLiteral("Atualizar"), panel);
    BtnAtualizar->setObjectName(QStringLiteral("BtnAtualizar"));
    BtnAtualizar->setAutoDefault(false);
    grid->addWidget(BtnAtualizar, 3, 2);
    return panel;
}

void TFrmGeral::show(const Values& v)
{
    EdtAplic->setText(v.standardFilesFolder);
    // With None stored, both radios stay unchecked.
    if (v.detailLevel != DetailLevel::None)
        RadioGroup1->button(v.detailLevel == DetailLevel::Modalidade ? 1 : 2)->setChecked(true);
    // Option 2 is checked whatever was stored.
    RadioGroup2->button(2)->setChecked(true);
    gbConta->setEnabled(false);
    if (v.tenderNumbering != TenderNumbering::None)
        RadioGroup3->button(v.tenderNumbering == TenderNumbering::Sequencial ? 1 : 2)->setChecked(true);
    // Index 0 for FinalPreviousYear, otherwise 1, matching the combo's item order.
    ComboDataMov->setCurrentIndex(v.journalDate == JournalDate::FinalPreviousYear ? 0 : 1);
}

QString TFrmGeral::referenceDateText() const
{
    // The masked edit reads "//" while it holds no digit; the generation
    // window stores its empty date as "00/00/0000", which is no date either.
    const QString digits = OnlyDigit(EdDtTemp->text());
    // The text counts as empty when OnlyDigit gives nothing or only '0' characters. "//" and
    // "00/00/0000" both give an empty string, while any other date is returned as typed, slashes
    // included.
    const bool empty = digits.isEmpty() || digits.count(QLatin1Char('0')) == digits.size();
    return empty ? QString() : EdDtTemp->text();
}

Values TFrmGeral::values() const
{
    Values v;
    v.standardFilesFolder = EdtAplic->text();
    v.detailLevel = RadioGroup1->checkedId() == 1   ? DetailLevel::Modalidade
                    : RadioGroup1->checkedId() == 2 ? DetailLevel::Elemento
                                                    : DetailLevel::None;
    v.tenderNumbering = RadioGroup3->checkedId() == 1   ? TenderNumbering::Sequencial
                        : RadioGroup3->checkedId() == 2 ? TenderNumbering::PorModalidade
                                                        : TenderNumbering::None;
    // Any text other than the first item gives InitialCurrentYear.
    v.journalDate = ComboDataMov->currentText() == firstItemOfCombo() ? JournalDate::FinalPreviousYear
                                                                      : JournalDate::InitialCurrentYear;
    v.referenceDate = referenceDateText();
    return v;
}

void TFrmGeral::BtnConfirmaClick()
{
    // Only passes the values on; the dialog is not closed here.
    settings_.confirm(values());
}

void TFrmGeral::BtnAtualizarClick()
{
    // A blank number becomes "0" in the edit before it is stored. The date is passed as typed, not
    // through referenceDateText.
    if (edSeq->text().trimmed().isEmpty())
        edSeq->setText(QStringLiteral("0"));
    settings_.updateSequence(EdDtTemp->text(), edSeq->text());
}

void TFrmGeral::chooseFolder(const QString& folder)
{
    // A separator is appended and separators are made native, so on Windows "C:/a/b" is shown as
    // "C:\a\b\".
    EdtAplic->setText(QDir::toNativeSeparators(folder) + QDir::separator());
}

void TFrmGeral::EdDtTempExit()
{
    // Cleared to "0" first, so when sequenceBefore throws, the edit reads "0" rather than the
    // number for the previous date.
    edSeq->setText(QStringLiteral("0"));
    edSeq->setText(settings_.sequenceBefore(EdDtTemp->text()));
}

QWidget* createGeneralSettingsWindow(QWidget* owner, db::Connection& connection, const QString& programFolder,
                                     const QString& dataFolder)
{
    // The dialog keeps its own GeneralSettings, built from the connection and both folders.
    return new TFrmGeral(GeneralSettings(connection, programFolder, dataFolder), owner);
}
