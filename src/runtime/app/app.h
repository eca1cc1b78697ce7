#pragma once
// Process services of the run time: the application object, the program folder given at start,
// the message loop and ending the program with an exit code.
#include <functional>
#include <string>

namespace rt {

struct StartOptions {
  std::string data_folder;        // GBK path; empty: the folder beside the executable
  bool quit_after_start = false;  // leave the message loop as soon as it is idle
};

// Reads "--data DIR" and "--quit-after-start" and makes the application object. Sets the
// program folder of runtime/files. Returns false (with a message on stderr) on a bad option.
bool InitProcess(int& argc, char** argv, StartOptions& options);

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
