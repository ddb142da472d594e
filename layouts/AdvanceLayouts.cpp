// Advance and per-diem layouts: the cash advances granted to staff
// (commitments of kind "AD"), their returns ("DA" entries whose PKEMPA is the
// advance) and their accountability with its documents (DESPESAD,
// DESPESADDOC); the per diems paid to travellers (commitments of 3.3.90.14
// with their TCMCE_DIARIA rows), their annulments and accountability; and the
// requests behind both. They name an advance or a per diem by its process
// number (the commitment number in eleven digits, "/" and a year) and the
// commitment as the commitment layouts do (000123/2015).

#include "core/DateRoutines.h"
#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/DecreeNumber.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "layouts/PersonIdentification.h"

namespace gen {
namespace {

using namespace expense;

// Menu paths passed with each logged error as the screen where the faulty data is kept.
const QString CommitmentMenu = QStringLiteral("Módulo Contas > Despesa > 1 - Empenho");
const QString SupplierRegistrationMenu =
    QStringLiteral("Módulo Contas > Cadastros Auxiliares > Fornecedores > Aba Outras Opções > Matricula");
const QString TravelAllowanceMenu = QStringLiteral("Módulo Contas > Liquidação > Diárias");
const QString TravelAllowanceAnnulmentMenu = QStringLiteral("Módulo Contas > Despesas > Liquidação > Diaria ");
const QString AdvancesMenu = QStringLiteral("Módulo Contas > Prestação de Contas > 1 - Adiantamentos");

// The per-diem commitments: their classification holds 3.3.90.14.
const QString PerDiemClassification = QStringLiteral("D.CATEC LIKE '%3.3.90.14%'");

// ---------------------------------------------------------------- shared pieces

// The process number of an advance or a per diem: the commitment number in
// eleven digits, "/" and the year in the column `year` (00000000123/2015); no
// value without the commitment number or the year.
ValueFn processNumber(const QString& year, const QString& number = QStringLiteral("NEMPG"))
{
    // Pads the commitment number to eleven digits and appends "/" and the year. For example, NEMPG
    // 123 and ANOEMP 2015 give 00000000123/2015, which is 11 + 1 + 4 = 16 characters, the width of
    // every SOLIC_NumProcesso column.
    return numberWithYearOf(11, number, year);
}

// The check of the process number, which also covers the commitment number
// the same row joins from the same parts.
Check processNumberRequired(const NumberPart& year, const QString& howToFix, Condition applies = always())
{
    // The commitment number is the first part and `year` the second, so one check logs a row that
    // lacks either. `applies` narrows the rows checked, as the request layout does to skip rows
    // already logged for an empty number.
    return numberPartsRequired(QStringLiteral("Número do Processo"), {QStringLiteral("Empenho"), QStringLiteral("NEMPG")},
                               year, howToFix, std::move(applies));
}
// The advance, refund, accountability and annulment layouts date a process by the commitment's
// year. DIARIA and PRESTACAO_CONTAS_DIARIA date it by the departure year (ANOSAIDA).
const NumberPart CommitmentYear{QStringLiteral("Ano do Empenho"), QStringLiteral("ANOEMP")};
const NumberPart DepartureYear{QStringLiteral("Ano da Saída"), QStringLiteral("ANOSAIDA")};

// The staff registration of the advance layouts: checked (an empty one is an
// error) and written as ten digits of its first ten characters; empty stays
// empty. The registration is read from the column MATRICULA.
Derive registrationCheck()
{
    // Derived under the name PESS_Matricula, which each PESS_Matricula column reads back through
    // derived().
    return {QStringLiteral("PESS_Matricula"), [](Row& r) {
                const QString registration = r.text(QStringLiteral("MATRICULA"));
                // An empty registration logs an error naming the commitment and derives an empty
                // text, so its column is written empty.
                if (registration.isEmpty()) {
                    r.error(QStringLiteral("Matricula do Fornecedor/Servidor não pode ser vazia (Empenho n.º ")
                                + r.text(QStringLiteral("NEMPG")) + QLatin1Char(')'),
                            SupplierRegistrationMenu);
                    return Value(QString());
                }
                // Only the first ten characters are kept before padding; for example, 12345
                // becomes 0000012345.
                return Value(strZero(10, registration.left(10)));
            }};
}

// The advance kind: "1" for material (3.3.90.30), "2" for anything else.
ValueFn advanceKind(const QString& categoryColumn = QStringLiteral("CATEC"))
{
    return [categoryColumn](const Row& r) {
        return Value(r.text(categoryColumn).startsWith(QLatin1String("3.3.90.30")) ? QStringLiteral("1") : QStringLiteral("2"));
    };
}

QString identificationKind(const Row& r)
{
    // Trimmed, so a kind stored with blanks still matches "1" or "2", and one of blanks only
    // counts as empty.
    return allTrim(r.text(QStringLiteral("TIPO_IDENTIF")));
}

bool byRegistration(const Row& r)
{
    return identificationKind(r) == QLatin1String("1");
}

// The beneficiary of a per diem: the registration's digits as ten digits
// (kind "1"), the CPF's digits (kind "2"), or nothing.
Derive perDiemBeneficiary()
{
    // Any kind other than "1" or "2" derives an empty beneficiary, which the second of
    // beneficiaryChecks then logs.
    return {QStringLiteral("Beneficiado"), [](Row& r) {
                const QString kind = identificationKind(r);
                if (kind == QLatin1String("1")) {
                    // Non-digits are dropped before padding, so 12-34 gives 0000001234. A
                    // registration with no digits stays empty rather than becoming ten zeros.
                    const QString digits = onlyDigits(allTrim(r.text(QStringLiteral("MATRICULA"))));
                    return Value(digits.isEmpty() ? QString() : strZero(10, digits));
                }
                if (kind == QLatin1String("2"))
                    return Value(onlyDigits(allTrim(r.text(QStringLiteral("CPF")))));
                return Value(QString());
            }};
}

const Text KindMissing = "Tipo de Identificação do Funcionário não pode ser vazio (Nº Empenho: {NEMPG} - CPF: {CPF}). "
                         "Alguns campos deste xml necessitam desta informação para serem preenchidos.";

// The two checks of the beneficiary; `beneficiaryMissing` is the text of the
// second, which the per-diem layouts word each their own way.
std::vector<Step> beneficiaryChecks(const Text& beneficiaryMissing)
{
    // The two conditions exclude each other: an empty kind is logged by the first check only, and
    // a set kind with no beneficiary by the second only. Both read the derived Beneficiado value,
    // so they must follow perDiemBeneficiary in a layout's steps.
    return {
        Check{LogStatus::Error, [](const Row& r) { return identificationKind(r).isEmpty(); }, KindMissing, TravelAllowanceMenu},
        Check{LogStatus::Error,
              [](const Row& r) { return !identificationKind(r).isEmpty() && r.derivedText("Beneficiado").isEmpty(); },
              beneficiaryMissing, TravelAllowanceMenu},
    };
}

// The court's post code: the digits of the code; six of them get a point
// before the last two (010203 -> 0102.03).
QString postCode(const QString& code)
{
    // For example, " 01.02.03 " gives 0102.03, and 1234567 stays 1234567. The result is what the
    // DIARIA checks look up as CFPESS_CODIGO in the standard file.
    const QString digits = onlyDigits(allTrim(code));
    return digits.size() == 6 ? digits.left(4) + QLatin1Char('.') + digits.mid(4) : digits;
}

// A travel date as a date: a date column, or a text in the short date form.
// Invalid when it is empty or no date.
QDate travelDate(const Row& r, const QString& column)
{
    // Date and date-time values are used as they are; anything else is parsed from its trimmed
    // text. So 05/03/2015 is 5 March 2015, while 2015-03-05 gives an invalid date.
    const Value& v = r.value(column);
    if (v.kind() == Value::Kind::Date || v.kind() == Value::Kind::DateTime)
        return v.asDate();
    return QDate::fromString(r.text(column).trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// A layout column filled only for per diems to a registered servant.
ValueFn servantOnly(FormatKind kind, int width, ValueFn value)
{
    return [kind, width, value](const Row& r) {
        // Rows of any other identification kind get an empty text. Formatting to the column's kind
        // and width happens here, which is why the columns built on this helper are declared
        // raw().
        return Value(byRegistration(r) ? formatValue(kind, value(r), width, {}) : QString());
    };
}

// ---------------------------------------------------------------- ADIANTAMENTO

QString advanceQuery(const RunContext& c)
{
    // One advance law: the entity's own before another's, then the latest.
    const QString law = QStringLiteral(
        "(SELECT FIRST 1 L.%1 FROM ZEVAZ_LEI L WHERE SUBSTRING(L.NATUREZA FROM 1 FOR 2) = '09' "
        "ORDER BY CASE WHEN L.EMPRESA = C.EMPRESA THEN 0 ELSE 1 END, L.LEI_ANO DESC, L.LEI_NUMERO DESC)");
    // Picks the earliest decree of the same budget line among the DESALD entries of the run's
    // month that carry one, ordered by launch date and then number. The template is used twice,
    // once for the decree number and once for the year of its launch date.
    const QString decree = QStringLiteral(
        "(SELECT FIRST 1 %1 FROM DESALD DA WHERE DA.FICHA = B.FICHA AND COALESCE(DA.DECRETO, '') <> '' AND %2 "
        "ORDER BY DA.DTLAN, DA.DECRETO)");
    const QString decreeMonth = inMonth(QStringLiteral("DA.DTLAN"), c);
    // The arg call below fills the placeholders in order: law number, law year, decree number,
    // decree year, and then the month condition on the commitment date. Only commitments of kind
    // 'AD' are read.
    return QStringLiteral(
               "SELECT C.EMPRESA, B.PKEMP, B.NEMPG, B.DATAE, EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, B.CATEC, "
               "E.MATRICULA, B.VADEM AS ADTO_VALOR, SUBSTRING(B.PRODU FROM 1 FOR 120) AS ADTO_OBJETIVO, "
               "%1 AS LEI_NUMERO, %2 AS LEI_ANO, %3 AS DECR_NUMERO, %4 AS ANODECRETO, "
               "C.ORGAO AS ORG_CODIGO, C.UNIDADE AS UNOR_CODIGO "
               "FROM DESPES B "
               "LEFT JOIN DESFOR E ON E.CODIF = B.CODIF "
               "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
               "WHERE %5 AND B.TPEM = 'AD' "
               "ORDER BY B.DATAE, B.NEMPG, B.PKEMP")
        .arg(law.arg(QStringLiteral("LEI_NUMERO")), law.arg(QStringLiteral("LEI_ANO")),
             decree.arg(QStringLiteral("DA.DECRETO"), decreeMonth),
             decree.arg(QStringLiteral("EXTRACT(YEAR FROM DA.DTLAN)"), decreeMonth), inMonth(QStringLiteral("B.DATAE"), c));
}

const LayoutDescription AdvanceLayout{
    .name = "ADIANTAMENTO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = advanceQuery}},
    .steps = {
        processNumberRequired(CommitmentYear, CommitmentMenu),
        Check{LogStatus::Error, isEmpty("ADTO_OBJETIVO"), "Histórico do Empenho não pode ser vazia (Empenho n.º {NEMPG})",
              CommitmentMenu},
        registrationCheck(),
        Derive{LawNumber, [](Row& r) {
                   // Receives the law number and year from the subselect, the row's entity and
                   // nature 09. Whatever lawReference returns is stored as LawNumber for the
                   // LEI_Numero column.
                   const QString law = r.machinery().lawReference(QStringLiteral("LEI"), r.text("LEI_NUMERO"),
                                                                 r.text("LEI_ANO"), r.text("EMPRESA"),
                                                                 QStringLiteral("09"), true);
                   return Value(law);
               }},
    },
    .columns = {
        {"SOLIC_NumProcesso", text(16), raw(), processNumber("ANOEMP")},
        {"PESS_Matricula", text(10), derived("PESS_Matricula")},
        {"ADTO_Tipo", text(1), advanceKind()},
        {"ADTO_Data", text(10), asDate(), col("DATAE")},
        {"ADTO_DataLimite", text(10), raw(), [](const Row& r) {
             // The limit is the last day of the run's month, taken from lastDayText, followed by
             // "/", the month code, "/" and the year.
             return Value(lastDayText(r.run().monthCode, r.run().year) + QLatin1Char('/') + r.run().monthCode
                          + QLatin1Char('/') + r.run().year);
         }},
        {"ADTO_Valor", text(17), asAmount(), col("ADTO_VALOR")},
        {"ADTO_Objetivo", text(120), col("ADTO_OBJETIVO")},
        {"LEI_Numero", text(10), derived(LawNumber)},
        {"DECR_Numero", text(10), [](const Row& r) {
             // When no decree falls in the month the column stays empty; otherwise decreeText
             // joins the decree number with the year of its launch date.
             return Value(r.isEmpty("DECR_NUMERO") ? QString() : decreeText(r.text("DECR_NUMERO"), r.text("ANODECRETO")));
         }},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumber()},
    },
};

// ---------------------------------------------------------------- DEVOLUCAO_ADIANTAMENTO

QString advanceRefundQuery(const RunContext& c)
{
    // A return is a DESPES entry of kind 'DA' whose PKEMPA points at the advance. C is the advance
    // itself and supplies the commitment number and year of the process number. B supplies the
    // return's date, document number, category and value, and ABS makes the stored amount
    // positive. Because the join starts from DESPESAD, each return appears once per DESPESAD entry
    // of its advance.
    return QStringLiteral(
               "SELECT D.EMPRESA, C.NEMPG, EXTRACT(YEAR FROM C.DATAE) AS ANOEMP, E.MATRICULA, B.CATEC, "
               "B.DATAE AS DATA_DEVOLUCAO, B.NEMPG AS DVADTO_NUMDOCUMENTO, ABS(B.VADEM) AS DVADTO_VALOR "
               "FROM DESPESAD A "
               "INNER JOIN DESPES B ON B.PKEMPA = A.PKEMP "
               "INNER JOIN DESPES C ON C.PKEMP = A.PKEMP "
               "LEFT JOIN DESFOR E ON E.CODIF = B.CODIF "
               "INNER JOIN DESDIS D ON D.FICHA = B.FICHA "
               "WHERE %1 AND B.TPEM = 'DA' "
               "ORDER BY B.DATAE, C.NEMPG, B.PKEMP, A.NUMSUB")
        .arg(inMonth(QStringLiteral("B.DATAE"), c));
}

const LayoutDescription AdvanceRefundLayout{
    .name = "DEVOLUCAO_ADIANTAMENTO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = advanceRefundQuery}},
    .steps = {processNumberRequired(CommitmentYear, AdvancesMenu), registrationCheck()},
    .columns = {
        {"SOLIC_NumProcesso", text(16), raw(), processNumber("ANOEMP")},
        {"PESS_Matricula", text(10), derived("PESS_Matricula")},
        {"ADTO_Tipo", text(1), advanceKind()},
        // The last day of the period when the journal dates are put there.
        {"DVADTO_Data", text(10), asDate(), [](const Row& r) {
             // With journalDatesAtPeriodEnd set, the date is built from the run's year, month and
             // day codes; for example, 2015, 03 and 31 give 31 March 2015. A non-numeric code
             // makes toInt return 0, which makes the QDate invalid.
             if (r.run().options.journalDatesAtPeriodEnd)
                 return Value(QDate(r.run().year.toInt(), r.run().monthCode.toInt(), r.run().dayCode.toInt()));
             return r.value("DATA_DEVOLUCAO");
         }},
        {"DVADTO_TipoDocumento", text(1), constant("2")},
        {"DVADTO_NumDocumento", text(10), col("DVADTO_NUMDOCUMENTO")},
        {"DVADTO_Valor", text(17), asAmount(), col("DVADTO_VALOR")},
    },
};

// ---------------------------------------------------------------- PRESTACAO_CONTAS_ADIANTAMENTO

// The accountability of the advances rendered in the month, with the extra
// select-list and joins of the documents layout.
QString accountabilityQuery(const RunContext& c, const QString& extraColumns, const QString& extraJoin,
                            const QString& extraOrder)
{
    // %1 is placed right after PCAD_DATA and %4 after the order list, so extra columns and order
    // keys must begin with a comma. %2 sits just before WHERE and must end with a space. With all
    // three empty, the query gives one row per DESPESAD entry of an advance rendered in the month.
    return QStringLiteral(
               "SELECT C.EMPRESA, B.NEMPG, EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, E.MATRICULA, B.CATEC, "
               "A.DTPRESTACAO AS PCAD_DATA%1 "
               "FROM DESPESAD A "
               "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
               "LEFT JOIN DESFOR E ON E.CODIF = B.CODIF "
               "INNER JOIN DESDIS C ON C.FICHA = B.FICHA %2"
               "WHERE %3 AND B.TPEM = 'AD' "
               "ORDER BY A.DTPRESTACAO, B.NEMPG, A.PKEMP, A.NUMSUB%4")
        .arg(extraColumns, extraJoin, inMonth(QStringLiteral("A.DTPRESTACAO"), c), extraOrder);
}

// Every rendered accountability is written as approved, with empty texts for the reason and the
// measures.
const LayoutDescription AdvanceAccountingLayout{
    .name = "PRESTACAO_CONTAS_ADIANTAMENTO",
    .sources = {{.loads = {LoadType::Monthly},
                 .sql = [](const RunContext& c) { return accountabilityQuery(c, {}, {}, {}); }}},
    .steps = {processNumberRequired(CommitmentYear, AdvancesMenu), registrationCheck()},
    .columns = {
        {"SOLIC_NumProcesso", text(16), raw(), processNumber("ANOEMP")},
        {"PESS_Matricula", text(10), derived("PESS_Matricula")},
        {"ADTO_Tipo", text(1), advanceKind()},
        {"PCAD_Data", text(10), asDate(), col("PCAD_DATA")},
        {"PCAD_Aprovada", text(1), constant("S")},
        {"PCAD_MotivoNaoAprovacao", text(250), constant("")},
        {"PCAD_Providencias", text(250), constant("")},
    },
};

// ---------------------------------------------------------------- PRESTACAO_CONTAS_ADIANT_DOC

const LayoutDescription AdvanceAccountingDocumentLayout{
    .name = "PRESTACAO_CONTAS_ADIANT_DOC",
    .sources = {{.loads = {LoadType::Monthly}, .sql = [](const RunContext& c) {
                     // The document join is a left join, so an entry without documents still gives
                     // one row with empty document columns. An entry with several documents gives
                     // one row each, ordered last by document number.
                     return accountabilityQuery(
                         c, QStringLiteral(", D.DOCUM AS PCADDOC_NUMDOCUMENTO, D.NOME AS PCADDOC_CREDOR, "
                                           "D.PRODU AS PCADDOC_OBJETODESPESA, D.TOTAL AS PCADDOC_VALOR"),
                         QStringLiteral("LEFT JOIN DESPESADDOC D ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB "),
                         QStringLiteral(", D.DOCUM"));
                 }}},
    .steps = {processNumberRequired(CommitmentYear, AdvancesMenu), registrationCheck()},
    .columns = {
        {"SOLIC_NumProcesso", text(16), raw(), processNumber("ANOEMP")},
        {"PESS_Matricula", text(10), derived("PESS_Matricula")},
        {"PCADDOC_NumDocumento", text(44), col("PCADDOC_NUMDOCUMENTO")},
        {"PCADDOC_TipoDocumento", integer(), asInteger(), constant("9")},
        {"ADTO_Tipo", text(1), advanceKind()},
        {"PCAD_Data", text(10), asDate(), col("PCAD_DATA")},
        {"PCADDOC_CPF_CNPJ", text(20), constant("")},
        {"PCADDOC_Credor", text(80), col("PCADDOC_CREDOR")},
        {"PCADDOC_ObjetoDespesa", text(255), col("PCADDOC_OBJETODESPESA")},
        {"PCADDOC_Valor", text(17), asAmount(), col("PCADDOC_VALOR")},
    },
};

// ---------------------------------------------------------------- DIARIA

QString travelAllowanceQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT B.EMPRESA, D.NEMPG, EXTRACT(YEAR FROM A.DT_SAIDA) AS ANOSAIDA, A.TIPO_IDENTIF, A.MATRICULA, "
               "A.CPF, A.DT_SAIDA, A.DT_CHEGADA, A.VLR_TOTAL AS DIAR_VALOR, A.QTD AS DIAR_QTDEDIARIA, A.TIPODIARIA, "
               "A.NATUREZADIARIA, A.CARGO_CODIGO, A.DATADOCUMENTODIARIA, A.CARGOLEICRIACAO, "
               "(SELECT FIRST 1 CADCLI.CID FROM CADCLI) AS DIAR_CIDADEORIGEM, A.CIDADE AS DIAR_DESTINO, "
               "A.MOTIVO, B.ORGAO AS ORG_CODIGO, B.UNIDADE AS UNOR_CODIGO, D.DTPAG "
               "FROM TCMCE_DIARIA A "
               "LEFT JOIN DESPES D ON D.PKEMP = A.PKEMP "
               "LEFT JOIN DESDIS B ON B.FICHA = D.FICHA "
               "WHERE %1 AND %2 "
               "ORDER BY D.DTPAG, D.NEMPG, A.PKEMP, A.NUMSUB")
        .arg(inMonth(QStringLiteral("D.DTPAG"), c), PerDiemClassification);
}

QString postCodeOf(const Row& r)
{
    // Reads the value derived by the CargoCodigo step, so it only holds once that step has run for
    // the row.
    return r.derivedText(QStringLiteral("CargoCodigo"));
}

// The dates of a travel, compared once both are dates. An empty date or one
// that is no date is logged instead (the comparison cannot be made).
RowAction compareTravelDates(Row& r)
{
    // Each date is validated before any comparison, so each bad date gets its own error. For
    // example, an empty departure with a valid return logs one error and the comparison is
    // skipped.
    static const QStringList Columns{QStringLiteral("DT_SAIDA"), QStringLiteral("DT_CHEGADA")};
    static const QStringList Captions{QStringLiteral("Data de Saida"), QStringLiteral("Data de Retorno")};
    bool valid = true;
    for (int i = 0; i < Columns.size(); ++i) {
        if (!travelDate(r, Columns[i]).isValid()) {
            valid = false;
            r.error(QStringLiteral("O conteúdo do campo %1 \"%2\" não é uma data válida - Nº Empenho: %3")
                        .arg(Captions[i], r.text(Columns[i]), r.text(QStringLiteral("NEMPG"))),
                    TravelAllowanceMenu);
        }
    }
    // Compared only when both dates parsed; a return before the departure is logged, while equal
    // dates pass.
    if (valid && travelDate(r, QStringLiteral("DT_CHEGADA")) < travelDate(r, QStringLiteral("DT_SAIDA")))
        r.error(QStringLiteral("O conteúdo do campo Data de Retorno \"%1\" não pode ser menor que o conteúdo do campo "
                               "Data de Saida \"%2\" - Nº Empenho: %3")
                    .arg(r.text(QStringLiteral("DT_CHEGADA")), r.text(QStringLiteral("DT_SAIDA")),
                         r.text(QStringLiteral("NEMPG"))),
                TravelAllowanceMenu);
    // The row is always kept; the faults are only logged.
    return RowAction::Keep;
}

// A travel date as the file holds it; one that is no date stays empty (its
// row was logged).
ValueFn travelDateColumn(const QString& column)
{
    return [column](const Row& r) {
        // A date that cannot be read becomes an empty Value, and that row has already been logged
        // by compareTravelDates.
        const QDate date = travelDate(r, column);
        return date.isValid() ? Value(date) : Value();
    };
}

std::vector<Step> travelAllowanceSteps()
{
    // Order matters here: the beneficiary is derived before its checks, and CargoCodigo before the
    // two post checks that read it through postCodeOf.
    std::vector<Step> steps{processNumberRequired(DepartureYear, TravelAllowanceMenu), perDiemBeneficiary()};
    for (Step& s : beneficiaryChecks("A Matricula ou CPF do Funcionário não pode ser vazio (CPF: {CPF}) Nº Empenho: {NEMPG}"))
        steps.push_back(std::move(s));
    steps.push_back(Check{LogStatus::Error, isEmpty("MOTIVO"),
                          "O conteúdo do campo \"DIAR_Objetivo\" (\"\") é obrigatório e deve estar preenchido com um "
                          "valor válido, Nº Empenho: {NEMPG}",
                          TravelAllowanceMenu});
    steps.push_back(Derive{"CargoCodigo", [](Row& r) { return Value(postCode(r.text("CARGO_CODIGO"))); }});
    // Applies only to per diems granted by registration: there, an empty post code is an error.
    steps.push_back(Check{LogStatus::Error, Condition(byRegistration) && [](const Row& r) { return postCodeOf(r).isEmpty(); },
                          "O conteúdo do campo \"Codigo do Cargo\" (\"\") é obrigatório quando a diária for concedida "
                          "a servidor (Nº Empenho: {NEMPG}",
                          TravelAllowanceMenu});
    steps.push_back(Check{LogStatus::Error,
                          Condition(byRegistration) && [](const Row& r) {
                              // A post code passes only when the standard file
                              // CARGO_FUNCAO_PESSOAL, listed in standardFiles, holds it as
                              // CFPESS_CODIGO. An empty code was already logged by the previous
                              // check and is skipped here.
                              return !postCodeOf(r).isEmpty()
                                  && !r.standardHas("CARGO_FUNCAO_PESSOAL", "CFPESS_CODIGO", postCodeOf(r));
                          },
                          "O conteúdo do campo \"Codigo do Cargo\" (\"{CARGO_CODIGO}\") não é um valor válido. "
                          "Nº Empenho: {NEMPG}",
                          TravelAllowanceMenu});
    // Runs after every other step of the row.
    steps.push_back(Step::routine(compareTravelDates));
    return steps;
}

const LayoutDescription DailyAllowanceLayout{
    .name = "DIARIA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = travelAllowanceQuery}},
    .standardFiles = {"CARGO_FUNCAO_PESSOAL"},
    .steps = travelAllowanceSteps(),
    .columns = {
        {"SOLIC_NumProcesso", text(16), raw(), processNumber("ANOSAIDA")},
        {"DIAR_IdentificBeneficiado", text(20), derived("Beneficiado")},
        {"DIAR_IdentificTipo", integer(), asInteger(), col("TIPO_IDENTIF")},
        {"DIAR_DataSaida", text(10), asDate(), travelDateColumn("DT_SAIDA")},
        {"DIAR_DataRetorno", text(10), asDate(), travelDateColumn("DT_CHEGADA")},
        {"DIAR_Valor", text(17), asAmount(), col("DIAR_VALOR")},
        {"DIAR_QtdeDiaria", text(6), asAmount(1), col("DIAR_QTDEDIARIA")},
        {"CFPESSD_TipoDiaria", text(1), raw(), servantOnly(FormatKind::Text, 1, col("TIPODIARIA"))},
        {"CFPESSD_NaturezaDiaria", text(2), raw(), servantOnly(FormatKind::Text, 2, col("NATUREZADIARIA"))},
        {"CFPESS_Codigo", text(7), raw(), servantOnly(FormatKind::Text, 7, derived("CargoCodigo"))},
        {"CFPESSD_DataDocumentoDiaria", text(10), raw(), servantOnly(FormatKind::Date, 10, col("DATADOCUMENTODIARIA"))},
        {"CFPESSUG_Codigo", text(10), raw(), servantOnly(FormatKind::Text, 10, [](const Row& r) {
             // Keeps only the digits of the creation law and pads them to ten; for example,
             // 123/2015 gives 0001232015.
             return Value(strZero(10, onlyDigits(r.text("CARGOLEICRIACAO"))));
         })},
        {"DIAR_CidadeOrigem", text(50), col("DIAR_CIDADEORIGEM")},
        {"DIAR_Destino", text(50), col("DIAR_DESTINO")},
        {"DIAR_Objetivo", text(120), col("MOTIVO")},
        {"ORG_Codigo", text(2), col("ORG_CODIGO")},
        {"UNOR_Codigo", text(3), zero("UNOR_CODIGO", 3)},
        {"EMP_Numero", text(11), commitmentNumberOfYear("NEMPG", "ANOSAIDA")},
        {"DIAR_DataLiquidacao", text(10), asDate(), col("DTPAG")},
    },
};

// ---------------------------------------------------------------- ANULACAO_ESTORNO_DIARIA

QString travelAllowanceAnnulmentQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT B.EMPRESA, D.NEMPG, EXTRACT(YEAR FROM D.DATAE) AS ANOEMP, A.CPF, A.MATRICULA, "
               "D.DATAE AS AEDIAR_DATA, D.ANULA AS AEDIAR_VALOR, SUBSTRING(A.MOTIVO FROM 1 FOR 120) AS AEDIAR_MOTIVO "
               "FROM TCMCE_DIARIA A "
               "LEFT JOIN DESPES D ON D.PKEMP = A.PKEMP "
               "LEFT JOIN DESDIS B ON B.FICHA = D.FICHA "
               "WHERE %1 AND A.VLR_TOTAL < 0 AND D.ANULA <> 0 AND %2 "
               "ORDER BY D.DATAE, D.NEMPG, A.PKEMP, A.NUMSUB")
        .arg(inMonth(QStringLiteral("D.DATAE"), c), PerDiemClassification);
}

