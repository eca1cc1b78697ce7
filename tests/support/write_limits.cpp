#include "support/write_limits.h"

#include <linux/sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "support/child_process.h"

namespace testing_support {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &before_);
  handler_before_ = signal(SIGXFSZ, SIG_IGN);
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
  return mount("none", os_folder.c_str(), "tmpfs", MS_REMOUNT, size.c_str()) == 0;
}

}  // namespace testing_support
