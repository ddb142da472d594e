// General register layouts: the creditors and suppliers not yet sent to the
// court, each once with its CPF or CNPJ, and the partners of the registered
// firms. The procurement layouts look their persons up in
// "CADASTRO_GERAL.XML" by the masked identification, so in the immediate load
// these two run first.

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/PeriodSql.h"
#include "layouts/PersonIdentification.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

const QString SuppliersMenu = QStringLiteral("Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores");

// Register rows not yet sent to the court, of the creditor table under
// `alias`. The rows follow the register's codes, so that the row numbers of
// the log are the same in every run.
QString notYetSent(const QString& alias)
{
    return QStringLiteral(" AND (( %1.ENVIADO_TCE IS NULL ) OR ( %1.ENVIADO_TCE = 'N' )) ").arg(alias);
}

// The creditor `supplierCode` takes part in a tender sent to the court on the
// reference date (once, however many tenders of the day it takes part in).
// The second alternative, a document row of the creditor on top of the same
// participation, adds no row of its own.
QString inTenderSentOn(const QString& supplierCode, const RunContext& c)
{
    const QString participates = QStringLiteral(
                                     "EXISTS (SELECT 1 FROM PROLIC P INNER JOIN CADLIC L ON L.NUMLIC = P.NUMLIC "
                                     "WHERE P.CODIF = %1 AND L.DTENVIO_TCE = %2)")
                                     .arg(supplierCode, sql::quotedStr(c.referenceDateText));
    return QStringLiteral("(%1 OR (%1 AND EXISTS (SELECT 1 FROM DOCUMENTOS_RTF D WHERE D.NUMERO = %2)))")
        .arg(participates, supplierCode);
}

// ---------------------------------------------------------------- CADASTRO_GERAL

QString generalRegisterQuery(const RunContext& c)
{
    const QString select = QStringLiteral(
        "SELECT A.CODIF, A.INSMF AS CG_IDENTIFICACAO, "
        "CASE WHEN A.CODTIP = '02' THEN '1' WHEN A.CODTIP = '01' THEN '2' END AS CG_TIPOPESSOA, "
        "CASE WHEN A.TIPO_EMPRESA_TCE BETWEEN 1 AND 10 THEN CAST(A.TIPO_EMPRESA_TCE AS VARCHAR(2)) "
        "WHEN A.CODTIP = '02' THEN '1' ELSE '2' END AS CG_TIPOEMPRESA, "
        "CASE WHEN SUBSTRING(A.NACIONALIDADE FROM 1 FOR 1) IN ('1','2') THEN SUBSTRING(A.NACIONALIDADE FROM 1 FOR 1) "
        "ELSE '1' END AS CG_NACIONALIDADE, "
        "A.NOME AS CG_NOME, A.ENDER AS CG_ENDERECO, A.NUMERO AS CG_NUMERO, A.COMPL AS CG_COMPLEMENTO, "
        "A.BAIRRO AS CG_BAIRRO, A.CEPCI AS CG_CIDADE, A.UF AS CG_UF, A.CEP AS CG_CEP, A.TELEF AS CG_FONE, "
        "A.FAX AS CG_CELFONE, '' AS CG_EMAIL, A.INSCIM, A.INEST, "
        "SUBSTRING(COALESCE(A.CODCIDADE, (SELECT MAX(M.CODIGO) FROM TABMUNICIPIO M "
        "WHERE M.UF = A.UF AND M.NOMECIDADE = A.CEPCI)) FROM 1 FOR 6) AS CG_CODMUNICIPIO, "
        "CASE WHEN A.TIPO_EMPRESA = 'ME' THEN '1' WHEN A.TIPO_EMPRESA = 'EPP' THEN '2' ELSE '3' END "
        "AS CG_MICROPEQUENAEMPRESA, "
        "A.SIMPLESNACIONAL AS CG_SIMPLESNACIONAL "
        "FROM DESFOR A WHERE ");
    const QString period = c.is(LoadType::Immediate) ? inTenderSentOn(QStringLiteral("A.CODIF"), c)
                                                     : inMonth(QStringLiteral("A.DTCAD"), c);
    return select + period + notYetSent(QStringLiteral("A")) + QStringLiteral("ORDER BY A.CODIF");
}

