/*
 * Checks the item lists each window offers per load type against the driver's producer call orders
 * and the layout index. It covers sizes, exact item texts, the known gaps between lists and
 * orders, which items are ignored, and each indexed layout's lists, mark, family and status.
 * Helpers reduce items and producers to sets of layout names, so a list and an order can be
 * compared despite marks on items and producers that write a layout of another name.
 */
#include "generator/LayoutIndex.h"
#include "generator/LayoutLists.h"
#include "generator/ProducerOrder.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

namespace {

QSet<QString> layoutNames(const QStringList& items)
{
    QSet<QString> names;
    // Turns each item into its layout name with itemLayoutName. Comparing these sets lets a marked
    // item match the producer of its layout.
    for (const QString& item : items) names.insert(itemLayoutName(item));
    return names;
}

QSet<QString> producedLayouts(const QStringList& producers)
{
    QSet<QString> names;
    // Maps each producer to the layout it writes, so the two aliased producers count as the
    // layouts they write.
    for (const QString& p : producers) names.insert(layoutOfProducer(p));
    return names;
}

QSet<QString> setOf(std::initializer_list<const char*> names)
{
    QSet<QString> s;
    for (const char* n : names) s.insert(QString::fromUtf8(n));
    return s;
}

struct ListPair {
    WindowList window;
    LoadType load;
    qsizetype windowSize;
    qsizetype orderSize;
};

// Expected sizes per list. Initial offers 28 items but calls 27 producers; the one gap is
// DECRETO_LEGISLATIVO, removed from the expected set further down.
const ListPair pairs[] = {
    {WindowList::Planning, LoadType::Planning, 34, 34},
    {WindowList::Initial, LoadType::Initial, 28, 27},
    {WindowList::Monthly, LoadType::Monthly, 207, 207},
    {WindowList::Immediate, LoadType::Immediate, 56, 56},
};

} // namespace

TEST(LayoutLists, WindowListsHoldTheirItemsOnceEach)
{
    for (const ListPair& p : pairs) {
        const QStringList items = windowListItems(p.window);
        EXPECT_EQ(items.size(), p.windowSize);
        // The name set is as large as the list only if no layout name repeats, even under
        // different marks.
        EXPECT_EQ(layoutNames(items).size(), items.size()) << "duplicate in list " << int(p.window);
        // Rebuilding each item from its name and mark must give back its exact text, so itemText
        // reverses itemLayoutName and itemMark for every listed item.
        for (const QString& item : items) EXPECT_EQ(itemText(itemLayoutName(item), itemMark(item)), item);
    }
}

TEST(LayoutLists, ItemsAreWrittenVerbatim)
{
    const QStringList planning = windowListItems(WindowList::Planning);
    EXPECT_EQ(planning.first(), "AGENCIA");
    // The mark suffix, parentheses included, is part of the item text as shown.
    EXPECT_EQ(planning[5], "JUSTIFICATIVA_NAO_ENVIO_DOC (Vetado)");
    EXPECT_EQ(planning.last(), "UNIDADE_ORCAMENTARIA");
    const QStringList initial = windowListItems(WindowList::Initial);
    EXPECT_EQ(initial[2], "CONTRATO_FISCAL (Novo 2015)");
    EXPECT_EQ(initial[3], "CONTRATO_EMPENHO (Novo 2015)");
    const QStringList monthly = windowListItems(WindowList::Monthly);
    EXPECT_EQ(monthly[3], "ALTERACAO_CARGO_FUNCAO_PESSOAL (Folha Pagto.)");
    // Names with non-ASCII letters are kept as written, not folded to ASCII.
    EXPECT_TRUE(monthly.contains(QString::fromUtf8("CARGO_FUNC_PESS_UG_REMUNERAÇÃO (Folha Pagto.)")));
    EXPECT_EQ(monthly.last(), "VEICULO");
    const QStringList immediate = windowListItems(WindowList::Immediate);
    EXPECT_EQ(immediate.first(), "APROVADO_CONCURSO (Folha Pagto.)");
    EXPECT_EQ(immediate.last(), "SUBCONTRATACAO_PROC_LICIT");
}

