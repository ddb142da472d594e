/*
 * Implements the contribution annexes' helpers and the service that fills and carries their rows.
 * Areas gives each area its column prefix, the name the fill's query echoes back, and the SQL
 * conditions appended to that query for the employer and employee parts. column() turns a prefix
 * and a number from 1 to 8 into a column name. fillMonth sums the month's liquidations per entity,
 * area and part into the annex chain that chainOf names, and saves it at once. carryBalances
 * recomputes openings and closings over the stored months and leaves the save to the caller. Both
 * write through editRowOf, keyed by entity, month and year.
 */
#include "annexes/contributions/Contributions.h"

#include "core/DateRoutines.h"
#include "core/TextRoutines.h"
#include "platform/data/RecordSet.h"
#include "platform/money/Decimal.h"
#include "platform/messages/MessageService.h"
#include "registers/engine/Environment.h"
#include "registers/engine/RegisterDescription.h"

namespace annex::contributions {

// Each condition text begins with its own AND and leading spaces, because fillMonth appends it
// directly after the date range of its query.
const std::array<Area, 4> Areas{{
    {"ED", "EDUCACAO",
     "  AND DESDIS.FUNCAO CONTAINING '12'   AND ((UPPER(DESDIS.TIPO) CONTAINING UPPER('EI')) OR "
     "(UPPER(DESDIS.TIPO) CONTAINING UPPER('EF')) OR (UPPER(DESDIS.TIPO) CONTAINING UPPER('QE')) )",
     "  AND (DESDIS.BALCO = '323206') "},
    {"SA", "SAUDE", "  and DESDIS.FUNCAO CONTAINING '10'   and (UPPER(DESDIS.TIPO) CONTAINING UPPER('SD')) ",
     "  AND (DESDIS.BALCO = '323205') "},
    {"FU", "FUNDEB", "  and DESDIS.FUNCAO CONTAINING '12'   and ((UPPER(DESDIS.TIPO) CONTAINING UPPER('FM')) ) ",
     "  AND (DESDIS.BALCO = '323207') "},
    {"DE", "DEMAIS", "  and ((NOT DESDIS.FUNCAO CONTAINING '10') AND (NOT DESDIS.FUNCAO CONTAINING '12')) ",
     "  AND ((DESDIS.BALCO = '323208') OR (DESDIS.BALCO = '323209'))"},
}};

namespace {

// The register the service reads and writes: the annex's chain, shared with
// its entry window.
const reg::RegisterDescription& chainOf(Annex annex)
{
    // These are function-local statics, so every call for the same annex returns the same
    // description object, and m_environment.dataFor is always handed the same chain.
    static const reg::RegisterDescription vii{.chain = "CdsVII", .table = "ZEVAZ_ANX_VII"};
    static const reg::RegisterDescription viii{.chain = "CdsVIII", .table = "ZEVAZ_ANX_VIII"};
    // Any value other than Annex::VII selects annex VIII.
    return annex == Annex::VII ? vii : viii;
}

// An entity code as the database compares it: the number when the text is
// one (the text itself otherwise, which the database then refuses).
Value entityValue(const QString& entity)
{
    bool ok = false;
    // The text is trimmed before conversion, so " 12 " becomes the integer 12, while "12a" stays
    // as the trimmed text.
    const qlonglong n = entity.trimmed().toLongLong(&ok);
    return ok ? Value(std::int64_t(n)) : Value(entity.trimmed());
}

Decimal amountOf(const data::RecordSet& rows, const QString& field)
{
    return rows.value(field).asDecimal();
}

// The row of the entity, month and year in the annex's record set, in edit
// state; appended when there is none.
void editRowOf(data::RecordSet& rows, const Value& entity, const QString& month, const QString& year)
{
    // The three key fields are passed as one semicolon-separated list, with their values in the
    // same order.
    if (rows.locate(QStringLiteral("ENTIDADE;MES;ANO"), {entity, Value(month), Value(year)}))
        rows.edit();
    else
        rows.append();
    // The key fields are written on both paths, so an appended row gets its key and a located row
    // keeps the same values.
    rows.setValue(QStringLiteral("ENTIDADE"), entity);
    rows.setValue(QStringLiteral("MES"), Value(month));
    rows.setValue(QStringLiteral("ANO"), Value(year));
}

} // namespace

Annex annexNamed(const QString& type)
{
    // Only the exact upper-case "VII" matches, so "vii" or an empty text gives annex VIII.
    return type == QLatin1String("VII") ? Annex::VII : Annex::VIII;
}

QString annexName(Annex annex)
{
    return annex == Annex::VII ? QStringLiteral("VII") : QStringLiteral("VIII");
}

QString annexTable(Annex annex)
{
    return chainOf(annex).table;
}

QString annexChain(Annex annex)
{
    return chainOf(annex).chain;
}

QString expenseElement(Annex annex)
{
    return annex == Annex::VII ? QStringLiteral("3.1.91.13") : QStringLiteral("3.1.90.13");
}

QString column(const Area& area, int value)
{
    // For example, prefix "DE" with value 8 gives "DE_VALOR8". The number is not range-checked.
    return QString::fromLatin1(area.prefix) + QStringLiteral("_VALOR") + QString::number(value);
}

QStringList criteriaLines(Annex annex)
{
    return {
        QStringLiteral("*** Critérios do Cálculo ***"),
        QStringLiteral("Categoria da Despesa: ") + expenseElement(annex),
        QStringLiteral("(Patronal) - Critérios para a Educação"),
        QStringLiteral("Função: 12; Tipos: EI,EF,QE"),
        QString(),
        QStringLiteral("(Patronal) - Critérios para a Saúde"),
        QStringLiteral("Função: 10; Tipos: SD"),
        QString(),
        QStringLiteral("(Patronal) - Critérios para o Fundeb"),
        QStringLiteral("Função: 12; Tipos: FM"),
        QString(),
        QStringLiteral("(Servidor) - Critérios para a Educação"),
        QStringLiteral("Plano KORV: 323206"),
        QString(),
        QStringLiteral("(Servidor) - Critérios para a Saúde"),
        QStringLiteral("Plano KORV: 323205"),
        QString(),
        QStringLiteral("(Servidor) - Critérios para o Fundeb"),
        QStringLiteral("Plano KORV: 323207"),
        QString(),
        QStringLiteral("(Servidor) - Critérios para Demais"),
        QStringLiteral("Plano KORV: 323208,323209"),
    };
}

QString criteriaMessage(Annex annex)
{
    // The lines, including the empty separator lines, are joined with a single '\r', so each blank
    // line shows as a double break.
    return criteriaLines(annex).join(QLatin1Char('\r'));
}

QString ContributionService::fiscalYear()
{
    const auto row = m_environment.queries().firstRow(QStringLiteral("SELECT MEXER FROM CADCLI"));
    // With no CADCLI row the year is empty, and the date literals built from it in fillMonth carry
    // no year.
    return row ? row->value(0).asText().trimmed() : QString();
}

bool ContributionService::fillMonth(Annex annex, const QString& entity, const QString& month)
{
    const QString year = fiscalYear();
    // strZero pads the month to two digits, for example "3" becomes "03". This same text is used
    // both in the date literals and as the MES key of the row.
    const QString m = strZero(2, month);
    // Day.month.year literals; a month outside 01..12 gives a date the
    // database refuses, and the fill stops there with nothing saved.
    const QString firstDay = QStringLiteral("01.") + m + QLatin1Char('.') + year;
    const QString lastDay = lastDayText(m, year) + QLatin1Char('.') + m + QLatin1Char('.') + year;
    const QString element = expenseElement(annex);

    data::RecordSet entities;
    // A blank or whitespace-only entity loads every company row, so the fill covers all entities
    // of TABEMPRESA.
    if (entity.trimmed().isEmpty())
        m_environment.loadRows(entities, QStringLiteral("SELECT * FROM TABEMPRESA "));
    else
        m_environment.loadRows(entities, QStringLiteral("SELECT * FROM TABEMPRESA  WHERE  EMPRESA = ? "),
                               {entityValue(entity)});

    reg::RegisterData& annexData = m_environment.dataFor(chainOf(annex));
    // The chain is reopened before editing, so the fill starts from a fresh load of the chain.
    annexData.reopen();
    data::RecordSet& rows = annexData.recordSet();

    for (int e = 0; e < entities.recordCount(); ++e) {
        const Value code = entities.value(e, QStringLiteral("EMPRESA"));
        for (const Area& area : Areas) {
            // Each entity gets eight passes, one per area and part. Each pass runs its own query
            // and writes only four columns of the same row.
            for (const bool employer : {true, false}) {
                // The area name is selected as a literal column, so the query echoes it back in
                // DESCRICAO. The sums are coalesced to 0 when no liquidation matches.
                const QString sql = QStringLiteral("SELECT   '") + QString::fromLatin1(area.name)
                    + QStringLiteral("' AS DESCRICAO, "
                                     "  Coalesce(Sum(V.VADEM),0) AS VALORLIQUI, "
                                     "  Coalesce(Sum(V.VAPAG),0) AS VALORPAGOS  "
                                     " FROM "
                                     "  VIEWLIQ AS V "
                                     "  INNER JOIN DESPES ON DESPES.PKEMP = V.PKEMP "
                                     "  INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                                     " WHERE "
                                     "  DESDIS.EMPRESA = ? "
                                     "  and V.DATAE >= '")
                    + firstDay + QStringLiteral("' ") + QStringLiteral("  and V.DATAE <= '") + lastDay
                    + QStringLiteral("' ")
                    + QString::fromUtf8(employer ? area.employerCondition : area.employeeCondition)
                    + (employer ? QStringLiteral("  AND COALESCE(DESPES.CATEC,DESPES.CATEC_ANT) CONTAINING '") + element
                                      + QStringLiteral("' ")
                                : QStringLiteral("  AND DESDIS.Extra = 'S' "));
                data::RecordSet sums;
                m_environment.loadRows(sums, sql, {code});
                sums.first();
                // The row is located or appended and put in edit state on every pass, even when
                // the check below writes nothing. The key columns are therefore still set and
                // posted.
                editRowOf(rows, code, m, year);
                QString description = sums.value(QStringLiteral("DESCRICAO")).asText();
                description.remove(QLatin1Char(' '));
                // Spaces are removed before the comparison with the plain area name. The columns
                // are written only when the query returned its echoed name.
                if (description == QLatin1String(area.name)) {
                    // The employer part uses columns 1 to 4 and the employee part columns 5 to 8.
                    // For example, FUNDEB's employee pass writes FU_VALOR5 = 0, FU_VALOR6 =
                    // liquidated, FU_VALOR7 = paid and FU_VALOR8 = 0.
                    const int first = employer ? 1 : 5;
                    // The fill always zeroes the opening and the closing; carryBalances is what
                    // recomputes them.
                    rows.setValue(column(area, first), Value(Decimal(0, 2)));
                    rows.setValue(column(area, first + 1), Value(amountOf(sums, QStringLiteral("VALORLIQUI"))));
                    rows.setValue(column(area, first + 2), Value(amountOf(sums, QStringLiteral("VALORPAGOS"))));
                    rows.setValue(column(area, first + 3), Value(Decimal(0, 2)));
                }
                rows.post();
            }
        }
    }

    // The rows are saved together; a refused change undoes them all.
    const int refused = annexData.save();
    // A non-zero count of refused changes shows the error box and reopens the chain, dropping the
    // fill's edits, then returns false without the success message.
    if (refused != 0) {
        msg::box(QStringLiteral("Erro ao Gravar o Registro!"), QStringLiteral("Erro"), msg::Icon::Error);
        annexData.reopen();
        return false;
    }
    // The message repeats the entity and month exactly as passed in, so a blank entity shows as an
    // empty text before the slash.
    msg::showMessage(QStringLiteral("Preenchimento Automático da Entidade/Periodo: ") + entity + QLatin1Char('/') + month
                     + QStringLiteral(" Efetuado com Sucesso!"));
    return true;
}

void ContributionService::carryBalances(Annex annex, const QString& entity, const QString& year)
{
    data::RecordSet months;
    m_environment.loadRows(months,
                           QStringLiteral("SELECT * FROM ") + annexTable(annex)
                               + QStringLiteral("  WHERE ENTIDADE = ?   AND ANO = ? ORDER BY MES "),
                           {entityValue(entity), Value(year.trimmed())});
    // This chain is not reopened here, so the edits go into whatever the chain currently holds.
    data::RecordSet& rows = m_environment.dataFor(chainOf(annex)).recordSet();

    // These are the running balances, one per area and in the same order as Areas. If the first
    // stored month is not 01, that month opens with default-constructed amounts.
    std::array<Decimal, Areas.size()> employer{};
    std::array<Decimal, Areas.size()> employee{};
    for (months.first(); !months.eof(); months.next()) {
        const QString month = months.value(QStringLiteral("MES")).asText();
        // Month 01 resets the running balances from its own stored openings. Every later month
        // then inherits the previous closing.
        if (month == QLatin1String("01")) {
            for (std::size_t a = 0; a < Areas.size(); ++a) {
                employer[a] = amountOf(months, column(Areas[a], 1));
                employee[a] = amountOf(months, column(Areas[a], 5));
            }
        }
        editRowOf(rows, months.value(QStringLiteral("ENTIDADE")), month, months.value(QStringLiteral("ANO")).asText());
        for (std::size_t a = 0; a < Areas.size(); ++a) {
            const Area& area = Areas[a];
            rows.setValue(column(area, 1), Value(employer[a].rescaled(2)));
            rows.setValue(column(area, 5), Value(employee[a].rescaled(2)));
            // Opening plus the second value minus the third gives the closing. For example, an
            // opening of 100.00 with 50.00 liquidated and 30.00 paid over closes at 120.00, and
            // the next stored month opens at 120.00.
            employer[a] = employer[a] + amountOf(months, column(area, 2)) - amountOf(months, column(area, 3));
            employee[a] = employee[a] + amountOf(months, column(area, 6)) - amountOf(months, column(area, 7));
            // The closing is written after the running value has been updated, so column 4 (and
            // column 8) equal the next month's opening.
            rows.setValue(column(area, 4), Value(employer[a].rescaled(2)));
            rows.setValue(column(area, 8), Value(employee[a].rescaled(2)));
        }
        // Only posted into the chain. The caller must save it.
        rows.post();
    }
}

} // namespace annex::contributions
