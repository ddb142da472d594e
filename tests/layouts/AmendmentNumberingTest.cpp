// The amendment numbering of contracts and agreements: the numbers built from
// a row's values, and the amendment the SQL side finds current in a period.

#include "tests/generator/GenerationTestSupport.h"
#include "layouts/AmendmentNumbering.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace gen;
using namespace gen::amendments;

namespace {

// How-to-fix path for the contract findings; the amendment findings extend it with " > Aba
// Aditamentos" (see badHistory and the four-digit-year case).
const QString Menu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 12 - Contratos");

// One table row shared by the contract and agreement tests: the four raw inputs, then the expected
// number, amendment, findings and incomplete finding. Most rows leave incomplete out and so expect
// none; an empty findings list expects no findings.
struct ContractCase {
    const char* name;
    QString number, amendment, year, nature;
    QString expectedNumber, expectedAmendment;
    QList<Finding> findings;
    std::optional<Finding> incomplete = {};
};

// The finding of a number that lacks its year: no number is made of the rest.
Finding incompleteNumber(const QString& name, const QString& parts, const QString& howToFix)
{
    // The text must match the finding the tested functions build, character for character. parts
    // carries the label and its value with the empty year already in it, e.g. "Contrato: 12, Ano:
    // ".
    return {name + " incompleto, sem o número ou sem o ano (" + parts + "). O arquivo não será gerado enquanto este erro não for corrigido.",
            howToFix};
}

} // namespace

TEST(AmendmentNumbering, ContractNumbersFromTheRow)
{
    // Names contract 12 because the row that expects this finding passes number "12".
    const Finding noAmendment{"Para Natureza de Contrato diferente de 1, o Numero do Aditivo do Contratado (Contrato: 12) "
                              "não pode ser vazio",
                              Menu};
    const Finding noNumber{"Para Natureza de Contrato diferente de 1, o Numero do Contrato precisa ser informado.", Menu};
    // Expected only for nature "99", the one contract nature here outside the accepted ones;
    // agreements raise nothing for it.
    const Finding badHistory{"Tipo de Histórico do Aditamento Inválido. (Contrato: 12)", Menu + " > Aba Aditamentos"};
    // Columns: number, amendment, year, nature, expected number, expected amendment. Number "12"
    // with year "2015" becomes "00000000012/2015" (eleven zero-padded digits, "/", year).
    // Amendment "7/16" becomes "00000000007/2016": the short year gains "20".
    const ContractCase cases[] = {
        {"contract without amendments", "12", "00000000000/2015", "2015", "1", "00000000012/2015", "00000000000/2015", {}},
        {"no amendment current", "12", "", "2015", "1", "00000000012/2015", "00000000000/2015", {}},
        // An empty year: the fiscal year stands in for the amendment's, but the
        // contract number is not made of the number alone.
        {"empty year: the fiscal year", "12", "", "", "1", "", "00000000000/2014", {},
         incompleteNumber("Número do Contrato", "Contrato: 12, Ano: ", Menu)},
        {"nature 2 without year", "12", "001/2015", "", "2", "", "00000000001/2015", {},
         incompleteNumber("Número do Contrato", "Contrato: 12, Ano: ", Menu)},
        {"term without a year of four digits", "12", "7", "2015", "2", "00000000012/2015", "", {},
         incompleteNumber("Número do Aditivo do Contrato", "Aditivo: 7, Ano: ", Menu + " > Aba Aditamentos")},
        {"no contract number", "", "", "2015", "1", "", "00000000000/2015", {}},
        {"amendment of nature 2", "12/2015", "001/2015", "2015", "2", "00000000012/2015", "00000000001/2015", {}},
        {"blanks inside the number", " 1 2", "001/2015", "2015", "4", "00000000012/2015", "00000000001/2015", {}},
        // The year of an amendment is what follows "/", whatever comes before.
        {"term of two digits", "12", "01/2015", "2014", "3", "00000000012/2014", "00000000001/2015", {}},
        {"term of four digits", "12", "0001/2015", "2015", "6", "00000000012/2015", "00000000001/2015", {}},
        {"term of one digit, short year", "12", "7/16", "2015", "7", "00000000012/2015", "00000000007/2016", {}},
        {"eleven-digit contract number", "99999999999", "001/2015", "2015", "2", "99999999999/2015",
         "00000000001/2015", {}},
        {"nature 2 without amendment term", "12", "", "2015", "2", "00000000012/2015", "", {noAmendment}},
        {"nature 2 without contract number", "", "001/2015", "2015", "2", "", "", {noNumber}},
        {"invalid history kind", "12", "001/2015", "2015", "99", "00000000012/2015", "00000000001/2015", {badHistory}},
    };
    // The fiscal year "2014" passed last is where the empty-year rows get "00000000000/2014" when
    // no amendment is given.
    for (const ContractCase& c : cases) {
        const ContractNumbers n = contractNumbers(c.number, c.amendment, c.year, c.nature, "2014");
        // Streaming c.name labels each failure with its row, since every row runs inside one test.
        EXPECT_EQ(n.number, c.expectedNumber) << c.name;
        EXPECT_EQ(n.amendment, c.expectedAmendment) << c.name;
        EXPECT_EQ(n.findings, c.findings) << c.name;
        EXPECT_EQ(n.incomplete, c.incomplete) << c.name;
    }
}

