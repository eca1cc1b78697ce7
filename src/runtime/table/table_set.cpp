// The run time's open tables and its current table.
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace rt {

// Each entry is its own heap object, so current_ can point at its table while open_ grows or drops
// others.
struct TableSet::Entry {
  std::string os_path;  // tables are the same when their OS paths are
  TableFile table;
};

// Defined here because destroying the owned entries needs the complete Entry.
TableSet::TableSet() = default;
TableSet::~TableSet() = default;

bool TableSet::Open(std::string_view path, std::string_view password) {
  auto entry = std::make_unique<Entry>();
  // Opened before the search below, so a failed open leaves the set and the current table as they
  // were.
  if (!entry->table.Open(path, password)) return false;
  entry->os_path = ToOsPath(path);
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if ((*it)->os_path == entry->os_path) {
      if (current_ == &(*it)->table) current_ = nullptr;
      open_.erase(it);
      break;
    }
  }
  // Taken before the move, which leaves `entry` null.
  current_ = &entry->table;
  open_.push_back(std::move(entry));
  return true;
}

void TableSet::Close() {
  for (auto it = open_.begin(); it != open_.end(); ++it) {
    if (&(*it)->table == current_) {
      open_.erase(it);
      break;
    }
  }
  // No other table takes over, even when some are still open.
  current_ = nullptr;
}

void TableSet::CloseAll() {
  open_.clear();
  current_ = nullptr;
}

bool TableSet::MakeCurrent(std::string_view path) {
  const std::string os_path = ToOsPath(path);
  for (const auto& entry : open_) {
    if (entry->os_path == os_path) {
      current_ = &entry->table;
      return true;
    }
  }
  // An unknown path keeps the current table.
  return false;
}

TableFile& TableSet::Current() { return current_ != nullptr ? *current_ : none_; }

int TableSet::OpenCount() const { return static_cast<int>(open_.size()); }

TableSet& Tables() {
  static TableSet tables;
  return tables;
}

}  // namespace rt
