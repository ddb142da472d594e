#pragma once

// The current-account key of a ledger entry line: the details of the line that
// the court asks for the tag of its account (bank account, resource source,
// supplier, commitment, contract, revenue code, public work ...), joined by
// "|". The journal layout writes it beside each line of a tagged account.

#include "platform/data/Value.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace gen {

class Row;
struct RunContext;

namespace ledger {

// The values of one entry line, under the names of the key's query
// (DOT_CODIGORESUMIDO, DESTREC_CODIGO, BCO_CODIGO, CG_IDENTIFICACAO ...).
class EntryLine {
public:
    EntryLine() = default;
    // A line as a statement read it: the position of each column name (upper
    // case; shared by every line of the statement) and the values in order.
    EntryLine(QHash<QString, int> positions, QList<Value> values)
        : m_positions(std::move(positions)), m_values(std::move(values)) {}

    void set(const QString& name, const Value& value);
    Value value(const QString& name) const
    {
        const int i = m_positions.value(name.toUpper(), -1);
        return i < 0 ? Value() : m_values[i];
    }
    QString text(const QString& name) const;   // as the value shows as text; empty when missing or null

private:
    QHash<QString, int> m_positions;
    QList<Value> m_values;
};

// The parts the keys are made of.
QString allocationPart(const EntryLine& line);       // DOT_CODIGORESUMIDO followed by DESTREC_CODIGO
QString sourcePart(const EntryLine& line);           // DRIDS|DRGRP|DRESP|DESTREC
QString bankPart(const EntryLine& line);             // BCO|AGN|CCBCO_NUMERO|CCBCO_TIPO
QString identificationPart(const EntryLine& line);   // the masked CPF or CNPJ

// What the lookups of some tags found.
struct KeyLookups {
    QString courtRevenueCode;                 // tags 13 and 14: the court code of ESPRC_CODIGO
    std::optional<QString> workCode;          // tag 23: COD_GEOOBRA of the work, when the work was found
    std::optional<QString> commitmentMonth;   // tag 26: "mm/yyyy" of the commitment, when one was found
};

// The key of a line whose account has the tag, with the run's year and month
// codes (Ano, Mes). Tags 0 and above 27 have none.
QString keyForTag(int tag, const EntryLine& line, const QString& year, const QString& month,
                  const KeyLookups& found);

// The tags whose key names the supplier, which must be of a valid kind.
bool namesSupplier(int tag);

// The key's statement for the run's load type: the lines of some entries,
// with one "?" for each entry number.
QString entryLinesQuery(const RunContext& run, int entries);

// The key of the journal row: its entry's line on the row's account is read
// (the rows come in entry order: the lines of the next entries are read
// together, with a statement prepared once per run of the layout), the lookups
// of its tag are made and the tag's errors are logged (row 0). Empty when the
// entry has no such line.
QString currentAccountKey(Row& row);

} // namespace ledger
} // namespace gen