// Same table shape as the contract test, but agreementNumbers takes no fiscal year. So the
// "agreement without year" row expects an empty amendment, not one dated with the fiscal year.
TEST(AmendmentNumbering, AgreementNumbersFromTheRow)
{
    const Finding noAmendment{"Para Natureza de Convênio diferente de 1, o Numero do Aditivo do Convênio (Convênio: 3) "
                              "não pode ser vazio",
                              "Módulo Contas > Cadastros Auxiliares > Convênio"};
    const Finding noNumber{"Para Natureza de Convênio diferente de 1, o Numero do Convênio precisa ser informado.",
                           "Módulo Contas > Cadastros Auxiliares > Convênios"};
    // Unlike contracts, nature "99" yields no finding here; the two menu paths in the findings
    // above are expected exactly as written.
    const ContractCase cases[] = {
        {"row without agreement", "", "", "", "1", "", "", {}},
        {"agreement without amendment: the value kept", "3", "00000000000/2014", "2014", "1", "00000000003/2014",
         "00000000000/2014", {}},
        {"amendment of nature 4", "3", "1/2015", "2014", "4", "00000000003/2014", "00000000001/2015", {}},
        {"amendment term of three digits", "3", "002/2016", "2014", "2", "00000000003/2014", "00000000002/2016", {}},
        {"nature 4 without amendment term", "3", "", "2014", "4", "00000000003/2014", "", {noAmendment}},
        {"nature 4 without agreement number", "", "1/2015", "2014", "4", "", "", {noNumber}},
        // Its nature is never "99": no history check.
        {"history kind 99", "3", "1/2015", "2014", "99", "00000000003/2014", "00000000001/2015", {}},
        {"agreement without year", "3", "1/2015", "", "1", "", "", {},
         incompleteNumber("Número do Convênio", "Convênio: 3, Ano: ", "Módulo Contas > Cadastros Auxiliares > Convênios")},
    };
    for (const ContractCase& c : cases) {
        const AgreementNumbers n = agreementNumbers(c.number, c.amendment, c.year, c.nature);
        EXPECT_EQ(n.number, c.expectedNumber) << c.name;
        EXPECT_EQ(n.amendment, c.expectedAmendment) << c.name;
        EXPECT_EQ(n.findings, c.findings) << c.name;
        EXPECT_EQ(n.incomplete, c.incomplete) << c.name;
    }
}

// The SQL side: which amendment is current in the period, and its nature.
class AmendmentSql : public ::testing::Test {
protected:
    // Each test gets its own "amendment-sql" database and a monthly run context writing under a
    // temp directory. ctx decides which period the generated SQL treats as current.
    AmendmentSql()
        : db("amendment-sql")
        , ctx(gentest::monthlyContext(testsupport::tempDir("amendment-sql")))
    {
    }

    // Inserts only code and year; the year defaults to "2015", which the contract without
    // amendments shows as its zero-filled number.
    void contract(const QString& code, const QString& year = "2015")
    {
        db.exec("INSERT INTO CONTRATOS (CODIGO, ANO) VALUES (?, ?)", {code, year});
    }
    // term and history are Values so a test can store NULL. Dates are given as "dd.MM.yyyy" and
    // stored as QDate.
    void amendment(const QString& contract, const Value& term, const QString& launched, const QString& ends,
                   const Value& history)
    {
        db.exec("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, TIPOHIST) VALUES (?, ?, ?, ?, ?)",
                {contract, term, QDate::fromString(launched, "dd.MM.yyyy"), QDate::fromString(ends, "dd.MM.yyyy"), history});
    }

    // "code: number | nature" per row, in code order.
    QStringList rows(const QString& sql)
    {
        // Reads the first three columns of each row. The code is trimmed, and a NULL or empty
        // value leaves nothing between separators, as in "0002:  | 1".
        db::Query q(db.connection());
        q.prepare(sql);
        q.execute();
        QStringList out;
        while (q.next())
            out << q.value(0).asText().trimmed() + ": " + q.value(1).asText() + " | " + q.value(2).asText();
        // Closes the query before returning, so a test can call rows again after changing ctx.
        q.close();
        return out;
    }
    QStringList contracts()
    {
        // The fragment sits between the code column and a final "0". It must therefore supply the
        // term and nature columns and end with a comma; the "0" closes the select list.
        return rows("SELECT CT.CODIGO, " + contractAmendmentSql(ctx) + " 0 FROM CONTRATOS CT ORDER BY CT.CODIGO");
    }

    gentest::TestDb db;
    // Tests change fields of ctx (load here, entity or month elsewhere) before calling contracts()
    // again.
    RunContext ctx;
};