TEST(LayoutLists, DriverOrdersAgreeWithTheWindowListsExceptTheKnownDifferences)
{
    for (const ListPair& p : pairs) {
        const QStringList order = producerOrder(p.load);
        EXPECT_EQ(order.size(), p.orderSize);
        // Turning the order into a set loses nothing only when no producer appears twice.
        EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), order.size()) << "producer called twice";
        QSet<QString> expected = layoutNames(windowListItems(p.window));
        // The initial list offers DECRETO_LEGISLATIVO, which the initial load does not produce.
        if (p.load == LoadType::Initial) expected.remove(QStringLiteral("DECRETO_LEGISLATIVO"));
        // loadTypeIndex only makes the failure message readable.
        EXPECT_EQ(producedLayouts(order), expected) << "load " << loadTypeIndex(p.load);
    }
}

TEST(LayoutLists, TwoProducersWriteALayoutOfAnotherName)
{
    const QStringList planning = producerOrder(LoadType::Planning);
    EXPECT_TRUE(planning.contains("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO"));
    // Planning calls the _NOVO producer in place of the plain one.
    EXPECT_FALSE(planning.contains("MOVIMENTO_CONTA_CONTABIL_ZEVAZ"));
    EXPECT_EQ(planning.indexOf("PREVISAO_RECEITA_NOVO"), 17);
    // Both revenue versions put their revenue producer at index 17, so switching version leaves
    // every other position unchanged.
    EXPECT_EQ(producerOrder(LoadType::Planning, RevenueVersion::Old).indexOf("PREVISAO_RECEITA"), 17);
    EXPECT_FALSE(producerOrder(LoadType::Monthly, RevenueVersion::Old).contains("PREVISAO_RECEITA_NOVO"));
    EXPECT_FALSE(producerOrder(LoadType::Initial).contains("PREVISAO_RECEITA_NOVO"));
    // Each _NOVO producer writes the file of the plain layout name, while an ordinary producer
    // writes its own name plus ".XML".
    EXPECT_EQ(layoutFileOfProducer(u"PREVISAO_RECEITA_NOVO"), "PREVISAO_RECEITA.XML");
    EXPECT_EQ(layoutFileOfProducer(u"MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO"), "MOVIMENTO_CONTA_CONTABIL_ZEVAZ.XML");
    EXPECT_EQ(layoutFileOfProducer(u"EMPENHO"), "EMPENHO.XML");
}

TEST(LayoutLists, DriverCallOrderIsKept)
{
    const QStringList monthly = producerOrder(LoadType::Monthly);
    // Commitments come before the asset layouts that point to them.
    EXPECT_EQ(monthly.indexOf("EMPENHO"), monthly.indexOf("BENEF_ASSISTENCIA_SOCIAL_EMP") + 1);
    // Adjacent positions are checked, so inserting any producer between these pairs breaks the
    // test.
    EXPECT_EQ(monthly.indexOf("BENS_IMOVEIS"), monthly.indexOf("EMPENHO") + 1);
    EXPECT_EQ(monthly.mid(monthly.size() - 3),
              QStringList({"DOCUMENTO_DIVERSO", "DOCUMENTO_DIVERSO_PUBLICACAO", "JUSTIFICATIVA_NAO_ENVIO_DOC"}));
    const QStringList immediate = producerOrder(LoadType::Immediate);
    EXPECT_EQ(immediate.mid(0, 3), QStringList({"CADASTRO_GERAL", "CADASTRO_GERAL_SOCIO", "COMISSAO_PROC_LICIT"}));
    EXPECT_EQ(producerOrder(LoadType::Initial).last(), "JUSTIFICATIVA_NAO_ENVIO_DOC");
    EXPECT_EQ(producerOrder(LoadType::Planning).first(), "AGENCIA");
}

