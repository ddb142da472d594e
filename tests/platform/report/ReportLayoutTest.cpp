/*
 * Tests of laying a report out into pages. A definition made of bands (page header and footer,
 * title, column headings, group headers and footers, detail, summary) is run by layOut over a
 * MemoryDataSource, and the pages' text runs and positions are checked. Most cases use
 * smallReport, whose body spans 15 to 85 mm, so break points can be worked out by hand. The cases
 * cover groups kept together, group headers not left alone at a page foot, memos that wrap and
 * push later elements down, totals, hooks that run before a band prints, page numbering, reports
 * without records, one record per page, and unknown fields.
 */
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportLayout.h"

#include <gtest/gtest.h>

using namespace rpt;

namespace {

// A small page makes the arithmetic of page breaks easy to follow: 100 x 100
// mm with 5 mm margins, a 10 mm page header and a 10 mm page footer leave
// the body from y = 15 to y = 85.
ReportDefinition smallReport()
{
    ReportDefinition r;
    r.name = QStringLiteral("Teste");
    r.page.size = {100, 100};
    r.page.margins = {5, 5, 5, 5};
    r.pageHeader.height = 10;
    r.pageHeader.elements = {label({0, 0, 90, 5}, QStringLiteral("CABEÇALHO"))};
    r.pageFooter.height = 10;
    r.pageFooter.elements = {systemField({0, 2, 90, 5}, SystemValue::PageOfPages).right()};
    r.detail.height = 10;
    r.detail.elements = {field({0, 0, 90, 5}, QStringLiteral("N"))};
    return r;
}

// A group keyed on field G, with a 10 mm header printing the key in bold and no footer set here.
// keepTogether decides whether a group that does not fit moves whole to the next page.
Group keptGroup(bool keepTogether)
{
    Group g;
    g.name = QStringLiteral("G");
    g.keyField = QStringLiteral("G");
    g.keepTogether = keepTogether;
    g.header.height = 10;
    g.header.elements = {field({0, 0, 90, 5}, QStringLiteral("G")).bold()};
    return g;
}

// Rows of fields G and N: for each key, count rows whose N is the key followed by 1 up to count.
// For example, {"A", 3} gives A1, A2 and A3 under key A.
MemoryDataSource groupedRows(const QList<QPair<QString, int>>& groups)
{
    MemoryDataSource data({QStringLiteral("G"), QStringLiteral("N")});
    for (const auto& [key, count] : groups)
        for (int i = 1; i <= count; ++i) data.append({key, key + QString::number(i)});
    return data;
}

// Fixes the print moment at 5 May 2015, 10:30, so date fields give the same text on every run; the
// data source passed in replaces any already in `in`.
ReportDocument run(const ReportDefinition& def, DataSource* data, ReportInputs in = {})
{
    in.data = data;
    in.printedAt = QDateTime(QDate(2015, 5, 5), QTime(10, 30, 0));
    return layOut(def, in);
}

// Top in mm of the run that page.find returns for the text, or -1 when there is none, so a missing
// text fails every position check.
qreal topOf(const Page& page, const QString& text)
{
    const TextRun* run = page.find(text);
    return run ? run->rect.top() : -1;
}

} // namespace

TEST(ReportLayout, GroupKeptTogetherMovesWholeToNextPage)
{
    MemoryDataSource data = groupedRows({{"A", 3}, {"B", 3}});
    ReportDefinition def = smallReport();

    // Each group takes 40 mm; after A (15..55) only 30 mm are left.
    def.groups = {keptGroup(true)};
    // Kept together, B would need 55 to 95 mm, past the body's end at 85, so it moves whole to
    // page 2.
    ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].lines(), QStringList({"CABEÇALHO", "A", "A1", "A2", "A3", "Página 1 de 2"}));
    EXPECT_EQ(doc.pages[1].lines(), QStringList({"CABEÇALHO", "B", "B1", "B2", "B3", "Página 2 de 2"}));
    EXPECT_DOUBLE_EQ(topOf(doc.pages[1], "B"), 15);

    // Without keeping together the group runs on to the next page.
    def.groups = {keptGroup(false)};
    // Not kept together: B's header fills 55 to 65, B1 65 to 75 and B2 75 to 85, and B3 starts
    // page 2 at 15.
    doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pages[0].contains("B2"));
    EXPECT_FALSE(doc.pages[0].contains("B3"));
    EXPECT_DOUBLE_EQ(topOf(doc.pages[1], "B3"), 15);
}

