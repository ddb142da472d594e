#pragma once

namespace db { class Connection; }
namespace msg { class MessageService; }

namespace gen {

// The corrections a generation run makes to the accounting database before it
// reads it. They run only once the run's entries have been checked.

// `applyRunFixups`: every client account marked 'C'; organ codes longer than two
// characters cut to two, in the organ and unit tables. One transaction; a
// statement that fails is undone alone (the first one's failure is shown
// through the run's messages, the others are silent) and the rest is committed.
void applyRunFixups(db::Connection& connection, msg::MessageService& messages);

// `VerificaDuplicidade` of the documents register: of the rows that repeat
// number, year and month of competence, the one with the lowest code stays.
// One transaction; on failure nothing is changed and the error is raised.
void removeDuplicateDocuments(db::Connection& connection);

} // namespace gen
