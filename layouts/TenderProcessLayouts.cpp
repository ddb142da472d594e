// Tender process layouts: the tenders the purchasing module marked for
// sending on the reference date of the immediate load, with their budget
// allocations and their status changes, the commissions that judged them and
// the commissions' members; and, in the monthly load from May, the value
// limits of the tender modalities. The tender number, the modality code and
// the commission number are the rules of the tender files (TenderNumber.h).
//
// The allocation and status files look their tenders up in
// "PROCESSO_LICITATORIO.XML", the members their commission in
// "COMISSAO_PROC_LICIT.XML": in the immediate load those run first.

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/NumberWithYear.h"
#include "layouts/TenderNumber.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using tender::ModalityCode;
using tender::ModalityCodeOfRow;
using tender::PublicationStatus;
using tender::TenderKey;
using tender::TenderNumber;
using tender::TenderNumberOfRow;
using tender::sentOn;
using tender::tenderColumns;
using tender::tenderReference;

// Derived values of a row (the file's texts of the shared rules).
const QString CommissionNumber = QStringLiteral("CommissionNumber");

// The commission number of the row's ordinance (`ordinance` and the year
// ANOPORTARIA). An ordinance number that gives no integer is logged and
// leaves the number empty; the file is then not written. An ordinance
// without a date has no year to make the number of: the row is logged and
// left out.
Step commissionNumberOf(const QString& ordinance)
{
    return Step::routine([ordinance](Row& r) {
        const QString year = r.text("ANOPORTARIA");
        const auto number = tender::commissionNumber(r.text(ordinance), year);
        r.set(CommissionNumber, Value(number.value_or(QString())));
        if (number)
            return RowAction::Keep;
        if (tender::commissionNumber(r.text(ordinance), QStringLiteral("0"))) {
            r.error(incompleteNumberDescription(QStringLiteral("Número da Portaria da Comissão de Licitação"),
                                                QStringLiteral("Portaria: ") + r.text(ordinance)
                                                    + QStringLiteral(", Ano: ") + year),
                    QStringLiteral("Informe a Data da Portaria da Comissão (Compras > Comissão de Licitação > Campo: "
                                   "Data)"));
            return RowAction::Skip;
        }
        r.error(tender::invalidOrdinanceDescription(r.text(ordinance)), tender::InvalidOrdinanceHowToFix);
        return RowAction::Keep;
    });
}

// A date written only when `condition` holds; the column stays empty otherwise.
ValueFn dateWhen(const QString& column, std::function<bool(const Row&)> condition)
{
    return [column, condition](const Row& r) {
        if (!condition(r))
            return Value(QString());
        return Value(formatValue(FormatKind::Date, r.value(column), 10, {}));
    };
}

// ---------------------------------------------------------------- COMISSAO_PROC_LICIT

QString tenderCommissionQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT A.PORTARIA AS CMPLIC_NUMPORTARIA, EXTRACT(YEAR FROM A.DATA) AS ANOPORTARIA, "
               "A.DATA AS CMPLIC_DATAPORTARIA "
               "FROM COMISSAO A INNER JOIN LICITCOMISS B ON B.CODCOMISS = A.CODCOMISS "
               "INNER JOIN CADLIC C ON C.NUMLIC = B.NUMLIC WHERE ")
        + sentOn(QStringLiteral("C"), c);
}

const LayoutDescription TenderCommissionLayout{
    .name = "COMISSAO_PROC_LICIT",
    .sources = {{.loads = {LoadType::Immediate}, .sql = tenderCommissionQuery, .entityFilter = false}},
    .steps = {
        commissionNumberOf("CMPLIC_NUMPORTARIA"),
    },
    .columns = {
        {"CMPLIC_NumPortaria", text(16), derived(CommissionNumber)},
        {"CMPLIC_DataPortaria", text(10), asDate(), col("CMPLIC_DATAPORTARIA")},
        {"CMPLIC_NomeArqPDF", text(23), constant(QString())},
    },
};

// ---------------------------------------------------------------- PROCESSO_LICITATORIO

// The tenders of the reference date, in the order of their codes (the first
// of two tenders with one number is the one sent).
QString tenderProcessQuery(const RunContext& c)
{
    return QStringLiteral("SELECT A.NUMLIC, ") + tenderColumns(QStringLiteral("A"), QStringLiteral("D"))
        + QStringLiteral(", EXTRACT(MONTH FROM A.DATAE) AS MESLICITACAO "
                         "FROM CADLIC A LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO WHERE ")
        + sentOn(QStringLiteral("A"), c) + QStringLiteral(" ORDER BY A.NUMLIC");
}

