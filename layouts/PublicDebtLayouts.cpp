// Public debt: the debts this program registers (ZEVAZ_DIVIDAPUBLICA), their
// balances before the fiscal year (ZEVAZ_DIVIDASALDO), and the month's
// movements of the debts in the expense execution: the liquidations and
// payments of the commitments of the debt elements that name a debt
// (DESPES.ZEVAZ_DIVIDA).
//
// What a debt carries depends on its type; the tests find the type's text in
// a list ("occurs in"), so that type 1 passes the test of "11" and type 9
// that of "99".

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "layouts/AmendmentNumbering.h"
#include "layouts/ExpenseIdentification.h"
#include "layouts/NumberWithYear.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using namespace amendments;

const QString PublicDebtInscriptionMenu = QStringLiteral("Menu Aplic > Lançamento Manual > 12-Divida Pública > Inscrição");

// ---------------------------------------------------------------- debt types

QString debtType(const Row& r)
{
    return r.text(QStringLiteral("TDVPB_CODIGO"));
}

// The type's text occurs in `list` ("11": types 1 and 11; "99": 9 and 99).
bool typeIn(const Row& r, const char* list)
{
    return onebased::occursIn(debtType(r), QString::fromLatin1(list));
}

// The type in two digits occurs in `list` ("01,08,09").
bool twoDigitTypeIn(const Row& r, const char* list)
{
    return onebased::occursIn(strZero(2, debtType(r)), QString::fromLatin1(list));
}

// Types 1 and 11 (fiscal debt and court-ordered payments) have no law and no authorised value.
bool withoutLaw(const Row& r)
{
    return typeIn(r, "11");
}
bool anotherType(const Row& r)
{
    return typeIn(r, "99");
}
bool withDocument(const Row& r)
{
    return twoDigitTypeIn(r, "01,06,07,08,09,10,11,12");
}
bool withBank(const Row& r)
{
    return twoDigitTypeIn(r, "01,08,09");
}
bool withCreditor(const Row& r)
{
    return twoDigitTypeIn(r, "02,11,16,17");
}

// The contract flag as read ("1" contract, "2" securities).
QString flagAsRead(const Row& r)
{
    return r.text(QStringLiteral("CONTRATOTITULO"));
}
bool backedByContract(const Row& r)
{
    return flagAsRead(r) == QLatin1String("1");
}

