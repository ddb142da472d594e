/*
 * Turns a load type into the names of the producers the driver calls, and a producer name into the
 * layout and file it writes. Loads with a window list take its run order, with the revenue
 * forecast producer renamed when the old version is chosen; any other load runs one special
 * layout.
 */
#include "generator/ProducerOrder.h"

#include "generator/LayoutCatalogue.h"

namespace gen {

namespace {

constexpr QLatin1String revenueForecastNew("PREVISAO_RECEITA_NOVO");
constexpr QLatin1String revenueForecastOld("PREVISAO_RECEITA");
constexpr QLatin1String ledgerMovementProducer("MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO");
constexpr QLatin1String ledgerMovementLayout("MOVIMENTO_CONTA_CONTABIL_ZEVAZ");

QStringList withRevenueVersion(QStringList order, RevenueVersion revenue)
{
    // The list arrives by value, so renaming edits a copy. Only Old renames, and each occurrence
    // of the new name is replaced.
    if (revenue == RevenueVersion::Old)
        for (QString& producer : order)
            if (producer == revenueForecastNew) producer = revenueForecastOld;
    return order;
}

} // namespace

QStringList producerOrder(LoadType t, RevenueVersion revenue)
{
    if (const std::optional<WindowList> list = windowListOf(t))
        return withRevenueVersion(windowListRunOrder(*list), revenue);
    // A load with no window list runs a single producer.
    return {specialLoadLayout(t)};
}

QString layoutOfProducer(QStringView producer)
{
    if (producer == revenueForecastNew) return revenueForecastOld;
    if (producer == ledgerMovementProducer) return ledgerMovementLayout;
    return producer.toString();
}

QString layoutFileOfProducer(QStringView producer)
{
    return layoutOfProducer(producer) + QStringLiteral(".XML");
}

} // namespace gen
