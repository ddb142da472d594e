/*
 * Shows the annex chooser: a checkable list of annexes, a month, an optional entity, and options
 * that appear or hide with the ticked item. The static Items table drives the window. Each row's
 * position links the list row, the set of controls shown (through controlsFor), the print form
 * dispatched by print and the entry window opened by openTyping. Ticking or clicking a row goes
 * through chooseItem, which keeps one row ticked and calls applyControls. Print checks the entity,
 * builds an AnnexChoice, requires report signatures, then prints through a known annex description
 * or opens the form's window.
 */
#include "annexes/AnnexWindow.h"

#include "annexes/print/AnnexDescription.h"
#include "annexes/signatures/ReportSignaturesWindow.h"
#include "annexes/signatures/SignatureBlocks.h"
#include "core/MainDataModule.h"
#include "core/TextRoutines.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/data/Value.h"
#include "platform/messages/MessageService.h"
#include "platform/ui/WaitWindow.h"
#include "registers/engine/CommonLookups.h"
#include "registers/engine/Environment.h"
#include "registers/pick/PickConfig.h"
#include "registers/pick/PickWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace annex {

namespace {

// index: caption, print form, "Digitação", entity group, subtotals, analytic only, typing, note
constexpr AnnexItem Items[] = {
    {"Anexo I - Cadastro dos Responsáveis", "TFrmAnexoI", nullptr},
    {"Anexo II - Balancete de Verificação do Sistema Financeiro", "TFrmAnexoII", nullptr, true, true, true},
    {"Anexo III - Balancete de Verificação do Sistema Orçamentário", "TFrmAnexoIII", nullptr, true, true},
    {"Anexo IV - Identificação das Ocorrências Mensais Relativas aos Repasses Concedidos", "TFrmAnexoIV", nullptr},
    {"Anexo V - Demonstrativo Analítico dos Repasses Recebidos", "TFrmAnexoV", nullptr},
    {"Anexo VI - Demonstrativo Analítico das Ocorrências Mensais relativas as Receitas e Despesas Extra-Orçamentárias",
     "TFrmAnexoVI", nullptr},
    {"Anexo VII - Demonstrativo Analítico das Ocorrências Mensais relativas às Contribuições Previdenciárias ao RPPS",
     "TFrmAnexoVII", "TFrmDigVII", true, false, false, true},
    {"Anexo VIII - Demonstrativo Analítico das Ocorrências Mensais relativas às Contribuições Previdenciárias ao RGPS - INSS",
     "TFrmAnexoVIII", "TFrmDigVIII", true, false, false, true},
    {"Anexo IX - Demonstrativo Analítico das Ocorrências Mensais relativas a Adiantamentos Concedidos", "TFrmAnexoIX",
     nullptr, true, false, false, false, true},
    {"Anexo X - Demonstrativo Analítico das Ocorrências Mensais Relativas a Diárias Concedidas", "TFrmAnexoX", nullptr,
     true, false, false, true},
    {"Anexo XVI - Demonstrativo Analítico das Ocorrências Mensais relativas aos Procedimentos Licitatórios Abertos",
     "TFrmAnexoXVI", nullptr, false},
    {"Anexo XVII - Demonstrativo Analítico das Ocorrências Mensais relativas aos Procedimentos Licitatórios Homologados",
     "TFrmAnexoXVII", nullptr},
    {"Anexo XVIII - Demonstrativo Analítico das Ocorrências Mensais relativas a Contratos e Instrumentos Congêneres",
     "TFrmAnexoXVIII", nullptr},
    {"Anexo XIX - Demonstrativo Analítico das Ocorrências Mensais relativas a Alterações Contratuais", "TFrmAnexoXIX",
     nullptr},
    {"Anexo XX - Demonstrativo Analítico das Ocorrências Mensais Relativas a Convênios", "TFrmAnexoXX", nullptr},
    {"Anexo XXI - Demonstrativo Analítico das Ocorrências Mensais Relativas a Alterações de Convênios", "TFrmAnexoXXI",
     nullptr},
    {"Anexo XXII - Demonstrativo Analítico das Ocorrências Mensais relativas a Transferências de Convênios - Recebidas e "
     "Concedidas",
     "TFrmAnexoXXII", nullptr},
    {"Anexo XXIII - Demonstrativo Analítico das Execuções Fiscais Iniciadas no Exercício", "TFrmAnexoXXIII",
     "TFrmDigXXIII", true, false, false, true},
    {"Anexo XXIV - Demonstrativo Analítico das Ocorrências Mensais relativas a Benefícios Fiscais Concedidos",
     "TFrmAnexoXXIV", "TFrmDigXXIV", true, false, false, true},
    {"Anexo XXV - Demonstrativo Analítico do Cadastro de Beneficiários de Benefícios Fiscais", "TFrmAnexoXXV",
     "TFrmDigXXV", true, false, false, true},
    {"Anexo XXVI - Demonstrativo Analítico das Ocorrências Mensais relativas a Bens Móveis e Imóveis Adquiridos",
     "TFrmAnexoXXVI", nullptr},
    {"Anexo XXVII - Demonstrativo Analítico das Ocorrências Mensais relativas a Bens Móveis e Imóveis Baixados",
     "TFrmAnexoXXVII", nullptr},
    {"Anexo XXVIII - Demonstrativo Analítico das Contas Bancárias", "TFrmAnexoXXVIII", nullptr},
    {"Anexo XXIX - Demonstrativo dos Processos de Tomadas de Contas Especiais Iniciados no Mês", "TFrmAnexoXXIX",
     "TFrmDigXXIX", true, false, false, true},
    {"Anexo XXX - Demonstrativo dos Processos de Tomadas de Contas Especiais Concluídos do Mês", "TFrmAnexoXXX",
     "TFrmDigXXX", true, false, false, true},
    {"Anexo XXXII - Demonstrativo Analítico da Utilização dos Recursos", "TFrmAnexoXXXII", "TFrmDigXXXII", true, false,
     false, true},
    {"Anexo XXXIII - Demonstrativo do Valor Total da Remuneração Utilizada como Base de Cálculo da Contribuição "
     "Previdenciária",
     "TFrmAnexoXXXIII", "TFrmDigXXXIII", true, false, false, true},
    {"Anexo XXXIV - Demonstrativo das Alíquotas de Contribuição ao RPPS", "TFrmAnexoXXXIV", "TFrmDigXXXIV", true, false,
     false, true},
    {"Anexo XLI - Demosntrativo das Despesas com Manutenção do RPPS no Exercício", "TFrmAnexoXLI", "TFrmDigXLI", true,
     false, false, true},
    {"Anexo XLII - Justificativas para o não-envio dos Documentos/Informações", "TFrmAnexoXLII", "TFrmDigXLII", true,
     false, false, true},
    {"Anexo XXXX - Termo de Verificação de Saldo", "TFrmTermo", nullptr},
};

// Each item starts with a two-digit month number, which monthForPrint cuts off and hands to the
// annexes.
const char* const Months[] = {"01 - JANEIRO", "02 - FEVEREIRO", "03 - MARÇO",    "04 - ABRIL",
                              "05 - MAIO",    "06 - JUNHO",     "07 - JULHO",    "08 - AGOSTO",
                              "09 - SETEMBRO", "10 - OUTUBRO",  "11 - NOVEMBRO", "12 - DEZEMBRO"};

// Shown only for items whose advancesNote flag is set; in the table that is only Anexo IX.
const QString kAdvancesNote = QStringLiteral(
    "OBSERVAÇÃO: Para que os registros de adiantamento sejam listados no relatório, é importante que tenha prestado "
    "conta para que o empenho apareça no relatório. (Sistema Contas > Menu Prestação de Contas > Adiantamentos >  "
    "Prestação de Contas) Os registros do anexo serão impressos na data do empenho de Adiantamento.");

// A window of a later piece of the program, shown modally and freed.
void showModally(const QString& windowClass, QWidget* owner)
{
    // The dialog is deleted when this function returns. A class with no dialog gives null, and
    // nothing is shown.
    std::unique_ptr<QDialog> dialog(windows::createDialog(windowClass, owner));
    if (dialog)
        dialog->exec();
}

} // namespace

