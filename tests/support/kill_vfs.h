#pragma once
// A SQLite file layer for crash tests, used inside a child process: it wraps the default layer,
// becomes the default itself, and counts every write, truncation, sync and delete of any table
// file, journal or super-journal. At the n-th counted operation it ends the process with _exit
// before that operation reaches the disk, as a power cut or kill would. Actions that don't go
// through SQLite (file copies) count through CountKillPoint, so they fall into the same sequence.
#include <functional>

namespace testing_support {

// Installs the layer (once per process) and sets the operation to end at: 0 only counts.
void InstallKillVfs(int kill_at);
// Counts one operation made outside SQLite, ending the process if it is the chosen one.
void CountKillPoint();
// From now on every change the files layer makes (a rename, a removal, a new folder, a whole-file
// write) counts as one operation too, before it is made.
void CountFileChanges();
// The operations counted since the layer was installed.
int KillPointsCounted();

// The exit status of a process the layer ended.
constexpr int kKilledExitCode = 86;

// How a child ran: its exit code (0 when `work` gave true, 1 when false, kKilledExitCode when the
// layer ended it, -1 when it ended otherwise) and, when it ran to the end, the operations counted.
struct KilledChild {
  int exit_code = -1;
  int counted = 0;
};
// Runs `work` in a forked child with the layer installed to end it at operation `kill_at` (0:
// never), and waits for it.
KilledChild RunInKilledChild(int kill_at, const std::function<bool()>& work);

}  // namespace testing_support
