// Active debt: the inscriptions of tax and non-tax debt, their write-offs and
// their enforcement, from the active-debt registers this program keeps
// (ZEVAZ_INSCDIV*, ZEVAZ_BXDIV*, ZEVAZ_EXECDIV*). Every amount is written under
// the inscription's revenue code and rolled up its levels: seven selects,
// one per level (topDownLevels), joined by UNION ALL. The inscriptions take
// the levels whose last group is not zero, the write-offs and enforcement the
// code and every level whose code differs from the level below.

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/DescriptionLists.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "layouts/RevenueRoutines.h"
#include "platform/text/OneBasedText.h"

namespace gen {
namespace {

using namespace revenues;

const QString NonTaxDebtMenu = QStringLiteral("Módulo ZUV - UZ > Lançamento Manual > Dívida Ativa > NÃO Tributária");

// The revenue code of the inscription, as the accounting notation has it
// (dddd.dd.dd.dd); a code kept with a fifth group reaches the same levels.
QString revenueCodeOf(const QString& inscription)
{
    return QStringLiteral("SUBSTRING(%1.CODRE FROM 1 FOR 13)").arg(inscription);
}

QString whereClause(const QStringList& conditions)
{
    const QString all = allOf(conditions);
    return all.isEmpty() ? QString() : QStringLiteral(" WHERE ") + all;
}

QString groupedBy(int columns)
{
    QStringList numbers;
    for (int c = 1; c <= columns; ++c)
        numbers << QString::number(c);
    return QStringLiteral(" GROUP BY ") + numbers.join(QStringLiteral(", "));
}

// Ordered by the first six columns; the other grouped columns only settle
// the order of rows those six leave equal.
QString orderedBy(int groupedColumns)
{
    QStringList numbers;
    for (int c = 1; c <= groupedColumns; ++c)
        numbers << QString::number(c);
    return QStringLiteral(" ORDER BY ") + numbers.join(QLatin1Char(','));
}

// The inscription's year and month, from its table `inscription`.
QString inscriptionDate(const QString& inscription)
{
    return QStringLiteral("EXTRACT(YEAR FROM %1.DATAINSCRICAO) AS ANOINSCRICAO, "
                          "EXTRACT(MONTH FROM %1.DATAINSCRICAO) AS MESINSCRICAO")
        .arg(inscription);
}

QString levelCode(const QString& code, int width)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(%2)) AS ESPRC_CODIGO").arg(code).arg(width);
}

// The query of one layout: one select per level of the inscription's revenue
// code, joined by UNION ALL. Each select takes the entity and the year and
// month of inscription from the inscription's table, then `beforeCode`, the
// level's code (`codeWidth` wide) and `afterCode` (the other columns and the
// FROM clause), within `period` and the level's condition, grouped by its
// first `groupedColumns` columns.
struct RollUp {
    QString inscription;   // the alias of the inscription's table
    LevelRule rule;
    QString beforeCode;
    int codeWidth;
    QString afterCode;
    int groupedColumns;
};

QString rollUp(const RollUp& q, const QString& period)
{
    const LevelSelect select = [&q, &period](const QString& code, const QString& condition) {
        return QStringLiteral("SELECT %1.EMPRESA, ").arg(q.inscription) + inscriptionDate(q.inscription)
            + QStringLiteral(", ") + q.beforeCode + QStringLiteral(", ") + levelCode(code, q.codeWidth)
            + QStringLiteral(", ") + q.afterCode + whereClause({period, condition}) + groupedBy(q.groupedColumns);
    };
    return unionOf(levelSelects(topDownLevels(revenueCodeOf(q.inscription), q.rule), select), Merge::All)
        + orderedBy(q.groupedColumns);
}

QString inscribedBeforeTheYear(const QString& inscription)
{
    return QStringLiteral("EXTRACT(YEAR FROM %1.DATAINSCRICAO) < (SELECT CADCLI.MEXER FROM CADCLI)").arg(inscription);
}

