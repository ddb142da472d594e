// Internal control and council layouts: the norms, the plan's progress and
// the set-up of the internal-control system, and the municipal councils that
// started in the month with their members and the meetings of the month.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/DescriptionLists.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

// A warning for an attachment missing from the load-type folder, naming it
// with its path.
Check missingAttachment(const QString& subject, const QString& number)
{
    // The finding is a warning, so a missing PDF is logged without stopping the row. The message
    // is built per row from the run's output folder, the row's attachment name and the text of the
    // column named by `number`; for example, CIN_CODIGO 42 ends the message with "(Controle
    // Interno Normas n.º 42)".
    return Check{LogStatus::Warning, attachmentMissing(),
                 [subject, number](const Row& r) {
                     return "Arquivo " + r.run().outputFolder() + r.attachmentName()
                         + " referente ao texto de Controle Interno Normas não encontrado (" + subject + " n.º "
                         + r.text(number) + ")";
                 },
                 ""};
}

// ---------------------------------------------------------------- CONTROLE_INTERNO_NORMAS

QString councilRulesQuery(const RunContext& c)
{
    // Rows are picked by the month and year of the registration date, each passed through
    // sql::quotedStr. Ordering by code keeps the rows in the same order on every run.
    return QStringLiteral(
               "SELECT A.EMPRESA, A.CODIGO AS CIN_CODIGO, A.SADM AS CIN_SISTEMAADMINISTRATIVO, "
               "A.ASSUNTO AS CIN_ASSUNTONORMA FROM ZEVAZ_CINORMAS A "
               "WHERE EXTRACT(MONTH FROM A.DATA_CADASTRO) = %1 AND EXTRACT(YEAR FROM A.DATA_CADASTRO) = %2 "
               "ORDER BY A.CODIGO")
        .arg(sql::quotedStr(c.monthCode), sql::quotedStr(c.year));
}

// The attachment name takes the prefix "CIN_" and the raw CIN_CODIGO. The sent code instead pads
// the code with strZero to six places behind "SCI-", so code 42 goes out as "SCI-000042".
const LayoutDescription InternalControlRulesLayout{
    .name = "CONTROLE_INTERNO_NORMAS",
    .sources = {{.loads = {LoadType::Monthly}, .sql = councilRulesQuery}},
    .attachment = AttachmentName{"CIN_", byColumn("CIN_CODIGO")},
    .columns = {
        {"CIN_Codigo", text(10),
         [](const Row& r) { return Value(QStringLiteral("SCI-") + strZero(6, r.text("CIN_CODIGO"))); }},
        {"CIN_SistemaAdministrativo", integer(), asInteger(), col("CIN_SISTEMAADMINISTRATIVO")},
        {"CIN_AssuntoNorma", text(255), col("CIN_ASSUNTONORMA")},
        {"CIN_NomeArqPDF", text(20), attachment()},
    },
    .checks = {missingAttachment("Controle Interno Normas", "CIN_CODIGO")},
};

// ---------------------------------------------------------------- CONTROLE_INTERNO_PLANO

QString councilPlanQuery(const RunContext& c)
{
    // Unlike the rules query, this one filters on the stored MES and ANO columns rather than on a
    // date. CODIGO is read only to order the rows and is not sent.
    return QStringLiteral(
               "SELECT A.EMPRESA, A.CODIGO, A.SADM AS CIP_SISTEMAADMINISTRATIVO, A.MES AS CIP_MESREFERENCIA, "
               "A.PERC AS CIP_PERCENTUALCONCLUSAO FROM ZEVAZ_CIPLANO A "
               "WHERE A.MES = %1 AND A.ANO = %2 ORDER BY A.CODIGO")
        .arg(sql::quotedStr(c.monthCode), sql::quotedStr(c.year));
}

