#pragma once

#include <QString>

#include <span>

// The dataset chains of the main data module, written as data: each row is
// one client dataset over its SQL text on the main connection, with the
// table its applied updates go to, how the provider finds a changed row,
// and the few behaviours some chains add (new rows with CODIGO 0, refused
// inserts, read-only browsing, error messages).
namespace maindata {

// How the provider finds the database row of a changed or deleted record.
enum class KeyMode {
    AllFields,   // every column's old value in the WHERE clause
    KeyOnly,     // only the key columns (ChainSpec::keyFields)
};

enum ChainFlag : unsigned {
    NoFlags = 0,
    NewRecordZeroCode = 1u << 0,   // a new row gets CODIGO 0; the database assigns the key
    RefuseInsert = 1u << 1,        // inserting is refused silently
    ReadOnly = 1u << 2,            // browsed only, never applied
    QueryOnly = 1u << 3,           // a forward-only SQL query, not a client dataset
    SharedRows = 1u << 4,          // a record stands for every row of its key: a change updates them all
};

// What the chain does with database errors of its records.
enum class ErrorHook {
    None,            // errors reach the caller (and the application-wide handler)
    DatabaseError,      // post, edit, delete and apply errors are shown by showDatabaseError
    ReconcileDatabaseError,   // apply errors are shown by showDatabaseError
    TrialBalance,     // post and apply errors: "Atenção: O seguinte erro ocorreu: ..." (row skipped on apply)
    ReconcileTrialBalance,    // apply errors only, the same message
};

// A looked-up column added when the chain opens: `resultField` of the row of
// chain `sourceChain` whose `sourceKeyFields` equal this row's `keyFields`.
struct LookupSpec {
    const char* field = nullptr;
    int width = 0;
    const char* sourceChain = nullptr;
    const char* keyFields = nullptr;
    const char* sourceKeyFields = nullptr;
    const char* resultField = nullptr;
};

struct ChainSpec {
    const char* name;                 // client dataset name (case-insensitive lookups)
    const char* command;              // SQL text; empty for the general-purpose chains
    const char* updateTable = nullptr;   // null: the first table of the command
    KeyMode keyMode = KeyMode::AllFields;
    const char* keyFields = nullptr;     // ";"-joined key columns for KeyOnly
    unsigned flags = NoFlags;
    ErrorHook errors = ErrorHook::None;
    const char* indexFields = nullptr;   // order set on the client dataset when it opens
    LookupSpec lookup = {};
    // ";"-joined columns the client dataset refuses to post while empty.
    const char* requiredFields = nullptr;

    bool has(ChainFlag flag) const { return (flags & flag) != 0; }
    QString nameText() const { return QString::fromLatin1(name); }
    QString commandText() const { return QString::fromLatin1(command); }
    // The table applied updates are written to.
    QString targetTable() const;
};

// Every chain of the main data module, in a fixed order.
std::span<const ChainSpec> chainTable();
// The chain of that name (case-insensitive); null when there is none.
const ChainSpec* findChain(const QString& name);

// The first table named after FROM in an SQL text (without alias), upper case;
// empty when none.
QString firstTableOf(const QString& sql);

} // namespace maindata
