#pragma once
// Which file a path names now: device and inode as text ("" when missing). A file renamed into
// place (a restore) shows a new identity even when its size and time match the old one.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

std::string FileIdentity(std::string_view path);

// The identity, size and modify time (nanoseconds) of a file from one look at it: any write shows
// in the time or size, a file renamed into place in the identity. All blank when it is missing.
struct FileStamp {
  std::string identity;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp FileStampOf(std::string_view path);

}  // namespace rt
