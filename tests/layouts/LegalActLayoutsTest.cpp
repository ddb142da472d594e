// The legal act and budget change layouts on a small seeded database: the
// bytes of the seven files of May 2015 and what they log, then the planning
// load's law checks.

#include "tests/layouts/LayoutRunSupport.h"

#include "generator/LoadType.h"
#include "generator/ProducerRegistry.h"

#include <QDir>
#include <QFileInfo>

using namespace layouttest;

namespace {

const QStringList LegalActLayoutNames{"LEI", "LEI_ALTERADA", "DECRETO", "AUTORIZACAO_ABERTURA_CREDITO", "ALTERACAO_LOA",
                          "ALTERACAO_PPA", "ALTERACAO_LDO"};

const QString NotRegisteredFix =
    "Configurações > Lançamento Manual > Lei (Verifique tambem a natureza da lei. Exemplo: 05 = LOA, 06 = LDO, 07 = PPA)";

class LegalActLayouts : public LayoutRun {
protected:
    LegalActLayouts()
        : LayoutRun("legal-act-layouts", LegalActLayoutNames)
    {
        // The budget law, the guidelines and the plan, registered in January;
        // the laws of May: a federal one, a second budget law (in force from
        // the 15th), a special-credit law, the plan's and the guidelines'
        // amending laws, one revoking an old law with the old nature form
        // "5-" and no publication, one whose nature is no number; a law of
        // the chamber.
        law({1, "01480", 2014, "3-Municipal", "05-LOA", date("15.12.2014"), date("05.01.2015"), "N", Value(), Value(),
             Value(), date("16.12.2014"), "Diário Oficial"});
        law({1, "01450", 2014, "3-Municipal", "06-LDO", date("10.07.2014"), date("06.01.2015"), "N", Value(), Value(),
             Value(), date("11.07.2014"), "Diário Oficial"});
        law({1, "01420", 2013, "3-Municipal", "07-PPA", date("28.11.2013"), date("07.01.2015"), "N", Value(), Value(),
             Value(), date("29.11.2013"), "Diário Oficial"});
        law({1, "00850", 2011, "3-Municipal", "01-LEI ORDINÁRIA", date("14.03.2011"), date("14.03.2011"), "N",
             Value(), Value(), Value(), date("15.03.2011"), "Jornal"});
        law({1, "00010", 2015, "1-Federal", "12-CRÉDITO ESPECIAL", date("20.05.2015"), date("20.05.2015"), "N",
             Value(), Value(), Value(), Value(), Value()});
        law({1, "01490", 2015, "3-Municipal", "05-LOA", date("14.05.2015"), date("14.05.2015"), "N", Value(), Value(),
             Value(), date("14.05.2015"), "Diário Oficial"});
        law({1, "01500", 2015, "3-Municipal", "12-CRÉDITO ESPECIAL", date("04.05.2015"), date("04.05.2015"), "N",
             Value(), Value(), Value(), date("05.05.2015"), "Diário Oficial"});
        law({1, "01530", 2015, "3-Municipal", "14-ALTERAÇÃO DO PPA", date("06.05.2015"), date("06.05.2015"), "S",
             1420, 2013, "2-Alterada", date("07.05.2015"), "Jornal"});
        law({1, "01531", 2015, "3-Municipal", "5-Outros", date("08.05.2015"), date("08.05.2015"), "S", 850, 2011,
             "1-Revogada", Value(), Value()});
        law({1, "01532", 2015, "3-Municipal", "13-ALTERAÇÃO DA LDO", date("12.05.2015"), date("12.05.2015"), "S", 1450,
             2014, "2-Alterada", date("12.05.2015"), "Diário Oficial"});
        law({1, "01533", 2015, "3-Municipal", "XX-SEM NATUREZA", date("25.05.2015"), date("25.05.2015"), "N", Value(),
             Value(), Value(), date("25.05.2015"), "Diário Oficial"});
        law({2, "00077", 2015, "3-Municipal", "01-LEI ORDINÁRIA", date("10.05.2015"), date("10.05.2015"), "N", Value(),
             Value(), Value(), date("10.05.2015"), "Diário Oficial"});
        gentest::writeFile(outputPath("LEI_201505_00003.PDF"), "%PDF");

        // The budget parameters, one row per validity.
        db.exec("INSERT INTO PARAMORC (LEI, DTLEI, DTVIGENCIA, LOCAL_PUBLICACAO) VALUES ('1480', '15.12.2014', "
                "'01.01.2015', 'Diário Oficial do Município')");
        db.exec("INSERT INTO PARAMORC (LEI, DTLEI, DTVIGENCIA, LOCAL_PUBLICACAO) VALUES ('1490', '14.05.2015', "
                "'15.05.2015', NULL)");

        // Decrees: of the budget law, of the special credit, two without a law
        // of their own (before and after the second budget law), one of
        // special credits under the second budget law, one without number.
        decree("12", 1480, date("15.12.2014"), date("05.05.2015"));
        decree("13", 1500, date("04.05.2015"), date("06.05.2015"));
        decree("14", Value(), Value(), date("10.05.2015"));
        decree("18", 1490, date("14.05.2015"), date("15.05.2015"));
        decree("15", Value(), Value(), date("20.05.2015"));
        decree("SN", 1480, date("15.12.2014"), date("22.05.2015"));
        gentest::writeFile(outputPath("DECR_201505_00001.PDF"), "%PDF");

        // Budget lines: two ordinary ones, one of special credits, one of the chamber.
        line(1, 1, "02", "04", "122", "0004", "2004", "3.3.90.39", "000100", Value());
        line(2, 1, "05", "12", "361", "0012", "2012", "3.1.90.11", Value(), Value());
        line(3, 1, "06", "15", "451", "0015", "1015", "4.4.90.51", "000100", "ES");
        line(4, 2, "01", "01", "031", "0001", "2001", "3.3.90.39", "000100", Value());

        change(1, "05.05.2015", "1000", "12", "1-SUPLEMENTAR", "3-ANULAÇÃO");   // with the next, sums to zero
        change(1, "05.05.2015", "-1000", "12", "1-SUPLEMENTAR", "3-ANULAÇÃO");
        change(2, "05.05.2015", "-1500", "12", "3-REDUÇÃO", "2-EXCESSO");
        change(2, "07.05.2015", "2000", "12", "1-SUPLEMENTAR", "3-ANULAÇÃO");   // sent with resource kind 1
        change(3, "06.05.2015", "-300", "13", "2-ESPECIAL", "1-SUPERÁVIT");
        change(3, "06.05.2015", "-200", "13", "2-ESPECIAL", "1-SUPERÁVIT");
        change(2, "10.05.2015", "700", "14", "2-ESPECIAL", "1-SUPERÁVIT");     // decree without law
        change(1, "12.05.2015", "400", "12", "5-SEM LEI", "1-SUPERÁVIT");
        change(2, "12.05.2015", "-400", "12", "6-SEM DECRETO", "1-SUPERÁVIT");
        change(3, "15.05.2015", "900", "18", "2-ESPECIAL", "1-SUPERÁVIT");
        change(1, "20.05.2015", "800", "15", "1-SUPLEMENTAR", Value());
        change(2, "21.05.2015", "100", "15", Value(), "2-EXCESSO");
        change(1, "22.05.2015", "50", "SN", "3-REDUÇÃO", "2-EXCESSO");
        change(1, "28.04.2015", "100", "12", "1-SUPLEMENTAR", "3-ANULAÇÃO");   // of April
        change(4, "05.05.2015", "100", "12", "1-SUPLEMENTAR", "1-SUPERÁVIT");  // of the chamber

        // The plan of 2014-2017 and an older one, the guidelines of 2015, and
        // their amending laws of May.
        planLaw(1, "1420", "28.11.2013", Value(), "PPA", "NV", "2014");
        planLaw(2, "1530", "06.05.2015", date("06.05.2015"), "PPA", "AL", "2014");
        planLaw(3, "1450", "10.07.2014", Value(), "LDO", "NV", "2015");
        planLaw(4, "1532", "12.05.2015", date("12.05.2015"), "LDO", "AL", "2015");
        planLaw(5, "1100", "20.11.2009", Value(), "PPA", "NV", "2010");
        db.exec("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, PPA, LDO) VALUES (1, '0004', 1, 'S', 'S')");
        db.exec("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, PPA, LDO) VALUES (2, '0012', 1, 'S', 'N')");
        db.exec("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI, PPA, LDO) VALUES (3, '0015', 1, 'N', 'S')");
        // Actions of the plan; one included in May by the plan's amending law,
        // one by the guidelines' amending law.
        action({1, 1, 1, 1, "02", "2004", "04", "122", "NV", 100000, 100000, 100000, 100000, 100, 100, 100, 100});
        action({2, 2, 1, 1, "05", "2012", "12", "361", "NV", 50000, 50000, 50000, 50000, 10, 10, 10, 10});
        action({3, 1, 2, 1, "02", "2005", "04", "122", "IN", 0, 5000, 5000, 0, 0, 10, 0, 0});
        action({4, 3, 4, 1, "06", "1016", "15", "451", "IN", 2000, 0, 0, 0, 5, 0, 0, 0});
        // Amendments: targets lowered, raised and unchanged; an excluded action.
        amendment({1, 1, 2, "AL", 0, -100, 300, 0, 0, 0, 5, 0});
        amendment({2, 2, 2, "EX", -500, 0, 0, 0, 0, 0, 0, 0});
        amendment({2, 2, 2, "AL", 250, 0, 0, 0, -3, 0, 0, 0});
        amendment({4, 3, 4, "AL", -100, 0, 0, 0, 0, 0, 0, 0});
    }

    // EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, DATAAPROVACAO, DATACADASTRO, LEI_ALTERA, LEI_NUMEROALT,
    // LEI_ANOALT, LEI_TIPOALTERA, LEI_DATAPUBLICACAO, LEI_VEICCOMUNICACAO
    void law(const QList<Value>& values)
    {
        db.exec("INSERT INTO ZEVAZ_LEI (EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, DATAAPROVACAO, DATACADASTRO, "
                "LEI_ALTERA, LEI_NUMEROALT, LEI_ANOALT, LEI_TIPOALTERA, LEI_DATAPUBLICACAO, LEI_VEICCOMUNICACAO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    void decree(const char* number, const Value& law, const Value& lawDate, const QDate& date)
    {
        db.exec("INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI, DTLAN) VALUES (?, ?, ?, ?)", {number, law, lawDate, date});
    }
    void line(int allocationNumber, int entity, const char* organ, const char* function, const char* subfunction,
              const char* programme, const char* action, const char* nature, const Value& source, const Value& credit)
    {
        const QStringList n = QString::fromLatin1(nature).split('.');
        db.exec("INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, "
                "GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CREDITO) "
                "VALUES (?, ?, ?, '01', ?, ?, ?, ?, ?, ?, ?, ?, '00', '0', '1', '00', ?, ?)",
                {allocationNumber, entity, organ, function, subfunction, programme, action, n[0], n[1], n[2], n[3], source, credit});
    }
    void change(int allocationNumber, const char* day, const char* amount, const char* decree, const Value& kind,
                const Value& resource)
    {
        db.exec("INSERT INTO DESALD (FICHA, DTLAN, VALOR, DECRETO, TIPO_MS, TIPO_RECURSO) VALUES (?, ?, ?, ?, ?, ?)",
                {allocationNumber, date(day), *Decimal::parse(QString::fromLatin1(amount)), decree, kind, resource});
    }
    void planLaw(int code, const char* number, const char* lawDate, const Value& from, const char* module,
                 const char* kind, const char* firstYear)
    {
        db.exec("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, DTINIALT, MODULO, TIPO_LANC, ANOINI) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {code, number, date(lawDate), from, module, kind, firstYear});
    }
    // CODACAO, CODPROG, CODLEI, EMPRESA, ORGAO, PROJATIV, FUNCAO, SUBFUNCAO, TIPO_LANC, ANO1..4, META1..4
    void action(const QList<Value>& values)
    {
        db.exec("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, ORGAO, PROJATIV, FUNCAO, SUBFUNCAO, "
                "TIPO_LANC, ANO1, ANO2, ANO3, ANO4, META1, META2, META3, META4) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
    // CODACAO, CODPROG, CODLEI, SITUACAO, ANO1..4, META1..4
    void amendment(const QList<Value>& values)
    {
        db.exec("INSERT INTO PPA_ACAOALT (CODACAO, CODPROG, CODLEI, SITUACAO, ANO1, ANO2, ANO3, ANO4, META1, META2, "
                "META3, META4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                values);
    }
};

} // namespace

TEST_F(LegalActLayouts, FilesAndLogOfTheMonth)
{
    for (const QString& layout : LegalActLayoutNames)
        run(layout);
    for (const QString& layout : LegalActLayoutNames)
        expectGolden(layout + ".XML");

    // Federal law 10 (row 1) is checked for nothing; the third law's
    // attachment is there; law 1531 has no publication; law 1533's nature
    // is no number.
    const QString folder = outputPath("");
    auto missingLaw = [&](int row, const char* law) {
        return QStringLiteral("ADVERTENCIA %1: Arquivo %2LEI_201505_%3.PDF referente a Lei n.º   %4 não encontrado | ")
            .arg(row)
            .arg(folder, QString::number(row).rightJustified(5, '0'), QString::fromLatin1(law));
    };
    EXPECT_EQ(gentest::lines(entries("LEI.XML")),
              gentest::lines({
                  missingLaw(2, "01490"),
                  missingLaw(4, "01530"),
                  "ERRO 5: Data da Publicação da Lei n.º 01531 não informado | Configurações > 01.00 LEI > Data da "
                  "Publicação",
                  "ERRO 5: Veiculo de Comunicação n.º 01531 não informado | Configurações > 01.00 LEI > Local da "
                  "Publicação",
                  missingLaw(5, "01531"),
                  missingLaw(6, "01532"),
                  missingLaw(7, "01533"),
                  "ERRO 7: Natureza da Lei n.º 01533 inválida (Natureza: XX) | Configurações > 01.00 LEI > Natureza da Lei",
              }));
    EXPECT_EQ(column("LEI.XML", "LEI_Natureza"), QStringList({"", "5", "12", "14", "5", "13", ""}));

    // The decrees without a law of their own take the budget law in force at
    // their date; the second budget parameters name no publication place.
    auto missingDecree = [&](int row, const char* decree) {
        return QStringLiteral("ADVERTENCIA %1: Arquivo %2DECR_201505_0000%1.PDF referente ao Decreto  %3 não encontrado | ")
            .arg(row)
            .arg(folder, QString::fromLatin1(decree));
    };
    EXPECT_EQ(gentest::lines(entries("DECRETO.XML")),
              gentest::lines({
                  missingDecree(2, "00013/2015"),
                  missingDecree(3, "00014/2015"),
                  missingDecree(4, "00018/2015"),
                  "ERRO 4: O conteúdo do campo \"DECR_VeicComunicacao\" (\"\") é obrigatório e deve estar preenchido com "
                  "um valor válido | Modulo Orçamento > Parâmetros > Orçamentário > Campo Local da Publicação",
                  missingDecree(5, "00015/2015"),
                  // A decree without digits has no number: named and left out.
                  "ERRO 6: Número do Decreto incompleto, sem o número ou sem o ano (Decreto: SN, Ano: 2015). O arquivo "
                  "não será gerado enquanto este erro não for corrigido. | Contas > Despesa > Manut. Dotação > Lançamento do Decreto: \"SN\"",
                  // Its attachment's warning names it by its parts as well.
                  QStringLiteral("ADVERTENCIA 6: Arquivo %1DECR_201505_00006.PDF referente ao Decreto incompleto "
                                 "(Decreto: SN, Ano: 2015) não encontrado | ")
                      .arg(folder),
              }));

    // Every change under a decree asks for a credit law (nature 12): the
    // budget laws are not registered as such.
    EXPECT_EQ(gentest::lines(entries("ALTERACAO_LOA.XML")),
              gentest::lines({
                  "ERRO 1: Tipo de Recurso do Registro de Dotação com data \"20/05/2015\" não foi informado e é "
                  "necessário. | Configurações > Dotação",
                  "ADVERTENCIA 2: Lei não esta cadastrada na tabela de Leis (Lei: '1480' - Tipo: '12') | "
                      + NotRegisteredFix,
                  "ERRO 2: Decreto não pode ser vazio quando ALTLOA_TipoAlteracao = 1,2,3 ou 4 | Contas > Despesa > "
                  "Manut. Dotação > Lançamento com data \"22/05/2015\"",
                  "ERRO 4: Tipo de Alteração do Registro de Dotação com data \"21/05/2015\" não foi informado e é "
                  "necessário. | Configurações > Dotação",
                  "ERRO 6: Numero da Lei não pode ser vazio quando ALTLOA_TipoAlteracao = 1,2,3 ou 4 | Contas > "
                  "Despesa > Manut. Dotação > Lançamento do Decreto: \"14\" com data \"10/05/2015\"",
                  "ADVERTENCIA 10: Lei não esta cadastrada na tabela de Leis (Lei: '1490' - Tipo: '12') | "
                      + NotRegisteredFix,
              }));
    // The included action of the plan's amending law is also in the
    // guidelines, where its law is not registered with their nature.
    EXPECT_EQ(gentest::lines(entries("ALTERACAO_LDO.XML")),
              gentest::lines({"ADVERTENCIA 1: Lei não esta cadastrada na tabela de Leis (Lei: '1530' - Tipo: '13') | "
                              + NotRegisteredFix}));
    for (const char* file : {"LEI_ALTERADA.XML", "AUTORIZACAO_ABERTURA_CREDITO.XML", "ALTERACAO_PPA.XML"})
        EXPECT_TRUE(entries(file).isEmpty()) << file;
}

// A plan amendment whose law number is missing logs the plan's empty-law
// error; a change whose decree has no law is not written.
TEST_F(LegalActLayouts, ErrorsKeepTheFilesBack)
{
    ctx.options.filesWithErrors = false;
    db.exec("UPDATE PPA_CADASTRO SET LEI = NULL WHERE CODLEI = 2");
    for (const QString& layout : LegalActLayoutNames)
        run(layout);
    EXPECT_FALSE(exists("ALTERACAO_LOA.XML"));
    EXPECT_FALSE(exists("LEI.XML"));
    EXPECT_FALSE(exists("DECRETO.XML"));
    EXPECT_FALSE(exists("ALTERACAO_PPA.XML"));
    EXPECT_TRUE(exists("LEI_ALTERADA.XML"));
    EXPECT_TRUE(exists("AUTORIZACAO_ABERTURA_CREDITO.XML"));
    EXPECT_TRUE(entries("ALTERACAO_PPA.XML")
                    .contains("ERRO 1: Lei/Ano não pode ser vazio | PPA > Lei do PPA > Campo Lei e Data da Lei ou "
                              "verifique se todas as leis foram importadas e existem no menu Alterações."));
}

// In the planning load the laws registered in January are sent; a nature
// registered twice by one entity keeps LEI.XML back, the same nature in
// another entity's register does not; a municipal law needs its approval.
TEST_F(LegalActLayouts, PlanningLoadChecksTheNaturesOfJanuary)
{
    law({1, "01481", 2014, "3-Municipal", "05-LOA", date("16.12.2014"), date("09.01.2015"), "N", Value(), Value(),
         Value(), date("16.12.2014"), "Diário Oficial"});
    law({2, "01450", 2014, "3-Municipal", "06-LDO", date("10.07.2014"), date("06.01.2015"), "N", Value(), Value(),
         Value(), date("11.07.2014"), "Diário Oficial"});
    law({1, "01482", 2015, "3-Municipal", "01-LEI ORDINÁRIA", Value(), date("12.01.2015"), "N", Value(), Value(),
         Value(), date("12.01.2015"), "Diário Oficial"});

    gen::RunContext planning = ctx;
    planning.load = gen::LoadType::Planning;
    planning.loadTypeLabel = gen::loadTypeText(gen::LoadType::Planning);
    planning.monthCode = planning.dayCode = "00";
    planning.loadFolder = "PEÇAS DE PLANEJAMENTO/";
    planning.options.filesWithErrors = false;
    QDir().mkpath(planning.outputFolder());
    gen::GenerationLog planningLog;
    gentest::RecordingView planningView;
    gen::LayoutMachinery pm(planning, planningLog, planningView, db.connection(), gentest::packets());
    pm.setSelection(gen::LayoutSelection::allOf({"LEI", "LEI_ALTERADA"}));
    auto runPlanning = [&](const QString& layout) {
        gen::ProducerRegistry::instance().run(layout, pm);
        pm.finishProducer();
    };
    auto errors = [&] {
        QStringList out;
        for (const gen::LogEntry& e : planningLog.entries())
            if (e.status == gen::LogStatus::Error)
                out << QStringLiteral("%1 %2: %3 | %4").arg(e.file).arg(e.row).arg(e.description, e.howToFix);
        return out;
    };

    runPlanning("LEI");
    runPlanning("LEI_ALTERADA");
    EXPECT_EQ(gentest::lines(errors()),
              gentest::lines({"LEI.XML 0: Existe mais de uma Lei com essa natureza ('05-LOA') em seus Registros. '2' "
                              "Registros Duplicados, verifique! | Configurações > 01.00 LEI > Natureza da Lei ",
                              "LEI.XML 5: Data da Aprovação da Lei n.º 01482 não informado | Configurações > 01.00 LEI "
                              "> Data da LEI"}));
    EXPECT_FALSE(QFileInfo::exists(planning.outputFolder() + "LEI.XML"));
    const gen::SourceRows amended = gentest::packets().read(planning.outputFolder() + "LEI_ALTERADA.XML");
    EXPECT_EQ(amended.count(), 3);

    // Without the second budget law the file holds the plan, the guidelines
    // and the budget law.
    db.exec("DELETE FROM ZEVAZ_LEI WHERE LEI_NUMERO IN ('01481', '01482')");
    runPlanning("LEI");
    const gen::SourceRows laws = gentest::packets().read(planning.outputFolder() + "LEI.XML");
    ASSERT_EQ(laws.count(), 3);
    EXPECT_EQ(gen::sourceText(laws.value(0, laws.requireIndex("LEI_Numero"))), "01420/2013");
    EXPECT_EQ(gen::sourceText(laws.value(2, laws.requireIndex("LEI_NomeArqPDF"))), "LEI_201500_00003.PDF");

    // No law registered in January.
    db.exec("UPDATE ZEVAZ_LEI SET DATACADASTRO = '01.02.2015'");
    runPlanning("LEI");
    EXPECT_EQ(errors().last(),
              "LEI.XML 0: Não existe nenhum cadastro de LEI com natureza \"05\", \"06\" ou \"07\" em seus Registros, "
              "verifique! | Configurações > 01.00 LEI > Campo data de Cadastro. Precisa estar no exercicio atual.");
}