// The attachment is named by the administrative-system column, so rows of the same system in one
// month share one attachment name. The completion percentage is formatted by asAmount into a
// six-character text field.
const LayoutDescription InternalControlPlanLayout{
    .name = "CONTROLE_INTERNO_PLANO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = councilPlanQuery}},
    .attachment = AttachmentName{"CIP_", byColumn("CIP_SISTEMAADMINISTRATIVO")},
    .columns = {
        {"CIP_SistemaAdministrativo", integer(), asInteger(), col("CIP_SISTEMAADMINISTRATIVO")},
        {"CIP_MesReferencia", text(2), col("CIP_MESREFERENCIA")},
        {"CIP_PercentualConclusao", text(6), asAmount(), col("CIP_PERCENTUALCONCLUSAO")},
        {"CIP_NomeArqPDF", text(20), attachment()},
    },
    .checks = {missingAttachment("Controle Interno Plano", "CIP_SISTEMAADMINISTRATIVO")},
};

// ---------------------------------------------------------------- CONTROLE_INTERNO_SCI

QString sciQuery(const RunContext& c)
{
    // Only the first character of IMPLANTADO is kept, so sciLaw can compare it with "S". The law
    // year is taken from the law's date, not from a stored year.
    return QStringLiteral(
               "SELECT A.EMPRESA, A.CODIGO, A.MES AS CIN_MES, SUBSTRING(A.IMPLANTADO FROM 1 FOR 1) AS CIN_SCIIMPLANTADOLEI, "
               "A.ORGAO AS CIN_UCIORGAOCENTRAL, A.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI "
               "FROM ZEVAZ_SCI A WHERE A.MES = %1 AND A.ANO = %2 ORDER BY A.CODIGO")
        .arg(sql::quotedStr(c.monthCode), sql::quotedStr(c.year));
}

// The law, only for a system set up by law (its findings are warnings).
Value sciLaw(Row& r)
{
    // Any value other than exactly "S", including an empty one, leaves LEI_Numero empty and skips
    // the law lookup, so nothing is logged for that row.
    if (r.text("CIN_SCIIMPLANTADOLEI") != QLatin1String("S"))
        return Value(QString());
    // The lookup is given the law number, the law year and the company, all from this query row,
    // under the subject "SCI".
    return Value(r.machinery().lawReference("SCI", r.text("LEI_NUMERO"), r.text("ANOLEI"), r.text("EMPRESA"), {}, true,
                                            LogStatus::Warning));
}

// This layout has no attachment and no checks. The derive step must fill LawNumber before the
// columns run, because LEI_Numero reads it through derived(LawNumber).
const LayoutDescription InternalControlSystemLayout{
    .name = "CONTROLE_INTERNO_SCI",
    .sources = {{.loads = {LoadType::Monthly}, .sql = sciQuery}},
    .steps = {Derive{LawNumber, sciLaw}},
    .columns = {
        {"CIS_Mes", text(2), col("CIN_MES")},
        {"CIS_SCIImplantadoLei", text(1), col("CIN_SCIIMPLANTADOLEI")},
        {"CIS_UCIOrgaoCentral", text(1), col("CIN_UCIORGAOCENTRAL")},
        {"LEI_Numero", text(10), derived(LawNumber)},
    },
};

// ---------------------------------------------------------------- councils

// The council of every council layout, under the alias B.
const QString CouncilColumns = QStringLiteral(
    "SUBSTRING(B.TIPO_CONSELHO FROM 1 FOR 2) AS TCMUNIC_CODIGO, SUBSTRING(B.NATUREZA FROM 1 FOR 2) AS "
    "CMUNIC_NATUREZACODIGO, B.DATAINICIO AS CMUNIC_DATAINICIO");

// These three columns are joined with + in front of each council layout's own columns. Every
// council record therefore starts with the council's type, nature and start date taken from
// CouncilColumns.
const std::vector<Column> CouncilKey{
    {"TCMUNIC_Codigo", text(2), col("TCMUNIC_CODIGO")},
    {"CMUNIC_NaturezaCodigo", text(2), col("CMUNIC_NATUREZACODIGO")},
    {"CMUNIC_DataInicio", text(10), asDate(), col("CMUNIC_DATAINICIO")},
};

// The inner join with TABEMPRESA drops any council whose company has no row there. inMonth keeps
// only councils whose start date falls in the run's month.
QString councilQuery(const RunContext& c)
{
    // The %1 placeholder receives CouncilColumns and %2 receives the month filter, in the order of
    // the .arg call.
    return QStringLiteral(
               "SELECT B.EMPRESA, B.CODIGO, %1, B.LEI_NUMERO, B.ANOLEI "
               "FROM ZEVAZ_CONSMUNIC B INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA "
               "WHERE %2 ORDER BY B.CODIGO")
        .arg(CouncilColumns, inMonth(QStringLiteral("B.DATAINICIO"), c));
}

