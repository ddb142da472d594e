#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

// Name tables of the generator are written as arrays of UTF-8 literals.
namespace gen {

template <std::size_t N>
QStringList namesOf(const char* const (&names)[N])
{
    QStringList out;
    out.reserve(qsizetype(N));
    for (const char* name : names) out << QString::fromUtf8(name);
    return out;
}

} // namespace gen
