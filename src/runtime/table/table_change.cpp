// Changes across several table files: one SQLite connection with the tables attached, committed
// through SQLite's super-journal.
#include "runtime/table/table_change.h"

#include <sys/stat.h>

#include <set>

#include "runtime/files/files.h"
#include "runtime/table/table_impl.h"
#include "runtime/table/table_super_journal.h"

namespace rt {

using table_detail::Exec;
using table_detail::Fail;

namespace {

// Why a file cannot join a change, or "" when it can.
std::string HeldHere(const std::string& os_path) {
  for (const TableFile::Impl* t : table_detail::OpenHandlesOf(os_path)) {
    if (t->change != nullptr) return "表文件已在另一个修改中";
    if (t->in_transaction) return "表文件有没有结束的写入组";
  }
  return {};
}

}  // namespace

struct TableChange::Impl {
  table_detail::ChangeLink link;
  std::vector<std::unique_ptr<TableFile>> tables;
  TableFile none;

  // Closes the tables and the connection (which rolls back whatever is still open).
  void End() {
    for (auto& table : tables) table->impl_->CloseDb();
    link.members.clear();
    sqlite3_close_v2(link.db);
    link.db = nullptr;
    link.failed = false;
  }

  void ReleaseReads() {
    for (TableFile::Impl* t : link.members) {
      t->ReleaseScan();
      t->NotifyOthers();
    }
  }
};

TableChange::TableChange() : impl_(std::make_unique<Impl>()) {}

TableChange::~TableChange() {
  if (IsOpen()) Rollback();
}

bool TableChange::IsOpen() const { return impl_->link.db != nullptr; }

bool TableChange::Open(const std::vector<File>& files) {
  table_detail::ClearLastError();
  Impl& c = *impl_;
  if (IsOpen()) return Fail("修改已经开始");
  if (files.empty()) return Fail("修改中没有表文件");
  if (files.size() > static_cast<std::size_t>(kMaxTables)) {
    return Fail("一个修改最多包含" + std::to_string(kMaxTables) + "个表文件");
  }
  std::set<std::pair<dev_t, ino_t>> seen;
  std::vector<std::string> os_paths;
  for (const File& file : files) {
    os_paths.push_back(ToOsPath(file.path));
    struct stat st;
    if (stat(os_paths.back().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Fail("表文件不存在");
    if (!seen.insert({st.st_dev, st.st_ino}).second) return Fail("表文件在修改中出现两次");
    const std::string held = HeldHere(os_paths.back());
    if (!held.empty()) return Fail(held);
  }
  c.tables.clear();
  // What killed changes left beside any of these tables and no journal needs any more goes first.
  std::set<std::string> folders;
  for (const std::string& os_path : os_paths) folders.insert(table_detail::OsFolderOf(os_path));
  for (const std::string& folder : folders)
    table_detail::RemoveOrphanSuperJournals(folder, table_detail::kChangeFileName);
  const std::string main_path = table_detail::OsFolderOf(os_paths[0]) + "/" + table_detail::kChangeFileName;
  int rc =
      table_detail::OpenConnection(main_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, {}, &c.link.db);
  if (rc != SQLITE_OK) {
    const std::string text = table_detail::FailureText(rc, c.link.db);
    c.End();
    return Fail(text);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    c.tables.push_back(std::make_unique<TableFile>());
    TableFile::Impl& t = *c.tables.back()->impl_;
    std::string alias = "t";
    alias += std::to_string(i + 1);
    if (!t.OpenInChange(c.link, std::move(alias), files[i].path, files[i].password)) {
      c.End();
      return false;
    }
    c.link.members.push_back(&t);
  }
  // Deferred: each file is locked for writing by its first write.
  rc = Exec(c.link.db, "BEGIN");
  if (rc != SQLITE_OK) {
    const std::string text = table_detail::FailureText(rc, c.link.db);
    c.End();
    return Fail(text);
  }
  table_detail::ClearLastError();
  return true;
}

TableFile& TableChange::Table(std::string_view path) {
  const std::string os_path = ToOsPath(path);
  for (const TableFile::Impl* t : impl_->link.members) {
    if (t->os_path == os_path) return *t->owner;
  }
  return impl_->none;
}

bool TableChange::Commit() {
  const table_detail::EarlierReason earlier;
  Impl& c = *impl_;
  if (!IsOpen()) return Fail("没有进行中的修改");
  if (c.link.failed) {
    c.End();
    return Fail("表文件的修改已经失败，全部撤销");
  }
  // Readers of these files in this process let go, so that the commit can take its locks.
  c.ReleaseReads();
  const int rc = Exec(c.link.db, "COMMIT");
  if (rc != SQLITE_OK) {
    const std::string text = table_detail::FailureText(rc, c.link.db);
    if (!sqlite3_get_autocommit(c.link.db)) Exec(c.link.db, "ROLLBACK");
    c.End();
    return Fail(text);
  }
  // Other handles re-read the record counts.
  c.ReleaseReads();
  c.End();
  return true;
}

bool TableChange::Rollback() {
  Impl& c = *impl_;
  if (!IsOpen()) return Fail("没有进行中的修改");
  c.ReleaseReads();
  const int rc = sqlite3_get_autocommit(c.link.db) ? SQLITE_OK : Exec(c.link.db, "ROLLBACK");
  const std::string text = rc == SQLITE_OK ? std::string() : table_detail::FailureText(rc, c.link.db);
  // Closing the connection rolls back what a refused ROLLBACK left.
  c.End();
  return rc == SQLITE_OK || Fail(text);
}

}  // namespace rt
