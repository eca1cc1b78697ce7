/*
 * Hands each noted file change to a single observer, adding whether it is a journaled step and
 * whether the probe reports open table work.
 */
#include "runtime/files/file_changes.h"

namespace rt {
namespace {

// A static inside the function exists from its first use, whatever the order of start-up.
FileChangeObserver& Observer() {
  static FileChangeObserver observer;
  return observer;
}

// A count, so that nested JournaledSteps stay in force until the outermost ends.
thread_local int journaled_depth = 0;

// Returns a reference to the stored pointer, so the setter can assign through it.
bool (*&Probe())() {
  static bool (*probe)() = nullptr;
  return probe;
}

}  // namespace

void SetFileChangeObserverForTest(FileChangeObserver observer) { Observer() = std::move(observer); }
const FileChangeObserver& FileChangeObserverForTest() { return Observer(); }

bool WatchingFileChanges() { return static_cast<bool>(Observer()); }

void NoteFileChange(FileChangeKind kind, std::string_view path, std::string_view to) {
  if (!Observer()) return;
  FileChange change;
  change.kind = kind;
  change.path = std::string(path);
  change.to = std::string(to);
  change.journaled = journaled_depth > 0;
  change.during_table_change = Probe() != nullptr && Probe()();
  // A copy: the observer may set another one while it runs.
  const FileChangeObserver observer = Observer();
  observer(change);
}

JournaledSteps::JournaledSteps() { ++journaled_depth; }
JournaledSteps::~JournaledSteps() { --journaled_depth; }

void SetOpenTableWorkProbe(bool (*probe)()) { Probe() = probe; }

}  // namespace rt
