// Responsible person layouts: who holds office in the municipality's entities
// (the persons, the start and end of each term of office, the debt balances
// declared by office holders) and the remuneration set by law for each kind
// of office. Every person is named by the identifier of
// ResponsibleIdentification.h.

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/ContractAttachment.h"
#include "layouts/PeriodSql.h"
#include "layouts/ResponsibleIdentification.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

const QString ResponsiblePersonRegisterMenu =
    QStringLiteral("Entre no Menu Aplic > Lançamento Manual > Menu 11 - Responsável > Cadastro de Responsáveis.");
const QString Origin = QStringLiteral("RESPONSAVEL");

// The identifier of the person under `alias`: "MAT" + the registration for a
// public servant, else "CPF" + the CPF or CNPJ as stored ("0" when null).
QString identifierSql(const QString& alias)
{
    return QStringLiteral("CASE WHEN SUBSTRING(%1.TIPO FROM 1 FOR 1) = '1' THEN 'MAT' || COALESCE(%1.PESS_MATRICULA, '0') "
                          "ELSE 'CPF' || COALESCE(%1.CPF, '0') END AS RESP_IDENTIFICRESPONSAVEL")
        .arg(alias);
}

// The terms of office under `alias` that belong to the run's period. Their
// year-month ("201505") is compared with the run's: in January a start
// counts from that month on and an end up to it; in any other month both
// must fall in the month itself.
QString termInPeriod(const QString& alias, const RunContext& c)
{
    const QString yearMonth = QStringLiteral(
                                  "(CAST(EXTRACT(YEAR FROM %1.DATA_REF) AS VARCHAR(4)) || "
                                  "LPAD(CAST(EXTRACT(MONTH FROM %1.DATA_REF) AS VARCHAR(2)), 2, '0'))")
                                  .arg(alias);
    const QString period = sql::quotedStr(c.year + c.monthCode);
    if (c.monthCode == QLatin1String("01"))
        return QStringLiteral("((%1.TIPO_ATIV = '1' AND %2 >= %3) OR (%1.TIPO_ATIV = '2' AND %2 <= %3))")
            .arg(alias, yearMonth, period);
    return QStringLiteral("(%1 = %2)").arg(yearMonth, period);
}

// "N.º" followed by the identifier as the query built it.
QString selected(const Row& r)
{
    return r.text(QStringLiteral("RESP_IDENTIFICRESPONSAVEL"));
}

bool noDigit(const Row& r, const char* column)
{
    return onlyDigits(r.text(QString::fromLatin1(column))).isEmpty();
}

bool isAccountant(const Row& r)
{
    return r.text(QStringLiteral("TIPO_RESP")).trimmed() == QLatin1String("6");
}

// ---------------------------------------------------------------- RESPONSAVEL

QString responsiblePersonQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT %1, B.CODIGO, B.TIPO_RESP, A.RG AS RESP_RG, SUBSTRING(A.CASADO FROM 1 FOR 1) AS RESP_CASADO, "
               "CASE WHEN A.CASADO = 'SIM' THEN A.CONJUGUE ELSE '' END AS RESP_CONJUGUENOME, "
               "CASE WHEN A.CASADO = 'SIM' THEN A.CPFCONJUGUE ELSE '' END AS RESP_CONJUGUECPF, "
               "A.NOMEPAI AS RESP_NOMEPAI, A.NOMEMAE AS RESP_NOMEMAE, A.ENDERECO AS RESP_ENDERECO, "
               "A.COMPLEMENTO AS RESP_COMPLEMENTO, A.BAIRRO AS RESP_BAIRRO, A.CEP AS RESP_CEP, A.FONE AS RESP_FONE, "
               "A.CELULAR AS RESP_CELFONE, A.EMAIL AS RESP_EMAIL, A.CRC AS RESP_NUMCRC, "
               "SUBSTRING(A.TIPO FROM 1 FOR 1) AS RESP_IDENTIFICTIPO "
               "FROM ZEVAZ_RESP A LEFT JOIN ZEVAZ_RESPATIV B ON B.PESS_MATRICULA = A.PESS_MATRICULA "
               "WHERE %2 ORDER BY B.CODIGO")
        .arg(identifierSql(QStringLiteral("A")), termInPeriod(QStringLiteral("B"), c));
}

