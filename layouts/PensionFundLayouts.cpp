// Pension-fund layouts: the scheme's benefits and contribution rates by law,
// the insured payroll and the origin of its resources, and the pension
// fund's investments, public bonds, investment policy, evaluation reports,
// investment managers and reserves.
//
// Each layout reads one of this program's own registers (the ZEVAZ_ tables of
// the pension-fund register windows) and copies it with no checks of its own;
// the benefits and the contribution rates look their law up in the law
// register. The PDF names are copied as registered: these layouts neither
// copy nor look for the attachments.

#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "generator/SourceRows.h"
#include "layouts/DescriptionLists.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

// ---------------------------------------------------------------- shared rules

// The register period of the investments, bonds, bond documents and the
// investment policy a load sends: January's rows ("01") in the initial load,
// the month's in the monthly load. (The bond movements go by the load's own
// period code instead, "99" in the initial load.)
QString registerPeriod(const RunContext& c)
{
    return sql::quotedStr(c.is(LoadType::Initial) ? QStringLiteral("01") : c.monthCode);
}

QString loadPeriod(const RunContext& c) { return sql::quotedStr(c.monthCode); }
QString year(const RunContext& c) { return sql::quotedStr(c.year); }

// The pension-fund registers name their entity in a column of their own;
// the statements compare it with the run's entity code (their "?").
QList<Value> runEntity(const RunContext& c) { return {Value(c.entity)}; }

// The leading code of a list text as the registers store it ("01-Salário
// Família" -> "01").
ValueFn firstCharacters(const QString& column, int count)
{
    return [column, count](const Row& r) { return r.text(column).left(count); };
}

const LoadSet InitialAndMonthly{LoadType::Initial, LoadType::Monthly};
const LoadSet MonthlyOnly{LoadType::Monthly};

// ---------------------------------------------------------------- benefits and contribution rates

// The row's law as the law register checks it; a law missing from the
// register is logged as a warning and sent all the same.
Derive lawOfTheRow(const QString& kind)
{
    return {LawNumber, [kind](Row& r) {
                const QString law = r.machinery().lawReference(kind, r.text(QStringLiteral("LEI_NUMERO")),
                                                               r.text(QStringLiteral("ANOLEI")),
                                                               r.text(QStringLiteral("EMPRESA")), {}, true);
                return Value(law);
            }};
}

// The benefits and the rates are sent once a year, with January: in the other
// months the layout is begun and left empty without reading the register.
RowsFn januaryOnly(QString statement)
{
    return [statement](LayoutMachinery& m, RunState&) -> std::optional<SourceRows> {
        if (m.run().monthCode != QLatin1String("01"))
            return SourceRows(QStringList{QStringLiteral("EMPRESA")}, {});
        return SourceRows::fetch(m.connection(), statement);
    };
}

const QString BenefitQuery = QStringLiteral(
    "SELECT A.EMPRESA, A.TIPOBENEFICIO, A.LEI_NUMERO, A.ANOLEI FROM ZEVAZ_PREVBENEFICIO A");

const LayoutDescription PensionBenefitLayout{
    .name = "PREVIDENCIA_BENEFICIO",
    .sources = {{.loads = MonthlyOnly, .rows = januaryOnly(BenefitQuery), .memo = BenefitQuery}},
    .steps = {lawOfTheRow(QStringLiteral("BENEFICIO"))},
    .columns = {
        {"PB_TipoBeneficio", text(2), firstCharacters("TIPOBENEFICIO", 2)},
        {"LEI_Numero", text(10), derived(LawNumber)},
    },
};

const QString ContributionQuery = QStringLiteral(
    "SELECT A.EMPRESA, A.TIPOCONTRIBUICAO, A.LEI_NUMERO, A.ANOLEI, A.ALIQUOTA FROM ZEVAZ_PREVCONTRIBUICAO A");

