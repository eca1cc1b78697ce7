#pragma once
// The state behind one TableFile (internal).
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/table/table_db.h"
#include "runtime/table/table_order.h"

namespace rt {

namespace table_detail {
struct ChangeLink;

// A file's identity with what a write or a replacement changes: size and modify and change times.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
// False when the path names no regular file.
bool StampOf(const std::string& os_path, FileStamp& out);
// The first 4 KB of a file as stored (less for a shorter file); false when it cannot be read.
bool ReadFirstPage(const std::string& os_path, std::string& out);
}  // namespace table_detail

struct TableFile::Impl {
  using Param = table_detail::Param;
  using Stmt = table_detail::Stmt;
  // Called for each visited row with the statement and the column of storage column 0 (the
  // deletion mark); storage column s is at that column + s. Returning false stops the visit.
  using RowVisitor = std::function<bool(sqlite3_stmt* row, int first_col, std::int64_t rid)>;

  ~Impl() { CloseDb(); }

  // table_file.cpp: opening, closing, cursor and reads.
  bool Open(std::string_view gbk_path, std::string_view password);
  // Opens the table as `alias` on the connection of a change across table files.
  bool OpenInChange(table_detail::ChangeLink& link, std::string alias, std::string_view gbk_path,
                    std::string_view password);
  void CloseDb();
  bool IsOpen() const { return db != nullptr; }
  bool Fail(std::string text) const;
  bool FailRc(int rc) const;
  bool RequireOpen() const;
  // Storage column of a field (1 … N), or 0 with the error set.
  int ColumnOf(const FieldRef& field) const;
  std::int64_t Count();
  int LoadCount();  // SQLite result code
  bool HasCurrent() { return probe != nullptr || (cur >= 1 && cur <= Count()); }
  // The statement whose row is the current record, and the column of storage column s in it;
  // null (with the error set) when there is no current record or it cannot be read.
  sqlite3_stmt* Row(int s, int& col);
  // True, with the engine's reason set, when storage column s of the current record (column `col`
  // of `row`) holds a figure that is no number: a read of one field then gives 0.
  bool NotANumberRead(sqlite3_stmt* row, int col, int s) const;
  // Lets go of the cursor's statement (and the read lock it holds).
  void ReleaseScan();
  // Before this handle writes: refuses when the write cannot be kept (the file is held by a change
  // across files, or this table's change has already failed); otherwise other handles of the same
  // file in this process let go of their statements and re-read the record count afterwards.
  bool BeforeWrite();
  void NotifyOthers();
  bool OthersOpen() const;
  // True when a change across files other than this handle's own holds the file.
  bool HeldByOtherChange() const;
  // The part of opening shared by both kinds: the file and its password, then the layout.
  bool Locate(std::string_view gbk_path, std::string_view password);
  bool Load(int connect_rc);
  // The field list as stored; SQLITE_CORRUPT when it is not one the engine writes.
  int ReadFields(std::vector<FieldDesc>& out);
  // "<schema>.<name>" for SQL naming a table of this file.
  std::string Qualified(const char* name) const { return schema + "." + name; }

  // table_convert.cpp: tables keyed or paged the old way open through a fallback and are
  // converted once. Connect opens the connection and reads the first page.
  int Connect(const std::string& with_key, int with_page_size);
  bool OpenLegacy(std::string_view password);
  int AttachLegacy(std::string_view password);
  // table_index_keys.cpp: makes the key indexes an older table lacks, all or none.
  void EnsureKeyIndexes();
  // True when storage column s is a field of a key or of an attached index file.
  bool IsIndexedColumn(int s) const;

  // table_code_index.cpp: the piece indexes the file keeps (px_c<s>, named in key_indexes).
  const std::vector<std::string>* PieceSeparators(int s) const;  // null for a field without pieces
  std::vector<int> PieceColumns() const;
  bool KeepsPieces(int s) const;
  // Makes the pieces of records first … last again from the records (SQLite result code).
  int RefreshPieces(std::int64_t first, std::int64_t last);
  // Before a purge from record `first` on: the pieces of marked records go, the others take the
  // numbers the purge gives their records.
  int RenumberPieces(std::int64_t first);
  int ClearPieces();
  // The pieces as stored are those of the records; false with the error set.
  bool CheckPieces();
  // Renames column s's field to `new_name` in the stored field list; a field that no longer lists
  // codes under its new name loses its piece table in the same step. False with the error set.
  bool RenameKeepingPieces(int s, std::string_view new_name);

