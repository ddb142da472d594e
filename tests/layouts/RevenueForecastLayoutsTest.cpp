// The revenue forecast on a small seeded database: the files of both
// producers in the planning load and in the monthly load of May 2015, their
// logs, and the errors of codes and deductions the court does not know.

#include "tests/layouts/LayoutRunSupport.h"

#include <QFile>

using namespace layouttest;

namespace {

const QStringList Producers{"PREVISAO_RECEITA_NOVO", "PREVISAO_RECEITA"};
const QString File = QStringLiteral("PREVISAO_RECEITA.XML");

// The court codes the fixture knows (1.3.2.5.01.00.00 is left out).
const char* const RevenueForecastCourtCodes[] = {
    "1.0.0.0.00.00.00", "1.1.0.0.00.00.00", "1.1.1.0.00.00.00", "1.1.1.2.00.00.00", "1.1.1.2.04.00.00",
    "1.1.1.2.04.31.00", "1.1.1.3.00.00.00", "1.1.1.3.05.00.00", "1.1.2.0.00.00.00", "1.1.2.1.00.00.00",
    "1.1.2.1.99.00.00", "1.3.0.0.00.00.00", "1.3.2.0.00.00.00", "1.3.2.5.00.00.00", "1.7.0.0.00.00.00",
    "1.7.2.0.00.00.00", "1.7.2.2.00.00.00", "1.7.2.2.01.00.00", "1.7.2.2.01.01.00", "1.7.2.2.01.02.00",
    "9.0.0.0.00.00.00", "9.5.0.0.00.00.00", "9.5.1.0.00.00.00", "9.5.1.7.00.00.00", "9.5.1.7.22.00.00",
    "9.5.1.7.22.01.00", "9.5.1.7.22.01.01", "9.6.0.0.00.00.00", "9.6.1.0.00.00.00", "9.6.1.1.00.00.00",
    "9.6.1.1.12.00.00",
};

// The ancestors of a court code at levels 1..7, as the start-up fills N1..N7.
QList<Value> levelsOf(const QString& court)
{
    const QStringList groups = court.split('.');
    int level = 1;
    for (int i = 0; i < groups.size(); ++i)
        if (groups[i].toInt() != 0)
            level = i + 1;
    QList<Value> out;
    for (int k = 1; k <= 7; ++k) {
        QStringList g = groups;
        for (int i = std::min(k, level); i < g.size(); ++i)
            g[i].fill('0');
        out << g.join('.');
    }
    return out;
}

class RevenueForecastLayouts : public LayoutRun {
protected:
    RevenueForecastLayouts()
        : LayoutRun("revenue-forecast-layouts", Producers)
    {
        ctx.deductionPrefix1 = "95";
        ctx.deductionPrefix2 = "96";
        writeCourtRevenueCodes(ctx.standardFilesFolder, RevenueForecastCourtCodes);

        db.exec("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('000100', 'RECURSOS ORDINÁRIOS')");
        db.exec("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('999999', 'OUTRAS FONTES DE RECURSOS')");

        // code, court code (null: the code itself), valid
        revenue("1112.04.31.00", "1.1.1.2.04.31.00");
        revenue("1113.05.00.00", "1.1.1.3.05.00.00");
        revenue("1121.99.00.00", "1.1.2.1.99.00.00");
        revenue("1722.01.01.00", "1.7.2.2.01.01.00");
        revenue("1722.01.02.00", "1.7.2.2.01.02.00");
        revenue("1999.00.00.00", "1.9.9.9.00.00.00", "N");
        revenue("9517.21.01.02", "9.5.1.7.21.01.02");

        // FICHA, EMPRESA, CODRE, TOTOR, FONINDUSO, FONGRUPO, FONCODIGO, FONRO; forecast of the year and of May
        allocation(1, 1, "1112.04.31.00", "100.00", "0", "1", "00", "100", "100.00", "10.00");
        allocation(2, 1, "1113.05.00.00", "200.01", "0", "1", "00", "999999", "200.00", "20.00");
        allocation(3, 1, "1121.99.00.00", "30.00", "0", "1", "00", "100", "30.00", "3.00");
        // Without destination, and with destination 0: the same key in the file.
        allocation(4, 1, "1722.01.01.00", "500.00", "0", "1", "02", Value(), "500.00", "-50.00");
        allocation(5, 1, "1722.01.02.00", "70.00", "0", "1", "02", "0", "70.00", "7.00");
        allocation(6, 1, "9517.21.01.02", "80.00", "0", "1", "00", "100", "80.00", "8.00");
        allocation(7, 1, "1999.00.00.00", "5.00", "0", "1", "00", "100", "5.00", "5.00");
        budget(8, 2, "1112.04.31.00", "999.00", "100");

        // FICHA, CODRE, CODRE_REF, COD_TCE, VALOR
        deduction(4, "9517.22.01.01", "9517.22.01.01", "9517.22.01.01", "100.00");
        deduction(1, "9611.12.00.00", "9611.12.00.00", "9611.12.00.00", "20.00");
        deduction(8, "9517.12.04.31", "9517.12.04.31", "9517.12.04.31", "300.00");
    }