const LayoutDescription TenderProcessLayout{
    .name = "PROCESSO_LICITATORIO",
    .sources = {{.loads = {LoadType::Immediate}, .sql = tenderProcessQuery}},
    .steps = {TenderNumberOfRow, ModalityCodeOfRow},
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"CG_Identificacao", text(20), constant(QString())},
    },
    .dropRepeatedKey = KeyDrop{{"PLIC_Numero"}, {}},
};

// ---------------------------------------------------------------- PROCESSO_LICITATORIO_DOTACAO

QString tenderAllocationQuery(const RunContext& c)
{
    return QStringLiteral("SELECT DISTINCT ") + tenderColumns(QStringLiteral("CADLIC"), QStringLiteral("D"))
        + QStringLiteral(
              ", CASE WHEN F.FICHA IS NOT NULL THEN "
              "X.ORGAO || '.0' || X.UNIDADE || '.' || X.FUNCAO || '.' || X.SUBFUNCAO || '.' || X.PROGRAMA || '.0' || "
              "X.PROJATIV || '.' || X.CATEGORIA || '.' || X.GRUPO || '.' || X.MODALIDADE || '.' || X.ELEMENTO || '.' || "
              "F.DESDOBRO || '.' || X.FONINDUSO || '.' || X.FONGRUPO || '.' || X.FONCODIGO || '.' || "
              "LPAD(COALESCE(X.FONRO, '0'), 6, '0') END AS DOT_CODIGORESUMIDO "
              "FROM CADPROLIC_DETALHE CD "
              "INNER JOIN CADEST ON CADEST.CADPRO = CD.CADPRO "
              "INNER JOIN CADLIC ON CADLIC.NUMLIC = CD.NUMLIC "
              "LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = CADLIC.CODCCUSTO "
              "LEFT JOIN CADLICITACAO E ON E.NUMLIC = CADLIC.NUMLIC "
              "LEFT JOIN CADORC O ON O.NUMORC = CD.NUMORC AND O.EMPRESA = CADLIC.EMPRESA "
              "LEFT JOIN ICADORC_FIC F ON F.ID_CADORC = O.ID_CADORC AND F.ITEM = CD.ITEMORC "
              "LEFT JOIN DESDIS X ON X.FICHA = F.FICHA WHERE ")
        + sentOn(QStringLiteral("CADLIC"), c);
}

const LayoutDescription TenderAllocationLayout{
    .name = "PROCESSO_LICITATORIO_DOTACAO",
    .sources = {{.loads = {LoadType::Immediate}, .sql = tenderAllocationQuery}},
    .steps = {
        TenderNumberOfRow,
        ModalityCodeOfRow,
        // Auctions and the modalities without budget allocation are not sent.
        Step::routine([](Row& r) {
            return onebased::occursIn(r.derivedText(ModalityCode), tender::ModalitiesWithoutAllocation)
                ? RowAction::Skip
                : RowAction::Keep;
        }),
        tenderReference(),
        Check{LogStatus::Error, isEmpty("DOT_CODIGORESUMIDO"), "Dotação do processo licitatório precisa ser preenchido por completo.",
              [](const Row& r) {
                  return "Licitação: " + sql::quotedStr(r.derivedText(TenderNumber)) + " - Modalidade: "
                      + sql::quotedStr(r.derivedText(ModalityCode))
                      + ". Verifique a Ficha (Compras > Processo de Compra > Classif. Fichas) em que o item da "
                        "licitação esta vinculado e analise as dotações que é composta por "
                        "ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, "
                        "ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO e FONRO";
              }},
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"DOT_CodigoResumido", text(51), col("DOT_CODIGORESUMIDO")},
    },
};

// ---------------------------------------------------------------- PROCESSO_LICITATORIO_SITUACAO

