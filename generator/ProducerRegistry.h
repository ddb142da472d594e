#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

namespace gen {

class LayoutMachinery;
struct LayoutDescription;

// A producer that cannot be described as a LayoutDescription: it sets `layoutFile` and
// calls the machinery in the producer order itself.
using ProducerFunction = std::function<void(LayoutMachinery&)>;

// The producers by name. The layout files of layouts/ register theirs while
// the program starts (static registration); the driver looks them up in its
// call order. A name without a producer is a placeholder: it names its file
// and takes one progress step.
class ProducerRegistry {
public:
    static ProducerRegistry& instance();

    void add(const LayoutDescription& layout);                        // the description must live as long as the program
    void add(const QString& name, ProducerFunction producer);

    bool contains(const QString& name) const;
    const LayoutDescription* description(const QString& name) const;  // null for functions and unknown names
    QStringList names() const;                                 // sorted
    QList<const LayoutDescription*> descriptions() const;

    // Runs the producer of that name (a placeholder when none is registered).
    void run(const QString& name, LayoutMachinery& machinery) const;

    // Puts another producer under a name for as long as it lives (tests).
    class Override {
    public:
        Override(const QString& name, ProducerFunction producer);
        Override(const LayoutDescription& layout);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        QString m_name;
        bool m_had = false;
        struct Saved;
        std::unique_ptr<Saved> m_saved;
    };

private:
    ProducerRegistry() = default;
    struct Entry {
        const LayoutDescription* layout = nullptr;
        ProducerFunction function;
    };
    QHash<QString, Entry> m_entries;
};

// For the layout files: `const bool registered = registerLayouts({&ORGAO, ...});`
bool registerLayouts(std::initializer_list<const LayoutDescription*> layouts);
bool registerProducer(const QString& name, ProducerFunction producer);

// The placeholder producer: names the file and takes the progress step.
void runPlaceholder(const QString& producer, LayoutMachinery& machinery);

} // namespace gen
