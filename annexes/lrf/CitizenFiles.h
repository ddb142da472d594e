#pragma once

#include "annexes/lrf/FileDescription.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lrf {

// The thirteen file check boxes in the window's order ("Ded_orcd.txt" ...
// "Rec_rzda.txt"); ten of them write a file.
const QList<FileBox>& fileBoxes();

// The same boxes in the order a run visits them: "Div_rzda.txt" comes right
// after "Ded_orcd.txt", the two "Dpr_" boxes after "Dfs_rzda.txt".
const QList<FileBox>& runOrder();

// A health expense group of DSO_ORCD.TXT and DSA_ORCD.TXT: its code and the
// element codes (CATEC LIKE ...) it gathers under function 10.
struct HealthGroup {
    QString code;            // "1.11"
    QStringList elements;    // "3.1.90.04%", ...
};
const QList<HealthGroup>& healthGroups();

} // namespace lrf
