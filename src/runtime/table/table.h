#pragma once
// The table engine: one table = one file "<name>.edb" of records with named, typed fields, kept in
// insertion order. Business code uses it through TableFile objects, or in the run time's
// "current table" style through TableSet (Tables() / CurrentTable()).
//
// Files. A table is an SQLite file, encrypted through SQLCipher when it has a password (an empty
// password means a plain file). Beside it the engine keeps the memo companion "<name>.edt" (a
// small header; memo data lives in the .edb), so that copying both files always backs a table up
// and copying both back restores it exactly. A closed table is one self-contained file.
//
// Failures. Every routine returns a success flag, a count or an optional; nothing throws. The
// reason is kept as GBK text in TableLastError() until another failure replaces it or new work
// opens a table or a change, so a window that reads or cleans up after a failure still shows its
// reason, and never one of an earlier piece of work. Error texts reach the user: they name a field
// where one is at fault, and never a password; a file that could not be written (a new table, a
// backup copy) is named with the cause, as the files layer gives it.
//
// Records. Record numbers count from 1 in insertion order; Purge renumbers them. A table keeps at
// most 2,147,483,647 records. A file whose numbering is not 1 … N is reported as damaged where
// the engine meets it (opening looks at both ends; cursor steps and visits see the gaps). A record marked
// deleted stays a record (it is visited, counted and copied like the others) until Purge removes
// it. Texts are stored as GBK, whole or not at all: a write (Write, WriteAll, Append, a converting
// AppendFrom) of a text longer than its Text field's length in bytes is refused before anything is
// written, with the field and its width named ("“审核”最多20个字节"). A caller that means to keep a
// prefix cuts the text itself. Numbers round-trip exactly; Float fields keep single precision. A
// figure that is no number (NaN, an infinity, or past a Float field's range) is refused by every
// write, naming the field ("“借方金额”不是有效的数字"). One a crafted or older file holds is never
// handed on: a read of that field gives 0 and sets the reason; sums, extremes, grouped sums and
// listings of many records refuse, naming the field and the record; Check reports it as damage.
//
// Writes are atomic: a killed process leaves each table as it was before or after a write,
// including multi-record writes (WriteAll, MarkDeleted, Purge, AppendFrom). Begin/Commit group
// many writes of one table into one atomic step that is also much faster than one commit per
// write; a TableChange (table_change.h) does the same across several tables.
//
// Damage. Opening is fast and checks the file's layout: a foreign or damaged file, or one with
// schema objects the engine does not make (triggers, views, other tables or indexes), is refused.
// Encrypted tables detect every damaged page when it is read. Plain tables carry no checksums, so
// Check (for repair and backup tools) reads the whole file for what it can find.
//
// Passwords. The key of each password is derived once per process, so opening costs well under a
// millisecond. A table opened in this process by another TableFile is never replaced, renamed or
// re-keyed under it; such an operation fails instead. A file another process holds is waited for
// about two seconds, then reported. Handles of one file in this process see each other's writes at
// once; another process's appends show in RecordCount() once the table is opened again (the
// program runs as a single instance).
//
// The engine is used from one thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_group.h"
#include "runtime/table/table_select.h"
#include "runtime/table/table_value.h"
#include "runtime/text/date_time.h"

namespace rt {

// Text of the last failure, kept through the operations that succeed after it (reads, writes,
// rollbacks, closes) until another failure replaces it; opening a table or a change starts afresh
// and clears it, so it never belongs to an earlier piece of work.
const std::string& TableLastError();
// What a window shows for an action that failed: the engine's reason, when the last failed
// operation left one, before the window's own words ("“审核”最多20个字节，保存失败"); the words alone
// otherwise.
std::string WithTableReason(std::string_view words);

// Creates the table file `path` (and its memo companion) with these fields and no records, without
// a password, replacing any file of that name. Field names must be non-empty and distinct; a Text
// field needs a length of at least 1.
bool CreateTable(std::string_view path, const std::vector<FieldDesc>& fields);

// For tests: called with the path and fields of every table CreateTable makes, once it is made (a
// copy, sort or empty copy takes its source's fields and is not reported). Empty: none.
using TableCreatedObserver = std::function<void(std::string_view path, const std::vector<FieldDesc>& fields)>;
void SetTableCreatedObserverForTest(TableCreatedObserver observer);

// The memo companion's path: ".edb" replaced by ".edt".
std::string MemoCompanionPath(std::string_view table_path);

// One record read by TableFile::ReadFields: its number and the listed fields' values.
struct FieldRow {
  int record = 0;
  std::vector<Value> values;
  friend bool operator==(const FieldRow&, const FieldRow&) = default;
};

// One open table with its current record. Operations on a closed TableFile fail with an error.
class TableFile {
 public:
  TableFile();
  ~TableFile();
  TableFile(TableFile&&) noexcept;
  TableFile& operator=(TableFile&&) noexcept;

