#pragma once

#include "generator/LayoutLists.h"

#include <QList>
#include <QString>
#include <QStringView>

// The index of the 269 layouts of the generation window's lists, read from
// the layout catalogue: the family each belongs to, whether its producer is a
// real one or a placeholder, its mark in the lists and the lists that hold it.
namespace gen {

// What a layout is in a run: a layout this program produces, one its producer
// only stands in for (left empty here or delivered by the payroll system), or
// one the court vetoed.
enum class LayoutStatus { Producer, PlaceholderOrPayroll, Vetoed };

// The window lists as flags.
enum ListFlag : unsigned {
    InPlanning = 1u << 0,
    InInitial = 1u << 1,
    InMonthly = 1u << 2,
    InImmediate = 1u << 3,
};

struct LayoutInfo {
    QString name;
    LayoutFamily family = LayoutFamily::Documents;
    bool placeholder = false;    // the producer names its file and takes a progress step, nothing more
    ItemMark mark = ItemMark::None;
    unsigned lists = 0;          // ListFlag bits of the window lists that hold it
    QString payrollFileColumn;   // placeholders that adjust the payroll system's file: the column they rewrite

    LayoutStatus status() const;
};

// Every layout once, grouped by family.
const QList<LayoutInfo>& layoutIndex();
// nullptr for a name that is no layout of the lists.
const LayoutInfo* findLayout(QStringView name);

// The family's description ("Commitment layouts", ...).
QString familyTitle(LayoutFamily family);

// The placeholders of the catalogue: name, the lists that hold it, its mark
// there and the payroll file column it adjusts.
struct PlaceholderEntry {
    const char* name;
    unsigned lists;
    ItemMark mark;
    const char* payrollFileColumn;
};
QList<PlaceholderEntry> placeholderTable();

} // namespace gen