IdentificationFault beneficiaryFault(const Row& r)
{
    // Only the fault that judgeIdentification reports for the masked identifier is used. Empty and
    // None are what separate the two checks below.
    return judgeIdentification(r.derivedText(PersonIdentifier)).fault;
}

const LayoutDescription DailyAllowanceAnnulmentLayout{
    .name = "ANULACAO_ESTORNO_DIARIA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = travelAllowanceAnnulmentQuery}},
    .steps = {
        processNumberRequired(CommitmentYear, TravelAllowanceAnnulmentMenu),
        Derive{PersonIdentifier, [](Row& r) {
                   // The registration is used only when the CPF is empty; whichever is taken is
                   // then masked by maskCnpjCpfCei.
                   const QString beneficiary = r.isEmpty("CPF") ? r.text("MATRICULA") : r.text("CPF");
                   return Value(maskCnpjCpfCei(beneficiary));
               }},
        Check{LogStatus::Error, [](const Row& r) { return beneficiaryFault(r) == IdentificationFault::Empty; },
              "CPF do Beneficiado da Liquidação (Empenho N.º: {NEMPG} não pode ser vazio", TravelAllowanceAnnulmentMenu},
        Check{LogStatus::Error,
              [](const Row& r) {
                  const IdentificationFault f = beneficiaryFault(r);
                  // Any fault other than Empty or None is reported as invalid, so an empty
                  // identifier gets only the first message.
                  return f != IdentificationFault::Empty && f != IdentificationFault::None;
              },
              "CPF do Beneficiado da Liquidação (Empenho N.º: {NEMPG} Inválido", TravelAllowanceAnnulmentMenu},
    },
    .columns = {
        {"SOLIC_NumProcesso", text(16), raw(), processNumber("ANOEMP")},
        {"DIAR_IdentificBeneficiado", text(20), derived(PersonIdentifier)},
        {"AEDIAR_Data", text(10), asDate(), col("AEDIAR_DATA")},
        {"AEDIAR_Valor", text(17), asAmount(), col("AEDIAR_VALOR")},
        {"AEDIAR_Motivo", text(120), col("AEDIAR_MOTIVO")},
    },
};

