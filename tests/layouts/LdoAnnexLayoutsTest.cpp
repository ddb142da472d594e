// The LDO annexes of the planning load on a small seeded database: the fiscal
// targets with and without rows, the revenue waivers and their compensations
// with and without the side file LDORENUNCIA.XML, the compensation amounts as
// typed, and the contingent liabilities that must hold every kind.

#include "tests/layouts/LayoutRunSupport.h"

#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"

#include <QDir>
#include <QFile>

using namespace layouttest;

namespace {

// The three AMF annexes come first, so mid(0, 3) runs them without the risks annex; the fixture
// still ticks all four.
const QStringList LdoAnnexLayoutNames{"LDO_AMF_META_FISCAL", "LDO_AMF_RENUNCIA_REC_AUMEN_DES", "LDO_AMF_COMPENSACAO",
                          "LDO_ARF_PASSIVO_RISCOS"};
const QString Waivers = QStringLiteral("LDO_AMF_RENUNCIA_REC_AUMEN_DES.XML");
const QString Compensations = QStringLiteral("LDO_AMF_COMPENSACAO.XML");
const QString Targets = QStringLiteral("LDO_AMF_META_FISCAL.XML");
const QString Risks = QStringLiteral("LDO_ARF_PASSIVO_RISCOS.XML");
// Appended after " | " to every entry of the risks annex.
const QString HowToFixRisks = QStringLiteral("Menu Configurações > Lançto. Manual > 13.00 LDO - Passivo/Riscos");

class LdoAnnexLayouts : public LayoutRun {
protected:
    LdoAnnexLayouts()
        : LayoutRun("ldo-annex-layouts", LdoAnnexLayoutNames)
    {
        // A planning load with month and day "00". The data folder is where waivers() writes the
        // side file LDORENUNCIA.XML.
        ctx.load = gen::LoadType::Planning;
        ctx.loadTypeLabel = QString::fromUtf8("PEÇAS DE PLANEJAMENTO");
        ctx.monthCode = ctx.dayCode = "00";
        ctx.dataFolder = folder + "/dados/";
        QDir().mkpath(ctx.dataFolder);
        // The plan's law first, then the guidelines' new law and an amending one.
        law(1, "900", "2013-11-28", "PPA", "NV");
        law(2, "1.234", "2014-06-30", "LDO", "NV");
        law(3, "1300", "2014-09-30", "LDO", "AL");
    }

    // A law of the plan module; an empty `date` leaves its date null.
    void law(int code, const char* number, const char* date, const char* module, const char* kind)
    {
        // date must not be a null pointer. An empty text stores a null date, and a non-empty one
        // is read as an ISO date.
        const Value day = *date ? Value(QDate::fromString(QString::fromLatin1(date), Qt::ISODate)) : Value();
        db.exec("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC) VALUES (?, ?, ?, ?, ?)",
                {code, number, day, module, kind});
    }

    // LDORENUNCIA.XML with the waivers (amount, tax, compensation as typed).
    void waivers(const QList<QList<Value>>& rows, bool compensationAsNumber = false)
    {
        // Each row gives amount, tax and compensation in this order. COMPE is a nullable float
        // when compensationAsNumber is set, and 20-character text otherwise.
        data::RecordSet rs({data::FieldDef::float8("vano1", true), data::FieldDef::text("TRIBUTO", 255),
                            compensationAsNumber ? data::FieldDef::float8("COMPE", true)
                                                 : data::FieldDef::text("COMPE", 20)});
        for (const QList<Value>& r : rows)
            rs.appendRecord(r);
        data::Packet::save(rs, ctx.dataFolder + "LDORENUNCIA.XML");
    }

    void liabilities(const QList<int>& kinds)
    {
        // Each kind gives one row whose CODIGO and TIPO are the kind and whose VALOR is built from
        // kind * 10000 + 50, e.g. 30050 for kind 3. The rows add to those already there.
        for (const int kind : kinds)
            db.exec("INSERT INTO ZEVAZ_LDORISCO (CODIGO, LEI, TIPO, PASSIVO, VALOR, PROVIDENCIA) "
                    "VALUES (?, '1234', ?, ?, ?, 'Reserva de contingência')",
                    {kind, kind, QStringLiteral("Passivo %1").arg(kind), Decimal(kind * 10000 + 50, 2)});
    }

    // The written file kept under another name, compared with its golden file.
    void expectGoldenAs(const QString& file, const QString& name)
    {
        // QFile::copy refuses an existing target, so a copy left by an earlier run is removed
        // first.
        QFile::remove(outputPath(name));
        ASSERT_TRUE(QFile::copy(outputPath(file), outputPath(name))) << file.toStdString();
        expectGolden(name);
    }

