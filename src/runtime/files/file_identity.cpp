/*
 * Asks the file system with one stat call, which follows symbolic links, and turns the answer into
 * values that can be compared for equality.
 */
#include "runtime/files/file_identity.h"

#include <sys/stat.h>

#include "runtime/files/files.h"

namespace rt {

std::string FileIdentity(std::string_view path) {
  struct stat st {};
  if (::stat(ToOsPath(path).c_str(), &st) != 0) return {};
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

FileStamp FileStampOf(std::string_view path) {
  struct stat st {};
  if (::stat(ToOsPath(path).c_str(), &st) != 0) return {};
  // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
  return {std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino), static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace rt
