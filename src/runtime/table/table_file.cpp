// Opening and closing tables, the cursor and reading fields.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "runtime/files/file_changes.h"
#include "runtime/files/files.h"
#include "runtime/files/staged_writes.h"
#include "runtime/table/table_impl.h"
#include "runtime/table/table_key.h"
#include "runtime/table/table_observers.h"
#include "runtime/text/text.h"

namespace rt {

using table_detail::Stmt;

namespace {

// The text holds NUL bytes after its fifth character, so its length has to come from sizeof less
// the literal's own terminator; strlen would stop at 5.
constexpr char kMemoHeader[] = "TEDT\x01\0\0\0memo data is kept in the .edb file\n";

// Every open handle of this process by file identity, so writers can tell the others. Never
// destroyed: tables held by static objects (the run time's TableSet) close after it would be.
std::multimap<std::pair<dev_t, ino_t>, TableFile::Impl*>& OpenHandles() {
  static auto* handles = new std::multimap<std::pair<dev_t, ino_t>, TableFile::Impl*>();
  return *handles;
}

// Searches by pointer, not by file identity, and does nothing when the handle is not listed.
// CloseDb relies on that: an open that fails in Load is closed before it was registered.
void Unregister(TableFile::Impl* t) {
  auto& handles = OpenHandles();
  for (auto it = handles.begin(); it != handles.end(); ++it) {
    if (it->second == t) {
      handles.erase(it);
      return;
    }
  }
}

// Whether a change across files or a write group of this process is open: asked only by a test
// that watches the files layer's changes.
bool TableWorkOpen() {
  for (const auto& [identity, t] : OpenHandles())
    if (t->in_transaction || t->change != nullptr) return true;
  return false;
}
// The constant exists for the call: the comma expression installs the probe while the statics are
// initialised, then yields true.
const bool kTableWorkProbeSet = (SetOpenTableWorkProbe(&TableWorkOpen), true);

// Calls f on the process's other handles of the same file, matched by device and inode, so handles
// opened under different paths still find each other. f must not open or close a table: erasing
// the entry in hand would invalidate the iterator.
template <typename F>
void ForOthers(const TableFile::Impl* t, F f) {
  auto [first, last] = OpenHandles().equal_range({t->dev, t->ino});
  for (auto it = first; it != last; ++it) {
    if (it->second != t) f(*it->second);
  }
}

}  // namespace

namespace table_detail {

// A file shorter than 4096 bytes is no failure: out is cut to what was read and the result is
// still true, so callers check the length themselves.
bool ReadFirstPage(const std::string& os_path, std::string& out) {
  std::FILE* f = std::fopen(os_path.c_str(), "rb");
  if (f == nullptr) return false;
  out.resize(4096);
  out.resize(std::fread(out.data(), 1, out.size(), f));
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// Goes through stat, so a link or another spelling of the path finds the same handles. A path that
// cannot be looked up gives an empty list.
std::vector<TableFile::Impl*> OpenHandlesOf(const std::string& os_path) {
  std::vector<TableFile::Impl*> out;
  struct stat st;
  if (stat(os_path.c_str(), &st) != 0) return out;
  auto [first, last] = OpenHandles().equal_range({st.st_dev, st.st_ino});
  for (auto it = first; it != last; ++it) out.push_back(it->second);
  return out;
}

// The slash keeps siblings apart: for "/d/tab", a table at "/d/tab/x.edb" counts but
// "/d/table.edb" does not. The last line adds a file that is open under some other path, which
// comparing names would miss.
bool OpenAtOrBelow(const std::string& os_path) {
  const std::string below = os_path + "/";
  for (const auto& [identity, t] : OpenHandles())
    if (t->os_path == os_path || t->os_path.starts_with(below)) return true;
  return !OpenHandlesOf(os_path).empty();
}

bool OpenElsewhere(const std::string& os_path, const TableFile::Impl* except) {
  for (const TableFile::Impl* t : OpenHandlesOf(os_path)) {
    if (t != except) return true;
  }
  return false;
}

// "t.edb" gives ".", "/t.edb" gives "/" and "/d/t.edb" gives "/d".
std::string OsFolderOf(const std::string& os_path) {
  const std::size_t slash = os_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : os_path.substr(0, slash);
}

bool WriteMemoCompanion(std::string_view table_path) {
  return WriteFileBytes(MemoCompanionPath(table_path), std::string_view(kMemoHeader, sizeof kMemoHeader - 1));
}

}  // namespace table_detail

std::string MemoCompanionPath(std::string_view table_path) {
  const std::size_t n = table_path.size();
  // The extension is matched in any case but replaced in lower case: "A.EDB" gives "A.edt", while
  // "a.dat" gives "a.dat.edt". In GBK the second byte of a character is 0x40 or higher, so this
  // dot cannot be half of one.
  if (n >= 4 && table_path[n - 4] == '.' && EqualsIgnoreCase(table_path.substr(n - 3), "edb")) {
    return std::string(table_path.substr(0, n - 3)) + "edt";
  }
  return std::string(table_path) + ".edt";
}

bool TableFile::Impl::Fail(std::string text) const {
  table_detail::SetLastError(std::move(text));
  return false;
}

// Needs the connection for its text, so it has to run before CloseDb, which clears both db and
// change.
bool TableFile::Impl::FailRc(int rc) const {
  // After some I/O errors SQLite rolls the whole transaction back by itself; a change must not go
  // on writing outside it.
  if (change != nullptr && db != nullptr && sqlite3_get_autocommit(db)) change->failed = true;
  return Fail(table_detail::FailureText(rc, db));
}

bool TableFile::Impl::RequireOpen() const { return IsOpen() || Fail("没有打开的表"); }

namespace {

TableOpenedObserver& OpenedObserver() {
  static TableOpenedObserver observer;
  return observer;
}

}  // namespace

void SetTableOpenedObserverForTest(TableOpenedObserver observer) { OpenedObserver() = std::move(observer); }

// The part of opening that both Open and OpenInChange need before any connection is touched: it
// sets the paths, the file's stamp and first page, the key and the page size. The observer is told
// first, so it also hears of opens that fail.
bool TableFile::Impl::Locate(std::string_view gbk_path, std::string_view password) {
  if (OpenedObserver()) OpenedObserver()(gbk_path);
  path = std::string(gbk_path);
  os_path = ToOsPath(gbk_path);
  if (!table_detail::StampOf(os_path, located)) return Fail("表文件不存在");
  // The comparison below covers 16 bytes, the literal's 15 characters and its terminating NUL, so
  // a shorter file has to be refused before it.
  if (!table_detail::ReadFirstPage(os_path, located_head) || located_head.size() < 16)
    return Fail("不是表文件");
  // A plain file shows SQLite's header; an encrypted one starts with its random salt.
  const bool plain = std::memcmp(located_head.data(), "SQLite format 3", 16) == 0;
  if (plain && !password.empty()) return Fail("密码错误，表文件没有密码");
  if (!plain && password.empty()) return Fail("打开表文件失败，密码错误或文件已损坏");
  key = table_detail::KeyForPassword(password);
  page_size = table_detail::kPageSize;
  return true;
}

// Connect's result goes to Load, which turns a failure into the reason and closes again.
// SQLITE_NOTADB with a key in hand means the file did not decrypt with it, so the older way of
// opening is tried before giving up.
bool TableFile::Impl::Open(std::string_view gbk_path, std::string_view password) {
  CloseDb();
  if (!Locate(gbk_path, password)) return false;
  const int rc = Connect(key, page_size);
  if (rc == SQLITE_NOTADB && !key.empty()) return OpenLegacy(password);
  if (!Load(rc)) return false;
  EnsureKeyIndexes();
  return true;
}

bool TableFile::Impl::OpenInChange(table_detail::ChangeLink& link, std::string alias,
                                   std::string_view gbk_path, std::string_view password) {
  CloseDb();
  if (!Locate(gbk_path, password)) return false;
  db = link.db;
  // Set before the attach: from here a failure can mark the change as failed in FailRc, and
  // CloseDb leaves the borrowed connection open.
  change = &link;
  schema = std::move(alias);
  // Each later step runs only while rc is still SQLITE_OK, so Load receives the first failure and
  // reports that one.
  int rc = table_detail::AttachFile(db, os_path, schema, key);
  if (rc == SQLITE_NOTADB && !key.empty()) rc = AttachLegacy(password);
  // The super-journal only joins files that keep a rollback journal and sync it (a staged file
  // is flushed with its folder instead).
  const bool staged = IsStagedPath(os_path);
  if (rc == SQLITE_OK)
    rc = table_detail::Exec(
        db, ("PRAGMA " + Qualified("journal_mode") + (staged ? " = MEMORY" : " = DELETE")).c_str());
  if (rc == SQLITE_OK)
    rc = table_detail::Exec(db,
                            ("PRAGMA " + Qualified("synchronous") + (staged ? " = OFF" : " = FULL")).c_str());
  return Load(rc);
}

// The second half of both opens, given the result of connecting. It checks the file's mark, its
// layout and then the program's demands, and registers the handle only when nothing can fail any
// more; each failure leaves the table closed with a reason set.
bool TableFile::Impl::Load(int rc) {
  const auto fail = [&](int code) {
    FailRc(code);
    CloseDb();
    return false;
  };
  if (rc != SQLITE_OK) return fail(rc);
  {
    Stmt s(db, "PRAGMA " + Qualified("application_id"));
    rc = s ? sqlite3_step(s.get()) : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return fail(rc);
    if (sqlite3_column_int64(s.get(), 0) != table_detail::kApplicationId) {
      // Released by hand because s lives until the end of the block, and sqlite3_close_v2 keeps a
      // connection alive while a statement of it remains.
      s = Stmt();
      CloseDb();
      return Fail("不是表文件");
    }
  }
  {
    Stmt s(db, "PRAGMA " + Qualified("user_version"));
    rc = s ? sqlite3_step(s.get()) : sqlite3_errcode(db);
    if (rc != SQLITE_ROW) return fail(rc);
    key_indexes_kept = (sqlite3_column_int64(s.get(), 0) & table_detail::kWithoutKeyIndexes) == 0;
  }
  int columns = 0;
  if (!ReuseVerified(columns)) {
    if (!CheckSchema(columns, &key_indexes)) {
      CloseDb();
      return false;
    }
    if ((rc = ReadFields(fields)) != SQLITE_OK) return fail(rc);
    // The column count found by CheckSchema and the rows of the field list describe the same thing
    // twice; a file where they differ is damaged.
    if (static_cast<int>(fields.size()) != columns) return fail(SQLITE_CORRUPT);
    if ((rc = LoadCount()) != SQLITE_OK) return fail(rc);
    // Reached only when schema, fields and count have all passed, so a damaged layout is not
    // remembered. The program's check comes afterwards: its refusal closes the table but says
    // nothing against the layout.
    RememberVerified(columns);
  }
  if (!FieldsAccepted()) {
    CloseDb();
    return false;
  }
  struct stat st;
  if (stat(os_path.c_str(), &st) != 0) return fail(SQLITE_CANTOPEN);
  dev = st.st_dev;
  ino = st.st_ino;
  // Registered last, after the final step that can fail, so writers that walk the map meet only
  // loaded tables. The identity stored here is the one ForOthers looks up later.
  OpenHandles().emplace(std::make_pair(dev, ino), this);
  // One slot more than there are fields: slot 0 is the deletion mark that IsDeleted reads, fields
  // start at 1. -1 means the scan does not select the column yet.
  scan_col.assign(fields.size() + 1, -1);
  cur = 1;
  // The companion is made again when only the .edb was copied back; a read-only folder is fine.
  if (!FileExists(MemoCompanionPath(path))) table_detail::WriteMemoCompanion(path);
  return true;
}

// Positions must run 1, 2, 3 without a gap: with two fields read, the next row has to say 3, and a
// 4 is corruption. The reason ValidFieldList gives is dropped, since a bad list in a file is
// reported as damage.
int TableFile::Impl::ReadFields(std::vector<FieldDesc>& out) {
  out.clear();
  Stmt list(db, "SELECT pos, name, type, length FROM " + Qualified("fields") + " ORDER BY pos");
  if (!list) return sqlite3_errcode(db);
  int rc;
  while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
    const int type = sqlite3_column_int(list.get(), 2);
    if (sqlite3_column_int64(list.get(), 0) != static_cast<std::int64_t>(out.size()) + 1 ||
        !IsFieldType(type))
      return SQLITE_CORRUPT;
    out.push_back({std::string(table_detail::ColumnBytes(list.get(), 1)), static_cast<FieldType>(type),
                   sqlite3_column_int(list.get(), 3)});
  }
  if (rc != SQLITE_DONE) return rc;
  std::string unused;
  return table_detail::ValidFieldList(out, unused) ? SQLITE_OK : SQLITE_CORRUPT;
}

// Does nothing when already closed. The statements go before the connection, and in a change,
// where the connection lives on, this is what releases them. The state returns to that of a new
// Impl so that it can be opened again, but path stays, and Path() still names the last table.
void TableFile::Impl::CloseDb() {
  if (db == nullptr) return;
  if (in_transaction) table_detail::Exec(db, "ROLLBACK");
  Unregister(this);
  scan = Stmt();
  insert = Stmt();
  updates.clear();
  // A table of a change leaves the connection to the change, which ends the transaction.
  if (change == nullptr) sqlite3_close_v2(db);
  db = nullptr;
  change = nullptr;
  written_in_change = false;
  schema = "main";
  fields.clear();
  scan_col.clear();
  projection.clear();
  indexes.clear();
  key_indexes.clear();
  key_indexes_kept = true;
  scan_rid = 0;
  count = 0;
  cur = 1;
  in_transaction = false;
}

// Gives the field's storage column, counted from 1, or 0 with the reason set; callers must test
// for 0 before they index fields with the result less one. Names are compared byte for byte, case
// included.
int TableFile::Impl::ColumnOf(const FieldRef& field) const {
  if (!RequireOpen()) return 0;
  if (!field.ByName()) {
    if (field.position() >= 1 && field.position() <= static_cast<int>(fields.size())) return field.position();
    Fail("字段序号超出范围：" + std::to_string(field.position()));
    return 0;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == field.name()) return static_cast<int>(i) + 1;
  }
  Fail("字段不存在：" + std::string(field.name()));
  return 0;
}