TEST(ReportLayout, GroupTallerThanAPageBreaksWhereItMust)
{
    // B needs 90 mm, more than a whole body (70 mm): it follows A at once and breaks normally.
    MemoryDataSource data = groupedRows({{"A", 1}, {"B", 8}});
    ReportDefinition def = smallReport();
    def.groups = {keptGroup(true)};
    const ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 2);
    // A takes 15 to 35 (header and one row), so B's header sits at 35 and B1 to B4 fill 45 to 85;
    // B5 opens page 2 at 15.
    EXPECT_DOUBLE_EQ(topOf(doc.pages[0], "B"), 35);
    EXPECT_TRUE(doc.pages[0].contains("B4"));
    EXPECT_DOUBLE_EQ(topOf(doc.pages[1], "B5"), 15);
    EXPECT_TRUE(doc.pages[1].contains("B8"));
}

TEST(ReportLayout, GroupHeaderNeverLeftAloneAtPageFoot)
{
    // Rows of A fill 15..75; B's header would fit (75..85) but its first row would not.
    MemoryDataSource data = groupedRows({{"A", 5}, {"B", 2}});
    ReportDefinition def = smallReport();
    def.groups = {keptGroup(false)};
    // Once B's header moves, page 2 begins with it at 15 and its first row directly under it at
    // 25.
    const ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_FALSE(doc.pages[0].contains("B"));
    EXPECT_DOUBLE_EQ(topOf(doc.pages[1], "B"), 15);
    EXPECT_DOUBLE_EQ(topOf(doc.pages[1], "B1"), 25);
}

TEST(ReportLayout, NestedGroupsKeepInnerTogetherWhenOuterCannot)
{
    // Outer group X (header 10) holds inner groups of 3 rows (40 mm each): X cannot fit one page,
    // so each inner group is kept together on its own.
    MemoryDataSource data({QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("N")});
    for (const char* h : {"h1", "h2", "h3"})
        for (int i = 1; i <= 3; ++i) data.append({"X", h, QString::fromLatin1(h) + QString::number(i)});
    ReportDefinition def = smallReport();
    Group inner = keptGroup(true);
    inner.name = inner.keyField = QStringLiteral("H");
    inner.header.elements = {field({0, 0, 90, 5}, QStringLiteral("H"))};
    def.groups = {keptGroup(true), inner};
    // X's header (10 mm) plus three inner groups of 40 mm come to 130 mm, more than a 70 mm body,
    // so X does not move. h1 fits from 25 to 65; h2 would end at 105 and moves to page 2; h3 would
    // end at 95 there and moves to page 3.
    const ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pages[0].lines(), QStringList({"CABEÇALHO", "X", "h1", "h11", "h12", "h13", "Página 1 de 3"}));
    // Lines from index 1 skip the page header; on the later pages the inner header comes right
    // after it, so X is not printed again.
    EXPECT_EQ(doc.pages[1].lines().mid(1, 4), QStringList({"h2", "h21", "h22", "h23"}));
    EXPECT_EQ(doc.pages[2].lines().mid(1, 4), QStringList({"h3", "h31", "h32", "h33"}));
}

