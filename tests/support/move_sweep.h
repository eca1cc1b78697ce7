#pragma once
// The sweep of moves: every change the files layer makes to files and folders while it watches,
// judged by one rule, so that no folder or file of the shop moves outside a journaled change.
//
// The rule (docs/ARCHITECTURE.md, "Whole-data tools"):
// - a step of a journaled change (a table change's moves, a data swap, a file set) keeps to it;
// - outside the program folder, in the program's own areas (kProgramOwnAreas: working tables,
//   copies, backups, manuals) and in hidden (dot-named) entries, the program's work files (the
//   whole-data tools' staging and journals, a new table's staging), anything goes;
// - in the shop's data (everything else below the program folder) a rename or a removal of a file
//   or folder is a move, which only a journaled change may make;
// - there a new folder or a whole-file write (a settings file, a new table, a copy) only adds and
//   is atomic, so it stands alone, unless a table change or write group of the process is open: it
//   then belongs to that change and must be one of its journaled steps.
// Header-only: every test program that walks windows links the files layer and core already.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_directory.h"
#include "runtime/files/file_changes.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"

namespace testing_support {

// Whether `path` (GBK) lies in the shop's data below `program_folder`.
inline bool InShopData(const std::string& path, const std::string& program_folder) {
  const std::string root = rt::ToOsPath(program_folder) + "/";
  const std::string os_path = rt::ToOsPath(path);
  if (!os_path.starts_with(root) || os_path.size() == root.size()) return false;
  // Hidden entries are the program's work files: journals, staging, locks.
  if (os_path[root.size()] == '.' || os_path.find("/.", root.size()) != std::string::npos) return false;
  const std::string top =
      rt::FromOsPath(os_path.substr(root.size(), os_path.find('/', root.size()) - root.size()));
  for (const std::string_view own : tarvin::kProgramOwnAreas)
    if (top == own) return false;
  return true;
}

// What breaks the rule in `change` below `program_folder` (GBK), in words (UTF-8); empty when it
// keeps to it.
inline std::string MoveFault(const rt::FileChange& change, const std::string& program_folder) {
  if (change.journaled || program_folder.empty()) return {};
  // A rename takes from one place and puts in another: either may be the shop's.
  if (!InShopData(change.path, program_folder) &&
      !(change.kind == rt::FileChangeKind::kRename && InShopData(change.to, program_folder)))
    return {};
  const bool adds =
      change.kind == rt::FileChangeKind::kCreateFolder || change.kind == rt::FileChangeKind::kWriteFile;
  if (adds && !change.during_table_change) return {};
  std::string what;
  switch (change.kind) {
    case rt::FileChangeKind::kCreateFolder:
      what = "new folder ";
      break;
    case rt::FileChangeKind::kRemoveFolder:
      what = "folder removed ";
      break;
    case rt::FileChangeKind::kRemoveFile:
      what = "file removed ";
      break;
    case rt::FileChangeKind::kRename:
      what = "renamed to " + rt::GbkToUtf8(change.to) + ": ";
      break;
    case rt::FileChangeKind::kWriteFile:
      what = "file written ";
      break;
  }
  return what + rt::GbkToUtf8(change.path) +
         (adds ? " while a table change is open, outside its journal" : " outside a journaled change");
}

// Watches the files layer while it lives (passing each change on to an observer set before it) and
// keeps what breaks the rule, below `program_folder` or, when none is given, the process's program
// folder at the moment of each change.
class MoveSweep {
 public:
  explicit MoveSweep(std::string program_folder = {})
      : folder_(std::move(program_folder)), earlier_(rt::FileChangeObserverForTest()) {
    rt::SetFileChangeObserverForTest([this](const rt::FileChange& change) {
      std::string fault = MoveFault(change, folder_.empty() ? rt::ProgramFolder() : folder_);
      if (!fault.empty()) {
        const std::lock_guard<std::mutex> lock(mutex_);
        faults_.push_back(std::move(fault));
      }
      if (earlier_) earlier_(change);
    });
  }
  ~MoveSweep() { rt::SetFileChangeObserverForTest(earlier_); }
  MoveSweep(const MoveSweep&) = delete;
  MoveSweep& operator=(const MoveSweep&) = delete;

  // What broke the rule since the last call.
  std::vector<std::string> TakeFaults() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> faults;
    faults.swap(faults_);
    return faults;
  }

 private:
  std::string folder_;
  rt::FileChangeObserver earlier_;
  std::mutex mutex_;
  std::vector<std::string> faults_;
};

// One failure per change that broke the rule since the sweep's last report.
inline void ExpectNoMovesOutsideJournals(MoveSweep& sweep) {
  for (const std::string& fault : sweep.TakeFaults()) ADD_FAILURE() << "a move of the shop's data: " << fault;
}

}  // namespace testing_support