// A person is written once for every term of office of the period, in the
// order of the terms: a person with two terms in it gives two rows.
const LayoutDescription ResponsiblePersonLayout{
    .name = "RESPONSAVEL",
    .sources = {{.loads = {LoadType::Monthly}, .sql = responsiblePersonQuery, .entityFilter = false}},
    .steps = {
        Check{LogStatus::Error, isEmpty("RESP_IDENTIFICTIPO"),
              [](const Row& r) { return "O Tipo do Responsavel N.º: " + selected(r) + " não pode ser vazio"; },
              ResponsiblePersonRegisterMenu},
        responsibleIdentifier("RESP_IDENTIFICRESPONSAVEL", Origin),
        Check{LogStatus::Error, [](const Row& r) { return allTrim(r.text("RESP_RG")).size() != 16; },
              [](const Row& r) { return "O RG do Responsavel N.º: " + selected(r) + " não pode ser vazio ou inválido"; },
              ResponsiblePersonRegisterMenu + " A formatação do campo \"RESP_RG\" deve ser formado como \"999999999/AAA-AA\", ou seja, "
                                 "nº do RG + barra + órgão emissor + traço + UF"},
        Check{LogStatus::Error, [](const Row& r) { return noDigit(r, "RESP_FONE"); },
              [](const Row& r) { return "O Campo Telefone Fixo do Responsável N.º: " + selected(r) + " não pode ser vazio"; },
              ResponsiblePersonRegisterMenu},
        Check{LogStatus::Error, [](const Row& r) { return noDigit(r, "RESP_CELFONE"); },
              [](const Row& r) {
                  return "O Campo Telefone Celular do Responsável N.º: " + selected(r) + " não pode ser vazio";
              },
              ResponsiblePersonRegisterMenu},
        Check{LogStatus::Error, isEmpty("RESP_EMAIL"),
              [](const Row& r) { return "O Campo E-Mail do Responsável N.º: " + selected(r) + " não pode ser vazio"; },
              ResponsiblePersonRegisterMenu},
        Check{LogStatus::Error, [](const Row& r) { return isAccountant(r) && noDigit(r, "RESP_NUMCRC"); },
              [](const Row& r) {
                  return "O Campo Numero do CRC do Responsável N.º: " + selected(r)
                      + " não pode ser vazio para o Tipo de Responsavelo = 6 (Contador)";
              },
              ResponsiblePersonRegisterMenu},
    },
    .columns = {
        {"RESP_IdentificResponsavel", text(20), derived("RESP_IdentificResponsavel")},
        {"RESP_RG", text(20), col("RESP_RG")},
        {"RESP_Casado", text(1), col("RESP_CASADO")},
        {"RESP_ConjugeNome", text(60), col("RESP_CONJUGUENOME")},
        {"RESP_ConjugeCPF", text(14), col("RESP_CONJUGUECPF")},
        {"RESP_NomePai", text(60), col("RESP_NOMEPAI")},
        {"RESP_NomeMae", text(60), col("RESP_NOMEMAE")},
        {"RESP_Endereco", text(50), col("RESP_ENDERECO")},
        {"RESP_Complemento", text(20), col("RESP_COMPLEMENTO")},
        {"RESP_Bairro", text(30), col("RESP_BAIRRO")},
        {"RESP_CEP", text(9), col("RESP_CEP")},
        {"RESP_Fone", text(20), [](const Row& r) { return Value(maskDocument(r.text("RESP_FONE"), "FONE")); }},
        {"RESP_CelFone", text(20),
         [](const Row& r) { return Value(maskDocument(r.text("RESP_CELFONE"), "FONE")); }},
        {"RESP_Email", text(70), col("RESP_EMAIL")},
        {"RESP_IdentificTipo", integer(), asText(1), col("RESP_IDENTIFICTIPO")},
        {"RESP_NumCRC", text(16),
         [](const Row& r) { return isAccountant(r) ? r.value("RESP_NUMCRC") : Value(QString()); }},
    },
};

