#pragma once

#include "platform/data/Value.h"
#include "platform/money/Decimal.h"

#include <QDateTime>
#include <QString>

namespace rpt {

// What a report's hooks and computed elements see while the report is laid
// out: the current record, the other sources, the page, the variables,
// totals and visibility flags. Hooks keep their state in the variables, not
// elsewhere: the layout may run a hook more than once for the same record
// (to measure a group it keeps together) and then forgets what that run did.
class ReportContext {
public:
    virtual ~ReportContext() = default;

    // A field of the current record of the report's own data source.
    virtual Value value(const QString& field) const = 0;
    // A field of the current record of a named source ("Cliente", ...); null when there is no such source.
    virtual Value value(const QString& source, const QString& field) const = 0;
    // The current record, counted from 1; 0 when the report has no record.
    virtual int recordNumber() const = 0;
    virtual int pageNumber() const = 0;
    virtual QDateTime printedAt() const = 0;

    virtual Value variable(const QString& name) const = 0;
    virtual void setVariable(const QString& name, const Value& value) = 0;

    // The current value of a total of the definition; zero for an unknown name.
    virtual Decimal total(const QString& name) const = 0;

    // Visibility of a named band, region or element.
    virtual bool isVisible(const QString& name) const = 0;
    virtual void setVisible(const QString& name, bool visible) = 0;
};

} // namespace rpt
