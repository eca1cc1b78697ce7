#pragma once
// Children that run as a fresh start of the test program itself, for tests that end or starve a
// process half way through window work. A forked copy of a process whose window system already runs
// threads (Qt paints with a pool) would wait for threads it does not have; a fresh start has its
// own. A test file registers an entry under a name; RunChildEntry starts the program again with
// that name and the entry's arguments, and the program's main runs the entry instead of the tests.
#include <string>
#include <vector>

namespace testing_support {

using ChildEntry = int (*)(const std::vector<std::string>& args);

// Registers `entry` under `name` (at static initialisation: `const ChildEntryRegistration r{…}`).
struct ChildEntryRegistration {
  ChildEntryRegistration(const char* name, ChildEntry entry);
};

// Starts the test program as entry `name` with `args` and waits for it. Its exit code, or -1 when
// it ended otherwise (a signal, or still running after `timeout_seconds`).
int RunChildEntry(const std::string& name, const std::vector<std::string>& args,
                  unsigned timeout_seconds = 120);

// For main: when the command line names an entry, runs it and sets its exit code; false otherwise.
bool RunChildEntryIfAsked(int argc, char** argv, int* exit_code);

}  // namespace testing_support