const LayoutDescription PensionContributionLayout{
    .name = "PREVIDENCIA_CONTRIBUICAO",
    .sources = {{.loads = MonthlyOnly, .rows = januaryOnly(ContributionQuery), .memo = ContributionQuery}},
    .steps = {lawOfTheRow(QStringLiteral("CONTRIBUICAO"))},
    .columns = {
        // "1-" through the formatter; the one-character column keeps the code.
        {"PC_TipoContribuicao", text(1), asText(2), firstCharacters("TIPOCONTRIBUICAO", 2)},
        {"LEI_Numero", text(10), derived(LawNumber)},
        {"PC_Aliquota", text(5), asAmount(), col("ALIQUOTA")},
    },
};

// ---------------------------------------------------------------- payroll and resources of the month

QString payrollQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT A.EMPRESA, A.UGCODIGO, A.TIPOENTIDADE, A.TIPORFOLHA, A.MES, A.VALOR FROM ZEVAZ_PREVFOLHA A "
               "WHERE SUBSTRING(A.MES FROM 1 FOR 2) = ")
        + loadPeriod(c);
}

const LayoutDescription PensionInsuredPayrollLayout{
    .name = "PREVIDENCIA_FOLHA_SEGURADO",
    .sources = {{.loads = MonthlyOnly, .sql = payrollQuery}},
    .columns = {
        {"UG_Codigo", text(7), col("UGCODIGO")},
        {"PFS_TipoEntidade", integer(), asInteger(), firstCharacters("TIPOENTIDADE", 1)},
        {"PFS_TipoFolha", integer(), asInteger(), firstCharacters("TIPORFOLHA", 1)},
        {"PFS_MesReferencia", text(2), firstCharacters("MES", 2)},
        {"PFS_Valor", text(17), asAmount(), col("VALOR")},
    },
};

QString resourceQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT A.EMPRESA, A.UGCODIGO, A.TIPOENTIDADE, A.TIPORECURSO, A.DATA, A.MES, A.VALOR "
               "FROM ZEVAZ_PREVRECURSO A WHERE SUBSTRING(A.MES FROM 1 FOR 2) = ")
        + loadPeriod(c);
}

const LayoutDescription PensionResourceOriginLayout{
    .name = "PREVIDENCIA_ORIGEM_RECURSO",
    .sources = {{.loads = MonthlyOnly, .sql = resourceQuery}},
    .columns = {
        {"UG_Codigo", text(7), col("UGCODIGO")},
        {"POR_TipoEntidade", integer(), asInteger(), firstCharacters("TIPOENTIDADE", 1)},
        {"POR_TipoRecurso", integer(), asInteger(), firstCharacters("TIPORECURSO", 1)},
        {"POR_Data", text(10), asDate(), col("DATA")},
        {"POR_MesReferencia", text(2), firstCharacters("MES", 2)},
        {"POR_ValorRecurso", text(17), asAmount(), col("VALOR")},
    },
};

// ---------------------------------------------------------------- investments

const std::vector<Column> InvestmentKey{
    {"INVS_NumInvestimento", text(10), col("NUM_INVEST")},
    {"TINV_Codigo", integer(), asInteger(), col("TIPO")},
};

QString investmentQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DISTINCT T.ENTIDADE AS EMPRESA, T.NUM_INVEST, T.TIPO, F.INSMF AS CNPJ_FUNDO, "
               "I.INSMF AS CNPJ_INSTITUICAO "
               "FROM ZEVAZ_INVEST T "
               "LEFT JOIN DESFOR F ON F.CODIF = T.CODIF_FUNDO "
               "LEFT JOIN DESFOR I ON I.CODIF = T.CODIF_FINAN "
               "WHERE T.ENTIDADE = ? AND T.MES = ")
        + registerPeriod(c);
}

const LayoutDescription PensionInvestmentLayout{
    .name = "RPPS_INVESTIMENTO",
    .sources = {{.loads = InitialAndMonthly, .sql = investmentQuery, .params = runEntity}},
    .columns = InvestmentKey + std::vector<Column>{
        {"INVS_CNPJFundoInstituicao", text(20), col("CNPJ_FUNDO")},
        {"INVS_CNPJInstituicaoFinan", text(20), col("CNPJ_INSTITUICAO")},
    },
};