  // table_check.cpp. True when the schema holds only the engine's own tables and indexes, exactly
  // as the engine makes them, so no trigger, view, virtual table or constraint of a crafted file
  // ever runs; `columns` is the number of field columns of the records table. It runs before
  // anything else of the file is read.
  // The engine's index names go to `indexes` when it is given.
  bool CheckSchema(int& columns, std::vector<std::string>* indexes = nullptr);
  // The layout, fields and record count a full check of this file, unchanged since, found in this
  // process (see table_check.cpp); true when they were taken over.
  bool ReuseVerified(int& columns);
  // Keeps what the open just checked, when the file is still as Locate found it.
  void RememberVerified(int columns);
  // Whether the installed fields check (table_fields_check.h) accepts the fields just loaded,
  // asked once per verified layout; false with its reason set.
  bool FieldsAccepted();
  // SQLite's integrity check and the engine's invariants; false with the error set.
  bool Check();

  // table_query.cpp: filters and visits.
  bool CompileFilter(const TableFilter& filter, std::string& where, std::vector<Param>& params) const;
  // table_terms.cpp: the clause of a term CompileFilter leaves to it (empty when it accepts all).
  // `seek`: the filter fixes the fields before this one in a key, so a number term is put as a
  // range an index can seek (an account's lines of a year), not as a test of every record.
  bool CompileMoreTerm(const TableFilter::Term& term, int s, bool seek, std::string& clause,
                       std::vector<Param>& params) const;
  // table_index_keys.cpp: whether some key has column s after columns that are all in `fixed`.
  bool KeySeeks(int s, const std::vector<int>& fixed) const;
  // Prepares "SELECT <list> FROM records WHERE rid >= from_rid AND <filter> [ORDER BY order]".
  bool PrepareSelect(Stmt& stmt, const std::string& list, const TableFilter& filter, std::int64_t from_rid,
                     const std::string& order);
  // table_query.cpp: the storage columns of an order's fields, after `key_column` (SortTo's key)
  // when given. False, with the error set, for a missing field.
  bool OrderColumns(const RecordOrder& order, std::vector<int>& columns, int key_column = 0) const;
  // The ORDER BY list of an order SQLite sorts (an append in one statement): each column as an
  // expression ("+c1"), so the planner sorts what the filter reads rather than walking an index
  // over the whole table, then rid.
  bool OrderClause(const RecordOrder& order, std::string& clause) const;
  // table_read_fields.cpp: the rows a read in a given order hands over, sorted (table_order.h).
  // `list` is the payload's select list, `payload` its storage columns; the statement reads nothing
  // in record order. Rows kept with types refuse the read at a payload column that holds no number,
  // naming its field, as a read in record order does; a copy checks none and carries what is stored.
  bool ReadSorted(const Selection& selection, const std::string& list, int key_column,
                  table_detail::SortedRows& rows, const std::vector<int>& payload = {});
  // Visits the rows the selection accepts, from `from_rid`, in `order` (record order when empty).
  // With only_column > 0 and no condition, just that column is read. The condition and the
  // visitor see the row under test as the current record.
  bool Visit(const Selection& selection, std::int64_t from_rid, const std::string& order, int only_column,
             const RowVisitor& visit);

  // table_write.cpp. A text is stored whole or not at all: false, with the error naming the field
  // and its width, when `value` is a text longer than the Text field s holds.
  bool TextFits(int s, const Value& value) const;
  // A figure that is no number (NaN, infinite, or past a Float field's range) is refused in every
  // field, naming the field: SQLite would keep NaN as NULL and infinities as they are, and sums
  // would carry them on.
  bool NumberFits(int s, const Value& value) const;
  // Both of the above, as every write checks each value before anything is written.
  bool ValueFits(int s, const Value& value) const;
  bool WriteRecords(const std::vector<FieldValue>& values, bool all);
  bool InsertRecord(const std::vector<Value>& values);
  // The statement "INSERT INTO records (rid, c1 … cN) VALUES (…)" in `insert`.
  bool PrepareInsert();
  bool SetMark(const Selection* selection, int mark);
  bool Purge();
  // The purge of many records: the part above `first` copied out and back (table_write.cpp). False,
  // with nothing changed, when it could not be done that way.
  bool PurgeByRebuild(std::int64_t first);
  bool EndTransaction(const char* sql);

  // table_copy.cpp
  bool Copy(std::string_view path, const Selection& selection, const std::vector<std::string>& names,
            std::string_view password, int key_column, bool key_indexes = true);
  bool AppendFrom(Impl& source, const Selection& selection, const TableFile::AppendOptions& options);
  // table_append.cpp: the append as one INSERT … SELECT; -1 when it cannot be one (then nothing
  // was done), otherwise 1 or 0 for success or failure.
  int AppendInSql(Impl& source, const Selection& selection, const std::vector<int>& from,
                  const std::vector<bool>& as_stored, const std::vector<Param>& blanks, std::int64_t next,
                  const TableFile::AppendOptions& options);
  bool ChangePassword(std::string_view new_password);

