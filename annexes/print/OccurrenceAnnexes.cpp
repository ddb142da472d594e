// The annexes of the month's occurrences in tenders, contracts, agreements,
// assets and bank accounts (XVI to XXII and XXVI to XXVIII), one description
// each: label, title, entity column, query, columns and layout.

#include "annexes/print/OccurrenceAnnexes.h"

#include "platform/text/SqlLiteral.h"

namespace annex {
namespace {

using rpt::Align;
// Short aliases for the alignments in the column tables below.
constexpr Align L = Align::Left;
constexpr Align C = Align::Center;
constexpr Align R = Align::Right;

const QString kBankCodeFormat = QStringLiteral("000");
// The dollar sign prints as written, as every mask character that is not a
// digit place does; it is not replaced by the regional currency symbol.
const QString kCurrencyAmountFormat = QStringLiteral("$#,0.00;-$#,0.00");

// The spaces on both sides let the month test sit between a "WHERE" or "AND" and whatever
// condition or clause follows.
QString monthOf(const char* column, const AnnexQueryInputs& in)
{
    return QLatin1Char(' ') + inMonth(QString::fromLatin1(column), in) + QLatin1Char(' ');
}

AnnexDescription tendersOpened()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXVI");
    d.label = QStringLiteral("ANEXO XVI");
    d.title = QStringLiteral(
        "Demonstrativo Analítico das Ocorrências Mensais relativas aos Procedimentos Licitatórios Abertos");
    d.allEntities = true;
    d.zoomPercent = 99;
    // the tender's first publication, in the order of its date and hour
    d.query = [](const AnnexQueryInputs& in) {
        // Both subqueries order by the same date-and-hour text, so the date and the medium come
        // from the same publication unless two publications share date and hour.
        return queryLines({"SELECT A.LICIT || ' - ' || A.PROCLIC || ' NRO:' || A.NUMPRO AS MODALIDADE,",
                           "(SELECT FIRST 1 P.DTPUB FROM PUBLICLIC P WHERE P.NUMLIC = A.NUMLIC",
                           " ORDER BY P.DTPUB || COALESCE(P.HORPUB, '')) AS DTPUB,",
                           "(SELECT FIRST 1 P.TIPOPUBL FROM PUBLICLIC P WHERE P.NUMLIC = A.NUMLIC",
                           " ORDER BY P.DTPUB || COALESCE(P.HORPUB, '')) AS TIPOPUBL,",
                           "A.DISCR",
                           "FROM CADLIC A",
                           "WHERE"})
               + monthOf("A.DATAE", in) + QStringLiteral("ORDER BY A.NUMLIC");
    };
    // The widths add up to 80 + 28 + 50 + 126 = 284 mm, filling the 284.3 mm landscape width.
    d.columns = {
        {{"Modalidade e Nº Procedimento"}, "MODALIDADE", 80},
        {{"Data Publ.Conv/Edital"}, "DTPUB", 28, C, kDateFormat},
        {{"Veículo Comunicação"}, "TIPOPUBL", 50},
        {{"Objeto"}, "DISCR", 126, L, {}, true},
    };
    return d;
}

AnnexDescription tendersHomologated()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXVII");
    d.label = QStringLiteral("ANEXO XVII");
    d.title = QStringLiteral(
        "Demonstrativo Analítico das Ocorrências Mensais Relativas aos Procedimentos Licitatórios Homologados");
    d.zoomPercent = 99;
    // For one entity: its items and the items without a budget line. The
    // modality text is cut to its 40 characters rather than failing the cast.
    d.entityPrefix = QStringLiteral("AND (DESDIS.EMPRESA = ");
    // The prefix opens a parenthesis that only this text closes: entity "3" gives "AND
    // (DESDIS.EMPRESA = '3' OR DESDIS.EMPRESA IS NULL) ", and no entity gives no parenthesis at
    // all.
    d.query = [](const AnnexQueryInputs& in) {
        const QString entity = in.entityCondition.isEmpty()
                                   ? QString()
                                   : in.entityCondition + QStringLiteral("OR DESDIS.EMPRESA IS NULL) ");
        // GROUP BY 1 to 6 groups on every selected column except the sum, so the proposal value is
        // summed per tender and supplier; rows come ordered by modality, then CNPJ.
        return queryLines({"SELECT DISTINCT",
                           "CAST(SUBSTRING(CADLIC.LICIT || '-' || CADLIC.PROCLIC || ' NRO:' || CADLIC.NUMPRO",
                           "FROM 1 FOR 40)",
                           " AS VARCHAR(40)) AS MODALIDADE,",
                           "CADLIC.DTHOM, CADLIC.DISCR AS OBJETO, DESFOR.INSMF, DESFOR.NOME,",
                           "CASE WHEN CADPRO.SUBEM = '1' THEN 'X' ELSE NULL END AS VENCEDOR,",
                           "SUM(COALESCE(CADPRO.QUAN1 * CADPRO.VAUN1, 0)) AS VALOR_VENCEDOR",
                           "FROM CADPRO",
                           "JOIN CADEST ON (CADPRO.CADPRO = CADEST.CADPRO)",
                           "JOIN DESFOR ON (DESFOR.CODIF = CADPRO.CODIF)",
                           "JOIN CADLIC ON (CADLIC.NUMLIC = CADPRO.NUMLIC)",
                           "LEFT JOIN DESDIS ON (DESDIS.FICHA = CADPRO.FICHA)",
                           "WHERE CADLIC.DTADJ IS NOT NULL AND"})
               + monthOf("CADLIC.DTHOM", in) + QStringLiteral("AND CADPRO.SUBEM = 1 ") + entity
               + QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1, 4");
    };
    // The CNPJ column (65 mm) also makes room for the supplier name that adjust adds under it.
    d.columns = {
        {{"Modalidade e N.º Procedimento"}, "MODALIDADE", 55},
        {{"Data Homologação"}, "DTHOM", 22, C, kDateFormat},
        {{"Objeto"}, "OBJETO", 80, L, {}, true},
        {{"CNPJ/Identificação Participantes"}, "INSMF", 65},
        {{"Vencedor"}, "VENCEDOR", 18, C},
        {{"Valor Proposta Vencedora (R$)"}, "VALOR_VENCEDOR", 40, R, kAmountFormat},
    };
    // the participant's name beneath its CNPJ, however many lines the object
    // beside them takes
    d.adjust = [](rpt::ReportDefinition& r) {
        // 55 + 22 + 80 = 157 mm is where the CNPJ column starts; the name box is one column width
        // less 1 mm (64) and sits 4 mm down, under the CNPJ.
        const qreal x = 55 + 22 + 80;
        r.detail.elements << rpt::field(QRectF(x + 0.5, 4.0, 64, 3.5), QStringLiteral("NOME"))
                                 .withFont(annexFont(7))
                                 .keepingPlace();
        // Two 4 mm rows plus the inset need 8.5 mm instead of the single 4.5 mm line.
        r.detail.height = 8.5;
    };
    return d;
}

