// Piece indexes: every piece of a field that lists several codes, with its record, kept in the
// table file beside the records ("px_c<s>") once a caller asks for them, and in step with every
// write from then on.
#include <algorithm>
#include <set>

#include "runtime/table/table_impl.h"
#include "runtime/table/table_keys.h"
#include "runtime/text/text.h"

namespace rt {

using table_detail::Exec;
using table_detail::Stmt;

namespace {

std::vector<PieceKey>& Pieces() {
  // A goods item's article codes, one per cell of its colour × size matrix: rows apart by "&",
  // cells by "!".
  static std::vector<PieceKey> keys = {{"总条码", {"&", "!"}}};
  return keys;
}

}  // namespace

const std::vector<PieceKey>& PieceKeys() { return Pieces(); }

std::vector<std::string> PiecesOf(std::string_view text, const std::vector<std::string>& separators) {
  std::vector<std::string> parts{std::string(text)};
  for (const std::string& separator : separators) {
    std::vector<std::string> split;
    for (const std::string& part : parts)
      for (std::string& piece : Split(part, separator)) split.push_back(std::move(piece));
    parts = std::move(split);
  }
  std::set<std::string> pieces;
  for (const std::string& part : parts) {
    std::string piece = Trim(part);
    if (!piece.empty()) pieces.insert(std::move(piece));
  }
  return {pieces.begin(), pieces.end()};
}

namespace table_detail {

std::string PieceTableName(int s) { return "px_" + ColumnName(s); }

std::string PieceTableSql(std::string_view qualified_name) {
  return "CREATE TABLE " + std::string(qualified_name) +
         " (piece BLOB NOT NULL, rid INTEGER NOT NULL, PRIMARY KEY (piece, rid)) WITHOUT ROWID";
}

}  // namespace table_detail

const std::vector<std::string>* TableFile::Impl::PieceSeparators(int s) const {
  for (const PieceKey& key : Pieces())
    if (key.field == fields[static_cast<std::size_t>(s) - 1].name) return &key.separators;
  return nullptr;
}

std::vector<int> TableFile::Impl::PieceColumns() const {
  std::vector<int> out;
  for (const std::string& name : key_indexes) {
    if (name.rfind("px_c", 0) != 0) continue;
    const int s = std::atoi(name.c_str() + 4);
    if (s >= 1 && s <= static_cast<int>(fields.size())) out.push_back(s);
  }
  return out;
}

bool TableFile::Impl::KeepsPieces(int s) const {
  const std::vector<int> columns = PieceColumns();
  return std::find(columns.begin(), columns.end(), s) != columns.end();
}

int TableFile::Impl::RefreshPieces(std::int64_t first, std::int64_t last) {
  for (const int s : PieceColumns()) {
    const std::vector<std::string>* separators = PieceSeparators(s);
    if (separators == nullptr) continue;
    const std::string table = Qualified(table_detail::PieceTableName(s).c_str());
    Stmt remove(db, "DELETE FROM " + table + " WHERE rid BETWEEN ? AND ?");
    if (!remove) return sqlite3_errcode(db);
    sqlite3_bind_int64(remove.get(), 1, first);
    sqlite3_bind_int64(remove.get(), 2, last);
    int rc = sqlite3_step(remove.get());
    if (rc != SQLITE_DONE) return rc;
    Stmt read(db, "SELECT rid, " + table_detail::ColumnName(s) + " FROM " + Qualified("records") +
                      " WHERE rid BETWEEN ? AND ? ORDER BY rid");
    Stmt insert(db, "INSERT INTO " + table + " (piece, rid) VALUES (?, ?)");
    if (!read || !insert) return sqlite3_errcode(db);
    sqlite3_bind_int64(read.get(), 1, first);
    sqlite3_bind_int64(read.get(), 2, last);
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
      const std::int64_t rid = sqlite3_column_int64(read.get(), 0);
      for (const std::string& piece : PiecesOf(table_detail::ColumnBytes(read.get(), 1), *separators)) {
        table_detail::BindBlob(insert.get(), 1, piece);
        sqlite3_bind_int64(insert.get(), 2, rid);
        const int step = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        if (step != SQLITE_DONE) return step;
      }
    }
    if (rc != SQLITE_DONE) return rc;
  }
  return SQLITE_OK;
}

int TableFile::Impl::RenumberPieces(std::int64_t first) {
  if (PieceColumns().empty()) return SQLITE_OK;
  // The records that stay above the first removed one, numbered as the purge will number them.
  const std::string records = Qualified("records");
  std::string sql =
      "CREATE TEMP TABLE piece_map (new INTEGER PRIMARY KEY, old INTEGER NOT NULL UNIQUE);"
      "INSERT INTO piece_map (old) SELECT rid FROM " +
      records + " WHERE rid > " + std::to_string(first) + " AND del = 0 ORDER BY rid;";
  for (const int s : PieceColumns()) {
    const std::string table = Qualified(table_detail::PieceTableName(s).c_str());
    // Through negative numbers, so that no two entries of one piece ever share a number.
    sql += "DELETE FROM " + table + " WHERE rid IN (SELECT rid FROM " + records + " WHERE del <> 0);" +
           "UPDATE " + table + " SET rid = -(" + std::to_string(first - 1) +
           " + (SELECT new FROM piece_map WHERE old = rid)) WHERE rid > " + std::to_string(first) + ";" +
           "UPDATE " + table + " SET rid = -rid WHERE rid < 0;";
  }
  sql += "DROP TABLE temp.piece_map;";
  const int rc = Exec(db, sql.c_str());
  if (rc != SQLITE_OK) Exec(db, "DROP TABLE IF EXISTS temp.piece_map");
  return rc;
}

