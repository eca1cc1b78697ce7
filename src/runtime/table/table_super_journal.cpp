#include "runtime/table/table_super_journal.h"

#include <sys/stat.h>
#include <unistd.h>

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
    bool named = false;
    for (const std::string& journal : journals) {
      struct stat st;
      named = named || lstat(journal.c_str(), &st) == 0;
    }
    if (!named && unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace rt::table_detail
