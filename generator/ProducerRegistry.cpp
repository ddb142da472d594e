#include "generator/ProducerRegistry.h"

#include "generator/LayoutMachinery.h"
#include "generator/LayoutSpec.h"
#include "generator/ProducerEngine.h"
#include "generator/ProducerOrder.h"

#include <algorithm>
#include <stdexcept>

namespace gen {

ProducerRegistry& ProducerRegistry::instance()
{
    static ProducerRegistry registry;
    return registry;
}

void ProducerRegistry::add(const LayoutSpec& spec)
{
    if (m_entries.contains(spec.name))
        throw std::logic_error(("producer registered twice: " + spec.name).toStdString());
    m_entries.insert(spec.name, Entry{&spec, {}});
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

const LayoutSpec* ProducerRegistry::spec(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? nullptr : it->spec;
}

QStringList ProducerRegistry::names() const
{
    QStringList names = m_entries.keys();
    std::sort(names.begin(), names.end());
    return names;
}

QList<const LayoutSpec*> ProducerRegistry::specs() const
{
    QList<const LayoutSpec*> out;
    for (const QString& name : names())
        if (const LayoutSpec* s = spec(name))
            out.append(s);
    return out;
}

void ProducerRegistry::run(const QString& name, LayoutMachinery& machinery) const
{
    const auto it = m_entries.constFind(name);
    if (it == m_entries.constEnd())
        runPlaceholder(name, machinery);
    else if (it->spec)
        runLayout(*it->spec, machinery);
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
    m_had = entries.contains(name);
    if (m_had)
        m_saved->entry = entries.value(name);
    entries.insert(name, Entry{nullptr, std::move(producer)});
}

ProducerRegistry::Override::Override(const LayoutSpec& spec)
    : Override(spec.name, {})
{
    instance().m_entries.insert(spec.name, Entry{&spec, {}});
}

ProducerRegistry::Override::~Override()
{
    auto& entries = instance().m_entries;
    if (m_had)
        entries.insert(m_name, m_saved->entry);
    else
        entries.remove(m_name);
}

bool registerLayouts(std::initializer_list<const LayoutSpec*> specs)
{
    for (const LayoutSpec* spec : specs)
        ProducerRegistry::instance().add(*spec);
    return true;
}

bool registerProducer(const QString& name, ProducerFunction producer)
{
    ProducerRegistry::instance().add(name, std::move(producer));
    return true;
}

void runPlaceholder(const QString& producer, LayoutMachinery& machinery)
{
    machinery.setArqXML(layoutFileOfProducer(producer));
    machinery.ProcedureVazia();
}

} // namespace gen
