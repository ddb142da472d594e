/*
 * Keeps every producer in one process-wide hash by name. Each entry is either a layout
 * description, run through runLayout, or a function, called directly; a name with no entry runs as
 * a placeholder. registerLayouts and registerProducer return bool so that a layout file can
 * register from a static initializer. Override puts an entry in place for its lifetime and, when
 * destroyed, restores the previous entry or removes the name.
 */
#include "generator/ProducerRegistry.h"

#include "generator/LayoutMachinery.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerEngine.h"
#include "generator/ProducerOrder.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <stdexcept>

namespace gen {

ProducerRegistry& ProducerRegistry::instance()
{
    // A function-local static is built on first call, so static registrations from other files
    // reach it whatever their initialization order.
    static ProducerRegistry registry;
    return registry;
}

void ProducerRegistry::add(const LayoutDescription& layout)
{
    // A name may be added only once, whichever kind of producer it is; a second add throws
    // std::logic_error.
    if (m_entries.contains(layout.name))
        throw std::logic_error(("producer registered twice: " + layout.name).toStdString());
    m_entries.insert(layout.name, Entry{&layout, {}});
}

void ProducerRegistry::add(const QString& name, ProducerFunction producer)
{
    if (m_entries.contains(name))
        throw std::logic_error(("producer registered twice: " + name).toStdString());
    m_entries.insert(name, Entry{nullptr, std::move(producer)});
}

bool ProducerRegistry::contains(const QString& name) const
{
    return m_entries.contains(name);
}

const LayoutDescription* ProducerRegistry::description(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? nullptr : it->layout;
}

QStringList ProducerRegistry::names() const
{
    // QHash keys come in no fixed order; sorting keeps names() and descriptions() stable.
    QStringList names = m_entries.keys();
    std::sort(names.begin(), names.end());
    return names;
}

QList<const LayoutDescription*> ProducerRegistry::descriptions() const
{
    QList<const LayoutDescription*> out;
    // Function producers have no description and are left out.
    for (const QString& name : names())
        if (const LayoutDescription* s = description(name))
            out.append(s);
    return out;
}

void ProducerRegistry::run(const QString& name, LayoutMachinery& machinery) const
{
    const auto it = m_entries.constFind(name);
    // The producer's reads share one read-only transaction rather than
    // beginning and committing one each (its writes keep their own).
    const db::Connection::ReadScope reads(machinery.connection());
    // An unknown name is no error: it writes nothing but names its file and skips the layout.
    if (it == m_entries.constEnd())
        runPlaceholder(name, machinery);
    else if (it->layout)
        runLayout(*it->layout, machinery);
    else
        it->function(machinery);
}

struct ProducerRegistry::Override::Saved {
    Entry entry;
};

ProducerRegistry::Override::Override(const QString& name, ProducerFunction producer)
    : m_name(name)
    , m_saved(std::make_unique<Saved>())
{
    auto& entries = instance().m_entries;
    // The whole previous entry is saved so that the destructor can put it back.
    m_had = entries.contains(name);
    if (m_had)
        m_saved->entry = entries.value(name);
    entries.insert(name, Entry{nullptr, std::move(producer)});
}

ProducerRegistry::Override::Override(const LayoutDescription& layout)
    : Override(layout.name, {})
{
    // The delegated constructor saved the old entry and put in an empty function; this replaces
    // that with the layout entry.
    instance().m_entries.insert(layout.name, Entry{&layout, {}});
}

ProducerRegistry::Override::~Override()
{
    auto& entries = instance().m_entries;
    // A name that had no entry before is removed rather than left pointing at the override.
    if (m_had)
        entries.insert(m_name, m_saved->entry);
    else
        entries.remove(m_name);
}

bool registerLayouts(std::initializer_list<const LayoutDescription*> layouts)
{
    for (const LayoutDescription* layout : layouts)
        ProducerRegistry::instance().add(*layout);
    return true;
}

bool registerProducer(const QString& name, ProducerFunction producer)
{
    ProducerRegistry::instance().add(name, std::move(producer));
    return true;
}

void runPlaceholder(const QString& producer, LayoutMachinery& machinery)
{
    machinery.setLayoutFile(layoutFileOfProducer(producer));
    machinery.skipLayout();
}

} // namespace gen
