#pragma once
// Writes that run out of room, for the tests of what a failed write leaves behind.
#include <sys/resource.h>

#include <functional>
#include <string>

namespace testing_support {

// While it lives, no file this process writes may grow beyond `bytes`; the signal that would end
// the process is ignored, so a write past the limit fails (EFBIG) and the writer has to notice.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*handler_before_)(int) = nullptr;
};

// What RunOnSmallDisk returns when no file system can be mounted here (not root).
constexpr int kNoSmallDisk = 77;

// Runs `work` in a child process that sees a file system of `bytes` mounted over the OS folder
// `os_folder` (in a mount namespace of its own: nothing else sees it), so its writes there fail
// with ENOSPC once it is full. `work`'s result, -1 when the child did not end by itself.
int RunOnSmallDisk(const std::string& os_folder, std::size_t bytes, const std::function<int()>& work);
// Inside RunOnSmallDisk's work: gives the small file system over `os_folder` room for `bytes`, as
// a shop frees its disk before the next start. False when it cannot.
bool GrowSmallDisk(const std::string& os_folder, std::size_t bytes);
// Inside RunOnSmallDisk's work: one file beside the data takes the small file system over
// `os_folder` until only `room` bytes stay free, as a disk that fills while a change runs; removing
// it again (FreeSmallDisk) is the shop making room before it closes the program. False when the
// room cannot be measured or the file not written.
bool FillSmallDisk(const std::string& os_folder, std::size_t room);
bool FreeSmallDisk(const std::string& os_folder);

}  // namespace testing_support