// Documents dated in the month of the period, of any year.
QString investmentDocumentQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT A.ENTIDADE AS EMPRESA, A.NUM_INVEST, A.TIPO, D.TIPODOC, D.DATADOC, D.NOMEARQ "
               "FROM ZEVAZ_INVEST_DOC D "
               "INNER JOIN ZEVAZ_INVEST A ON D.CODIGOINVEST = A.CODIGO "
               "WHERE A.ENTIDADE = ? AND EXTRACT(MONTH FROM D.DATADOC) = ")
        + registerPeriod(c) + QStringLiteral(" ORDER BY D.CODIGO");
}

const LayoutDescription PensionInvestmentDocumentLayout{
    .name = "RPPS_INVESTIMENTO_DOCUMENTO",
    .sources = {{.loads = InitialAndMonthly, .sql = investmentDocumentQuery, .params = runEntity}},
    .columns = InvestmentKey + std::vector<Column>{
        {"TDD_Codigo", integer(), asInteger(), col("TIPODOC")},
        {"INVDOC_Data", text(10), asDate(), col("DATADOC")},
        {"INVDOC_NomeArqPDF", text(23), col("NOMEARQ")},
    },
};

// The movements of the investments registered for the month.
QString investmentMovementQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT A.ENTIDADE AS EMPRESA, A.NUM_INVEST, A.TIPO, M.TIPOOPERACAO, M.DATAMOV, M.NUMAUTORIZACAO, "
               "M.QTDEQUOTA, M.VALORQUOTA, M.VALORTOTAL, M.VALORPATRIM "
               "FROM ZEVAZ_INVEST_MOV M "
               "INNER JOIN ZEVAZ_INVEST A ON M.CODIGOINVEST = A.CODIGO "
               "WHERE A.ENTIDADE = ? AND A.MES = ")
        + loadPeriod(c) + QStringLiteral(" ORDER BY M.CODIGO");
}

const LayoutDescription PensionInvestmentMovementLayout{
    .name = "RPPS_INVESTIMENTO_MOVIMENTACAO",
    .sources = {{.loads = MonthlyOnly, .sql = investmentMovementQuery, .params = runEntity}},
    .columns = InvestmentKey + std::vector<Column>{
        {"INVAR_TipoOperacao", integer(), asInteger(), col("TIPOOPERACAO")},
        {"INVAR_Data", text(10), asDate(), col("DATAMOV")},
        {"INVAR_NumAPR", text(10), col("NUMAUTORIZACAO")},
        {"INVAR_QtdeQuota", text(7), asAmount(), col("QTDEQUOTA")},
        {"INVAR_ValorQuota", text(17), asAmount(), col("VALORQUOTA")},
        {"INVAR_ValorTotal", text(17), asAmount(), col("VALORTOTAL")},
        {"INVAR_ValorPatrimLiqdoFundo", text(17), asAmount(), col("VALORPATRIM")},
    },
};

// ---------------------------------------------------------------- public bonds

// The bond (T) as its custodians, documents and movements name it.
const QString BondKeySql = QStringLiteral("T.ENTIDADE AS EMPRESA, T.NUMTITULO, T.TIPOTITULO, ");

const std::vector<Column> BondKey{
    {"TPUBS_NumAPRCompraTitulo", text(10), col("NUMTITULO")},
    {"TTPUB_Codigo", integer(), asInteger(), col("TIPOTITULO")},
};

QString bondQuery(const RunContext& c)
{
    return QStringLiteral("SELECT ") + BondKeySql
        + QStringLiteral(
               "T.DATAEMISSAO, T.DATAVCTO, T.DATANEG, F.INSMF AS CNPJ_INTERMEDIARIA, T.PRECOREFERENCIA, "
               "T.QTDCOMPRA, T.PRECOCOMPRA, T.PRECOATUAL, T.TAXAJURO, T.TAXAJUROOPE, T.TIPOOPE "
               "FROM ZEVAZ_RPPS_TITULO T "
               "LEFT JOIN DESFOR F ON F.CODIF = T.CODIF "
               "WHERE T.ENTIDADE = ? AND T.ANO = ")
        + year(c) + QStringLiteral(" AND T.MES = ") + registerPeriod(c) + QStringLiteral(" ORDER BY T.CODIGO");
}

