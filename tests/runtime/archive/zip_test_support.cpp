/*
 * Makes zip archives byte by byte for the tests and reads folder trees back into maps that can be
 * compared. MakeStoredZip writes the local headers and data into one string while it gathers the
 * central directory in another, then joins them and adds the end record. Names, flags and modes go
 * in unchecked, so archives that an unpacker should refuse can be made too.
 */
#include "zip_test_support.h"

#include "runtime/files/files.h"

namespace zip_test {
namespace {

// The usual zip CRC-32, computed bit by bit without a table.
std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    // 0 - 1 gives all ones and 0 - 0 gives zero, so the constant is mixed in only when the lowest
    // bit is set.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Zip numbers have the low byte first: 0x0102 is written as 02 01.
void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The prefix is the path below the start folder and is empty at the top, so keys never begin with
// a separator.
void Snapshot(const std::string& folder, const std::string& prefix, Tree& tree) {
  const std::string here = prefix.empty() ? folder : rt::JoinPath(folder, prefix);
  for (const std::string& name : rt::ListFolders(here)) {
    const std::string rel = prefix.empty() ? name : prefix + "\\" + name;
    tree[rel] = "<folder>";
    Snapshot(folder, rel, tree);
  }
  for (const std::string& name : rt::ListFiles(here)) {
    std::string bytes;
    rt::ReadFileBytes(rt::JoinPath(here, name), bytes);
    tree[prefix.empty() ? name : prefix + "\\" + name] = bytes;
  }
}

}  // namespace

Tree Snapshot(const std::string& folder) {
  Tree tree;
  Snapshot(folder, "", tree);
  return tree;
}

std::string MakeStoredZip(const std::vector<RawEntry>& entries) {
  std::string out, central;
  for (const RawEntry& e : entries) {
    // Taken before the header is written, since the central directory must point to where the
    // entry starts.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = Crc32(e.data);
    const auto size = static_cast<std::uint32_t>(e.data.size());
    const auto name_length = static_cast<std::uint32_t>(e.name.size());
    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, e.flags);
    Put16(out, 0);  // stored
    Put16(out, 0);
    Put16(out, 0x21);  // 1980-01-01
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, name_length);
    Put16(out, 0);
    out += e.name;
    out += e.data;

    Put32(central, 0x02014b50);
    // The 3 in the high byte says the entry was made on Unix, which gives meaning to the mode
    // stored below. Without a mode only the version number 20, for 2.0, is written.
    Put16(central, e.unix_mode != 0 ? (3u << 8) | 20u : 20u);
    Put16(central, 20);
    Put16(central, e.flags);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0x21);
    Put32(central, crc);
    Put32(central, size);
    Put32(central, size);
    Put16(central, name_length);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    // The Unix mode belongs in the upper 16 bits of the external attributes.
    Put32(central, e.unix_mode << 16);
    Put32(central, offset);
    central += e.name;
  }
  // Must be read before the directory is appended, as it is the directory's start.
  const auto central_offset = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  // The count is written twice: entries on this disk and entries in total, equal in an archive of
  // one part.
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, central_offset);
  Put16(out, 0);
  return out;
}

}  // namespace zip_test