bool hasDigit(const QString& text)
{
    for (QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

QString formatted(FormatKind kind, const Value& value, int width)
{
    return formatValue(kind, value, width, {});
}

Condition derivedEmpty(const char* name)
{
    const QString n = QString::fromLatin1(name);
    return [n](const Row& r) { return r.derivedText(n).isEmpty(); };
}

// The debt's code in double quotes, at the end of every check of the debt.
Text ofDebt(const char* description)
{
    const QString text = QString::fromUtf8(description);
    return [text](const Row& r) { return text + QLatin1Char('"') + r.text(QStringLiteral("CODIGO")) + QLatin1Char('"'); };
}

// ---------------------------------------------------------------- DIVIDA_PUBLICA

QString firstOfJanuary(const RunContext& c)
{
    return sql::quotedStr(QStringLiteral("01.01.") + c.year);
}

QString inscriptionPeriod(const RunContext& c)
{
    if (c.is(LoadType::Initial))
        return QStringLiteral("A.DATAINSC <= ") + firstOfJanuary(c);
    return QStringLiteral("EXTRACT(MONTH FROM A.DATAINSC) = %1 AND EXTRACT(YEAR FROM A.DATAINSC) = %2")
        .arg(sql::quotedStr(c.monthCode), sql::quotedStr(c.year));
}

QString debtQuery(const RunContext& c)
{
    // Type and contract type are numbers kept as text: an empty one stays
    // empty instead of failing the query.
    return QStringLiteral(
               "SELECT A.EMPRESA, A.CODIGO, A.LEI AS LEI_NUMERO, EXTRACT(YEAR FROM A.DTLEI) AS ANOLEI, A.DATAINSC, "
               "CAST(NULLIF(TRIM(A.TIPO), '') AS INTEGER) AS TDVPB_CODIGO, A.OUTRO_TIPO, A.NUMDOCUMENTO, "
               "A.TIPOMOEDA, A.VALORAUTORIZADO, A.VALORCONTRATADO, A.QTDPARCELA, A.VALORPARCELA, "
               "A.DTPRIMEIRAPARCELA, A.BANCO, B.INSMF AS CG_IDENTIFICACAO, A.CONTRATOTITULO, A.NUMINICIAL, "
               "A.SEQPRECATORIO, CT.CODIGO AS CONT_NUMERO, CT.ANO AS CONT_ANO, "
               "CAST(NULLIF(TRIM(CT.TIPOCO), '') AS INTEGER) AS CONT_TIPO, %1"
               "A.CODIGO AS DVPB_NUMSEQUENCIAL "
               "FROM ZEVAZ_DIVIDAPUBLICA A LEFT JOIN DESFOR B ON B.CODIF = A.CODIF "
               "LEFT JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO "
               "WHERE %2 ORDER BY A.CODIGO")
        .arg(contractAmendmentSql(c), inscriptionPeriod(c));
}

// 1. The contract flag ("0" is written empty) and, for a debt backed by a
// contract, its court numbers (the routine logs its own findings, and leaves
// out a row whose contract number lacks its year).
Step contractFlag()
{
    return Step::routine([](Row& r) {
        const QString flag = flagAsRead(r);
        r.set(QStringLiteral("ContratoTitulo"), Value(flag == QLatin1String("0") ? QString() : flag));
        if (flag == QLatin1String("1"))
            return applyContractNumbers(r, r.text(QStringLiteral("CONT_NATUREZA")), true);
        r.set(ContractNumber, QString());
        r.set(ContractAmendmentNumber, QString());
        return RowAction::Keep;
    });
}

// 2. The law, checked against the law register (which logs its own entries).
Derive debtLaw()
{
    return {QStringLiteral("LeiTexto"), [](Row& r) {
                if (withoutLaw(r))
                    return Value(QString());
                return Value(r.machinery().lawReference(QStringLiteral("DIVIDAPUBLICA"), r.text("LEI_NUMERO"),
                                                        r.text("ANOLEI"), r.text("EMPRESA"), {}, true));
            }};
}

// A register text taken for the types that carry it, else empty.
Derive takenFor(const char* name, bool (*carries)(const Row&), const char* column)
{
    const QString c = QString::fromLatin1(column);
    return {QString::fromLatin1(name), [carries, c](Row& r) { return carries(r) ? r.value(c) : Value(QString()); }};
}

// 5. The authorised value, formatted; "0.00" when zero or missing.
Derive authorisedValue()
{
    return {QStringLiteral("ValorAutorizado"), [](Row& r) {
                return Value(withoutLaw(r) ? QString()
                                           : formatted(FormatKind::Amount, r.value(QStringLiteral("VALORAUTORIZADO")), 2));
            }};
}

// 7. The creditor's CPF or CNPJ, masked.
Derive creditor()
{
    return {QStringLiteral("CPFCNPJ"), [](Row& r) {
                return Value(withCreditor(r) ? maskCnpjCpfCei(r.text(QStringLiteral("CG_IDENTIFICACAO"))) : QString());
            }};
}

// 8. The contract type of a debt backed by a contract; "0" is emptied.
Derive contractType()
{
    return {QStringLiteral("TipoContrato"), [](Row& r) {
                if (!backedByContract(r))
                    return Value(QString());
                const QString type = formatted(FormatKind::Integer, r.value(QStringLiteral("CONT_TIPO")), 1);
                return Value(type == QLatin1String("0") ? QString() : type);
            }};
}

ValueFn integerWhen(bool (*holds)(const Row&), const char* column)
{
    const QString c = QString::fromLatin1(column);
    return [holds, c](const Row& r) {
        return Value(holds(r) ? formatted(FormatKind::Integer, r.value(c), 0) : QString());
    };
}

bool securities(const Row& r)
{
    return flagAsRead(r) == QLatin1String("2");
}

const LayoutDescription PublicDebtLayout{
    .name = "DIVIDA_PUBLICA",
    .sources = {{.loads = {LoadType::Initial, LoadType::Monthly}, .sql = debtQuery}},
    .steps = {
        contractFlag(),
        Check{LogStatus::Error, [](const Row& r) { return backedByContract(r) && r.derived(ContractNumber).asText().isEmpty(); },
              ofDebt("O Numero do Contrato da Divida Pública não pode ser vazio quando DVPB_ContratoTitulo for igual "
                     "a 1. Código: "),
              PublicDebtInscriptionMenu},
        debtLaw(),
        Check{LogStatus::Error, [](const Row& r) { return !withoutLaw(r) && r.derivedText(QStringLiteral("LeiTexto")).isEmpty(); },
              ofDebt("A Lei da Divida Pública não pode ser vazio. Código: "), PublicDebtInscriptionMenu},
        takenFor("OutroTipo", anotherType, "OUTRO_TIPO"),
        Check{LogStatus::Error, Condition(anotherType) && derivedEmpty("OutroTipo"),
              ofDebt("A Identificação do Tipo de Divida Pública não pode ser vazio. Código: "), PublicDebtInscriptionMenu},
        takenFor("Documento", withDocument, "NUMDOCUMENTO"),
        Check{LogStatus::Error, Condition(withDocument) && derivedEmpty("Documento"),
              ofDebt("O Numero do Termo de Confissão da Divida Fiscal ou Documento do Precatório/ARO/Oper. Credito da "
                     "Divida Pública não pode ser vazio. Código: "),
              PublicDebtInscriptionMenu},
        authorisedValue(),
        Check{LogStatus::Error, [](const Row& r) {
                  return !withoutLaw(r) && r.derivedText(QStringLiteral("ValorAutorizado")) == QLatin1String("0.00");
              },
              ofDebt("O Valor Autorizado por Lei não foi Informado. Código: "), PublicDebtInscriptionMenu},
        takenFor("Banco", withBank, "BANCO"),
        Check{LogStatus::Error, [](const Row& r) {
                  const QString bank = r.derivedText(QStringLiteral("Banco"));
                  return withBank(r) && (bank.isEmpty() || bank == QLatin1String("0"));
              },
              ofDebt("O Código do Banco não foi Informado. Código: "), PublicDebtInscriptionMenu},
        creditor(),
        Check{LogStatus::Error, [](const Row& r) { return withCreditor(r) && !hasDigit(r.derivedText(QStringLiteral("CPFCNPJ"))); },
              ofDebt("A Identificação da Empresa (CNPJ/CPF) não foi Informado. Código: "), PublicDebtInscriptionMenu},
        contractType(),
        Check{LogStatus::Error, [](const Row& r) { return backedByContract(r) && r.derivedText(QStringLiteral("TipoContrato")).isEmpty(); },
              [](const Row& r) {
                  return QStringLiteral("O conteúdo do campo \"CONT_Tipo\" (\"%1\") não pertence ao intervalo de valores "
                                        "válidos (\"1...21\"). Código: \"%2\"")
                      .arg(r.derivedText(QStringLiteral("TipoContrato")), r.text(QStringLiteral("CODIGO")));
              },
              PublicDebtInscriptionMenu},
    },
    .columns = {
        {"DVPB_NumSequencial", integer(), asInteger(), col("CODIGO")},
        {"LEI_Numero", text(10), derived("LeiTexto")},
        {"DVPB_Data", text(10), asDate(), col("DATAINSC")},
        {"TDVPB_Codigo", integer(), asInteger(), col("TDVPB_CODIGO")},
        {"TDVPB_Outro", text(50), derived("OutroTipo")},
        {"DVPB_NumDocumento", text(20), derived("Documento")},
        {"TMO_Codigo", text(1), col("TIPOMOEDA")},
        {"DVPB_ValorAutorizadoLei", text(17), raw(), derived("ValorAutorizado")},
        {"DVPB_ValorContratado", text(17), asAmount(), col("VALORCONTRATADO")},
        {"DVPB_QtdeParcela", integer(), asInteger(), col("QTDPARCELA")},
        {"DVPB_ValorParcela", text(17), asAmount(), col("VALORPARCELA")},
        {"DVPB_DataPrimeiraParcela", text(10), asDate(), col("DTPRIMEIRAPARCELA")},
        {"BCO_Codigo", text(3), derived("Banco")},
        {"CG_Identificacao", text(20), derived("CPFCNPJ")},
        {"DVPB_ContratoTitulo", text(1), derived("ContratoTitulo")},
        {"CONT_Numero", text(16), derived(ContractNumber)},
        {"CONT_NumAditivo", text(16), derived(ContractAmendmentNumber)},
        {"CONT_Tipo", integer(), raw(), derived("TipoContrato")},
        {"TIT_NumInicial", integer(), raw(), integerWhen(securities, "NUMINICIAL")},
        {"DVPB_SeqInscricao", integer(), raw(), integerWhen(withoutLaw, "SEQPRECATORIO")},
    },
};

// ---------------------------------------------------------------- DIVIDA_PUBLICA_SALDO

QString balanceQuery(const RunContext& c)
{
    return QStringLiteral("SELECT B.EMPRESA, A.CODDIVIDA, A.VALOR, A.QTDPARCELA FROM ZEVAZ_DIVIDASALDO A "
                          "INNER JOIN ZEVAZ_DIVIDAPUBLICA B ON B.CODIGO = A.CODDIVIDA "
                          "WHERE A.DATAREF < %1 ORDER BY A.CODDIVIDA, A.DATAREF")
        .arg(firstOfJanuary(c));
}

const LayoutDescription PublicDebtBalanceLayout{
    .name = "DIVIDA_PUBLICA_SALDO",
    .sources = {{.loads = {LoadType::Initial}, .sql = balanceQuery}},
    .columns = {
        {"DVPB_NumSequencial", integer(), asInteger(), col("CODDIVIDA")},
        {"DVPBS_Saldo", text(17), asAmount(), col("VALOR")},
        {"DVPBS_QtdeParcelasRestantes", integer(), asInteger(), col("QTDPARCELA")},
    },
};

// ---------------------------------------------------------------- MOVIMENTO_DIVIDA_PUBLICA

// The commitments of the debt elements (B) with their allocation (C).
const QString DebtCommitments = QStringLiteral(
    "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA ");
const QString OfDebtElements = QStringLiteral("B.ELEMENTO IN (71, 72, 73, 74, 77)");

// Liquidations (kind 6) or their annulments (kind 8), one row each.
QString liquidationSelect(const RunContext& c, const char* kind, const char* value, const char* sign)
{
    return QStringLiteral(
               "SELECT C.EMPRESA, B.ZEVAZ_DIVIDA AS DIVIDA, A.DATAE AS DATA, '%1' AS TIPO, "
               "CAST(B.NEMPG AS INTEGER) AS NEMPG, EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, %2 AS VALOR, "
               "CAST(NULL AS INTEGER) AS PARCELA, CAST(NULL AS DATE) AS VENCI, "
               "CAST(NULL AS VARCHAR(3)) AS ORGAO, CAST(NULL AS VARCHAR(4)) AS UNIDADE "
               "FROM VIEWLIQ A %3WHERE %4 AND A.VADEM %5 0 AND EXTRACT(MONTH FROM A.DATAE) = %6")
        .arg(QLatin1String(kind), QLatin1String(value), DebtCommitments, OfDebtElements, QLatin1String(sign),
             sql::quotedStr(c.monthCode));
}

// Payment apportionments (kind 4) or their reversals (kind 10), summed by
// instalment and day. The instalment's liquidation is the one of its own
// commitment: matched on the number alone, a liquidation of that number on
// any other commitment would repeat the sum.
QString paymentSelect(const RunContext& c, const char* kind, const char* value, const char* sign)
{
    return QStringLiteral(
               "SELECT C.EMPRESA, B.ZEVAZ_DIVIDA AS DIVIDA, A.DTLAN AS DATA, '%1' AS TIPO, "
               "CAST(B.NEMPG AS INTEGER) AS NEMPG, EXTRACT(YEAR FROM B.DATAE) AS ANOEMP, %2 AS VALOR, "
               "D.PARCELA_DIVIDA AS PARCELA, E.VENCI, C.ORGAO, '0' || C.UNIDADE AS UNIDADE "
               "FROM RATEIO_PAGAMENTO A %3"
               "INNER JOIN DESSUB D ON D.PKEMP = A.PKEMP AND D.NUMSUB = A.NUMSUB "
               "INNER JOIN VIEWLIQ E ON E.PKEMP = D.PKEMP AND E.NUMSUB = D.NUMLIQ "
               "WHERE %4 AND A.VALOR %5 0 AND EXTRACT(MONTH FROM A.DTLAN) = %6 "
               "GROUP BY C.EMPRESA, B.ZEVAZ_DIVIDA, A.DTLAN, D.PARCELA_DIVIDA, E.VENCI, C.ORGAO, C.UNIDADE, "
               "B.NEMPG, EXTRACT(YEAR FROM B.DATAE)")
        .arg(QLatin1String(kind), QLatin1String(value), DebtCommitments, OfDebtElements, QLatin1String(sign),
             sql::quotedStr(c.monthCode));
}

QString movementQuery(const RunContext& c)
{
    // By date, then debt, commitment and kind (and the instalment and value
    // of rows those leave equal), so that the sequence numbers, the rows'
    // numbers, stay the same run after run.
    return liquidationSelect(c, "6", "A.VADEM", ">") + QStringLiteral(" UNION ALL ")
        + liquidationSelect(c, "8", "A.VADEM * -1", "<") + QStringLiteral(" UNION ALL ")
        + paymentSelect(c, "4", "SUM(A.VALOR)", ">") + QStringLiteral(" UNION ALL ")
        + paymentSelect(c, "10", "SUM(A.VALOR) * -1", "<")
        + QStringLiteral(" ORDER BY 3, 2, 6, 5, 4, 8, 7");
}

bool paymentKind(const Row& r)
{
    return r.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("4");
}

// A column of the payment rows (kind 4) only.
ValueFn ofPayment(std::function<QString(const Row&)> value)
{
    return [value](const Row& r) { return Value(paymentKind(r) ? value(r) : QString()); };
}

QString commitmentNumber(const Row& r)
{
    return r.text(QStringLiteral("NEMPG"));
}

const LayoutDescription PublicDebtMovementLayout{
    .name = "MOVIMENTO_DIVIDA_PUBLICA",
    .sources = {{.loads = {LoadType::Monthly}, .sql = movementQuery}},
    .steps = {expense::commitmentNumberRequired({"Empenho", "NEMPG"}, {"Ano", "ANOEMP"}, paymentKind)},
    .columns = {
        {"DVPB_NumSequencial", integer(), asInteger(), col("DIVIDA")},
        {"MDVPB_Data", text(10), asDate(), col("DATA")},
        {"MDVPB_Tipo", integer(), asInteger(), [](const Row& r) { return Value(r.text(QStringLiteral("TIPO")).trimmed()); }},
        {"MDVPB_NumSequencial", integer(), raw(), [](const Row& r) { return Value(QString::number(r.recNo())); }},
        {"MDVPB_Valor", text(17), asAmount(), col("VALOR")},
        {"MDVPB_NumParcela", integer(), raw(),
         ofPayment([](const Row& r) { return formatted(FormatKind::Integer, r.value(QStringLiteral("PARCELA")), 10); })},
        {"MDVPB_DataVencimento", text(10), raw(),
         ofPayment([](const Row& r) { return formatted(FormatKind::Date, r.value(QStringLiteral("VENCI")), 10); })},
        {"ORG_Codigo", text(2), raw(), ofPayment([](const Row& r) { return r.text(QStringLiteral("ORGAO")).left(2); })},
        {"UNOR_Codigo", text(3), raw(), ofPayment([](const Row& r) { return r.text(QStringLiteral("UNIDADE")).left(3); })},
        {"EMP_Numero", text(11), raw(), ofPayment([](const Row& r) {
             return numberWithYear(6, commitmentNumber(r), r.text(QStringLiteral("ANOEMP"))).left(11);
         })},
    },
    .checks = {
        {LogStatus::Error, [](const Row& r) { return paymentKind(r) && r.isEmpty(QStringLiteral("PARCELA")); },
         "Número da Parcela da Divida não pode ser vazio",
         [](const Row& r) {
             return QStringLiteral("Entre no Módulo Contas > Parcela > e altere a Parcela do Empenho: ") + commitmentNumber(r);
         }},
        {LogStatus::Error, isEmpty("DIVIDA"),
         [](const Row& r) { return QStringLiteral("Número da Divida não pode ser vazio. Empenho: ") + commitmentNumber(r); },
         [](const Row& r) {
             return QStringLiteral("Entre no Módulo Contas > Empenho > e altere o Empenho: ") + commitmentNumber(r);
         }},
    },
};

const bool registered = registerLayouts({&PublicDebtLayout, &PublicDebtBalanceLayout, &PublicDebtMovementLayout});

} // namespace
} // namespace gen
