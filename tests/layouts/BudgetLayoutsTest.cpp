// The budget structure layouts on a small seeded database: the bytes of every
// file of the planning and the monthly load and the texts they log, then the
// cases that need a database of their own.

#include "tests/generator/GenerationTestSupport.h"
#include "core/HashList.h"
#include "generator/LayoutIndex.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// Builds the context of one load over the given folder. It starts from the monthly test context
// and, for planning and for the initial load, replaces the month and day codes and the load
// subfolder. A monthly load keeps the codes and subfolder of the monthly context. The planning
// test's DOT_MesCriacao of "00" is the month code set here.
RunContext contextFor(LoadType load, const QString& folder)
{
    // Every field not set below comes from the monthly context, so contexts of different loads
    // differ only in these fields.
    RunContext c = gentest::monthlyContext(folder);
    c.load = load;
    // The label is derived from the load just assigned, so it always agrees with c.load.
    c.loadTypeLabel = loadTypeText(load);
    // Planning writes "00" into both codes and uses its own subfolder. The initial load writes
    // "99" and uses another subfolder.
    if (load == LoadType::Planning) {
        c.monthCode = c.dayCode = QStringLiteral("00");
        c.loadFolder = QStringLiteral("PEÇAS DE PLANEJAMENTO/");
    } else if (load == LoadType::Initial) {
        c.monthCode = c.dayCode = QStringLiteral("99");
        c.loadFolder = QStringLiteral("CARGA INICIAL/");
    }
    // Creates the output folder, parents included, before any producer runs. expectFiles lists
    // this folder, and the absence checks look in it. The result of mkpath is not checked.
    QDir().mkpath(c.outputFolder());
    return c;
}

// The layouts of the budget structure family in the driver's order of a load.
QStringList familyOrder(LoadType load)
{
    // Keeps the sequence of producerOrder and drops every producer that findLayout does not know
    // or that belongs to another family. runFamily therefore runs the budget structure producers
    // in the driver's order, and log entries come out in that order.
    QStringList out;
    for (const QString& producer : producerOrder(load))
        if (const LayoutInfo* info = findLayout(producer); info && info->family == LayoutFamily::BudgetStructure)
            out << producer;
    return out;
}

// Everything a run writes into besides the files. runFamily hands these to LayoutMachinery by
// reference, so a FamilyRun must outlive the machinery. Each test makes a fresh one, so the logs
// of separate runs never mix.
struct FamilyRun {
    GenerationLog log;
    gentest::RecordingView view;
    HashList hashes;
};

// Runs the family's producers of the context's load, every layout ticked.
void runFamily(db::Connection& connection, const RunContext& ctx, FamilyRun& run)
{
    // One machinery per call, built over the given connection and the packet reader shared by the
    // test support.
    LayoutMachinery m(ctx, run.log, run.view, connection, gentest::packets());
    // Each family layout is ticked, so no producer of the family is skipped for being unselected.
    QList<LayoutChoice> choices;
    for (const QString& name : familyOrder(ctx.load))
        choices.append({name, true});
    m.setSelection(LayoutSelection(choices));
    // The machinery receives the address of run.hashes. The pointer stays valid because run
    // outlives m.
    m.setHashList(&run.hashes);
    // familyOrder is asked again and yields the same list as the selection above. finishProducer
    // is called after each producer, before the next one runs.
    for (const QString& name : familyOrder(ctx.load)) {
        ProducerRegistry::instance().run(name, m);
        m.finishProducer();
    }
}

// "STATUS|FILE|ROW|description|how to fix" per entry.
QStringList entries(const GenerationLog& log)
{
    QStringList out;
    // Chained QString::arg fills the lowest remaining placeholders. The two-string call fills %1
    // with the status text and %2 with the file. The int call fills %3 with the row, and the last
    // call fills %4 and %5. A row of 0 prints as "0", as in the transfer entry of the planning
    // test.
    for (const LogEntry& e : log.entries())
        out << QStringLiteral("%1|%2|%3|%4|%5").arg(statusText(e.status), e.file).arg(e.row).arg(e.description,
                                                                                                 e.howToFix);
    return out;
}