TEST(ReportLayout, MemoStretchesWrapsJustifiesAndPushesDown)
{
    // The leading tab indents the first line to a tab stop, and the newline starts a second
    // paragraph.
    const QString text = QStringLiteral(
        "\tNesta data o abaixo assinado procedeu a verificação do saldo de Caixa da presente instituição, "
        "tendo encontrado em moeda corrente a importância indicada.\nSegundo parágrafo curto.");
    MemoryDataSource data({QStringLiteral("TEXTO")}, {{text}, {QStringLiteral("curto")}});
    ReportDefinition def = smallReport();
    def.page.size = {100, 297};
    def.detail.height = 12;
    // A justified memo 60 mm wide with a designed height of 4 mm, a label 6 mm below the memo's
    // top, and a vertical line over the band's full 12 mm that grows with the band.
    def.detail.elements = {
        memo({0, 0, 60, 4}, QStringLiteral("TEXTO")).justified(),
        label({0, 6, 60, 4}, QStringLiteral("ABAIXO")),
        line({70, 0}, {70, 12}).growingWithBand(),
    };
    const ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& page = doc.pages[0];

    QList<TextRun> memoLines;
    // Memo lines are taken as the runs left of x = 60 inside the body, leaving out the label and
    // the second record's text.
    for (const TextRun& t : page.texts())
        if (t.rect.left() < 60 && t.rect.top() >= 15 && t.rect.top() < 250 && t.text != "ABAIXO" && t.text != "curto") memoLines << t;
    ASSERT_GE(memoLines.size(), 4);
    QStringList words;
    for (const TextRun& t : memoLines) {
        // No line goes past the memo's right edge, which is the 5 mm margin plus the 60 mm width;
        // the small tolerance absorbs rounding.
        EXPECT_LE(t.rect.right(), 5 + 60 + 1e-9);
        words << t.text.split(' ', Qt::SkipEmptyParts);
    }
    // Nothing is lost or reordered.
    EXPECT_EQ(words.join(' '), QString(text).replace('\t', "").replace('\n', ' ').simplified());
    // The first line starts at the tab stop; lines inside a paragraph are justified, paragraph ends are not.
    EXPECT_DOUBLE_EQ(memoLines.first().rect.left(), 5 + 12.7);
    EXPECT_EQ(memoLines.first().align, Align::Justify);
    // The second paragraph fits on one line and comes last. It and the line that ends the first
    // paragraph are both left-aligned rather than justified.
    const int secondParagraph = int(memoLines.size()) - 1;
    EXPECT_EQ(memoLines[secondParagraph].text, QString::fromUtf8("Segundo parágrafo curto."));
    EXPECT_EQ(memoLines[secondParagraph].align, Align::Left);
    EXPECT_EQ(memoLines[secondParagraph - 1].align, Align::Left);

    // The label below moved down by the memo's growth; the band grew by the same amount.
    const qreal memoBottom = memoLines.last().rect.bottom();
    // Growth is how far the memo's last line ends below its designed bottom, 15 + 4 = 19. For
    // example, a memo ending at 31 grows by 12 mm, which puts the label at 15 + 6 + 12 = 33.
    const qreal growth = memoBottom - (15 + 4);
    EXPECT_NEAR(topOf(page, "ABAIXO"), 15 + 6 + growth, 1e-9);
    // The second record's detail starts at the band's designed 12 mm plus the same growth.
    EXPECT_NEAR(topOf(page, "curto"), 15 + 12 + growth, 1e-9);
    // The line that grows with the band reaches the band's new bottom.
    const auto* vertical = std::get_if<LineItem>(&page.items[2 + memoLines.size()]);
    ASSERT_NE(vertical, nullptr);
    EXPECT_NEAR(vertical->to.y() - vertical->from.y(), 12 + growth, 1e-9);
}

TEST(ReportLayout, BandTallerThanAPageIsCutBetweenLines)
{
    QStringList words;
    // 400 words in a 90 mm memo make a band far taller than a 70 mm body, so it has to be split
    // over at least three pages.
    for (int i = 0; i < 400; ++i) words << QStringLiteral("palavra%1").arg(i);
    MemoryDataSource data({QStringLiteral("TEXTO")}, {{words.join(' ')}});
    ReportDefinition def = smallReport();
    def.detail.elements = {memo({0, 0, 90, 5}, QStringLiteral("TEXTO"))};
    const ReportDocument doc = run(def, &data);
    ASSERT_GE(doc.pageCount(), 3);
    QStringList printed;
    for (const Page& p : doc.pages)
        for (const TextRun& t : p.texts()) {
            if (t.text.startsWith("palavra")) {
                // Every line of words lies inside a body, 15 to 85, within a small tolerance, so
                // the band is cut between lines and never through one.
                EXPECT_GE(t.rect.top(), 15 - 1e-9);
                EXPECT_LE(t.rect.bottom(), 85 + 1e-9);
                printed << t.text.split(' ');
            }
        }
    // Joined across pages, the printed words equal the input in the same order, with none lost or
    // doubled at a cut.
    EXPECT_EQ(printed, words);
}