// ---------------------------------------------------------------- PRESTACAO_CONTAS_DIARIA

QString travelAllowanceAccountabilityQuery(const RunContext& c)
{
    // Reads accountability entries of type 'D' rendered in the run's month. The join on both PKEMP
    // and NUMSUB ties each entry to its own per-diem row.
    return QStringLiteral(
               "SELECT B.EMPRESA, D.NEMPG, EXTRACT(YEAR FROM A.DT_SAIDA) AS ANOSAIDA, A.TIPO_IDENTIF, A.MATRICULA, "
               "A.CPF, AD.DTPRESTACAO AS PCDIARIA_DATA, AD.TOTALPRESTACAO AS PCDIARIA_VALOR "
               "FROM DESPESAD AD "
               "INNER JOIN TCMCE_DIARIA A ON A.PKEMP = AD.PKEMP AND A.NUMSUB = AD.NUMSUB "
               "LEFT JOIN DESPES D ON D.PKEMP = AD.PKEMP "
               "LEFT JOIN DESDIS B ON B.FICHA = D.FICHA "
               "WHERE %1 AND %2 AND AD.TIPO = 'D' "
               "ORDER BY AD.DTPRESTACAO, D.NEMPG, AD.PKEMP, AD.NUMSUB")
        .arg(inMonth(QStringLiteral("AD.DTPRESTACAO"), c), PerDiemClassification);
}