// Records are numbered from 1 without gaps, so the highest number is the count: 1 to 5 gives 5,
// while a lowest number of 2 is corruption. On failure count_stale is left as it was, so a count
// marked stale is tried again at the next call.
int TableFile::Impl::LoadCount() {
  ReleaseScan();
  // Both ends of the numbering cost a lookup each; a gap inside shows where it is met.
  Stmt s(db, "SELECT (SELECT min(rid) FROM " + Qualified("records") + "), (SELECT max(rid) FROM " +
                 Qualified("records") + ")");
  const int rc = s ? sqlite3_step(s.get()) : sqlite3_errcode(db);
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
  const std::int64_t first = sqlite3_column_int64(s.get(), 0);
  const std::int64_t last = sqlite3_column_int64(s.get(), 1);
  // A NULL reads as 0 through sqlite3_column_int64, so the column's type has to tell an empty
  // table from a record numbered 0.
  const bool empty = sqlite3_column_type(s.get(), 1) == SQLITE_NULL;
  if (!empty && (first != 1 || last > table_detail::kMaxRecords)) return SQLITE_CORRUPT;
  count = empty ? 0 : last;
  count_stale = false;
  return SQLITE_OK;
}

// Another handle's write only marks the count stale; the query is paid for here, when somebody
// asks. A failure answers 0 with the reason set, so the table then looks empty.
std::int64_t TableFile::Impl::Count() {
  if (count_stale) {
    const int rc = LoadCount();
    if (rc != SQLITE_OK) {
      FailRc(rc);
      return 0;
    }
  }
  return count;
}

