// Tender participant and sanction layouts: in the immediate load, the firms
// that took part in the latest sitting of each tender sent on the reference
// date, the registration certificates they showed there and the firms
// invited to the tenders; in the monthly load, the sanctions imposed on
// suppliers in the month. Persons are named by their masked CPF or CNPJ and
// looked up in "CADASTRO_GERAL.XML"; tenders by the tender number and the
// modality code of the tender files (TenderNumber.h), looked up in
// "PROCESSO_LICITATORIO.XML". The certificates look their participant up in
// "PARTICIPANTE_PROC_LICIT.XML", so the participants run first.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PersonIdentification.h"
#include "layouts/TenderNumber.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using tender::ModalityCode;
using tender::ModalityCodeOfRow;
using tender::TenderNumber;
using tender::TenderNumberOfRow;
using tender::sentOn;
using tender::tenderColumns;
using tender::tenderReference;

// Derived values of a row (the file's texts of the shared rules).
const QString SanctionNumber = QStringLiteral("SanctionNumber");

// ---------------------------------------------------------------- PARTICIPANTE_PROC_LICIT, ..._CERTID

// The participants of the latest sitting of each tender sent on the reference
// date, each once per tender, in the order of the tenders' process numbers.
// With `certificates`, one row per certificate the participant showed at that
// sitting. The distinct rows are grouped so that they can follow the process
// number without it making two rows of one participant.
QString participantQuery(const RunContext& c, bool certificates)
{
    QString distinct = QStringLiteral("EMPRESA, PLIC_NUMERO, ANOLICITACAO, MLIC_CODIGO, CG_IDENTIFICACAO, PTPLIC_TIPO");
    QString selected = tenderColumns(QStringLiteral("CADLIC"), QStringLiteral("D"))
        + QStringLiteral(", DESFOR.INSMF AS CG_IDENTIFICACAO, '2' AS PTPLIC_TIPO, CADLIC.NUMPRO");
    QString joins;
    if (certificates) {
        distinct += QStringLiteral(", CERTP_NUMERO, TCERT_CODIGO, CERTP_DATAEMISSAO, CERTP_DATAVALIDADE, MESLICITACAO");
        selected += QStringLiteral(
            ", M.DOCNUMCRC AS CERTP_NUMERO, M.TIPOCERT_TCE AS TCERT_CODIGO, M.DATAEMICRC AS CERTP_DATAEMISSAO, "
            "M.DATAFIM AS CERTP_DATAVALIDADE, EXTRACT(MONTH FROM CADLIC.DATAE) AS MESLICITACAO");
        joins = QStringLiteral(
            "INNER JOIN DESFORCRC_LIC N ON N.NUMLIC = PROLICS.NUMLIC AND N.SESSAO = PROLICS.SESSAO "
            "AND N.CODIF = PROLICS.CODIF "
            "INNER JOIN DESFORCRC M ON M.CODCRC = N.CODCRC ");
    }
    return QStringLiteral(
               "SELECT %1 FROM (SELECT %2 "
               "FROM PROLICS INNER JOIN CADLIC ON CADLIC.NUMLIC = PROLICS.NUMLIC "
               "INNER JOIN DESFOR ON DESFOR.CODIF = PROLICS.CODIF %3"
               "LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = CADLIC.CODCCUSTO "
               "LEFT JOIN CADLICITACAO E ON E.NUMLIC = CADLIC.NUMLIC "
               "WHERE %4 AND PROLICS.SESSAO = "
               "(SELECT MAX(S.SESSAO) FROM CADLIC_SESSAO S WHERE S.NUMLIC = CADLIC.NUMLIC)) P "
               "GROUP BY %1 ORDER BY MIN(P.NUMPRO), %1")
        .arg(distinct, selected, joins, sentOn(QStringLiteral("CADLIC"), c));
}

const Step ClearAttachment = Step::routine([](Row& r) {
    r.attachmentName().clear();
    return RowAction::Keep;
});

