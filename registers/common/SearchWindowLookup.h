#pragma once

#include "registers/engine/RegisterDescription.h"

namespace reg {

// A lookup whose pick is the SQL search window ("TFrmPesquisar") headed
// `title` over the rows of `sql`; on OK the `reads` columns go to their
// fields. The caller adds how a typed code is described.
inline LookupDescription searchWindowLookup(const QString& name, const QString& title, const QString& sql,
                                            QList<QPair<QString, QString>> reads)
{
    LookupDescription l;
    l.name = name;
    l.pickWindow = QStringLiteral("TFrmPesquisar");
    l.pickTitle = title;
    l.pickSql = sql;
    l.reads = std::move(reads);
    return l;
}

} // namespace reg
