#pragma once

#include "registers/engine/RecordSetRegisterData.h"

// A register kept in a data packet file of its own rather than in a table of
// the database: the engine browses, edits and confirms its rows as it does a
// chain's, reading the file again on reopen and writing every row over it on
// save. There is no transaction: a change whose write failed is dropped on a
// cancel by reading the file again.
namespace reg {

// `load` reads the file into the rows; `write` writes every row (change log
// merged) over the file, throwing when it cannot.
ChainSteps packetFileSteps(std::function<void(data::RecordSet&)> load, std::function<void(data::RecordSet&)> write);

// The reads a file register never makes: every statement yields no row.
QueryRunner& noQueries();

} // namespace reg
