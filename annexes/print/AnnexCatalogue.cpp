// The annex print forms drawn from the accounting tables, one description
// each, read like the annex's entry: label, title, entity column, query,
// columns and layout.

#include "annexes/print/AnnexDescription.h"
#include "platform/text/SqlLiteral.h"

namespace annex {
namespace {

using rpt::Align;
// One-letter aliases keep the column tables below short.
constexpr Align L = Align::Left;
constexpr Align C = Align::Center;
constexpr Align R = Align::Right;

// Annex I: the office holders of the entities, one select per office.
QString officeHolder(const char* suffix, const QString& post, const AnnexQueryInputs& in)
{
    // The suffix picks the office's columns (NOME_AUTORID, RG_AUTORID, ...). The post is an SQL
    // expression for the office name: either a column or a quoted literal.
    const QString s = QString::fromLatin1(suffix);
    // Only entities with a name for the office give a row. %3 is the entity condition, so each
    // select of the union carries it.
    return QStringLiteral("SELECT A.EMPRESA AS ENTIDADE, A.NOME_%1 AS NOME, CAST(%2 AS VARCHAR(45)) AS CARGO, "
                          "A.RG_%1 AS RG, A.CPF_%1 AS CPF, A.END_%1 AS ENDERECO, A.FONE_%1 AS TELEFONE, "
                          "A.FILIACAO_%1 AS FILIACAO, "
                          "CAST('Mandato ' || A.INIMANDATO_%1 || '/' || A.FIMMANDATO_%1 AS VARCHAR(20)) AS PERIODO, "
                          "A.EMAIL_%1 AS EMAIL FROM TABEMPRESA A WHERE A.NOME_%1 IS NOT NULL %3")
        .arg(s, post, in.entityCondition);
}

AnnexDescription annexI()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoI");
    d.label = QStringLiteral("ANEXO I");
    d.title = QStringLiteral("Cadastro dos Responsáveis");
    d.entityPrefix = QStringLiteral(" AND A.EMPRESA = ");
    // Five selects, one per office, joined by UNION, which drops identical rows; ORDER BY 1 sorts
    // the whole union by entity.
    d.query = [](const AnnexQueryInputs& in) {
        // The accountant's office name is the literal 'CONTADOR'; the other offices read theirs
        // from a CARGO_ column.
        return officeHolder("AUTORID", QStringLiteral("A.CARGO_AUTORID"), in) + QStringLiteral(" UNION ")
               + officeHolder("CONT", QStringLiteral("'CONTADOR'"), in) + QStringLiteral(" UNION ")
               + officeHolder("TESOU", QStringLiteral("A.CARGO_TESOU"), in) + QStringLiteral(" UNION ")
               + officeHolder("ORDENA", QStringLiteral("A.CARGO_ORDENA"), in) + QStringLiteral(" UNION ")
               + officeHolder("FINAN", QStringLiteral("A.CARGO_FINAN"), in) + QStringLiteral(" ORDER BY 1");
    };
    d.columns = {
        {{"NOME"}, "NOME"},
        {{"CARGO"}, "CARGO"},
        {{"RG"}, "RG"},
        {{"CPF"}, "CPF"},
        {{"ENDERECO"}, "ENDERECO"},
        {{"TELEFONE"}, "TELEFONE"},
        {{"FILIAÇÃO"}, "FILIACAO"},
        {{"PERÍODO CARGO/MANDATO"}, "PERIODO"},
        {{"E-MAIL"}, "EMAIL"},
    };
    // The columns keep the default width of 20 mm, and each record prints as its own card.
    d.layout = AnnexLayout::CardPerRecord;
    return d;
}

AnnexDescription annexIV()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoIV");
    d.label = QStringLiteral("ANEXO IV");
    d.title = QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas aos Repasses Concedidos");
    // There is no leading blank here: the query ends the text before the condition with a blank.
    d.entityPrefix = QStringLiteral("AND B.EMPRESA = ");
    d.query = [](const AnnexQueryInputs& in) {
        // Extra-budget expenses on accounts starting with 3237 in the month of the fiscal year.
        // PKEMP in GROUP BY keeps one row per commitment even when commitments share date, entity
        // and purpose. FUNDAMENTO takes the greatest PRODU of the group, cut to 255 characters.
        return queryLines({"SELECT A.DATAE, E.NOME AS ENTIDADE, D.TITCO AS FINALIDADE,",
                           "CAST(SUBSTRING(MAX(A.PRODU) FROM 1 FOR 255) AS VARCHAR(255)) AS FUNDAMENTO,",
                           "SUM(A.VADEM) AS VALOR",
                           "FROM DESPES A",
                           "JOIN DESDIS B ON (B.FICHA = A.FICHA)",
                           "JOIN TABEMPRESA C ON (C.EMPRESA = B.EMPRESA)",
                           "JOIN CONPLA D ON (D.BALCO = B.BALCO)",
                           "JOIN DESFOR E ON (E.CODIF = A.CODIF)",
                           "WHERE SUBSTRING(B.BALCO FROM 1 FOR 4) = '3237' AND"})
               + inMonth(QStringLiteral("A.DATAE"), in) + QStringLiteral(" AND B.EXTRA = 'S' ") + in.entityCondition
               + QStringLiteral(" GROUP BY A.DATAE, E.NOME, D.TITCO, A.PKEMP");
    };
    // The widths add up to 284 mm, as in every Lines annex here: 20 + 70 + 28 + 70 + 96.
    d.columns = {
        {{"Data"}, "DATAE", 20, C, kDateFormat},
        {{"Entidade Beneficiária"}, "ENTIDADE", 70},
        {{"Valor"}, "VALOR", 28, R, kAmountFormat},
        {{"Finalidade"}, "FINALIDADE", 70, L, {}, true},
        {{"Fundamento Legal"}, "FUNDAMENTO", 96, L, {}, true},
    };
    return d;
}

