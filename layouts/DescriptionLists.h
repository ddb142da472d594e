#pragma once

// Lists of a layout description written in parts: a key the layouts of a
// family share, followed by the layout's own columns or checks.
//
//     .columns = AgreementKey + std::vector<Column>{
//         {"CONV_Modalidade", text(1), col("CONV_MODALIDADE")},
//     },

#include "generator/LayoutDescription.h"

#include <vector>

namespace gen {

inline std::vector<Column> operator+(std::vector<Column> leading, const std::vector<Column>& rest)
{
    leading.insert(leading.end(), rest.begin(), rest.end());
    return leading;
}

inline std::vector<Check> operator+(std::vector<Check> leading, const std::vector<Check>& rest)
{
    leading.insert(leading.end(), rest.begin(), rest.end());
    return leading;
}

} // namespace gen