// Every tender of the reference date with the status and date of its latest
// publication of an outcome (a status other than 1 or 2); a tender without
// one is not selected.
QString tenderStatusQuery(const RunContext& c)
{
    using tender::latestPublicationSql;
    const auto outcome = tender::PublicationGroup::Outcome;
    return QStringLiteral("SELECT A.NUMLIC, PS.PLIC_SITUACAO, ")
        + tenderColumns(QStringLiteral("A"), QStringLiteral("D"))
        + QStringLiteral(
              ", PS.PLIC_DATASITUACAO, A.DTADJ AS PLIC_DATAADJUDICACAO, "
              "COALESCE(A.DTENC, A.DTREAL) AS PLIC_DATAJULGAMENTOPROPOSTA "
              "FROM (SELECT L.NUMLIC, %1 AS PLIC_SITUACAO, %2 AS PLIC_DATASITUACAO FROM CADLIC L WHERE %3) PS "
              "INNER JOIN CADLIC A ON A.NUMLIC = PS.NUMLIC "
              "LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO "
              "LEFT JOIN CADLICITACAO E ON E.NUMLIC = A.NUMLIC "
              "WHERE PS.PLIC_SITUACAO NOT IN ('1', '2') ORDER BY A.NUMLIC")
              .arg(latestPublicationSql(QStringLiteral("SITUACAOTCE"), QStringLiteral("L.NUMLIC"), outcome),
                   latestPublicationSql(QStringLiteral("DTPUB"), QStringLiteral("L.NUMLIC"), outcome),
                   sentOn(QStringLiteral("L"), c));
}

bool withJudgement(const Row& r)
{
    return onebased::occursIn(r.derivedText(ModalityCode), tender::ModalitiesWithJudgement);
}

bool adjudicated(const Row& r)
{
    return onebased::occursIn(strZero(2, r.derivedText(PublicationStatus)), QStringLiteral("05,06"));
}

const LayoutDescription TenderStatusLayout{
    .name = "PROCESSO_LICITATORIO_SITUACAO",
    .sources = {{.loads = {LoadType::Immediate}, .sql = tenderStatusQuery}},
    .steps = {
        TenderNumberOfRow,
        ModalityCodeOfRow,
        Derive{PublicationStatus, [](Row& r) {
                   return Value(tender::publicationStatus(r.machinery(), r.text("PLIC_SITUACAO"), r.text("NUMLIC"),
                                                          r.text("PLIC_NUMERO"), r.recNo()));
               }},
        Check{LogStatus::Error, [](const Row& r) { return withJudgement(r) && r.isEmpty("PLIC_DATAJULGAMENTOPROPOSTA"); },
              "Data do Julgamento da Proposta não pode ser vazio",
              "Entre no Módulo Compras > Menu Licitações > Fases da Licitações e altere a licitação: {PLIC_NUMERO}"},
        tenderReference(),
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"PLIC_Situacao", integer(), asInteger(), derived(PublicationStatus)},
        {"PLIC_DataSituacao", text(10), asDate(), col("PLIC_DATASITUACAO")},
        {"PLIC_DataAdjudicacao", text(10), raw(), dateWhen("PLIC_DATAADJUDICACAO", adjudicated)},
        {"PLIC_DataJulgamentoProposta", text(10), raw(), dateWhen("PLIC_DATAJULGAMENTOPROPOSTA", withJudgement)},
    },
};

// ---------------------------------------------------------------- MEMBRO_COMISSAO_PROC_LICIT

// The members of the commissions of this year's ordinances that judged a
// tender of the reference date.
QString commissionMemberQuery(const RunContext& c)
{
    const QString cpf = QStringLiteral("REPLACE(REPLACE(A.CPF, '.', ''), '-', '')");
    return QStringLiteral(
               "SELECT DISTINCT B.PORTARIA, EXTRACT(YEAR FROM B.DATA) AS ANOPORTARIA, '1' AS MCMPLIC_TIPO, "
               "A.CODIGO AS MCMPLIC_NUMSEQUENCIAL, "
               "CASE WHEN A.CARGO LIKE 'PREG%' THEN '2' WHEN A.CARGO LIKE 'SECRET%' THEN '3' "
               "WHEN A.CARGO LIKE 'PRESID%' THEN '2' ELSE '1' END AS MCMPLIC_FUNCAO, "
               "SUBSTRING(%1 FROM 1 FOR 3) || '.' || SUBSTRING(%1 FROM 4 FOR 3) || '.' || SUBSTRING(%1 FROM 7 FOR 3) "
               "|| '-' || SUBSTRING(%1 FROM 10 FOR 2) AS CPF, A.NOME "
               "FROM MEMBROS A INNER JOIN COMISSAO B ON B.CODCOMISS = A.CODCOMISS "
               "INNER JOIN LICITCOMISS C ON C.CODCOMISS = A.CODCOMISS "
               "INNER JOIN CADLIC D ON D.NUMLIC = C.NUMLIC "
               "WHERE %2 AND EXTRACT(YEAR FROM B.DATA) = (SELECT CADCLI.MEXER FROM CADCLI) "
               "ORDER BY A.CODIGO, B.PORTARIA")
        .arg(cpf, sentOn(QStringLiteral("D"), c));
}