bool fault(const Row& r, IdentificationFault f)
{
    return judgeIdentification(r.personIdentifier()).fault == f;
}

bool legalPerson(const Row& r)
{
    return r.derivedText(QStringLiteral("TipoPessoa")) == QLatin1String("2");
}

// An inscription of a legal person; "NÃO POSSUI" when it has none. A natural
// person's inscriptions are not sent.
Derive inscription(const QString& name, const QString& column)
{
    return {name, [column](Row& r) {
                if (!legalPerson(r))
                    return Value(QString());
                return Value(r.isEmpty(column) ? QStringLiteral("NÃO POSSUI") : r.text(column));
            }};
}

// An integer column written only when it has a value: an empty one leaves the
// field without value (the formatter would write "0").
ValueFn integerOrNothing(const QString& name)
{
    return [name](const Row& r) {
        const Value v = r.derived(name);
        return sourceText(v).isEmpty() ? Value() : Value(formatValue(FormatKind::Integer, v, 0, {}));
    };
}

// The street, a comma and the number ("Rua A,12"; "Rua A," without number).
Value address(const Row& r)
{
    return Value(r.text(QStringLiteral("CG_ENDERECO")) + QLatin1Char(',') + r.text(QStringLiteral("CG_NUMERO")));
}

const LayoutDescription GeneralRegisterLayout{
    .name = "CADASTRO_GERAL",
    .sources = {{.loads = {LoadType::Monthly, LoadType::Immediate}, .sql = generalRegisterQuery, .entityFilter = false}},
    .standardFiles = {"MUNICIPIO"},
    .steps = {
        maskedIdentification(),
        // The person kind: the register's, else the one the identification's length says.
        Derive{"TipoPessoa", [](Row& r) {
                   const QString registered = r.text("CG_TIPOPESSOA");
                   switch (judgeIdentification(r.personIdentifier()).kind) {
                   case IdentificationKind::Cpf: return Value(registered.isEmpty() ? QStringLiteral("1") : registered);
                   case IdentificationKind::Cnpj: return Value(registered.isEmpty() ? QStringLiteral("2") : registered);
                   default: return Value(QString());
                   }
               }},
        Check{LogStatus::Error, [](const Row& r) { return fault(r, IdentificationFault::Empty); },
              "CPF/CNPJ do Fornecedor n.º {CODIF} não pode ser vazio", SuppliersMenu},
        Check{LogStatus::Error, [](const Row& r) { return fault(r, IdentificationFault::InvalidCpf); },
              "CPF do Fornecedor n.º {CODIF} Inválido", SuppliersMenu},
        Check{LogStatus::Error, [](const Row& r) { return fault(r, IdentificationFault::InvalidCnpj); },
              "CNPJ do Fornecedor n.º {CODIF} Inválido", SuppliersMenu},
        Check{LogStatus::Error, [](const Row& r) { return fault(r, IdentificationFault::InvalidLength); },
              "CPF/CNPJ do Fornecedor n.º {CODIF} Inválido", SuppliersMenu},
        Check{LogStatus::Error, [](const Row& r) { return r.derivedText("TipoPessoa").isEmpty(); },
              "Tipo do Fornecedor n.º {CODIF} Inválido",
              "Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores - Informar(1 para Pessoa Juridica ou 2 para "
              "Pessoa Fisica)"},
        // Firm type, micro/small-firm code and Simples option, of legal persons only.
        Derive{"TipoEmpresa", [](Row& r) { return legalPerson(r) ? r.value("CG_TIPOEMPRESA") : Value(); }},
        Derive{"MicroPequenaEmpresa", [](Row& r) {
                   const QString firmType = r.derivedText("TipoEmpresa");
                   return firmType == "1" || firmType == "2" ? r.value("CG_MICROPEQUENAEMPRESA") : Value();
               }},
        Derive{"OptanteSimples", [](Row& r) {
                   const QString code = r.derivedText("MicroPequenaEmpresa");
                   if (code != "1" && code != "2")
                       return Value(QString());
                   const QString option = r.text("CG_SIMPLESNACIONAL").trimmed();
                   return Value(option == "S" || option == "N" ? option : QStringLiteral("N"));
               }},
        inscription("InscricaoMunicipal", "INSCIM"),
        inscription("InscricaoEstadual", "INEST"),
        Check{LogStatus::Error, isEmpty("CG_NOME"), "Nome do Fornecedor n.º {CODIF} não pode ser vazio", SuppliersMenu},
        Check{LogStatus::Error, isEmpty("CG_ENDERECO"), "Endereco do Fornecedor n.º {CODIF} não pode ser vazio", SuppliersMenu},
        Check{LogStatus::Error, isEmpty("CG_BAIRRO"), "Bairro do Endereço do Fornecedor n.º {CODIF} não pode ser vazio",
              SuppliersMenu},
        Check{LogStatus::Error, isEmpty("CG_CIDADE"), "Cidade do Fornecedor n.º {CODIF} não pode ser vazio", SuppliersMenu},
        Derive{"CodMunicipio", [](Row& r) { return Value(onlyDigits(r.text("CG_CODMUNICIPIO"))); }},
        Check{LogStatus::Error, [](const Row& r) { return r.derivedText("CodMunicipio").isEmpty(); },
              "Código do Municipio do Fornecedor n.º {CODIF} não pode ser vazio", SuppliersMenu},
        Check{LogStatus::Error,
              [](const Row& r) {
                  const QString code = r.derivedText("CodMunicipio");
                  return !code.isEmpty() && !r.standardHas("MUNICIPIO", "MUN_CODIGO", code);
              },
              "O Código do Municipio \"{CG_CIDADE}\" do Fornecedor n.º \"{CODIF}\" é inválido. Código Inválido => "
              "\"{CG_CODMUNICIPIO}\"",
              SuppliersMenu},
        Derive{"CEP", [](Row& r) { return Value(formatCep(r.text("CG_CEP"))); }},
        Check{LogStatus::Error, [](const Row& r) { return r.derivedText("CEP").isEmpty(); },
              "CEP da Cidade do Fornecedor n.º {CODIF} não pode ser vazio", SuppliersMenu},
        Check{LogStatus::Error, [](const Row& r) { return !r.derivedText("CEP").isEmpty() && r.derivedText("CEP").size() != 9; },
              "CEP da Cidade do Fornecedor n.º {CODIF} inválido ({CEP})", SuppliersMenu},
        Check{LogStatus::Error, isEmpty("CG_UF"), "UF da Cidade do Fornecedor n.º {CODIF} não pode ser vazio", SuppliersMenu},
    },
    .columns = {
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"CG_TipoPessoa", text(1), derived("TipoPessoa")},
        {"CG_TipoEmpresa", integer(), raw(), integerOrNothing("TipoEmpresa")},
        {"CG_Nacionalidade", text(1), col("CG_NACIONALIDADE")},
        {"CG_Nome", text(60), col("CG_NOME")},
        {"CG_Endereco", text(50), address},
        {"CG_Complemento", text(20), col("CG_COMPLEMENTO")},
        {"CG_Bairro", text(30), col("CG_BAIRRO")},
        {"CG_CEP", text(9), derived("CEP")},
        {"CG_Fone", text(20), [](const Row& r) { return Value(maskDocument(r.text("CG_FONE"), "FONE")); }},
        {"CG_CelFone", text(20), [](const Row& r) { return Value(maskDocument(r.text("CG_CELFONE"), "FONE")); }},
        {"CG_Email", text(70), col("CG_EMAIL")},
        {"CG_MicroPequenaEmpresa", integer(), raw(), integerOrNothing("MicroPequenaEmpresa")},
        {"CG_OptanteSimplesNacional", text(1), derived("OptanteSimples")},
        {"CG_CodMunicipio", text(6), derived("CodMunicipio")},
        {"CG_InscricaoMunicipal", text(20), derived("InscricaoMunicipal")},
        {"CG_InscricaoEstadual", text(20), derived("InscricaoEstadual")},
    },
};

