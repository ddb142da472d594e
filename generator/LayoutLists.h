#pragma once

#include "generator/LayoutCatalogue.h"
#include "generator/LoadType.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The layout lists of the generation window: one per load-type family, each
// item a layout name possibly followed by a mark. Items marked " (Vetado)"
// (the court vetoed the layout) or " (Folha Pagto.)" (the payroll system
// delivers it) can never be ticked and are hidden when "Mostrar Ignorados" is
// unticked; " (Novo 2015)" items are ordinary ones.
namespace gen {

// The item texts of a list, verbatim and in their stored order: each layout
// of the catalogue's list with its mark.
QStringList windowListItems(WindowList list);

// The items the choice list shows for a load type: the planning, initial,
// monthly or immediate list for 0, 1, 2 and 8; "DECRETO_LEGISLATIVO" for the
// judgment load; "DOCUMENTO_DIVERSO" for the other special loads.
QStringList choiceItems(LoadType t);

// The mark of an item text, and the item text of a name with a mark.
ItemMark itemMark(QStringView itemText);
QString itemText(const QString& layoutName, ItemMark mark);
// The layout name of an item text: the text without its mark.
QString itemLayoutName(const QString& itemText);

// True for an item that cannot be ticked: its text ends, compared in
// capitals, with "(VETADO)" or "(FOLHA PAGTO.)".
bool isIgnoredItem(QStringView itemText);

// The choice list after "Mostrar Ignorados": all items when shown, otherwise
// every ignored item left out.
QStringList visibleItems(const QStringList& items, bool showIgnored);

} // namespace gen