AnnexDescription contracts()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXVIII");
    d.label = QStringLiteral("ANEXO XVIII");
    d.title = QStringLiteral(
        "Demonstrativo Analítico das Ocorrências Mensais Relativas a Contratos e Instrumentos Congêneres");
    d.entityPrefix = QStringLiteral("AND A.EMPRESA = ");
    d.query = [](const AnnexQueryInputs& in) {
        // The LEFT JOINs keep a contract with no commitment, creditor or tender, leaving those
        // columns empty; a contract prints once per commitment.
        return queryLines({"SELECT DISTINCT A.CODIGO AS CONTRATO, A.DTASSI AS DATA_CONTRATO, C.NOME AS CREDOR,",
                           "A.OBJETO,",
                           "A.VALCON AS VALOR, A.VIGENI AS VIGENCIA,",
                           "B.NEMPG || '/' || EXTRACT(YEAR FROM B.DATAE) AS EMPENHO, B.VADEM AS VALOR_EMPENHO,",
                           "D.PROCLIC AS NUMERO_LICITACAO, B.CONVENIO",
                           "FROM CONTRATOS A",
                           "LEFT JOIN DESPES B ON (B.CONTRATO = A.CODIGO)",
                           "LEFT JOIN DESFOR C ON (C.CODIF = A.CODIF)",
                           "LEFT JOIN CADLICITACAO D ON (D.NLICITACAO = A.NUMLIC)",
                           "WHERE"})
               + monthOf("A.DTASSI", in) + in.entityCondition + QStringLiteral(" ORDER BY A.CODIGO ASC");
    };
    d.columns = {
        {{"Nº Contrato"}, "CONTRATO", 18, C},
        {{"Data"}, "DATA_CONTRATO", 18, C, kDateFormat},
        {{"Credor"}, "CREDOR", 45, L, {}, true},
        {{"Objeto"}, "OBJETO", 62, L, {}, true},
        {{"Valor Contrato R$"}, "VALOR", 26, R, kAmountFormat},
        {{"Data Vig."}, "VIGENCIA", 18, C, kDateFormat},
        {{"N.º NE/ANO"}, "EMPENHO", 22, C},
        {{"Valor NE (R$)"}, "VALOR_EMPENHO", 24, R, kAmountFormat},
        {{"Proc. Licit."}, "NUMERO_LICITACAO", 20, C},
        {{"Nº Convênio"}, "CONVENIO", 20, C},
    };
    return d;
}

