#include "runtime/table/table_super_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace rt::table_detail {

namespace {

// A super-journal holds the paths of its change's journals, each ended by a zero byte.
bool ListedJournals(const std::filesystem::path& super_journal, std::vector<std::string>& journals) {
  std::ifstream in(super_journal, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) return false;  // cut short: leave it to SQLite
    if (end > start) journals.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

// Whether a journal still needs the super-journal `super_journal` (a file of that identity): it is
// there and SQLite would play it back with that super-journal, its header not blank and the
// super-journal SQLite wrote at its end (the name, its length and checksum, and the journal's
// magic bytes) that very file. A journal that cannot be read is taken to need it.
bool JournalNeeds(const std::string& journal, const struct stat& super_journal) {
  struct stat st;
  if (lstat(journal.c_str(), &st) != 0) return false;
  std::ifstream in(journal, std::ios::binary | std::ios::ate);
  if (!in) return true;
  const std::streamoff size = in.tellg();
  static constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  char first = 0;
  unsigned char tail[16];
  if (size < 17) return false;
  in.seekg(0);
  in.read(&first, 1);
  in.seekg(size - 16);
  in.read(reinterpret_cast<char*>(tail), 16);
  if (!in) return true;
  if (first == 0 || std::memcmp(tail + 8, kMagic, 8) != 0) return false;
  const auto word = [&](int at) {
    return (std::uint32_t{tail[at]} << 24) | (std::uint32_t{tail[at + 1]} << 16) |
           (std::uint32_t{tail[at + 2]} << 8) | std::uint32_t{tail[at + 3]};
  };
  const std::uint32_t name_size = word(0);
  if (name_size == 0 || name_size > 65536 || static_cast<std::streamoff>(name_size) > size - 17) return false;
  std::string name(name_size, '\0');
  in.seekg(size - 16 - static_cast<std::streamoff>(name_size));
  in.read(name.data(), static_cast<std::streamsize>(name_size));
  if (!in) return true;
  std::uint32_t checksum = 0;
  for (const char c : name) checksum += static_cast<unsigned char>(c);
  struct stat named;
  return checksum == word(4) && stat(name.c_str(), &named) == 0 && named.st_dev == super_journal.st_dev &&
         named.st_ino == super_journal.st_ino;
}

}  // namespace

int RemoveOrphanSuperJournals(const std::string& os_folder, std::string_view change_name) {
  const std::string prefix = std::string(change_name) + "-mj";
  std::error_code error;
  std::filesystem::directory_iterator entries(os_folder, error);
  if (error) return 0;
  int removed = 0;
  for (const std::filesystem::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0 || !entry.is_regular_file(error)) continue;
    std::vector<std::string> journals;
    if (!ListedJournals(entry.path(), journals)) continue;
    struct stat super_journal;
    if (stat(entry.path().c_str(), &super_journal) != 0) continue;
    bool needed = false;
    for (const std::string& journal : journals) needed = needed || JournalNeeds(journal, super_journal);
    if (!needed && unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace rt::table_detail