    void revenue(const char* code, const char* court, const char* valid = "S")
    {
        db.exec("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, N1, N2, N3, N4, N5, N6, N7) "
                "VALUES (?, 'Receita', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                QList<Value>{code, code, valid} + levelsOf(QString::fromLatin1(court)));
    }
    void budget(int allocationNumber, int entity, const char* code, const char* total, const Value& destination,
                const char* use = "0", const char* group = "1", const char* detail = "00")
    {
        db.exec("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR, FONINDUSO, FONGRUPO, FONCODIGO, FONRO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {allocationNumber, entity, code, *Decimal::parse(QString::fromLatin1(total)), use, group, detail, destination});
    }
    // A budget line and the forecast of its code: the year's, May's, and the
    // rest in January.
    void allocation(int allocationNumber, int entity, const char* code, const char* total, const char* use, const char* group,
                    const char* detail, const Value& destination, const char* year, const char* may)
    {
        budget(allocationNumber, entity, code, total, destination, use, group, detail);
        const Decimal y = *Decimal::parse(QString::fromLatin1(year));
        const Decimal m = *Decimal::parse(QString::fromLatin1(may));
        db.exec("INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VMAIO) VALUES (?, ?, ?, ?)", {code, y, y - m, m});
    }
    void deduction(int allocationNumber, const char* code, const char* reference, const Value& court, const char* value)
    {
        db.exec("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, CODRE_REF, COD_TCE, VALOR) VALUES (?, ?, ?, ?, ?)",
                {allocationNumber, code, reference, court, *Decimal::parse(QString::fromLatin1(value))});
    }

    void planning()
    {
        ctx.load = gen::LoadType::Planning;
        ctx.loadTypeLabel = QString::fromUtf8("PEÇAS DE PLANEJAMENTO");
        ctx.monthCode = "00";
        ctx.dayCode = "00";
    }

    // The file's rows as "code month amount kind use group detail destination other".
    QStringList rows()
    {
        QStringList out;
        const QStringList names{"ESPRC_Codigo",  "PVRC_MesReferencia", "PVRC_Valor",     "PVRC_TipoPrevisao",
                                "DRIDS_Codigo",  "DRGRP_Codigo",       "DRESP_Codigo",   "DESTREC_Codigo",
                                "DESTREC_OUTRO"};
        QList<QStringList> columns;
        for (const QString& n : names)
            columns << column(File, n);
        for (int r = 0; r < columns[0].size(); ++r) {
            QStringList cells;
            for (const QStringList& c : columns)
                cells << c[r];
            out << cells.join(' ').trimmed();
        }
        return out;
    }

    // Runs the producer and keeps its file under its own name for the golden comparison.
    void runAs(const QString& producer, const QString& golden)
    {
        run(producer);
        QFile::remove(outputPath(golden));
        ASSERT_TRUE(QFile::copy(outputPath(File), outputPath(golden)));
        expectGolden(golden);
    }
};

const char* const Divergence = "Receitas orçamentárias lançadas no periodo esta divergentes com a receita.";

TEST_F(RevenueForecastLayouts, PlanningFileOfTheNewRevenueVersion)
{
    planning();
    runAs("PREVISAO_RECEITA_NOVO", "PREVISAO_RECEITA_NOVO_PLANEJAMENTO.XML");

    const QStringList r = rows();
    // IRRF reaches each of its levels with its 100.00 on its source (with 1121.99 at the first two).
    for (const char* level : {"1.0.0.0.00.00.00", "1.1.0.0.00.00.00"})
        EXPECT_TRUE(r.contains(QString::fromLatin1(level) + " 00 130.00 1 0 1 00 000100")) << level;
    for (const char* level : {"1.1.1.0.00.00.00", "1.1.1.2.00.00.00", "1.1.1.2.04.00.00", "1.1.1.2.04.31.00"})
        EXPECT_TRUE(r.contains(QString::fromLatin1(level) + " 00 100.00 1 0 1 00 000100")) << level;
    // Destination 999999 carries its description; deductions of both prefixes are there.
    EXPECT_TRUE(r.contains("1.1.1.3.05.00.00 00 200.00 1 0 1 00 999999 OUTRAS FONTES DE RECURSOS"));
    EXPECT_TRUE(r.contains("9.5.1.7.22.01.01 00 100.00 1 0 1 02 000000"));
    EXPECT_TRUE(r.contains("9.6.1.1.12.00.00 00 20.00 1 0 1 00 000100"));
    // No code of a deduction prefix, not valid or of another entity's deduction.
    EXPECT_TRUE(r.filter("9.5.1.7.21").isEmpty());
    EXPECT_TRUE(r.filter("1.9.9.9").isEmpty());
    EXPECT_TRUE(r.filter("9.5.1.7.12").isEmpty());
    // Without destination and with destination 0: the first row of each shared level is kept.
    EXPECT_TRUE(r.contains("1.7.2.2.01.00.00 00 500.00 1 0 1 02 000000"));
    EXPECT_TRUE(r.filter("1.7.2.2.01.00.00 00 70.00").isEmpty());
    EXPECT_EQ(view.droppedCaption, "5 Conta Ignorada duplicada - Conta: 1.7.2.2.01.00.00");

    // ISS is forecast 0.01 below its budget: every level that holds it
    // differs (the first is logged, the log counts the others as repeated);
    // the deductions (9) are not compared.
    const QStringList e = entries(File);
    ASSERT_EQ(e.size(), 1) << gentest::lines(e);
    EXPECT_TRUE(e[0].endsWith(QString::fromUtf8(Divergence) + " | Receita = 1.0.0.0.00.00.00 - PREV. RECEITA = 200,00 "
                              "- RECEITA ORÇAM. = 200,01")) << gentest::lines(e);
    EXPECT_EQ(log.ignoredCount(), 4);
}

TEST_F(RevenueForecastLayouts, MonthlyFileOfTheNewRevenueVersion)
{
    runAs("PREVISAO_RECEITA_NOVO", "PREVISAO_RECEITA_NOVO_MENSAL.XML");

    const QStringList r = rows();
    // The negative forecast of May is written positive with kind 3, the others with kind 2.
    EXPECT_TRUE(r.contains("1.7.2.2.01.01.00 05 50.00 3 0 1 02 000000"));
    EXPECT_TRUE(r.contains("1.7.2.2.01.00.00 05 50.00 3 0 1 02 000000"));
    EXPECT_TRUE(r.contains("1.7.2.2.01.00.00 05 7.00 2 0 1 02 000000"));
    EXPECT_TRUE(r.contains("1.1.1.2.04.31.00 05 10.00 2 0 1 00 000100"));
    // The deductions keep the forecast of the year.
    EXPECT_TRUE(r.contains("9.5.1.7.22.01.01 05 100.00 2 0 1 02 000000"));
    // No budget comparison outside the planning load.
    EXPECT_TRUE(entries(File).isEmpty()) << gentest::lines(entries(File));
}

TEST_F(RevenueForecastLayouts, FilesOfTheEarlierRevenueVersion)
{
    planning();
    runAs("PREVISAO_RECEITA", "PREVISAO_RECEITA_PLANEJAMENTO.XML");
    QStringList r = rows();
    // 1121.99 is reported at level 4 only: its level 5 becomes 1121.00, a key already written.
    EXPECT_TRUE(r.contains("1.1.2.1.00.00.00 00 30.00 1 0 1 00 000100"));
    EXPECT_TRUE(r.filter("1.1.2.1.99").isEmpty());
    EXPECT_EQ(view.droppedCaption, "6 Conta Ignorada duplicada - Conta: 1.7.2.2.01.00.00");
    EXPECT_TRUE(r.contains("1.1.1.2.04.31.00 00 100.00 1 0 1 00 000100"));
    EXPECT_TRUE(r.contains("9.6.1.1.12.00.00 00 20.00 1 0 1 00 000100"));
    EXPECT_EQ(entries(File).filter(Divergence).size(), 1) << gentest::lines(entries(File));
    EXPECT_EQ(log.ignoredCount(), 4);

    log.clear();
    ctx = gentest::monthlyContext(folder);
    ctx.options.filesWithErrors = true;
    ctx.deductionPrefix1 = "95";
    ctx.deductionPrefix2 = "96";
    runAs("PREVISAO_RECEITA", "PREVISAO_RECEITA_MENSAL.XML");
    r = rows();
    EXPECT_TRUE(r.contains("1.7.2.2.01.01.00 05 50.00 3 0 1 02 000000"));
    EXPECT_TRUE(r.contains("1.1.2.1.00.00.00 05 3.00 2 0 1 00 000100"));
    EXPECT_TRUE(entries(File).isEmpty()) << gentest::lines(entries(File));
}

// Codes the court does not know are named (VAZIO when empty or beginning
// with "0") and still written; a deduction without court code is reported
// once, whichever prefix it has; no forecast at all is an error of its own.
TEST_F(RevenueForecastLayouts, CodesAndDeductionsTheCourtDoesNotKnow)
{
    const QString unknown = "Cód. Receita \"%1\"  não foi parametrizado ou não é valido de acordo com os padrões do "
                            "APLIC. | Tente parametriza-la em Configurações > Receitas > Aba Deduções. Verifique as "
                            "contas de dedução desta tela, ou verifique o código de receita no contas.";
    db.exec("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, N1, N2, N3, N4, N5, N6, N7) VALUES "
            "('1325.01.00.00', 'Juros', '1325.01.00.00', 'S', '1.0.0.0.00.00.00', '1.3.0.0.00.00.00', "
            "'1.3.2.0.00.00.00', '1.3.2.5.00.00.00', '1.3.2.5.01.00.00', '1.3.2.5.01.00.00', '1.3.2.5.01.00.00')");
    db.exec("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO) VALUES ('1114.00.00.00', 'Sem níveis', "
            "'0114.00.00.00', 'S')");
    allocation(9, 1, "1325.01.00.00", "10.00", "0", "1", "00", "100", "10.00", "1.00");
    allocation(10, 1, "1114.00.00.00", "1.00", "0", "1", "00", "100", "1.00", "1.00");
    for (const char* prefix : {"95", "96"}) {
        SCOPED_TRACE(prefix);
        db.exec("DELETE FROM RECORC_DEDUCOES WHERE COD_TCE IS NULL");
        const QString code = QString::fromLatin1(prefix) + "17.13.05.00";
        deduction(2, code.toLatin1().constData(), code.toLatin1().constData(), Value(), "40.00");
        for (const QString& producer : Producers) {
            SCOPED_TRACE(producer.toStdString());
            log.clear();
            run(producer);
            const QStringList e = entries(File);
            EXPECT_EQ(e.filter("A Receita de Deduções").size(), 1) << gentest::lines(e);
            EXPECT_TRUE(e.contains("ERRO 0: A Receita de Deduções \"" + code
                                   + "\" esta sem parametrização e é necessário. | Configurações > Receitas > Aba "
                                     "Receitas de Dedução"));
            EXPECT_TRUE(e.contains("ERRO 0: " + unknown.arg("VAZIO"))) << gentest::lines(e);
            const QString missing = producer == "PREVISAO_RECEITA" ? "1325.01" : "1.3.2.5.01.00.00";
            EXPECT_TRUE(e.contains("ERRO 0: " + unknown.arg(missing))) << gentest::lines(e);
            EXPECT_TRUE(rows().contains("1.3.2.5.01.00.00 05 1.00 2 0 1 00 000100"));
        }
    }

    // The deductions alone are rows of the file: both gone, nothing is forecast.
    db.exec("DELETE FROM PREREC");
    db.exec("DELETE FROM RECORC_DEDUCOES");
    for (const QString& producer : Producers) {
        log.clear();
        run(producer);
        EXPECT_TRUE(entries(File).contains("ERRO 0: Previsão de Receita esta sem lançamento e é necessário. | "
                                           "Orçamento > Cronograma > Previsão de Arrecadação"))
            << gentest::lines(entries(File));
    }
}

} // namespace