// Annex XIX: the columns of the heading strip; the group header prints all
// but the last, each detail line the last.
constexpr qreal kXixWidths[] = {50, 30, 104, 22, 28, 40};

AnnexDescription contractAmendments()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXIX");
    d.label = QStringLiteral("ANEXO XIX");
    d.title = QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas a Alterações Contratuais");
    d.entityPrefix = QStringLiteral("AND CON.EMPRESA = ");
    d.zoomPercent = 99;
    // The 31 blanks put the contract's code under the second heading. Rows
    // come in the key's order so that a group's commitments stay together,
    // and in the commitments' order inside it.
    d.query = [](const AnnexQueryInputs& in) {
        // ORDER BY 3, 8 sorts on CHAVE, then on NEMPG (column 8), which is selected only for this
        // ordering.
        return queryLines({"SELECT DISTINCT F.INSMF, F.NOME,",
                           "'ADITAMENTO Nº' || A.TERMO || '                               ' || A.CONTRATO AS CHAVE,",
                           "CAST(SUBSTRING(A.DESCRICAO FROM 1 FOR 255) AS VARCHAR(255)) AS MOTIVO,",
                           "A.DTLAN AS VIGENCIA, A.VALOR,",
                           "B.NEMPG || '/' || EXTRACT(YEAR FROM B.DATAE) AS EMPENHO, B.NEMPG",
                           "FROM CONTRATOSADITAMENTO A",
                           "JOIN CONTRATOS CON ON (CON.CODIGO = A.CONTRATO)",
                           "LEFT JOIN DESPES B ON (B.CONTRATO = A.CONTRATO)",
                           "LEFT JOIN DESFOR F ON (F.CODIF = CON.CODIF)",
                           "WHERE"})
               + monthOf("A.DTLAN", in) + in.entityCondition + QStringLiteral(" ORDER BY 3, 8");
    };
    // Only CHAVE and EMPENHO have fields; the columns without a field print nothing in the detail
    // line, and adjust places their values in the group header instead.
    d.columns = {
        {{"Tipo Alteração/N.º"}, "CHAVE", kXixWidths[0]},
        {{"N.º Contrato Original"}, {}, kXixWidths[1]},
        {{"Motivo Alteração"}, {}, kXixWidths[2]},
        {{"Vigência"}, {}, kXixWidths[3], C},
        {{"Valor R$"}, {}, kXixWidths[4], R},
        {{"N.º NE"}, "EMPENHO", kXixWidths[5], C},
    };
    d.layout = AnnexLayout::GroupsKeptTogether;
    // Each change of CHAVE starts a new group, which is printed together with its commitments.
    d.groupField = QStringLiteral("CHAVE");
    d.adjust = [](rpt::ReportDefinition& r) {
        const rpt::FontSpec f = annexFont(7);
        rpt::FontSpec bold = f;
        bold.bold = true;
        qreal x[6];
        // Running sums of the widths give column offsets 0, 50, 80, 184, 206 and 234 mm.
        x[0] = 0;
        for (int i = 1; i < 6; ++i)
            x[i] = x[i - 1] + kXixWidths[i - 1];
        rpt::Band& header = r.groups[0].header;
        // The generated group header is replaced completely: CHAVE spans the first two columns (50
        // + 30 - 1 = 79 mm), so the code pushed right by blanks lands under the second heading.
        header.elements = {
            rpt::field(QRectF(x[0] + 0.5, 0.5, kXixWidths[0] + kXixWidths[1] - 1, 3.5), QStringLiteral("CHAVE"))
                .withFont(f),
            rpt::memo(QRectF(x[2] + 0.5, 0.5, kXixWidths[2] - 1, 3.5), QStringLiteral("MOTIVO")).withFont(f),
            rpt::field(QRectF(x[3] + 0.5, 0.5, kXixWidths[3] - 1, 3.5), QStringLiteral("VIGENCIA"))
                .withFont(f)
                .centered()
                .formatted(kDateFormat),
            rpt::field(QRectF(x[4] + 0.5, 0.5, kXixWidths[4] - 1, 3.5), QStringLiteral("VALOR"))
                .withFont(f)
                .right()
                .formatted(kAmountFormat),
            rpt::label(QRectF(x[0] + 0.5, 4.5, 18, 3.5), QStringLiteral("Fornecedor")).withFont(bold),
            rpt::field(QRectF(x[0] + 19, 4.5, 32, 3.5), QStringLiteral("INSMF")).withFont(f),
            rpt::field(QRectF(x[0] + 52, 4.5, 130, 3.5), QStringLiteral("NOME")).withFont(f),
            rpt::hline(0, 0.2, 297 - 2 * 6.35),
        };
        // Two rows at 0.5 mm and 4.5 mm, each 3.5 mm tall, fill 9 mm.
        header.height = 9;
        // The detail band keeps only the commitment, in the last column at 234.5 mm, so each group
        // lists its commitments under one header.
        r.detail.elements = {rpt::field(QRectF(x[5] + 0.5, 0.5, kXixWidths[5] - 1, 3.5), QStringLiteral("EMPENHO"))
                                 .withFont(f)
                                 .centered()};
    };
    return d;
}