    // The file's rows, their columns joined by "|".
    QStringList rows(const QString& file, const QStringList& names)
    {
        // This overload hides the base ones, so inside the fixture rows() always joins with "|".
        return LayoutRun::rows(file, names, QLatin1Char('|'));
    }
};

TEST_F(LdoAnnexLayouts, WithoutTargetsOrSideFileTheAnnexesHoldZerosAndNoInformation)
{
    // Lets the annexes be written even though they have no source rows.
    ctx.options.emptyFiles = true;
    for (const QString& layout : LdoAnnexLayoutNames.mid(0, 3))
        run(layout);

    const QStringList targets = rows(Targets, {"LEI_Numero", "TMF_Codigo", "TVMF_Codigo", "LAMF_Valor"});
    // 45 rows: five target codes by columns 1 to 6 (30 rows), then columns 7 to 9 by the five
    // codes (15 rows). The law "1.234" of 2014 shows as 01234/2014.
    ASSERT_EQ(targets.size(), 45);
    EXPECT_EQ(targets.filter("|0.00").size(), 45);
    EXPECT_EQ(targets.filter("01234/2014|").size(), 45);
    // Columns 1 to 6 line by line, then 7 to 9 column by column.
    EXPECT_EQ(targets.mid(0, 7), (QStringList{"01234/2014|1|1|0.00", "01234/2014|1|2|0.00", "01234/2014|1|3|0.00",
                                              "01234/2014|1|4|0.00", "01234/2014|1|5|0.00", "01234/2014|1|6|0.00",
                                              "01234/2014|2|1|0.00"}));
    // Row 30 opens the column-by-column block, where the target code changes faster than the
    // column.
    EXPECT_EQ(targets.mid(30, 6), (QStringList{"01234/2014|1|7|0.00", "01234/2014|2|7|0.00", "01234/2014|3|7|0.00",
                                               "01234/2014|4|7|0.00", "01234/2014|5|7|0.00", "01234/2014|1|8|0.00"}));
    expectGolden(Targets);

    // With no side file, each of the two waiver types gets a single zero row saying SEM
    // INFORMAÇÃO.
    EXPECT_EQ(rows(Waivers, {"LEI_Numero", "LAMFRRAD_Tipo", "LAMFRRAD_NumSequencial", "LAMFRRAD_Valor",
                             "LAMFRRAD_Descricao"}),
              (QStringList{"01234/2014|1|1|0.00|SEM INFORMAÇÃO", "01234/2014|2|1|0.00|SEM INFORMAÇÃO"}));
    expectGoldenAs(Waivers, "LDO_AMF_RENUNCIA_REC_AUMEN_DES_SEM_ARQUIVO.XML");
    // The compensation file has no rows but is still written and compared.
    EXPECT_TRUE(column(Compensations, "LAMFC_Valor").isEmpty());
    expectGoldenAs(Compensations, "LDO_AMF_COMPENSACAO_SEM_ARQUIVO.XML");
    // Missing targets and a missing side file log nothing.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(LdoAnnexLayouts, EachLineOfTheTargetsComesFromTheRowOfItsCode)
{
    db.exec("INSERT INTO LDO_META (ANO, COD, VCRRA, VCSTA, VCRRB, VCSTB, VCRRC, VCSTC) "
            "VALUES ('2015', 1, 1.10, 1.20, 1.30, 1.40, 1.50, 1.60)");
    db.exec("INSERT INTO LDO_META (ANO, COD, VCRRA, VCSTA, VCRRB, VCSTB, VCRRC, VCSTC) "
            "VALUES ('2015', 3, 3.10, 3.20, 3.30, 3.40, 3.50, 3.60)");
    // A row of 2014 is not read in the 2015 run, so code 2 keeps zeros in columns 1 to 6.
    db.exec("INSERT INTO LDO_META (ANO, COD, VCRRA) VALUES ('2014', 2, 99.00)");
    // VANO3, VANO2 and VANO1 fill columns 7, 8 and 9 of code 2. Code 1 has no comparison row and
    // gets zeros.
    db.exec("INSERT INTO LDO_COMPARADA (ANO, COD, VANO3, VANO2, VANO1) VALUES ('2015', 2, 2.70, 2.80, 2.90)");
    run("LDO_AMF_META_FISCAL");
    const QStringList targets = rows(Targets, {"TMF_Codigo", "TVMF_Codigo", "LAMF_Valor"});
    ASSERT_EQ(targets.size(), 45);
    EXPECT_EQ(targets.mid(0, 6), (QStringList{"1|1|1.10", "1|2|1.20", "1|3|1.30", "1|4|1.40", "1|5|1.50", "1|6|1.60"}));
    EXPECT_EQ(targets.mid(6, 6), (QStringList{"2|1|0.00", "2|2|0.00", "2|3|0.00", "2|4|0.00", "2|5|0.00", "2|6|0.00"}));
    // Code 3 starts at row 12, after two blocks of six.
    EXPECT_EQ(targets[12], "3|1|3.10");
    // The comparison line by line once the year has rows.
    EXPECT_EQ(targets.mid(30, 6), (QStringList{"1|7|0.00", "1|8|0.00", "1|9|0.00", "2|7|2.70", "2|8|2.80", "2|9|2.90"}));
}

TEST_F(LdoAnnexLayouts, LawTextsOfTheAnnexes)
{
    struct Case {
        const char* number;
        const char* date;   // null: no law
        const char* targets;
        const char* others;
    };
    // Each case gives the law number and its ISO date (empty for a null date, null for no law).
    // Then come the expected law texts of the targets and of the waiver and risk annexes.
    const Case cases[] = {
        {"1.234", "2014-06-30", "01234/2014", "01234/2014"},
        // No digit: no law text rather than the end of the run, nor a number of zeros.
        {"LDO", "2014-06-30", "", ""},
        // No date: no law text made of the number alone; the law is named in the log.
        {"1.234", "", "", ""},
        {"", "2014-06-30", "", ""},
        {"", nullptr, "", ""},
    };
    // The text logged for a law whose date is null: its year is left empty.
    const QString undatedLaw = "ERRO 1: Número da Lei da LDO incompleto, sem o número ou sem o ano (Lei: 1.234, Ano: ). "
                               "O arquivo não será gerado enquanto este erro não for corrigido. | "
                               "LDO > Lei da LDO > Campo Lei e Data da Lei";
    // All nine kinds are present, so the risks annex logs nothing about kinds and only the law
    // error can show.
    liabilities({1, 2, 3, 4, 5, 6, 7, 8, 99});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + (c.date ? c.date : "(no law)"));
        // Each case starts without a guidelines law and with an empty log; the plan's law stays.
        db.exec("DELETE FROM PPA_CADASTRO WHERE MODULO = 'LDO'");
        log.clear();
        if (c.date)
            law(2, c.number, c.date, "LDO", "NV");
        for (const QString& layout : LdoAnnexLayoutNames)
            run(layout);
        // first() needs a row. The targets have 45, the waivers their placeholder rows and the
        // risks the nine kinds.
        EXPECT_EQ(column(Targets, "LEI_Numero").first(), QString::fromUtf8(c.targets));
        EXPECT_EQ(column(Waivers, "LEI_Numero").first(), QString::fromUtf8(c.others));
        EXPECT_EQ(column(Risks, "LEI_Numero").first(), QString::fromUtf8(c.others));
        // Only an empty date counts as undated. With no law at all, or with an empty number, no
        // such entry is expected.
        const bool undated = c.date && !*c.date;
        EXPECT_EQ(entries(Targets).contains(undatedLaw), undated);
        EXPECT_EQ(entries(Risks).contains(undatedLaw), undated);
    }
}

