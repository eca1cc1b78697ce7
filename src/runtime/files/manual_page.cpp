/*
 * Resolves the manuals folder and the requested page to real paths, checks that the page lies
 * inside, and hands it to the desktop's opener or to a test's routine when one is set. Both public
 * page calls rest on OpenablePage, so asking and opening apply the same check.
 */
#include "runtime/files/manual_page.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <thread>
#include <utility>

#include "runtime/files/files.h"

extern char** environ;

namespace rt {

namespace {

std::function<bool(const std::string&)>& TestOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

std::string RealPath(const std::string& os_path) {
  char resolved[PATH_MAX];
  return realpath(os_path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

bool StartBrowser(const std::string& os_path) {
  char program[] = "xdg-open";
  std::string argument = os_path;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp returns an error number; 0 means that the opener was started, not that a page was
  // shown.
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  // The opener hands the page on and ends; reaping it leaves no zombie behind.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}

// The page's real OS path when it may be opened, else empty.
std::string OpenablePage(std::string_view program_folder, std::string_view page) {
  const std::string manuals = RealPath(ToOsPath(JoinPath(program_folder, "软件说明")));
  const std::string file = RealPath(ToOsPath(JoinPath(program_folder, page)));
  // The added slash keeps out a sibling folder whose name merely begins alike: /p/软件说明2/a.htm does
  // not start with /p/软件说明/.
  if (manuals.empty() || file.empty() || file.compare(0, manuals.size() + 1, manuals + "/") != 0) return {};
  struct stat info {};
  if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return file;
}

}  // namespace

bool ManualPageOpenable(std::string_view program_folder, std::string_view page) {
  return !OpenablePage(program_folder, page).empty();
}

bool OpenManualPage(std::string_view program_folder, std::string_view page) {
  const std::string file = OpenablePage(program_folder, page);
  if (file.empty()) return false;
  // Either opener gets the resolved path that was checked, not the text the caller passed.
  if (TestOpener()) return TestOpener()(file);
  return StartBrowser(file);
}

void SetManualPageOpenerForTest(std::function<bool(const std::string&)> opener) {
  TestOpener() = std::move(opener);
}

}  // namespace rt