AnnexDescription agreements()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXX");
    d.label = QStringLiteral("ANEXO XX");
    d.title = QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas a Convênios");
    d.entityPrefix = QStringLiteral("AND A.EMPRESA = ");
    d.query = [](const AnnexQueryInputs& in) {
        // PRAZO takes 20 characters of TIPOPRES from the fifth character on, cast so that the
        // column has a fixed size.
        return queryLines({"SELECT A.NUMCONV, A.DATA, C.NOME AS CONVENENTE, B.NOME AS CONCEDENTE, A.ESPECIF AS OBJETO,",
                           "A.NOME AS AREA, A.VALOR, A.DATA AS VIGENCIA,",
                           "CAST(SUBSTRING(A.TIPOPRES FROM 5 FOR 20) AS VARCHAR(20)) AS PRAZO",
                           "FROM CADCONV A",
                           "JOIN DESFOR B ON (B.CODIF = A.CODIF_CONC)",
                           "JOIN DESFOR C ON (C.CODIF = A.CODIF)",
                           "WHERE"})
               + monthOf("A.DATA", in) + in.entityCondition;
    };
    // The two-line heading of the last column makes the strip (2 + 0) * 3.2 + 1 = 7.4 mm tall, so
    // the page header is 23 + 7.4 + 1 = 31.4 mm.
    d.columns = {
        {{"Nº Convênio"}, "NUMCONV", 22, C},
        {{"Data"}, "DATA", 18, C, kDateFormat},
        {{"Convenente"}, "CONVENENTE", 40, L, {}, true},
        {{"Concedente"}, "CONCEDENTE", 40, L, {}, true},
        {{"Objeto"}, "OBJETO", 60, L, {}, true},
        {{"Área de Aplicação"}, "AREA", 30, L, {}, true},
        {{"Valor Total R$"}, "VALOR", 26, R, kAmountFormat},
        {{"Dt. Vigência"}, "VIGENCIA", 18, C, kDateFormat},
        {{"Prazo Prestação", "Contas"}, "PRAZO", 26, C},
    };
    return d;
}

