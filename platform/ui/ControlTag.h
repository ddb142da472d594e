#pragma once

#include <QObject>
#include <QVariant>

// Windows and their helpers choose controls by a small integer, the control's
// "tag" (the dynamic property of that name; 0 when unset), and tell data-bound
// controls by the dynamic property "dataField" (the field the control shows).
namespace ui {

inline constexpr char tagProperty[] = "tag";
inline constexpr char dataFieldProperty[] = "dataField";

inline int tagOf(const QObject* o)
{
    return o->property(tagProperty).toInt();
}

inline void setTag(QObject* o, int tag)
{
    o->setProperty(tagProperty, tag);
}

inline bool isDataBound(const QObject* o)
{
    return !o->property(dataFieldProperty).toString().isEmpty();
}

} // namespace ui