AnnexDescription annexV()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoV");
    d.label = QStringLiteral("ANEXO V");
    d.title = QStringLiteral("Demonstrativo Analítico dos Repasses Recebidos");
    d.entityPrefix = QStringLiteral("AND B.EMPRESA = ");
    d.query = [](const AnnexQueryInputs& in) {
        // Revenue entries on accounts starting with 3237 in the month, named after the entity the
        // transfer went to. LIKE '3237%' selects the same accounts as annex IV's SUBSTRING test.
        return queryLines({"SELECT A.DTLAN, C.NOME AS ENTIDADE, SUM(A.VAREC) AS VALOR, D.TITCO AS FINALIDADE,",
                           "A.HISTO AS FUNDAMENTO",
                           "FROM RECEIT A",
                           "JOIN RECDIS B ON (B.FICHA = A.FICHA)",
                           "JOIN TRANSFENTIDADE TR ON (TR.TRANSFENTIDADE = A.TRANSFENTIDADE)",
                           "JOIN TABEMPRESA C ON (C.EMPRESA = TR.ENTIDADEDESTINO)",
                           "JOIN CONPLA D ON (D.BALCO = B.BALCO)",
                           "WHERE B.BALCO LIKE '3237%' AND"})
               + inMonth(QStringLiteral("A.DTLAN"), in) + QStringLiteral(" AND B.EXTRA = 'S' ") + in.entityCondition
               + QStringLiteral(" GROUP BY A.DTLAN, C.NOME, D.TITCO, A.HISTO");
    };
    d.columns = {
        {{"Data"}, "DTLAN", 20, C, kDateFormat},
        {{"Entidade Beneficiária"}, "ENTIDADE", 70},
        {{"Valor"}, "VALOR", 28, R, kAmountFormat},
        {{"Finalidade"}, "FINALIDADE", 70, L, {}, true},
        {{"Fundamento Legal"}, "FUNDAMENTO", 96, L, {}, true},
    };
    return d;
}

