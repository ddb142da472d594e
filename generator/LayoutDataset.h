#pragma once

#include "platform/data/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace data { class RecordSet; }

namespace gen {

// A column of a court layout file: a text of a maximum size or an integer.
struct LayoutField {
    enum class Kind { Text, Integer };
    QString name;
    Kind kind = Kind::Text;
    int size = 0;   // characters of a text column
};

// The records of one layout file, built row by row by a producer and written
// by the machinery. Values arrive as the texts the court file holds; the
// columns store them as the layout's record definition says:
//  - a text column keeps at most its size (a longer text is cut);
//  - an integer column takes the digits of its text ("" leaves it null); a
//    text that is not an integer throws std::runtime_error, which ends the run.
// The records are kept in a record set of those columns, in the compact form
// the file writer reads, so the file is written from them without a copy.
class LayoutDataset {
public:
    LayoutDataset();
    explicit LayoutDataset(std::vector<LayoutField> fields);
    ~LayoutDataset();
    LayoutDataset(LayoutDataset&&) noexcept;
    LayoutDataset& operator=(LayoutDataset&&) noexcept;

    const std::vector<LayoutField>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int indexOf(const QString& name) const;   // without regard to case; -1 when missing

    // Appends one record; `texts` holds one text per field in field order
    // (missing trailing texts leave their fields null).
    void append(const QStringList& texts);
    // Appends one record of values already stored as the fields keep them.
    void appendValues(std::vector<Value> values);
    // Stores one text into a field of an existing record, with the same rules.
    void setText(int row, int field, const QString& text);
    void clear();

    int rowCount() const;
    Value value(int row, int field) const;
    // The value as text: texts as stored, integers in decimal, null empty.
    QString text(int row, int field) const;

    // Reorders the records by the texts of the given fields (stable).
    void sortBy(const QStringList& fieldNames);

    // The value a field stores for a text (the rules above).
    static Value storedValue(const LayoutField& field, const QString& text);

    // The records as the file holds them (columns named and sized as the fields).
    const data::RecordSet& records() const { return *m_records; }

private:
    std::vector<LayoutField> m_fields;
    std::unique_ptr<data::RecordSet> m_records;
};

} // namespace gen