  TableFile* owner = nullptr;  // handed to the caller's routines
  std::string path;            // as the caller gave it (GBK)
  std::string os_path;         // UTF-8
  std::string key;             // raw key text, empty for a plain file
  int page_size = 4096;        // cipher page size of an encrypted file
  sqlite3* db = nullptr;
  std::string schema = "main";                 // the file's name on the connection
  table_detail::ChangeLink* change = nullptr;  // the change across files that owns the connection
  bool written_in_change = false;              // so backups refuse the file until the change ends
  dev_t dev = 0;
  ino_t ino = 0;
  table_detail::FileStamp located;       // the file as Locate found it
  std::string located_head;              // and its first page, as stored
  std::vector<std::string> key_indexes;  // the index names of the file, as the open found them
  bool key_indexes_kept = true;          // false for a file made to keep none (kWithoutKeyIndexes)
  std::vector<FieldDesc> fields;

  // Record numbers are 64-bit inside, so a damaged file cannot overflow them; a file keeps at most
  // kMaxRecords records, so they fit the int of the public calls.
  std::int64_t count = 0;
  bool count_stale = false;
  std::int64_t cur = 1;
  bool in_transaction = false;  // the caller's Begin

  // The cursor's statement reads only the columns asked for so far, so a scan that reads one
  // field costs what a one-column query costs; a column read for the first time widens it.
  Stmt scan;
  std::vector<int> scan_col;  // storage column -> result column, -1 when not selected
  std::vector<int> projection;
  std::int64_t scan_rid = 0;  // record the scan statement stands on, 0 when none

  // The row under test while a condition or value routine runs.
  sqlite3_stmt* probe = nullptr;
  int probe_first_col = 0;
  std::int64_t probe_rid = 0;

  Stmt insert;
  std::map<std::string, Stmt> updates;  // by column list
  std::map<std::string, int> indexes;   // attached index file (OS path) -> storage column
};

namespace table_detail {

// The connection of a change across table files, which its tables share.
struct ChangeLink {
  sqlite3* db = nullptr;
  // SQLite ended the transaction on its own (after an I/O error): writes would no longer belong to
  // the change, so nothing but a rollback is accepted.
  bool failed = false;
  std::vector<TableFile::Impl*> members;
};

// table_code_index.cpp: "px_c<s>" and the SQL that makes it.
std::string PieceTableName(int s);
std::string PieceTableSql(std::string_view qualified_name);
// table_negate.cpp. The numeric types NegateFields serves, and the SQL of column `c` negated (one
// parameter: the tolerance below which a value stays as it is).
bool Negatable(FieldType type);
std::string NegatedSql(const std::string& c, FieldType type);

// table_terms.cpp. Texts, memos and byte arrays: the fields numeric and date terms refuse.
bool IsTextField(FieldType type);
// The parameter an Equals term compares a field with.
Param EqualsParam(const FieldDesc& field, const Value& value);

// The handles of this process that have the file open.
std::vector<TableFile::Impl*> OpenHandlesOf(const std::string& os_path);
// True when a handle of this process has the file open, or a file below the folder of that path.
bool OpenAtOrBelow(const std::string& os_path);
// True when another handle of this process has the file open.
bool OpenElsewhere(const std::string& os_path, const TableFile::Impl* except);
// The folder part of an OS path ("." for a bare name).
std::string OsFolderOf(const std::string& os_path);
bool WriteMemoCompanion(std::string_view table_path);
// The storage columns of each indexed key whose fields the table has, and their indexes made
// (if missing) on the file `schema` of the connection.
std::vector<std::vector<int>> KeyColumns(const std::vector<FieldDesc>& fields);
int CreateKeyIndexes(sqlite3* db, std::string_view schema, const std::vector<FieldDesc>& fields);

// Rolls a group of statements back unless Release succeeds. Inside a Begin/Commit of the caller it
// nests; otherwise it is a transaction of its own.
class Savepoint {
 public:
  explicit Savepoint(TableFile::Impl& t);
  ~Savepoint();
  int rc() const { return rc_; }
  int Release();

 private:
  TableFile::Impl& t_;
  int rc_;
  bool open_ = false;
};

// Puts a row's stored values into the probe while a routine looks at it.
class ProbeScope {
 public:
  ProbeScope(TableFile::Impl& t, sqlite3_stmt* row, int first_col, std::int64_t rid);
  ~ProbeScope();

 private:
  TableFile::Impl& t_;
  sqlite3_stmt* row_;
  int first_col_;
  std::int64_t rid_;
};

}  // namespace table_detail
}  // namespace rt
