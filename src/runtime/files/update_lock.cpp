/*
 * Takes an exclusive flock on a lock file beside the target, trying without blocking until it
 * succeeds or the deadline passes. The open descriptor in fd_ is the lock itself: failure leaves
 * it at -1, and the destructor closes it to let the next writer in.
 */
#include "runtime/files/update_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "runtime/files/files.h"

namespace rt {
namespace {

std::string LockFileFor(std::string_view path) {
  const std::string os_path = ToOsPath(path);
  const std::size_t slash = os_path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : os_path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? os_path : os_path.substr(slash + 1);
  // Folds ASCII letters only, so "Set.INI" and "set.ini" both give ".set.ini.lock"; bytes from
  // 0x80 up stay as they are.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return folder + "." + name + ".lock";
}

}  // namespace

FileUpdateLock::FileUpdateLock(std::string_view path, int timeout_ms) {
  if (path.empty() || FileNamePart(path).empty()) return;
  const int fd = ::open(LockFileFor(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    // The deadline is looked at after an attempt, so a timeout of 0 still tries once.
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    // Doubles from 200 microseconds up to 25.6 ms and stays there, as 12.8 ms still passes the
    // test.
    if (pause < std::chrono::milliseconds(20)) pause *= 2;
  }
  ::close(fd);
}

FileUpdateLock::~FileUpdateLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace rt
