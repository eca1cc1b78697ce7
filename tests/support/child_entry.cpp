/*
 * Starts the running program again with an option that names an entry, and in the new process
 * looks that name up and calls its function. Entries must be registered before main asks for one.
 */
#include "support/child_entry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>

namespace testing_support {
namespace {

constexpr char kOption[] = "--tarvin-child=";

// The map is built on first use, so a registration in another file's static initialiser can't come
// before it.
std::map<std::string, ChildEntry>& Entries() {
  static std::map<std::string, ChildEntry> entries;
  return entries;
}

}  // namespace

ChildEntryRegistration::ChildEntryRegistration(const char* name, ChildEntry entry) {
  Entries()[name] = entry;
}

int RunChildEntry(const std::string& name, const std::vector<std::string>& args, unsigned timeout_seconds) {
  // Everything the child needs is made before the fork: between fork and exec it only calls exec.
  std::vector<std::string> words = {"/proc/self/exe", kOption + name};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into `words`, which must stay unchanged until the exec.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(timeout_seconds);  // kept across exec: a child that blocks ends
    ::execv("/proc/self/exe", argv.data());
    ::_exit(127);
  }
  int status = 0;
  // The alarm's signal ends a child without an exit, so a timeout gives -1.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool RunChildEntryIfAsked(int argc, char** argv, int* exit_code) {
  if (argc < 2 || std::strncmp(argv[1], kOption, std::strlen(kOption)) != 0) return false;
  // "--tarvin-child=abc" looks up "abc".
  const auto entry = Entries().find(argv[1] + std::strlen(kOption));
  *exit_code =
      entry == Entries().end() ? 127 : entry->second(std::vector<std::string>(argv + 2, argv + argc));
  return true;
}

}  // namespace testing_support