// ---------------------------------------------------------------- RESPONSAVEL_PERIODO_ATIVIDADE

// Ordered by the register's code, so that the attachments, named by the row's
// number, keep their names from run to run. The register keeps the expense
// authoriser as "SIM" or "NÃO": its first character is sent and tested.
QString activityPeriodQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT %1, A.CODIGO, A.TIPO_RESP AS TRESP_CODIGO, A.TIPO_ATIV AS RESPPA_TIPO, A.DATA_REF AS RESPPA_DATA, "
               "A.ORG_CODIGO, SUBSTRING(A.ORDENADOR FROM 1 FOR 1) AS RESPPA_ORDENADORDESPESA "
               "FROM ZEVAZ_RESPATIV A LEFT JOIN ZEVAZ_RESP TR ON TR.PESS_MATRICULA = A.PESS_MATRICULA "
               "WHERE %2 ORDER BY A.CODIGO")
        .arg(identifierSql(QStringLiteral("TR")), termInPeriod(QStringLiteral("A"), c));
}

QString periodAttachment(const Row& r, const QString& prefix)
{
    return prefix + r.run().year + r.run().monthCode + QLatin1Char('_') + intZero(5, r.recNo()) + QStringLiteral(".PDF");
}

// The expense authoriser of kind 18 sends the act of the start or end of the term.
Value authoriserAttachment(Row& r)
{
    const bool startOrEnd = onebased::occursIn(strZero(2, r.text("RESPPA_TIPO")), "01,02")
        && !onebased::occursIn(strZero(2, r.text("RESPPA_TIPO")), "03,10,11");
    const bool attached = r.text("RESPPA_ORDENADORDESPESA") == QLatin1String("S") && startOrEnd
        && strZero(2, r.text("TRESP_CODIGO")) == QLatin1String("18");
    return Value(attached ? periodAttachment(r, QStringLiteral("RESPPA_")) : QString());
}

// The start of a term of kind 14 sends its work plan.
Value workPlanAttachment(Row& r)
{
    const bool attached =
        r.text("RESPPA_TIPO") == QLatin1String("1") && strZero(2, r.text("TRESP_CODIGO")) == QLatin1String("14");
    return Value(attached ? periodAttachment(r, QStringLiteral("RESPPA_PT_")) : QString());
}

Check missingPeriodAttachment(const QString& name)
{
    return Check{LogStatus::Warning,
                 [name](const Row& r) {
                     const QString file = r.derivedText(name);
                     return !file.isEmpty() && !r.machinery().attachmentExists(file);
                 },
                 [name](const Row& r) {
                     return "Arquivo " + r.run().outputFolder() + r.derivedText(name) + " referente a Matricula n.º   "
                         + selected(r) + " não encontrado";
                 },
                 ""};
}

const LayoutDescription ResponsibleActivityPeriodLayout{
    .name = "RESPONSAVEL_PERIODO_ATIVIDADE",
    .sources = {{.loads = {LoadType::Monthly}, .sql = activityPeriodQuery, .entityFilter = false}},
    .steps = {
        responsibleIdentifier("RESP_IDENTIFICRESPONSAVEL", Origin),
        Derive{AttachmentFileName, authoriserAttachment},
        missingPeriodAttachment(AttachmentFileName),
        Derive{"PlanoTrabalhoArqPDF", workPlanAttachment},
        missingPeriodAttachment("PlanoTrabalhoArqPDF"),
    },
    .columns = {
        {"RESP_IdentificResponsavel", text(20), derived("RESP_IdentificResponsavel")},
        {"TRESP_Codigo", text(2), col("TRESP_CODIGO")},
        {"RESPPA_Tipo", text(1), col("RESPPA_TIPO")},
        {"RESPPA_Data", text(10), asDate(), col("RESPPA_DATA")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"RESPPA_OrdenadorDespesa", text(1), col("RESPPA_ORDENADORDESPESA")},
        {"RESPPA_NomeArqPDF", text(23), derived(AttachmentFileName)},
        // The work plan's name has 26 characters; cut to 23 it would name no
        // file, so the column holds it whole.
        {"RESPPA_PlanoTrabalh_NomeArqPDF", text(26), derived("PlanoTrabalhoArqPDF")},
    },
};