// ---------------------------------------------------------------- shared per-row values

Derive courtCode()
{
    return Derive{"CodigoReceita", [](Row& r) { return Value(courtRevenueCode(r, r.text("ESPRC_CODIGO"))); }};
}

Derive maskedDebtor()
{
    return Derive{"CPFCNPJ", [](Row& r) { return Value(maskCnpjCpfCei(r.text("INSMF"))); }};
}

Condition noDebtor()
{
    return [](const Row& r) { return r.derivedText(QStringLiteral("CPFCNPJ")).isEmpty(); };
}

// A text with blanks only is written empty.
ValueFn unlessBlank(const char* column)
{
    const QString name = QString::fromLatin1(column);
    return [name](const Row& r) { return r.text(name).trimmed().isEmpty() ? Value(QString()) : r.value(name); };
}

// What a write-off carries by its modality: the law for modalities 1 to 3,
// the reason for 1 to 3 and 7, the charges for 4.
bool modalityIn(const Row& r, const char* modalities)
{
    return onebased::occursIn(r.text("MODALIDADE"), QString::fromLatin1(modalities));
}

ValueFn writeOffLaw()
{
    return [](const Row& r) {
        return Value(modalityIn(r, "1,2,3") ? numberWithYear(5, r.text("LEI_NUMERO"), r.text("ANOLEI")) : QString());
    };
}

// The check of that law: a write-off of modality 1 to 3 without the law's
// number or year is left out.
Check writeOffLawRequired(const QString& howToFix)
{
    return numberPartsRequired(QStringLiteral("Número da Lei da Baixa"), {QStringLiteral("Lei"), QStringLiteral("LEI_NUMERO")},
                               {QStringLiteral("Ano"), QStringLiteral("ANOLEI")}, howToFix,
                               [](const Row& r) { return modalityIn(r, "1,2,3"); });
}

ValueFn writeOffReason()
{
    return [](const Row& r) { return modalityIn(r, "1,2,3,7") ? r.value("MOTIVO") : Value(QString()); };
}

ValueFn writeOffCharges()
{
    return [](const Row& r) {
        return Value(modalityIn(r, "4") ? formatValue(FormatKind::Amount, r.value("VLRENCARGOS"), 17, {}) : QString());
    };
}

// The columns the files begin with: the inscription the row belongs to (its
// year and month, its reference year and its revenue's court code, and for
// tax debt its kind). The non-tax write-off writes the month as read and
// spells these columns out.
const std::vector<Column> TaxInscription{
    {"IDVAT_AnoInscricao", text(4), col("ANOINSCRICAO")},
    {"IDVAT_MesInscricao", text(2), zero("MESINSCRICAO", 2)},
    {"IDVAT_AnoReferencia", text(4), col("ANOREF")},
    {"ESPRC_Codigo", text(16), raw(), derived("CodigoReceita")},
    {"IDVAT_TipoInscricao", text(1), col("TIPO")},
};
const std::vector<Column> NonTaxInscription{
    {"IDVATN_AnoInscricao", text(4), col("ANOINSCRICAO")},
    {"IDVATN_MesInscricao", text(2), zero("MESINSCRICAO", 2)},
    {"IDVATN_AnoReferencia", text(4), col("ANOREF")},
    {"ESPRC_Codigo", text(16), raw(), derived("CodigoReceita")},
};

// ---------------------------------------------------------------- inscriptions

QString inscriptionPeriod(const RunContext& c)
{
    return c.is(LoadType::Monthly) ? inMonth(QStringLiteral("A.DATAINSCRICAO"), c)
                                   : inscribedBeforeTheYear(QStringLiteral("A"));
}