// A view over the whole Items table, in list order, so row numbers in the list match its indexes.
std::span<const AnnexItem> annexItems()
{
    return Items;
}

AnnexControls controlsFor(int index)
{
    // Out-of-range indexes, including -1 when no row is current, give all flags false, which hides
    // every dependent control.
    if (index < 0 || index >= int(std::size(Items)))
        return {};
    const AnnexItem& item = Items[index];
    return {item.entityGroup, item.subtotals, item.analyticOnly, item.typing, item.advancesNote};
}

QString entityCodeForPrint(bool entityGroupShown, const QString& typedCode)
{
    // Anexo XVI sets entityGroup false, so its print always receives "0".
    if (!entityGroupShown)
        return QStringLiteral("0");
    // The typed text is first padded or cut to four digits and then read as an integer, so leading
    // zeros disappear: "7" becomes "0007" and prints as "7".
    return QString::number(Value(strZero(4, typedCode)).asInt());
}

QString monthForPrint(const QString& monthItem)
{
    // "03 - MARÇO" gives "03".
    return monthItem.left(2);
}

AnnexWindow::AnnexWindow(MainDataModule& dataModule, QWidget* parent)
    : QWidget(parent), m_dataModule(dataModule)
{
    setObjectName(QStringLiteral("FrmAnexos"));
    setWindowTitle(QStringLiteral("Anexos do ZUV - UZ"));
    // The window deletes itself on close, so nothing should keep a pointer to it past that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

void AnnexWindow::buildControls()
{
    auto* top = new QHBoxLayout;
    m_monthGroup = new QGroupBox(QStringLiteral("  Mês de Referência  "), this);
    // Twelve months, January at index 0 and selected at the start. With setMaxVisibleItems(12) the
    // whole year shows without scrolling.
    m_month = new QComboBox(m_monthGroup);
    for (const char* month : Months)
        m_month->addItem(QString::fromUtf8(month));
    m_month->setMaxVisibleItems(12);
    m_month->setCurrentIndex(0);
    (new QVBoxLayout(m_monthGroup))->addWidget(m_month);
    top->addWidget(m_monthGroup);

    m_entityGroup = new QGroupBox(QStringLiteral("  Entidade  "), this);
    m_consolidated = new QRadioButton(QStringLiteral("Consolidado"), m_entityGroup);
    m_entity = new QRadioButton(QStringLiteral("Entidade"), m_entityGroup);
    m_consolidated->setChecked(true);
    m_entityEdit = new QLineEdit(m_entityGroup);
    m_entityEdit->setObjectName(QStringLiteral("EdtEmpresa"));
    // Only digits can be typed. The edit stays disabled until "Entidade" is chosen, and the filter
    // installed below handles its navigation keys.
    m_entityEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_entityEdit));
    m_entityEdit->setEnabled(false);
    m_entityEdit->installEventFilter(this);
    m_pick = new QToolButton(m_entityGroup);
    m_pick->setText(QStringLiteral("..."));
    m_pick->setEnabled(false);
    m_entityName = new QLabel(m_entityGroup);
    m_entityName->setStyleSheet(QStringLiteral("color: blue"));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_consolidated);
    kinds->addWidget(m_entity);
    auto* code = new QHBoxLayout;
    code->addWidget(m_entityEdit);
    code->addWidget(m_pick);
    code->addWidget(m_entityName, 1);
    auto* entityLayout = new QVBoxLayout(m_entityGroup);
    entityLayout->addLayout(kinds);
    entityLayout->addLayout(code);
    // Hidden until a ticked item asks for it in applyControls.
    m_entityGroup->setVisible(false);
    top->addWidget(m_entityGroup);

    auto* boxes = new QVBoxLayout;
    m_subtotals = new QCheckBox(QStringLiteral("Imprimir SubTotais nas Páginas."), this);
    // Ticked by default, so an item that shows the box prints subtotals unless the user unticks
    // it.
    m_subtotals->setChecked(true);
    m_analyticOnly = new QCheckBox(QStringLiteral("Imprimir Somente Contas Analiticas"), this);
    m_subtotals->setVisible(false);
    m_analyticOnly->setVisible(false);
    boxes->addWidget(m_subtotals);
    boxes->addWidget(m_analyticOnly);
    top->addLayout(boxes);
    m_typing = new QPushButton(QStringLiteral("Digitação"), this);
    m_typing->setVisible(false);
    m_signatures = new QPushButton(QStringLiteral("Assinaturas"), this);
    top->addWidget(m_typing);
    top->addWidget(m_signatures);
    top->addStretch();

    m_list = new QListWidget(this);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: #FFFFE1; }"));   // information colour
    for (const AnnexItem& item : Items) {
        auto* row = new QListWidgetItem(QString::fromUtf8(item.caption), m_list);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    // No row is current at the start, so the first showEvent passes null to chooseItem and no
    // item's controls are applied.
    m_list->setCurrentRow(-1);

    m_note = new QLabel(kAdvancesNote, this);
    m_note->setWordWrap(true);
    m_note->setVisible(false);
    m_print = new QPushButton(QStringLiteral("Imprimir"), this);
    m_close = new QPushButton(QStringLiteral("Fechar"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_note, 1);
    bottom->addWidget(m_print);
    bottom->addWidget(m_close);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(m_list, 1);
    main->addLayout(bottom);

    connect(m_list, &QListWidget::itemClicked, this, &AnnexWindow::chooseItem);
    // itemChanged also fires for ticks that chooseItem sets itself, which is why chooseItem guards
    // against re-entry.
    connect(m_list, &QListWidget::itemChanged, this, &AnnexWindow::chooseItem);
    // Both radio buttons sit in one group, so watching Consolidado's toggle covers a switch in
    // either direction.
    connect(m_consolidated, &QRadioButton::toggled, this, [this] { entityKindChanged(); });
    connect(m_pick, &QToolButton::clicked, this, &AnnexWindow::pickEntity);
    connect(m_entityEdit, &QLineEdit::editingFinished, this, &AnnexWindow::lookUpEntity);
    connect(m_signatures, &QPushButton::clicked, this, &AnnexWindow::openSignatures);
    connect(m_typing, &QPushButton::clicked, this, &AnnexWindow::openTyping);
    connect(m_print, &QPushButton::clicked, this, &AnnexWindow::print);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

int AnnexWindow::chosenIndex() const
{
    // chooseItem leaves at most one row ticked, so the first ticked row is the chosen one; -1
    // means none.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            return i;
    return -1;
}

void AnnexWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs only on the first show. Later shows keep whatever was ticked.
    if (!m_shownOnce) {
        m_shownOnce = true;
        chooseItem(m_list->currentItem());
    }
}

void AnnexWindow::chooseItem(QListWidgetItem* chosen)
{
    // Ticking an item below changes it again: only the first change counts.
    static thread_local bool choosing = false;
    // The flag is static, so it is shared by every window in this thread. It turns away the
    // itemChanged calls raised by the setCheckState loop below.
    if (choosing)
        return;
    choosing = true;
    // A null item leaves the current row as it is, and the loop then unticks every row.
    if (chosen)
        m_list->setCurrentItem(chosen);
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        item->setCheckState(item == chosen ? Qt::Checked : Qt::Unchecked);
    }
    choosing = false;
    // With null nothing is ticked, and the dependent controls keep their last visibility.
    if (chosen)
        applyControls();
}

