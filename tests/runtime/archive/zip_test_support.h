#pragma once
// Hand-made ZIP bytes for archives our own writer would never make (unsafe names, UTF-8 flags),
// and what a folder holds, to compare before and after.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zip_test {

struct RawEntry {
  std::string name;             // bytes as stored
  std::string data;             // stored uncompressed
  std::uint16_t flags = 0;      // 0x0800: name is UTF-8
  std::uint32_t unix_mode = 0;  // when set, the entry is marked as packed on Unix with this mode
};

std::string MakeStoredZip(const std::vector<RawEntry>& entries);

// Every file (with its bytes) and folder (as "<folder>") below `folder`, by relative GBK path.
using Tree = std::map<std::string, std::string>;
Tree Snapshot(const std::string& folder);

}  // namespace zip_test