QString taxInscriptionQuery(const RunContext& c)
{
    return rollUp({.inscription = QStringLiteral("A"),
                   .rule = LevelRule::LastGroupNotZero,
                   .beforeCode = QStringLiteral("A.ANOREF, A.TIPO"),
                   .codeWidth = 13,
                   .afterCode = QStringLiteral("SUM(A.VALOR) AS VALOR FROM ZEVAZ_INSCDIVTRIB A"),
                   .groupedColumns = 6},
                  inscriptionPeriod(c));
}

const LayoutDescription TaxActiveDebtInscriptionLayout{
    .name = "INSCRICAO_DIV_ATIVA_TRIBUT",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = taxInscriptionQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {courtCode()},
    .columns = TaxInscription + std::vector<Column>{
        {"IDVAT_Valor", text(17), asAmount(), col("VALOR")},
    },
};

QString nonTaxInscriptionQuery(const RunContext& c)
{
    return rollUp({.inscription = QStringLiteral("A"),
                   .rule = LevelRule::LastGroupNotZero,
                   .beforeCode = QStringLiteral("A.ANOREF"),
                   .codeWidth = 13,
                   .afterCode = QStringLiteral("B.INSMF, A.PROCESSOTCE, A.DESCRICAO, A.CODIGO, SUM(A.VALOR) AS VALOR "
                                               "FROM ZEVAZ_INSCDIVNTRIB A LEFT JOIN DESFOR B ON B.CODIF = A.CODIF"),
                   .groupedColumns = 9},
                  inscriptionPeriod(c));
}

const LayoutDescription NonTaxActiveDebtInscriptionLayout{
    .name = "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = nonTaxInscriptionQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {
        courtCode(),
        maskedDebtor(),
        Check{LogStatus::Error, noDebtor(), "Código do Devedor não pode ser vazio (Código Cadastro:{CODIGO})", NonTaxDebtMenu},
    },
    .columns = NonTaxInscription + std::vector<Column>{
        {"CG_Identificacao", text(20), derived("CPFCNPJ")},
        {"IDVATN_NumSequencial", integer(), asInteger(), col("CODIGO")},
        {"IDVATN_Valor", text(17), asAmount(), col("VALOR")},
        {"IDVATN_NumProcessoTCE", text(14), unlessBlank("PROCESSOTCE")},
        {"IDVATN_Descricao", text(100), unlessBlank("DESCRICAO")},
    },
};

// ---------------------------------------------------------------- write-offs

// The law register is not joined: the write-off names its law by number and
// year, which the register may hold for several entities, and the file takes
// nothing from it.
QString taxWriteOffQuery(const RunContext& c)
{
    return rollUp({.inscription = QStringLiteral("B"),
                   .rule = LevelRule::DiffersFromNextLevel,
                   .beforeCode = QStringLiteral("B.ANOREF, B.TIPO"),
                   .codeWidth = 16,
                   .afterCode = QStringLiteral("EXTRACT(MONTH FROM A.DTBAIXA) AS MESBAIXA, A.DTBAIXA, A.MODALIDADE, "
                                               "A.LEI_NUMERO, A.CODIGO, A.ANOLEI, A.MOTIVO, "
                                               "SUM(A.VLRPRINCIPAL) AS VLRPRINCIPAL, SUM(A.VLRENCARGOS) AS VLRENCARGOS "
                                               "FROM ZEVAZ_BXDIVTRIB A LEFT JOIN ZEVAZ_INSCDIVTRIB B ON B.CODIGO = A.CODINSC"),
                   .groupedColumns = 13},
                  inMonth(QStringLiteral("A.DTBAIXA"), c));
}

