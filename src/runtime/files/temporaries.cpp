// Temporaries beside a target: named after it, cut short, with the writer's process id and a part
// the system makes unique (mkostemp), so the name fits the file system however long the target's
// is, and no leftover of a killed writer can ever take the name a new write needs.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/files/folder_index.h"
#include "runtime/files/temporary_names.h"

namespace rt {
namespace {

constexpr std::string_view kTempTag = ".tmp~";
// How much of the target's name a temporary keeps. With the tag, a process id and the unique part
// it stays far inside the 255 bytes a name may have: a name of 83 Chinese characters is 249 bytes.
constexpr std::size_t kKeptNameBytes = 96;
// Clocks that a process's start time is read from round to seconds.
constexpr double kClockSlackSeconds = 2;

std::string PrefixOf(const std::string& os_target) {
  return KeptName(NameOf(os_target)) + std::string(kTempTag);
}

// The process id in `entry` = `prefix` + digits, alone or followed by "-" and more; 0 otherwise,
// and for a file set's own files, which only the set's recovery may remove.
pid_t TemporaryOwner(std::string_view entry, std::string_view prefix) {
  if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) return 0;
  const std::string_view rest = entry.substr(prefix.size());
  if (rest.find(kFileSetTag) != std::string_view::npos) return 0;
  long long pid = 0;
  std::size_t i = 0;
  while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid < 100000000)
    pid = pid * 10 + (rest[i++] - '0');
  if (i == 0 || (i < rest.size() && rest[i] != '-')) return 0;
  return static_cast<pid_t>(pid);
}

// When the machine started, in seconds since the epoch; 0 when unknown.
double BootTime() {
  std::ifstream stat("/proc/stat");
  std::string word;
  while (stat >> word)
    if (word == "btime") {
      double seconds = 0;
      stat >> seconds;
      return seconds;
    }
  return 0;
}

// When the process with this id started, in seconds since the epoch; 0 when unknown.
double ProcessStartTime(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return 0;
  // The command name in parentheses may hold spaces; the fields count from after it.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  // The start time is the 22nd field; the text after ')' begins with the 3rd.
  for (int n = 3; n < 22; ++n)
    if (!(fields >> field)) return 0;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return 0;
  const double boot = BootTime();
  const long per_second = ::sysconf(_SC_CLK_TCK);
  if (boot <= 0 || per_second <= 0) return 0;
  return boot + static_cast<double>(ticks) / static_cast<double>(per_second);
}

// The permissions new files get: the process's creation mask as the kernel reports it, read once
// (nothing in the program changes it, and umask() itself would change it while it reads it).
mode_t CreationMask() {
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
      if (word == "Umask:") {
        std::string octal;
        status >> octal;
        return static_cast<mode_t>(std::stoul(octal, nullptr, 8) & 0777);
      }
    return static_cast<mode_t>(022);
  }();
  return mask;
}

}  // namespace

std::string FolderOf(const std::string& os_path) {
  const std::size_t slash = os_path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : os_path.substr(0, slash);
}

std::string NameOf(const std::string& os_path) {
  const std::size_t slash = os_path.rfind('/');
  return slash == std::string::npos ? os_path : os_path.substr(slash + 1);
}

std::string KeptName(std::string name) {
  if (name.size() <= kKeptNameBytes) return name;
  std::size_t cut = kKeptNameBytes;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

// A live process, this one included, may carry the id of a writer killed long ago.
bool WriterHasEnded(pid_t owner, const std::string& os_path) {
  if (::kill(owner, 0) != 0 && errno == ESRCH) return true;
  struct stat st {};
  if (::lstat(os_path.c_str(), &st) != 0) return false;
  const double started = ProcessStartTime(owner);
  return started > 0 && static_cast<double>(st.st_mtime) + kClockSlackSeconds < started;
}

void RemoveStaleTemporaries(const std::string& os_folder, std::string_view prefix) {
  DIR* dir = ::opendir(os_folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name, prefix);
    if (owner <= 0) continue;
    const std::string path = FolderIndex::ChildPath(os_folder, entry->d_name);
    if (WriterHasEnded(owner, path)) stale.push_back(path);
  }
  ::closedir(dir);
  std::error_code ec;
  for (const std::string& path : stale) std::filesystem::remove_all(path, ec);
}

void RemoveStaleTemporariesOf(const std::string& os_target) {
  RemoveStaleTemporaries(FolderOf(os_target), PrefixOf(os_target));
}

int CreateTemporaryFor(const std::string& os_target, int mode, std::string& temp_path) {
  RemoveStaleTemporariesOf(os_target);
  std::string pattern = FolderIndex::ChildPath(FolderOf(os_target), PrefixOf(os_target)) +
                        std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    temp_path.clear();
    return -1;
  }
  // mkostemp makes the file private; others get what open(2) would have given them.
  const mode_t wanted = static_cast<mode_t>(mode) & 07777;
  if (wanted != 0600) ::fchmod(fd, wanted & ~CreationMask());
  temp_path = std::move(pattern);
  return fd;
}

}  // namespace rt