  // Opens `path` with `password` and goes to the first record. A wrong password, a damaged or
  // foreign file fails and changes nothing. Opening an open TableFile closes it first; a table of
  // a TableChange cannot be opened again.
  bool Open(std::string_view path, std::string_view password);
  // Closes the table; an unfinished Begin is rolled back. Does nothing to a table of a change.
  void Close();
  bool IsOpen() const;
  const std::string& Path() const;

  // Structure. Positions count from 1; out of range gives "" / a blank description.
  int FieldCount() const;
  std::string FieldName(int n) const;
  FieldDesc Field(int n) const;
  const std::vector<FieldDesc>& Fields() const;
  bool RenameField(FieldRef field, std::string_view new_name);

  // Cursor. Past the end, RecordNumber() is RecordCount() + 1.
  int RecordCount() const;
  bool First();        // false when the table has no records
  bool Next();         // false once past the last record
  bool AtEnd() const;  // past the last record (always, for a table without records)
  int RecordNumber() const;
  bool Goto(int n);  // 1 ... RecordCount(); otherwise false and the position is kept
  bool IsDeleted() const;

  // Field of the current record, in the field's own type; past the end the blank value.
  Value Read(FieldRef field) const;
  std::string ReadText(FieldRef field) const;
  double ReadNumber(FieldRef field) const;
  std::int64_t ReadInt(FieldRef field) const;
  bool ReadLogical(FieldRef field) const;
  rt::DateTime ReadDate(FieldRef field) const;

  // Writes fields of the current record. Value routines are evaluated on the record first, then
  // all fields are written in one step. An empty Value writes the field's blank value.
  bool Write(FieldRef field, const Value& value);
  bool Write(FieldRef field, const ValueRoutine& routine);
  bool Write(const std::vector<FieldValue>& values);
  // The same write on every record, in one step.
  bool WriteAll(const std::vector<FieldValue>& values);

  // Appends a record with values in field order (missing ones blank; more values than fields
  // fail). The new record becomes current.
  bool Append(const std::vector<Value>& values);
  bool AppendBlank();

  // From the current record forward in record order (whatever the selection's order), the first
  // record the selection accepts becomes current; when there is none the cursor goes past the end
  // and the result is false.
  bool Find(const Selection& selection);

  // Index files ("<name>.enx"). An index file names its key field; the index itself is kept
  // inside the table file, so it is always in step with the records, and copying the .edb and
  // its companions backs everything up. OpenIndex attaches an index file to this open table,
  // creating the file on `field` when it is missing; it fails when the file is damaged or names a
  // field this table does not have. SeekIndex makes current the first record (in record order)
  // whose key field equals `key`; when there is none the cursor goes past the end and the result
  // is false, as with Find.
  bool OpenIndex(std::string_view index_path, FieldRef field);
  bool SeekIndex(std::string_view index_path, const Value& key);
  // Makes the file keep the pieces of a field of PieceKeys() (table_keys.h) from now on, built now
  // from the records when it does not keep them yet, so TableFilter::HasPiece reads an index.
  // False (nothing changed, the error set) for another field, inside a write group or a change,
  // and when the file cannot be written now.
  bool KeepPieces(FieldRef field);

  // Over every record the selection accepts, whatever the position; the current record stays.
  // Count gives -1, the others nullopt, when the table cannot be read. Max and Min of no record
  // are 0.
  int Count(const Selection& selection = {}) const;
  std::optional<double> Sum(FieldRef field, const Selection& selection = {}) const;
  std::optional<double> Sum(const NumberRoutine& routine, const Selection& selection = {}) const;
  std::optional<double> Max(FieldRef field, const Selection& selection = {}) const;
  std::optional<double> Min(FieldRef field, const Selection& selection = {}) const;

