// Changes across several table files: one SQLite connection with the tables attached, committed
// through SQLite's super-journal.
#include "runtime/table/table_change.h"

#include <sys/stat.h>

#include <set>

#include "runtime/files/files.h"
#include "runtime/table/table_impl.h"
#include "runtime/table/table_moves.h"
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
  // The journal of the moves, and its outcome table among the tables, for a change that moves.
  std::unique_ptr<table_detail::MoveJournal> moves;
  std::string outcome;

  // Keeps or undoes the moves once the tables are closed; false when a step could not be finished.
  bool EndMoves(bool committed) {
    if (!moves) return true;
    const bool ended = moves->End(committed);
    moves.reset();
    outcome.clear();
    return ended;
  }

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

bool TableChange::Open(const std::vector<File>& files, std::string_view journal_folder) {
  table_detail::ClearLastError();
  if (IsOpen()) return Fail("修改已经开始");
  if (files.size() >= static_cast<std::size_t>(kMaxTables))
    return Fail("一个移动文件的修改最多包含" + std::to_string(kMaxTables - 1) + "个表文件");
  if (!table_detail::FinishMoveJournals(journal_folder,
                                        files.empty() ? std::string_view() : files.front().password))
    return false;
  auto moves = std::make_unique<table_detail::MoveJournal>();
  std::vector<std::string> paths;
  for (const File& file : files) paths.push_back(file.path);
  if (!moves->Begin(journal_folder, paths)) return false;
  const std::string outcome = moves->OutcomePath();
  std::vector<File> all = files;
  all.push_back({outcome, {}});
  if (!Open(all)) {
    const std::string reason = TableLastError();
    moves->End(false);
    return Fail(reason);
  }
  impl_->moves = std::move(moves);
  impl_->outcome = outcome;
  return true;
}

namespace {

// A table about to be moved has no journal of a killed write beside it: opening it once plays
// that back.
bool SettleBeforeMove(std::string_view path, std::string_view password) {
  const std::string journal = std::string(path) + "-journal";
  if (!FileExists(journal)) return true;
  TableFile table;
  if (table.Open(path, password)) table.Close();
  return !FileExists(journal) || Fail("表文件有未完成的写入，不能移动：" + std::string(path));
}

}  // namespace

bool TableChange::MovePath(std::string_view from, std::string_view to) {
  if (!IsOpen() || !impl_->moves) return Fail("修改没有移动文件的日志");
  return impl_->moves->Move(from, to);
}

bool TableChange::SetAside(std::string_view path) {
  if (!IsOpen() || !impl_->moves) return Fail("修改没有移动文件的日志");
  return impl_->moves->SetAside(path);
}

bool TableChange::MoveTable(std::string_view from, std::string_view to, std::string_view password) {
  if (!IsOpen() || !impl_->moves) return Fail("修改没有移动文件的日志");
  if (!SettleBeforeMove(from, password) || !impl_->moves->Move(from, to)) return false;
  const std::string memo = MemoCompanionPath(from);
  return !FileExists(memo) || impl_->moves->Move(memo, MemoCompanionPath(to));
}

bool TableChange::SetTableAside(std::string_view path, std::string_view password) {
  if (!IsOpen() || !impl_->moves) return Fail("修改没有移动文件的日志");
  if (!SettleBeforeMove(path, password) || !impl_->moves->SetAside(path)) return false;
  const std::string memo = MemoCompanionPath(path);
  return !FileExists(memo) || impl_->moves->SetAside(memo);
}

bool TableChange::Build(const std::vector<std::string>& paths, const std::function<bool()>& make) {
  if (!IsOpen() || !impl_->moves) return Fail("修改没有移动文件的日志");
  return impl_->moves->Build(paths, make);
}

bool FinishTableChanges(std::string_view journal_folder, std::string_view password, bool* foreign_journal) {
  table_detail::ClearLastError();
  if (foreign_journal != nullptr) *foreign_journal = false;
  return table_detail::FinishMoveJournals(journal_folder, password, foreign_journal);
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
  if (c.link.failed || (c.moves && c.moves->Spoilt())) {
    c.End();
    c.EndMoves(false);
    return Fail("表文件的修改已经失败，全部撤销");
  }
  // The outcome table's record commits with the tables: it tells whoever finishes the moves.
  if (c.moves && !Table(c.outcome).Append({1})) {
    const std::string text = TableLastError();
    Rollback();
    return Fail(text);
  }
  // Readers of these files in this process let go, so that the commit can take its locks.
  c.ReleaseReads();
  const int rc = Exec(c.link.db, "COMMIT");
  if (rc != SQLITE_OK) {
    const std::string text = table_detail::FailureText(rc, c.link.db);
    if (!sqlite3_get_autocommit(c.link.db)) Exec(c.link.db, "ROLLBACK");
    c.End();
    // A commit that reports a failure after its decisive step has still committed.
    const bool committed = c.moves && c.moves->Committed();
    c.EndMoves(committed);
    return committed || Fail(text);
  }
  // Other handles re-read the record counts.
  c.ReleaseReads();
  c.End();
  // What cannot be removed now, the next start removes: the change has committed.
  c.EndMoves(true);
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
  if (!c.EndMoves(false)) return false;
  return rc == SQLITE_OK || Fail(text);
}

}  // namespace rt
