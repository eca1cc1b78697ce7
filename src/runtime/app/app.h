#pragma once
// Process services of the run time: the application object, the program folder given at start,
// the message loop and ending the program with an exit code.
#include <functional>
#include <string>

namespace rt {

struct StartOptions {
  std::string data_folder;        // GBK path; empty: the per-user data folder (DefaultDataFolder)
  bool quit_after_start = false;  // end once the first window shows and is idle
  bool help_shown = false;        // "--help" printed the usage; the program ends with 0
  std::string refused;            // GBK: the option not understood, when InitProcess failed on one
};

inline constexpr const char* kUsageText =
    "usage: tarvin [--data DIR] [--quit-after-start] [--help]\n"
    "  --data DIR           the program folder with the shop's data\n"
    "                       (default: $XDG_DATA_HOME/tarvin, else ~/.local/share/tarvin)\n"
    "  --quit-after-start   end once the first window (the login) is shown and idle\n"
    "  --help               print this text and end\n";

// Removes from the environment what the program is started with for itself alone (scripts/run.sh
// sets the C library's heap tunables), so that no process it starts (the manual's browser, a
// link's opener) inherits it. The library has read them when the program was loaded. Called once
// at start, before any other thread runs.
void RemoveOwnStartVariables();

// Reads "--data DIR", "--quit-after-start" and "--help" and makes the application object. Sets
// the program folder of runtime/files. "--help" prints the usage on stdout and makes nothing.
// Returns false (with the usage on stderr) on a bad option.
bool InitProcess(int& argc, char** argv, StartOptions& options);

// The per-user program folder (GBK path): $XDG_DATA_HOME/tarvin when that is an absolute path,
// else $HOME/.local/share/tarvin; empty when neither is known.
std::string DefaultDataFolder();
// The pristine copy of what ships beside the program (GBK path): "<executable folder>/../share/tarvin".
std::string ShippedFolder();

// Makes the application object when none exists (tests and tools call it lazily).
void EnsureApplication();

// Runs the message loop until QuitMessageLoop or the last window closes; returns the exit code.
int RunMessageLoop();
void QuitMessageLoop(int exit_code);
// Closes every window and releases the application object (end of the program's entry routine).
void ShutdownProcess();
// Leaves the message loop once every pending event has run.
void QuitWhenIdle();

// Registers the routine run once when the program ends (normally or through EndProgram).
void RegisterExitRoutine(std::function<void()> routine);
// Ends the program: runs the exit routine, then exits the process with `exit_code`.
[[noreturn]] void EndProgram(int exit_code);
// Runs the exit routine if it has not run yet.
void RunExitRoutine();

}  // namespace rt