AnnexDescription agreementAmendments()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXXI");
    d.label = QStringLiteral("ANEXO XXI");
    d.title = QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas a Alterações de Convênios");
    d.entityPrefix = QStringLiteral("AND B.EMPRESA = ");
    d.query = [](const AnnexQueryInputs& in) {
        // NEMPG is the agreement's first commitment by PKEMP, or empty when it has none.
        return queryLines({"SELECT 'Aditamento n.º ' || A.TERMO AS TIPO, B.NUMCONV, B.NOME AS IDENT,",
                           "CAST(SUBSTRING(A.DESCRICAO FROM 1 FOR 255) AS VARCHAR(255)) AS MOTIVO,",
                           "A.DTLAN AS VIGENCIA, A.VALOR,",
                           "(SELECT FIRST 1 E.NEMPG FROM DESPES E WHERE E.CONVENIO = A.CONVENIO",
                           "ORDER BY E.PKEMP) AS NEMPG",
                           "FROM CADCONVADITAMENTO A",
                           "JOIN CADCONV B ON (B.CONVENIO = A.CONVENIO)",
                           "WHERE"})
               + monthOf("A.DTLAN", in) + in.entityCondition;
    };
    d.columns = {
        {{"Tipo Alteração/N.º"}, "TIPO", 35},
        {{"Nº Convênio"}, "NUMCONV", 22, C},
        {{"Identificação do Convênio"}, "IDENT", 50, L, {}, true},
        {{"Motivo"}, "MOTIVO", 100, L, {}, true},
        {{"Vigência"}, "VIGENCIA", 20, C, kDateFormat},
        {{"Valor R$"}, "VALOR", 26, R, kAmountFormat},
        {{"N.º NE"}, "NEMPG", 22, C, kCommitmentFormat},
    };
    return d;
}

AnnexDescription agreementTransfers()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXXII");
    d.label = QStringLiteral("ANEXO XXII");
    d.title = QStringLiteral("Demonstrativo Analítico das Ocorrências Mensais Relativas a Transfêrencias de Convênios "
                             "- Recebidas e Concedidas");
    d.entityPrefix = QStringLiteral("AND A.EMPRESA = ");
    d.query = [](const AnnexQueryInputs& in) {
        // Commitments fill the conceded column and revenues the received one, each half with 0 in
        // the other; matching casts keep the two halves compatible for the UNION.
        return queryLines({"SELECT A.NUMCONV, A.NOME, B.DATAE, CAST(0 AS NUMERIC(18,2)) AS VALOR_RECEBIDO,",
                           "CAST(SUM(B.VADEM) AS NUMERIC(18,2)) AS VALOR_CONCEDIDO",
                           "FROM CADCONV A",
                           "JOIN DESPES B ON (B.CONVENIO = A.CONVENIO)",
                           "WHERE"})
               + monthOf("B.DATAE", in) + in.entityCondition
               + queryLines({"GROUP BY A.NUMCONV, A.NOME, B.DATAE",
                             "UNION",
                             "SELECT A.NUMCONV, A.NOME, C.DTLAN,",
                             "CAST(SUM(C.VAREC) AS NUMERIC(18,2)) AS VALOR_RECEBIDO,",
                             "CAST(0 AS NUMERIC(18,2)) AS VALOR_CONCEDIDO",
                             "FROM CADCONV A",
                             "JOIN RECEIT C ON (C.CONVENIO = A.CONVENIO AND C.CONVENIO IS NOT NULL)",
                             "WHERE"})
               + monthOf("C.DTLAN", in) + in.entityCondition + QStringLiteral(" GROUP BY A.NUMCONV, A.NOME, C.DTLAN");
    };
    // Two-line headings give a 7.4 mm strip, and the widths add to 275 mm.
    d.columns = {
        {{"N.º Convênio"}, "NUMCONV", 30, C},
        {{"Identificação do Convênio"}, "NOME", 130, L, {}, true},
        {{"Valor Transfência", "Concedida R$"}, "VALOR_CONCEDIDO", 45, R, kAmountFormat},
        {{"Valor Transfêrencia", "Recebito R$"}, "VALOR_RECEBIDO", 45, R, kAmountFormat},
        {{"Data"}, "DATAE", 25, C, kDateFormat},
    };
    return d;
}