TEST(ReportLayout, PageGroupAndReportTotals)
{
    MemoryDataSource data({QStringLiteral("G"), QStringLiteral("N"), QStringLiteral("VALOR")});
    for (int i = 1; i <= 9; ++i)
        data.append({i <= 4 ? "A" : "B", QString::number(i), Decimal(10 * i + 1, 2)});   // 0,11 0,21 ... 0,91
    ReportDefinition def = smallReport();
    def.detail.height = 5;
    def.detail.elements = {field({0, 0, 40, 5}, QStringLiteral("N")), field({50, 0, 40, 5}, QStringLiteral("VALOR")).formatted("#,0.00;-#,0.00").right()};
    Group g = keptGroup(false);
    g.header.height = 5;
    g.footer.height = 5;
    g.footer.elements = {label({0, 0, 40, 5}, "Subtotal " ), total({50, 0, 40, 5}, "GRUPO").formatted("#,0.00").right()};
    def.groups = {g};
    def.pageFooter.elements = {
        label({0, 0, 20, 5}, "Página:"), total({20, 0, 30, 5}, "PAGINA").formatted("#,0.00"),
        label({50, 0, 20, 5}, "SOMA:"), total({70, 0, 20, 5}, "GERAL").formatted("#,0.00").right(),
    };
    def.summary.height = 10;
    def.summary.elements = {label({0, 0, 40, 5}, "TOTAL GERAL:"), total({50, 0, 40, 5}, "GERAL").formatted("#,0.00").right(),
                            label({0, 5, 40, 5}, "Linhas:"), total({50, 5, 40, 5}, "LINHAS").formatted("0").right()};
    // PAGINA restarts on each page, GRUPO restarts for each G group, GERAL runs over the whole
    // report, and LINHAS counts rows instead of summing VALOR.
    def.totals = {
        {.name = "PAGINA", .field = "VALOR", .scope = Total::Scope::Page},
        {.name = "GRUPO", .field = "VALOR", .scope = Total::Scope::Group, .group = "G"},
        {.name = "GERAL", .field = "VALOR", .scope = Total::Scope::Report},
        {.name = "LINHAS", .scope = Total::Scope::Report, .count = true},
    };
    // Body 70 mm: A header 5, rows 1-4 (32), A footer 5, B header 5, rows 5-6 (16) end at 78;
    // row 7 would end at 86 and goes to page 2.
    def.detail.height = 8;
    // Page 1 holds rows 1 to 6: 0,11 + 0,21 + 0,31 + 0,41 + 0,51 + 0,61 = 2,16, shown by both its
    // page total and the running GERAL.
    const ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList p1 = doc.pages[0].lines();
    const QStringList p2 = doc.pages[1].lines();
    ASSERT_TRUE(p1.contains("6"));
    ASSERT_FALSE(p1.contains("7"));
    EXPECT_EQ(p1.mid(p1.indexOf("Subtotal ") + 1, 1), QStringList({"1,04"}));   // 0,11+0,21+0,31+0,41
    // The footer sums the rows printed so far, not the row that moved on.
    EXPECT_EQ(p1.mid(p1.indexOf("Página:") + 1, 3), QStringList({"2,16", "SOMA:", "2,16"}));
    EXPECT_EQ(p2.mid(p2.indexOf("Subtotal ") + 1, 1), QStringList({"3,55"}));   // 0,51 .. 0,91
    EXPECT_EQ(p2.mid(p2.indexOf("TOTAL GERAL:") + 1, 1), QStringList({"4,59"}));
    EXPECT_EQ(p2.mid(p2.indexOf("Linhas:") + 1, 1), QStringList({"9"}));
    // The page total restarts on page 2: rows 7 to 9 give 0,71 + 0,81 + 0,91 = 2,43. GERAL ends at
    // 4,59, which is 1,04 + 3,55.
    EXPECT_EQ(p2.mid(p2.indexOf("Página:") + 1, 3), QStringList({"2,43", "SOMA:", "4,59"}));
}