TEST_F(LdoAnnexLayouts, SeveralWaiversAndTheirCompensations)
{
    // Compensations are typed with a dot for thousands and a comma for decimals: "1.500,50" reads
    // 1500.50, "1.500" reads 1500.00 and "12,5" reads 12.50. Waiver type 2 still gets its
    // placeholder row.
    waivers({{1500.5, "IPTU", "1.500,50"}, {200.0, "ISS", "1.500"}, {30.25, "ITBI", "12,5"}});
    run("LDO_AMF_RENUNCIA_REC_AUMEN_DES");
    run("LDO_AMF_COMPENSACAO");
    EXPECT_EQ(rows(Waivers, {"LAMFRRAD_Tipo", "LAMFRRAD_NumSequencial", "LAMFRRAD_Valor", "LAMFRRAD_Descricao"}),
              (QStringList{"1|1|1500.50|IPTU", "1|2|200.00|ISS", "1|3|30.25|ITBI", "2|1|0.00|SEM INFORMAÇÃO"}));
    // Each compensation points back to the sequence of the waiver it belongs to.
    EXPECT_EQ(rows(Compensations, {"LAMFRRAD_NumSequencial", "LAMFC_NumSequencial", "LAMFC_Valor", "LAMFC_Descricao"}),
              (QStringList{"1|1|1500.50|IPTU", "2|2|1500.00|ISS", "3|3|12.50|ITBI"}));
    EXPECT_TRUE(log.entries().empty());
    expectGolden(Waivers);
    expectGolden(Compensations);
}