// Only the position is given up: the prepared statement, its columns and cur remain, and the next
// Row() seeks cur again. 0 can mean "on no record" because record numbers start at 1.
void TableFile::Impl::ReleaseScan() {
  scan.Reset();
  scan_rid = 0;
}

void TableFile::Impl::NotifyOthers() {
  ForOthers(this, [](TableFile::Impl& other) {
    other.ReleaseScan();
    other.count_stale = true;
  });
}

// Has to come before a write. The refusals stand first, so a refused write disturbs no scan and no
// count; after them the handles of this file let go of their open reads and the others will count
// again.
bool TableFile::Impl::BeforeWrite() {
  // A change whose transaction SQLite has ended would write outside it.
  if (change != nullptr && sqlite3_get_autocommit(db)) change->failed = true;
  if (change != nullptr && change->failed) return Fail("表文件的修改已经失败，只能撤销");
  if (HeldByOtherChange()) return Fail("表文件正在一个修改中，不能另外写入");
  written_in_change = change != nullptr;
  ReleaseScan();
  NotifyOthers();
  return true;
}

bool TableFile::Impl::OthersOpen() const {
  bool any = false;
  ForOthers(this, [&](TableFile::Impl&) { any = true; });
  return any;
}

bool TableFile::Impl::HeldByOtherChange() const {
  bool held = false;
  ForOthers(this, [&](TableFile::Impl& other) {
    // Handles of one change share the same link and do not block each other. A handle outside any
    // change has a null link, so any change holding the file blocks it.
    held = held || (other.change != nullptr && other.change != change);
  });
  return held;
}