TEST(ReportLayout, HookBeforeEachDetailSetsValuesAndVisibility)
{
    // The trial balance's way: only class-level accounts count, and the hook keeps the sum.
    MemoryDataSource data({QStringLiteral("CONTA"), QStringLiteral("VALOR")},
                          {{"10000 - ATIVO", Decimal(10000, 2)}, {"11000 - CIRCULANTE", Decimal(5000, 2)},
                           {"20000 - PASSIVO", Decimal(2550, 2)}});
    ReportDefinition def = smallReport();
    def.detail.elements = {field({0, 0, 60, 5}, QStringLiteral("CONTA")), variable({60, 0, 30, 5}, "MARCA").named("marca")};
    // Runs before each detail prints. Accounts whose first five characters end in 0000 (10000 and
    // 20000) show the mark and add VALOR to SOMA; 11000 hides the mark.
    def.detail.beforePrint = [](ReportContext& c) {
        const bool counts = c.value("CONTA").asText().left(5).endsWith("0000");
        c.setVisible("marca", counts);
        c.setVariable("MARCA", "*");
        if (counts) c.setVariable("SOMA", c.variable("SOMA").asDecimal() + c.value("VALOR").asDecimal());
    };
    // SOMA starts at a zero decimal before any detail runs, so the first addition has a decimal to
    // add to.
    def.beforeGenerate = [](ReportContext& c) { c.setVariable("SOMA", Decimal()); };
    def.summary.height = 5;
    // SOMA = 100,00 + 25,50 = 125,50; the hidden mark leaves no line for 11000.
    def.summary.elements = {variable({0, 0, 90, 5}, "SOMA").formatted("#,0.00")};
    // With no footer on the last page, here the only page, the lines end with the summary's sum.
    def.pageFooterOnLastPage = false;
    const ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].lines(), QStringList({"CABEÇALHO", "10000 - ATIVO", "*", "11000 - CIRCULANTE", "20000 - PASSIVO", "*", "125,50"}));
}

TEST(ReportLayout, PageOfPagesAndFooterSuppressedOnLastPage)
{
    MemoryDataSource data = groupedRows({{"A", 15}});
    ReportDefinition def = smallReport();
    // A body of 70 mm holds seven 10 mm rows, so 15 rows give 7, 7 and 1 over three pages.
    ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(doc.pages[p].contains(QStringLiteral("Página %1 de 3").arg(p + 1))) << p;
    // The footer band starts at 100 - 5 (margin) - 10 (height) = 85, and its field sits 2 mm into
    // it, at 87.
    EXPECT_DOUBLE_EQ(topOf(doc.pages[0], "Página 1 de 3"), 100 - 5 - 10 + 2);

    def.pageFooterOnLastPage = false;
    doc = run(def, &data);
    EXPECT_TRUE(doc.pages[1].contains("Página 2 de 3"));
    EXPECT_FALSE(doc.pages[2].contains("Página 3 de 3"));
    // The footer's room is still kept on the last page.
    EXPECT_TRUE(doc.pages[2].contains("A15"));
}

TEST(ReportLayout, EmptyReportStillPrintsHeadingsDateAndSignatures)
{
    // No rows: the page still gets its header, column headings, summary and footer.
    MemoryDataSource data({QStringLiteral("N")});
    MemoryDataSource signatures({"NOME_ESQUERDA", "CARGO_ESQUERDA", "NOME_DIREITA"}, {{"FULANO DE TAL", "PREFEITO", "BELTRANO"}});
    ReportDefinition def = smallReport();
    def.columnHeader.height = 5;
    def.columnHeader.elements = {shade({0, 0, 90, 5}, Qt::lightGray), label({0, 0, 90, 5}, "Coluna")};
    def.summary.height = 30;
    def.summary.elements = {
        systemField({0, 0, 90, 5}, SystemValue::PrintDate).formatted("dd 'de' mmmm 'de' yyyy'.'").centered(),
        region("ppRegionESQ", {0, 15, 40, 15}, {hline(0, 0, 40), field({0, 1, 40, 4}, "DBPAssinatura", "NOME_ESQUERDA").centered(),
                                               field({0, 5, 40, 4}, "DBPAssinatura", "CARGO_ESQUERDA").centered()}).hidden(),
        region("ppRegionDIR", {50, 15, 40, 15}, {hline(0, 0, 40), field({0, 1, 40, 4}, "DBPAssinatura", "NOME_DIREITA").centered()}).hidden(),
    };
    ReportInputs in;
    in.sources.insert("DBPAssinatura", &signatures);
    // Only the left signature region is made visible; the right one keeps its hidden flag, so
    // BELTRANO is not printed.
    in.visibility.insert("ppRegionESQ", true);
    const ReportDocument doc = run(def, &data, in);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].lines(), QStringList({"CABEÇALHO", "Coluna", "05 de maio de 2015.", "FULANO DE TAL", "PREFEITO", "Página 1 de 1"}));
    // The signature region sits at its place in the summary, right under the column headings.
    EXPECT_DOUBLE_EQ(topOf(doc.pages[0], "FULANO DE TAL"), 15 + 5 + 15 + 1);

    // No data source at all gives the same page.
    EXPECT_EQ(run(def, nullptr, in).pages[0].lines(), doc.pages[0].lines());
}