std::vector<Step> travelAllowanceAccountabilitySteps()
{
    // Uses the same beneficiary derivation and checks as DIARIA, with a message that leaves out
    // the commitment number. There are no post-code or travel-date checks.
    std::vector<Step> steps{processNumberRequired(DepartureYear, TravelAllowanceMenu), perDiemBeneficiary()};
    for (Step& s : beneficiaryChecks("A Matricula ou CPF do Funcionário não pode ser vazio (CPF: {CPF})"))
        steps.push_back(std::move(s));
    return steps;
}

const LayoutDescription DailyAllowanceAccountingLayout{
    .name = "PRESTACAO_CONTAS_DIARIA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = travelAllowanceAccountabilityQuery}},
    .steps = travelAllowanceAccountabilitySteps(),
    .columns = {
        {"SOLIC_NumProcesso", text(16), raw(), processNumber("ANOSAIDA")},
        {"DIAR_IdentificBeneficiado", text(20), derived("Beneficiado")},
        {"PCDIARIA_Data", text(10), asDate(), col("PCDIARIA_DATA")},
        {"PCDIARIA_Valor", text(17), asAmount(), col("PCDIARIA_VALOR")},
        {"PCDIARIA_Aprovada", text(1), constant("S")},
        {"PCDIARIA_MotivoNaoAprovacao", text(250), constant("")},
        {"PCDIARIA_Providencias", text(250), constant("")},
    },
};