// Annexes XXVI and XXVII read an asset's movements with the department of
// its present sector.
const char* const kAssetJoins = "FROM PT_MOVBEM A "
                                "JOIN PT_CADPAT B ON (B.CODIGO_PAT = A.CODIGO_PAT_MOV) "
                                "JOIN PT_CADPATS C ON (C.CODIGO_SET = B.CODIGO_SET_ATU_PAT) "
                                "JOIN PT_CADPATD D ON (D.CODIGO_DES = C.CODIGO_DES_SET) ";

AnnexDescription assetsWrittenOff()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXXVII");
    d.label = QStringLiteral("ANEXO XXVII");
    d.title = QStringLiteral(
        "Demonstrativo Analítico das Ocorrências Mensais Relativas a Bens Móveis e Imóveis Baixados");
    d.entityPrefix = QStringLiteral("AND D.EMPRESA_DES = ");
    d.query = [](const AnnexQueryInputs& in) {
        // Only movements of type 'B' are read, each joined to PT_CADBAI for its reason.
        return queryLines({"SELECT E.DESCRICAO_BAI AS MOTIVO_BAIXA, B.CODIGO_GRU_PAT || '/' || B.CHAPA_PAT AS REG,",
                           "B.DISCR_PAT, A.VALOR_MOV", kAssetJoins,
                           "JOIN PT_CADBAI E ON (E.CODIGO_BAI = A.CODIGO_BAI_MOV)",
                           "WHERE A.TIPO_MOV = 'B' AND"})
               + monthOf("A.DATA_MOV", in) + in.entityCondition;
    };
    // Lotação and the tender column have no field, so they print their headings over empty space.
    d.columns = {
        {{"Motivo Baixa"}, "MOTIVO_BAIXA", 50, L, {}, true},
        {{"Registro Patrimonial"}, "REG", 30, C},
        {{"Identificação"}, "DISCR_PAT", 110, L, {}, true},
        {{"Lotação"}, {}, 30},
        {{"Valor"}, "VALOR_MOV", 28, R, kCurrencyAmountFormat},
        {{"Procedimento Licitatório"}, {}, 35},
    };
    return d;
}

// The name the bank accounts annex reads the reconciliation under.
const QString kReconciliation = QStringLiteral("Conciliacao");

// The balance of an account up to the month's last day; its reconciliation's
// book balance on that day is looked up by the account (CONTA_CONCILIA).
QString bankAccounts(const char* accountFilter, bool investment, const AnnexQueryInputs& in)
{
    // The balance is credits minus debits of the account's entries up to the quoted last day,
    // rounded to two decimals by the cast.
    const QString day = sql::quotedStr(in.lastDay);
    const QString balance = QStringLiteral("CAST((SELECT SUM(O.CREDI) - SUM(O.DEBIT) FROM ORDCAI O "
                                           "WHERE O.CONTA = A.CONTA AND O.DTLAN <= %1) AS NUMERIC(18,2))")
                                .arg(day);
    const QString zero = QStringLiteral("CAST(0 AS NUMERIC(18,2))");
    // The investment flag decides which of DISPONIVEL and APLICACAO holds the balance, the other
    // holding 0; the filter and the entity condition follow WHERE, separated by a space.
    return QStringLiteral("SELECT A.BANCO, COALESCE(A.AGENCIA, '00000') AS AGENCIA, "
                          "COALESCE(A.CONTAC, A.CONTA) AS CONTA, A.RECUR AS DENOMINACAO, "
                          "%1 AS DISPONIVEL, %2 AS APLICACAO, A.CONTA AS CONTA_CONCILIA "
                          "FROM DESCON A WHERE %3 %4 ")
        .arg(investment ? zero : balance, investment ? balance : zero, QString::fromLatin1(accountFilter), in.entityCondition);
}