// Gives a statement standing on the current record and, in col, where storage column s is in it.
// Columns join the SELECT when first read: after fields 3 and 5 it selects rid and those two, with
// scan_col[3] = 1 and scan_col[5] = 2. The statement belongs to the scan, so the row holds only
// until the scan moves or is reset.
sqlite3_stmt* TableFile::Impl::Row(int s, int& col) {
  // While a probe is set, its row is the record being read and the cursor is not consulted.
  if (probe != nullptr) {
    col = probe_first_col + s;
    return probe;
  }
  if (!RequireOpen()) return nullptr;
  if (cur < 1 || cur > Count()) {
    Fail("没有当前记录");
    return nullptr;
  }
  if (scan_col[s] < 0) {
    projection.push_back(s);
    std::string sql = "SELECT rid";
    for (std::size_t i = 0; i < projection.size(); ++i) {
      sql += ", " + table_detail::ColumnName(projection[i]);
      scan_col[projection[i]] = static_cast<int>(i) + 1;
    }
    // Open-ended on purpose: with ">=" in rid order, Next() can step this same statement to the
    // following record instead of seeking each one.
    const int rc = scan.Prepare(db, sql + " FROM " + Qualified("records") + " WHERE rid >= ? ORDER BY rid");
    scan_rid = 0;
    if (rc != SQLITE_OK) {
      projection.pop_back();
      scan_col[s] = -1;
      FailRc(rc);
      return nullptr;
    }
  }
  if (scan_rid != cur) {
    scan.Reset();
    sqlite3_bind_int64(scan.get(), 1, cur);
    const int rc = sqlite3_step(scan.get());
    // The query returns the next higher number when cur is missing, so the number has to be
    // compared: record 5 in place of 4 is reported as damage, not read as 4.
    if (rc != SQLITE_ROW || sqlite3_column_int64(scan.get(), 0) != cur) {
      ReleaseScan();
      FailRc(rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
      return nullptr;
    }
    scan_rid = cur;
  }
  col = scan_col[s];
  return scan.get();
}

// ---- TableFile: opening, structure, cursor, reads ----

TableFile::TableFile() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }
TableFile::~TableFile() = default;
// The Impl keeps its address, so its entry in OpenHandles stays valid and only the owner pointer
// needs changing. The object moved from has no Impl left and can only be assigned to or destroyed.
TableFile::TableFile(TableFile&& other) noexcept : impl_(std::move(other.impl_)) {
  if (impl_) impl_->owner = this;
}
TableFile& TableFile::operator=(TableFile&& other) noexcept {
  impl_ = std::move(other.impl_);
  if (impl_) impl_->owner = this;
  return *this;
}

