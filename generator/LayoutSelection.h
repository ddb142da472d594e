#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace gen {

// One item of the window's choice list: its text (a layout name, possibly
// with a mark such as " (Novo 2015)") and its tick.
struct LayoutChoice {
    QString text;
    bool ticked = false;
};

// The layouts the user chose for a run.
class LayoutSelection {
public:
    LayoutSelection() = default;
    explicit LayoutSelection(const QList<LayoutChoice>& items);
    // Every item ticked: the layouts of a producer order, for unattended runs.
    static LayoutSelection allOf(const QStringList& layoutNames);

    // The tick of the first item equal, without regard to case, to the name,
    // then to the name with " (Novo 2015)", " (Folha Pagto.)" and " (Vetado)";
    // false when there is none.
    bool isTicked(const QString& layoutName) const;
    int tickedCount() const { return m_ticked; }

private:
    QHash<QString, bool> m_items;   // upper-case text -> tick of its first item
    int m_ticked = 0;
};

} // namespace gen
