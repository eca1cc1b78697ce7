/*
 * Creates journals, tracks which of them this process is still writing, and finds those left
 * without a writer. CreateJournal puts the process id into the name and enters the path in a
 * mutex-guarded set, from which SetActive takes it out again. Abandoned reads the ids back from
 * the names in a folder, then asks the set about this process's own journals and WriterHasEnded
 * about the others.
 */
#include "runtime/files/journal_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>

#include "runtime/files/temporary_names.h"

namespace rt::journal {
namespace {

// The journals this process is writing right now, which no recovery may touch.
struct ActiveJournals {
  std::mutex mutex;
  std::set<std::string> paths;
};
ActiveJournals& Active() {
  // Allocated once and never freed, so the set stays usable while static objects are destroyed at
  // exit.
  static auto* active = new ActiveJournals();
  return *active;
}
bool IsActive(const std::string& os_journal) {
  ActiveJournals& journals = Active();
  const std::lock_guard<std::mutex> lock(journals.mutex);
  return journals.paths.count(os_journal) > 0;
}

// The process id of a journal named "<name><tag><pid>-<6 characters>", 0 for any other name (a
// journal's own files carry a suffix after a dot, which the unique part never holds).
pid_t JournalOwner(const std::string& name, std::string_view tag) {
  const std::size_t at_tag = name.rfind(tag);
  if (at_tag == std::string::npos) return 0;
  std::size_t at = at_tag + tag.size();
  long long pid = 0;
  const std::size_t digits = at;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < 100000000)
    pid = pid * 10 + (name[at++] - '0');
  // With the tag "~j", "a~j42-Ab3dEf" gives 42: the digits stop at the dash, and the dash with its
  // six characters makes exactly seven to the end.
  if (at == digits || at >= name.size() || name[at] != '-' || name.size() != at + 7) return 0;
  if (name.find('.', at) != std::string::npos) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

bool ReadSmallFile(const std::string& os_path, std::string& text) {
  const int fd = ::open(os_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[4096];
  ssize_t n = 0;
  // A read interrupted by a signal is tried again. The loop leaves n at 0 at the end of the file
  // and at -1 on an error, when text may already hold a part.
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

int SyncFolder(const std::string& os_folder) {
  const int fd = ::open(os_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The error is saved before close can change errno.
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

std::string CreateJournal(const std::string& os_folder, const std::string& name, std::string_view tag) {
  std::string path =
      os_folder + "/" + KeptName(name) + std::string(tag) + std::to_string(::getpid()) + "-XXXXXX";
  // mkostemp replaces the X characters inside path, which then holds the real name.
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return {};
  ::close(fd);
  SetActive(path, true);
  return path;
}

void SetActive(const std::string& os_journal, bool active) {
  ActiveJournals& journals = Active();
  const std::lock_guard<std::mutex> lock(journals.mutex);
  if (active)
    journals.paths.insert(os_journal);
  else
    journals.paths.erase(os_journal);
}

std::vector<std::string> Abandoned(const std::string& os_folder, std::string_view tag) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(os_folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> journals;
  for (const std::string& name : names) {
    const pid_t owner = JournalOwner(name, tag);
    if (owner <= 0) continue;
    const std::string path = os_folder + "/" + name;
    // The set compares text, so os_folder must be spelled here as it was when the journal was
    // marked active.
    if (IsActive(path) || (owner != ::getpid() && !WriterHasEnded(owner, path))) continue;
    journals.push_back(path);
  }
  return journals;
}

}  // namespace rt::journal