bool TableFile::Open(std::string_view path, std::string_view password) {
  table_detail::ClearLastError();
  if (impl_->change != nullptr) return impl_->Fail("表文件属于一个修改，不能另外打开");
  if (!impl_->Open(path, password)) return false;
  // A way tried and left on the way to opening it (an older key) is no failure of the open.
  table_detail::ClearLastError();
  return true;
}
// In a change this does nothing: the connection and the transaction are the change's, and the
// table stays open.
void TableFile::Close() {
  if (impl_->change == nullptr) impl_->CloseDb();
}
bool TableFile::IsOpen() const { return impl_->IsOpen(); }
const std::string& TableFile::Path() const { return impl_->path; }

int TableFile::FieldCount() const { return static_cast<int>(impl_->fields.size()); }
std::string TableFile::FieldName(int n) const { return Field(n).name; }
// A number out of range, which on a closed table is every number, gives a nameless text field and
// sets no reason.
FieldDesc TableFile::Field(int n) const {
  if (n < 1 || n > FieldCount()) return {"", FieldType::Text, 0};
  return impl_->fields[n - 1];
}
const std::vector<FieldDesc>& TableFile::Fields() const { return impl_->fields; }

bool TableFile::RenameField(FieldRef field, std::string_view new_name) {
  const table_detail::EarlierReason earlier;
  const int s = impl_->ColumnOf(field);
  if (s == 0) return false;
  if (new_name.empty()) return impl_->Fail("字段名为空");
  for (int i = 1; i <= FieldCount(); ++i) {
    if (i != s && impl_->fields[i - 1].name == new_name)
      return impl_->Fail("字段名重复：" + std::string(new_name));
  }
  // Other handles keep their own list of fields, and NotifyOthers refreshes only their scans and
  // counts, so a rename must not happen beside them.
  if (impl_->OthersOpen()) return impl_->Fail("表文件正在使用");
  if (!impl_->BeforeWrite()) return false;
  return impl_->RenameKeepingPieces(s, new_name);
}

