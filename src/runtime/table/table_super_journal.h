#pragma once
// Super-journals that a killed change left behind. SQLite writes one beside a change's main file
// before it names it in the tables' journals; a process killed in between leaves a super-journal
// that nothing will ever read or remove (the tables themselves are unharmed: their journals roll
// back alone).
#include <string>
#include <string_view>

namespace rt::table_detail {

// The change's own main database, beside its first table: never written, it only gives the
// super-journal its place ("<name>-mj…").
constexpr char kChangeFileName[] = ".tarvin-change";

// Removes from `os_folder` every super-journal of the change file `change_name` (the files
// "<change_name>-mj…") that none of its listed journals needs any more: a journal needs it while it
// is there, not blank, and names that very file at its end, as SQLite writes it when it commits
// (such a hot journal rolls back with it). Journals gone, blank, naming another super-journal or
// none (a killed change's, which rolls back alone), and the copies a folder copy made elsewhere of
// a super-journal, keep nothing. Returns how many were removed.
int RemoveOrphanSuperJournals(const std::string& os_folder, std::string_view change_name);

}  // namespace rt::table_detail