const LayoutDescription PensionPublicBondLayout{
    .name = "RPPS_TITULOS_PUBLICOS",
    .sources = {{.loads = InitialAndMonthly, .sql = bondQuery, .params = runEntity}},
    .columns = BondKey + std::vector<Column>{
        {"TPUBS_DataEmissao", text(10), asDate(), col("DATAEMISSAO")},
        {"TPUBS_DataVencimento", text(10), asDate(), col("DATAVCTO")},
        {"TPUBS_DataNegociacao", text(10), asDate(), col("DATANEG")},
        {"TPUBS_CNPJIntermediaria", text(20), col("CNPJ_INTERMEDIARIA")},
        {"TPUBS_PUReferenciaMercado", text(17), asAmount(), col("PRECOREFERENCIA")},
        {"TPUBS_QuantidadeCompra", integer(), asInteger(), col("QTDCOMPRA")},
        {"TPUBS_PUCompra", text(17), asAmount(), col("PRECOCOMPRA")},
        {"TPUBS_PUAtual", text(17), asAmount(), col("PRECOATUAL")},
        {"TPUBS_TaxaJuros", text(7), asAmount(), col("TAXAJURO")},
        {"TPUBS_TaxaJurosOperacao", text(7), asAmount(), col("TAXAJUROOPE")},
        {"TPUBS_FormaRealizacaoOperacao", integer(), asInteger(), col("TIPOOPE")},
    },
};

// Custodians registered for the month, of the entity's bonds.
QString bondCustodianQuery(const RunContext& c)
{
    return QStringLiteral("SELECT ") + BondKeySql
        + QStringLiteral(
               "F.INSMF AS CNPJ_CUSTODIANTE, C.DATAINICIO, C.NOMEARQ "
               "FROM ZEVAZ_RPPS_TITULO_CUSTO C "
               "INNER JOIN ZEVAZ_RPPS_TITULO T ON C.CODIGOTITULO = T.CODIGO "
               "INNER JOIN DESFOR F ON F.CODIF = C.CODIF "
               "WHERE T.ENTIDADE = ? AND C.ANO = ")
        + year(c) + QStringLiteral(" AND C.MES = ") + loadPeriod(c) + QStringLiteral(" ORDER BY C.CODIGO");
}

const LayoutDescription PensionPublicBondCustodianLayout{
    .name = "RPPS_TITULOS_PUBL_CUSTODIANTE",
    .sources = {{.loads = MonthlyOnly, .sql = bondCustodianQuery, .params = runEntity}},
    .columns = BondKey + std::vector<Column>{
        {"TPUBSCUST_CNPJ", text(20), col("CNPJ_CUSTODIANTE")},
        {"TPUBSCUST_DataInicio", text(10), asDate(), col("DATAINICIO")},
        {"TPUBSCUST_NomeArqPDF", text(26), col("NOMEARQ")},
    },
};

// The documents of the bonds registered for the period.
QString bondDocumentQuery(const RunContext& c)
{
    return QStringLiteral("SELECT ") + BondKeySql
        + QStringLiteral(
               "D.TIPODOC, D.DATADOC, D.NOMEARQ "
               "FROM ZEVAZ_RPPS_TITULO_DOC D "
               "INNER JOIN ZEVAZ_RPPS_TITULO T ON D.CODIGOTITULO = T.CODIGO "
               "WHERE T.ENTIDADE = ? AND T.ANO = ")
        + year(c) + QStringLiteral(" AND T.MES = ") + registerPeriod(c) + QStringLiteral(" ORDER BY D.CODIGO");
}