int TableFile::RecordCount() const { return impl_->RequireOpen() ? static_cast<int>(impl_->Count()) : 0; }

// On an empty table the cursor still goes to 1, which is then past the end, and the result is
// false.
bool TableFile::First() {
  const table_detail::EarlierReason earlier;
  if (!impl_->RequireOpen()) return false;
  impl_->cur = 1;
  return impl_->Count() > 0;
}

// If the scan stands on the current record it is stepped; otherwise only the number moves and the
// next read seeks it. With 3 records, Next() from 3 leaves the cursor at 4 and returns false, and
// further calls keep it there.
bool TableFile::Next() {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  const std::int64_t n = t.Count();
  if (t.cur > n) return false;
  if (t.scan_rid == t.cur) {
    // The cursor's statement stands on this record: step it, as a plain query would.
    const int rc = sqlite3_step(t.scan.get());
    if (rc == SQLITE_ROW) {
      const std::int64_t rid = sqlite3_column_int64(t.scan.get(), 0);
      if (rid == t.cur + 1) {
        t.scan_rid = t.cur = rid;
        return true;
      }
      // A gap in the numbering: the file is damaged; the cursor goes past the end.
      t.ReleaseScan();
      t.cur = n + 1;
      return t.FailRc(SQLITE_CORRUPT);
    }
    t.ReleaseScan();
    // SQLITE_DONE only means the scan has run out; the comparison with the count below decides
    // whether the table has ended too.
    if (rc != SQLITE_DONE) t.FailRc(rc);
  }
  ++t.cur;
  return t.cur <= n;
}

// A closed table counts as at its end, so a loop that runs until AtEnd() stops.
bool TableFile::AtEnd() const {
  if (impl_->probe != nullptr) return false;
  return !impl_->IsOpen() || impl_->cur > impl_->Count();
}