// ---------------------------------------------------------------- SOLICITACAO

QString advanceRequestQuery(const RunContext& c)
{
    // Lists two kinds of request together. Advances ('2') are dated by their liquidation (VIEWLIQ)
    // in the month, with the payment date as fallback. Per diems ('1') of element 14 are dated by
    // their commitment. The second select takes its column names from the first. ORDER BY 6, 4, 2
    // sorts by kind, process date and commitment number, so per diems come before advances.
    return QStringLiteral(
               "SELECT C.EMPRESA, B.NEMPG, EXTRACT(YEAR FROM B.DATAE) AS ANOPROCESSO, "
               "COALESCE(V.DATAE, B.DTPAG) AS SOLIC_DATAPROCESSO, D.MATRICULA, '2' AS SOLIC_TIPO, "
               "SUBSTRING(B.PRODU FROM 1 FOR 255) AS SOLIC_DESCRICAO, ' ' AS VEIC_IDENTIFICACAO "
               "FROM DESPES B "
               "LEFT JOIN VIEWLIQ V ON V.PKEMP = B.PKEMP "
               "LEFT JOIN DESPESAD A ON A.PKEMP = B.PKEMP "
               "LEFT JOIN DESFOR D ON D.CODIF = B.CODIF "
               "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
               "WHERE B.TPEM = 'AD' AND %1 "
               "UNION ALL "
               "SELECT B.EMPRESA, D.NEMPG, EXTRACT(YEAR FROM D.DATAE), COALESCE(D.DATAE, D.DTPAG), A.MATRICULA, '1', "
               "SUBSTRING(A.MOTIVO FROM 1 FOR 255), ' ' "
               "FROM TCMCE_DIARIA A "
               "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
               "INNER JOIN DESDIS B ON B.FICHA = D.FICHA "
               "WHERE %2 AND ( D.ELEMENTO = '14' ) "
               "ORDER BY 6, 4, 2")
        .arg(inMonth(QStringLiteral("V.DATAE"), c), inMonth(QStringLiteral("D.DATAE"), c));
}