AnnexDescription annexVI()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoVI");
    d.label = QStringLiteral("ANEXO VI");
    d.title = QStringLiteral(
        "Demonstrativo Analítico das Ocorrências Mensais Relativas a Receitas e Despesas Extra-Orçamentárias");
    // SQL keywords ignore case, so the lower-case prefix works like the others; it follows the
    // quoted month and a blank.
    d.entityPrefix = QStringLiteral(" and a.ug = ");
    d.query = [](const AnnexQueryInputs& in) {
        // Monthly balances from CONPLA_TCE_MES for the month; the month is the only date
        // condition. The EXISTS keeps only accounts that some EXTRA row points to through
        // BALCO_TCE.
        return queryLines({"SELECT CAST(A.BALCO || ' - ' || B.TITCO AS VARCHAR(180)) AS IDENTIFICACAO,",
                           "A.SALDO_INICIAL, A.CREDI AS RETENCOES, A.DEBIT AS RECOLHIMENTOS, A.SALDO_FINAL",
                           "FROM CONPLA_TCE_MES A",
                           "JOIN CONPLA_TCE B ON (B.BALCO = A.BALCO)",
                           "WHERE A.MES ="})
               + quotedMonth(in) + QLatin1Char(' ') + in.entityCondition
               + QStringLiteral(" AND EXISTS (SELECT 1 FROM EXTRA X WHERE X.BALCO_TCE = A.BALCO)");
    };
    // A memo identification of 124 mm plus four 40 mm amounts: 284 mm.
    d.columns = {
        {{"Identificação Individualizada"}, "IDENTIFICACAO", 124, L, {}, true},
        {{"Saldo Mês Anterior (R$)"}, "SALDO_INICIAL", 40, R, kAmountFormat},
        {{"Retenções no Mês (R$)"}, "RETENCOES", 40, R, kAmountFormat},
        {{"Recolhimento no Mês (R$)"}, "RECOLHIMENTOS", 40, R, kAmountFormat},
        {{"Saldo até o Mês (R$)"}, "SALDO_FINAL", 40, R, kAmountFormat},
    };
    return d;
}

AnnexDescription annexIX()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoIX");
    d.label = QStringLiteral("ANEXO IX");
    d.title = QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas a Adiantamentos Concedidos");
    d.entityPrefix = QStringLiteral("AND C.EMPRESA = ");
    // The last day is written with slashes, e.g. "31/05/2015", and printed in every row as PRAZO.
    d.lastDay = LastDayForm::Slashes;
    // The month alone: every advance of that month, whatever its year.
    d.query = [](const AnnexQueryInputs& in) {
        // DATA_RECEBIMENTO repeats DATAE, so both date columns print the commitment date. The
        // trailing blank queryLines adds keeps the parts apart.
        return queryLines({"SELECT A.NEMPG, A.DATAE AS DATA_EMPENHO, B.NOME AS BENEFICIARIO,",
                           "A.CATEC AS ELEMENTO_DESPESA,",
                           "A.VADEM AS VALOR, A.DATAE AS DATA_RECEBIMENTO,"})
               + QStringLiteral("CAST(%1 AS VARCHAR(10)) AS PRAZO ").arg(sql::quotedStr(in.lastDay))
               + queryLines({"FROM DESPES A",
                             "JOIN DESFOR B ON (B.CODIF = A.CODIF)",
                             "JOIN DESDIS C ON (C.FICHA = A.FICHA)",
                             "JOIN DESPESAD D ON (D.PKEMP = A.PKEMP)",
                             "WHERE A.TPEM = 'AD'"})
               + in.entityCondition + QStringLiteral(" AND EXTRACT(MONTH FROM A.DATAE) = ") + quotedMonth(in);
    };
    // 22 + 22 + 80 + 40 + 30 + 40 + 50 = 284 mm.
    d.columns = {
        {{"Nº Empenho"}, "NEMPG", 22, C, kCommitmentFormat},
        {{"Data"}, "DATA_EMPENHO", 22, C, kDateFormat},
        {{"Beneficiário"}, "BENEFICIARIO", 80},
        {{"Elemento Despesa"}, "ELEMENTO_DESPESA", 40, C},
        {{"Valor R$"}, "VALOR", 30, R, kAmountFormat},
        {{"Data Recebimento"}, "DATA_RECEBIMENTO", 40, C, kDateFormat},
        {{"Prazo Prestação de Contas"}, "PRAZO", 50, C},
    };
    return d;
}

