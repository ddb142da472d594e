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

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    label->setFont(f);
    return label;
}

QCheckBox* checkBox(const char* name, const QString& caption, bool ticked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    return box;
}

QLabel* label(const char* name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

void TFrmAplic2015::buildGeneralPage()
{
    TabGeracao = new QWidget(PageGeral);
    TabGeracao->setObjectName(QStringLiteral("TabGeracao"));
    auto* page = new QVBoxLayout(TabGeracao);
    page->addWidget(heading(QStringLiteral("Gerador de Arquivos XML (Aplic 2015)"), TabGeracao));

    auto* entries = new QGridLayout;
    entries->addWidget(new QLabel(QStringLiteral("Tipo de Geração"), TabGeracao), 0, 0);
    ComboTIPO = new QComboBox(TabGeracao);
    ComboTIPO->setObjectName(QStringLiteral("ComboTIPO"));
    ComboTIPO->addItems(loadTypeItems());
    entries->addWidget(ComboTIPO, 1, 0);

    LabMes = label("LabMes", QStringLiteral("Mês de Referência"), TabGeracao);
    entries->addWidget(LabMes, 0, 1);
    auto* period = new QHBoxLayout;
    CbMes = new QComboBox(TabGeracao);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    CbMes->addItems(monthItems());
    EdDtTemp = new ReferenceDateEdit(TabGeracao);
    BtnLicitacao = new QPushButton(QStringLiteral("Licitações"), TabGeracao);
    BtnLicitacao->setObjectName(QStringLiteral("BtnLicitacao"));
    period->addWidget(CbMes);
    period->addWidget(EdDtTemp);
    period->addWidget(BtnLicitacao);
    entries->addLayout(period, 1, 1);

    entries->addWidget(new QLabel(QStringLiteral("Entidade"), TabGeracao), 2, 0);
    Cbent = new QComboBox(TabGeracao);
    Cbent->setObjectName(QStringLiteral("Cbent"));
    Cbent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    entries->addWidget(Cbent, 3, 0, 1, 2);

    entries->addWidget(new QLabel(QStringLiteral("Local onde o arquivo será gerado"), TabGeracao), 4, 0);
    auto* folder = new QHBoxLayout;
    edtLocal = new QLineEdit(TabGeracao);
    edtLocal->setObjectName(QStringLiteral("edtLocal"));
    btnAbre = new QToolButton(TabGeracao);
    btnAbre->setObjectName(QStringLiteral("btnAbre"));
    btnAbre->setText(QStringLiteral("..."));
    folder->addWidget(edtLocal);
    folder->addWidget(btnAbre);
    entries->addLayout(folder, 5, 0, 1, 2);
    entries->setColumnStretch(2, 1);
    page->addLayout(entries);

    lstArqs = new FileList(TabGeracao);
    page->addWidget(lstArqs, 1);

    auto* status = new QHBoxLayout;
    status->addWidget(buildLegend());
    status->addStretch();
    LabContaMov = label("LabContaMov", QString(), TabGeracao);
    status->addWidget(LabContaMov);
    LabContaErros = label("LabContaErros", QStringLiteral("..."), TabGeracao);
    status->addWidget(LabContaErros);
    page->addLayout(status);

    LabTotal = label("LabTotal", QString(), TabGeracao);
    ProgTotal = new QProgressBar(TabGeracao);
    ProgTotal->setObjectName(QStringLiteral("ProgTotal"));
    LabParcial = label("LabParcial", QString(), TabGeracao);
    ProgParcial = new QProgressBar(TabGeracao);
    ProgParcial->setObjectName(QStringLiteral("ProgParcial"));
    for (QProgressBar* bar : {ProgTotal, ProgParcial}) {
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    page->addWidget(LabTotal);
    page->addWidget(ProgTotal);
    page->addWidget(LabParcial);
    page->addWidget(ProgParcial);

    page->addWidget(buildOptionsBar());
    PageGeral->addTab(TabGeracao, QStringLiteral("Geração de Arquivos"));
}

// The legend of the file list's state images.
QWidget* TFrmAplic2015::buildLegend()
{
    auto* legend = new QWidget(TabGeracao);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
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
        row->addWidget(new QLabel(QString::fromUtf8(e.caption), legend));
        row->addSpacing(12);
    }
    return legend;
}

QWidget* TFrmAplic2015::buildOptionsBar()
{
    auto* bar = new QWidget(TabGeracao);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* options = new QVBoxLayout;
    CkReg = checkBox("CkReg", QStringLiteral("Gerar Arquivos sem Registros"), false, bar);
    CheckAssinatura = checkBox("CheckAssinatura", QStringLiteral("Gerar Assinatura Digital no Final da Geração"), true, bar);
    CheckData31 = checkBox("CheckData31", QStringLiteral("Gerar Datas do Lançto. do Diario p/ o Final do Periodo"),
                           true, bar);
    CheckData31->setToolTip(QStringLiteral("Se checado, troca a data original do lançamento para a data final do "
                                           "Periodo gerado.\n\nObs.: Esta opção tem efeito no XML "
                                           "LANCAMENTO_CONTABIL_DIARIO_TCE e\n         MOVIMENTO_CONTA_CONTABIL_ZEVAZ"));
    CheckData31->setVisible(false);
    options->addWidget(CkReg);
    options->addWidget(CheckAssinatura);
    options->addWidget(CheckData31);
    row->addLayout(options);

    auto* developer = new QVBoxLayout;
    CheckFazComErros = checkBox("CheckFazComErros", QStringLiteral("Fazer XMLs mesmo com Erros? (Desenv.)"), false, bar);
    CheckFonteRecurso = checkBox("CheckFonteRecurso", QStringLiteral("Validar Fonte de Recurso?  (Desenv.)"), true, bar);
    CheckIgnoraRecDes = checkBox("CheckIgnoraRecDes", QStringLiteral("Ignorar Verificação Receita x Despesa"), true, bar);
    ComboRecNov = new QComboBox(bar);
    ComboRecNov->setObjectName(QStringLiteral("ComboRecNov"));
    ComboRecNov->addItems({QStringLiteral("Nova Receita"), QStringLiteral("Antiga Receita")});
    ComboRecNov->setCurrentIndex(0);
    LabErroIgnorado = label("LabErroIgnorado", QStringLiteral("..."), bar);
    LabContaDuplicada = label("LabContaDuplicada", QString(), bar);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckFazComErros, CheckFonteRecurso, CheckIgnoraRecDes,
                                                      ComboRecNov, LabErroIgnorado, LabContaDuplicada}) {
        w->setVisible(false);
        developer->addWidget(w);
    }
    row->addLayout(developer);
    row->addStretch();

    BtnConfirma = new QPushButton(QStringLiteral("Iniciar Geração"), bar);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), bar);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    row->addWidget(BtnConfirma);
    row->addWidget(BtnFechar);
    return bar;
}