QByteArray fileBytes(const QString& path)
{
    // A missing or unreadable file reads as an empty array, so a golden file that was not written
    // fails the byte comparison.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small budget of two entities with the faults the layouts check: organs
// outside the budget, extra-budgetary and of a court type left out for the
// city hall; units without law, with a law missing from the register, with a
// law number registered in two years, without name; a programme without
// objective; an action without product unit or description; lines without
// resource source and with "999999" without description; transfers of the
// chosen entity, of others, of an entity without court code and of none.
// In May a new organ with its unit, programme, action and allocations.
void seed(gentest::TestDb& db)
{
    // Run in array order by the loop below. Fichas 1 to 5 in DESORC are the approved budget used
    // by planning. Fichas 20 to 22, with their DESALD entries, are the month's. Each 'À RECEBER'
    // row of CROTRAN becomes one transfer row (entity 3's with an empty court code), and no 'À
    // REPASSAR' row appears in the transfer file.
    const char* const statements[] = {
        "INSERT INTO CADCLI (MEXER, ZEVAZ_NIVELDETALHA) VALUES ('2015', 'E')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (1, 'PREFEITURA', 1, '1001')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (2, 'CAMARA', 2, '1002')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (3, 'FUNDO', 7, NULL)",

        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '02', 'GABINETE DO PREFEITO', '01')",
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '03', 'SECRETARIA DE SAÚDE', '01')",
        // an organ without a type: its name keeps it out of ORGAO, ORGAO_TIPO reports its missing type
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '08', 'Extraordinário', NULL)",
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '07', 'CONSÓRCIO', '24')",
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '09', 'MEIO AMBIENTE', '01')",
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (2, '2', '01', 'CÂMARA MUNICIPAL', '02')",

        "INSERT INTO TABUNIDADE (EMPRESA, ORGAO, UNIDADE, NOME, LEI_NUMERO, DT_LEI) VALUES (1, '02', '01', 'GABINETE', 850, '12.03.2009')",
        "INSERT INTO TABUNIDADE (EMPRESA, ORGAO, UNIDADE, NOME, LEI_NUMERO, DT_LEI) VALUES (1, '03', '01', '', 851, '30.12.2009')",
        "INSERT INTO TABUNIDADE (EMPRESA, ORGAO, UNIDADE, NOME, LEI_NUMERO, DT_LEI) VALUES (1, '08', '01', 'EXTRA', NULL, NULL)",
        "INSERT INTO TABUNIDADE (EMPRESA, ORGAO, UNIDADE, NOME, LEI_NUMERO, DT_LEI) VALUES (1, '07', '01', 'CONSÓRCIO', 999, NULL)",
        "INSERT INTO TABUNIDADE (EMPRESA, ORGAO, UNIDADE, NOME, LEI_NUMERO, DT_LEI) VALUES (1, '09', '01', 'MEIO AMBIENTE', 1531, '04.05.2015')",
        "INSERT INTO TABUNIDADE (EMPRESA, ORGAO, UNIDADE, NOME, LEI_NUMERO, DT_LEI) VALUES (2, '01', '01', 'CÂMARA', 852, '02.04.2009')",
        // The register keeps law numbers in five digits. Law 850 stands for two
        // laws; law 851's year differs from its approval's.
        "INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, DATAAPROVACAO) VALUES (1, '00850', 2009, '12.03.2009')",
        "INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, DATAAPROVACAO) VALUES (1, '00850', 2012, '20.08.2012')",
        "INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, DATAAPROVACAO) VALUES (1, '00851', 2010, '30.12.2009')",
        "INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, DATAAPROVACAO) VALUES (1, '01531', 2015, '04.05.2015')",
        "INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, DATAAPROVACAO) VALUES (1, '01420', 2013, '28.11.2013')",
        "INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, DATAAPROVACAO) VALUES (1, '01530', 2015, '06.05.2015')",

        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF) VALUES ('0004', 'GESTÃO ADMINISTRATIVA', '', '2')",
        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF) VALUES ('0010', 'SAÚDE PARA TODOS', 'Ampliar o acesso à saúde.', '1')",
        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF) VALUES ('0018', 'MEIO AMBIENTE', 'Preservar.', '1')",
        "INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC) VALUES (1, '1420', '28.11.2013', 'PPA', 'NV')",
        "INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC) VALUES (2, '1530', '06.05.2015', 'PPA', 'AL')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (1, '0004', 1)",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (2, '0010', 1)",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (3, '0018', 2)",

        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE, INDICADOR, DT_INSERIR) VALUES ('2004', 'ADMINISTRAÇÃO GERAL', '2', '%', 'Serviços mantidos', '01.10.2014')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE, INDICADOR, DT_INSERIR) VALUES ('2010', 'ATENÇÃO BÁSICA', '3', 'XX', NULL, '01.10.2014')",
        "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE, INDICADOR, DT_INSERIR) VALUES ('1018', 'PARQUE MUNICIPAL', '1', 'M2', 'Área recuperada', '04.05.2015')",
        "INSERT INTO CADUNIMEDIDA (SIGLA, ZEVAZ_COD) VALUES ('%', '10')",
        "INSERT INTO CADUNIMEDIDA (SIGLA, ZEVAZ_COD) VALUES ('M2', '05')",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, ORGAO, PROJATIV) VALUES (1, 1, 1, 1, '02', '2004')",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, ORGAO, PROJATIV) VALUES (2, 2, 1, 1, '03', '2010')",
        "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, ORGAO, PROJATIV) VALUES (3, 1, 1, 2, '01', '2004')",
        "INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('000100', 'RECURSOS ORDINÁRIOS')",

        // The approved budget.
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DOTAC) VALUES "
        "(1, 1, '02', '01', '04', '122', '0004', '2004', '3', '1', '90', '11', '00', '0', '1', '00', '000100', 150000.25)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DOTAC) VALUES "
        "(2, 1, '03', '01', '10', '301', '0010', '2010', '3', '3', '90', '39', '01', '0', '1', '02', NULL, 80000)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DOTAC) VALUES "
        "(3, 1, '08', '01', '04', '122', '0004', '2004', '3', '3', '90', '39', '00', '0', '1', '99', '999999', 10.5)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DOTAC) VALUES "
        "(4, 1, '07', '01', '04', '122', '0004', '2004', '3', '3', '71', '70', '00', '0', '1', '00', '000100', 1000)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DOTAC) VALUES "
        "(5, 2, '01', '01', '01', '031', '0004', '2004', '3', '1', '90', '11', '00', '0', '1', '00', '000100', 500000)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, PROGRAMA, PROJATIV, EXTRA, DOTAC) VALUES (1, 1, '02', '01', 1, '0004', '2004', 'N', 150000.25)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, PROGRAMA, PROJATIV, EXTRA, DOTAC) VALUES (2, 1, '03', '01', 1, '0010', '2010', 'N', 80000)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (1, '15.05.2015', 1000)",

        // May: a new organ with three allocations; the second had its first
        // entry in April, the third details its element.
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
        "GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, EXTRA, DOTAC) VALUES "
        "(20, 1, '09', '01', 1, 18, 541, '0018', '1018', '4', '4', '90', '51', '00', '0', '1', '00', '000100', 'N', 0)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
        "GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, EXTRA, DOTAC) VALUES "
        "(21, 1, '09', '01', 1, 18, 541, '0018', '1018', '3', '3', '90', '30', '01', '0', '1', '00', '000100', 'N', 0)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
        "GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, EXTRA, DOTAC) VALUES "
        "(22, 1, '09', '01', 1, 18, 541, '0018', '1018', '3', '3', '90', '39', '02', '0', '1', '00', '000100', 'N', 0)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (22, '29.05.2015', 0.01)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (20, '10.05.2015', 25000)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (20, '20.05.2015', -5000.5)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (21, '28.04.2015', 300)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (21, '05.05.2015', 700)",

        "INSERT INTO CROTRAN (EMPRESA, STATUS, TOTAL) VALUES (1, 'À REPASSAR', 1000)",
        "INSERT INTO CROTRAN (EMPRESA, STATUS, TOTAL) VALUES (1, 'À RECEBER', 50)",
        "INSERT INTO CROTRAN (EMPRESA, STATUS, TOTAL) VALUES (2, 'À RECEBER', 1000)",
        "INSERT INTO CROTRAN (EMPRESA, STATUS, TOTAL) VALUES (3, 'À RECEBER', 250.55)",
        "INSERT INTO CROTRAN (EMPRESA, STATUS, TOTAL) VALUES (2, 'À REPASSAR', 0)",
    };
    // Each statement is decoded from UTF-8, and the accented names come back byte for byte in the
    // golden files.
    for (const char* sql : statements)
        db.exec(QString::fromUtf8(sql));
}

