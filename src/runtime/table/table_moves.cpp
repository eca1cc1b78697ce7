// The moves of a change across tables: their journal, the steps, and finishing what a killed
// process left (table_moves.h).
#include "runtime/table/table_moves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "runtime/files/file_changes.h"
#include "runtime/files/files.h"
#include "runtime/files/journal_files.h"
#include "runtime/files/write_error.h"
#include "runtime/table/table.h"
#include "runtime/table/table_db.h"
#include "runtime/table/table_impl.h"

namespace rt::table_detail {
namespace {

constexpr std::string_view kMovesTag = ".moves~";
// "M1", then the decision once there is one ('F' kept, 'U' undone; an undo followed by how many
// steps, last first, are undone), then a line end.
constexpr std::string_view kJournalHead = "M1";
constexpr char kKept = 'F';
constexpr char kUndone = 'U';
constexpr std::string_view kJournalEnd = "end\n";
constexpr char kTable = 't';
constexpr char kMove = 'm';   // a, b: renamed from a to b
constexpr char kAside = 'a';  // a, b: a set aside as b, removed at the commit
constexpr char kBuilt = 'c';  // a: made by the change, removed unless it commits
constexpr std::string_view kJournalSuffix = "-journal";

const std::vector<FieldDesc>& OutcomeFields() {
  static const std::vector<FieldDesc> fields = {{"提交", FieldType::Integer, 4}};
  return fields;
}

bool Exists(const std::string& os_path) {
  struct stat st {};
  return ::lstat(os_path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& os_path) {
  struct stat st {};
  return ::lstat(os_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsEmptyFolder(const std::string& os_path) {
  std::error_code ec;
  return IsFolder(os_path) && std::filesystem::is_empty(os_path, ec) && !ec;
}

// A relative path the journal may name: no absolute path, no "." or ".." and no empty part.
bool SafeRelative(const std::string& relative) {
  if (relative.empty() || relative.front() == '/') return false;
  std::size_t start = 0;
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    const std::string_view part(relative.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

void PutField(std::string& text, const std::string& value) {
  text += std::to_string(value.size()) + ":" + value;
}

bool TakeField(const std::string& text, std::size_t& at, std::string& value) {
  std::size_t length = 0;
  const std::size_t digits = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && length < 4096)
    length = length * 10 + static_cast<std::size_t>(text[at++] - '0');
  if (at == digits || at >= text.size() || text[at] != ':' || at + 1 + length > text.size()) return false;
  value = text.substr(at + 1, length);
  at += 1 + length;
  return SafeRelative(value);
}

std::string StepFailure(std::string_view what, const std::string& os_path, int error) {
  return std::string(what) + FromOsPath(os_path) + "（" + OsErrorReason(error) + "）";
}

// The journal's own mark: the six unique characters that end its name.
std::string MarkOf(const std::string& os_journal) {
  return os_journal.size() < 6 ? os_journal : os_journal.substr(os_journal.size() - 6);
}

// The name SetAside gives `path` under the journal of `mark`: "<path>~<mark>", with a count when
// that name was taken.
std::string AsideName(const std::string& path, const std::string& mark) { return path + "~" + mark; }

bool IsOwnAside(const std::string& path, const std::string& aside, const std::string& mark) {
  const std::string stem = AsideName(path, mark);
  if (!aside.starts_with(stem)) return false;
  for (std::size_t at = stem.size(); at < aside.size(); ++at)
    if (aside[at] < '0' || aside[at] > '9') return false;
  return true;
}

// The file that says the change of the journal of `mark` made `path` (built it, or moved a path
// there): written beside it, on the disk, before the path is made, and removed once the change is
// finished. An undo removes or moves back only a path so claimed, so a damaged or hand-placed
// journal never takes a path the shop made.
std::string ClaimOf(const std::string& os_path, const std::string& mark) {
  return AsideName(os_path, mark) + "+";
}

}  // namespace

struct Parsed {
  char decided = 0;        // kKept, kUndone or none yet: the outcome table decides
  std::size_t undone = 0;  // of an undo: the steps undone, last first
  std::vector<std::string> tables;
  std::vector<std::pair<char, std::pair<std::string, std::string>>> steps;
};

namespace {

// The head, a line per table and per step ("<kind> <field>[<field>]"), "end\n". Each version is
// written whole, so a journal that does not parse was not written by a change.
bool ParseJournal(const std::string& text, Parsed& out) {
  if (!text.starts_with(kJournalHead)) return false;
  std::size_t at = kJournalHead.size();
  if (at < text.size() && (text[at] == kKept || text[at] == kUndone)) out.decided = text[at++];
  if (out.decided == kUndone)
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && out.undone < 1000000)
      out.undone = out.undone * 10 + static_cast<std::size_t>(text[at++] - '0');
  if (at >= text.size() || text[at++] != '\n') return false;
  while (text.compare(at, std::string::npos, kJournalEnd) != 0) {
    if (at + 2 > text.size() || text[at + 1] != ' ') return false;
    const char kind = text[at];
    at += 2;
    std::string a, b;
    if (!TakeField(text, at, a)) return false;
    if ((kind == kMove || kind == kAside) && !TakeField(text, at, b)) return false;
    if (at >= text.size() || text[at] != '\n') return false;
    ++at;
    if (kind == kTable) {
      out.tables.push_back(std::move(a));
    } else if (kind == kMove || kind == kAside || kind == kBuilt) {
      out.steps.push_back({kind, {std::move(a), std::move(b)}});
    } else {
      return false;
    }
  }
  return out.undone <= out.steps.size();
}

std::string JournalText(const Parsed& journal) {
  std::string text(kJournalHead);
  if (journal.decided != 0) text += journal.decided;
  if (journal.decided == kUndone) text += std::to_string(journal.undone);
  text += '\n';
  for (const std::string& table : journal.tables) {
    text += std::string{kTable, ' '};
    PutField(text, table);
    text += '\n';
  }
  for (const auto& [kind, paths] : journal.steps) {
    text += std::string{kind, ' '};
    PutField(text, paths.first);
    if (kind != kBuilt) PutField(text, paths.second);
    text += '\n';
  }
  text += kJournalEnd;
  return text;
}

// Writes the journal whole, on the disk with its name; "" when done, else why not.
std::string WriteJournal(const std::string& folder, const std::string& os_journal, const Parsed& journal) {
  WholeFileWriter writer(FromOsPath(os_journal));
  writer.Write(JournalText(journal));
  if (!writer.Commit()) return FileLastError();
  if (const int error = journal::SyncFolder(folder); error != 0)
    return StepFailure("无法写入 ", os_journal, error);
  return {};
}

std::string OutcomeOf(const std::string& os_journal) { return os_journal + ".edb"; }

// The file-system steps, on OS paths; each is told to a watching test before it is made. 0 or the
// error.
int RenameOs(const std::string& from, const std::string& to) {
  NoteFileChange(FileChangeKind::kRename, FromOsPath(from), FromOsPath(to));
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemoveOs(const std::string& path) {
  if (!Exists(path)) return 0;
  const bool folder = IsFolder(path);
  NoteFileChange(folder ? FileChangeKind::kRemoveFolder : FileChangeKind::kRemoveFile, FromOsPath(path));
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  return ec ? ec.value() : 0;
}

using JournalStep = std::pair<char, std::pair<std::string, std::string>>;

// Why finishing `step` the given way would touch a path its change never made; "" when it would
// not. A set-aside name must be the one SetAside gives under this journal (finishing removes it,
// undoing moves it back); a path the change built or moved to is taken off again only while its
// claim (ClaimOf) says the change made it. A journal damaged or placed by hand is so refused and
// kept, and nothing of the shop's is removed or moved.
std::string ForeignStep(const std::string& folder, const std::string& os_journal, const JournalStep& step,
                        bool undo) {
  const std::string mark = MarkOf(os_journal);
  const auto& [kind, paths] = step;
  const std::string a = folder + "/" + paths.first;
  const std::string b = folder + "/" + paths.second;
  std::string named;
  if (kind == kAside && !IsOwnAside(paths.first, paths.second, mark))
    named = b;
  else if (undo && kind == kBuilt && Exists(a) && !Exists(ClaimOf(a, mark)))
    named = a;
  else if (undo && kind == kMove && Exists(b) && !Exists(a) && !Exists(ClaimOf(b, mark)))
    named = b;
  if (named.empty()) return {};
  return "修改日志 " + FromOsPath(os_journal) + " 所列的 " + FromOsPath(named) + " 不是该修改建立的";
}

// The first step still to do that ForeignStep refuses; "" when there is none. Asked before a
// finish writes or removes anything, so a refused journal is kept as it was found.
std::string ForeignSteps(const std::string& folder, const std::string& os_journal, const Parsed& journal,
                         bool undo) {
  const std::size_t to_do = undo ? journal.steps.size() - journal.undone : journal.steps.size();
  for (std::size_t k = 0; k < to_do; ++k)
    if (std::string foreign = ForeignStep(folder, os_journal, journal.steps[k], undo); !foreign.empty())
      return foreign;
  return {};
}

// Undoes the steps not undone yet, last first, writing into the journal after each how far it
// got; "" when done, else why not. A step's undo is done only when still needed (a rename back only
// when the target is there and the source is not), so one made again at once changes nothing; but
// a name an earlier step's undo frees again (a built copy removed, a table moved off the name it
// was set aside from) would make a later step's undo look needed once more, hence the count.
// `recorded` is cleared when a count cannot be written (a full disk): the undo then goes on without.
std::string Back(const std::string& folder, const std::string& os_journal, Parsed& journal, bool& recorded) {
  const std::string mark = MarkOf(os_journal);
  while (journal.undone < journal.steps.size()) {
    const auto& step = journal.steps[journal.steps.size() - 1 - journal.undone];
    const std::string a = folder + "/" + step.second.first;
    const std::string b = folder + "/" + step.second.second;
    if (std::string foreign = ForeignStep(folder, os_journal, step, true); !foreign.empty()) return foreign;
    int error = 0;
    if (step.first == kBuilt) {
      // With what a killed write of it left: its journal and its whole-file temporaries.
      error = RemoveOs(a);
      if (error == 0) error = RemoveOs(a + std::string(kJournalSuffix));
      if (error != 0) return StepFailure("无法删除 ", a, error);
      RemoveStaleTemporariesOf(a);
    } else if (Exists(b) && !Exists(a)) {
      if ((error = RenameOs(b, a)) != 0) return StepFailure("无法移回 ", a, error);
    }
    // The claim goes once what it claimed is undone.
    if (step.first != kAside) {
      const std::string claim = ClaimOf(step.first == kBuilt ? a : b, mark);
      if ((error = RemoveOs(claim)) != 0) return StepFailure("无法删除 ", claim, error);
    }
    ++journal.undone;
    recorded = recorded && WriteJournal(folder, os_journal, journal).empty();
  }
  return {};
}

// Keeps the steps: what was set aside goes. Removing again what is gone changes nothing, and no step
// takes a name set aside under a journal's own name, so this needs no count.
std::string Forward(const std::string& folder, const std::string& os_journal, const Parsed& journal) {
  const std::string mark = MarkOf(os_journal);
  for (const auto& step : journal.steps) {
    if (std::string foreign = ForeignStep(folder, os_journal, step, false); !foreign.empty()) return foreign;
    const auto& [kind, paths] = step;
    // What was set aside goes; what the change made stays, and so needs its claim no more.
    const std::string gone = kind == kAside   ? folder + "/" + paths.second
                             : kind == kBuilt ? ClaimOf(folder + "/" + paths.first, mark)
                                              : ClaimOf(folder + "/" + paths.second, mark);
    if (const int error = RemoveOs(gone); error != 0) return StepFailure("无法删除 ", gone, error);
  }
  return {};
}

// The outcome table with its companion and a journal of its own.
std::string RemoveOutcome(const std::string& os_journal) {
  const std::string table = OutcomeOf(os_journal);
  for (const std::string& path : {table, os_journal + ".edt", table + std::string(kJournalSuffix)})
    if (const int error = RemoveOs(path); error != 0) return StepFailure("无法删除 ", path, error);
  return {};
}

// Whether the change of the journal committed: its outcome table holds its record. nullopt when
// the table is there but cannot be read.
std::optional<bool> CommittedBy(const std::string& os_journal) {
  const std::string table = OutcomeOf(os_journal);
  if (!Exists(table)) return false;
  TableFile outcome;
  if (!outcome.Open(FromOsPath(table), "")) return std::nullopt;
  return outcome.RecordCount() > 0;
}

// Opens once, with the password, each table that has a journal of a killed write beside it.
void SettleTables(const std::string& folder, const std::vector<std::string>& tables,
                  std::string_view password) {
  for (const std::string& relative : tables) {
    const std::string table = folder + "/" + relative;
    if (!Exists(table + std::string(kJournalSuffix))) continue;
    TableFile settled;
    if (settled.Open(FromOsPath(table), password)) settled.Close();
  }
}

// Finishes one journal an ended process left; "" when done.
std::string FinishJournal(const std::string& folder, const std::string& os_journal, std::string_view password,
                          bool& foreign_journal) {
  std::string text;
  Parsed journal;
  if (!journal::ReadSmallFile(os_journal, text)) return "无法读取 " + FromOsPath(os_journal);
  // Made but never written: nothing was done under it.
  if (!text.empty()) {
    if (!ParseJournal(text, journal)) return "修改日志已损坏：" + FromOsPath(os_journal);
    SettleTables(folder, journal.tables, password);
    // Once the journal holds the decision, the outcome table may be gone already; until then it
    // decides, and the decision goes into the journal before anything is removed.
    char decided = journal.decided;
    if (decided == 0 && !journal.steps.empty()) {
      const std::optional<bool> committed = CommittedBy(os_journal);
      if (!committed) {
        // The table that decides the change, with the engine's reason it did not open.
        const std::string& reason = TableLastError();
        return "无法读取 " + FromOsPath(OutcomeOf(os_journal)) + (reason.empty() ? "" : "（" + reason + "）");
      }
      decided = *committed ? kKept : kUndone;
    }
    if (std::string foreign = ForeignSteps(folder, os_journal, journal, decided != kKept); !foreign.empty()) {
      foreign_journal = true;
      return foreign;
    }
    if (journal.decided != decided) {
      journal.decided = decided;
      if (std::string failed = WriteJournal(folder, os_journal, journal); !failed.empty()) return failed;
    }
    bool recorded = true;
    if (std::string failed = journal.decided == kKept ? Forward(folder, os_journal, journal)
                                                      : Back(folder, os_journal, journal, recorded);
        !failed.empty())
      return failed;
    // A journal whose count fell behind goes before the outcome table.
    if (!recorded)
      if (const int error = RemoveOs(os_journal); error != 0)
        return StepFailure("无法删除 ", os_journal, error);
  }
  // The temporaries of a killed write of the journal or the outcome table: no later write of
  // those names comes to remove them.
  for (const std::string& written : {os_journal, OutcomeOf(os_journal), os_journal + ".edt"})
    RemoveStaleTemporariesOf(written);
  if (std::string failed = RemoveOutcome(os_journal); !failed.empty()) return failed;
  if (const int error = RemoveOs(os_journal); error != 0) return StepFailure("无法删除 ", os_journal, error);
  return {};
}

}  // namespace

MoveJournal::~MoveJournal() {
  if (!journal_.empty()) End(Committed());
}

std::string MoveJournal::OutcomePath() const { return FromOsPath(OutcomeOf(journal_)); }

bool MoveJournal::Below(std::string_view path, std::string& os_path, std::string& relative) {
  os_path = ToOsPath(path);
  const std::string prefix = folder_ + "/";
  if (!os_path.starts_with(prefix)) return false;
  relative = os_path.substr(prefix.size());
  return SafeRelative(relative);
}

bool MoveJournal::Begin(std::string_view folder, const std::vector<std::string>& tables) {
  folder_ = ToOsPath(folder);
  if (!IsFolder(folder_)) return Fail("文件夹不存在：" + std::string(folder));
  const JournaledSteps steps;
  journal_ = journal::CreateJournal(folder_, "", kMovesTag);
  if (journal_.empty()) return Fail(StepFailure("无法建立 ", folder_ + "/" + std::string(kMovesTag), errno));
  for (const std::string& table : tables) {
    std::string os_path, relative;
    if (Below(table, os_path, relative)) tables_.push_back(relative);
  }
  if (!Record(0, {}, {}) || !CreateTable(OutcomePath(), OutcomeFields())) {
    const std::string reason = TableLastError();
    RemoveOutcome(journal_);
    RemoveOs(journal_);
    journal::SetActive(journal_, false);
    journal_.clear();
    return Fail(reason);
  }
  return true;
}

// The journal as it stands: its tables, steps and decision.
Parsed MoveJournal::Written() const {
  Parsed journal;
  journal.decided = decided_;
  journal.tables = tables_;
  for (const Step& step : steps_) journal.steps.push_back({step.kind, {step.a, step.b}});
  return journal;
}

// Adds a step (none for kind 0) and writes the journal whole, on the disk with its name.
bool MoveJournal::Record(char kind, std::string a, std::string b) {
  if (kind != 0) steps_.push_back({kind, std::move(a), std::move(b)});
  const std::string failed = WriteJournal(folder_, journal_, Written());
  return failed.empty() || Fail(failed);
}

// Journaled before it is written: a kill before the claim is on the disk leaves its path unmade.
std::string MoveJournal::Claim(const std::string& os_path) const {
  const std::string claim = ClaimOf(os_path, MarkOf(journal_));
  NoteFileChange(FileChangeKind::kWriteFile, FromOsPath(claim));
  const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return StepFailure("无法建立 ", claim, errno);
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (synced != 0) return StepFailure("无法写入 ", claim, synced);
  if (const int error = journal::SyncFolder(OsFolderOf(claim)); error != 0)
    return StepFailure("无法写入 ", claim, error);
  return {};
}

bool MoveJournal::Spoil(std::string text) {
  spoilt_ = true;
  return Fail(std::move(text));
}

bool MoveJournal::Move(std::string_view from, std::string_view to) {
  if (spoilt_) return Fail("修改中的文件移动已经失败");
  std::string from_os, to_os, from_relative, to_relative;
  if (!Below(from, from_os, from_relative) || !Below(to, to_os, to_relative))
    return Spoil("不能移动程序文件夹以外的文件：" + std::string(from));
  if (!Exists(from_os)) return Spoil("文件不存在：" + std::string(from));
  // A folder may take the place of an empty one; nothing else is replaced.
  if (Exists(to_os) && !(IsFolder(from_os) && IsEmptyFolder(to_os)))
    return Spoil("文件已存在：" + std::string(to));
  if (OpenAtOrBelow(from_os)) return Spoil("表文件正被使用，不能移动：" + std::string(from));
  const JournaledSteps steps;
  if (!Record(kMove, from_relative, to_relative)) return Spoil(TableLastError());
  if (std::string failed = Claim(to_os); !failed.empty()) return Spoil(std::move(failed));
  if (const int error = RenameOs(from_os, to_os); error != 0)
    return Spoil(StepFailure("无法移动 ", from_os, error));
  return true;
}

bool MoveJournal::SetAside(std::string_view path) {
  if (spoilt_) return Fail("修改中的文件移动已经失败");
  std::string os_path, relative;
  if (!Below(path, os_path, relative)) return Spoil("不能移动程序文件夹以外的文件：" + std::string(path));
  if (!Exists(os_path)) return Spoil("文件不存在：" + std::string(path));
  if (OpenAtOrBelow(os_path)) return Spoil("表文件正被使用，不能删除：" + std::string(path));
  // Beside it under a name of this journal's, which nothing else takes.
  std::string aside = os_path + "~" + journal_.substr(journal_.size() - 6);
  for (int n = 1; Exists(aside); ++n)
    aside = os_path + "~" + journal_.substr(journal_.size() - 6) + std::to_string(n);
  const JournaledSteps steps;
  if (!Record(kAside, relative, aside.substr(folder_.size() + 1))) return Spoil(TableLastError());
  if (const int error = RenameOs(os_path, aside); error != 0)
    return Spoil(StepFailure("无法移动 ", os_path, error));
  return true;
}

bool MoveJournal::Build(const std::vector<std::string>& paths, const std::function<bool()>& make) {
  if (spoilt_) return Fail("修改中的文件移动已经失败");
  std::vector<std::string> relatives;
  for (const std::string& path : paths) {
    std::string os_path, relative;
    if (!Below(path, os_path, relative)) return Spoil("不能在程序文件夹以外建立文件：" + path);
    if (Exists(os_path)) return Spoil("文件已存在：" + path);
    relatives.push_back(relative);
  }
  const JournaledSteps steps;
  for (std::string& relative : relatives)
    if (!Record(kBuilt, std::move(relative), {})) return Spoil(TableLastError());
  for (const std::string& path : paths)
    if (std::string failed = Claim(ToOsPath(path)); !failed.empty()) return Spoil(std::move(failed));
  if (!make()) {
    spoilt_ = true;
    return false;
  }
  return true;
}

bool MoveJournal::Committed() const {
  const std::string kept = TableLastError();
  const std::optional<bool> committed = CommittedBy(journal_);
  SetLastError(kept);
  return committed.value_or(false);
}

bool MoveJournal::End(bool committed) {
  if (journal_.empty()) return true;
  const JournaledSteps steps;
  // The decision goes into the journal before anything is removed, so a finish ended at any point
  // is finished the same way by the next.
  decided_ = committed ? kKept : kUndone;
  std::string failed;
  bool recorded = true;
  if (!steps_.empty()) {
    Parsed journal = Written();
    failed = WriteJournal(folder_, journal_, journal);
    if (committed) {
      // Kept steps wait for the next start (or the next change of the folder) should the decision not
      // go in: the tables have committed, and only what was set aside is left over.
      if (failed.empty()) failed = Forward(folder_, journal_, journal);
    } else {
      // An undo goes on without its journal on a disk too full to rewrite it, so no copy of the data
      // taken before the next start carries a path set aside or built (renames and removals need no
      // room); the journal then goes before the outcome table, which says "not committed" to a
      // finish that finds the journal without its decision. Only a kill during such an undo is
      // left to start it over.
      recorded = failed.empty();
      failed = Back(folder_, journal_, journal, recorded);
    }
  }
  const auto remove_journal = [&] {
    if (const int error = RemoveOs(journal_); error != 0) failed = StepFailure("无法删除 ", journal_, error);
  };
  if (failed.empty() && !recorded) remove_journal();
  if (failed.empty()) failed = RemoveOutcome(journal_);
  if (failed.empty() && recorded) remove_journal();
  // Whatever is left, the next start finishes.
  journal::SetActive(journal_, false);
  journal_.clear();
  steps_.clear();
  return failed.empty() || Fail(failed);
}

bool FinishMoveJournals(std::string_view folder, std::string_view password, bool* foreign_journal) {
  const std::string os_folder = ToOsPath(folder);
  const JournaledSteps steps;
  for (const std::string& os_journal : journal::Abandoned(os_folder, kMovesTag)) {
    bool foreign = false;
    if (std::string failed = FinishJournal(os_folder, os_journal, password, foreign); !failed.empty()) {
      if (foreign_journal != nullptr) *foreign_journal = foreign;
      return Fail("上次未完成的修改无法完成：" + failed);
    }
  }
  return true;
}

}  // namespace rt::table_detail
