#pragma once
// Super-journals that a killed change left behind. SQLite writes one beside a change's main file
// before it names it in the tables' journals; a process killed in between leaves a super-journal
// that nothing will ever read or remove (the tables themselves are unharmed: their journals roll
// back alone).
#include <string>
#include <string_view>

namespace rt::table_detail {

// Removes from `os_folder` every super-journal of the change file `change_name` (the files
// "<change_name>-mj…") whose listed journals are all gone. One whose listed journal still exists
// is kept, whatever that journal holds: it may belong to a change being committed, or to a hot
// journal that needs it to roll back. Returns how many were removed.
int RemoveOrphanSuperJournals(const std::string& os_folder, std::string_view change_name);

}  // namespace rt::table_detail