// One expected output: the file name under the output folder and its exact content, compared as
// bytes.
struct GoldenFile {
    const char* file;
    const char* bytes;
};

// Checks two things. First, each golden file's bytes match, with the file name added to a failure.
// Second, the output folder holds exactly the golden files. A layout that writes an unexpected
// file fails the second check even when every golden file matches.
void expectFiles(const RunContext& ctx, std::initializer_list<GoldenFile> golden)
{
    QStringList expectedNames;
    for (const GoldenFile& g : golden) {
        expectedNames << QString::fromUtf8(g.file);
        // Comparing as std::string makes a failure print both contents in full.
        EXPECT_EQ(fileBytes(ctx.outputFolder() + QString::fromUtf8(g.file)).toStdString(), std::string(g.bytes))
            << g.file;
    }
    // Only files are listed, sorted by name.
    QStringList written = QDir(ctx.outputFolder()).entryList(QDir::Files, QDir::Name);
    // The golden files may be given in any order; sorting their names makes the comparison ignore
    // that order.
    expectedNames.sort();
    EXPECT_EQ(written, expectedNames);
}

// Each test gets a database named "budget-layouts" and a temporary folder of the same name. Tests
// that need other data insert it themselves instead of calling seed.
class BudgetLayouts : public ::testing::Test {
protected:
    BudgetLayouts()
        : db(QStringLiteral("budget-layouts"))
        , folder(testsupport::tempDir(QStringLiteral("budget-layouts")))
    {
    }

    gentest::TestDb db;
    QString folder;
};

} // namespace