// The book balance of every bank account's reconciliation on the month's last
// day: the reconciliation is run once for all the accounts, not once per
// account printed (it reconciles every account each time it runs).
QString reconciledBalances(const AnnexQueryInputs& in)
{
    // CONCILIA is called once with the last day; its rows with GRUPO 5 are summed per account and
    // returned under CONTA_CONCILIA, the key the detail rows carry.
    return QStringLiteral("SELECT K.CONTA AS CONTA_CONCILIA, SUM(K.SALDOBANCO) AS CONCILIADO "
                          "FROM CONCILIA(%1) K WHERE K.GRUPO = 5 GROUP BY K.CONTA")
        .arg(sql::quotedStr(in.lastDay));
}

AnnexDescription bankAccountsAnnex()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXXVIII");
    d.label = QStringLiteral("ANEXO XXVIII");
    d.title = QStringLiteral("Demonstrativo Analítico das Contas Bancárias");
    d.entityPrefix = QStringLiteral("AND A.EMPRESA = ");
    d.lastDay = LastDayForm::Points;
    // current accounts, then investments; cash accounts (3111) in neither
    d.query = [](const AnnexQueryInputs& in) {
        // The two filters split the DESCON accounts: those beginning 3114 go to the investment
        // half, and the rest, except 3111, to the current half.
        return bankAccounts("SUBSTRING(A.BALCO FROM 1 FOR 4) <> '3114' AND SUBSTRING(A.BALCO FROM 1 FOR 4) <> '3111'",
                            false, in)
               + QStringLiteral("UNION ALL ") + bankAccounts("A.BALCO LIKE '3114%'", true, in);
    };
    const QString balances = QStringLiteral("Saldo Final R$");
    // The two balance columns share a group, so their strip label spans 38 + 38 = 76 mm, and the
    // strip is (2 + 1) * 3.2 + 1 = 10.6 mm tall.
    d.columns = {
        {{"Banco"}, "BANCO", 16, C, kBankCodeFormat},
        {{"Agência"}, "AGENCIA", 22, C},
        {{"Conta Corrente"}, "CONTA", 32, C},
        {{"Denominação"}, "DENOMINACAO", 100, L, {}, true},
        {{"Em Conta Corrente", "Disponível"}, "DISPONIVEL", 38, R, kAmountFormat, false, balances},
        {{"Aplicação Financeira"}, "APLICACAO", 38, R, kAmountFormat, false, balances},
        {{"Conciliado"}, "CONCILIADO", 38, R, kAmountFormat, false, {}, kReconciliation},
    };
    // The lookup is keyed on CONTA_CONCILIA in both its own rows and the detail rows, and its
    // query is reconciledBalances.
    d.lookups = {{kReconciliation, QStringLiteral("CONTA_CONCILIA"), reconciledBalances}};
    return d;
}

// All these descriptions are built once during static initialisation, and the flag only forces the
// call.
const bool registered = registerAnnexes({tendersOpened(), tendersHomologated(), contracts(), contractAmendments(),
                                         agreements(), agreementAmendments(), agreementTransfers(),
                                         assetsWrittenOff(), bankAccountsAnnex()});

} // namespace