const LayoutDescription TenderParticipantLayout{
    .name = "PARTICIPANTE_PROC_LICIT",
    .sources = {{.loads = {LoadType::Immediate}, .sql = [](const RunContext& c) { return participantQuery(c, false); }}},
    .steps = {
        maskedIdentification(),
        TenderNumberOfRow,
        ModalityCodeOfRow,
        generalRegisterReference(),
        tenderReference(),
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"PTPLIC_Tipo", text(1), col("PTPLIC_TIPO")},
        {"PPLIC_NumDAMCustoCopiaEdital", text(16), constant(QString())},
    },
};

// "... com CNPJ "<identification>" da Licitação Nº.: <tender> não Informado ..."
const char* const CertificateFieldMissing =
    " da Certidão do Participante com CNPJ \"{VarCPFCNPJ}\" da Licitação Nº.: {TenderNumber} não Informado e é "
    "obrigatório conforme Layout do APLIC.";

// The certificate number left-padded with "0" to 25 characters; a longer one
// is left whole for the formatter to cut, an empty one stays empty.
Value certificateNumber(const Row& r)
{
    const QString number = r.text(QStringLiteral("CERTP_NUMERO"));
    return Value(number.isEmpty() ? number : number.rightJustified(25, QLatin1Char('0')));
}

const LayoutDescription TenderParticipantCertificateLayout{
    .name = "PARTICIPANTE_PROC_LICIT_CERTID",
    .sources = {{.loads = {LoadType::Immediate}, .sql = [](const RunContext& c) { return participantQuery(c, true); }}},
    .steps = {
        maskedIdentification(),
        TenderNumberOfRow,
        ModalityCodeOfRow,
        ClearAttachment,
        Check{LogStatus::Warning, isEmpty("CERTP_NUMERO"), QStringLiteral("Numero") + QString::fromUtf8(CertificateFieldMissing),
              "Compras > 04 - Licitações > 04.04 - Fases da Licitação > 04.04.06 - Documento dos Proponentes"},
        Check{LogStatus::Warning, isEmpty("TCERT_CODIGO"), QStringLiteral("Tipo CRC") + QString::fromUtf8(CertificateFieldMissing),
              "Compras > 05 - Cadastros Auxiliares > 05.02 - Fases da Licitação > 05.02.02 - Certidão de Registro "
              "Cadastral dos Fornecedores"},
        Step::routine([](Row& r) {
            const QStringList key{r.derivedText(TenderNumber), r.derivedText(ModalityCode), r.personIdentifier()};
            if (!key[0].isEmpty() && !key[1].isEmpty() && !key[2].isEmpty())
                r.machinery().checkForeignKey(QStringLiteral("PARTICIPANTE_PROC_LICIT"),
                                              {QStringLiteral("PLIC_Numero"), QStringLiteral("MLIC_Codigo"),
                                               QStringLiteral("CG_Identificacao")},
                                              key);
            return RowAction::Keep;
        }),
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"CERTP_Numero", text(25), certificateNumber},
        {"TCERT_Codigo", text(2), col("TCERT_CODIGO")},
        {"CERTP_DataEmissao", text(10), asDate(), col("CERTP_DATAEMISSAO")},
        {"CERTP_DataValidade", text(10), asDate(), col("CERTP_DATAVALIDADE")},
        {"CERTP_NomeArqPDF", text(22), constant(QString())},
    },
};

// ---------------------------------------------------------------- CONVIDADO_PROC_LICIT

