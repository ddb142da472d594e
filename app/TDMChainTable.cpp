/*
 * Holds the fixed table of dataset chains and the lookups over it. Each entry gives a chain name
 * and its SQL command, and may add an update table, key mode and key fields, flags, an error hook,
 * index fields and a lookup field. Entries with an empty command get their text from callers
 * before opening. Chain reads these values when it is built and opened, and TDM finds entries by
 * name through findChain. The array is static and constexpr, so pointers and spans into it stay
 * valid for the whole program.
 */
#include "app/TDMChainTable.h"

#include <QRegularExpression>

#include <array>

namespace tdm {
namespace {

// Short name for the flag that sets CODIGO to zero on new records, so the many entries that use it
// stay compact.
constexpr unsigned Zero = NewRecordZeroCode;

// Commands are the program's own texts; keep them byte for byte.
constexpr std::array kChains = {
    // --- general-purpose chains: callers set the command text -------------
    ChainSpec{"CdsAux", ""},
    ChainSpec{"CdsAux2", ""},
    ChainSpec{"CdsAux3", ""},
    ChainSpec{"cdsAnoLdo", ""},
    ChainSpec{"CdsTcePCASP", ""},
    ChainSpec{"ClientDataSet1", ""},
    // SQL queries: callers set the text and open (or run) them.
    ChainSpec{"SQLAux", "", nullptr, KeyMode::AllFields, nullptr, QueryOnly},
    ChainSpec{"QryAux", "", nullptr, KeyMode::AllFields, nullptr, QueryOnly},
    ChainSpec{"QryAux1", "", nullptr, KeyMode::AllFields, nullptr, QueryOnly},
    ChainSpec{"QryAux2", "", nullptr, KeyMode::AllFields, nullptr, QueryOnly},
    ChainSpec{"QryAux3", "", nullptr, KeyMode::AllFields, nullptr, QueryOnly},
    ChainSpec{"sqlPR_SEQGERENCIA", "", nullptr, KeyMode::AllFields, nullptr, QueryOnly},
    ChainSpec{"qrPR_SEQGERENCIA", "", nullptr, KeyMode::AllFields, nullptr, QueryOnly},

    // --- accounting tables -------------------------------------------------
    ChainSpec{"CdsCliente", "SELECT * FROM CADCLI"},
    ChainSpec{"CdsLogo", "SELECT * FROM LOGO"},
    ChainSpec{"CdsEntidade", "SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"},
    ChainSpec{"CdsOrgao", "SELECT * FROM TABORGAO"},
    // The query is a DISTINCT selection, so the provider is told the table.
    ChainSpec{"CdsTipoOrgao",
              "SELECT DISTINCT PODER, ORGAO, CODAUDESP FROM TABORGAO WHERE PODER <> '99' ORDER BY ORGAO",
              "TABORGAO", KeyMode::AllFields, nullptr, NoFlags, ErrorHook::ReconcileTratarErro, nullptr,
              LookupSpec{"NOME_ORGAO", 255, "CdsOrgao", "PODER;ORGAO", "PODER;ORGAO", "NOME"}},
    ChainSpec{"CdsUnidOrc",
              "SELECT CODLO,NOME, LEI_NUMERO, DT_LEI FROM TABUNIDADE WHERE CODLO IN (SELECT DESDIS.CODLO FROM "
              "DESDIS WHERE EXTRA = 'N') ORDER BY CODLO"},
    ChainSpec{"CdsRecTAB", "SELECT A.*  FROM RECTAB A ORDER BY A.CODRE", "RECTAB"},
    ChainSpec{"CdsModelo", "Select * from Modelo_RTF", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsAcompCon", "Select * from CONTRATOSACOMPANHAMENTO"},
    ChainSpec{"CdsRespContrato", "SELECT * FROM CONTRATOS_RESPONSAVEL", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"cdsDesfor", "select * from desfor", nullptr, KeyMode::AllFields, nullptr, ReadOnly,
              ErrorHook::None, "codif;codtip"},
    ChainSpec{"cds_responsavel", "Select * from ZEVAZ_resp", nullptr, KeyMode::AllFields, nullptr, ReadOnly},
    ChainSpec{"CdsDesp", "SELECT * FROM DESDIS WHERE EXTRA = 'N' ORDER BY FICHA", nullptr, KeyMode::AllFields,
              nullptr, RefuseInsert},
    ChainSpec{"CdsRec", "SELECT * FROM RECDIS WHERE EXTRA = 'N' ORDER BY FICHA", "RECDIS"},
    ChainSpec{"CdsResto",
              "SELECT A.* FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.BALCO LIKE '3211%' AND "
              "A.TPEM <> 'AN' ORDER BY A.DATAE, A.NEMPG",
              "DESPES", KeyMode::KeyOnly, "PKEMP"},
    ChainSpec{"cdsbalancete",
              "SELECT A.UG, A.MES, A.BALCO, B.TITCO, A.SALDO_INICIAL, A.CREDI, A.DEBIT, A.SALDO_FINAL FROM "
              "CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO ORDER BY A.UG, A.MES, A.BALCO",
              "CONPLA_TCE_MES", KeyMode::AllFields, nullptr, NoFlags, ErrorHook::Balancete},
    ChainSpec{"cds_saldos",
              "SELECT SUM(A.SALDO_INICIAL) AS SALDO_INICIAL, SUM(A.CREDI) AS CREDI, SUM(A.DEBIT) AS DEBIT, "
              "SUM(A.SALDO_FINAL) AS SALDO_FINAL FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO",
              "CONPLA_TCE_MES", KeyMode::AllFields, nullptr, NoFlags, ErrorHook::ReconcileBalancete},

    // --- SQL queries with a stored command ---------------------------------
    ChainSpec{"QrAtualiza", "SELECT * FROM VERSAO", nullptr, KeyMode::AllFields, nullptr, QueryOnly},
    ChainSpec{"Codre", "SELECT * FROM RECTAB", nullptr, KeyMode::AllFields, nullptr, QueryOnly},
    ChainSpec{"QRBALCOREC", "SELECT * FROM CONPLA_TCE WHERE BALCO LIKE '4%'", nullptr, KeyMode::AllFields, nullptr,
              QueryOnly},

    // --- court registers ---------------------------------------------------
    ChainSpec{"CdsLei", "SELECT * FROM ZEVAZ_LEI ORDER BY EMPRESA, lei_ano,LEI_NUMERO ASCENDING"},
    ChainSpec{"CdsBco", "SELECT * FROM ZEVAZ_BCONOF"},
    ChainSpec{"CdsConsorcio", "SELECT * FROM ZEVAZ_CONSORCIO"},
    ChainSpec{"CdsConselho", "SELECT * FROM ZEVAZ_CONSMUNIC", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsMembro", "SELECT * FROM ZEVAZ_CONSMEMBRO"},
    ChainSpec{"CdsReuniao", "SELECT * FROM ZEVAZ_CONSREUNIAO"},
    ChainSpec{"CdsPBeneficio", "SELECT * FROM ZEVAZ_PREVBENEFICIO"},
    ChainSpec{"CdsPContribuicao", "SELECT * FROM ZEVAZ_PREVCONTRIBUICAO"},
    ChainSpec{"CdsPDespesa", "SELECT * FROM ZEVAZ_PREVDESPESA"},
    ChainSpec{"CdsPFolha", "SELECT * FROM ZEVAZ_PREVFOLHA"},
    ChainSpec{"CdsPRecurso", "SELECT * FROM ZEVAZ_PREVRECURSO"},
    ChainSpec{"CdsSci", "SELECT * FROM ZEVAZ_SCI ORDER BY CODIGO DESC", "ZEVAZ_SCI", KeyMode::AllFields, nullptr,
              Zero},
    ChainSpec{"CdsCiNormas", "SELECT * FROM ZEVAZ_CINORMAS ORDER BY CODIGO DESC", "ZEVAZ_CINORMAS",
              KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsCiPlano", "SELECT * FROM ZEVAZ_CIPLANO ORDER BY CODIGO DESC", "ZEVAZ_CIPLANO", KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsRem", "SELECT * FROM ZEVAZ_REMRESP ORDER BY CODIGO DESC", "ZEVAZ_REMRESP", KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsDividaPublica", "SELECT * FROM ZEVAZ_DIVIDAPUBLICA ORDER BY CODIGO DESC", "ZEVAZ_DIVIDAPUBLICA",
              KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsSaldoDivida", "SELECT * FROM ZEVAZ_DIVIDASALDO ORDER BY DATAREF ASC", "ZEVAZ_DIVIDASALDO",
              KeyMode::AllFields, nullptr, NoFlags, ErrorHook::TratarErro},
    ChainSpec{"CdsCadResp", "SELECT * FROM ZEVAZ_RESP ORDER BY NOME ASCENDING", "ZEVAZ_RESP"},
    ChainSpec{"CdsRespAtiv", "SELECT * FROM ZEVAZ_RESPATIV ORDER BY CODIGO DESC", "ZEVAZ_RESPATIV",
              KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsRespBem", "SELECT * FROM ZEVAZ_RESPBEM ORDER BY CODIGO", "ZEVAZ_RESPBEM", KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsRespDiv", "SELECT * FROM ZEVAZ_RESPDIV ORDER BY CODIGO", "ZEVAZ_RESPDIV", KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsEstimativa", "SELECT * FROM ZEVAZ_LRF_ESTIMATIVA ORDER BY CODIGO DESC", nullptr,
              KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsRisco", "SELECT * FROM ZEVAZ_LDORISCO ORDER BY CODIGO DESC", nullptr, KeyMode::AllFields, nullptr,
              Zero},
    ChainSpec{"CdsDocDiv", "Select * from ZEVAZ_DOCDIVERSOS", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsDecLeg", "Select * from ZEVAZ_DECRETO_LEGISLATIVO"},
    ChainSpec{"CDSInvest", "Select * from ZEVAZ_INVEST", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CDSInvestDoc", "Select * from ZEVAZ_INVEST_DOC", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CDSInvestMov", "Select * from ZEVAZ_INVEST_MOV", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CDSRPPSPol", "Select * from ZEVAZ_RPPS_POL", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CDSRPPSAval", "Select * from ZEVAZ_RPPS_AVAL", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CDSRPPSResp", "Select * from ZEVAZ_RPPS_resp", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"cdsrppsReserva", "Select * from ZEVAZ_RPPS_reserva", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"cdsRPPSTitulo", "Select * from ZEVAZ_RPPS_TITULO", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsRPPSTitulo_Custodiante", "Select * from ZEVAZ_RPPS_TITULO_custo", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"cdsRPPSTitulo_Doc", "Select * from ZEVAZ_RPPS_TITULO_DOC", nullptr, KeyMode::AllFields, nullptr,
              Zero},
    ChainSpec{"cdsRPPSTitulo_Mov", "Select * from ZEVAZ_RPPS_TITULO_mov", nullptr, KeyMode::AllFields, nullptr,
              Zero},
    ChainSpec{"CdsInscDivTrib", "SELECT * FROM ZEVAZ_INSCDIVTRIB ORDER BY CODIGO DESC", "ZEVAZ_INSCDIVTRIB",
              KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsInscDivNTrib", "SELECT * FROM ZEVAZ_INSCDIVNTRIB ORDER BY CODIGO DESC", "ZEVAZ_INSCDIVNTRIB",
              KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsBxDivTrib", "SELECT * FROM ZEVAZ_BXDIVTRIB ORDER BY CODIGO", "ZEVAZ_BXDIVTRIB", KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsBxDivNTrib", "SELECT * FROM ZEVAZ_BXDIVNTRIB ORDER BY CODIGO", "ZEVAZ_BXDIVNTRIB",
              KeyMode::AllFields, nullptr, Zero},
    // Each execution chain writes its own table (the write-off table would
    // refuse or, worse, receive the enforcement rows).
    ChainSpec{"CdsExecDivTrib", "SELECT * FROM ZEVAZ_EXECDIVTRIB ORDER BY CODIGO", "ZEVAZ_EXECDIVTRIB",
              KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsExecDivNTrib", "SELECT * FROM ZEVAZ_EXECDIVNTRIB ORDER BY CODIGO", "ZEVAZ_EXECDIVNTRIB",
              KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsDiaria", "SELECT * FROM ZEVAZ_DIARIA", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsPartic", "SELECT * FROM zevaz_licpartcert", nullptr, KeyMode::AllFields, nullptr, Zero},
    ChainSpec{"CdsVII", "SELECT * FROM ZEVAZ_ANX_VII ORDER BY CODIGO ASC", nullptr, KeyMode::AllFields, nullptr,
              Zero},
    ChainSpec{"CdsVIII", "SELECT * FROM ZEVAZ_ANX_VIII ORDER BY CODIGO ASC", nullptr, KeyMode::AllFields, nullptr,
              Zero},
    ChainSpec{"CdsXXIII", "SELECT * FROM ZEVAZ_ANX_XXIII ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXXIV", "SELECT * FROM ZEVAZ_ANX_XXIV ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXXV", "SELECT * FROM ZEVAZ_ANX_XXV ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXXIX", "SELECT * FROM ZEVAZ_ANX_XXIX ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXXX", "SELECT * FROM ZEVAZ_ANX_XXX ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXXXII", "SELECT * FROM ZEVAZ_ANX_XXXII ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXXXIII", "SELECT * FROM ZEVAZ_ANX_XXXIII ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXXXIV", "SELECT * FROM ZEVAZ_ANX_XXXIV ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXLI", "SELECT * FROM ZEVAZ_ANX_XLI ORDER BY CODIGO ASCENDING", nullptr, KeyMode::AllFields,
              nullptr, Zero},
    ChainSpec{"CdsXLII", "SELECT * FROM ZEVAZ_ANX_XLII ORDER BY MES,ANO,ENTIDADE ASCENDING"},
    ChainSpec{"CdsAudiencia", "SELECT * FROM ZEVAZ_LRF_AUDIENCIA"},
    ChainSpec{"Cdsanexos", "SELECT * FROM ZEVAZ_LRF_ANEXOS"},
};

} // namespace

// Gives the table a chain writes to: the explicit update table in upper case, or else the first
// table after FROM in the command. For example, CdsResto yields DESPES from its update table,
// while CdsModelo's "Select * from Modelo_RTF" yields MODELO_RTF.
QString ChainSpec::targetTable() const
{
    // Chain passes a table to its provider only for entries that name one, as with the DISTINCT
    // CdsTipoOrgao and the ledger joins; the fallback below serves calls on entries without one.
    if (updateTable)
        return QString::fromLatin1(updateTable).toUpper();
    // An entry with an empty command, such as the general-purpose CdsAux, gets an empty string
    // here.
    return firstTableOf(commandText());
}

// Exposes the whole table, in declaration order, as a read-only view over the static array.
std::span<const ChainSpec> chainTable()
{
    return kChains;
}

// Finds an entry by a case-insensitive linear scan and returns the first match, so "cdsaux" and
// "CDSAUX" both find CdsAux. An unknown name gives null, which TDM::chain turns into an AppError.
const ChainSpec* findChain(const QString& name)
{
    // Names are Latin-1 constants, compared with the caller's text without regard to case.
    for (const ChainSpec& spec : kChains)
        if (name.compare(QLatin1String(spec.name), Qt::CaseInsensitive) == 0)
            return &spec;
    return nullptr;
}

// Extracts the first identifier that follows the word FROM, in upper case, or an empty string when
// there is none.
QString firstTableOf(const QString& sql)
{
    // The pattern is compiled once and reused. The word boundary keeps words that end in FROM,
    // such as DATEFROM, from matching. The identifier stops at the first character that is not a
    // letter, digit, underscore or dollar sign, so an alias, comma, dot or parenthesis ends it.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Only the first match counts: for CdsUnidOrc the outer TABUNIDADE wins over the DESDIS in its
    // subquery, and for cdsbalancete the join's first table, CONPLA_TCE_MES, wins over CONPLA_TCE.
    const auto match = from.match(sql);
    // Matching ignores case, so "from desfor" gives DESFOR. A command with no FROM followed by a
    // plain identifier gives an empty string.
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

} // namespace tdm