TEST(LayoutLists, SpecialLoadsOfferAndProduceOneLayout)
{
    EXPECT_EQ(choiceItems(LoadType::SpecialJudgment), QStringList{"DECRETO_LEGISLATIVO"});
    EXPECT_EQ(producerOrder(LoadType::SpecialJudgment), QStringList{"DECRETO_LEGISLATIVO"});
    for (LoadType t : {LoadType::SpecialGovernment, LoadType::SpecialPpa, LoadType::SpecialLdo, LoadType::SpecialLoa}) {
        EXPECT_EQ(choiceItems(t), QStringList{"DOCUMENTO_DIVERSO"});
        EXPECT_EQ(producerOrder(t), QStringList{"DOCUMENTO_DIVERSO"});
    }
    // Initial offers DECRETO_LEGISLATIVO in its choices even though its producer order lacks it.
    EXPECT_TRUE(choiceItems(LoadType::Initial).contains("DECRETO_LEGISLATIVO"));
}

TEST(LayoutLists, IgnoredItemsAreTheVetoedAndPayrollOnes)
{
    EXPECT_TRUE(isIgnoredItem(u"OBRA (Vetado)"));
    // The Vetado mark is recognised in either case.
    EXPECT_TRUE(isIgnoredItem(u"OBRA (vetado)"));
    EXPECT_TRUE(isIgnoredItem(u"PESSOAL (Folha Pagto.)"));
    EXPECT_FALSE(isIgnoredItem(u"CONTRATO_FISCAL (Novo 2015)"));
    EXPECT_FALSE(isIgnoredItem(u"EMPENHO"));

    const QStringList monthly = choiceItems(LoadType::Monthly);
    // With false, visibleItems hides vetoed and payroll items, so the shown count equals the total
    // minus those counted below. With true, it returns the list unchanged.
    const QStringList shown = visibleItems(monthly, false);
    qsizetype ignored = 0;
    for (const QString& item : monthly)
        if (itemMark(item) == ItemMark::Vetoed || itemMark(item) == ItemMark::Payroll) ++ignored;
    EXPECT_GT(ignored, 0);
    EXPECT_EQ(shown.size(), monthly.size() - ignored);
    EXPECT_TRUE(shown.contains("CONTRATO_FISCAL (Novo 2015)"));
    EXPECT_EQ(visibleItems(monthly, true), monthly);
}

TEST(LayoutIndex, CoversEveryLayoutOfTheListsOnce)
{
    QSet<QString> fromLists;
    for (const ListPair& p : pairs) fromLists.unite(layoutNames(windowListItems(p.window)));
    // The four window lists together name 269 distinct layouts.
    EXPECT_EQ(fromLists.size(), 269);

    QSet<QString> indexed;
    for (const LayoutInfo& info : layoutIndex()) {
        EXPECT_FALSE(indexed.contains(info.name)) << info.name.toStdString() << " indexed twice";
        indexed.insert(info.name);
        // lists is a bitmask of the windows offering the layout, so zero would mean the layout
        // appears in none of them.
        EXPECT_NE(info.lists, 0u) << info.name.toStdString() << " in no list";
        EXPECT_FALSE(familyTitle(info.family).isEmpty());
    }
    // The index holds exactly the listed layouts: none missing, none extra.
    EXPECT_EQ(indexed, fromLists);

    for (LoadType t : {LoadType::Planning, LoadType::Initial, LoadType::Monthly, LoadType::Immediate})
        for (const QString& producer : producerOrder(t, RevenueVersion::New) + producerOrder(t, RevenueVersion::Old))
            EXPECT_TRUE(findLayout(layoutOfProducer(producer))) << producer.toStdString();
    EXPECT_EQ(findLayout(u"NAO_EXISTE"), nullptr);
}

TEST(LayoutIndex, MarksAgreeAcrossTheLists)
{
    for (const ListPair& p : pairs)
        for (const QString& item : windowListItems(p.window)) {
            const LayoutInfo* info = findLayout(itemLayoutName(item));
            ASSERT_TRUE(info);
            // A layout carries the same mark in every list that offers it, the mark the index
            // records.
            EXPECT_EQ(itemMark(item), info->mark) << item.toStdString();
        }
}