// ---------------------------------------------------------------- RESPONSAVEL_SALDO_DIVIDA

QString debtBalanceQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT %1, A.CODIGO AS RSD_NUMSEQUENCIAL, B.TIPO_RESP, B.TIPO_ATIV, B.DATA_REF, B.ORG_CODIGO, "
               "A.DATASALDO, A.ORIGEM_DIVIDA, A.VALOR "
               "FROM ZEVAZ_RESPDIV A INNER JOIN ZEVAZ_RESPATIV B ON B.CODIGO = A.CODATIV "
               "LEFT JOIN ZEVAZ_RESP TR ON TR.PESS_MATRICULA = B.PESS_MATRICULA "
               "WHERE %2 ORDER BY A.CODIGO")
        .arg(identifierSql(QStringLiteral("TR")), inMonth(QStringLiteral("A.DATASALDO"), c));
}

const LayoutDescription ResponsibleDebtBalanceLayout{
    .name = "RESPONSAVEL_SALDO_DIVIDA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = debtBalanceQuery, .entityFilter = false}},
    .steps = {responsibleIdentifier("RESP_IDENTIFICRESPONSAVEL", Origin)},
    .columns = {
        {"RESP_IdentificResponsavel", text(20), derived("RESP_IdentificResponsavel")},
        {"TRESP_Codigo", text(2), col("TIPO_RESP")},
        {"RESPPA_Tipo", text(1), col("TIPO_ATIV")},
        {"RESPPA_Data", text(10), asDate(), col("DATA_REF")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"RSD_NumSequencial", integer(), asInteger(), col("RSD_NUMSEQUENCIAL")},
        {"RSD_DataSaldo", text(10), asDate(), col("DATASALDO")},
        {"RSD_DescricaoOrigemDivida", text(256), col("ORIGEM_DIVIDA")},
        {"RSD_Valor", text(17), asAmount(), col("VALOR")},
    },
};

// ---------------------------------------------------------------- REMUNERACAO_RESPONSAVEL

QString remunerationQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT A.EMPRESA, A.CODIGO, A.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI, "
               "A.TIPO AS TRESP_CODIGO, A.DTVIG AS RMRESP_DATA, A.VALOR AS RMRESP_VALORSUBSIDIO "
               "FROM ZEVAZ_REMRESP A WHERE A.MES = %1 AND A.ANO = %2 ORDER BY A.CODIGO")
        .arg(sql::quotedStr(c.monthCode), sql::quotedStr(c.year));
}

const LayoutDescription ResponsibleRemunerationLayout{
    .name = "REMUNERACAO_RESPONSAVEL",
    .sources = {{.loads = {LoadType::Monthly}, .sql = remunerationQuery}},
    .steps = {
        // The law's findings are warnings here.
        Derive{LawNumber, [](Row& r) {
                   return Value(r.machinery().lawReference("REMUNERACAO", r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                          r.text("EMPRESA"), {}, true, LogStatus::Warning));
               }},
    },
    .columns = {
        {"LEI_Numero", text(10), derived(LawNumber)},
        {"TRESP_Codigo", text(2), col("TRESP_CODIGO")},
        {"RMRESP_Data", text(10), asDate(), col("RMRESP_DATA")},
        {"RMRESP_ValSubsidio", text(17), asAmount(), col("RMRESP_VALORSUBSIDIO")},
    },
};

// ---------------------------------------------------------------- vetoed layouts

