// Test programs do not wait for the disk. A test ends a process (kill_vfs.h) but never cuts the
// power, so what a sync would add is never looked at, while every table commit's syncs (and each
// whole-data change's flush of the file system, shared with every other process) made the suite
// wait on the disk for most of its wall time. The program's code still makes every call and
// checks its result: these stand-ins for the C library's, taking precedence over it in the test
// programs (and the shared libraries they load), fail as it would for a descriptor that is not open
// and succeed otherwise. TARVIN_TEST_REAL_SYNC=1 in the environment makes them sync for real.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool RealSync() {
  static const bool real = [] {
    const char* value = std::getenv("TARVIN_TEST_REAL_SYNC");
    return value != nullptr && value[0] == '1';
  }();
  return real;
}

// -1 with errno EBADF for a descriptor that is not open, as the real call answers.
int CheckOpen(int fd) { return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0; }

}  // namespace

extern "C" {

int fsync(int fd) { return RealSync() ? static_cast<int>(::syscall(SYS_fsync, fd)) : CheckOpen(fd); }

int fdatasync(int fd) { return RealSync() ? static_cast<int>(::syscall(SYS_fdatasync, fd)) : CheckOpen(fd); }

int syncfs(int fd) { return RealSync() ? static_cast<int>(::syscall(SYS_syncfs, fd)) : CheckOpen(fd); }

int sync_file_range(int fd, off64_t offset, off64_t bytes, unsigned int flags) {
  return RealSync() ? static_cast<int>(::syscall(SYS_sync_file_range, fd, offset, bytes, flags))
                    : CheckOpen(fd);
}

}  // extern "C"
