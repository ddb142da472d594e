#pragma once

#include "annexes/lrf/BimesterPeriod.h"
#include "annexes/lrf/EntityFilter.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lrf {

// What a statement is built from: the period of the run and its entities.
struct StatementContext {
    BimesterPeriod period;
    EntityFilter entities;
};

// One field of a line. Every field is followed by ";" (the last one too).
struct Field {
    enum class Form {
        Text,         // as the database returns it
        RevenueCode,  // d.d.d.d.dd.dd
        Amount,       // the columns added as currency values, "0.00"
    };
    Form form = Form::Text;
    QStringList columns;
    bool negated = false;   // the deduction files write the opposite sign
};

inline Field text(const QString& column) { return {Field::Form::Text, {column}, false}; }
inline Field revenueCode(const QString& column) { return {Field::Form::RevenueCode, {column}, false}; }
inline Field amount(const QString& column) { return {Field::Form::Amount, {column}, false}; }
inline Field amountSum(const QString& a, const QString& b) { return {Field::Form::Amount, {a, b}, false}; }
inline Field negatedAmount(const QString& column) { return {Field::Form::Amount, {column}, true}; }
inline Field negatedSum(const QString& a, const QString& b) { return {Field::Form::Amount, {a, b}, true}; }

// One citizen LRF file: its name, its statement and the fields of its lines.
//
// The statement is a template: {START1}, {END1}, {START2} and {END2} stand for
// the dates of the bimester, {ENTITY:column} for the entity condition on that
// column (see StatementTemplate.h).
struct FileDescription {
    QString fileName;        // "DED_ORCD.TXT"
    QString statement;
    QList<Field> fields;
};

// A file check box of the window. Three boxes write no file: a ticked one only
// advances the overall progress.
struct FileBox {
    QString caption;                 // "Ded_orcd.txt"
    const FileDescription* file = nullptr;  // null for the boxes that write no file

    // The name the run gives it: the caption in capitals ("DED_ORCD.TXT").
    QString fileName() const { return caption.toUpper(); }
};

} // namespace lrf