const LayoutDescription PensionPublicBondDocumentLayout{
    .name = "RPPS_TITULOS_PUBL_DOCUMENTO",
    .sources = {{.loads = InitialAndMonthly, .sql = bondDocumentQuery, .params = runEntity}},
    .columns = BondKey + std::vector<Column>{
        {"TDD_Codigo", integer(), asInteger(), col("TIPODOC")},
        {"TPUBSDOC_Data", text(10), asDate(), col("DATADOC")},
        {"TPUBSDOC_NomeArqPDF", text(25), col("NOMEARQ")},
    },
};

// The movements of the bonds registered under the load's own period code.
QString bondMovementQuery(const RunContext& c)
{
    return QStringLiteral("SELECT ") + BondKeySql
        + QStringLiteral(
               "M.TIPOOPE, M.DATAOPE, M.NUMAUT, M.NUMNOTA, M.FORMAREA, M.QTD, M.PRECOUNIT, M.VALORTOTAL, "
               "M.PRECOREFERENCIA, M.TAXAJURO "
               "FROM ZEVAZ_RPPS_TITULO_MOV M "
               "INNER JOIN ZEVAZ_RPPS_TITULO T ON M.CODIGOTITULO = T.CODIGO "
               "WHERE T.ENTIDADE = ? AND T.ANO = ")
        + year(c) + QStringLiteral(" AND T.MES = ") + loadPeriod(c) + QStringLiteral(" ORDER BY M.CODIGO");
}

const LayoutDescription PensionPublicBondMovementLayout{
    .name = "RPPS_TITULOS_PUBL_MOVIMENTACAO",
    .sources = {{.loads = InitialAndMonthly, .sql = bondMovementQuery, .params = runEntity}},
    .columns = {
        {"TPUBS_NumeroTitulo", text(10), col("NUMTITULO")},
        {"TTPUB_Codigo", integer(), asInteger(), col("TIPOTITULO")},
        {"TPARES_TipoOperacao", integer(), asInteger(), col("TIPOOPE")},
        // The date as its text (dd/mm/yyyy), not through the date formatter.
        {"TPARES_DataOperacao", text(10), col("DATAOPE")},
        {"TPARES_NumAPR", text(10), col("NUMAUT")},
        {"TPARES_NumNotaNegociacaoTitulo", text(20), col("NUMNOTA")},
        {"TPARES_FormaRealizacaoOperacao", integer(), asInteger(), col("FORMAREA")},
        {"TPARES_Quantidade", integer(), asInteger(), col("QTD")},
        {"TPARES_PUOperacao", text(17), asAmount(), col("PRECOUNIT")},
        {"TPARES_ValorTotalOperacao", text(17), asAmount(), col("VALORTOTAL")},
        {"TPARES_PUReferenciaMercado", text(17), asAmount(), col("PRECOREFERENCIA")},
        {"TPARES_TaxaJurosOperacao", text(7), asAmount(), col("TAXAJURO")},
    },
};

// ---------------------------------------------------------------- policy, evaluation, managers, reserves

// The rows of a register with entity, year and period columns (A).
QString registerRows(const QString& columns, const QString& from, const QString& period, const RunContext& c)
{
    return QStringLiteral("SELECT A.ENTIDADE AS EMPRESA, ") + columns + QStringLiteral(" FROM ") + from
        + QStringLiteral(" WHERE A.ENTIDADE = ? AND A.ANO = ") + year(c) + QStringLiteral(" AND A.MES = ") + period
        + QStringLiteral(" ORDER BY A.CODIGO");
}

QString policyQuery(const RunContext& c)
{
    return registerRows(QStringLiteral("A.ANO, A.TIPODOC, A.DATADOC, A.NOMEARQ"), QStringLiteral("ZEVAZ_RPPS_POL A"),
                        registerPeriod(c), c);
}