// The law number is derived per row before the columns read it.
const LayoutDescription MunicipalCouncilLayout{
    .name = "CONSELHO_MUNICIPAL",
    .sources = {{.loads = {LoadType::Monthly}, .sql = councilQuery}},
    .steps = {
        // The law's findings are warnings here.
        Derive{LawNumber, [](Row& r) {
                   // The lookup uses the subject "CONSELHO" with the council's own law number, law
                   // year and company.
                   return Value(r.machinery().lawReference("CONSELHO", r.text("LEI_NUMERO"), r.text("ANOLEI"),
                                                          r.text("EMPRESA"), {}, true, LogStatus::Warning));
               }},
    },
    .columns = CouncilKey + std::vector<Column>{{"LEI_Numero", text(10), derived(LawNumber)}},
};

// The member's document name ("DCM" for a decree, "PCM" for an ordinance, the
// number, ".PDF") comes with the rows but is not sent.
QString councilMemberQuery(const RunContext& c)
{
    // The CASE has no ELSE branch, so a document type other than '1' or '2' yields NULL, and
    // concatenating with NULL gives a NULL name in SQL. For example, type '1' with number 15 gives
    // "DCM15.PDF". ANO is the council's start year, not the document's year.
    return QStringLiteral(
               "SELECT A.EMPRESA, %1, A.NUMDOCUMENTO AS MCMUNIC_NUMDOCUMENTO, EXTRACT(YEAR FROM B.DATAINICIO) AS ANO, "
               "A.CPF AS MCMUNIC_CPF, A.NOME AS MCMUNIC_NOME, SUBSTRING(A.TIPO_MEMBRO FROM 1 FOR 1) AS MCMUNIC_TIPO, "
               "A.DATAVIGENCIA AS MCMUNIC_DATAVIGENCIA, A.REPRESENTATIVIDADE AS MCMUNIC_REPRESENTATIVIDADE, "
               "SUBSTRING(A.TIPODOCUMENTO FROM 1 FOR 1) AS MCMUNIC_TIPODOCUMENTO, "
               "A.DATADOCUMENTO AS MCMUNIC_DATADOCUMENTO, "
               "CASE SUBSTRING(A.TIPODOCUMENTO FROM 1 FOR 1) WHEN '1' THEN 'DCM' WHEN '2' THEN 'PCM' END "
               "|| A.NUMDOCUMENTO || '.PDF' AS NOMEARQDOCUMENTO "
               "FROM ZEVAZ_CONSMEMBRO A LEFT JOIN ZEVAZ_CONSMUNIC B ON B.CODIGO = A.COD_CONSELHO "
               "WHERE %2 ORDER BY A.COD_CONSELHO, A.NOME")
        .arg(CouncilColumns, inMonth(QStringLiteral("B.DATAINICIO"), c));
}

// The step requires both the document number and the council year, and its message points at the
// manual-entry field, filling in {MCMUNIC_NOME}. The term date is sent as plain text, while the
// document date goes through asDate. The PDF name is always sent empty.
const LayoutDescription MunicipalCouncilMemberLayout{
    .name = "MEMBRO_CONSELHO_MUNICIPAL",
    .sources = {{.loads = {LoadType::Monthly}, .sql = councilMemberQuery}},
    .steps = {
        numberPartsRequired("Número do Documento do Membro", {"Documento", "MCMUNIC_NUMDOCUMENTO"}, {"Ano", "ANO"},
                            "LANÇTO MANUAL > 05.00 - Conselho Municipal > 05.02 Membros > Campo Número do Documento "
                            "(Membro: {MCMUNIC_NOME})"),
    },
    .columns = CouncilKey + std::vector<Column>{
        {"MCMUNIC_NumDocumento", text(16), numberWithYearOf(11, "MCMUNIC_NUMDOCUMENTO", "ANO")},
        {"MCMUNIC_CPF", text(14), col("MCMUNIC_CPF")},
        {"MCMUNIC_Nome", text(50), col("MCMUNIC_NOME")},
        {"MCMUNIC_Tipo", text(1), col("MCMUNIC_TIPO")},
        {"MCMUNIC_DataVigencia", text(10), [](const Row& r) { return Value(r.text("MCMUNIC_DATAVIGENCIA")); }},
        {"MCMUNIC_Representatividade", text(120), col("MCMUNIC_REPRESENTATIVIDADE")},
        {"MCMUNIC_TipoDocumento", text(1), col("MCMUNIC_TIPODOCUMENTO")},
        {"MCMUNIC_DataDocumento", text(10), asDate(), col("MCMUNIC_DATADOCUMENTO")},
        {"MCMUNIC_NomeArqPDF", text(24), constant("")},
    },
};

