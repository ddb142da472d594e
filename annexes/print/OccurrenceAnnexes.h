#pragma once

#include "annexes/print/AnnexDescription.h"

#include <QList>
#include <QString>

namespace annex {

// Annex XXVI (assets acquired) prints from its options window, which adds
// the condition on the kinds of acquisition; the annex window finds no
// description under its class and opens that window instead.
AnnexDescription assetsAcquiredAnnex();

// The kinds of acquisition of the options window, in the window's order:
// the code, the caption of its check box.
struct AcquisitionKind {
    QChar code;
    QString caption;
};
const QList<AcquisitionKind>& acquisitionKinds();

// The condition on the kinds ticked, in the order of acquisitionKinds()
// whatever the order of `ticked`: " AND ( ( UPPER(B.ORIG_PAT) = 'C' )  OR
// ( UPPER(B.ORIG_PAT) = 'D' ) ) "; empty when none is ticked (every kind).
QString acquisitionKindCondition(const QList<QChar>& ticked);

} // namespace annex