const LayoutDescription TaxActiveDebtWriteOffLayout{
    .name = "BAIXA_DIV_ATIVA_TRIBUT",
    .sources = {{.loads = {LoadType::Monthly}, .sql = taxWriteOffQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {
        courtCode(),
        writeOffLawRequired("Módulo ZUV - UZ > Lançamento Manual > Dívida Ativa > Tributária > Aba Lançamento de Baixa"),
    },
    .columns = TaxInscription + std::vector<Column>{
        {"BXDVAT_ModalidadeBaixa", integer(), asInteger(), col("MODALIDADE")},
        {"BXDVAT_MesReferencia", text(2), zero("MESBAIXA", 2)},
        {"BXDVAT_Data", text(10), asDate(), col("DTBAIXA")},
        {"BXDVAT_NumSequencial", integer(), asInteger(), col("CODIGO")},
        {"BXDVAT_ValorPrincipal", text(17), asAmount(), col("VLRPRINCIPAL")},
        {"BXDVAT_ValorEncargos", text(17), raw(), writeOffCharges()},
        {"LEI_Numero", text(10), writeOffLaw()},
        {"BXDVAT_Motivo", text(120), writeOffReason()},
    },
};

QString nonTaxWriteOffQuery(const RunContext& c)
{
    return rollUp({.inscription = QStringLiteral("B"),
                   .rule = LevelRule::DiffersFromNextLevel,
                   .beforeCode = QStringLiteral("B.ANOREF"),
                   .codeWidth = 16,
                   .afterCode = QStringLiteral("A.DTBAIXA, A.MODALIDADE, A.LEI_NUMERO, A.ANOLEI, A.MOTIVO, "
                                               "A.CODINSC AS SEQUENCIAL, D.INSMF, "
                                               "SUM(A.VLRPRINCIPAL) AS VLRPRINCIPAL, SUM(A.VLRENCARGOS) AS VLRENCARGOS "
                                               "FROM ZEVAZ_BXDIVNTRIB A LEFT JOIN ZEVAZ_INSCDIVNTRIB B ON B.CODIGO = A.CODINSC "
                                               "LEFT JOIN DESFOR D ON D.CODIF = B.CODIF"),
                   .groupedColumns = 12},
                  inMonth(QStringLiteral("A.DTBAIXA"), c));
}

const LayoutDescription NonTaxActiveDebtWriteOffLayout{
    .name = "BAIXA_DIV_ATIVA_NAO_TRIBUT",
    .sources = {{.loads = {LoadType::Monthly}, .sql = nonTaxWriteOffQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {
        courtCode(),
        maskedDebtor(),
        Check{LogStatus::Error, noDebtor(), "Código do Devedpr não pode ser vazio",
              "Módulo ZUV - UZ > Lançamento Manual > Dívida Ativa > NÃO Tributária > Aba Lançamento de Baixa "},
        Check{LogStatus::Error, isEmpty("SEQUENCIAL"), "Código do Inscrição não pode ser vazio",
              "Módulo ZUV - UZ > Lançamento Manual > Dívida Ativa > Não Tributária > Aba Lançamento de Baixa"},
        writeOffLawRequired("Módulo ZUV - UZ > Lançamento Manual > Dívida Ativa > NÃO Tributária > Aba Lançamento de Baixa"),
    },
    .columns = {
        {"IDVATN_AnoInscricao", text(4), col("ANOINSCRICAO")},
        // The month as read: one digit from January to September.
        {"IDVATN_MesInscricao", text(2), col("MESINSCRICAO")},
        {"IDVATN_AnoReferencia", text(4), col("ANOREF")},
        {"ESPRC_Codigo", text(16), raw(), derived("CodigoReceita")},
        {"BXDVATN_Data", text(10), asDate(), col("DTBAIXA")},
        {"CG_Identificacao", text(20), derived("CPFCNPJ")},
        {"IDVATN_NumSequencial", integer(), asInteger(), col("SEQUENCIAL")},
        {"BXDVATN_ModalidadeBaixa", integer(), asText(2), col("MODALIDADE")},
        {"BXDVATN_ValorPrincipal", text(17), asAmount(), col("VLRPRINCIPAL")},
        {"BXDVATN_ValorEncargos", text(17), raw(), writeOffCharges()},
        {"LEI_Numero", text(10), writeOffLaw()},
        {"BXDVATN_Motivo", text(120), writeOffReason()},
    },
};

// ---------------------------------------------------------------- enforcement

// The initial load takes every enforcement, whatever its date.
QString enforcementPeriod(const RunContext& c)
{
    return c.is(LoadType::Monthly) ? inMonth(QStringLiteral("A.DATAEXEC"), c) : QString();
}

QString taxEnforcementQuery(const RunContext& c)
{
    return rollUp({.inscription = QStringLiteral("B"),
                   .rule = LevelRule::DiffersFromNextLevel,
                   .beforeCode = QStringLiteral("B.ANOREF, B.TIPO"),
                   .codeWidth = 13,
                   .afterCode = QStringLiteral("D.INSMF, A.DATAEXEC, A.NUMPROTOC, A.SITUACAO, "
                                               "SUM(A.VALOREXEC) AS VALOREXEC "
                                               "FROM ZEVAZ_EXECDIVTRIB A LEFT JOIN ZEVAZ_INSCDIVTRIB B ON B.CODIGO = A.CODINSC "
                                               "LEFT JOIN DESFOR D ON D.CODIF = A.CODIF"),
                   .groupedColumns = 10},
                  enforcementPeriod(c));
}

const LayoutDescription TaxActiveDebtEnforcementLayout{
    .name = "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = taxEnforcementQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {courtCode()},
    .columns = TaxInscription + std::vector<Column>{
        // The debtor as stored, not masked: its first ten characters.
        {"CG_Identificacao", text(20), asText(10), col("INSMF")},
        {"EDAT_NumProtocolo", text(16), col("NUMPROTOC")},
        {"EDAT_Data", text(10), asDate(), col("DATAEXEC")},
        {"EDAT_Situacao", text(1), col("SITUACAO")},
        {"EDAT_Valor", text(17), asAmount(), col("VALOREXEC")},
    },
};

QString nonTaxEnforcementQuery(const RunContext& c)
{
    return rollUp({.inscription = QStringLiteral("B"),
                   .rule = LevelRule::DiffersFromNextLevel,
                   .beforeCode = QStringLiteral("B.ANOREF"),
                   .codeWidth = 13,
                   .afterCode = QStringLiteral("D.INSMF, A.NUMPROTOC, B.CODIGO, A.DATAEXEC, A.SITUACAO, "
                                               "SUM(A.VALOREXEC) AS VALOREXEC "
                                               "FROM ZEVAZ_EXECDIVNTRIB A LEFT JOIN ZEVAZ_INSCDIVNTRIB B ON B.CODIGO = A.CODINSC "
                                               "LEFT JOIN DESFOR D ON D.CODIF = B.CODIF"),
                   .groupedColumns = 10},
                  enforcementPeriod(c));
}

const LayoutDescription NonTaxActiveDebtEnforcementLayout{
    .name = "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = nonTaxEnforcementQuery}},
    .standardFiles = {CourtRevenueCodes},
    .steps = {courtCode()},
    .columns = NonTaxInscription + std::vector<Column>{
        // The debtor as stored, not masked: its first ten characters.
        {"CG_Identificacao", text(20), asText(10), col("INSMF")},
        {"EDANT_NumProtocolo", text(16), col("NUMPROTOC")},
        {"IDVATN_NumSequencial", integer(), asInteger(), col("CODIGO")},
        {"EDANT_Data", text(10), asDate(), col("DATAEXEC")},
        {"EDANT_Situacao", text(1), col("SITUACAO")},
        {"EDANT_Valor", text(17), asAmount(), col("VALOREXEC")},
    },
};

const bool registered = registerLayouts({&TaxActiveDebtInscriptionLayout, &NonTaxActiveDebtInscriptionLayout,
                                         &TaxActiveDebtWriteOffLayout, &NonTaxActiveDebtWriteOffLayout,
                                         &TaxActiveDebtEnforcementLayout, &NonTaxActiveDebtEnforcementLayout});

} // namespace
} // namespace gen