// Planning load of the full seed, with files written even when their layout logged errors.
TEST_F(BudgetLayouts, PlanningFilesAndLogOfTheSeededBudget)
{
    seed(db);
    RunContext ctx = contextFor(LoadType::Planning, folder);
    ctx.options.filesWithErrors = true;   // the files of layouts with errors too
    // A fresh log, view and hash list for this run only.
    FamilyRun run;
    // Beyond law 850, the unit entries trace as follows. Unit 03.001 has law 851, which is
    // registered only for 2010 while the unit's date is in 2009: a warning is logged and
    // 00851/2009 is still written from the unit's date. Unit 07.001 (law 999, no date) and 08.001
    // (no law) are written with an empty LEI_Numero. Action 2010's unit 'XX' has no CADUNIMEDIDA
    // row and it has no indicator, so two errors fall on its row. Entity 3's NULL COD_TCE logs the
    // transfer error at row 0.
    runFamily(db.connection(), ctx, run);

    // Law 850 of the unit 02.001, registered for 2009 and 2012, gives one row
    // with the law of the unit's law date; the other faults of the seed are
    // logged in the family's order, each row still written.

    EXPECT_EQ(gentest::lines(entries(run.log)), gentest::lines({
            "ERRO|ORGAO_TIPO.XML|3|Tipo do Orgão não pode ser vazio (Orgao:08)|Módulo Aplic > Configurações > Tipo de Orgão",
            "ERRO|PRODUTO_UNIDADE_MEDIDA.XML|2|Unidade de Medida do ZEV/AZ do Indicador da Ação n.º 2010 não Informado|"
            "Módulo Conta > Cadastro Auxiliares > 12 - Produtos > Unidade de Medida de Produtos > Campo Unidade de Medida TCE.",
            "ERRO|PRODUTO_UNIDADE_MEDIDA.XML|2|Indicador da Ação n.º 2010 não Informado|"
            "Módulo PPA/LDO > Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial",
            "ERRO|PROGRAMA.XML|1|Objetivo do Programa não pode ser vazio|Módulo Orçamento > Despesa > Metas e Indicadores ",
            "ERRO|TRANSFERENCIA_FINANCEIRA_PRVST.XML|0|Necessário parametrizar o Código de Entidade de Acordo com o APLIC.|"
            "Menu Configurações > Entidade > Aba Dados Entidade > Campo Código ZEV/AZ (Verifique se todas as entidades "
            "tem o código informado neste campo).",
            "ADVERTENCIA|UNIDADE_ORCAMENTARIA.XML|2|Lei não esta cadastrada na tabela de Leis (Lei: '851')|"
            "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: 05 = LOA, 06 = LDO, "
            "07 = PPA)",
            "ERRO|UNIDADE_ORCAMENTARIA.XML|2|Nome do Orgão não pode ser vazio (Orgão:03.001)|"
            "Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa",
            "ERRO|UNIDADE_ORCAMENTARIA.XML|3|Data da Lei da Unidade Orçamentária do Orgão não pode ser vazio "
            "(Orgão:07.001)|Menu Lanç. Manual > 07 - Unidade Orçamentária",
            "ERRO|UNIDADE_ORCAMENTARIA.XML|4|Lei da Unidade Orçamentária do Orgão não pode ser vazio "
            "(Orgão:08.001 - EXTRA)|Menu Lanç. Manual > 07 - Unidade Orçamentária",
        }));
    // PRG_ValorFinanceiro of 0004 is 151010.75, the sum of entity 1's fichas 1, 3 and 4 (150000.25
    // + 10.5 + 1000), without ficha 5 of entity 2. Ficha 2's NULL FONRO is written as 000000, and
    // ficha 3's 999999 gets DESTREC_OUTRO "OUTROS". UNOR_Codigo "01" becomes "001" and PRAT_Numero
    // "2004" becomes "02004". ORGAO leaves out 07 (type 24) and 08, while ORGAO_TIPO keeps 08 with
    // type 0 and the chamber's 01.
    expectFiles(ctx, {
        {"DOTACAO.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="UNOR_Codigo" fieldtype="string" WIDTH="3"/><FIELD attrname="FN_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="SFN_Codigo" fieldtype="string" WIDTH="3"/><FIELD attrname="PRG_Codigo" fieldtype="string" WIDTH="4"/><FIELD attrname="PRAT_Numero" fieldtype="string" WIDTH="5"/><FIELD attrname="CTEC_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="NDESP_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="MDAP_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="ELDE_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="SELDE_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="DOT_MesCriacao" fieldtype="string" WIDTH="2"/><FIELD attrname="DOT_ValorOrcado" fieldtype="string" WIDTH="17"/><FIELD attrname="DOT_CodigoResumido" fieldtype="string" WIDTH="51"/><FIELD attrname="DOT_NivelDetalhamento" fieldtype="i4"/><FIELD attrname="DRIDS_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="DRGRP_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="DRESP_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="DESTREC_CODIGO" fieldtype="string" WIDTH="6"/><FIELD attrname="DESTREC_OUTRO" fieldtype="string" WIDTH="60"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="02" UNOR_Codigo="001" FN_Codigo="04" SFN_Codigo="122" PRG_Codigo="0004" PRAT_Numero="02004" CTEC_Codigo="3" NDESP_Codigo="1" MDAP_Codigo="90" ELDE_Codigo="11" SELDE_Codigo="00" DOT_MesCriacao="00" DOT_ValorOrcado="150000.25" DOT_CodigoResumido="02.001.04.122.0004.02004.3.1.90.11.00.0.1.00.000100" DOT_NivelDetalhamento="2" DRIDS_Codigo="0" DRGRP_Codigo="1" DRESP_Codigo="00" DESTREC_CODIGO="000100" DESTREC_OUTRO=""/><ROW ORG_Codigo="03" UNOR_Codigo="001" FN_Codigo="10" SFN_Codigo="301" PRG_Codigo="0010" PRAT_Numero="02010" CTEC_Codigo="3" NDESP_Codigo="3" MDAP_Codigo="90" ELDE_Codigo="39" SELDE_Codigo="01" DOT_MesCriacao="00" DOT_ValorOrcado="80000.00" DOT_CodigoResumido="03.001.10.301.0010.02010.3.3.90.39.01.0.1.02.000000" DOT_NivelDetalhamento="2" DRIDS_Codigo="0" DRGRP_Codigo="1" DRESP_Codigo="02" DESTREC_CODIGO="000000" DESTREC_OUTRO=""/><ROW ORG_Codigo="07" UNOR_Codigo="001" FN_Codigo="04" SFN_Codigo="122" PRG_Codigo="0004" PRAT_Numero="02004" CTEC_Codigo="3" NDESP_Codigo="3" MDAP_Codigo="71" ELDE_Codigo="70" SELDE_Codigo="00" DOT_MesCriacao="00" DOT_ValorOrcado="1000.00" DOT_CodigoResumido="07.001.04.122.0004.02004.3.3.71.70.00.0.1.00.000100" DOT_NivelDetalhamento="2" DRIDS_Codigo="0" DRGRP_Codigo="1" DRESP_Codigo="00" DESTREC_CODIGO="000100" DESTREC_OUTRO=""/><ROW ORG_Codigo="08" UNOR_Codigo="001" FN_Codigo="04" SFN_Codigo="122" PRG_Codigo="0004" PRAT_Numero="02004" CTEC_Codigo="3" NDESP_Codigo="3" MDAP_Codigo="90" ELDE_Codigo="39" SELDE_Codigo="00" DOT_MesCriacao="00" DOT_ValorOrcado="10.50" DOT_CodigoResumido="08.001.04.122.0004.02004.3.3.90.39.00.0.1.99.999999" DOT_NivelDetalhamento="2" DRIDS_Codigo="0" DRGRP_Codigo="1" DRESP_Codigo="99" DESTREC_CODIGO="999999" DESTREC_OUTRO="OUTROS"/></ROWDATA></DATAPACKET>)x"},
        {"ORGAO.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="ORG_Nome" fieldtype="string" WIDTH="120"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="02" ORG_Nome="GABINETE DO PREFEITO"/><ROW ORG_Codigo="03" ORG_Nome="SECRETARIA DE SAÚDE"/></ROWDATA></DATAPACKET>)x"},
        {"ORGAO_TIPO.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="ORG_Tipo" fieldtype="i4"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="02" ORG_Tipo="1"/><ROW ORG_Codigo="03" ORG_Tipo="1"/><ROW ORG_Codigo="08" ORG_Tipo="0"/><ROW ORG_Codigo="01" ORG_Tipo="2"/></ROWDATA></DATAPACKET>)x"},
        {"PRODUTO_UNIDADE_MEDIDA.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="PRUM_Codigo" fieldtype="string" WIDTH="10"/><FIELD attrname="UNMED_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="PRUM_DescricaoProduto" fieldtype="string" WIDTH="255"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW PRUM_Codigo="2004" UNMED_Codigo="10" PRUM_DescricaoProduto="Serviços mantidos"/><ROW PRUM_Codigo="2010" UNMED_Codigo="" PRUM_DescricaoProduto=""/></ROWDATA></DATAPACKET>)x"},
        {"PROGRAMA.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="PRG_Codigo" fieldtype="string" WIDTH="4"/><FIELD attrname="PRG_Descricao" fieldtype="string" WIDTH="120"/><FIELD attrname="PRG_Objetivo" fieldtype="string" WIDTH="255"/><FIELD attrname="PRG_ValorFinanceiro" fieldtype="string" WIDTH="17"/><FIELD attrname="TPRG_Codigo" fieldtype="i4"/><FIELD attrname="LEI_Numero" fieldtype="string" WIDTH="10"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW PRG_Codigo="0004" PRG_Descricao="GESTÃO ADMINISTRATIVA" PRG_Objetivo="" PRG_ValorFinanceiro="151010.75" TPRG_Codigo="2" LEI_Numero="01420/2013"/><ROW PRG_Codigo="0010" PRG_Descricao="SAÚDE PARA TODOS" PRG_Objetivo="Ampliar o acesso à saúde." PRG_ValorFinanceiro="80000.00" TPRG_Codigo="1" LEI_Numero="01420/2013"/></ROWDATA></DATAPACKET>)x"},
        {"PROJETO_ATIVIDADE.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="PRAT_Numero" fieldtype="string" WIDTH="5"/><FIELD attrname="PRG_Codigo" fieldtype="string" WIDTH="4"/><FIELD attrname="TPRAT_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="PRAT_Descricao" fieldtype="string" WIDTH="120"/><FIELD attrname="PRAT_Objetivo" fieldtype="string" WIDTH="255"/><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="PRUM_Codigo" fieldtype="string" WIDTH="10"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW PRAT_Numero="02004" PRG_Codigo="0004" TPRAT_Codigo="2" PRAT_Descricao="ADMINISTRAÇÃO GERAL" PRAT_Objetivo="ADMINISTRAÇÃO GERAL" ORG_Codigo="02" PRUM_Codigo="2004"/><ROW PRAT_Numero="02010" PRG_Codigo="0010" TPRAT_Codigo="9" PRAT_Descricao="ATENÇÃO BÁSICA" PRAT_Objetivo="ATENÇÃO BÁSICA" ORG_Codigo="03" PRUM_Codigo="2010"/></ROWDATA></DATAPACKET>)x"},
        {"TRANSFERENCIA_FINANCEIRA_PRVST.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="TTRF_Tipo" fieldtype="string" WIDTH="1"/><FIELD attrname="TRFPREV_Cod_Entidade" fieldtype="string" WIDTH="7"/><FIELD attrname="TRFPREV_Valor" fieldtype="string" WIDTH="17"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW TTRF_Tipo="2" TRFPREV_Cod_Entidade="1001" TRFPREV_Valor="50.00"/><ROW TTRF_Tipo="2" TRFPREV_Cod_Entidade="1002" TRFPREV_Valor="1000.00"/><ROW TTRF_Tipo="2" TRFPREV_Cod_Entidade="" TRFPREV_Valor="250.55"/></ROWDATA></DATAPACKET>)x"},
        {"UNIDADE_ORCAMENTARIA.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="UNOR_Codigo" fieldtype="string" WIDTH="3"/><FIELD attrname="UNOR_Nome" fieldtype="string" WIDTH="120"/><FIELD attrname="LEI_Numero" fieldtype="string" WIDTH="10"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="02" UNOR_Codigo="001" UNOR_Nome="GABINETE" LEI_Numero="00850/2009"/><ROW ORG_Codigo="03" UNOR_Codigo="001" UNOR_Nome="" LEI_Numero="00851/2009"/><ROW ORG_Codigo="07" UNOR_Codigo="001" UNOR_Nome="CONSÓRCIO" LEI_Numero=""/><ROW ORG_Codigo="08" UNOR_Codigo="001" UNOR_Nome="EXTRA" LEI_Numero=""/></ROWDATA></DATAPACKET>)x"},
    });
}

