// The generation window's pages and controls.
#include "generator/ui/GenerationWindow.h"

#include "generator/ui/ChoiceList.h"
#include "generator/ui/FileList.h"
#include "generator/ui/ReferenceDateEdit.h"
#include "generator/ui/StateImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace gen {

namespace {

// Bold at 1.4 times the label's own point size: 9 pt becomes 12.6 pt.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    label->setFont(f);
    return label;
}

// Creates a check box with its object name, taken from a Latin-1 C string, and its starting tick.
QCheckBox* checkBox(const char* name, const QString& caption, bool ticked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    return box;
}

// Creates a label with its object name, taken from a Latin-1 C string.
QLabel* label(const char* name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Grid rows 0–1 hold the load type and the period, rows 2–3 the entity, and rows 4–5 the output
// folder. The entity and the folder span two columns.
void GenerationWindow::buildGeneralPage()
{
    generationTab = new QWidget(pageTabs);
    generationTab->setObjectName(QStringLiteral("TabGeracao"));
    auto* page = new QVBoxLayout(generationTab);
    page->addWidget(heading(QStringLiteral("Gerador de Arquivos XML (Aplic 2015)"), generationTab));

    auto* entries = new QGridLayout;
    entries->addWidget(new QLabel(QStringLiteral("Tipo de Geração"), generationTab), 0, 0);
    loadTypeCombo = new QComboBox(generationTab);
    loadTypeCombo->setObjectName(QStringLiteral("ComboTIPO"));
    // This combo's index is what chosenLoad passes to loadTypeFromIndex, so the order of these
    // items decides which load each index means.
    loadTypeCombo->addItems(loadTypeItems());
    entries->addWidget(loadTypeCombo, 1, 0);

    // loadTypeChanged switches this caption between the month and the reference date.
    periodLabel = label("LabMes", QStringLiteral("Mês de Referência"), generationTab);
    entries->addWidget(periodLabel, 0, 1);
    // The month combo, the date edit and the tender button share one cell. loadTypeChanged shows
    // or enables the ones that fit the chosen load.
    auto* period = new QHBoxLayout;
    monthCombo = new QComboBox(generationTab);
    monthCombo->setObjectName(QStringLiteral("CbMes"));
    monthCombo->addItems(monthItems());
    referenceDateEdit = new ReferenceDateEdit(generationTab);
    tenderDatesButton = new QPushButton(QStringLiteral("Licitações"), generationTab);
    tenderDatesButton->setObjectName(QStringLiteral("BtnLicitacao"));
    period->addWidget(monthCombo);
    period->addWidget(referenceDateEdit);
    period->addWidget(tenderDatesButton);
    entries->addLayout(period, 1, 1);

    entries->addWidget(new QLabel(QStringLiteral("Entidade"), generationTab), 2, 0);
    entityCombo = new QComboBox(generationTab);
    entityCombo->setObjectName(QStringLiteral("Cbent"));
    // Grows with the longest entity text so long names are not cut.
    entityCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    entries->addWidget(entityCombo, 3, 0, 1, 2);

    entries->addWidget(new QLabel(QStringLiteral("Local onde o arquivo será gerado"), generationTab), 4, 0);
    auto* folder = new QHBoxLayout;
    outputFolderEdit = new QLineEdit(generationTab);
    outputFolderEdit->setObjectName(QStringLiteral("edtLocal"));
    outputFolderButton = new QToolButton(generationTab);
    outputFolderButton->setObjectName(QStringLiteral("btnAbre"));
    outputFolderButton->setText(QStringLiteral("..."));
    folder->addWidget(outputFolderEdit);
    folder->addWidget(outputFolderButton);
    entries->addLayout(folder, 5, 0, 1, 2);
    // The empty third column takes the spare width, keeping the first two at their natural size.
    entries->setColumnStretch(2, 1);
    page->addLayout(entries);

    fileList = new FileList(generationTab);
    // Stretch factor 1 gives the file list all the spare height.
    page->addWidget(fileList, 1);

    auto* status = new QHBoxLayout;
    status->addWidget(buildLegend());
    status->addStretch();
    // Starts empty and is cleared by restoreAfterRun after each run.
    movementLabel = label("LabContaMov", QString(), generationTab);
    status->addWidget(movementLabel);
    errorCountLabel = label("LabContaErros", QStringLiteral("..."), generationTab);
    status->addWidget(errorCountLabel);
    page->addLayout(status);

    totalLabel = label("LabTotal", QString(), generationTab);
    totalProgress = new QProgressBar(generationTab);
    totalProgress->setObjectName(QStringLiteral("ProgTotal"));
    partialLabel = label("LabParcial", QString(), generationTab);
    // A wait for another user's row is said here in full, on as many lines as it takes.
    partialLabel->setWordWrap(true);
    partialProgress = new QProgressBar(generationTab);
    partialProgress->setObjectName(QStringLiteral("ProgParcial"));
    // Range 0..1 at 0 shows an empty bar before any run. setProgress later sets the range to at
    // least 1, so a zero-part step never gives an indeterminate bar.
    for (QProgressBar* bar : {totalProgress, partialProgress}) {
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    page->addWidget(totalLabel);
    page->addWidget(totalProgress);
    page->addWidget(partialLabel);
    page->addWidget(partialProgress);

    page->addWidget(buildOptionsBar());
    pageTabs->addTab(generationTab, QStringLiteral("Geração de Arquivos"));
}

// The legend of the file list's state images.
QWidget* GenerationWindow::buildLegend()
{
    auto* legend = new QWidget(generationTab);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    // The image numbers go to stateImage. The legend's order is not the numbers' order.
    const struct {
        int image;
        const char* caption;
    } entries[] = {
        {1, "Gerado com Sucesso"}, {0, "Criado com Erros"}, {4, "Com Advertências"},
        {3, "Sendo Preenchido"},   {2, "Sem Registros"},
    };
    for (const auto& e : entries) {
        auto* image = new QLabel(legend);
        image->setPixmap(stateImage(e.image).pixmap(16, 16));
        row->addWidget(image);
        // Decoded as UTF-8 because captions such as "Com Advertências" hold accented letters.
        row->addWidget(new QLabel(QString::fromUtf8(e.caption), legend));
        row->addSpacing(12);
    }
    return legend;
}

QWidget* GenerationWindow::buildOptionsBar()
{
    auto* bar = new QWidget(generationTab);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* options = new QVBoxLayout;
    emptyFilesBox = checkBox("CkReg", QStringLiteral("Gerar Arquivos sem Registros"), false, bar);
    hashListBox = checkBox("CheckAssinatura", QStringLiteral("Gerar Assinatura Digital no Final da Geração"), true, bar);
    periodEndDatesBox = checkBox("CheckData31", QStringLiteral("Gerar Datas do Lançto. do Diario p/ o Final do Periodo"),
                           true, bar);
    periodEndDatesBox->setToolTip(QStringLiteral("Se checado, troca a data original do lançamento para a data final do "
                                           "Periodo gerado.\n\nObs.: Esta opção tem efeito no XML "
                                           "LANCAMENTO_CONTABIL_DIARIO_TCE e\n         MOVIMENTO_CONTA_CONTABIL_ZEVAZ"));
    // Hidden until Ctrl+F10. It starts ticked, and runRequest reads it even while it is hidden.
    periodEndDatesBox->setVisible(false);
    options->addWidget(emptyFilesBox);
    options->addWidget(hashListBox);
    options->addWidget(periodEndDatesBox);
    row->addLayout(options);

    auto* developer = new QVBoxLayout;
    filesWithErrorsBox = checkBox("CheckFazComErros", QStringLiteral("Fazer XMLs mesmo com Erros? (Desenv.)"), false, bar);
    resourceSourcesBox = checkBox("CheckFonteRecurso", QStringLiteral("Validar Fonte de Recurso?  (Desenv.)"), true, bar);
    ignoreRevenueExpenseBox = checkBox("CheckIgnoraRecDes", QStringLiteral("Ignorar Verificação Receita x Despesa"), true, bar);
    revenueVersionCombo = new QComboBox(bar);
    revenueVersionCombo->setObjectName(QStringLiteral("ComboRecNov"));
    revenueVersionCombo->addItems({QStringLiteral("Nova Receita"), QStringLiteral("Antiga Receita")});
    // Index 0 is "Nova Receita". runRequest clamps a -1 index to 0.
    revenueVersionCombo->setCurrentIndex(0);
    ignoredErrorsLabel = label("LabErroIgnorado", QStringLiteral("..."), bar);
    duplicateCountLabel = label("LabContaDuplicada", QString(), bar);
    // Hidden until openDeveloperMode, yet runRequest reads their starting states: no files with
    // errors, resource sources and the revenue-expense bypass ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{filesWithErrorsBox, resourceSourcesBox, ignoreRevenueExpenseBox,
                                                      revenueVersionCombo, ignoredErrorsLabel, duplicateCountLabel}) {
        w->setVisible(false);
        developer->addWidget(w);
    }
    row->addLayout(developer);
    row->addStretch();

    // RunScope disables the start button during a run, and setRunning switches the close caption
    // to "Cancelar".
    startButton = new QPushButton(QStringLiteral("Iniciar Geração"), bar);
    startButton->setObjectName(QStringLiteral("BtnConfirma"));
    closeButton = new QPushButton(QStringLiteral("Fechar"), bar);
    closeButton->setObjectName(QStringLiteral("BtnFechar"));
    row->addWidget(startButton);
    row->addWidget(closeButton);
    return bar;
}

