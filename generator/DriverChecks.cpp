/*
 * Runs the generation driver's database checks. Each function prepares one statement on the given
 * connection, reads its rows and closes the query. It then returns plain values (deduction
 * prefixes, client record, entity codes, totals) or a message for the caller to show.
 * checkResourceSources and checkOrganCodes instead log their findings as errors at row 0 through
 * the LayoutMachinery, under a layout file they set. Totals from the accounts module and the
 * journal are rescaled to two decimals so the caller can compare them exactly; the mismatch texts
 * show both with the regional "#,##0.00" mask.
 */
#include "generator/DriverChecks.h"

#include "core/TextRoutines.h"
#include "generator/LayoutMachinery.h"
#include "generator/RunContext.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/os/FileLookup.h"
#include "platform/text/Regional.h"

#include <QSet>

namespace gen::prechecks {

namespace {

// Returns the first column of the first row, or a null Value when the statement yields no row; the
// query is closed before the value is returned.
Value scalar(db::Connection& connection, const QString& sql, const QList<Value>& params = {})
{
    db::Query query(connection);
    query.prepare(sql);
    query.execute(params);
    const Value v = query.next() ? query.value(0) : Value();
    query.close();
    return v;
}

Decimal amount(const Value& v)
{
    return v.isNull() ? Decimal() : v.asDecimal().rescaled(2);
}

// Formats with thousands grouping and two decimals as the regional settings write them.
QString totalText(const Decimal& d)
{
    return regional().formatFloat(QStringLiteral("#,##0.00"), d);
}

// Lines are separated by '\r', and a rule of 75 dashes closes the block after the journal total.
QString totalsBlock(const QString& heading, const Totals& t)
{
    return heading + QStringLiteral("\rMÓDULO CONTAS           = ") + totalText(t.accounts)
        + QStringLiteral("\rMÓDULO DIÁRIO-APLIC = ") + totalText(t.journal) + QLatin1Char('\r')
        + QString(75, QLatin1Char('-'));
}

// toLongLong answers 0 for text that is not a whole number, so such an entity queries EMPRESA = 0.
std::int64_t entityNumber(const QString& entity)
{
    return std::int64_t(entity.toLongLong());
}

} // namespace

// ---------------------------------------------------------------- start of the run

DeductionPrefixes deductionPrefixes(db::Connection& connection)
{
    db::Query query(connection);
    // A null codre_ref counts as revenue prefix "95"; each distinct prefix is one row.
    query.prepare(QStringLiteral("select distinct Coalesce(SUBSTRING(A.codre_ref FROM 1 FOR 2), '95') AS \"REC\" "
                                 "from recorc_deducoes a order by codre"));
    query.execute();
    DeductionPrefixes prefixes;
    bool any = false;
    while (query.next()) {
        any = true;
        const QString rec = sourceText(query.value(0));
        // The first two rows fill first and second, and each later row only counts. Rows "11",
        // "17", "95" give first "11", second "17", surplus 1.
        if (prefixes.first.isEmpty())
            prefixes.first = rec;
        else if (prefixes.second.isEmpty())
            prefixes.second = rec;
        else
            ++prefixes.surplus;
    }
    query.close();
    // No rows at all give first "95" and leave second empty.
    if (!any)
        prefixes.first = QStringLiteral("95");
    return prefixes;
}

ClientRecord clientRecord(db::Connection& connection)
{
    db::Query query(connection);
    // Only the first row of CADCLI is read; with no row both fields stay empty.
    query.prepare(QStringLiteral("SELECT MEXER, ZEVAZ_NIVELDETALHA FROM CADCLI"));
    query.execute();
    ClientRecord record;
    if (query.next()) {
        // The year is trimmed here, the detail level is not; the driver trims it when it tests for
        // empty.
        record.year = sourceText(query.value(0)).trimmed();
        record.detailLevel = sourceText(query.value(1));
    }
    query.close();
    return record;
}

QString missingDetailLevelText()
{
    return QStringLiteral("Nivel de Detalhamento não informado!\rEntre no menu \"Configurações > Gerais\" e informe!!!");
}

EntityCodes entityCodes(db::Connection& connection, const QString& entity)
{
    db::Query query(connection);
    // COALESCE turns a null court code into 0; with no matching entity both codes stay empty.
    query.prepare(QStringLiteral("SELECT COALESCE(COD_TCE,0) AS CODTCE, Tipo FROM TABEMPRESA WHERE EMPRESA = ?"));
    query.execute({Value(entityNumber(entity))});
    EntityCodes codes;
    if (query.next()) {
        codes.codTce = sourceText(query.value(0)).trimmed();
        codes.entityType = sourceText(query.value(1)).trimmed();
    }
    query.close();
    return codes;
}

// ---------------------------------------------------------------- accounts against the journal

Totals revenueTotals(db::Connection& connection, const QDate& first, const QDate& last, const QString& entity)
{
    // Both statements take the same three placeholders in the same order: first date, last date,
    // entity.
    const QList<Value> params{first, last, Value(entityNumber(entity))};
    Totals t;
    // SUM over no matching rows is null, which amount turns into a default Decimal.
    t.accounts = amount(scalar(connection,
                               QStringLiteral("SELECT SUM(VAREC) TOTAL FROM RECEIT "
                                              "INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA "
                                              "WHERE RECEIT.DTLAN >= ? AND RECEIT.DTLAN <= ? "
                                              "AND RECDIS.EXTRA = 'N' AND RECDIS.EMPRESA = ?"),
                               params));
    // The journal side is credits minus debits of accounts starting with 4 or 9. For example,
    // credits 1,000.00 and debits 250.00 give 750.00; COALESCE keeps a period with no entries at a
    // number.
    t.journal = amount(scalar(connection,
                              QStringLiteral("SELECT COALESCE(SUM(CREDI), 0) - COALESCE(SUM(DEBIT), 0) TOTAL "
                                             "FROM CONDIA_TCE WHERE DATAE >= ? AND DATAE <= ? "
                                             "AND (BALCO LIKE '4%' OR BALCO LIKE '9%') "
                                             "AND IE NOT IN ('33','34') AND UG = ?"),
                              params));
    return t;
}

Totals expenseTotals(db::Connection& connection, const QDate& first, const QDate& last, const QString& entity)
{
    const QList<Value> params{first, last, Value(entityNumber(entity))};
    Totals t;
    t.accounts = amount(scalar(connection,
                               QStringLiteral("SELECT SUM(DESPES.VADEM) TOTAL FROM DESPES "
                                              "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                                              "WHERE DESPES.DATAE >= ? AND DESPES.DATAE <= ? "
                                              "AND DESDIS.EXTRA = 'N' AND DESPES.TPEM IN ('OR','GL','ES','AD','AN') "
                                              "AND DESPES.VADEM <> 0 AND DESDIS.EMPRESA = ?"),
                               params));
    // Only credits of accounts starting 82221 count, and entries of IE 1, 2, 33 and 34 are left
    // out. There is no COALESCE, so no rows gives a null sum.
    t.journal = amount(scalar(connection,
                              QStringLiteral("SELECT SUM(CREDI) TOTAL FROM CONDIA_TCE "
                                             "WHERE DATAE >= ? AND DATAE <= ? AND BALCO LIKE '82221%' "
                                             "AND IE NOT IN ('33','34', '1', '2') AND UG = ?"),
                              params));
    return t;
}

QString revenueMismatchText(const Totals& totals)
{
    // The explanation comes first, then a blank line, then the block with both totals.
    return QStringLiteral("Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\r"
                          "Efetue novamente no diário razão os lançamentos de rotina do periodo!\r\r")
        + totalsBlock(QStringLiteral("-----------TOTAL ORÇAMENTÁRIO DE RECEITAS------------------"), totals);
}

QString expenseMismatchText(const Totals& totals)
{
    return QStringLiteral("Despesas orçamentárias (OR,GL,ES,AD,AN) lançadas no periodo não estão atualizadas no "
                          "diário Razão. \rEfetue novamente no diário razão os lançamentos de rotina do periodo!\r\r")
        + totalsBlock(QStringLiteral("-----------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-------"), totals);
}

// ---------------------------------------------------------------- carried-over commitments

std::optional<QString> carriedOverCommitments(db::Connection& connection)
{
    // One reading of the carried-over commitments for the three classifications;
    // the first classification in this order that misses in any of them is told.
    // "STARTING WITH" selects the accounts beginning with 3211 as the first four
    // characters compared would, and lets the allocations lead the join.
    static const char* const headings[] = {
        "Existem Empenhos de Restos à Pagar sem a Unidade/Executora ou Orçamentária do Exercício Anterior!!!",
        "Existem Empenhos de Restos à Pagar sem a Categoria Econômica do Exercício Anterior!!!",
        "Existem Empenhos de Restos à Pagar sem a Funcional do Exercício Anterior!!!",
    };
    db::Query query(connection);
    query.prepare(QStringLiteral("SELECT A.NEMPG, A.CODLO_ANT, A.CATEC_ANT, A.CFPRO_ANT FROM DESPES A "
                                 "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                                 "WHERE B.BALCO STARTING WITH '3211' "
                                 "AND (A.CODLO_ANT IS NULL OR A.CATEC_ANT IS NULL OR A.CFPRO_ANT IS NULL) "
                                 "ORDER BY A.NEMPG"));
    query.execute();
    // numbers[i] collects the commitments whose column 1 + i (CODLO_ANT, CATEC_ANT, CFPRO_ANT) is
    // null, so a commitment missing two classifications lands in two lists.
    QStringList numbers[3];
    while (query.next())
        for (int i = 0; i < 3; ++i)
            if (query.isNull(1 + i))
                numbers[i].append(sourceText(query.value(0)));
    query.close();
    // If commitment 12 misses only CODLO_ANT and 10 misses only CATEC_ANT, the message uses the
    // first heading and lists only "12"; 10 is told on a later run once 12 is fixed.
    for (int i = 0; i < 3; ++i)
        if (!numbers[i].isEmpty())
            return QString::fromUtf8(headings[i]) + QStringLiteral("\r\rEmpenhos => ")
                + numbers[i].join(QStringLiteral(", "))
                + QStringLiteral("\r\rVerifique os Empenhos listados e verifique tambem em Configurações > Restos à "
                                 "Pagar, se esta parametrizado!!!");
    return std::nullopt;
}

// ---------------------------------------------------------------- resource sources

namespace {

// COALESCE turns a null column into '', so a null on one side still compares unequal to a filled
// value instead of the comparison being unknown.
QString sourcePart(const QString& alias, const QString& column)
{
    return QStringLiteral("COALESCE(CAST(%1.%2 AS VARCHAR(10)), '')").arg(alias, column);
}

QString paddedSource(const QString& alias)
{
    // Pads the FONRO text to six characters with zeros, e.g. 100 becomes "000100".
    return QStringLiteral("LPAD(%1, 6, '0')").arg(sourcePart(alias, QStringLiteral("FONRO")));
}

// Budget against execution for one pair of tables.
QString budgetAgainstExecution(const QString& type, const QString& budget, const QString& execution)
{
    // One inequality per source column; a record shows when any of the four differs. Because of
    // the inner join, a record present in only one of the two tables never shows.
    QStringList differs;
    for (const char* c : {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"})
        differs.append(sourcePart(QStringLiteral("O"), QLatin1String(c)) + QStringLiteral(" <> ")
                       + sourcePart(QStringLiteral("D"), QLatin1String(c)));
    // Result columns are TIPO, FICHA and FONTE ("induso.grupo.codigo.000100"), read by
    // checkResourceSources as values 0, 1 and 2.
    return QStringLiteral("SELECT '%1' AS TIPO, O.FICHA AS FICHA, %2 || '.' || %3 || '.' || %4 || '.' || %5 AS FONTE "
                          "FROM %6 O INNER JOIN %7 D ON D.FICHA = O.FICHA WHERE %8")
        .arg(type, sourcePart(QStringLiteral("O"), QStringLiteral("FONINDUSO")),
             sourcePart(QStringLiteral("O"), QStringLiteral("FONGRUPO")),
             sourcePart(QStringLiteral("O"), QStringLiteral("FONCODIGO")), paddedSource(QStringLiteral("O")), budget,
             execution, differs.join(QStringLiteral(" OR ")));
}

// One part of the sources of the chosen entity.
QString entitySources(const QString& type, const QString& from, const QString& commitment, const QString& record,
                      const QString& alias, const QString& where)
{
    // Each part holds one '?' for the entity, so the caller passes one entity value per part. The
    // `where` text follows that condition and must start with " AND". Columns 4 to 7 hold the four
    // source codes, with FONRO padded to six digits.
    return QStringLiteral("SELECT '%1' AS TIPO, %2.EMPRESA AS EMPRESA, CAST(%3 AS VARCHAR(20)) AS EMPENHO, "
                          "CAST(%4 AS VARCHAR(20)) AS FICHA, %5 AS DRIDS_CODIGO, %6 AS DRGRP_CODIGO, "
                          "%7 AS DRESP_CODIGO, %8 AS DESTREC_CODIGO FROM %9 WHERE %2.EMPRESA = ?%10")
        .arg(type, alias, commitment, record, sourcePart(alias, QStringLiteral("FONINDUSO")),
             sourcePart(alias, QStringLiteral("FONGRUPO")), sourcePart(alias, QStringLiteral("FONCODIGO")),
             paddedSource(alias), from, where);
}

// The codes of one court table for the fiscal year.
class CourtTable {
public:
    CourtTable(LayoutMachinery& m, const QString& name, const QString& column)
    {
        // Only rows whose trimmed EXERCICIO equals the run's year are kept.
        const SourceRows rows = m.standardFile(name);
        const int year = rows.requireIndex(QStringLiteral("EXERCICIO"));
        const int code = rows.requireIndex(column);
        for (int r = 0; r < rows.count(); ++r) {
            if (sourceText(rows.value(r, year)).trimmed() != m.run().year)
                continue;
            const Value& v = rows.value(r, code);
            // Once any kept code is stored as an integer, contains also matches by number.
            m_integer = m_integer || v.kind() == Value::Kind::Int;
            m_codes.insert(sourceText(v));
        }
    }
    bool contains(const QString& code) const
    {
        // Exact text match first; otherwise, for integer tables, " 0012" is trimmed and read as
        // 12, and "12" is looked up.
        if (m_codes.contains(code))
            return true;
        bool ok = false;
        const qint64 n = code.trimmed().toLongLong(&ok);
        return m_integer && ok && m_codes.contains(QString::number(n));
    }

private:
    QSet<QString> m_codes;
    bool m_integer = false;
};

} // namespace

void checkResourceSources(LayoutMachinery& m)
{
    // The shared remedy for every finding of part b.
    const QString howToFix = QStringLiteral("Verifique a Fonte de Recurso da Ficha respeitando a tabela padrão do APLIC.");
    db::Connection& connection = m.connection();

    // a. The budget against the execution, for every entity.
    {
        db::Query query(connection);
        // Both comparisons in one statement, ordered by record type and then by record number.
        query.prepare(budgetAgainstExecution(QStringLiteral("Ficha de DESPESA"), QStringLiteral("DESORC"),
                                             QStringLiteral("DESDIS"))
                      + QStringLiteral(" UNION ALL ")
                      + budgetAgainstExecution(QStringLiteral("Ficha de RECEITA"), QStringLiteral("RECORC"),
                                               QStringLiteral("RECDIS"))
                      + QStringLiteral(" ORDER BY 1, 2"));
        query.execute();
        // Part a's findings go under "FONTE DE RECURSO".
        m.setLayoutFile(QStringLiteral("FONTE DE RECURSO"));
        while (query.next()) {
            const QString type = rTrim(sourceText(query.value(0)));
            // The message names the budget's source (value 2) and the record number (value 1).
            m.logError(QStringLiteral("A Fonte de Recurso \"(") + sourceText(query.value(2)) + QStringLiteral(")\" da ")
                           + type
                           + QStringLiteral(" no Orçamento está diferente da execução (Contas). Ficha: \"")
                           + sourceText(query.value(1)) + QLatin1Char('"'),
                       QStringLiteral("Entre no Modulo Orçamento ou no Modulo Contas e iguale as fontes de recurso."), 0);
        }
        query.close();
    }

    // b. The sources of the chosen entity against the court's tables.
    m.setLayoutFile(QStringLiteral("TODOS"));
    // Only the IDUSO file's presence is tested; without it part b is skipped and the layout file
    // is cleared.
    if (findFileCaseInsensitive(m.run().standardFilesFolder, QStringLiteral("DESTINACAO_RECURSO_IDUSO.xml")).isEmpty()) {
        m.setLayoutFile(QString());
        return;
    }
    // Each table is read once, before the query, and looked up per row.
    const CourtTable uses(m, QStringLiteral("DESTINACAO_RECURSO_IDUSO"), QStringLiteral("DRIDS_CODIGO"));
    const CourtTable groups(m, QStringLiteral("DESTINACAO_RECURSO_GRUPO"), QStringLiteral("DRGRP_CODIGO"));
    const CourtTable specifics(m, QStringLiteral("DESTINACAO_RECURSO_ESPECIFIC"), QStringLiteral("DRESP_CODIGO"));
    const CourtTable destinations(m, QStringLiteral("DESTINACAO_RECURSO"), QStringLiteral("DESTREC_CODIGO"));

    // Parts with no commitment get a null EMPENHO, cast to VARCHAR(20) like the others.
    const QString null = QStringLiteral("NULL");
    const QString sql =
        entitySources(QStringLiteral("Empenho de Restos a Pagar no Contas"),
                      QStringLiteral("DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA"), QStringLiteral("A.NEMPG"),
                      QStringLiteral("A.FICHA"), QStringLiteral("B"),
                      QStringLiteral(" AND A.VADEM > 0 AND B.EXTRA = 'S' AND B.BALCO LIKE '3211%'"))
        + QStringLiteral(" UNION ALL ")
        + entitySources(QStringLiteral("Ficha de DESPESA no Contas"), QStringLiteral("DESDIS B"), null,
                        QStringLiteral("B.FICHA"), QStringLiteral("B"), QStringLiteral(" AND COALESCE(B.EXTRA, 'N') = 'N'"))
        + QStringLiteral(" UNION ALL ")
        + entitySources(QStringLiteral("Ficha de RECEITA no Contas"), QStringLiteral("RECDIS B"), null,
                        QStringLiteral("B.FICHA"), QStringLiteral("B"), QStringLiteral(" AND COALESCE(B.EXTRA, 'N') = 'N'"))
        + QStringLiteral(" UNION ALL ")
        + entitySources(QStringLiteral("Ficha de DESPESA no Orçamento"), QStringLiteral("DESORC B"), null,
                        QStringLiteral("B.FICHA"), QStringLiteral("B"), QString())
        + QStringLiteral(" UNION ALL ")
        + entitySources(QStringLiteral("Ficha de RECEITA no Orçamento"), QStringLiteral("RECORC B"), null,
                        QStringLiteral("B.FICHA"), QStringLiteral("B"), QString())
        + QStringLiteral(" UNION ALL ")
        + entitySources(QStringLiteral("Conta Corrente"), QStringLiteral("DESCON B"), null, QStringLiteral("B.CONTAC"),
                        QStringLiteral("B"), QString())
        + QStringLiteral(" ORDER BY 1, 2, 3");
    const Value entity(entityNumber(m.run().entity));

    db::Query query(connection);
    query.prepare(sql);
    // One entity value for each of the six parts' placeholders.
    query.execute({entity, entity, entity, entity, entity, entity});
    struct Court {
        const CourtTable& table;
        const char* label;
        int column;
        bool skip999999;
    };
    // Column indexes 4 to 7 follow entitySources's column order; only the destination accepts
    // "999999" without a lookup.
    const Court courts[] = {{uses, "O IDUSO", 4, false},
                            {groups, "O GRUPO", 5, false},
                            {specifics, "O CODIGO", 6, false},
                            {destinations, "O CODIGO", 7, true}};
    while (query.next()) {
        const QString type = rTrim(sourceText(query.value(0)));
        const QString commitment = sourceText(query.value(2)).trimmed();
        const QString record = sourceText(query.value(3)).trimmed();
        // Carried-over commitments name both the commitment and its record; other rows only the
        // record, e.g. "Ficha de DESPESA no Contas: 15".
        const QString prefix = type.startsWith(QLatin1String("Empenho de Restos"))
            ? type + QStringLiteral(": Empenho: ") + commitment + QStringLiteral(" - Ficha: ") + record
            : type + QStringLiteral(": ") + record;
        // Codes are checked in the order use, group, specific code, destination.
        for (const Court& court : courts) {
            const QString code = sourceText(query.value(court.column));
            // The comparison uses the code as read, untrimmed.
            if (court.skip999999 && code == QLatin1String("999999"))
                continue;
            const QString label = QString::fromUtf8(court.label);
            if (code.trimmed().isEmpty()) {
                m.logError(label + QStringLiteral(" da Fonte de Recurso não foi informado. ") + prefix, howToFix, 0);
                // The first empty or unknown code logs one error and ends that row's checks, so
                // each row yields at most one error.
                break;
            }
            if (!court.table.contains(code)) {
                m.logError(label + QStringLiteral(" (") + code
                               + QStringLiteral(") da Fonte de Recurso não foi encontrado nas Tabela de Bancos do Aplic. ")
                               + prefix,
                           howToFix, 0);
                break;
            }
        }
    }
    query.close();
    m.setLayoutFile(QString());
}

// ---------------------------------------------------------------- organ codes

void checkOrganCodes(LayoutMachinery& m)
{
    db::Query query(m.connection());
    // Two kinds of findings in one statement: organ codes that occur more than once, and codes
    // longer than two characters. Both leave out names containing EXTRA and PODER 99.
    query.prepare(QStringLiteral(
        "SELECT   'REPETIDO' AS TIPO,   ORGAO,   COUNT(*) FROM   TABORGAO WHERE   upper(NOME) NOT LIKE '%EXTRA%'   "
        "AND PODER <> 99 GROUP BY 1,2   HAVING COUNT(*) > 1  UNION ALL  SELECT   'INVÁLIDO (Máximo 3 caracteres)' AS "
        "TIPO,   ORGAO AS ORGAO,   COUNT(*) FROM   TABORGAO WHERE   UPPER(NOME) NOT LIKE '%EXTRA%'   AND PODER <> 99   "
        "and char_length(ORGAO) > 2 GROUP BY   1,2 "));
    query.execute();
    bool any = false;
    while (query.next()) {
        // The layout file is set only when the first finding arrives; the driver clears it after
        // this check.
        if (!any)
            m.setLayoutFile(QStringLiteral("TODOS"));
        any = true;
        // The organ code comes first, then the trimmed kind, e.g. "Orgão: 05 REPETIDO.".
        m.logError(QStringLiteral("Existem códigos de orgãos repetidos ou inválidos. Orgão: ") + sourceText(query.value(1))
                       + QLatin1Char(' ') + rTrim(sourceText(query.value(0))) + QLatin1Char('.'),
                   QStringLiteral("Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"), 0);
    }
    query.close();
}

// ---------------------------------------------------------------- stops of the producer phase

std::optional<QString> openingBalanceMismatch(db::Connection& connection)
{
    db::Query query(connection);
    // Only the opening entries (IE = 1) are summed, cast to two decimals.
    query.prepare(QStringLiteral("SELECT CAST(SUM(DEBIT) AS NUMERIC(18,2)) AS DEBIT, CAST(SUM(CREDI) AS NUMERIC(18,2)) "
                                 "AS CREDI FROM CONDIA_TCE WHERE IE = 1"));
    query.execute();
    Decimal debit, credit;
    if (query.next()) {
        debit = amount(query.value(0));
        credit = amount(query.value(1));
    }
    query.close();
    // With no rows, or with both sums null, both stay default Decimals and count as equal, so no
    // message is returned.
    if (debit == credit)
        return std::nullopt;
    return QStringLiteral("Totais de Débito e Crédito da Abertura do Diário Aplic não confere!!!\r"
                          "Entre no Diário Aplic > Lançamento Inicial > Manutenção e verfifique!!!");
}

bool hasUnapportionedPayments(db::Connection& connection, int month, int year)
{
    db::Query query(connection);
    // Payment orders with COMP 'S' and no apportionment row, paid in the given year from January
    // up to the given month; month 3 covers January to March.
    query.prepare(QStringLiteral("SELECT ORDPAG.ORDPG FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG=ORDPAG.ORDPG "
                                 "WHERE RP.ID IS NULL AND ORDPAG.COMP='S' AND EXTRACT(MONTH FROM ORDPAG.DTPAG) <= ? "
                                 "AND EXTRACT(YEAR FROM ORDPAG.DTPAG) = ?"));
    query.execute({Value(month), Value(year)});
    // Only existence matters, so the first row decides.
    const bool any = query.next();
    query.close();
    return any;
}

QString unapportionedPaymentsText()
{
    return QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!\r"
                          "Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - "
                          "\"6-Efetuar Rateio dos cheques p/ empenhos\"");
}

} // namespace gen::prechecks