  // Per key, in the order of each key's first accepted record, the accepted records' count, the
  // spec's sums (added in record order) and the first record's fields, from one pass of one
  // statement over the accepted records. With an order in the selection (RecordOrder) "first" is
  // first in that order, and the rows follow their first records in it; the records are not
  // sorted, so the sums still add up in record order (the last bits of a sum may differ from
  // adding in the order; the books round them to the cent). nullopt,
  // with the error set, when the table cannot be read, a field is missing, a sum field is not
  // numeric, or the selection has a condition routine (only filters are served).
  std::optional<std::vector<GroupSumRow>> GroupSums(const GroupSumSpec& spec,
                                                    const Selection& selection = {}) const;
  // Several groupings of the same records from one pass, the records taken part by part: those of
  // the first part in record order, then those of the second, and so on (a record goes to the
  // first part that accepts it; one that no part accepts is left out). Each grouping's rows come in
  // the order of their keys' first records in that order, with those records' fields and numbers,
  // and its sums add up in that order, so the rows are what grouping the parts appended one after
  // the other would give. nullopt as GroupSums.
  std::optional<std::vector<std::vector<GroupSumRow>>> GroupSums(const std::vector<GroupSumSpec>& specs,
                                                                 const std::vector<GroupPart>& parts,
                                                                 const Selection& selection = {}) const;
  // What a grouped pass hands over beside the sums: each record a part takes, in record order
  // (whatever its part), with its number and the listed fields' values in one FieldRow that the
  // next record overwrites, and the index of its part. `visit` must not throw. `view` instead gets
  // the values as views of the stored ones, valid during the call: no Value is built, which is
  // most of what handing over a year's lines costs, and `rows`: the record's row in each grouping,
  // numbered as the pass makes them (before they are put in order), the same number for the same
  // key throughout the pass, so a caller keeps per key what it needs without looking the key up.
  struct GroupVisit {
    std::vector<std::string> fields;
    std::function<void(const FieldRow&, int part)> visit;
    std::function<void(int record, std::span<const ValueView> values, int part,
                       std::span<const std::uint32_t> rows)>
        view;
  };
  // The same, with each taken record handed to the visit by the same pass, so a caller keeps what
  // it needs of the records without reading them again (in record order: an order is refused).
  std::optional<std::vector<std::vector<GroupSumRow>>> GroupSums(const std::vector<GroupSumSpec>& specs,
                                                                 const std::vector<GroupPart>& parts,
                                                                 const Selection& selection,
                                                                 const GroupVisit& visit) const;

  // Negates the listed numeric fields of every record the filter selection accepts, in one
  // atomic step: x becomes -x where |x| > 1e-7 and stays as it is otherwise (no -0, noise left
  // alone); integers keep within their type. Refused for text, logical, date-time and byte
  // fields and for a selection with a condition routine.
  bool NegateFields(const std::vector<std::string>& fields, const Selection& selection = {});

  // The listed fields (none: only the record numbers) of every record the filter accepts, deleted
  // ones included, in the selection's order (record order unless it gives one: a sorted cursor
  // over the order's fields, see RecordOrder), read in one pass; values in the fields' own types,
  // as Read gives them. A prefix alone on an indexed field reads only its index range. The current record
  // stays. nullopt, with the error set, when the table cannot be read, a field is missing or the
  // selection has a condition routine (only filters are served).
  std::optional<std::vector<FieldRow>> ReadFields(const std::vector<std::string>& fields,
                                                  const Selection& selection = {}) const;
  // The same records one at a time, each read into one FieldRow that the next overwrites, for
  // listings that keep only what they make of a record (a whole table's values held at once cost
  // more than reading them). `visit` returns false to stop there. False, with the error set, where
  // ReadFields gives nullopt, also after records were visited when damage is met on the way.
  bool VisitFields(const std::vector<std::string>& fields, const Selection& selection,
                   const std::function<bool(const FieldRow&)>& visit) const;

  // Deletion marks: on the current record, or on every record the selection accepts.
  bool MarkDeleted();
  bool MarkDeleted(const Selection& selection);
  bool Recall();
  bool Recall(const Selection& selection);
  // Removes the marked records and renumbers the rest; the cursor stays on its record, or moves
  // to the next one left when its own was removed.
  bool Purge();
  bool RemoveAll();

