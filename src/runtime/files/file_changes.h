#pragma once
// What the files layer changes on the file system, told to a test that watches, with whose step
// each change is. Nothing is told, and nothing costs more than a test of an empty function, while
// no test watches.
#include <functional>
#include <string>
#include <string_view>

namespace rt {

enum class FileChangeKind {
  kCreateFolder,  // a folder that was not there
  kRemoveFolder,  // a folder with all it holds
  kRemoveFile,
  kRename,     // a file or folder, `to` its new path
  kWriteFile,  // a file written or copied whole over its target (a settings file, a new table)
};

struct FileChange {
  FileChangeKind kind = FileChangeKind::kWriteFile;
  std::string path;  // GBK, as the caller named it
  std::string to;    // kRename: the new path
  // A step of a journaled change (a table change's moves, a data swap, a file set): the next start
  // finishes or undoes it with the rest of its change.
  bool journaled = false;
  // Made while a table change or write group of this process was open, whose commit this change
  // would have to follow.
  bool during_table_change = false;
};

// For tests: called before each change the files layer makes to the file system (the engine's own
// work files, journals and the temporaries of whole-file writes, are part of the write they serve
// and not told). Empty: none.
using FileChangeObserver = std::function<void(const FileChange&)>;
void SetFileChangeObserverForTest(FileChangeObserver observer);
// The observer set now, so that a second watcher can pass each change on to it.
const FileChangeObserver& FileChangeObserverForTest();

// Tells the observer, when there is one, of a change about to be made. The layers that change
// files themselves (a table change's moves) tell it of theirs.
void NoteFileChange(FileChangeKind kind, std::string_view path, std::string_view to = {});
bool WatchingFileChanges();

// While one lives on this thread, the changes made are steps of a journaled change.
class JournaledSteps {
 public:
  JournaledSteps();
  ~JournaledSteps();
  JournaledSteps(const JournaledSteps&) = delete;
  JournaledSteps& operator=(const JournaledSteps&) = delete;
};

// The table engine says through this whether a table change or write group is open in the process;
// it is asked only while a test watches.
void SetOpenTableWorkProbe(bool (*probe)());

}  // namespace rt