const LayoutDescription PensionAnnualInvestmentPolicyLayout{
    .name = "RPPS_POLITICA_ANUAL_INVEST",
    .sources = {{.loads = InitialAndMonthly, .sql = policyQuery, .params = runEntity}},
    .columns = {
        {"PAINV_ExercicioReferencia", text(4), col("ANO")},
        {"PAINV_TipoDocumento", integer(), asInteger(), col("TIPODOC")},
        {"PAINV_DataDocumento", text(10), asDate(), col("DATADOC")},
        // The court's name of this column ends in a blank.
        {"PAINV_NomeArqPDF ", text(22), col("NOMEARQ")},
    },
};

QString evaluationQuery(const RunContext& c)
{
    return registerRows(QStringLiteral("A.ANO, A.TIPOPER, A.PERREF, A.NOMEARQ"), QStringLiteral("ZEVAZ_RPPS_AVAL A"),
                        loadPeriod(c), c);
}

const LayoutDescription PensionInvestmentEvaluationReportLayout{
    .name = "RPPS_REL_AVALIACAO_INVEST",
    .sources = {{.loads = MonthlyOnly, .sql = evaluationQuery, .params = runEntity}},
    .columns = {
        {"RAINV_ExercicioReferencia", text(4), col("ANO")},
        {"RAINV_TipoPeriodo", integer(), asInteger(), col("TIPOPER")},
        {"RAINV_PeriodoReferencia", text(2), asInteger(), col("PERREF")},
        {"RAINV_NomeArqPDF", text(22), col("NOMEARQ")},
    },
};

QString managerQuery(const RunContext& c)
{
    return registerRows(QStringLiteral("A.PESS_MATRICULA, A.POSSUICERT, F.INSMF AS CNPJ_CERTIFICADORA, "
                                       "A.DATAVALCERT, A.NOMEARQ"),
                        QStringLiteral("ZEVAZ_RPPS_RESP A LEFT JOIN DESFOR F ON F.CODIF = A.CODIF"), loadPeriod(c), c);
}

const LayoutDescription PensionInvestmentManagerLayout{
    .name = "RPPS_RESPONSAVEL_INVESTIMENTO",
    .sources = {{.loads = MonthlyOnly, .sql = managerQuery, .params = runEntity}},
    .columns = {
        {"RESP_IdentificResponsavel", text(10), col("PESS_MATRICULA")},
        {"RESPINV_PossuiCertificacao", text(1), col("POSSUICERT")},
        {"RESPINV_CNPJEntidadeCertifica", text(20), col("CNPJ_CERTIFICADORA")},
        {"RESPINV_DataValidadeCertifica", text(10), asDate(), col("DATAVALCERT")},
        {"RESPINV_NomeArqPDF", text(24), col("NOMEARQ")},
    },
};

QString reserveQuery(const RunContext& c)
{
    return registerRows(QStringLiteral("A.ANORESERVA, A.NUMATA, A.VALORRESERVA, A.NOMEARQ"),
                        QStringLiteral("ZEVAZ_RPPS_RESERVA A"), loadPeriod(c), c);
}

const LayoutDescription PensionReservesLayout{
    .name = "RPPS_RESERVAS_CONSTITUIDAS",
    .sources = {{.loads = MonthlyOnly, .sql = reserveQuery, .params = runEntity}},
    .columns = {
        {"RESC_Exercicio", text(4), col("ANORESERVA")},
        {"RESC_NumAta", text(16), col("NUMATA")},
        {"RESC_Valor", text(17), asAmount(), col("VALORRESERVA")},
        {"RESC_NomeArqPDF", text(21), col("NOMEARQ")},
    },
};

const bool registered = registerLayouts({
    &PensionBenefitLayout, &PensionContributionLayout, &PensionInsuredPayrollLayout, &PensionResourceOriginLayout,
    &PensionInvestmentLayout, &PensionInvestmentDocumentLayout, &PensionInvestmentMovementLayout, &PensionPublicBondLayout,
    &PensionPublicBondCustodianLayout, &PensionPublicBondDocumentLayout, &PensionPublicBondMovementLayout,
    &PensionAnnualInvestmentPolicyLayout, &PensionInvestmentEvaluationReportLayout, &PensionInvestmentManagerLayout,
    &PensionReservesLayout,
});

} // namespace
} // namespace gen
