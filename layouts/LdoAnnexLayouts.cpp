// Annexes of the budget-guidelines law (LDO) sent with the planning load: the
// fiscal targets, the revenue waivers and expense increases with their
// compensation measures, and the contingent liabilities. Every record names
// the guidelines' law: the number of the first new law of the LDO module as
// five digits, "/" and its year.
//
// The revenue waivers live in the side file LDORENUNCIA.XML of the year data
// folder; the compensations are checked against the waivers file written
// just before in the same run.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/NumberWithYear.h"
#include "platform/os/FileLookup.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

#include <QFileInfo>

namespace gen {
namespace {

const LoadSet PlanningOnly{LoadType::Planning};
const StateKey<QString> LawText;
const StateKey<int> LawRow;
const QString WaiversLayout = QStringLiteral("LDO_AMF_RENUNCIA_REC_AUMEN_DES");
const QString NoInformation = QStringLiteral("SEM INFORMAÇÃO");

// ---------------------------------------------------------------- the guidelines' law

struct GuidelinesLaw {
    bool found = false;
    QString number;
    QString year;
};

// The first new law of the LDO module (in the order it was registered).
GuidelinesLaw guidelinesLaw(LayoutMachinery& m)
{
    const SourceRows rows = SourceRows::fetch(
        m.connection(), QStringLiteral("SELECT LEI, EXTRACT(YEAR FROM DTLEI) AS ANOLEI FROM PPA_CADASTRO "
                                       "WHERE MODULO = 'LDO' AND TIPO_LANC = 'NV' ORDER BY CODLEI"));
    if (rows.count() == 0)
        return {};
    return {true, sourceText(rows.value(0, 0)), sourceText(rows.value(0, 1))};
}

// The law text of the targets annex: the number's digits read as an integer.
// A number without digits gives no law text, as no law does; nor does a law
// without the year of its date (no number is made up of the number alone).
QString targetsLawText(const GuidelinesLaw& law)
{
    const QString digits = onlyDigits(law.number);
    if (!hasNumberAndYear(digits, law.year))
        return {};
    return intZero(5, digits.right(18).toLongLong()) + QLatin1Char('/') + law.year;
}

// The law text of the other annexes: the number as five characters; none
// without a digit in the number or without the year.
QString lawText(const GuidelinesLaw& law)
{
    return numberWithYear(5, law.number, law.year);
}

// Keeps the law text (and the law query's row number, which the log shows)
// in the run state. A law with a number but without the date its year comes
// from is logged: its rows then name no law.
void keepLaw(LayoutMachinery& m, RunState& s, QString (*form)(const GuidelinesLaw&))
{
    const GuidelinesLaw law = guidelinesLaw(m);
    s[LawText] = form(law);
    s[LawRow] = law.found ? 1 : 0;
    if (law.found && !onlyDigits(law.number).isEmpty() && allTrim(law.year).isEmpty())
        m.logError(incompleteNumberDescription(QStringLiteral("Número da Lei da LDO"),
                                               QStringLiteral("Lei: ") + law.number + QStringLiteral(", Ano: ")),
                   QStringLiteral("LDO > Lei da LDO > Campo Lei e Data da Lei"), 1);
}

ValueFn lawColumn()
{
    return [](const Row& r) { return Value(r.state()[LawText]); };
}

// The side file of the revenue waivers, when it is in the year data folder.
std::optional<SourceRows> waiversFile(LayoutMachinery& m)
{
    const QString path = findFileCaseInsensitive(m.run().dataFolder, QStringLiteral("LDORENUNCIA.XML"));
    if (path.isEmpty())
        return std::nullopt;
    return m.readPacket(path);
}

// ---------------------------------------------------------------- LDO_AMF_META_FISCAL

// The records of a table's value columns (`amounts`, the first written as
// column `firstColumn`) for the lines 1 to 5, line by line: line n from the
// row of code n, zero without it. A table without rows for the year gives
// zeros, `columnByColumn` then appending them column by column.
void addLines(LayoutMachinery& m, const QString& sql, const QStringList& amounts, int firstColumn,
              bool columnByColumn, std::vector<std::vector<Value>>& records)
{
    const SourceRows rows = SourceRows::fetch(m.connection(), sql);
    const Value zero(Decimal(0, 2));
    if (rows.count() == 0 && columnByColumn) {
        for (int k = 0; k < amounts.size(); ++k)
            for (int line = 1; line <= 5; ++line)
                records.push_back({Value(line), Value(firstColumn + k), zero});
        return;
    }
    const int code = rows.requireIndex(QStringLiteral("COD"));
    for (int line = 1; line <= 5; ++line) {
        int found = -1;
        for (int r = 0; r < rows.count() && found < 0; ++r)
            if (rows.value(r, code).asInt() == line)
                found = r;
        for (int k = 0; k < amounts.size(); ++k) {
            const Value amount = found < 0 ? Value() : rows.value(found, rows.requireIndex(amounts[k]));
            records.push_back({Value(line), Value(firstColumn + k), amount.isNull() ? zero : amount});
        }
    }
}

// Five lines of the columns 1 to 6 (the targets), then of the columns 7 to 9
// (the comparison with earlier years), from the fiscal year's rows.
std::optional<SourceRows> fiscalTargetRows(LayoutMachinery& m, RunState& s)
{
    keepLaw(m, s, targetsLawText);
    const QString year = sql::quotedStr(m.run().year);
    std::vector<std::vector<Value>> records;
    addLines(m,
             QStringLiteral("SELECT LM.COD, LM.VCRRA, LM.VCSTA, LM.VCRRB, LM.VCSTB, LM.VCRRC, LM.VCSTC "
                            "FROM LDO_META LM WHERE LM.ANO = %1 ORDER BY LM.COD")
                 .arg(year),
             {"VCRRA", "VCSTA", "VCRRB", "VCSTB", "VCRRC", "VCSTC"}, 1, false, records);
    addLines(m,
             QStringLiteral("SELECT LC.COD, LC.VANO3, LC.VANO2, LC.VANO1 FROM LDO_COMPARADA LC WHERE LC.ANO = %1 "
                            "ORDER BY LC.COD")
                 .arg(year),
             {"VANO3", "VANO2", "VANO1"}, 7, true, records);
    return SourceRows({"LINHA", "COLUNA", "VALOR"}, std::move(records));
}

const LayoutDescription FiscalTargetAnnexLayout{
    .name = "LDO_AMF_META_FISCAL",
    .sources = {{.loads = PlanningOnly, .entityFilter = false, .rows = fiscalTargetRows,
                 .memo = QStringLiteral(" Metas Fiscais e Comparação com os Exercícios Anteriores ")}},
    .columns = {
        {"LEI_Numero", text(10), raw(), lawColumn()},
        {"TMF_Codigo", integer(), raw(), col("LINHA")},
        {"TVMF_Codigo", integer(), raw(), col("COLUNA")},
        {"LAMF_Valor", text(17), asAmount(), col("VALOR")},
    },
};

// ---------------------------------------------------------------- LDO_AMF_RENUNCIA_REC_AUMEN_DES

// The waivers of the side file (type 1, numbered by their row in the file),
// one "SEM INFORMAÇÃO" record of type 1 when there is none, and always one of
// type 2 (expense increases).
std::optional<SourceRows> waiverRows(LayoutMachinery& m, RunState& s)
{
    keepLaw(m, s, lawText);
    std::vector<std::vector<Value>> records;
    if (const std::optional<SourceRows> file = waiversFile(m)) {
        const int amount = file->requireIndex(QStringLiteral("vano1"));
        const int tax = file->requireIndex(QStringLiteral("TRIBUTO"));
        for (int r = 0; r < file->count(); ++r)
            records.push_back({Value(1), Value(r + 1), file->value(r, amount), file->value(r, tax)});
    }
    if (records.empty())
        records.push_back({Value(1), Value(1), Value(Decimal(0, 2)), Value(NoInformation)});
    records.push_back({Value(2), Value(1), Value(Decimal(0, 2)), Value(NoInformation)});
    return SourceRows({"TIPO", "SEQUENCIAL", "VALOR", "DESCRICAO"}, std::move(records));
}

const LayoutDescription RevenueWaiverExpenseIncreaseLayout{
    .name = "LDO_AMF_RENUNCIA_REC_AUMEN_DES",
    .sources = {{.loads = PlanningOnly, .entityFilter = false, .rows = waiverRows,
                 .memo = QStringLiteral(" Os Resultados estão em XML de Lançamento MANUAL ")}},
    .columns = {
        {"LEI_Numero", text(10), raw(), lawColumn()},
        {"LAMFRRAD_Tipo", integer(), raw(), col("TIPO")},
        {"LAMFRRAD_NumSequencial", integer(), raw(), col("SEQUENCIAL")},
        {"LAMFRRAD_Valor", text(17), asAmount(), col("VALOR")},
        {"LAMFRRAD_Descricao", text(255), col("DESCRICAO")},
    },
};

// ---------------------------------------------------------------- LDO_AMF_COMPENSACAO

const StateKey<std::optional<SourceRows>> WrittenWaivers;

// The waivers of the side file, none without it; the waivers file of this
// run is kept for the rows' search (none when it was not written).
std::optional<SourceRows> compensationRows(LayoutMachinery& m, RunState& s)
{
    keepLaw(m, s, lawText);
    std::optional<SourceRows> file = waiversFile(m);
    if (!file)
        return SourceRows({"vano1", "TRIBUTO", "COMPE"}, {});
    if (QFileInfo::exists(m.run().outputFolder() + WaiversLayout + QStringLiteral(".XML")))
        s[WrittenWaivers] = m.readLayoutFile(WaiversLayout);
    return file;
}

// Whether this run's waivers file holds the row's waiver.
bool waiverWritten(const Row& r)
{
    const std::optional<SourceRows>& written = r.state()[WrittenWaivers];
    if (!written)
        return false;
    const int law = written->requireIndex(QStringLiteral("LEI_Numero"));
    const int type = written->requireIndex(QStringLiteral("LAMFRRAD_Tipo"));
    const int sequence = written->requireIndex(QStringLiteral("lamfrrad_numSequencial"));
    const QString lawText = r.state()[LawText];
    for (int w = 0; w < written->count(); ++w)
        if (sourceText(written->value(w, law)) == lawText && written->value(w, type).asInt() == 1
            && written->value(w, sequence).asInt() == r.recNo())
            return true;
    return false;
}

// The compensation amount: a number field by its value, a text as a
// Brazilian amount ("1.500,50"); none when it holds no digit.
std::optional<Decimal> compensationAmount(const Value& compensationValue)
{
    if (compensationValue.kind() == Value::Kind::Int || compensationValue.kind() == Value::Kind::Decimal || compensationValue.kind() == Value::Kind::Float)
        return compensationValue.asDecimal();
    const QString text = compensationValue.asText();
    if (onlyDigits(text).isEmpty())
        return std::nullopt;
    QString amount;
    for (const QChar c : text)
        if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.'))
            amount += c;
    return Decimal::parse(amount, QLatin1Char(','), QLatin1Char('.'));
}

RowAction compensation(Row& r)
{
    LayoutMachinery& m = r.machinery();
    const int lawRow = r.state()[LawRow];
    if (!waiverWritten(r)) {
        m.addLogEntry(LogStatus::Error,
                      QStringLiteral("Lançamento não encontrado no XML LDO_AMF_RENUNCIA_REC_AUMEN_DES (Lei/Tipo/NºSeq.: ")
                          + r.state()[LawText] + QStringLiteral("/1") + QLatin1Char('/')
                          + QString::number(r.recNo()) + QLatin1Char(')'),
                      QStringLiteral("Gere os 2 XMLS juntos para tentar resolver o problema. Verifique tambem se foi "
                                     "lançado os registros no sistema de PPA/LDO."),
                      lawRow);
        return RowAction::Skip;
    }
    const std::optional<Decimal> amount = compensationAmount(r.value(QStringLiteral("COMPE")));
    if (!amount)
        m.addLogEntry(LogStatus::Error,
                      QStringLiteral("O conteúdo do campo \"COMPENSAÇÃO\" deve ser preenchido ou maior que zero"),
                      QStringLiteral("Módulo PPA/LDO > Programas LDO > Dig. Anexos > Aba Renuncia Receitas > Campo "
                                     "Compensação"),
                      lawRow);
    r.set(QStringLiteral("Compensacao"), amount ? Value(*amount) : Value());
    return RowAction::Keep;
}

const LayoutDescription RevenueWaiverCompensationLayout{
    .name = "LDO_AMF_COMPENSACAO",
    .sources = {{.loads = PlanningOnly, .entityFilter = false, .rows = compensationRows,
                 .memo = QStringLiteral(" Os Resultados estão em XML de Lançamento MANUAL ")}},
    .steps = {Step::routine(compensation)},
    .columns = {
        {"LEI_Numero", text(10), raw(), lawColumn()},
        {"LAMFRRAD_Tipo", integer(), raw(), constant(QStringLiteral("1"))},
        {"LAMFRRAD_NumSequencial", integer(), raw(), [](const Row& r) { return Value(r.recNo()); }},
        {"LAMFC_NumSequencial", integer(), raw(), [](const Row& r) { return Value(r.recNo()); }},
        {"LAMFC_Valor", text(17), asAmount(), derived("Compensacao")},
        {"LAMFC_Descricao", text(255), col("TRIBUTO")},
    },
};

// ---------------------------------------------------------------- LDO_ARF_PASSIVO_RISCOS

const QString LdoRisksMenu = QStringLiteral("Menu Configurações > Lançto. Manual > 13.00 LDO - Passivo/Riscos");
const StateKey<QStringList> KindsSeen;

// The liability kind: empty without one.
Value liabilityKind(const Row& r)
{
    if (r.isEmpty(QStringLiteral("TIPO")))
        return Value(QString());
    return Value(formatValue(FormatKind::Integer, r.value(QStringLiteral("TIPO")), 0, {}));
}

RowAction noteKind(Row& r)
{
    const QString kind = liabilityKind(r).asText();
    if (!kind.isEmpty())
        r.state()[KindsSeen] << kind;
    return RowAction::Keep;
}

// One check per required kind, searched in the kinds seen joined by ",".
std::vector<FinalCheck> requiredKinds()
{
    std::vector<FinalCheck> checks;
    for (const char* kind : {"1", "2", "3", "4", "5", "6", "7", "8", "99"}) {
        const QString k = QString::fromLatin1(kind);
        checks.push_back({LogStatus::Error,
                          [k](const RunState& s, const RunContext&) {
                              return !onebased::occursIn(k, s[KindsSeen].join(QLatin1Char(',')));
                          },
                          QStringLiteral("LDO Passivo Riscos esta sem lançamento de TIPO \"") + k
                              + QStringLiteral("\" e é necessário."),
                          LdoRisksMenu});
    }
    return checks;
}

const LayoutDescription ContingentLiabilityRiskLayout{
    .name = "LDO_ARF_PASSIVO_RISCOS",
    .sources = {{.loads = PlanningOnly,
                 .sql = [](const RunContext&) {
                     return QStringLiteral("SELECT LEI, TIPO, PASSIVO, VALOR, PROVIDENCIA FROM ZEVAZ_LDORISCO "
                                           "ORDER BY CODIGO");
                 },
                 .entityFilter = false}},
    .whenEmpty = Check{LogStatus::Error, {}, "LDO Passivo Riscos esta sem lançamento e é necessário.", LdoRisksMenu, At::NoRow},
    .steps = {Step::routine(noteKind)},
    .columns = {
        {"LEI_Numero", text(10), raw(), lawColumn()},
        {"TPC_Codigo", integer(), asInteger(), liabilityKind},
        {"LARFPR_DescricaoPassivo", text(255), col("PASSIVO")},
        {"LARFPR_Valor", text(17), asAmount(), col("VALOR")},
        {"LARFPR_DescricaoProvidencias", text(255), col("PROVIDENCIA")},
    },
    .afterLoop = requiredKinds(),
    .hooks = {.beforeQuery = [](LayoutMachinery& m, RunState& s) { keepLaw(m, s, lawText); }},
};

const bool registered = registerLayouts(
    {&FiscalTargetAnnexLayout, &RevenueWaiverExpenseIncreaseLayout, &RevenueWaiverCompensationLayout, &ContingentLiabilityRiskLayout});

} // namespace
} // namespace gen