// Monthly load of the same seed: only the month's new structure appears, and nothing is logged.
TEST_F(BudgetLayouts, MonthlyFilesAndLogOfTheSeededBudget)
{
    seed(db);
    RunContext ctx = contextFor(LoadType::Monthly, folder);
    ctx.options.filesWithErrors = true;
    FamilyRun run;
    runFamily(db.connection(), ctx, run);

    // None of the planning faults shows up. The monthly files below carry only organ 09 and its
    // unit, programme and action, which have none of the seed's faults.
    EXPECT_EQ(gentest::lines(entries(run.log)), "");
    // DOTACAO holds fichas 22 and 20 but not 21, whose first entry is in April. Ficha 22, the one
    // that details its element, gets detail level 3 and ficha 20 gets 2. PRG_ValorFinanceiro of
    // 0018 is 20699.51: the entries 25000 - 5000.5 + 700 + 0.01, leaving out 21's April 300, with
    // each DOTAC 0. No transfer file is expected for this load.
    expectFiles(ctx, {
        {"DOTACAO.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="UNOR_Codigo" fieldtype="string" WIDTH="3"/><FIELD attrname="FN_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="SFN_Codigo" fieldtype="string" WIDTH="3"/><FIELD attrname="PRG_Codigo" fieldtype="string" WIDTH="4"/><FIELD attrname="PRAT_Numero" fieldtype="string" WIDTH="5"/><FIELD attrname="CTEC_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="NDESP_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="MDAP_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="ELDE_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="SELDE_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="DOT_MesCriacao" fieldtype="string" WIDTH="2"/><FIELD attrname="DOT_ValorOrcado" fieldtype="string" WIDTH="17"/><FIELD attrname="DOT_CodigoResumido" fieldtype="string" WIDTH="51"/><FIELD attrname="DOT_NivelDetalhamento" fieldtype="i4"/><FIELD attrname="DRIDS_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="DRGRP_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="DRESP_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="DESTREC_CODIGO" fieldtype="string" WIDTH="6"/><FIELD attrname="DESTREC_OUTRO" fieldtype="string" WIDTH="60"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="09" UNOR_Codigo="001" FN_Codigo="18" SFN_Codigo="541" PRG_Codigo="0018" PRAT_Numero="01018" CTEC_Codigo="3" NDESP_Codigo="3" MDAP_Codigo="90" ELDE_Codigo="39" SELDE_Codigo="02" DOT_MesCriacao="05" DOT_ValorOrcado="0.00" DOT_CodigoResumido="09.001.18.541.0018.01018.3.3.90.39.02.0.1.00.000100" DOT_NivelDetalhamento="3" DRIDS_Codigo="0" DRGRP_Codigo="1" DRESP_Codigo="00" DESTREC_CODIGO="000100" DESTREC_OUTRO=""/><ROW ORG_Codigo="09" UNOR_Codigo="001" FN_Codigo="18" SFN_Codigo="541" PRG_Codigo="0018" PRAT_Numero="01018" CTEC_Codigo="4" NDESP_Codigo="4" MDAP_Codigo="90" ELDE_Codigo="51" SELDE_Codigo="00" DOT_MesCriacao="05" DOT_ValorOrcado="0.00" DOT_CodigoResumido="09.001.18.541.0018.01018.4.4.90.51.00.0.1.00.000100" DOT_NivelDetalhamento="2" DRIDS_Codigo="0" DRGRP_Codigo="1" DRESP_Codigo="00" DESTREC_CODIGO="000100" DESTREC_OUTRO=""/></ROWDATA></DATAPACKET>)x"},
        {"ORGAO.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="ORG_Nome" fieldtype="string" WIDTH="120"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="09" ORG_Nome="MEIO AMBIENTE"/></ROWDATA></DATAPACKET>)x"},
        {"ORGAO_TIPO.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="ORG_Tipo" fieldtype="i4"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="09" ORG_Tipo="1"/></ROWDATA></DATAPACKET>)x"},
        {"PRODUTO_UNIDADE_MEDIDA.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="PRUM_Codigo" fieldtype="string" WIDTH="10"/><FIELD attrname="UNMED_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="PRUM_DescricaoProduto" fieldtype="string" WIDTH="255"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW PRUM_Codigo="1018" UNMED_Codigo="05" PRUM_DescricaoProduto="Área recuperada"/></ROWDATA></DATAPACKET>)x"},
        {"PROGRAMA.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="PRG_Codigo" fieldtype="string" WIDTH="4"/><FIELD attrname="PRG_Descricao" fieldtype="string" WIDTH="120"/><FIELD attrname="PRG_Objetivo" fieldtype="string" WIDTH="255"/><FIELD attrname="PRG_ValorFinanceiro" fieldtype="string" WIDTH="17"/><FIELD attrname="TPRG_Codigo" fieldtype="i4"/><FIELD attrname="LEI_Numero" fieldtype="string" WIDTH="10"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW PRG_Codigo="0018" PRG_Descricao="MEIO AMBIENTE" PRG_Objetivo="Preservar." PRG_ValorFinanceiro="20699.51" TPRG_Codigo="1" LEI_Numero="01530/2015"/></ROWDATA></DATAPACKET>)x"},
        {"PROJETO_ATIVIDADE.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="PRAT_Numero" fieldtype="string" WIDTH="5"/><FIELD attrname="PRG_Codigo" fieldtype="string" WIDTH="4"/><FIELD attrname="TPRAT_Codigo" fieldtype="string" WIDTH="1"/><FIELD attrname="PRAT_Descricao" fieldtype="string" WIDTH="120"/><FIELD attrname="PRAT_Objetivo" fieldtype="string" WIDTH="255"/><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="PRUM_Codigo" fieldtype="string" WIDTH="10"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW PRAT_Numero="01018" PRG_Codigo="0018" TPRAT_Codigo="1" PRAT_Descricao="PARQUE MUNICIPAL" PRAT_Objetivo="PARQUE MUNICIPAL" ORG_Codigo="09" PRUM_Codigo="1018"/></ROWDATA></DATAPACKET>)x"},
        {"UNIDADE_ORCAMENTARIA.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="UNOR_Codigo" fieldtype="string" WIDTH="3"/><FIELD attrname="UNOR_Nome" fieldtype="string" WIDTH="120"/><FIELD attrname="LEI_Numero" fieldtype="string" WIDTH="10"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="09" UNOR_Codigo="001" UNOR_Nome="MEIO AMBIENTE" LEI_Numero="01531/2015"/></ROWDATA></DATAPACKET>)x"},
    });
}