TEST(LayoutIndex, PlaceholderTableAgreesWithTheWindowLists)
{
    const QList<PlaceholderEntry> table = placeholderTable();
    // The placeholder table has 73 entries. Each must appear in the index as a placeholder, in the
    // placeholder family, with the same lists and mark.
    EXPECT_EQ(table.size(), 73);
    QSet<QString> placeholders;
    for (const PlaceholderEntry& p : table) {
        const QString name = QString::fromUtf8(p.name);
        placeholders.insert(name);
        const LayoutInfo* info = findLayout(name);
        ASSERT_TRUE(info) << p.name;
        EXPECT_TRUE(info->placeholder) << p.name;
        EXPECT_EQ(info->family, LayoutFamily::Placeholders) << p.name;
        EXPECT_EQ(info->lists, p.lists) << p.name;
        EXPECT_EQ(info->mark, p.mark) << p.name;
    }
    // The placeholder family also holds one real producer, whose query selects no row.
    for (const LayoutInfo& info : layoutIndex()) {
        if (info.family == LayoutFamily::Placeholders && !info.placeholder) {
            EXPECT_EQ(info.name, "PESSOAL_CONTRATO_EFETIVADO");
        }
        // Everything the payroll system delivers is a placeholder here.
        if (info.mark == ItemMark::Payroll) {
            EXPECT_TRUE(placeholders.contains(info.name)) << info.name.toStdString();
        }
    }
}

TEST(LayoutIndex, StatusOfEachLayout)
{
    QSet<QString> vetoedWithProducer;
    int producers = 0, placeholders = 0, vetoed = 0;
    for (const LayoutInfo& info : layoutIndex()) {
        // status() puts each layout in exactly one of three cases, which the sum below checks.
        switch (info.status()) {
        case LayoutStatus::Producer: ++producers; break;
        case LayoutStatus::PlaceholderOrPayroll: ++placeholders; break;
        case LayoutStatus::Vetoed:
            ++vetoed;
            if (!info.placeholder) vetoedWithProducer.insert(info.name);
            break;
        }
    }
    EXPECT_EQ(producers + placeholders + vetoed, 269);
    // These five layouts are vetoed yet not placeholders, so they still have a producer.
    EXPECT_EQ(vetoedWithProducer, setOf({"JUSTIFICATIVA_NAO_ENVIO_DOC", "DECLARACAO_BENS", "LRF_AUDIENCIA_PUBLICA",
                                         "LRF_PUBLICACAO_ANEXOS", "RESPONSAVEL_DECLARACAO_BEM"}));
    // 269 - 73 - 5 = 191 holds only if each of the 73 placeholder-table layouts has status Vetoed
    // or PlaceholderOrPayroll, never Producer.
    EXPECT_EQ(producers, 269 - 73 - 5);

    EXPECT_EQ(findLayout(u"EMPENHO")->status(), LayoutStatus::Producer);
    // It sits in the placeholder family, but since it is not a placeholder, its status is
    // Producer.
    EXPECT_EQ(findLayout(u"PESSOAL_CONTRATO_EFETIVADO")->status(), LayoutStatus::Producer);
    EXPECT_EQ(findLayout(u"NOTA_EXPLICATIVA")->status(), LayoutStatus::PlaceholderOrPayroll);
    EXPECT_EQ(findLayout(u"PESSOAL")->status(), LayoutStatus::PlaceholderOrPayroll);
    EXPECT_EQ(findLayout(u"OBRA")->status(), LayoutStatus::Vetoed);
    EXPECT_EQ(findLayout(u"PUBLICACAO_PROC_LICIT")->status(), LayoutStatus::Vetoed);
    EXPECT_EQ(findLayout(u"CONTRATO_PESSOAL_TEMPORARIO")->payrollFileColumn, "CONTP_NomeArqPDF");
    EXPECT_EQ(findLayout(u"CARGO_FUNCAO_PESSOAL_DIARIA")->payrollFileColumn, "CFPESSD_NomeArqPDF");
    // Flags combine with |, so a layout offered in two windows has two bits set.
    EXPECT_EQ(findLayout(u"LEI_ALTERACAO_PCCS")->lists, unsigned(InInitial | InMonthly));
    EXPECT_EQ(findLayout(u"EMPENHO")->family, LayoutFamily::Commitment);
}