// ---------------------------------------------------------------- CADASTRO_GERAL_SOCIO

QString generalRegisterPartnerQuery(const RunContext& c)
{
    const QString select = QStringLiteral(
        "SELECT A.CODIF, A.CODIF_SOCIO, B.INSMF AS CG_IDENTIFICACAO, C.INSMF AS CGS_IDENTIFICACAO, "
        "A.DT_JUNTACOMER AS CGS_DATAJUNTACOMERCIAL, COALESCE(C.NACIONALIDADE, '1') AS CGS_NACIONALIDADE, "
        "C.NOME AS CGS_NOME "
        "FROM DESFOR_SOCIOS A INNER JOIN DESFOR B ON B.CODIF = A.CODIF INNER JOIN DESFOR C ON C.CODIF = A.CODIF_SOCIO "
        "WHERE ");
    const QString period = c.is(LoadType::Immediate) ? inTenderSentOn(QStringLiteral("A.CODIF"), c)
                                                     : inMonth(QStringLiteral("B.DTCAD"), c);
    return select + period + notYetSent(QStringLiteral("C")) + QStringLiteral("ORDER BY A.CODIF, A.CODIF_SOCIO");
}

// The date of the registration at the board of trade as dd/mm/yyyy, whether
// the register keeps it as a date, a timestamp or a text.
Value boardOfTradeDate(const Row& r)
{
    const Value& v = r.value(QStringLiteral("CGS_DATAJUNTACOMERCIAL"));
    switch (v.kind()) {
    case Value::Kind::Date: return Value(v.asDate().toString(QStringLiteral("dd/MM/yyyy")));
    case Value::Kind::DateTime: return Value(v.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    default: return Value(sourceText(v).left(10));
    }
}

const LayoutDescription GeneralRegisterPartnerLayout{
    .name = "CADASTRO_GERAL_SOCIO",
    .sources = {{.loads = {LoadType::Monthly, LoadType::Immediate}, .sql = generalRegisterPartnerQuery,
                 .entityFilter = false}},
    .steps = {
        maskedIdentification(),
        Derive{"SocioCPFCNPJ", [](Row& r) { return Value(maskCnpjCpfCei(r.text("CGS_IDENTIFICACAO"))); }},
        Check{LogStatus::Error, [](const Row& r) { return r.personIdentifier().isEmpty(); },
              "CPF/CNPJ do Fornecedor (Código: {CODIF}) não pode ser vazio", SuppliersMenu},
        // The firm must be in the general register of this run (a warning).
        generalRegisterReference(),
        Check{LogStatus::Error, [](const Row& r) { return r.derivedText("SocioCPFCNPJ").isEmpty(); },
              "CPF/CNPJ do Fornecedor (Código: {CODIF_SOCIO}) não pode ser vazio", SuppliersMenu},
        Check{LogStatus::Error, isEmpty("CGS_NOME"), "Nome do Fornecedor (Código: {CODIF_SOCIO}) não pode ser vazio",
              SuppliersMenu},
    },
    .columns = {
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"CGS_Identificacao", text(20), derived("SocioCPFCNPJ")},
        {"CGS_DataJuntaComercial", text(10), boardOfTradeDate},
        {"CGS_Nome", text(50), col("CGS_NOME")},
        {"CGS_Nacionalidade", text(1), col("CGS_NACIONALIDADE")},
    },
};

const bool registered = registerLayouts({&GeneralRegisterLayout, &GeneralRegisterPartnerLayout});

} // namespace
} // namespace gen