  // Whether a new table file gets the key indexes (table_keys.h). Made with kNone it gets none and
  // says so in the file, so that no open makes them: for a scratch table filled in bulk and read
  // whole, which nothing looks up by a key.
  enum class KeyIndexes { kMade, kNone };
  // Writes the accepted records (all by default) into a new table file that replaces any file of
  // that name, in the selection's order (record order unless it gives one), with the listed fields in the
  // listed order (all when none), under `password` (none when empty). The new file has no deletion marks.
  bool CopyTo(std::string_view path, const Selection& selection = {},
              const std::vector<std::string>& fields = {}, std::string_view password = {},
              KeyIndexes key_indexes = KeyIndexes::kMade);
  // The same, with the records in ascending order of `key`; equal keys keep the selection's order
  // (record order unless it gives one), texts compare as GBK bytes.
  bool SortTo(std::string_view path, FieldRef key, const Selection& selection = {},
              const std::vector<std::string>& fields = {}, std::string_view password = {});
  // A new table file with this table's fields and no records.
  bool CreateEmptyCopy(std::string_view path, std::string_view password = {},
                       KeyIndexes key_indexes = KeyIndexes::kMade);
  // Appends the accepted records of another table file, carrying each field into the field of
  // the same name (converted to its type); fields the other table lacks stay blank. The selection
  // is tested on the other table's records, which are appended in its order.
  bool AppendFrom(std::string_view path, std::string_view password, const Selection& selection = {});
  // What an append does beside carrying the fields.
  struct AppendOptions {
    // Numeric fields of this table written negated, as NegateFields negates them.
    std::vector<std::string> negated;
    // Each appended record's `visited` fields (of this table), as written and in the order written,
    // handed to `visit` (in one FieldRow that the next record overwrites; it must not throw) by the
    // statement that writes them, so a caller gathers figures without reading the records again.
    // When the append fails, nothing that was visited is kept.
    std::vector<std::string> visited;
    std::function<void(const FieldRow&)> visit;
    // Instead of `visit`: the written values as views, valid during the call (see GroupVisit).
    std::function<void(int record, std::span<const ValueView> values)> view;
  };
  // The same with options; only an append that runs as one statement serves them (a filter
  // selection, every carried field of the same type and no longer here, outside a write group or
  // change), any other fails.
  bool AppendFrom(std::string_view path, std::string_view password, const Selection& selection,
                  const AppendOptions& options);
  // Re-keys the table (an empty password removes it); records, marks and position are kept.
  bool ChangePassword(std::string_view new_password);

  // Reads the whole file: SQLite's integrity check, the layout, record numbers 1 … N, and every
  // stored value being of its field's kind (a Text no longer than the field). False, with the
  // error text naming the first fault, when the table is damaged.
  bool Check();

  // Lets this handle keep up to `kib` KiB of the file's pages in memory, decrypted, while the file
  // does not change, so repeated scans of a table that fits read nothing from the file again (a
  // handle keeps about 2 MiB by default). Memory is taken only as pages are read.
  bool SetPageCacheLimit(int kib);

  // Groups writes into one atomic step. Until Commit, other TableFiles do not see the writes.
  bool Begin();
  bool Commit();
  bool Rollback();
  // Whether another handle of this process holds the file in an open change, so this one's writes
  // wait for that change to end.
  bool HeldByOpenChange() const;

  struct Impl;

 private:
  friend class TableChange;
  std::unique_ptr<Impl> impl_;
};

// The run time's open tables and its current table. Operations of the current-table style act on
// Current(); with no table current it is a closed TableFile whose operations fail.
class TableSet {
 public:
  TableSet();
  ~TableSet();
  TableSet(const TableSet&) = delete;
  TableSet& operator=(const TableSet&) = delete;

  // Opens the table and makes it current; a table of the same path already open is reopened.
  // On failure the current table does not change.
  bool Open(std::string_view path, std::string_view password);
  // Closes the current table; no table is current afterwards.
  void Close();
  void CloseAll();
  // Makes the open table of this path current; false when it is not open.
  bool MakeCurrent(std::string_view path);
  TableFile& Current();
  int OpenCount() const;

 private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> open_;
  TableFile* current_ = nullptr;
  TableFile none_;
};

// The run time's process-wide table set, and its current table.
TableSet& Tables();
inline TableFile& CurrentTable() { return Tables().Current(); }

}  // namespace rt