// SQLite keeps this setting with the connection, not in the file, so it is gone once the table is
// closed.
bool TableFile::SetPageCacheLimit(int kib) {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  if (kib < 1) return t.Fail("缓存大小无效：" + std::to_string(kib));
  // A negative cache size counts KiB rather than pages.
  const std::string sql = "PRAGMA " + t.Qualified("cache_size") + " = -" + std::to_string(kib);
  const int rc = table_detail::Exec(t.db, sql.c_str());
  return rc == SQLITE_OK || t.FailRc(rc);
}

int TableFile::RecordNumber() const {
  if (impl_->probe != nullptr) return static_cast<int>(impl_->probe_rid);
  return impl_->IsOpen() ? static_cast<int>(impl_->cur) : 0;
}

// Checks the range without reading the record, and a refused number leaves the cursor where it
// was.
bool TableFile::Goto(int n) {
  const table_detail::EarlierReason earlier;
  if (!impl_->RequireOpen()) return false;
  if (n < 1 || n > impl_->Count()) return impl_->Fail("记录号超出范围：" + std::to_string(n));
  impl_->cur = n;
  return true;
}

// Also false when there is no record to read; past the end Row() has then set the reason.
bool TableFile::IsDeleted() const {
  int col = 0;
  sqlite3_stmt* row = impl_->IsOpen() ? impl_->Row(0, col) : nullptr;
  return row != nullptr && sqlite3_column_int(row, col) != 0;
}

// s must be 1 or more, as it indexes fields less one. The reason names the record in hand, the
// probe's or the cursor's.
bool TableFile::Impl::NotANumberRead(sqlite3_stmt* row, int col, int s) const {
  if (!table_detail::ColumnNotANumber(row, col, fields[static_cast<std::size_t>(s) - 1].type)) return false;
  Fail(table_detail::NotANumberText(fields[static_cast<std::size_t>(s) - 1].name,
                                    probe != nullptr ? probe_rid : cur));
  return true;
}

// The failures differ in what they give: an unknown field an empty Value, no current record the
// blank of the field's type, a figure that is no number 0.0. Each leaves its reason.
Value TableFile::Read(FieldRef field) const {
  const int s = impl_->ColumnOf(field);
  if (s == 0) return {};
  const FieldType type = impl_->fields[s - 1].type;
  int col = 0;
  sqlite3_stmt* row = impl_->Row(s, col);
  if (row == nullptr) return BlankValue(type);
  if (impl_->NotANumberRead(row, col, s)) return Value(0.0);
  return table_detail::ColumnValue(row, col, type);
}

// Text, memo and byte fields are copied straight from the row, whose bytes last only until the
// scan moves; other types go through Read and so share its check for figures that are no number.
std::string TableFile::ReadText(FieldRef field) const {
  const int s = impl_->ColumnOf(field);
  if (s == 0) return {};
  const FieldType type = impl_->fields[s - 1].type;
  if (type != FieldType::Text && type != FieldType::Memo && type != FieldType::Bytes)
    return Read(field).ToText();
  int col = 0;
  sqlite3_stmt* row = impl_->Row(s, col);
  return row != nullptr ? std::string(table_detail::ColumnBytes(row, col)) : std::string();
}

// 0 is also the answer for an unknown field, for no current record and for a figure that is no
// number; only the reason left behind tells these from a stored 0.
double TableFile::ReadNumber(FieldRef field) const {
  const int s = impl_->ColumnOf(field);
  if (s == 0) return 0;
  int col = 0;
  sqlite3_stmt* row = impl_->Row(s, col);
  if (row == nullptr || impl_->NotANumberRead(row, col, s)) return 0;
  return table_detail::ColumnNumber(row, col, impl_->fields[s - 1].type);
}

std::int64_t TableFile::ReadInt(FieldRef field) const { return Read(field).ToInt(); }
bool TableFile::ReadLogical(FieldRef field) const { return Read(field).ToLogical(); }
DateTime TableFile::ReadDate(FieldRef field) const { return Read(field).ToDateTime(); }

}  // namespace rt