// Every error of this layout points to the advances screen, whether the row comes from an advance
// or from a per diem.
const LayoutDescription AdvanceRequestLayout{
    .name = "SOLICITACAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = advanceRequestQuery}},
    .steps = {
        Check{LogStatus::Error, isEmpty("NEMPG"), "Número do Processo não pode ser vazia (Empenho n.º {NEMPG})", AdvancesMenu},
        // A row without the commitment number was logged just above.
        processNumberRequired({QStringLiteral("Ano"), QStringLiteral("ANOPROCESSO")}, AdvancesMenu, !isEmpty("NEMPG")),
        registrationCheck(),
        Check{LogStatus::Error, isEmpty("SOLIC_DESCRICAO"), "Descrição da Solicitação não pode ser vazia (Empenho n.º {NEMPG})",
              AdvancesMenu},
    },
    .columns = {
        {"SOLIC_NumProcesso", text(16), [](const Row& r) {
             // Without a commitment number the process number is left empty; the first check has
             // already logged that row.
             return r.isEmpty("NEMPG") ? Value(QString()) : processNumber("ANOPROCESSO")(r);
         }},
        {"SOLIC_Tipo", integer(), asText(1), col("SOLIC_TIPO")},
        {"SOLIC_DataProcesso", text(10), raw(), [](const Row& r) {
             // An empty process date is written empty instead of being passed to formatValue.
             return Value(r.isEmpty("SOLIC_DATAPROCESSO")
                              ? QString()
                              : formatValue(FormatKind::Date, r.value("SOLIC_DATAPROCESSO"), 10, {}));
         }},
        {"PESS_Matricula", text(10), derived("PESS_Matricula")},
        {"SOLIC_Descricao", text(255), col("SOLIC_DESCRICAO")},
        {"VEIC_Identificacao", text(30), col("VEIC_IDENTIFICACAO")},
    },
};

// registerLayouts runs when this file's globals are initialised, before main; the bool only gives
// the call a place to run.
const bool registered = registerLayouts({&AdvanceLayout, &AdvanceRefundLayout, &AdvanceAccountingLayout,
                                         &AdvanceAccountingDocumentLayout, &DailyAllowanceLayout, &DailyAllowanceAnnulmentLayout,
                                         &DailyAllowanceAccountingLayout, &AdvanceRequestLayout});

} // namespace
} // namespace gen