// The invitations (documents of types 6 and 7, whose number is the invited
// firm's code) of the tenders sent on the reference date. The PDF names
// follow the rows, so the rows follow the tender, then the firm.
QString inviteeQuery(const RunContext& c)
{
    return QStringLiteral("SELECT DISTINCT B.NUMLIC, ") + tenderColumns(QStringLiteral("B"), QStringLiteral("D"))
        + QStringLiteral(
              ", C.CODIF, EXTRACT(MONTH FROM B.DATAE) AS MESLICITACAO, C.INSMF AS CG_IDENTIFICACAO, "
              "A.DATADOC AS CVLIC_DATARECCONVITE "
              "FROM DOCUMENTOS_RTF A INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
              "INNER JOIN DESFOR C ON C.CODIF = A.NUMERO "
              "LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = B.CODCCUSTO "
              "LEFT JOIN CADLICITACAO E ON E.NUMLIC = B.NUMLIC "
              "WHERE A.TIPO IN (6,7) AND ")
        + sentOn(QStringLiteral("B"), c) + QStringLiteral(" ORDER BY B.NUMLIC, C.CODIF, A.DATADOC");
}

const LayoutDescription TenderGuestLayout{
    .name = "CONVIDADO_PROC_LICIT",
    .sources = {{.loads = {LoadType::Immediate}, .sql = inviteeQuery}},
    // The month is the reference date's in the immediate load.
    .attachment = AttachmentName{"CVLIC_", byRecNo()},
    .steps = {
        maskedIdentification(),
        TenderNumberOfRow,
        ModalityCodeOfRow,
        Check{LogStatus::Warning, attachmentMissing(),
              [](const Row& r) {
                  return "Arquivo " + r.run().outputFolder() + r.attachmentName()
                      + QStringLiteral(" referente ao Convite da Licitação n.º \"") + r.derivedText(TenderNumber)
                      + QStringLiteral("\" não encontrado");
              }},
        tenderReference(),
        generalRegisterReference(),
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"CVLIC_DataRecConvite", text(10), asDate(), col("CVLIC_DATARECCONVITE")},
        {"CVLIC_NomeArqPDF", text(22), attachment()},
    },
};

// ---------------------------------------------------------------- FORNECEDOR_SANCAO

// The sanctions whose block began in the month, of the court's sanction types
// 01 to 08, all under the client record's main entity (so only that entity's
// load sends them), in the order of their codes.
QString sanctionQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT (SELECT CADCLI.EMPRESA FROM CADCLI) AS EMPRESA, DFB.CODIGO, PEN.CODIGOTCE AS TSANC_CODIGO, "
               "DEF.INSMF AS CG_IDENTIFICACAO, DFB.ORIGEM_SANCAO, DFB.NUM_SANCAO, DFB.ANO_SANCAO, DFB.TIP_SANCAO, "
               "DFB.DATA_BLOQ, DFB.DATA_BLOQ_FIM, "
               "CASE WHEN DFB.ORIGEM_SANCAO IN ('1', '2') THEN '42' WHEN DFB.ORIGEM_SANCAO = '3' THEN '43' ELSE '' END "
               "AS TDD_CODIGO "
               "FROM DESFOR_BLOQUEIOHIS DFB INNER JOIN DESFOR DEF ON DEF.CODIF = DFB.CODIF "
               "INNER JOIN CADPENALIDADE PEN ON PEN.CODIGO = DFB.CODPENALIDADE "
               "WHERE EXTRACT(YEAR FROM DFB.DATA_BLOQ) || LPAD(EXTRACT(MONTH FROM DFB.DATA_BLOQ), 2, '0') = %1 "
               "AND PEN.CODIGOTCE BETWEEN '01' AND '08' ORDER BY DFB.CODIGO")
        .arg(sql::quotedStr(c.year + c.monthCode));
}

QString origin(const Row& r)
{
    return r.text(QStringLiteral("ORIGEM_SANCAO"));
}

bool fromContract(const Row& r)   // origins 1 (contract) and 2 (amendment)
{
    const QString o = origin(r);
    return o == QLatin1String("1") || o == QLatin1String("2");
}

// A text column written only for the given origins, empty for the others.
ValueFn forOrigins(QStringList origins, std::function<QString(const Row&)> value)
{
    return [origins, value](const Row& r) { return Value(origins.contains(origin(r)) ? value(r) : QString()); };
}