// Ordered by date, council and number, so that the attachments, named by the
// row's number, keep their names from run to run.
QString meetingQuery(const RunContext& c)
{
    // COALESCE turns a missing sequence number into 0, which is the value the layout's error check
    // looks for. Here the month filter applies to the meeting date, not to the council's start
    // date.
    return QStringLiteral(
               "SELECT A.EMPRESA, %1, COALESCE(A.NUMSEQUENCIAL, 0) AS RCMUNIC_NUMSEQUENCIAL, "
               "A.DATAREUNIAO AS RCMUNIC_DATA, SUBSTRING(A.TIPOREUNIAO FROM 1 FOR 1) AS RCMUNIC_TIPOREUNIAO "
               "FROM ZEVAZ_CONSREUNIAO A LEFT JOIN ZEVAZ_CONSMUNIC B ON B.CODIGO = A.COD_CONSELHO "
               "WHERE %2 ORDER BY A.DATAREUNIAO, A.COD_CONSELHO, A.NUMSEQUENCIAL")
        .arg(CouncilColumns, inMonth(QStringLiteral("A.DATAREUNIAO"), c));
}

// Attachments are named by record number, so their names depend on the query order. The first
// check warns on a missing PDF. The second logs an error for sequence 0, which also covers a NULL
// sequence because the query replaced it with 0.
const LayoutDescription MunicipalCouncilMeetingLayout{
    .name = "REUNIAO_CONSELHO_MUNICIPAL",
    .sources = {{.loads = {LoadType::Monthly}, .sql = meetingQuery}},
    .attachment = AttachmentName{"RCMUNIC_", byRecNo()},
    .columns = CouncilKey + std::vector<Column>{
        {"RCMUNIC_Data", text(10), asDate(), col("RCMUNIC_DATA")},
        {"RCMUNIC_TipoReuniao", text(1), col("RCMUNIC_TIPOREUNIAO")},
        {"RCMUNIC_NomeArqPDF", text(24), attachment()},
        {"RCMUNIC_NumSequencial", integer(), asInteger(), col("RCMUNIC_NUMSEQUENCIAL")},
    },
    .checks = {
        {LogStatus::Warning, attachmentMissing(), "Indicativo: Arquivo {VarArqPDF} não encontrado",
         "Tipo Conselho n.º: {TCMUNIC_CODIGO}Natureza Conselho n.º: {CMUNIC_NATUREZACODIGO}Data Inicio Conselho n.º: "
         "{CMUNIC_DATAINICIO}"},
        {LogStatus::Error, [](const Row& r) { return r.integer("RCMUNIC_NUMSEQUENCIAL") == 0; }, "Numero Sequencial não informado",
         "Lançto Manual > 05.00 Conselho Municipal > 05.03 Reunião. Tipo Conselho n.º: {TCMUNIC_CODIGO} - Natureza "
         "Conselho n.º: {CMUNIC_NATUREZACODIGO} - Data Inicio Conselho n.º: {CMUNIC_DATAINICIO}"},
    },
};

// The namespace-scope bool makes the registration run during static initialization. The variable
// is not read anywhere else.
const bool registered = registerLayouts({&InternalControlRulesLayout, &InternalControlPlanLayout, &InternalControlSystemLayout,
                                         &MunicipalCouncilLayout, &MunicipalCouncilMemberLayout, &MunicipalCouncilMeetingLayout});

} // namespace
} // namespace gen