void AnnexWindow::applyControls()
{
    // The current row, not the ticked one, decides; chooseItem makes them the same. No current
    // item gives row -1, which hides every dependent control.
    const AnnexControls shown = controlsFor(m_list->row(m_list->currentItem()));
    // The month group is always shown, whatever the item.
    m_monthGroup->setVisible(true);
    m_entityGroup->setVisible(shown.entityGroup);
    m_subtotals->setVisible(shown.subtotals);
    m_analyticOnly->setVisible(shown.analyticOnly);
    m_typing->setVisible(shown.typing);
    m_note->setVisible(shown.advancesNote);
}

void AnnexWindow::entityKindChanged()
{
    const bool oneEntity = m_entity->isChecked();
    if (!oneEntity) {
        // Clearing the code here makes a later print send "0" for Consolidado.
        m_entityEdit->clear();
        m_entityName->clear();
    }
    m_entityEdit->setEnabled(oneEntity);
    m_pick->setEnabled(oneEntity);
}

bool AnnexWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_entityEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return, Enter and Down move focus forward, Up moves it back, and all four keys are
        // consumed. Leaving the edit still raises editingFinished, so the lookup runs.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AnnexWindow::lookUpEntity()
{
    const QString code = m_entityEdit->text();
    // An empty code neither looks anything up nor opens the pick window.
    if (code.isEmpty())
        return;
    // A code beyond what an entity code can hold is no entity's: it is not
    // put to the database, which would refuse it.
    const std::optional<std::int64_t> entity = reg::entityCodeOf(code);
    // The data module's shared auxiliary chain is reopened here, so whatever it held before is
    // replaced.
    maindata::Chain& aux = m_dataModule.auxiliaryChain();
    if (entity)
        aux.open(QStringLiteral("select empresa,nome from TABEMPRESA where empresa = ? "), {Value(*entity)});
    // A code that cannot be an entity code, or one with no matching row, clears the name and falls
    // back to the pick window.
    if (entity && !aux.records().isEmpty()) {
        m_entityName->setText(aux.records().value(QStringLiteral("NOME")).asText());
    } else {
        m_entityName->clear();
        pickEntity();
    }
}

