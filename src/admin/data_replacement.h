#pragma once
// Replacing whole data folders all or nothing. The new folders are made in a staging folder inside
// the program folder (same file system, so every move is a rename), checked there, and moved in
// folder by folder; each folder they replace waits beside them until all are in place, so a
// failure at any step puts the old ones back. While a swap is open a journal in the program folder
// names its folders, so a run killed half way is undone at the next start.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

inline constexpr std::string_view kStagingFolderName = ".data-new";
inline constexpr std::string_view kReplacedFolderName = ".data-old";
inline constexpr std::string_view kSwapJournalName = ".data-swap";
// Names the archive a restore or import has renamed from .fg to .zip while it unpacks it.
inline constexpr std::string_view kArchiveNameJournalName = ".archive-name";

class DataReplacement {
 public:
  explicit DataReplacement(std::string program_folder);
  // An open swap is rolled back; the staging folder goes.
  ~DataReplacement();
  DataReplacement(const DataReplacement&) = delete;
  DataReplacement& operator=(const DataReplacement&) = delete;

  // Clears what an earlier run left (rolling back an open swap first) and makes an empty staging
  // folder. False, with Error(), when it cannot.
  bool Begin();
  const std::string& Staging() const { return staging_; }
  // <staging>\<name>
  std::string Staged(std::string_view name) const;
  // The files and folders at the top of the staging folder.
  std::vector<std::string> StagedEntries() const;

  // Moves every entry of the staging folder in place of the program folder's entry of that name,
  // the replaced one aside. Every open table is closed first. A failed move puts back all that was
  // moved. False, with Error(), on failure.
  bool Swap();
  // Drops the replaced entries: the swap can no longer be undone.
  bool Commit();
  // Puts the replaced entries back (after Swap, before Commit).
  void Rollback();
  bool Swapped() const { return swapped_; }

  // Called at each step of the swap, numbered from 1: before each move, before the commit and
  // once the commit is done (tests: faults, and the points at which a crash test ends the run).
  // False before a move or the commit fails that step as a full disk would; the call after the
  // commit only looks on.
  using StepWatch = std::function<bool(int step)>;
  void WatchStepsForTest(StepWatch watch) { watch_ = std::move(watch); }
  // Makes the n-th step fail.
  void FailMoveForTest(int move) {
    watch_ = [move](int step) { return step != move; };
  }
  const std::string& Error() const { return error_; }

 private:
  struct Move {
    std::string name;
    bool existed = false;
  };
  bool Fail(std::string text);
  bool MoveStep(std::string_view from, std::string_view to);
  bool StepAllowed();
  void Undo(const std::vector<Move>& done);

  std::string program_folder_;
  std::string staging_;
  std::string replaced_;
  std::string journal_;
  std::vector<Move> moves_;
  bool swapped_ = false;
  int steps_made_ = 0;
  StepWatch watch_;
  std::string error_;
};

// At start-up: undoes a swap that a killed run left open, drops what a finished one left behind
// and gives an archive a killed restore left under its .zip name its .fg name back. False when
// something could not be put back.
bool RecoverDataReplacement(std::string_view program_folder);

// Every table file (*.edb) below `folder`, its sub-folders included.
std::vector<std::string> TableFilesBelow(std::string_view folder);

}  // namespace tarvin