void TFrmAplic2015::buildChoicePage()
{
    TabEscolha = new QWidget(PageGeral);
    TabEscolha->setObjectName(QStringLiteral("TabEscolha"));
    auto* page = new QVBoxLayout(TabEscolha);
    page->addWidget(heading(QStringLiteral("Escolha de Arquivos XML (Aplic) a serem gerados."), TabEscolha));
    CheckXML = new ChoiceList(TabEscolha);
    page->addWidget(CheckXML, 1);
    page->addWidget(new QLabel(QStringLiteral("  Mesmo marcando todos os XMLs o sistema só irá gerar os que forem "
                                              "referentes ao Tipo de Arquivo escolhido."),
                               TabEscolha));
    auto* boxes = new QHBoxLayout;
    CheckBoxXML = checkBox("CheckBoxXML", QStringLiteral("Marcar/Desmarcar Todos."), true, TabEscolha);
    CheckIgnorados = checkBox("CheckIgnorados", QStringLiteral("Mostrar Ignorados"), true, TabEscolha);
    boxes->addWidget(CheckBoxXML);
    boxes->addWidget(CheckIgnorados);
    boxes->addStretch();
    page->addLayout(boxes);
    PageGeral->addTab(TabEscolha, QStringLiteral("Escolha os XMLs"));
}

void TFrmAplic2015::buildSqlPage()
{
    TabSQL = new QWidget(PageGeral);
    TabSQL->setObjectName(QStringLiteral("TabSQL"));
    auto* page = new QVBoxLayout(TabSQL);
    Memo1 = new QPlainTextEdit(TabSQL);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(Memo1);
    PageGeral->addTab(TabSQL, QStringLiteral("SQL dos Arquivos"));
}

} // namespace gen