void AnnexWindow::pickEntity()
{
    // Lists every entity ordered by code and runs modally on the stack.
    reg::pick::PickWindow pick(
        reg::pick::entityPick(QStringLiteral("SELECT EMPRESA,NOME FROM TABEMPRESA ORDER BY EMPRESA")),
        reg::environment(), this);
    // Setting the text does not raise editingFinished, so no second lookup follows. A cancelled
    // pick leaves both the edit and the name unchanged.
    if (reg::pick::runPick(pick)) {
        m_entityEdit->setText(pick.chosen(QStringLiteral("EMPRESA")).asText());
        m_entityName->setText(pick.chosen(QStringLiteral("NOME")).asText());
    }
    // Focus goes back to the edit only while "Entidade" is chosen.
    if (m_entityEdit->isEnabled())
        m_entityEdit->setFocus();
}

void AnnexWindow::openSignatures()
{
    // Passes the typed text as it stands, so "0012" is sent as "0012", not as print's "12".
    defineReportSignatures(m_dataModule, m_entityEdit->text(), this);
}

void AnnexWindow::openTyping()
{
    const int index = chosenIndex();
    // Item 9, Anexo X, shows a message instead of a window, even though its table row has no entry
    // window.
    if (index == kDailyAllowancesItem) {
        msg::showMessage(kDailyAllowancesMessage);
        return;
    }
    // No ticked item (-1), or an item with no entry window, does nothing.
    if (index >= 0 && Items[index].entryWindow)
        showModally(QString::fromLatin1(Items[index].entryWindow), this);
}

