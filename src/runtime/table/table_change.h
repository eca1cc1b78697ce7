#pragma once
// Changes across several table files, and whole-file copies of tables for backups.
//
// A user action that writes more than one table (saving goods, posting, payroll) opens its tables
// in one TableChange and commits once: every write becomes visible at once, and Rollback,
// destroying the change without Commit, a failed Commit or a killed process leaves every file as it
// was. The whole-file backups the system takes before such an action are still written, with
// CopyTableFiles, where and when the system writes them, for whatever looks at them; nothing
// restores from them, because a rollback has already left every table as it was.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace rt {

class CopyBatch;

// Up to kMaxTables table files changed as one unit. Its tables are TableFiles with the same
// cursor, reads, writes, appends, finds, filters, counts, sums, marks and purges. While it is open:
// - a TableFile of one of its files elsewhere in this process reads the content from before the
//   change and cannot write it; nothing replaces, re-keys or renames the fields of such a file;
// - Begin/Commit/Rollback of its tables and ChangePassword are refused (the change is their one
//   write group) and Close of one of its tables does nothing; files made from them (CopyTo,
//   SortTo, CreateEmptyCopy) are written at once, outside the change;
// - a write that fails leaves its table as it was before that write, and the caller decides
//   whether to go on or roll back; after an I/O error that makes SQLite abandon the transaction
//   only Rollback is left.
// When the change ends (commit or rollback) its tables are closed. References to them stay valid
// until the change is opened again or destroyed.
//
// The tables share one SQLite connection whose main database is the empty file ".tarvin-change"
// in the folder of the first table; SQLite commits them all or none through a super-journal
// beside it, so every folder of the tables must lie on storage that survives a crash.
//
// A change opened with a journal folder (the program folder) also moves files and folders below
// that folder: each move is written to a journal there, on the disk, before it is made, and the
// journal's outcome table joins the change, so the commit decides the moves with the tables. A
// rollback, a failed commit or a killed process (at the next start, FinishTableChanges) puts every
// moved path back and removes what the change built; a commit keeps them and removes what it set
// aside. A move is a rename, never a copy.
class TableChange {
 public:
  static constexpr int kMaxTables = 10;  // SQLite's limit of attached files

  struct File {
    std::string path;
    // Empty for a plain table. It refers to the caller's text, which must outlive the Open call.
    std::string_view password;
  };

  TableChange();
  // Rolls back unless committed.
  ~TableChange();
  TableChange(const TableChange&) = delete;
  TableChange& operator=(const TableChange&) = delete;

  // Opens the tables and starts the change. Nothing starts, and no file is touched, when there are
  // more than kMaxTables files, a file is named twice, a file is held by another change or by an
  // unfinished Begin in this process, or a table does not open (missing, wrong password, damaged);
  // the error text names the file (never a password). Fails on a change that is already open.
  bool Open(const std::vector<File>& files);
  // The same with a journal in `journal_folder` for the moves below; at most kMaxTables - 1 files
  // then (the journal's outcome table takes a place), or none, for moves that commit together
  // without a table of their own. Journals ended processes left in that folder are finished first
  // (FinishTableChanges with the first file's password).
  bool Open(const std::vector<File>& files, std::string_view journal_folder);
  bool IsOpen() const;
  // The change's table of this path; a closed TableFile, whose operations fail, for other paths.
  TableFile& Table(std::string_view path);

  // Makes every write visible at once and ends the change. When the commit fails, every file is
  // left as it was, the change ends too, and the result is false.
  bool Commit();
  // Leaves every file as it was and ends the change. False, with the reason, also when a moved
  // path could not be put back: the journal then stays for the next start.
  bool Rollback();

  // The moves of a change opened with a journal (GBK paths below its folder). Each is journaled
  // before it is made; false, with the reason in TableLastError(), when it cannot be made (a path
  // outside the folder, a missing source, a taken target, a table of it open in this process, a
  // failed rename), after which the change can only roll back.
  // A file or folder renamed; nothing may be at `to` but an empty folder that a folder replaces.
  bool MovePath(std::string_view from, std::string_view to);
  // A file or folder moved aside now and removed once the change commits.
  bool SetAside(std::string_view path);
  // A table file with its memo companion (and a journal a killed write left beside it, played back
  // first with `password`), renamed or set aside as above.
  bool MoveTable(std::string_view from, std::string_view to, std::string_view password);
  bool SetTableAside(std::string_view path, std::string_view password);
  // Paths that `make` creates (none may exist yet): removed, with a journal of a table among them,
  // unless the change commits. False when `make` gives false.
  bool Build(const std::vector<std::string>& paths, const std::function<bool()>& make);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Copies the table file `from` (the .edb and its memo companion when there is one) over `to`,
// whose folder must exist. The copy shares extents where the file system can (XFS, btrfs), so it
// takes constant time there. Refused, changing nothing, so that a copy is never of a half-written
// table: when a write group of this process, or a change that has written it, is unfinished on
// `from` (a change that has only opened it does not count); and when a journal of a killed write
// lies beside `from` (opening the table once rolls that write back). Refused too when `to` is open
// in this process. Any stale journal beside `to` is removed, so the copy opens as copied. A copy is
// flushed to the disk, then put in place by a rename; with `batch` the copies wait in it for its
// Commit, which flushes them all before renaming any.
bool CopyTableFiles(std::string_view from, std::string_view to, CopyBatch* batch = nullptr);

// True for a file the engine's writes keep beside their tables while they last: a table's rollback
// journal ("….edb-journal"), a change's main file and its super-journals (".tarvin-change…"), and
// what SQLite would make or read beside a table in other modes ("….edb-wal", "….edb-shm",
// "….edb-mj…").
// Copies of a folder leave them out: beside a copy they would roll it back to pages it never had,
// or name journals that are not its own.
bool IsTableWorkFile(std::string_view name);

// At start, before anything reads or copies the data: finishes every change with moves that a
// killed process left in `journal_folder` (GBK), keeping or undoing its moves as its tables
// committed or not, after opening once with `password` each of its tables that has a live journal
// beside it. False, with the reason in TableLastError(), when one cannot be finished (it stays).
// A journal naming a path its change never made (damaged, or placed by hand: a step whose set-aside
// name is not "<path>~<its mark>", or a path it would remove or move back that its change did not
// claim) is refused before anything of it is done, kept as found, and `foreign_journal` set.
bool FinishTableChanges(std::string_view journal_folder, std::string_view password,
                        bool* foreign_journal = nullptr);

}  // namespace rt
