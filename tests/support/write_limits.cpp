/*
 * Makes writes run out of room in two ways: a per-process cap on file size, or a small tmpfs
 * mounted over a folder inside a child process, which the grow, fill and free helpers then adjust.
 */
#include "support/write_limits.h"

#include <linux/sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "support/child_process.h"

namespace testing_support {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &before_);
  // Ignored before the limit drops, so no write can meet the new limit while the signal still
  // kills.
  handler_before_ = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit changes; keeping the hard one lets the destructor raise it again without
  // privilege.
  const rlimit limit{bytes, before_.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &before_);
  signal(SIGXFSZ, handler_before_);
}

int RunOnSmallDisk(const std::string& os_folder, std::size_t bytes, const std::function<int()>& work) {
  return RunInChild([&] {
    if (syscall(SYS_unshare, CLONE_NEWNS) != 0) return kNoSmallDisk;
    // The mount stays in this child's namespace, not the parent's.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNoSmallDisk;
    const std::string size = "size=" + std::to_string(bytes);
    if (mount("none", os_folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return kNoSmallDisk;
    return work();
  });
}

bool GrowSmallDisk(const std::string& os_folder, std::size_t bytes) {
  const std::string size = "size=" + std::to_string(bytes);
  // A remount keeps the files already there; `bytes` is the new total size, not an addition.
  return mount("none", os_folder.c_str(), "tmpfs", MS_REMOUNT, size.c_str()) == 0;
}

namespace {

std::string FillerPath(const std::string& os_folder) { return os_folder + "/filler"; }

}  // namespace

bool FillSmallDisk(const std::string& os_folder, std::size_t room) {
  struct statvfs disk {};
  if (statvfs(os_folder.c_str(), &disk) != 0) return false;
  const std::size_t free = static_cast<std::size_t>(disk.f_bavail) * disk.f_frsize;
  // No filler is written here, so a later FreeSmallDisk finds none to remove and returns false.
  if (free <= room) return true;
  std::ofstream filler(FillerPath(os_folder), std::ios::binary);
  filler << std::string(free - room, 'x');
  filler.close();
  // Tested after close, since buffered bytes may fail only when flushed.
  return static_cast<bool>(filler);
}

bool FreeSmallDisk(const std::string& os_folder) { return std::remove(FillerPath(os_folder).c_str()) == 0; }

}  // namespace testing_support