const QList<AcquisitionKind>& acquisitionKinds()
{
    // The list is built once on first use, and its order decides the order of the terms in
    // acquisitionKindCondition.
    static const QList<AcquisitionKind> kinds = {
        {u'C', QStringLiteral("C- Compras")},
        {u'D', QStringLiteral("D - Doação")},
        {u'F', QStringLiteral("F - Fabricação Própria")},
        {u'P', QStringLiteral("P - Permuta")},
        {u'O', QStringLiteral("O - Comodato")},
        {u'S', QStringLiteral("S - Desapropriação")},
        {u'U', QStringLiteral("U - Usucapião")},
        {u'L', QStringLiteral("L - Locação")},
        {u'E', QStringLiteral("E - Empréstimo")},
        {u'M', QStringLiteral("M - Desmembramento")},
        {u'I', QStringLiteral("I - Outras Incorporações")},
    };
    return kinds;
}

// Terms follow the kinds list, not the ticked order; codes outside the list are ignored, and a
// code ticked twice gives one term.
QString acquisitionKindCondition(const QList<QChar>& ticked)
{
    QString terms;
    for (const AcquisitionKind& kind : acquisitionKinds()) {
        if (!ticked.contains(kind.code))
            continue;
        const QString term = QStringLiteral(" ( UPPER(B.ORIG_PAT) = '%1' ) ").arg(kind.code);
        // Ticking 'D' and 'C' gives " AND ( ( UPPER(B.ORIG_PAT) = 'C' )  OR ( UPPER(B.ORIG_PAT) =
        // 'D' ) ) "; ticking nothing gives an empty text and so no filter.
        terms += terms.isEmpty() ? term : QStringLiteral(" OR") + term;
    }
    return terms.isEmpty() ? QString() : QStringLiteral(" AND (") + terms + QStringLiteral(") ");
}

AnnexDescription assetsAcquiredAnnex()
{
    AnnexDescription d;
    d.printForm = QStringLiteral("TFrmAnexoXXVI");
    d.label = QStringLiteral("ANEXO XXVI");
    d.title = QStringLiteral(
        "Demonstrativo Analítico das Ocorrências Mensais Relativas a Bens Móveis e Imóveis Adquiridos");
    d.entityPrefix = QStringLiteral("AND d.empresa_des = ");
    d.query = [](const AnnexQueryInputs& in) {
        // Every code other than the listed ones, 'C' included, becomes 'COMPRA'; the longest text,
        // 'OUTRAS INCORPORAÇÕES', is exactly 20 characters and fits the cast.
        return queryLines({"SELECT CAST(CASE UPPER(B.ORIG_PAT)",
                           "WHEN 'D' THEN 'DOAÇÃO' WHEN 'F' THEN 'FAB. PRÓPRIA' WHEN 'P' THEN 'PERMUTA'",
                           "WHEN 'O' THEN 'COMODATO' WHEN 'S' THEN 'DESAPROPRIAÇÃO' WHEN 'U' THEN 'USUCAPIÃO'",
                           "WHEN 'L' THEN 'LOCAÇÃO' WHEN 'E' THEN 'EMPRÉSTIMO' WHEN 'M' THEN 'DESMEMBRAMENTO'",
                           "WHEN 'I' THEN 'OUTRAS INCORPORAÇÕES' ELSE 'COMPRA' END AS VARCHAR(20)) AS FORMA,",
                           "B.CODIGO_GRU_PAT || '/' || B.CHAPA_PAT AS REG, B.DISCR_PAT, A.VALOR_MOV, B.NEMPG_PAT",
                           kAssetJoins,
                           "WHERE A.TIPO_MOV = 'A' AND"})
               + monthOf("A.DATA_MOV", in) + in.entityCondition + in.optionsCondition;
    };
    // The widths add to 283 mm; Lotação and the tender column print headings only.
    d.columns = {
        {{"Forma de Arquisição"}, "FORMA", 35},
        {{"Registro Patrimonial"}, "REG", 30, C},
        {{"Identificação"}, "DISCR_PAT", 100, L, {}, true},
        {{"Lotação"}, {}, 30},
        {{"Valor R$"}, "VALOR_MOV", 28, R, kAmountFormat},
        {{"Nº NE"}, "NEMPG_PAT", 25, C},
        {{"Procedimento Licitatório"}, {}, 35},
    };
    return d;
}

} // namespace annex