TEST_F(LdoAnnexLayouts, CompensationAsANumberFieldIsReadByItsValue)
{
    // The float 1500.5 comes out as 1500.50.
    waivers({{100.0, "IPTU", 1500.5}}, true);
    run("LDO_AMF_RENUNCIA_REC_AUMEN_DES");
    run("LDO_AMF_COMPENSACAO");
    EXPECT_EQ(column(Compensations, "LAMFC_Valor"), (QStringList{"1500.50"}));
}

TEST_F(LdoAnnexLayouts, CompensationWithoutDigitsIsAnError)
{
    // From here on, errors keep the file from being written.
    ctx.options.filesWithErrors = false;
    // The empty text and "R$ -" hold no digit, while "1.000" is read as a value.
    waivers({{100.0, "IPTU", "1.000"}, {50.0, "ISS", ""}, {10.0, "ITBI", "R$ -"}});
    run("LDO_AMF_RENUNCIA_REC_AUMEN_DES");
    run("LDO_AMF_COMPENSACAO");
    const QString error = QString::fromUtf8(
        "ERRO 1: O conteúdo do campo \"COMPENSAÇÃO\" deve ser preenchido ou maior que zero | Módulo PPA/LDO > "
        "Programas LDO > Dig. Anexos > Aba Renuncia Receitas > Campo Compensação");
    // The second waiver's entry is the first one again: the log counts it as a repeat.
    EXPECT_EQ(entries(Compensations), (QStringList{error}));
    EXPECT_EQ(log.ignoredCount(), 1);
    EXPECT_FALSE(exists(Compensations));
}

// The waivers' annex is not produced in this run, so each waiver's compensation is reported
// missing by law, type and sequence.
TEST_F(LdoAnnexLayouts, CompensationsWithoutTheWaiversFileOfTheRunAreNotFound)
{
    waivers({{100.0, "IPTU", "1.000"}, {50.0, "ISS", "20"}});
    run("LDO_AMF_COMPENSACAO");
    const QString howToFix = QString::fromUtf8(
        " | Gere os 2 XMLS juntos para tentar resolver o problema. Verifique tambem se foi lançado os registros no "
        "sistema de PPA/LDO.");
    EXPECT_EQ(entries(Compensations),
              (QStringList{"ERRO 1: Lançamento não encontrado no XML LDO_AMF_RENUNCIA_REC_AUMEN_DES (Lei/Tipo/NºSeq.: "
                           "01234/2014/1/1)" + howToFix,
                           "ERRO 1: Lançamento não encontrado no XML LDO_AMF_RENUNCIA_REC_AUMEN_DES (Lei/Tipo/NºSeq.: "
                           "01234/2014/1/2)" + howToFix}));
    // No file is written even though the fixture writes files that have errors.
    EXPECT_FALSE(exists(Compensations));
}

TEST_F(LdoAnnexLayouts, LiabilitiesMustHoldEveryKind)
{
    ctx.options.filesWithErrors = false;
    // Kinds 1 to 8 without 99 give one entry, naming only the missing kind.
    liabilities({1, 2, 3, 4, 5, 6, 7, 8});
    run("LDO_ARF_PASSIVO_RISCOS");
    EXPECT_EQ(entries(Risks),
              (QStringList{"ERRO 0: LDO Passivo Riscos esta sem lançamento de TIPO \"99\" e é necessário. | " +
                           HowToFixRisks}));
    EXPECT_FALSE(exists(Risks));

    // Adds kind 99 to the eight rows already inserted. The log is cleared so the first run's error
    // is not seen.
    liabilities({99});
    log.clear();
    run("LDO_ARF_PASSIVO_RISCOS");
    EXPECT_TRUE(entries(Risks).isEmpty());
    // All nine kinds come out in ascending order.
    EXPECT_EQ(column(Risks, "TPC_Codigo"), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "99"}));
    expectGolden(Risks);
}

TEST_F(LdoAnnexLayouts, LiabilitiesWithoutRowsLogEveryKind)
{
    // With no rows, one general entry is followed by one entry per required kind, all on row 0.
    run("LDO_ARF_PASSIVO_RISCOS");
    QStringList expected{"ERRO 0: LDO Passivo Riscos esta sem lançamento e é necessário. | " + HowToFixRisks};
    for (const char* kind : {"1", "2", "3", "4", "5", "6", "7", "8", "99"})
        expected << QStringLiteral("ERRO 0: LDO Passivo Riscos esta sem lançamento de TIPO \"%1\" e é necessário. | ")
                            .arg(QLatin1String(kind)) + HowToFixRisks;
    EXPECT_EQ(entries(Risks), expected);
}

} // namespace