const LayoutDescription SupplierSanctionLayout{
    .name = "FORNECEDOR_SANCAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = sanctionQuery}},
    .standardFiles = {"TIPO_SANCAO"},
    .attachment = AttachmentName{"SANC_", byColumn("NUM_SANCAO")},
    .steps = {
        Check{LogStatus::Error,
              [](const Row& r) { return !r.standardHas("TIPO_SANCAO", "TPEN_CODIGO", r.text("TSANC_CODIGO")); },
              "Codigo do Tipo de Sanção não encontrado nas Tabela de Bancos do Aplic - Fornecedor:{CG_IDENTIFICACAO}",
              "Módulo Contas > Cadastro Auxiliares > Fornecedores"},
        Check{LogStatus::Warning, attachmentMissing(), "Indicativo: Crie ou altere Arquivo {VarArqPDF} confome solicitado pelo Aplic",
              "Contrato n.º {NUM_SANCAO}"},
        maskedIdentification(),
        generalRegisterReference(),
        // The sanction's number names the contract, the amendment or the
        // tender of origins 1 to 3.
        numberPartsRequired("Número da Sanção", {"Sanção", "NUM_SANCAO"}, {"Ano", "ANO_SANCAO"},
                            "Módulo Contas > Cadastro Auxiliares > Fornecedores > Sanção: {CODIGO}",
                            [](const Row& r) { return QStringList{"1", "2", "3"}.contains(origin(r)); }),
        Derive{SanctionNumber, [](Row& r) {
                   return Value(numberWithYear(11, r.text("NUM_SANCAO"), r.text("ANO_SANCAO")));
               }},
    },
    .columns = {
        // The sanction's code and the year of its start.
        {"SANC_Numero", text(16), [](const Row& r) {
             return Value(strZero(11, r.text("CODIGO")) + QLatin1Char('/') + onebased::copy(r.text("DATA_BLOQ"), 7, 4));
         }},
        {"TSANC_Codigo", integer(), asInteger(), col("TSANC_CODIGO")},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"SANC_Origem", text(1), col("ORIGEM_SANCAO")},
        {"CONT_Numero", text(16), forOrigins({"1", "2"}, [](const Row& r) { return r.derivedText(SanctionNumber); })},
        {"CONT_NumAditivo", text(16), [](const Row& r) {
             if (origin(r) == QLatin1String("1"))
                 return Value(r.isEmpty("ANO_SANCAO") ? QString() : QStringLiteral("00000000000/") + r.text("ANO_SANCAO"));
             return Value(origin(r) == QLatin1String("2") ? r.derivedText(SanctionNumber) : QString());
         }},
        {"PLIC_Numero", text(16), forOrigins({"3"}, [](const Row& r) { return r.derivedText(SanctionNumber); })},
        {"MLIC_Codigo", text(2), forOrigins({"3"}, [](const Row& r) { return r.text("TIP_SANCAO"); })},
        {"SANC_DataInicio", text(10), forOrigins({"1", "2", "7", "8"}, [](const Row& r) { return r.text("DATA_BLOQ"); })},
        {"SANC_DataFim", text(10),
         forOrigins({"1", "2", "7", "8"}, [](const Row& r) { return r.text("DATA_BLOQ_FIM"); })},
        // No value (rather than the formatter's 0) for the other origins.
        {"TDD_Codigo", integer(), raw(), [](const Row& r) {
             return r.isEmpty("TDD_CODIGO") ? Value() : Value(formatValue(FormatKind::Integer, r.value("TDD_CODIGO"), 0, {}));
         }},
        {"SANC_NomeArqPDF", text(21), attachment()},
        {"CONT_Tipo", integer(), asText(2), [](const Row& r) { return fromContract(r) ? r.value("TIP_SANCAO") : Value(); }},
    },
};

const bool registered = registerLayouts({&TenderParticipantLayout, &TenderParticipantCertificateLayout,
                                         &TenderGuestLayout, &SupplierSanctionLayout});

} // namespace
} // namespace gen