AnnexDescription annexX()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoX");
    d.label = QStringLiteral("ANEXO X");
    d.title = QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas a Diárias Concedidas");
    d.entityPrefix = QStringLiteral("AND B.EMPRESA = ");
    d.query = [](const AnnexQueryInputs& in) {
        return queryLines({"SELECT B.EMPRESA, A.NEMPG, A.DATAE AS DATA_EMPENHO, T.NOME AS BENEFICIARIO,",
                           "T.VLR_TOTAL AS VALOR,",
                           "CAST(COALESCE(T.CIDADE, '') || ' - ' || COALESCE(T.UF, '') AS VARCHAR(60)) AS DESTINO,",
                           "T.MOTIVO, T.QTD AS DIARIAS, T.DT_SAIDA AS DATASAIDA, T.DT_CHEGADA AS DATARETORNO",
                           "FROM DESPES A",
                           "JOIN TCMCE_DIARIA T ON (T.PKEMP = A.PKEMP)",
                           "JOIN DESDIS B ON (B.FICHA = A.FICHA)",
                           "WHERE"})
               + inMonth(QStringLiteral("A.DATAE"), in) + QStringLiteral(" AND A.CATEC LIKE '%3.3.90.14%' ")
               + in.entityCondition;
    };
    // "Período Viagem" and "à" head the departure and return dates side by side; the nine widths
    // add up to 284 mm.
    d.columns = {
        {{"Nº Empenho"}, "NEMPG", 20, C, kCommitmentFormat},
        {{"Data"}, "DATA_EMPENHO", 18, C, kDateFormat},
        {{"Valor R$"}, "VALOR", 24, R, kAmountFormat},
        {{"Beneficiário"}, "BENEFICIARIO", 52},
        {{"Localidade/Destino"}, "DESTINO", 40},
        {{"Motivo Viagem"}, "MOTIVO", 66, L, {}, true},
        {{"Período Viagem"}, "DATASAIDA", 20, C, kDateFormat},
        {{"à"}, "DATARETORNO", 20, C, kDateFormat},
        {{"Qtde. Diárias"}, "DIARIAS", 24, R},
    };
    return d;
}

// Runs during static initialization. The list lives in a function-local static, so it exists on
// first use whatever order the annex files initialize in.
const bool registered = registerAnnexes({annexI(), annexIV(), annexV(), annexVI(), annexIX(), annexX()});

QList<AnnexDescription>& registeredAnnexes()
{
    static QList<AnnexDescription> all;
    return all;
}

} // namespace

bool registerAnnexes(std::initializer_list<AnnexDescription> annexes)
{
    // Appends in the order given; nothing here removes a description, so the list only grows.
    registeredAnnexes().append(QList<AnnexDescription>(annexes));
    return true;
}

const QList<AnnexDescription>& annexDescriptions()
{
    return registeredAnnexes();
}

const AnnexDescription* findAnnex(const QString& printForm)
{
    // A linear search: the first description with the print form wins, and null means none
    // matched.
    for (const AnnexDescription& d : annexDescriptions())
        if (d.printForm == printForm)
            return &d;
    return nullptr;
}

} // namespace annex