void AnnexWindow::print()
{
    // isVisibleTo judges the group relative to this window, so the answer holds even while the
    // window itself is hidden.
    const bool entityShown = m_entityGroup->isVisibleTo(this);
    if (entityShown && m_entity->isChecked() && m_entityEdit->text().trimmed().isEmpty()) {
        msg::box(QStringLiteral("Informe a Entidade!"), QStringLiteral("Atenção"), msg::Icon::Warning);
        m_entityEdit->setFocus();
        return;
    }
    AnnexChoice choice;
    choice.entityCode = entityCodeForPrint(entityShown, m_entityEdit->text());
    choice.month = monthForPrint(m_month->currentText());
    choice.subtotals = m_subtotals->isChecked();
    choice.analyticOnly = m_analyticOnly->isChecked();
    // Stored before the signature check, so choice() already holds the entity and month when the
    // signatures window opens instead of printing.
    m_choice = choice;
    // Missing signatures open the signatures window and stop here; the user has to press Imprimir
    // again.
    if (!m_dataModule.checkReportSignatures(choice.entityCode)) {
        openSignatures();
        return;
    }
    const QHash<QString, bool> shown = signatureVisibility(m_dataModule.reportSignatures);
    const auto& places = signaturePlaces();
    // The three signature places are read by position: left, centre, right. A region missing from
    // the visibility map gives false.
    choice.leftSignature = shown.value(places[0].region);
    choice.centreSignature = shown.value(places[1].region);
    choice.rightSignature = shown.value(places[2].region);
    m_choice = choice;

    // The wait window stays up until this function returns, on every path below.
    ui::WaitWindowScope wait;
    const int index = chosenIndex();
    // Nothing ticked: the choice is stored, but nothing prints.
    if (index < 0)
        return;
    const QString printForm = QString::fromLatin1(Items[index].printForm);
    // Print forms with a known description print directly; any other class name is opened as a
    // modal window.
    if (const AnnexDescription* description = findAnnex(printForm))
        printAnnex(*description, m_dataModule, m_choice);
    else
        showModally(printForm, this);
}

QWidget* createAnnexWindow(QWidget* owner, MainDataModule& dataModule)
{
    // The owner becomes the Qt parent, and the window deletes itself when closed.
    return new AnnexWindow(dataModule, owner);
}

} // namespace annex
