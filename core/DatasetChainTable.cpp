/*
 * Holds the main data module's dataset chains as one constant array of ChainSpec rows, each
 * pairing a dataset name with its SQL text and, where set, its update table, key mode, flags,
 * error hook, index order, lookup column and required columns; fields a row leaves out keep
 * ChainSpec's defaults. chainTable hands the whole array out in declaration order, findChain picks
 * one row by name without regard to case, and targetTable names the table a row's applied updates
 * are written to. targetTable falls back on firstTableOf, which reads the first table after FROM.
 * The array is built at compile time and never changes, so every pointer and span given out stays
 * valid for the whole run.
 */
#include "core/DatasetChainTable.h"

#include <QRegularExpression>

#include <array>

namespace maindata {
namespace {

// Commands are the program's own texts; keep them byte for byte.
constexpr std::array kChains = {
    // --- general-purpose chains: callers set the command text -------------
    ChainSpec{.name = "CdsAux", .command = ""},
    ChainSpec{.name = "CdsAux2", .command = ""},
    ChainSpec{.name = "CdsAux3", .command = ""},
    ChainSpec{.name = "cdsAnoLdo", .command = ""},
    ChainSpec{.name = "CdsTcePCASP", .command = ""},
    ChainSpec{.name = "ClientDataSet1", .command = ""},
    // SQL queries: callers set the text and open (or run) them.
    ChainSpec{.name = "SQLAux", .command = "", .flags = QueryOnly},
    ChainSpec{.name = "QryAux", .command = "", .flags = QueryOnly},
    ChainSpec{.name = "QryAux1", .command = "", .flags = QueryOnly},
    ChainSpec{.name = "QryAux2", .command = "", .flags = QueryOnly},
    ChainSpec{.name = "QryAux3", .command = "", .flags = QueryOnly},
    ChainSpec{.name = "sqlPR_SEQGERENCIA", .command = "", .flags = QueryOnly},
    ChainSpec{.name = "qrPR_SEQGERENCIA", .command = "", .flags = QueryOnly},

    // --- accounting tables -------------------------------------------------
    ChainSpec{.name = "CdsCliente", .command = "SELECT * FROM CADCLI"},
    ChainSpec{.name = "CdsLogo", .command = "SELECT * FROM LOGO"},
    ChainSpec{.name = "CdsEntidade", .command = "SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC"},
    ChainSpec{.name = "CdsOrgao", .command = "SELECT * FROM TABORGAO"},
    // The query is a DISTINCT selection, so the provider is told the table,
    // and a changed type is written to every row of its power and organ.
    ChainSpec{.name = "CdsTipoOrgao",
              .command = "SELECT DISTINCT PODER, ORGAO, CODAUDESP FROM TABORGAO WHERE PODER <> '99' ORDER BY ORGAO",
              .updateTable = "TABORGAO", .keyMode = KeyMode::KeyOnly, .keyFields = "PODER;ORGAO",
              .flags = SharedRows, .errors = ErrorHook::ReconcileDatabaseError,
              .lookup = LookupSpec{.field = "NOME_ORGAO", .width = 255, .sourceChain = "CdsOrgao",
                                   .keyFields = "PODER;ORGAO", .sourceKeyFields = "PODER;ORGAO",
                                   .resultField = "NOME"}},
    ChainSpec{.name = "CdsUnidOrc",
              .command = "SELECT CODLO,NOME, LEI_NUMERO, DT_LEI FROM TABUNIDADE WHERE CODLO IN (SELECT DESDIS.CODLO "
              "FROM DESDIS WHERE EXTRA = 'N') ORDER BY CODLO"},
    ChainSpec{.name = "CdsRecTAB", .command = "SELECT A.*  FROM RECTAB A ORDER BY A.CODRE", .updateTable = "RECTAB"},
    ChainSpec{.name = "CdsModelo", .command = "Select * from Modelo_RTF", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsAcompCon", .command = "Select * from CONTRATOSACOMPANHAMENTO"},
    ChainSpec{.name = "CdsRespContrato", .command = "SELECT * FROM CONTRATOS_RESPONSAVEL", .flags = NewRecordZeroCode},
    ChainSpec{.name = "cdsDesfor", .command = "select * from desfor", .flags = ReadOnly,
              .indexFields = "codif;codtip"},
    ChainSpec{.name = "cds_responsavel", .command = "Select * from ZEVAZ_resp", .flags = ReadOnly},
    ChainSpec{.name = "CdsDesp", .command = "SELECT * FROM DESDIS WHERE EXTRA = 'N' ORDER BY FICHA",
              .flags = RefuseInsert},
    ChainSpec{.name = "CdsRec", .command = "SELECT * FROM RECDIS WHERE EXTRA = 'N' ORDER BY FICHA",
              .updateTable = "RECDIS"},
    ChainSpec{.name = "CdsResto",
              .command = "SELECT A.* FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.BALCO LIKE "
              "'3211%' AND A.TPEM <> 'AN' ORDER BY A.DATAE, A.NEMPG", .updateTable = "DESPES",
              .keyMode = KeyMode::KeyOnly, .keyFields = "PKEMP"},
    ChainSpec{.name = "cdsbalancete",
              .command = "SELECT A.UG, A.MES, A.BALCO, B.TITCO, A.SALDO_INICIAL, A.CREDI, A.DEBIT, A.SALDO_FINAL "
              "FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO ORDER BY A.UG, A.MES, A.BALCO",
              .updateTable = "CONPLA_TCE_MES", .errors = ErrorHook::TrialBalance},
    ChainSpec{.name = "cds_saldos",
              .command = "SELECT SUM(A.SALDO_INICIAL) AS SALDO_INICIAL, SUM(A.CREDI) AS CREDI, SUM(A.DEBIT) AS "
              "DEBIT, SUM(A.SALDO_FINAL) AS SALDO_FINAL FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON B.BALCO = "
              "A.BALCO", .updateTable = "CONPLA_TCE_MES", .errors = ErrorHook::ReconcileTrialBalance},

    // --- SQL queries with a stored command ---------------------------------
    ChainSpec{.name = "QrAtualiza", .command = "SELECT * FROM VERSAO", .flags = QueryOnly},
    ChainSpec{.name = "Codre", .command = "SELECT * FROM RECTAB", .flags = QueryOnly},
    ChainSpec{.name = "QRBALCOREC", .command = "SELECT * FROM CONPLA_TCE WHERE BALCO LIKE '4%'", .flags = QueryOnly},

    // --- court registers ---------------------------------------------------
    ChainSpec{.name = "CdsLei", .command = "SELECT * FROM ZEVAZ_LEI ORDER BY EMPRESA, lei_ano,LEI_NUMERO ASCENDING"},
    ChainSpec{.name = "CdsBco", .command = "SELECT * FROM ZEVAZ_BCONOF"},
    ChainSpec{.name = "CdsConsorcio", .command = "SELECT * FROM ZEVAZ_CONSORCIO"},
    ChainSpec{.name = "CdsConselho", .command = "SELECT * FROM ZEVAZ_CONSMUNIC", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsMembro", .command = "SELECT * FROM ZEVAZ_CONSMEMBRO"},
    ChainSpec{.name = "CdsReuniao", .command = "SELECT * FROM ZEVAZ_CONSREUNIAO"},
    ChainSpec{.name = "CdsPBeneficio", .command = "SELECT * FROM ZEVAZ_PREVBENEFICIO"},
    ChainSpec{.name = "CdsPContribuicao", .command = "SELECT * FROM ZEVAZ_PREVCONTRIBUICAO"},
    ChainSpec{.name = "CdsPDespesa", .command = "SELECT * FROM ZEVAZ_PREVDESPESA"},
    ChainSpec{.name = "CdsPFolha", .command = "SELECT * FROM ZEVAZ_PREVFOLHA"},
    ChainSpec{.name = "CdsPRecurso", .command = "SELECT * FROM ZEVAZ_PREVRECURSO"},
    ChainSpec{.name = "CdsSci", .command = "SELECT * FROM ZEVAZ_SCI ORDER BY CODIGO DESC", .updateTable = "ZEVAZ_SCI",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsCiNormas", .command = "SELECT * FROM ZEVAZ_CINORMAS ORDER BY CODIGO DESC",
              .updateTable = "ZEVAZ_CINORMAS", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsCiPlano", .command = "SELECT * FROM ZEVAZ_CIPLANO ORDER BY CODIGO DESC",
              .updateTable = "ZEVAZ_CIPLANO", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsRem", .command = "SELECT * FROM ZEVAZ_REMRESP ORDER BY CODIGO DESC",
              .updateTable = "ZEVAZ_REMRESP", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsDividaPublica", .command = "SELECT * FROM ZEVAZ_DIVIDAPUBLICA ORDER BY CODIGO DESC",
              .updateTable = "ZEVAZ_DIVIDAPUBLICA", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsSaldoDivida", .command = "SELECT * FROM ZEVAZ_DIVIDASALDO ORDER BY DATAREF ASC",
              .updateTable = "ZEVAZ_DIVIDASALDO", .errors = ErrorHook::DatabaseError},
    ChainSpec{.name = "CdsCadResp", .command = "SELECT * FROM ZEVAZ_RESP ORDER BY NOME ASCENDING",
              .updateTable = "ZEVAZ_RESP"},
    ChainSpec{.name = "CdsRespAtiv", .command = "SELECT * FROM ZEVAZ_RESPATIV ORDER BY CODIGO DESC",
              .updateTable = "ZEVAZ_RESPATIV", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsRespBem", .command = "SELECT * FROM ZEVAZ_RESPBEM ORDER BY CODIGO",
              .updateTable = "ZEVAZ_RESPBEM", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsRespDiv", .command = "SELECT * FROM ZEVAZ_RESPDIV ORDER BY CODIGO",
              .updateTable = "ZEVAZ_RESPDIV", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsEstimativa", .command = "SELECT * FROM ZEVAZ_LRF_ESTIMATIVA ORDER BY CODIGO DESC",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsRisco", .command = "SELECT * FROM ZEVAZ_LDORISCO ORDER BY CODIGO DESC",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsDocDiv", .command = "Select * from ZEVAZ_DOCDIVERSOS", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsDecLeg", .command = "Select * from ZEVAZ_DECRETO_LEGISLATIVO"},
    ChainSpec{.name = "CDSInvest", .command = "Select * from ZEVAZ_INVEST", .flags = NewRecordZeroCode,
              .requiredFields = "CODIGO;ENTIDADE"},
    ChainSpec{.name = "CDSInvestDoc", .command = "Select * from ZEVAZ_INVEST_DOC", .flags = NewRecordZeroCode,
              .requiredFields = "CODIGO;CODIGOINVEST;TIPODOC;DATADOC"},
    ChainSpec{.name = "CDSInvestMov", .command = "Select * from ZEVAZ_INVEST_MOV", .flags = NewRecordZeroCode,
              .requiredFields = "CODIGO;CODIGOINVEST;TIPOOPERACAO;DATAMOV;NUMAUTORIZACAO"},
    ChainSpec{.name = "CDSRPPSPol", .command = "Select * from ZEVAZ_RPPS_POL", .flags = NewRecordZeroCode,
              .requiredFields = "CODIGO;ENTIDADE;ANO;MES;TIPODOC;DATADOC"},
    ChainSpec{.name = "CDSRPPSAval", .command = "Select * from ZEVAZ_RPPS_AVAL", .flags = NewRecordZeroCode,
              .requiredFields = "CODIGO;ENTIDADE;ANO;MES;TIPOPER;PERREF"},
    ChainSpec{.name = "CDSRPPSResp", .command = "Select * from ZEVAZ_RPPS_resp", .flags = NewRecordZeroCode,
              .requiredFields = "CODIGO;PESS_MATRICULA;ENTIDADE;ANO;MES"},
    ChainSpec{.name = "cdsrppsReserva", .command = "Select * from ZEVAZ_RPPS_reserva", .flags = NewRecordZeroCode,
              .requiredFields = "CODIGO;ENTIDADE;ANO;MES;ANORESERVA;NUMATA"},
    ChainSpec{.name = "cdsRPPSTitulo", .command = "Select * from ZEVAZ_RPPS_TITULO", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsRPPSTitulo_Custodiante", .command = "Select * from ZEVAZ_RPPS_TITULO_custo",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "cdsRPPSTitulo_Doc", .command = "Select * from ZEVAZ_RPPS_TITULO_DOC",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "cdsRPPSTitulo_Mov", .command = "Select * from ZEVAZ_RPPS_TITULO_mov",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsInscDivTrib", .command = "SELECT * FROM ZEVAZ_INSCDIVTRIB ORDER BY CODIGO DESC",
              .updateTable = "ZEVAZ_INSCDIVTRIB", .flags = NewRecordZeroCode,
              .lookup = LookupSpec{.field = "DESCRICAOREC", .width = 200, .sourceChain = "CdsRecTAB",
                                   .keyFields = "CODRE", .sourceKeyFields = "CODRE", .resultField = "NOMRE"}},
    ChainSpec{.name = "CdsInscDivNTrib", .command = "SELECT * FROM ZEVAZ_INSCDIVNTRIB ORDER BY CODIGO DESC",
              .updateTable = "ZEVAZ_INSCDIVNTRIB", .flags = NewRecordZeroCode,
              .lookup = LookupSpec{.field = "DESCRICAOREC", .width = 200, .sourceChain = "CdsRecTAB",
                                   .keyFields = "CODRE", .sourceKeyFields = "CODRE", .resultField = "NOMRE"}},
    ChainSpec{.name = "CdsBxDivTrib", .command = "SELECT * FROM ZEVAZ_BXDIVTRIB ORDER BY CODIGO",
              .updateTable = "ZEVAZ_BXDIVTRIB", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsBxDivNTrib", .command = "SELECT * FROM ZEVAZ_BXDIVNTRIB ORDER BY CODIGO",
              .updateTable = "ZEVAZ_BXDIVNTRIB", .flags = NewRecordZeroCode},
    // Each execution chain writes its own table (the write-off table would
    // refuse or, worse, receive the enforcement rows).
    ChainSpec{.name = "CdsExecDivTrib", .command = "SELECT * FROM ZEVAZ_EXECDIVTRIB ORDER BY CODIGO",
              .updateTable = "ZEVAZ_EXECDIVTRIB", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsExecDivNTrib", .command = "SELECT * FROM ZEVAZ_EXECDIVNTRIB ORDER BY CODIGO",
              .updateTable = "ZEVAZ_EXECDIVNTRIB", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsDiaria", .command = "SELECT * FROM ZEVAZ_DIARIA", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsPartic", .command = "SELECT * FROM zevaz_licpartcert", .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsVII", .command = "SELECT * FROM ZEVAZ_ANX_VII ORDER BY CODIGO ASC",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsVIII", .command = "SELECT * FROM ZEVAZ_ANX_VIII ORDER BY CODIGO ASC",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXXIII", .command = "SELECT * FROM ZEVAZ_ANX_XXIII ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXXIV", .command = "SELECT * FROM ZEVAZ_ANX_XXIV ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXXV", .command = "SELECT * FROM ZEVAZ_ANX_XXV ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXXIX", .command = "SELECT * FROM ZEVAZ_ANX_XXIX ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXXX", .command = "SELECT * FROM ZEVAZ_ANX_XXX ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXXXII", .command = "SELECT * FROM ZEVAZ_ANX_XXXII ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXXXIII", .command = "SELECT * FROM ZEVAZ_ANX_XXXIII ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXXXIV", .command = "SELECT * FROM ZEVAZ_ANX_XXXIV ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXLI", .command = "SELECT * FROM ZEVAZ_ANX_XLI ORDER BY CODIGO ASCENDING",
              .flags = NewRecordZeroCode},
    ChainSpec{.name = "CdsXLII", .command = "SELECT * FROM ZEVAZ_ANX_XLII ORDER BY MES,ANO,ENTIDADE ASCENDING"},
    ChainSpec{.name = "CdsAudiencia", .command = "SELECT * FROM ZEVAZ_LRF_AUDIENCIA"},
    ChainSpec{.name = "Cdsanexos", .command = "SELECT * FROM ZEVAZ_LRF_ANEXOS"},
};

} // namespace

// Picks between the explicit update table and the command's first table, giving both in upper case
// so callers compare a single form. Traced on the rows above: CdsTipoOrgao gives "TABORGAO" from
// its updateTable; CdsCliente has none, so "SELECT * FROM CADCLI" gives "CADCLI"; cdsDesfor's
// "select * from desfor" gives "DESFOR"; a general-purpose chain such as CdsAux, with an empty
// command and no update table, gives an empty string because no FROM is found.
QString ChainSpec::targetTable() const
{
    // A null pointer means the row did not set one; the name is read as Latin-1 and upper-cased to
    // match what firstTableOf returns, so "ZEVAZ_RPPS_resp"-style mixed case in a name would also
    // come back in capitals.
    if (updateTable)
        return QString::fromLatin1(updateTable).toUpper();
    // Only the first FROM in the text counts. For CdsUnidOrc this is "TABUNIDADE", not the DESDIS
    // of its sub-select, which comes later; for a join the first joined table is taken, which is
    // why CdsResto names "DESPES" explicitly even though the parse would give the same table.
    return firstTableOf(commandText());
}

// Gives the whole table without copying it; iteration follows the declaration order, in which the
// lookup sources CdsOrgao and CdsRecTAB sit earlier than CdsTipoOrgao, CdsInscDivTrib and
// CdsInscDivNTrib, whose lookups read them.
std::span<const ChainSpec> chainTable()
{
    // The std::array converts to a span of const rows that covers every element; its size is the
    // number of rows declared above.
    return kChains;
}

// Scans the rows from the top and returns the first whose name equals the given one regardless of
// case, so "cdscliente" finds CdsCliente; should two names ever differ only in case, the earlier
// row wins. The pointer refers into the static array and is never to be freed.
const ChainSpec* findChain(const QString& name)
{
    // QLatin1String wraps the stored name without building a QString per row, and the comparison
    // ignores case as the header promises.
    for (const ChainSpec& spec : kChains)
        if (name.compare(QLatin1String(spec.name), Qt::CaseInsensitive) == 0)
            return &spec;
    // Reached for a name no row has, an empty name included, since every row carries a non-empty
    // name.
    return nullptr;
}

// The pattern wants a whole-word FROM, at least one blank, then a name starting with a letter or
// underscore and going on with letters, digits, underscores or "$"; the name stops at the first
// other character, so an alias after a blank is left out. Examples: "Select * from Modelo_RTF"
// gives "MODELO_RTF", and "FROM DESPES A INNER JOIN" gives "DESPES". A name starting with a quote
// or a digit does not match at that FROM, so the search goes on to a later FROM or ends with an
// empty result.
QString firstTableOf(const QString& sql)
{
    // Built once on the first call and reused afterwards; the case-insensitive option lets "from",
    // "From" and "FROM" all match.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The match taken is the leftmost in the text, which is what makes this the first table rather
    // than the outer query's.
    const auto match = from.match(sql);
    // Group 1 holds the bare name; upper-casing it keeps the result in the same form as an
    // explicit update table.
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

} // namespace maindata