const LayoutDescription TenderCommissionMemberLayout{
    .name = "MEMBRO_COMISSAO_PROC_LICIT",
    .sources = {{.loads = {LoadType::Immediate}, .sql = commissionMemberQuery, .entityFilter = false}},
    .steps = {
        Derive{PersonIdentifier, [](Row& r) { return Value(maskCnpjCpfCei(r.text("CPF"))); }},
        commissionNumberOf("PORTARIA"),
        // A commission whose number could not be formed was logged above.
        Step::routine([](Row& r) {
            const QString number = r.derivedText(CommissionNumber);
            if (!number.isEmpty())
                r.machinery().checkForeignKey(QStringLiteral("COMISSAO_PROC_LICIT"),
                                              {QStringLiteral("CMPLIC_NumPortaria")}, {number});
            return RowAction::Keep;
        }),
    },
    .columns = {
        {"CMPLIC_NumPortaria", text(16), derived(CommissionNumber)},
        {"MCMPLIC_Tipo", text(1), col("MCMPLIC_TIPO")},
        {"MCMPLIC_NumSequencial", integer(), asInteger(), col("MCMPLIC_NUMSEQUENCIAL")},
        {"MCMPLIC_Funcao", text(1), col("MCMPLIC_FUNCAO")},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
    },
};

// ---------------------------------------------------------------- PROCESSO_LICITATORIO_LIMITES

// The limits of the chosen entity: its latest law (by year, then number) that
// sets a limit record. With every entity chosen, the latest law of any.
QString tenderLimitsQuery(const RunContext& c)
{
    const QString ofEntity = c.entity.isEmpty() || c.entity == QLatin1String("0")
        ? QString()
        : QStringLiteral("WHERE A.EMPRESA = %1 ").arg(sql::quotedStr(c.entity));
    return QStringLiteral(
               "SELECT FIRST 1 A.EMPRESA, A.LEI_NUMERO, A.LEI_ANO AS ANOLEI, "
               "L.CNVOBR, L.TMDOBR, L.CNCOBR, L.CNVCOM, L.TMDCOM, L.CNCCOM "
               "FROM ZEVAZ_LEI A INNER JOIN LIMLIC L ON L.COD = A.LIMLIC_COD ")
        + ofEntity + QStringLiteral("ORDER BY A.LEI_ANO DESC, A.LEI_NUMERO DESC, A.EMPRESA");
}

const LayoutDescription TenderLimitsLayout{
    .name = "PROCESSO_LICITATORIO_LIMITES",
    .sources = {{.loads = {LoadType::Monthly}, .sql = tenderLimitsQuery}},
    // Sent from May on: earlier months neither list nor write the layout.
    .serves = [](const RunContext& c) { return c.monthCode >= QLatin1String("05"); },
    .steps = {
        Derive{LawNumber, [](Row& r) {
                   const QString law = r.machinery().lawReference("LEI", r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                                  r.text("EMPRESA"), {}, true);
                   return Value(law);
               }},
    },
    .columns = {
        {"Lei_Numero", text(10), raw(), derived(LawNumber)},
        {"PLICLIM_ObraConvite", text(17), asAmount(), col("CNVOBR")},
        {"PLICLIM_ObraTomadaPreco", text(17), asAmount(), col("TMDOBR")},
        {"PLICLIM_ObraConcorrencia", text(17), asAmount(), col("CNCOBR")},
        {"PLICLIM_ComprasConvite", text(17), asAmount(), col("CNVCOM")},
        {"PLICLIM_ComprasTomadaPreco", text(17), asAmount(), col("TMDCOM")},
        {"PLICLIM_ComprasConcorrencia", text(17), asAmount(), col("CNCCOM")},
    },
};

const bool registered = registerLayouts({&TenderCommissionLayout, &TenderProcessLayout, &TenderAllocationLayout,
                                         &TenderStatusLayout, &TenderCommissionMemberLayout,
                                         &TenderLimitsLayout});

} // namespace
} // namespace gen
