#pragma once
// Read-modify-write of a file that several processes change (INI and settings files): each
// writer holds the file's update lock while it reads, changes and replaces the file, so no
// process overwrites an update it has not read. The lock is an flock on a hidden lock file beside
// the target, ".<name>.lock" with the name in lower case (every spelling of a name shares it).
// The lock file stays: removing it would let two writers lock two different files.
#include <string_view>

namespace rt {

class FileUpdateLock {
 public:
  // Waits at most `timeout_ms` for the lock; Held() says whether it was taken. Threads of one
  // process exclude each other as processes do.
  explicit FileUpdateLock(std::string_view path, int timeout_ms = 5000);
  ~FileUpdateLock();
  FileUpdateLock(const FileUpdateLock&) = delete;
  FileUpdateLock& operator=(const FileUpdateLock&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace rt
