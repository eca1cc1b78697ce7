#include "admin/interrupted_changes.h"

#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"

namespace tarvin {
namespace {

// A change work file, or the journal a killed write of one left beside it.
bool IsStray(const std::string& name) {
  constexpr std::string_view kJournal = "-journal";
  return IsChangeWorkFile(name) ||
         (name.ends_with(kJournal) &&
          IsChangeWorkFile(std::string_view(name).substr(0, name.size() - kJournal.size())));
}

void CollectStray(const std::string& folder, std::vector<std::string>& found) {
  for (const std::string& name : rt::ListFiles(folder))
    if (IsStray(name)) found.push_back(rt::JoinPath(folder, name));
  for (const std::string& name : rt::ListFolders(folder)) {
    const std::string path = rt::JoinPath(folder, name);
    if (IsChangeWorkFile(name)) {
      found.push_back(path);
    } else {
      CollectStray(path, found);
    }
  }
}

// The change work files in the shop's data folders (not the program's own areas, not hidden ones).
std::vector<std::string> StrayWorkFiles(const std::string& program_folder) {
  std::vector<std::string> found;
  for (const std::string& name : rt::ListFolders(program_folder)) {
    bool own = name.starts_with(".");
    for (const std::string_view area : kProgramOwnAreas) own = own || name == area;
    if (!own) CollectStray(rt::JoinPath(program_folder, name), found);
  }
  return found;
}

}  // namespace

bool FinishInterruptedChanges(const SharedContext& context, bool* foreign_journal) {
  const rt::ScopedSecret password = TablePassword(context);
  if (!rt::FinishTableChanges(context.program_folder, password.View(), foreign_journal)) return false;
  // Every journal is finished: a work file still in the data belongs to none (a restore of an older
  // build's archive brought it). It goes as a change's journaled step, so a kill leaves it or not.
  const std::vector<std::string> stray = StrayWorkFiles(context.program_folder);
  if (stray.empty()) return true;
  rt::TableChange change;
  if (!change.Open({}, context.program_folder)) return false;
  for (const std::string& path : stray)
    if (!change.SetAside(path)) return false;
  return change.Commit();
}

}  // namespace tarvin