// The asset declarations of office holders, whose terms of office lie in the
// month, with the registry office of each asset (a supplier). The court
// vetoed both layouts: their items can never be ticked, so no load writes
// them; run directly they write their files.
QString assetDeclarationQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT %1, B.TIPO_RESP, B.TIPO_ATIV, B.DATA_REF, B.ORG_CODIGO, A.CODIGO, "
               "A.SEQUENCIA AS RDB_NUMSEQUENCIAL, A.DATA AS RDB_DATA, A.TIPOBEM AS RDB_TIPOBEM, "
               "A.COMPLEMENTO AS RDB_COMPLEMENTO, A.NUMREGISTRO AS RDB_NUMREGISTRO, F.NOME AS RDB_CARTORIO, "
               "F.ENDERECO AS RDB_ENDERECOCARTORIO, A.DATAAQUISICAO AS RDB_DATAAQUISICAO, F.INSMF, A.VALOR AS RDB_VALOR "
               "FROM ZEVAZ_RESPBEM A INNER JOIN ZEVAZ_RESPATIV B ON B.CODIGO = A.CODATIV "
               "LEFT JOIN ZEVAZ_RESP TR ON TR.PESS_MATRICULA = B.PESS_MATRICULA "
               "LEFT JOIN DESFOR F ON F.CODIF = A.CODIF "
               "WHERE %2 ORDER BY A.CODIGO")
        .arg(identifierSql(QStringLiteral("TR")), inMonth(QStringLiteral("B.DATA_REF"), c));
}

// The columns of the term of office both layouts begin with.
const std::vector<Column> TermColumns{
    {"RESP_IdentificResponsavel", text(20), derived("RESP_IdentificResponsavel")},
    {"TRESP_Codigo", text(2), col("TIPO_RESP")},
    {"RESPPA_Tipo", text(1), col("TIPO_ATIV")},
    {"RESPPA_Data", text(10), asDate(), col("DATA_REF")},
    {"ORG_Codigo", text(2), col("ORG_CODIGO")},
};

std::vector<Column> termColumnsAnd(std::initializer_list<Column> more)
{
    std::vector<Column> all = TermColumns;
    all.insert(all.end(), more);
    return all;
}

const LayoutDescription ResponsibleAssetDeclarationLayout{
    .name = "RESPONSAVEL_DECLARACAO_BEM",
    .sources = {{.loads = {LoadType::Monthly}, .sql = assetDeclarationQuery, .entityFilter = false}},
    .steps = {responsibleIdentifier("RESP_IDENTIFICRESPONSAVEL", Origin)},
    .columns = termColumnsAnd({
        {"RDB_NumSequencial", integer(), asInteger(), col("RDB_NUMSEQUENCIAL")},
        {"RDB_Data", text(10), asDate(), col("RDB_DATA")},
        {"TBEM_Codigo", text(2), col("RDB_TIPOBEM")},
        {"RDB_Complemento", text(255), col("RDB_COMPLEMENTO")},
        {"RDB_NumRegistro", text(30), col("RDB_NUMREGISTRO")},
        {"RDB_CartorioRegistro", text(50), col("RDB_CARTORIO")},
        {"RDB_EnderecoCartorio", text(60), col("RDB_ENDERECOCARTORIO")},
        {"RDB_DataAquisicao", text(10), asDate(), col("RDB_DATAAQUISICAO")},
        {"CG_Identificacao", text(18), [](const Row& r) { return Value(maskCnpjCpfCei(r.text("INSMF"))); }},
        {"RDB_Valor", text(17), asAmount(), col("RDB_VALOR")},
    }),
};

// The declaration's document: its digits of the identifier as selected,
// "DB_201505_00123.PDF" for registration 123 (the last five digits of a CPF).
const LayoutDescription AssetDeclarationDocumentLayout{
    .name = "DECLARACAO_BENS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = assetDeclarationQuery, .entityFilter = false}},
    .attachment = AttachmentName{"DB_", [](const Row& r) { return strZero(5, onlyDigits(selected(r))); }},
    .steps = {responsibleIdentifier("RESP_IDENTIFICRESPONSAVEL", Origin)},
    .columns = termColumnsAnd({
        {"TDOC_Codigo", text(2), constant("14")},
        {"DB_NomeArqPDF", text(19), attachment()},
    }),
    .checks = {{LogStatus::Warning, attachmentMissing(), ContractAttachmentWarning,
                [](const Row& r) { return "Matricula Responsável n.º " + selected(r); }}},
};

const bool registered = registerLayouts({&ResponsiblePersonLayout, &ResponsibleActivityPeriodLayout, &ResponsibleDebtBalanceLayout,
                                         &ResponsibleRemunerationLayout, &ResponsibleAssetDeclarationLayout, &AssetDeclarationDocumentLayout});

} // namespace
} // namespace gen
