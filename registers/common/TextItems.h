#pragma once

#include "registers/engine/RegisterDescription.h"

#include <initializer_list>

namespace reg {

// Drop-down items that store their whole text.
inline QList<ListItem> textItems(std::initializer_list<const char*> texts)
{
    QList<ListItem> list;
    for (const char* t : texts)
        list.append({QString::fromUtf8(t), {}});
    return list;
}

} // namespace reg