// The monthly context looks at May 2015. 0002's amendment ended in April, so it is not current.
// 0003 has two amendments current in May, and the one launched later (31.05) gives its term and
// nature 6. A kind that is not a digit from 2 to 7, or none at all, gives 99.
TEST_F(AmendmentSql, ContractAmendmentCurrentInThePeriod)
{
    contract("0001");                                                           // no amendment
    contract("0002");
    amendment("0002", Value("001/2015"), "10.02.2015", "30.04.2015", "2 - ACRESCIMO"); // ended before May
    contract("0003");
    amendment("0003", "001/2015", "10.03.2015", "31.12.2015", "2 - ACRESCIMO");
    amendment("0003", "002/2015", "31.05.2015", "31.05.2015", "6 - REEQUILIBRIO");   // the later launch wins
    amendment("0003", "003/2015", "01.06.2015", "31.12.2015", "4 - VALOR E PRAZO");  // launched after May
    contract("0004", "2014");
    amendment("0004", "0001/2015", "15.05.2015", "31.12.2015", "ALTERACAO");   // not a digit from 2 to 7
    contract("0005");
    amendment("0005", Value(), "15.05.2015", "31.12.2015", Value());           // empty term and kind

    EXPECT_EQ(gentest::lines(contracts()), gentest::lines({
                                               "0001: 00000000000/2015 | 1",
                                               "0002:  | 1",
                                               "0003: 002/2015 | 6",
                                               "0004: 0001/2015 | 99",
                                               "0005:  | 99",
                                           }));

    // The initial load looks at January.
    ctx.load = LoadType::Initial;
    // ORDER BY code makes index 2 contract 0003. Checked against January, none of its amendments
    // (all launched from March on) is current, so it falls back to an empty term and nature 1.
    EXPECT_EQ(contracts()[2], "0003:  | 1");
}

// The nature comes from the first character of the kind when one is set. Otherwise it comes from
// the amendment's value and whether its end passes the agreement's DTVENC of 30.06.2015: value and
// later end 4, later end only 3, value and same end 2, neither 5.
TEST_F(AmendmentSql, AgreementNatureFromTheAmendment)
{
    db.exec("INSERT INTO CADCONV (CONVENIO, ANO, DTVENC) VALUES (1, '2014', '30.06.2015')");
    db.exec("INSERT INTO CADCONV (CONVENIO, ANO, DTVENC) VALUES (2, '2014', '30.06.2015')");
    db.exec("INSERT INTO CADCONV (CONVENIO, ANO, DTVENC) VALUES (3, '2014', '30.06.2015')");
    db.exec("INSERT INTO CADCONV (CONVENIO, ANO, DTVENC) VALUES (4, '2014', '30.06.2015')");
    db.exec("INSERT INTO CADCONV (CONVENIO, ANO, DTVENC) VALUES (5, '2014', '30.06.2015')");
    db.exec("INSERT INTO CADCONV (CONVENIO, ANO, DTVENC) VALUES (6, '2014', '30.06.2015')");
    // The term is "<agreement>/2015", so each row's expected term names its own agreement. The
    // default launch of 10.03.2015 keeps the amendment current in May.
    const auto add = [&](int agreement, const Value& history, int value, const QString& ends, const QString& launched = "10.03.2015") {
        db.exec("INSERT INTO CADCONVADITAMENTO (CONVENIO, TERMO, DTLAN, DATAENCERRAMENTO, TIPOHIST, VALOR) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {agreement, QString("%1/2015").arg(agreement), QDate::fromString(launched, "dd.MM.yyyy"),
                 QDate::fromString(ends, "dd.MM.yyyy"), history, Decimal(value, 0)});
    };
    add(1, "7 - OUTRO", 100, "31.12.2015");   // the kind's first character
    add(2, Value(), 100, "31.12.2015");       // value and later end
    add(3, Value(), 0, "31.12.2015");         // later end only
    add(4, Value(), 100, "30.06.2015");       // value, same end
    add(5, Value(), 0, "30.06.2015");         // neither
    add(6, Value(), 100, "31.12.2015", "01.06.2015");   // none current: the agreement itself
    db.exec("INSERT INTO CADCONV (CONVENIO, ANO, DTVENC) VALUES (7, '2015', '30.06.2015')");   // no amendment
    // Agreement 6's only amendment was launched in June, so it and agreement 7 (no amendment) both
    // show the zero-filled number with the agreement's own year and nature 1.
    EXPECT_EQ(gentest::lines(rows("SELECT CV.CONVENIO, " + agreementAmendmentSql(ctx)
                                  + " 0 FROM CADCONV CV ORDER BY CV.CONVENIO")),
              gentest::lines({
                  "1: 1/2015 | 7",
                  "2: 2/2015 | 4",
                  "3: 3/2015 | 3",
                  "4: 4/2015 | 2",
                  "5: 5/2015 | 5",
                  "6: 00000000000/2014 | 1",
                  "7: 00000000000/2015 | 1",
              }));
}