// Initial load of the full seed: of the family, only the organ and unit files are written.
TEST_F(BudgetLayouts, InitialFilesAndLogOfTheSeededBudget)
{
    seed(db);
    RunContext ctx = contextFor(LoadType::Initial, folder);
    ctx.options.filesWithErrors = true;
    FamilyRun run;
    runFamily(db.connection(), ctx, run);

    // The same four unit entries as planning, on the same rows. None of the other family files
    // exists in this load, and none of their faults is logged.
    EXPECT_EQ(gentest::lines(entries(run.log)), gentest::lines({
            "ADVERTENCIA|UNIDADE_ORCAMENTARIA.XML|2|Lei não esta cadastrada na tabela de Leis (Lei: '851')|"
            "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: 05 = LOA, 06 = LDO, "
            "07 = PPA)",
            "ERRO|UNIDADE_ORCAMENTARIA.XML|2|Nome do Orgão não pode ser vazio (Orgão:03.001)|"
            "Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa",
            "ERRO|UNIDADE_ORCAMENTARIA.XML|3|Data da Lei da Unidade Orçamentária do Orgão não pode ser vazio "
            "(Orgão:07.001)|Menu Lanç. Manual > 07 - Unidade Orçamentária",
            "ERRO|UNIDADE_ORCAMENTARIA.XML|4|Lei da Unidade Orçamentária do Orgão não pode ser vazio "
            "(Orgão:08.001 - EXTRA)|Menu Lanç. Manual > 07 - Unidade Orçamentária",
        }));
    // Only these two files are expected. Their bytes equal the planning versions, including the
    // unit rows with empty LEI_Numero.
    expectFiles(ctx, {
        {"ORGAO.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="ORG_Nome" fieldtype="string" WIDTH="120"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="02" ORG_Nome="GABINETE DO PREFEITO"/><ROW ORG_Codigo="03" ORG_Nome="SECRETARIA DE SAÚDE"/></ROWDATA></DATAPACKET>)x"},
        {"UNIDADE_ORCAMENTARIA.XML",
         R"x(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="ORG_Codigo" fieldtype="string" WIDTH="2"/><FIELD attrname="UNOR_Codigo" fieldtype="string" WIDTH="3"/><FIELD attrname="UNOR_Nome" fieldtype="string" WIDTH="120"/><FIELD attrname="LEI_Numero" fieldtype="string" WIDTH="10"/></FIELDS><PARAMS/></METADATA>)x"
         R"x(<ROWDATA><ROW ORG_Codigo="02" UNOR_Codigo="001" UNOR_Nome="GABINETE" LEI_Numero="00850/2009"/><ROW ORG_Codigo="03" UNOR_Codigo="001" UNOR_Nome="" LEI_Numero="00851/2009"/><ROW ORG_Codigo="07" UNOR_Codigo="001" UNOR_Nome="CONSÓRCIO" LEI_Numero=""/><ROW ORG_Codigo="08" UNOR_Codigo="001" UNOR_Nome="EXTRA" LEI_Numero=""/></ROWDATA></DATAPACKET>)x"},
    });
}

