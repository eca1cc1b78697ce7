#pragma once
// Files that belong together, such as the pages of one export, replace the earlier ones together.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files/files.h"

namespace rt {

// The members lie in one folder. Each is written whole beside its target first (synced); only once
// every member is written does a journal beside them name the swap, and then they move in, the
// earlier files set aside meanwhile. A move that fails puts every earlier file back; a process
// ended half way leaves the journal, and the next set started in that folder (the next export of
// these pages, or FinishFileSetsIn) finishes the swap or, when it was being undone, undoes it. So
// the targets hold the earlier set or the whole new one. The set's own files are named
// "<first member's name, cut>.set~<pid>-<unique>[.<step>]", which no stale-temporary rule takes.
// Dropped without a successful Commit, the set leaves no file behind and changes nothing.
class WholeFileSet {
 public:
  WholeFileSet() = default;
  ~WholeFileSet();
  WholeFileSet(const WholeFileSet&) = delete;
  WholeFileSet& operator=(const WholeFileSet&) = delete;

  // Writes one member. False, with the reason in FileLastError(), when it could not be written
  // whole (or a set an ended process left in the folder could not be finished); the set is then
  // spoilt and Commit fails.
  bool Add(std::string_view path, std::string_view bytes);
  // An earlier file the new set no longer has (a page beyond its last): it goes with the Commit,
  // and stays when the Commit fails.
  void Retire(std::string_view path);
  // Puts every member in place and removes the retired files, or changes nothing. False, with the
  // reason in FileLastError(), otherwise.
  bool Commit();

 private:
  struct Member {
    std::string path;    // GBK, as given
    std::string target;  // OS path
    std::unique_ptr<WholeFileWriter> file;
  };
  bool Begin(std::string_view path);
  // Drops the members' new files and gives up the journal's name, removing the journal when asked.
  void Close(bool remove_journal);
  bool Spoil();  // before the journal is written: nothing changed, nothing stays

  std::string folder_;  // OS path
  std::string stem_;    // OS path of the journal; the set's other files add a suffix
  std::vector<Member> members_;
  std::vector<std::string> retired_;
  bool spoilt_ = false;
};

// Finishes or undoes the sets that ended processes left in the folder (GBK path). False, with the
// reason in FileLastError(), when one could not be finished; its journal stays for the next try.
bool FinishFileSetsIn(std::string_view folder);

// Called before each step of a set (or of its recovery) that changes a file; a false answer fails
// that step as the file system would. Tests end the process there or fail the step; none by default.
void WatchFileSetStepsForTest(std::function<bool()> watch);

}  // namespace rt