int TableFile::Impl::ClearPieces() {
  for (const int s : PieceColumns()) {
    const int rc = Exec(db, ("DELETE FROM " + Qualified(table_detail::PieceTableName(s).c_str())).c_str());
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

bool TableFile::Impl::CheckPieces() {
  for (const int s : PieceColumns()) {
    const std::vector<std::string>* separators = PieceSeparators(s);
    std::set<std::pair<std::string, std::int64_t>> expected, stored;
    if (separators != nullptr) {
      Stmt read(db, "SELECT rid, " + table_detail::ColumnName(s) + " FROM " + Qualified("records"));
      int rc = read ? SQLITE_OK : sqlite3_errcode(db);
      while (rc == SQLITE_OK && (rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        rc = SQLITE_OK;
        for (std::string& piece : PiecesOf(table_detail::ColumnBytes(read.get(), 1), *separators))
          expected.emplace(std::move(piece), sqlite3_column_int64(read.get(), 0));
      }
      if (rc != SQLITE_DONE) return FailRc(rc);
    }
    Stmt list(db, "SELECT piece, rid FROM " + Qualified(table_detail::PieceTableName(s).c_str()));
    int rc = list ? SQLITE_OK : sqlite3_errcode(db);
    while (rc == SQLITE_OK && (rc = sqlite3_step(list.get())) == SQLITE_ROW) {
      rc = SQLITE_OK;
      stored.emplace(std::string(table_detail::ColumnBytes(list.get(), 0)),
                     sqlite3_column_int64(list.get(), 1));
    }
    if (rc != SQLITE_DONE) return FailRc(rc);
    if (stored != expected) return Fail("表文件已损坏（" + fields[s - 1].name + "的索引）");
  }
  return true;
}

bool TableFile::KeepPieces(FieldRef field) {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  const int s = t.ColumnOf(field);
  if (s == 0) return false;
  if (t.PieceSeparators(s) == nullptr) return t.Fail("字段没有分段索引：" + t.fields[s - 1].name);
  if (t.KeepsPieces(s)) return true;
  // Made in a step of its own: inside a write group or a change, a rollback would take it back
  // while the handles counted on it.
  if (t.in_transaction || t.change != nullptr) return t.Fail("表文件正在写入，不能建立索引");
  if (!t.BeforeWrite()) return false;
  const std::string name = table_detail::PieceTableName(s);
  int rc = Exec(t.db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return t.FailRc(rc);
  rc = Exec(t.db, table_detail::PieceTableSql(t.Qualified(name.c_str())).c_str());
  if (rc == SQLITE_OK) {
    t.key_indexes.push_back(name);
    rc = t.RefreshPieces(1, t.Count());
    t.key_indexes.pop_back();
  }
  if (rc == SQLITE_OK) rc = Exec(t.db, "COMMIT");
  if (rc != SQLITE_OK) {
    Exec(t.db, "ROLLBACK");
    return t.FailRc(rc);
  }
  // Every handle of the file in this process keeps the pieces in step from now on.
  for (TableFile::Impl* handle : table_detail::OpenHandlesOf(t.os_path))
    if (std::find(handle->key_indexes.begin(), handle->key_indexes.end(), name) == handle->key_indexes.end())
      handle->key_indexes.push_back(name);
  return true;
}

bool TableFile::Impl::RenameKeepingPieces(int s, std::string_view new_name) {
  const std::vector<std::string>* kept = KeepsPieces(s) ? PieceSeparators(s) : nullptr;
  const std::vector<std::string>* renamed = nullptr;
  for (const PieceKey& key : Pieces())
    if (key.field == new_name) renamed = &key.separators;
  // Pieces kept under a name that lists codes no longer would be pieces no write keeps or checks.
  const bool drop = kept != nullptr && (renamed == nullptr || *renamed != *kept);
  const std::string name = table_detail::PieceTableName(s);
  // Inside a write group or a change, a rollback would bring the piece table back while the
  // handles had let go of it.
  if (drop && (in_transaction || change != nullptr))
    return Fail("表文件正在写入，不能改名带索引的字段：" + fields[s - 1].name);
  table_detail::Savepoint step(*this);
  if (step.rc() != SQLITE_OK) return FailRc(step.rc());
  Stmt update(db, "UPDATE " + Qualified("fields") + " SET name = ? WHERE pos = ?");
  if (!update) return FailRc(sqlite3_errcode(db));
  table_detail::BindBlob(update.get(), 1, new_name);
  sqlite3_bind_int(update.get(), 2, s);
  int rc = sqlite3_step(update.get());
  if (rc != SQLITE_DONE) return FailRc(rc);
  update = Stmt();
  if (drop && (rc = Exec(db, ("DROP TABLE " + Qualified(name.c_str())).c_str())) != SQLITE_OK)
    return FailRc(rc);
  if ((rc = step.Release()) != SQLITE_OK) return FailRc(rc);
  fields[static_cast<std::size_t>(s) - 1].name = std::string(new_name);
  if (drop) std::erase(key_indexes, name);
  return true;
}

}  // namespace rt
