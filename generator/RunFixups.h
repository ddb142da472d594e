#pragma once

#include "generator/RowLockWait.h"

namespace db { class Connection; }
namespace msg { class MessageService; }

namespace gen {

// The corrections a generation run makes to the accounting database before it
// reads it. They run only once the run's entries have been checked.
//
// A row another user's transaction holds does not block them: they run
// without blocking (RowLockWait.h), `wait` told the register of the row.

enum class FixupResult {
    Done,        // every correction was made
    Failed,      // a correction failed (its message was shown): the run stops
    Cancelled,   // given up while another transaction held a row
};

// `applyRunFixups`: every client account marked 'C'; organ codes longer than two
// characters cut to two, in the organ and unit tables. One transaction; a
// statement that fails for any reason other than another user's lock is
// undone alone, the rest is committed, "Erro no processo de gravação do
// registro." is shown through the run's messages and the answer is Failed.
FixupResult applyRunFixups(db::Connection& connection, msg::MessageService& messages, const LockWait& wait);

// `VerificaDuplicidade` of the documents register: of the rows that repeat
// number, year and month of competence, the one with the lowest code stays.
// One transaction; on failure nothing is changed and the error is raised.
FixupResult removeDuplicateDocuments(db::Connection& connection, const LockWait& wait);

} // namespace gen
