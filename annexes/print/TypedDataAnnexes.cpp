// The annexes printed from the tables typed in the annex data-entry windows:
// the social-security contributions (VII, VIII), tax foreclosures and tax
// benefits (XXIII to XXV), special audit proceedings (XXIX, XXX), the pension
// fund's figures (XXXII to XXXIV, XLI) and the justifications of documents
// not sent (XLII). One description each, over three shared query shapes.

#include "annexes/print/TypedDataAnnexes.h"

#include <array>

namespace annex {

// The table name and the entity condition are pasted into the text as they come; the fiscal year
// is not an input but is read by the subquery from CADCLI.MEXER, so every table queried this way
// needs MES and ANO columns.
QString rowsOfMonthColumns(const QString& table, const AnnexQueryInputs& in)
{
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE MES = ") + quotedMonth(in)
           + QStringLiteral(" AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) ") + in.entityCondition;
}

// The month and year test on DATA comes from inMonth; the space added here keeps the entity
// condition apart from that test.
QString rowsOfDateInMonth(const QString& table, const AnnexQueryInputs& in)
{
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + inMonth(QStringLiteral("DATA"), in)
           + QLatin1Char(' ') + in.entityCondition;
}

namespace {

using rpt::Align;
// Short aliases for the alignments so the column tables below stay on one line each.
constexpr Align L = Align::Left;
constexpr Align C = Align::Center;
constexpr Align R = Align::Right;

// 297 − 2 × 6.35 = 284.3; each list below gives its last column the rest of this width.
constexpr qreal kPageWidth = 297 - 2 * 6.35;   // A4 landscape inside the margins
const QString kItemFormat = QStringLiteral("000000");

// Builds names such as ("ED", 3) → "ED_VALOR3". The query and the grid both use it, so the sums'
// aliases match the fields the grid prints.
QString contributionColumn(const char* prefix, int value)
{
    return QStringLiteral("%1_VALOR%2").arg(QString::fromLatin1(prefix)).arg(value);
}

// The column prefixes of the four groups of insured people, in the order of
// the grid's rows: education, health, the fund's 60% and the other insured.
const std::array<const char*, 4> kInsuredPrefixes = {"ED", "SA", "FU", "DE"};

} // namespace

// Builds 4 × 8 = 32 sums in prefix order, ED_VALOR1 … ED_VALOR8 first and DE_VALOR8 last. Each sum
// is aliased back to its column's own name. Coalesce turns the NULL sum of a month without rows
// into 0, so the single result row always has all 32 amounts.
QString contributionSums(const QString& table, const AnnexQueryInputs& in)
{
    QStringList sums;
    for (const char* prefix : kInsuredPrefixes)
        for (int value = 1; value <= 8; ++value) {
            const QString column = contributionColumn(prefix, value);
            sums << QStringLiteral("Coalesce(Sum(%1), 0) AS %1").arg(column);
        }
    return QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
           + QStringLiteral(" WHERE MES = ") + quotedMonth(in)
           + QStringLiteral(" AND ANO = (SELECT CADCLI.MEXER FROM CADCLI) ") + in.entityCondition;
}

namespace {

// Holds what every annex here shares. The label and title are read as UTF-8 because they carry
// accented letters. Every description made here gets the same entity prefix.
AnnexDescription typedDataAnnex(const char* printForm, const char* label, const char* title)
{
    AnnexDescription d;
    d.printForm = QString::fromLatin1(printForm);
    d.label = QString::fromUtf8(label);
    d.title = QString::fromUtf8(title);
    d.entityPrefix = kTypedDataEntityPrefix;
    return d;
}

// The table name is turned into a QString once, and the lambda keeps its own copy. It does not
// depend on the char pointer after this returns.
std::function<QString(const AnnexQueryInputs&)> byMonthColumns(const char* table)
{
    return [t = QString::fromLatin1(table)](const AnnexQueryInputs& in) { return rowsOfMonthColumns(t, in); };
}

std::function<QString(const AnnexQueryInputs&)> byDate(const char* table)
{
    return [t = QString::fromLatin1(table)](const AnnexQueryInputs& in) { return rowsOfDateInMonth(t, in); };
}

// ---- VII and VIII: one grid of the four groups by the eight amounts ----------

constexpr qreal kGridCaptionWidth = 44;
// (284.3 − 44) / 8 = 30.0375 for each of the eight amount columns.
constexpr qreal kGridValueWidth = (kPageWidth - kGridCaptionWidth) / 8;
constexpr qreal kGridRow = 6;

// Annexes VII and VIII differ only in the second title line, the table and the caption of the
// third row (the fund's 60%).
AnnexDescription contributions(const char* printForm, const char* label, const char* secondTitleLine,
                               const char* table, const char* fundCaption)
{
    AnnexDescription d = typedDataAnnex(
        printForm, label, "Demonstrativo Analítico das Ocorrências Mensais Relativas às Contribuições Previdenciárias");
    d.title += QLatin1Char('\n') + QString::fromUtf8(secondTitleLine);
    // The sums give a single record per month, so the detail band prints the whole grid once.
    d.query = [t = QString::fromLatin1(table)](const AnnexQueryInputs& in) { return contributionSums(t, in); };
    // The group heading over the first four amount columns (employer) and over the last four
    // (employees).
    const QString employer = QStringLiteral("PATRONAL");
    const QString employees = QStringLiteral("SERVIDORES");
    constexpr qreal w = kGridValueWidth;
    // headings only: the grid under them is drawn by the detail below
    d.columns = {
        {{"SEGURADOS"}, {}, kGridCaptionWidth, C},
        {{"Saldo Anterior", "não Transferido"}, {}, w, C, {}, false, employer},
        {{"Liquidado no", "Mês R$"}, {}, w, C, {}, false, employer},
        {{"Transferido no", "Mês R$"}, {}, w, C, {}, false, employer},
        {{"Saldo Devedor", "para o Mês", "Seguinte"}, {}, w, C, {}, false, employer},
        {{"Saldo Anterior", "não recolhido"}, {}, w, C, {}, false, employees},
        {{"Retido no Mês R$"}, {}, w, C, {}, false, employees},
        {{"Recolhido", "no Mês R$"}, {}, w, C, {}, false, employees},
        {{"Saldo Devedor", "para o Mês", "Seguinte"}, {}, w, C, {}, false, employees},
    };
    // These captions must follow the order of kInsuredPrefixes: row n prints the caption rows[n]
    // beside the amounts of prefix n.
    const QStringList rows = {QStringLiteral("Educação"), QStringLiteral("Saúde"), QString::fromUtf8(fundCaption),
                              QStringLiteral("Demais Segurados")};
    // The grid replaces everything the detail band held. The headed columns above carry no field,
    // so nothing else would print the amounts.
    d.adjust = [rows](rpt::ReportDefinition& r) {
        QList<rpt::Element> grid;
        for (int row = 0; row < 4; ++row) {
            // Row 2 starts at 6 × 2 = 12. Every cell is inset 1 on each side, which leaves 4 of
            // the row's 6 for its text.
            const qreal top = kGridRow * row;
            grid << rpt::label(QRectF(1, top + 1, kGridCaptionWidth - 2, kGridRow - 2), rows[row]).withFont(annexFont(8, true));
            // For example, amount 3 starts at 44 + 30.0375 × 2 + 1 = 105.075 and is 28.0375 wide.
            for (int value = 1; value <= 8; ++value)
                grid << rpt::field(QRectF(kGridCaptionWidth + kGridValueWidth * (value - 1) + 1, top + 1,
                                          kGridValueWidth - 2, kGridRow - 2),
                                   contributionColumn(kInsuredPrefixes[size_t(row)], value))
                            .withFont(annexFont(8))
                            .right()
                            .formatted(kAmountFormat);
            // The line under each row closes it. The outer box draws the top edge.
            grid << rpt::hline(0, top + kGridRow, kPageWidth);
        }
        grid << rpt::box(QRectF(0, 0, kPageWidth, 4 * kGridRow));
        // Column 0's line at x = 44 separates the captions from the amounts. The seven lines after
        // it separate the amounts.
        for (int column = 0; column < 8; ++column)
            grid << rpt::vline(kGridCaptionWidth + kGridValueWidth * column, 0, 4 * kGridRow);
        r.detail.elements = grid;
        // Four rows of 6 plus 2 below the box: 26.
        r.detail.height = 4 * kGridRow + 2;
    };
    return d;
}

// ---- the lists ----------------------------------------------------------------

AnnexDescription taxForeclosures()
{
    // Widths 40 + 120 + 34 = 194. The situation column gets the remaining 90.3.
    AnnexDescription d = typedDataAnnex("TFrmAnexoXXIII", "ANEXO XXIII",
                                        "Demonstrativo Analítico das Execuções Fiscais Iniciadas no Exercício");
    d.query = byMonthColumns("ZEVAZ_ANX_XXIII");
    d.columns = {
        {{"Número Processo"}, "PROCESSO", 40, C},
        {{"Nome do Executado"}, "EXCECUTADO", 120, L, {}, true},
        {{"Valor R$"}, "VALOR", 34, R, kAmountFormat},
        {{"Situação (Judicial ou ExtraJudicial)"}, "SITUACAO", kPageWidth - 194},
    };
    return d;
}

AnnexDescription taxBenefits()
{
    AnnexDescription d = typedDataAnnex(
        "TFrmAnexoXXIV", "ANEXO XXIV",
        "Demonstrativo Analítico das Ocorrências Mensais Relativas a Benefícios Fiscais Concedidos");
    // DATA has no heading of its own and sits under "Nº Lei/Data". The fixed widths add up to 200,
    // and Finalidade gets the remaining 84.3.
    d.query = byDate("ZEVAZ_ANX_XXIV");
    d.columns = {
        {{"Nº Lei/Data"}, "LEI", 26, R},
        {{}, "DATA", 20, L, kDateFormat},
        {{"Segmento"}, "SEGMENTO", 60, L, {}, true},
        {{"Vigência"}, "VIGENCIA", 20, C, kDateFormat},
        {{"Valor"}, "VALOR", 30, R, kAmountFormat},
        {{"Tipo Benefício"}, "TIPOBENEFICIO", 44},
        {{"Finalidade"}, "FINALIDADE", kPageWidth - 200, L, {}, true},
    };
    return d;
}

AnnexDescription taxBeneficiaries()
{
    // 30 + 22 + 150 = 202, leaving 82.3 for the last column.
    AnnexDescription d = typedDataAnnex("TFrmAnexoXXV", "ANEXO XXV",
                                        "Demonstrativo Analítico do Cadastro de Beneficiários de Benefícios Fiscais");
    d.query = byDate("ZEVAZ_ANX_XXV");
    // the validity date prints under the heading of the reason of absence
    d.columns = {
        {{"N.º Lei/Data"}, "LEI", 30, R},
        {{}, "DATA", 22, L, kDateFormat},
        {{"Empresa Cadastrada"}, "EMPRESA", 150, L, {}, true},
        {{"Motivo da Ausência"}, "VIGENCIA", kPageWidth - 202, L, kDateFormat, true},
    };
    return d;
}

AnnexDescription auditsBegun()
{
    // Selected by DATA in the month. 40 + 40 + 124 = 204, leaving 80.3 for the responsible person.
    AnnexDescription d = typedDataAnnex(
        "TFrmAnexoXXIX", "ANEXO XXIX", "Demonstrativo dos Processos de Tomadas de Contas Especiais Iniciados no Mês");
    d.query = byDate("ZEVAZ_ANX_XXIX");
    d.columns = {
        {{"Data de Abertura do Processo"}, "DATA", 40, C, kDateFormat},
        {{"N.º Processo na UG"}, "PROCESSO", 40, C},
        {{"Motivo"}, "MOTIVO", 124, L, {}, true},
        {{"Responsável pelas contas Tomadas"}, "RESPONSAVEL", kPageWidth - 204, L, {}, true},
    };
    return d;
}

// ---- XXX: one card per page ---------------------------------------------------

constexpr qreal kCardLabelLeft = 10;
constexpr qreal kCardLabelWidth = 112;
constexpr qreal kCardRow = 8;

// The columns here serve only as the card's list of labels and fields. The card reads each
// column's heading, field and format.
AnnexDescription auditsConcluded()
{
    AnnexDescription d = typedDataAnnex(
        "TFrmAnexoXXX", "ANEXO XXX", "Demonstrativo dos Processos de Tomadas de Contas Especiais Concluídos no Mês");
    d.query = byMonthColumns("ZEVAZ_ANX_XXX");
    d.columns = {
        {{"N.º PROCESSO NA UNIDADE GESTORA"}, "PROCESSO"},
        {{"PERÍODO DAS CONTAS TOMADAS"}, "PERIODO"},
        {{"MOTIVO DA TOMADA DE CONTAS"}, "MOTIVO"},
        {{"RESPONSÁVEL PELAS CONTAS TOMADAS"}, "RESPONSAVEL"},
        {{"CPF DO RESPONSÁVEL PELAS CONTAS TOMADAS"}, "CPF"},
        {{"ENDEREÇO DO RESPONSÁVEL PELAS CONTAS TOMADAS"}, "ENDRESP"},
        {{"CONCLUSÃO"}, "CONCLUSAO"},
        {{"VALOR R$ DO DANO AO ERÁRIO"}, "VALOR", 20, L, kAmountFormat},
        {{"N.º PROCESSO DO TCE"}, "PROCESSO_TCE"},
    };
    d.layout = AnnexLayout::CardPerRecord;
    // the labels are long: a wider label column, and values that wrap
    d.adjust = [columns = d.columns](rpt::ReportDefinition& r) {
        QList<rpt::Element> card;
        qreal y = 4;
        for (const AnnexColumn& c : columns) {
            // A heading with several lines prints joined by spaces on one line.
            card << rpt::label(QRectF(kCardLabelLeft, y, kCardLabelWidth, 5), c.heading.join(QLatin1Char(' ')))
                        .withFont(annexFont(9, true));
            // The values start at 10 + 112 + 4 = 126 and are 284.3 − 126 − 10 = 148.3 wide.
            const qreal valueLeft = kCardLabelLeft + kCardLabelWidth + 4;
            card << rpt::memo(QRectF(valueLeft, y, kPageWidth - valueLeft - kCardLabelLeft, 5), c.field)
                        .withFont(annexFont(9))
                        .formatted(c.format);
            // With the nine columns, y ends at 4 + 9 × 8 = 76, and the band is 80 tall.
            y += kCardRow;
        }
        r.detail.elements = card;
        r.detail.height = y + 4;
    };
    return d;
}

// ---- XXXII and XXXIII: four amounts of one record per page ----------------------

constexpr qreal kAmountCaptionWidth = 224;
constexpr qreal kAmountRow = 9;

// A caption's line break is written as '\n' inside the text, and the label wraps it.
struct AmountRow {
    const char* caption;   // one or two lines
    const char* field;
};

// The array type fixes the count at exactly four amounts. The two headed columns carry no field;
// the rows drawn by the adjustment print the values under them.
AnnexDescription amountsPerPage(const char* printForm, const char* label, const char* title, const char* table,
                                std::array<AmountRow, 4> amounts)
{
    AnnexDescription d = typedDataAnnex(printForm, label, title);
    d.query = byMonthColumns(table);
    d.columns = {
        {{"REMUNERAÇÃO"}, {}, kAmountCaptionWidth, L},
        {{"VALOR R$"}, {}, kPageWidth - kAmountCaptionWidth, R},
    };
    d.adjust = [amounts](rpt::ReportDefinition& r) {
        QList<rpt::Element> rows;
        for (size_t i = 0; i < amounts.size(); ++i) {
            // Row i starts at 9 × i. The caption label is 222 wide and 7 tall, which leaves room
            // for a caption's second line.
            const qreal top = kAmountRow * qreal(i);
            rows << rpt::label(QRectF(1, top + 1, kAmountCaptionWidth - 2, kAmountRow - 2),
                               QString::fromUtf8(amounts[i].caption))
                        .withFont(annexFont(8))
                        .wrapping();
            // The amount is only 4 tall, so it lines up with the first line of a two-line caption.
            rows << rpt::field(QRectF(kAmountCaptionWidth + 1, top + 1, kPageWidth - kAmountCaptionWidth - 2, 4),
                               QString::fromLatin1(amounts[i].field))
                        .withFont(annexFont(8))
                        .right()
                        .formatted(kAmountFormat);
            rows << rpt::hline(0, top + kAmountRow, kPageWidth);
        }
        r.detail.elements = rows;
        // 9 × 4 + 2 = 38. Each record of the table gets a page of its own.
        r.detail.height = kAmountRow * qreal(amounts.size()) + 2;
        r.recordPerPage = true;
    };
    return d;
}

AnnexDescription resourcesUsed()
{
    // The two '\n' split the long legal references into the second caption line.
    return amountsPerPage(
        "TFrmAnexoXXXII", "ANEXO XXXII", "Demonstrativo Analítico da Utilização dos Recursos", "ZEVAZ_ANX_XXXII",
        {{{"PROVENTOS E PENSÕES", "VL_PROV"},
          {"OUTROS BENEFÍCIOS PREVIDENCIÁRIOS", "VL_OUTR"},
          {"DESPESAS ADMINISTRATIVAS (art.17, § 3º, Portaria n.º 4.992/99 MAPS e\nAcórdão n.º 21/2005 - ZEV/AZ);",
           "VL_DADM"},
          {"DESPESAS COM APLICAÇÕES FINANCEIRAS (art. 17, § 4º, Portaria n.º\n4.992/99 MAPS e Acórdão n.º 21/2005 - "
           "ZEV/AZ)",
           "VL_DAPL"}}});
}

AnnexDescription contributionBase()
{
    return amountsPerPage(
        "TFrmAnexoXXXIII", "ANEXO XXXIII",
        "Demonstrativo do Valor Total da Remuneração Utilizada como Base de Cálculo da Contribuição Previdenciária",
        "ZEVAZ_ANX_XXXIII",
        {{{"SERVIDORES DA PREFEITURA", "VL_PREF"},
          {"SERVIDORES DA CÂMARA", "VL_CAMA"},
          {"SERVIDORES DA ADMINISTRAÇÃO INDIRETA", "VL_ADMI"},
          {"INATIVOS E PENSIONISTAS ACIMA DO LIMENTE DO RGPS (arts. 22 e 25\nda ON n.º 03/2004 do MAPS)", "VL_INAT"}}});
}

// ---- XXXIV: a block of four rates per record -------------------------------------

constexpr qreal kRateCaptionWidth = 60;
// 60 + 30 leaves 284.3 − 90 = 194.3 for the legal basis.
constexpr qreal kRateWidth = 30;
constexpr qreal kRateRow = 5;

AnnexDescription contributionRates()
{
    AnnexDescription d =
        typedDataAnnex("TFrmAnexoXXXIV", "ANEXO XXXIV", "Demonstratívo das Alíquotas de Contribuição ao RPPS");
    d.query = byMonthColumns("ZEVAZ_ANX_XXXIV");
    d.columns = {
        {{"IDENTIFICAÇÃO"}, {}, kRateCaptionWidth, L},
        {{"ALÍQUOTA"}, {}, kRateWidth, R},
        {{"FUNDAMENTO LEGAL"}, {}, kPageWidth - kRateCaptionWidth - kRateWidth, L},
    };
    d.adjust = [](rpt::ReportDefinition& r) {
        struct Rate {
            const char* caption;
            const char* rate;
            const char* basis;
        };
        // Each row pairs the AL_ field (the rate, printed as an amount) with the FU_ field (its
        // legal basis, printed as a memo).
        const Rate rates[] = {
            {"Contribuição  Patronal", "AL_PATRONAL", "FU_PATRONAL"},
            {"Contribuição Servidores", "AL_SERVIDOR", "FU_SERVIDOR"},
            {"Contribuição Inativos", "AL_INATIVOS", "FU_INATIVOS"},
            {"Contribuição Pensionistas", "AL_PENSIONI", "FU_PENSIONI"},
        };
        QList<rpt::Element> block;
        qreal top = 0;
        for (const Rate& rate : rates) {
            // Inset 0.5 from the row's top, 4 tall in a row of 5.
            block << rpt::label(QRectF(1, top + 0.5, kRateCaptionWidth - 2, kRateRow - 1), QString::fromUtf8(rate.caption))
                         .withFont(annexFont(7, true));
            block << rpt::field(QRectF(kRateCaptionWidth + 1, top + 0.5, kRateWidth - 2, kRateRow - 1),
                                QString::fromLatin1(rate.rate))
                         .withFont(annexFont(7))
                         .right()
                         .formatted(kAmountFormat);
            // The basis starts at 60 + 30 + 2 = 92.
            block << rpt::memo(QRectF(kRateCaptionWidth + kRateWidth + 2, top + 0.5,
                                      kPageWidth - kRateCaptionWidth - kRateWidth - 3, kRateRow - 1),
                               QString::fromLatin1(rate.basis))
                         .withFont(annexFont(7));
            top += kRateRow;
        }
        // After the four rows top is 20: the line is drawn at 21, and the band is 22 tall.
        block << rpt::hline(0, top + 1, kPageWidth);
        r.detail.elements = block;
        r.detail.height = top + 2;
    };
    return d;
}

// ---- XLI and XLII ------------------------------------------------------------------

AnnexDescription pensionFundExpenses()
{
    AnnexDescription d = typedDataAnnex("TFrmAnexoXLI", "ANEXO XLI",
                                        "Demonstrativo das Despesas com Manutenção do RPPS no Exercício");
    // 200 for the description, and 84.3 for the value.
    d.query = byMonthColumns("ZEVAZ_ANX_XLI");
    d.columns = {
        {{"Identificação da Despesas"}, "DESCRICAO", 200},
        {{"Valor R$"}, "VALOR", kPageWidth - 200, R, kAmountFormat},
    };
    // the legal reference under the month: the heading strip moves down a line
    d.adjust = [](rpt::ReportDefinition& r) {
        constexpr qreal kReferenceLine = 4;
        // monthBottom takes the bottom of the last Variable element in list order, not of the
        // lowest one. With no Variable element it stays 0, every element moves down, and the
        // reference prints at the very top.
        qreal monthBottom = 0;
        for (const rpt::Element& e : r.pageHeader.elements)
            if (e.content == rpt::Element::Content::Variable)
                monthBottom = e.rect.bottom();
        // Elements starting at or below that bottom move down by 4 to free the strip. Elements
        // above it stay where they are.
        for (rpt::Element& e : r.pageHeader.elements)
            if (e.rect.top() >= monthBottom)
                e.rect.translate(0, kReferenceLine);
        r.pageHeader.elements << rpt::label(QRectF(0, monthBottom, kPageWidth, kReferenceLine),
                                            QStringLiteral("(nos termos do art. 17, caput e parágrafos, da Portaria "
                                                           "n.º 4.992/99"))
                                     .withFont(annexFont(8))
                                     .centered();
        // The header grows by the same 4, so the moved elements still fit inside it.
        r.pageHeader.height += kReferenceLine;
    };
    return d;
}

AnnexDescription documentsNotSent()
{
    AnnexDescription d = typedDataAnnex("TFrmAnexoXLII", "ANEXO XLII",
                                        "Justificativas para o não-envio dos Documentos/Informações");
    d.query = byMonthColumns("ZEVAZ_ANX_XLII");
    // 24 + 110 = 134, leaving 150.3 for the reason.
    d.columns = {
        {{"N.º do Item"}, "N_ITEM", 24, C, kItemFormat},
        {{"Documento/Informação Ausente"}, "DOCUMENTO", 110},
        {{"Motivo da Ausência"}, "MOTIVO", kPageWidth - 134, L, {}, true},
    };
    return d;
}

// The descriptions are built and handed to registerAnnexes in this order when the file's statics
// are initialized. The bool only gives the call a place to run.
const bool registered = registerAnnexes({
    contributions("TFrmAnexoVII", "ANEXO VII", "ao Regime Próprio de Previdência Social (RPPS)", "ZEVAZ_ANX_VII",
                  "Fundeb 60%"),
    contributions("TFrmAnexoVIII", "ANEXO VIII", "ao Regime Geral de Previdência Social (RGPS - INSS)",
                  "ZEVAZ_ANX_VIII", "Fundef 60%"),
    taxForeclosures(),
    taxBenefits(),
    taxBeneficiaries(),
    auditsBegun(),
    auditsConcluded(),
    resourcesUsed(),
    contributionBase(),
    contributionRates(),
    pensionFundExpenses(),
    documentsNotSent(),
});

} // namespace
} // namespace annex
