/*
 * Checks that the layout catalogue and the producer registry agree in both directions. Every
 * registered producer must write a catalogued layout, marked Producing whenever the registry has a
 * description for that producer. Every Producing entry must have at least one registered producer,
 * including producers whose name differs from the layout they write.
 */
#include "generator/LayoutCatalogue.h"
#include "generator/ProducerOrder.h"
#include "generator/ProducerRegistry.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// The producers that write a layout: its own name and, for the two layouts
// written under another producer name, that name too.
QStringList producersOf(const QString& layout)
{
    QStringList producers{layout};
    // Finds the extra producer names by scanning the New revenue version's producer order for the
    // four main load types. It keeps each producer whose layout is this one, once.
    for (LoadType t : {LoadType::Planning, LoadType::Initial, LoadType::Monthly, LoadType::Immediate})
        for (const QString& producer : producerOrder(t, RevenueVersion::New))
            if (producer != layout && layoutOfProducer(producer) == layout && !producers.contains(producer))
                producers << producer;
    return producers;
}

} // namespace

TEST(LayoutCatalogue, EveryProducerIsCataloguedAsProducingAndEveryProducingLayoutHasOne)
{
    const ProducerRegistry& registry = ProducerRegistry::instance();
    for (const QString& producer : registry.names()) {
        const CatalogueEntry* entry = cataloguedLayout(layoutOfProducer(producer));
        ASSERT_NE(entry, nullptr) << producer.toStdString() << " writes no catalogued layout";
        // Only described producers must write a Producing entry; the others may write one
        // catalogued otherwise.
        if (registry.description(producer)) {
            EXPECT_EQ(entry->kind, LayoutKind::Producing) << producer.toStdString() << " is catalogued as a placeholder";
        }
    }

    for (const CatalogueEntry& entry : layoutCatalogue()) {
        if (entry.kind != LayoutKind::Producing)
            continue;
        const QString name = QString::fromUtf8(entry.name);
        bool registered = false;
        // A layout counts as registered if its own name or any of its aliased producer names is in
        // the registry.
        for (const QString& producer : producersOf(name))
            registered = registered || registry.contains(producer);
        EXPECT_TRUE(registered) << entry.name << " has no producer";
    }
}