// An organ without a court type is none of the types 24 and 27 that the city
// hall's files leave out: for the city hall (Tipo 1) as for the chamber,
// ORGAO lists it and ORGAO_TIPO reports its missing type, which withholds
// that file.
TEST_F(BudgetLayouts, AnOrganWithoutCourtTypeIsListedAndItsTypeReported)
{
    // Data of its own: entity 1 has organs with type 1, with no type and with type 24, and the
    // chamber has one organ without a type. Each organ has one DESORC allocation.
    const char* const statements[] = {
        "INSERT INTO CADCLI (MEXER, ZEVAZ_NIVELDETALHA) VALUES ('2015', 'E')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (1, 'PREFEITURA', 1, '1001')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE) VALUES (2, 'CAMARA', 2, '1002')",
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '02', 'GABINETE', 1)",
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '03', 'ADMINISTRAÇÃO', NULL)",
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (1, '1', '07', 'CONSÓRCIO', 24)",
        "INSERT INTO TABORGAO (EMPRESA, PODER, ORGAO, NOME, CODAUDESP) VALUES (2, '2', '01', 'CÂMARA', NULL)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, DOTAC) VALUES (1, 1, '02', '01', 100)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, DOTAC) VALUES (2, 1, '03', '01', 100)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, DOTAC) VALUES (3, 1, '07', '01', 100)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, DOTAC) VALUES (4, 2, '01', '01', 100)",
    };
    for (const char* sql : statements)
        db.exec(QString::fromUtf8(sql));

    // The how-to-fix text, with its leading separator, appended to each expected ORGAO_TIPO entry.
    const QString howToFix = QStringLiteral("|Módulo Aplic > Configurações > Tipo de Orgão");
    // Row numbers of ORGAO_TIPO differ by entity. For entity 1 the rows are 02, 03, 01, with 07
    // (type 24) left out, so the chamber's 01 is row 3. For entity 2 the rows are 02, 03, 07, 01,
    // so 01 is row 4. Organ 03 is row 2 in both.
    const struct {
        const char* entity;
        const char* entityType;
        QStringList organs;       // ORG_Codigo of ORGAO.XML
        QStringList typeErrors;   // ORGAO_TIPO's entries (every entity's organs)
    } cases[] = {
        {"1", "1", {"02", "03"},
         {"ERRO|ORGAO_TIPO.XML|2|Tipo do Orgão não pode ser vazio (Orgao:03)" + howToFix,
          "ERRO|ORGAO_TIPO.XML|3|Tipo do Orgão não pode ser vazio (Orgao:01)" + howToFix}},
        {"2", "2", {"01"},
         {"ERRO|ORGAO_TIPO.XML|2|Tipo do Orgão não pode ser vazio (Orgao:03)" + howToFix,
          "ERRO|ORGAO_TIPO.XML|4|Tipo do Orgão não pode ser vazio (Orgao:01)" + howToFix}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        // A subfolder per entity keeps the two runs' files apart, so the absence check of
        // ORGAO_TIPO.XML sees only this run.
        RunContext ctx = contextFor(LoadType::Planning, folder + "/entidade-" + c.entity);
        // Entity and entity type replace what the monthly context set.
        ctx.entity = QString::fromLatin1(c.entity);
        ctx.entityType = QString::fromLatin1(c.entityType);
        FamilyRun run;
        runFamily(db.connection(), ctx, run);

        // "|ORGAO" matches entries of ORGAO.XML and ORGAO_TIPO.XML alike. ORGAO.XML must log none,
        // so the list must equal the type errors alone.
        QStringList organEntries;
        for (const QString& e : entries(run.log))
            if (e.contains("|ORGAO"))
                organEntries << e;
        EXPECT_EQ(gentest::lines(organEntries), gentest::lines(c.typeErrors));
        QStringList organs;
        // Reads the written ORGAO.XML back through the packet reader and takes column 0,
        // ORG_Codigo, of each row. For entity 1, 03 is listed though its type is missing, and 07
        // is not.
        const SourceRows rows = gentest::packets().read(ctx.outputFolder() + "ORGAO.XML");
        for (int r = 0; r < rows.count(); ++r)
            organs << rows.value(r, 0).asText();
        EXPECT_EQ(organs, c.organs);
        // filesWithErrors is not set in this test. ORGAO_TIPO.XML, which logged errors, must not
        // be written, while ORGAO.XML is.
        EXPECT_FALSE(QFileInfo::exists(ctx.outputFolder() + "ORGAO_TIPO.XML"));
    }
}