void GenerationWindow::buildChoicePage()
{
    choiceTab = new QWidget(pageTabs);
    choiceTab->setObjectName(QStringLiteral("TabEscolha"));
    auto* page = new QVBoxLayout(choiceTab);
    page->addWidget(heading(QStringLiteral("Escolha de Arquivos XML (Aplic) a serem gerados."), choiceTab));
    layoutChoices = new ChoiceList(choiceTab);
    page->addWidget(layoutChoices, 1);
    page->addWidget(new QLabel(QStringLiteral("  Mesmo marcando todos os XMLs o sistema só irá gerar os que forem "
                                              "referentes ao Tipo de Arquivo escolhido."),
                               choiceTab));
    auto* boxes = new QHBoxLayout;
    // Both start ticked. The constructor connects them to applyMarkAll and showIgnoredToggled, and
    // runRequest reads markAllBox as an option.
    markAllBox = checkBox("CheckBoxXML", QStringLiteral("Marcar/Desmarcar Todos."), true, choiceTab);
    showIgnoredBox = checkBox("CheckIgnorados", QStringLiteral("Mostrar Ignorados"), true, choiceTab);
    boxes->addWidget(markAllBox);
    boxes->addWidget(showIgnoredBox);
    boxes->addStretch();
    page->addLayout(boxes);
    pageTabs->addTab(choiceTab, QStringLiteral("Escolha os XMLs"));
}

void GenerationWindow::buildSqlPage()
{
    sqlTab = new QWidget(pageTabs);
    sqlTab->setObjectName(QStringLiteral("TabSQL"));
    auto* page = new QVBoxLayout(sqlTab);
    sqlMemo = new QPlainTextEdit(sqlTab);
    sqlMemo->setObjectName(QStringLiteral("Memo1"));
    // Read-only and unwrapped: the driver fills it through clearSql and appendSql, one statement
    // per append.
    sqlMemo->setReadOnly(true);
    sqlMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    sqlMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(sqlMemo);
    // The tab is added here but hidden on the first show until developer mode shows it.
    pageTabs->addTab(sqlTab, QStringLiteral("SQL dos Arquivos"));
}

} // namespace gen