TEST(ReportLayout, ReportWithoutRecordsPrintsDetailOnceWithPrintEvent)
{
    // The cash-balance term: one detail, its memo's tags replaced when it prints.
    MemoryDataSource balances({"SALDOCAIXA"}, {{Decimal(123456, 2)}});
    ReportDefinition def = smallReport();
    // Not driven by the source, the detail prints once rather than once per record, and its values
    // come from the source passed in.
    def.drivenBySource = false;
    // The callback receives the memo's text before layout and returns the text to print. With
    // R$,0.00, the value 1234,56 becomes R$1.234,56.
    def.detail.elements = {memoText({0, 0, 90, 5}, "\tEm caixa <saldocaixa>, ano <ano>.").justified().onPrint(
        [](ReportContext& c, const QString& text) {
            QString out = text;
            out.replace("<saldocaixa>", formatValue(c.value("SALDOCAIXA"), "R$,0.00"));
            out.replace("<ano>", c.variable("ANO").asText());
            return out;
        })};
    ReportInputs in;
    in.variables.insert("ANO", "2015");
    const ReportDocument doc = run(def, &balances, in);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].lines().mid(1, 1), QStringList({"Em caixa R$1.234,56, ano 2015."}));
    // Without a data source the detail still prints once.
    EXPECT_TRUE(run(def, nullptr, in).pages[0].contains("Em caixa , ano 2015."));
}

TEST(ReportLayout, OneRecordPerPageWithTitleAndColumnHeadings)
{
    MemoryDataSource data = groupedRows({{"A", 3}});
    ReportDefinition def = smallReport();
    // Each record starts a new page, so three rows give three pages.
    def.recordPerPage = true;
    def.title.height = 8;
    def.title.elements = {label({0, 0, 90, 5}, QString::fromUtf8("TÍTULO")).centered()};
    def.columnHeader.height = 6;
    def.columnHeader.elements = {label({0, 0, 90, 5}, "Coluna")};
    def.summary.height = 5;
    def.summary.elements = {label({0, 0, 90, 5}, "FIM")};
    const ReportDocument doc = run(def, &data);
    ASSERT_EQ(doc.pageCount(), 3);
    // The title only on the first page, below its header; the column headings on every page.
    EXPECT_EQ(doc.pages[0].lines().mid(0, 4), QStringList({"CABEÇALHO", QString::fromUtf8("TÍTULO"), "Coluna", "A1"}));
    // On page 1 the first record sits below the title (8 mm) and the column headings (6 mm): 15 +
    // 8 + 6 = 29.
    EXPECT_DOUBLE_EQ(topOf(doc.pages[0], "A1"), 15 + 8 + 6);
    for (int p = 1; p < 3; ++p) {
        EXPECT_FALSE(doc.pages[p].contains(QString::fromUtf8("TÍTULO")));
        EXPECT_DOUBLE_EQ(topOf(doc.pages[p], "Coluna"), 15);
        EXPECT_DOUBLE_EQ(topOf(doc.pages[p], QStringLiteral("A%1").arg(p + 1)), 15 + 6);
    }
    // The summary prints only after the last record, on page 3.
    for (int p = 0; p < 3; ++p) EXPECT_EQ(doc.pages[p].contains("FIM"), p == 2);
}

TEST(ReportLayout, UnknownFieldIsAnErrorAndSourcePositionIsKept)
{
    MemoryDataSource data = groupedRows({{"A", 3}});
    // The source's row is set to 1 before the run, and the run must leave it there.
    data.moveTo(1);
    ReportDefinition def = smallReport();
    run(def, &data);
    EXPECT_EQ(data.currentRow(), 1);

    def.detail.elements << field({0, 5, 90, 5}, QStringLiteral("NAO_EXISTE"));
    // A field name the source lacks makes layOut throw ReportError.
    EXPECT_THROW(run(def, &data), ReportError);

    ReportDefinition aux = smallReport();
    // The field reads CLNT1 from source Cliente; once Cliente is supplied with only NOME, the run
    // throws.
    aux.pageHeader.elements << field({0, 5, 90, 5}, "Cliente", "CLNT1");
    MemoryDataSource client({"NOME"}, {{"X"}});
    ReportInputs in;
    in.sources.insert("Cliente", &client);
    EXPECT_THROW(run(aux, &data, in), ReportError);
    // A source that is not supplied prints blank.
    EXPECT_NO_THROW(run(aux, &data));
}