// A unit's law number registered in several years gives one row, with the law
// of the year of the unit's law date, else the latest.
TEST_F(BudgetLayouts, UnitLawNumberOfSeveralYearsGivesOneRow)
{
    seed(db);
    // The initial load writes the unit file and, of the family, only the organ file besides.
    RunContext ctx = contextFor(LoadType::Initial, folder);
    // Each call runs the whole family afresh into the same folder. It returns column 3,
    // LEI_Numero, of every row of organ 02, and exactly one row is expected. The lambda holds ctx
    // by reference, so the option set after its definition applies to every call.
    const auto unitRows = [&] {
        FamilyRun run;
        runFamily(db.connection(), ctx, run);
        QStringList out;
        const SourceRows rows = gentest::packets().read(ctx.outputFolder() + "UNIDADE_ORCAMENTARIA.XML");
        for (int r = 0; r < rows.count(); ++r)
            if (rows.value(r, 0).asText() == "02")
                out << rows.value(r, 3).asText();
        return out;
    };
    // The seeded units log errors for the unit file, as the initial test shows. ORGAO_TIPO.XML
    // shows that a file with errors is withheld without this option.
    ctx.options.filesWithErrors = true;
    // The unit date 12.03.2009 picks the 2009 registration of law 00850 over the 2012 one.
    EXPECT_EQ(unitRows(), QStringList{"00850/2009"});
    // A unit date in 2012 must pick the 2012 registration instead.
    db.exec("UPDATE TABUNIDADE SET DT_LEI = '20.08.2012' WHERE ORGAO = '02'");
    EXPECT_EQ(unitRows(), QStringList{"00850/2012"});
    // With no unit date, the latest year, 2012, is taken, still as a single row.
    db.exec("UPDATE TABUNIDADE SET DT_LEI = NULL WHERE ORGAO = '02'");
    EXPECT_EQ(unitRows(), QStringList{"00850/2012"});
}

// The plan must have actions: a planning load without any logs the error and
// writes no file; the monthly load and the products make no such test.
TEST_F(BudgetLayouts, PlanWithoutActionsIsAnErrorOfThePlanningLoadOnly)
{
    // seed is not called here, so none of its PPA actions, programmes or allocations exist.
    db.addClientAndEntities();
    FamilyRun planning;
    RunContext ctx = contextFor(LoadType::Planning, folder);
    runFamily(db.connection(), ctx, planning);
    QStringList actionEntries;
    // Only the action and product entries are kept; entries of the family's other layouts are not
    // checked here.
    for (const QString& e : entries(planning.log))
        if (e.contains("PROJETO_ATIVIDADE") || e.contains("PRODUTO_UNIDADE_MEDIDA"))
            actionEntries << e;
    // Exactly one entry is expected. The product layout logs nothing, and the action layout logs
    // at row 0, for the file as a whole.
    EXPECT_EQ(gentest::lines(actionEntries),
              gentest::lines({"ERRO|PROJETO_ATIVIDADE.XML|0|Projeto Atividade esta sem lançamento e é necessário.|"
                              "PPA > Programas > Programas - Metas - Ações"}));
    // filesWithErrors is not set, and the file whose error was logged is absent.
    EXPECT_FALSE(QFileInfo::exists(ctx.outputFolder() + "PROJETO_ATIVIDADE.XML"));

    FamilyRun monthly;
    // Same database, a monthly context over the same folder. The whole monthly log must be empty,
    // not only its action entries, and on failure it is printed.
    runFamily(db.connection(), contextFor(LoadType::Monthly, folder), monthly);
    EXPECT_TRUE(monthly.log.isEmpty()) << gentest::lines(entries(monthly.log));
}

// A programme of the approved budget included by a law of the month with
// several of its allocations changed: its budgeted total counts once.
TEST_F(BudgetLayouts, MonthlyProgrammeValueCountsItsBudgetOnce)
{
    seed(db);
    // Programme 0020 comes in by PPA law code 2. Ficha 30 is in the approved budget with 1000 and
    // in DESDIS with 1000 too. Fichas 31 and 32 are only in DESDIS, with 0. Each of the three has
    // one entry in May.
    const char* const statements[] = {
        "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF) VALUES ('0020', 'ESPORTE', 'Promover.', '1')",
        "INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (4, '0020', 2)",
        "INSERT INTO DESORC (FICHA, EMPRESA, ORGAO, UNIDADE, PROGRAMA, PROJATIV, DOTAC) VALUES (30, 1, '02', '01', '0020', '2004', 1000)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, PROGRAMA, PROJATIV, EXTRA, DOTAC) VALUES (30, 1, '02', '01', 1, '0020', '2004', 'N', 1000)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, PROGRAMA, PROJATIV, EXTRA, DOTAC) VALUES (31, 1, '02', '01', 1, '0020', '2004', 'N', 0)",
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, PODER, PROGRAMA, PROJATIV, EXTRA, DOTAC) VALUES (32, 1, '02', '01', 1, '0020', '2004', 'N', 0)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (30, '04.05.2015', 100)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (31, '05.05.2015', 200)",
        "INSERT INTO DESALD (FICHA, DTLAN, VALOR) VALUES (32, '06.05.2015', 0.5)",
    };
    for (const char* sql : statements)
        db.exec(QString::fromUtf8(sql));
    RunContext ctx = contextFor(LoadType::Monthly, folder);
    FamilyRun run;
    runFamily(db.connection(), ctx, run);
    // Column 0 is PRG_Codigo and column 3 is PRG_ValorFinanceiro.
    const SourceRows rows = gentest::packets().read(ctx.outputFolder() + "PROGRAMA.XML");
    QStringList values;
    for (int r = 0; r < rows.count(); ++r)
        values << rows.value(r, 0).asText() + "=" + rows.value(r, 3).asText();
    // 0020 is 1300.50: the budgeted 1000 counted once, not again from DESDIS's 1000, plus the
    // entries 100 + 200 + 0.5. 0018 keeps the 20699.51 of the monthly golden file.
    EXPECT_EQ(values.join(" "), "0018=20699.51 0020=1300.50");
}
