// A set of files swapped in by one journalled step. The journal ("<stem>") is written, synced, only
// once every member's new file ("<stem>.n<k>") is whole; from then on the swap is decided. Each
// earlier file waits as "<stem>.o<k>" until the swap is through. A failed move marks the journal
// for undoing (its first byte) before anything is put back, so whoever finishes a journal, this
// process or a later one, knows which way to go: forward puts the remaining new files in place and
// removes the earlier ones; back puts the earlier ones back and removes the new ones.
#include "runtime/files/file_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/files/file_changes.h"
#include "runtime/files/journal_files.h"
#include "runtime/files/temporary_names.h"
#include "runtime/files/write_error.h"

namespace rt {
namespace {

constexpr char kForward = 'F';
constexpr char kBack = 'U';
constexpr std::string_view kJournalEnd = "end\n";

std::function<bool()>& Watch() {
  static std::function<bool()> watch;
  return watch;
}

// Before each step that changes a file: false, as an I/O error, when a test fails it.
bool Step() {
  if (Watch() && !Watch()()) {
    errno = EIO;
    return false;
  }
  return true;
}

bool Exists(const std::string& os_path) {
  struct stat st {};
  return ::lstat(os_path.c_str(), &st) == 0;
}

// 1 a file (or link) is there, 0 nothing, -1 a folder, which no member replaces.
int Occupant(const std::string& os_path) {
  struct stat st {};
  if (::lstat(os_path.c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? -1 : 1;
}

// One file the swap changes: a member (with or without an earlier file) or a retired file.
struct Entry {
  bool member = true;
  bool earlier = false;
  std::string name;  // in the set's folder
};

struct Journal {
  char direction = 0;
  std::vector<Entry> entries;
};

// "<direction>\n", a line "m|r 0|1 <bytes>:<name>" per entry, "end\n": a journal cut short by a
// kill lacks the end and counts as never written.
std::string JournalText(char direction, const std::vector<Entry>& entries) {
  std::string text{direction, '\n'};
  for (const Entry& entry : entries) {
    text += entry.member ? "m " : "r ";
    text += entry.earlier ? "1 " : "0 ";
    text += std::to_string(entry.name.size()) + ":" + entry.name + "\n";
  }
  text += kJournalEnd;
  return text;
}

bool ParseJournal(const std::string& text, Journal& journal) {
  if (text.size() < 2 || (text[0] != kForward && text[0] != kBack) || text[1] != '\n') return false;
  journal.direction = text[0];
  std::size_t at = 2;
  while (text.compare(at, std::string::npos, kJournalEnd) != 0) {
    if (at + 5 > text.size() || (text[at] != 'm' && text[at] != 'r') || text[at + 1] != ' ' ||
        (text[at + 2] != '0' && text[at + 2] != '1') || text[at + 3] != ' ')
      return false;
    Entry entry{text[at] == 'm', text[at + 2] == '1', {}};
    std::size_t length = 0;
    at += 4;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && length < 4096)
      length = length * 10 + static_cast<std::size_t>(text[at++] - '0');
    if (at >= text.size() || text[at] != ':' || length == 0 || at + 1 + length >= text.size() ||
        text[at + 1 + length] != '\n')
      return false;
    entry.name = text.substr(at + 1, length);
    if (entry.name == "." || entry.name == ".." || entry.name.find('/') != std::string::npos) return false;
    journal.entries.push_back(std::move(entry));
    at += length + 2;
  }
  return true;
}

// Writes `bytes` at `offset` of an existing file and puts them on the disk; 0 or the error.
int WriteDurably(const std::string& os_path, std::string_view bytes, off_t offset) {
  const int fd = ::open(os_path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  for (std::size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n == 0 || errno != EINTR)
      error = n == 0 ? EIO : errno;
  }
  if (error == 0 && ::fdatasync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// The first step that failed: its error and the file (OS path) it meant to change.
struct Outcome {
  int error = 0;
  std::string path;
};

// A journal's place and the names of its files.
class Swap {
 public:
  Swap(std::string folder, std::string stem) : folder_(std::move(folder)), stem_(std::move(stem)) {}
  const std::string& Stem() const { return stem_; }
  std::string Target(const Entry& entry) const { return folder_ + "/" + entry.name; }
  std::string NewFile(std::size_t k) const { return stem_ + ".n" + std::to_string(k); }
  std::string Earlier(std::size_t k) const { return stem_ + ".o" + std::to_string(k); }

  // Every step below is done only when needed, so a swap ended half way can be finished again.
  Outcome Forward(const std::vector<Entry>& entries) const {
    for (std::size_t k = 0; k < entries.size(); ++k)
      if (entries[k].member && Exists(NewFile(k)))
        if (!Step() || ::rename(NewFile(k).c_str(), Target(entries[k]).c_str()) != 0)
          return {errno, Target(entries[k])};
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const std::string gone = entries[k].member || Exists(Earlier(k)) ? Earlier(k) : Target(entries[k]);
      if (Outcome out = Remove(gone); out.error != 0) return out;
    }
    return Remove(stem_);
  }

  Outcome Back(const std::vector<Entry>& entries) const {
    for (std::size_t k = entries.size(); k-- > 0;) {
      const Entry& entry = entries[k];
      if (Exists(Earlier(k))) {
        if (!Step() || ::rename(Earlier(k).c_str(), Target(entry).c_str()) != 0)
          return {errno, Target(entry)};
      } else if (entry.member && !entry.earlier && !Exists(NewFile(k))) {
        // Placed where nothing was: the new file goes.
        if (Outcome out = Remove(Target(entry)); out.error != 0) return out;
      }
    }
    for (std::size_t k = 0; k < entries.size(); ++k)
      if (Outcome out = Remove(NewFile(k)); out.error != 0) return out;
    return Remove(stem_);
  }

  static Outcome Remove(const std::string& os_path) {
    if (!Exists(os_path)) return {};
    if (!Step() || ::unlink(os_path.c_str()) != 0) return {errno, os_path};
    return {};
  }

 private:
  std::string folder_;
  std::string stem_;
};

// Finishes one journal a process left; a journal cut short never changed a target, so it goes
// with the new files written before it.
Outcome Finish(const Swap& swap) {
  std::string text;
  Journal parsed;
  if (journal::ReadSmallFile(swap.Stem(), text) && ParseJournal(text, parsed)) {
    return parsed.direction == kForward ? swap.Forward(parsed.entries) : swap.Back(parsed.entries);
  }
  const std::string own = NameOf(swap.Stem()) + ".";
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(FolderOf(swap.Stem()).c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  for (const std::string& name : names)
    if (name.starts_with(own))
      if (Outcome out = Swap::Remove(FolderOf(swap.Stem()) + "/" + name); out.error != 0) return out;
  return Swap::Remove(swap.Stem());
}

Outcome FinishSets(const std::string& os_folder) {
  Outcome first;
  for (const std::string& stem : journal::Abandoned(os_folder, kFileSetTag)) {
    const Outcome out = Finish(Swap(os_folder, stem));
    if (first.error == 0) first = out;
  }
  return first;
}

void SetOutcomeError(const Outcome& out) { SetWriteError(FromOsPath(out.path), out.error); }

}  // namespace

void WatchFileSetStepsForTest(std::function<bool()> watch) { Watch() = std::move(watch); }

bool FinishFileSetsIn(std::string_view folder) {
  const JournaledSteps steps;
  const Outcome out = FinishSets(ToOsPath(folder));
  if (out.error != 0) SetOutcomeError(out);
  return out.error == 0;
}

WholeFileSet::~WholeFileSet() { Close(true); }

void WholeFileSet::Close(bool remove_journal) {
  members_.clear();  // the new files not moved in go with their writers
  if (stem_.empty()) return;
  if (remove_journal) ::unlink(stem_.c_str());
  journal::SetActive(stem_, false);
  stem_.clear();
}

bool WholeFileSet::Spoil() {
  spoilt_ = true;
  Close(true);
  return false;
}

// Finishes what ended processes left in the folder, then takes a journal name of its own there.
bool WholeFileSet::Begin(std::string_view path) {
  const std::string target = ToOsPath(path);
  folder_ = FolderOf(target);
  if (const Outcome out = FinishSets(folder_); out.error != 0) {
    SetOutcomeError(out);
    return false;
  }
  stem_ = journal::CreateJournal(folder_, NameOf(target), kFileSetTag);
  if (stem_.empty()) {
    SetWriteError(path, errno);
    return false;
  }
  return true;
}

bool WholeFileSet::Add(std::string_view path, std::string_view bytes) {
  if (spoilt_) return false;
  if (stem_.empty() && !Begin(path)) return Spoil();
  std::string target = ToOsPath(path);
  if (FolderOf(target) != folder_) {
    SetWriteError(path, EXDEV);
    return Spoil();
  }
  if (!Step()) {
    SetWriteError(path, errno);
    return Spoil();
  }
  const Swap swap(folder_, stem_);
  auto file = std::make_unique<WholeFileWriter>(path, swap.NewFile(members_.size()));
  file->Write(bytes);
  if (!file->Finish()) return Spoil();
  members_.push_back({std::string(path), std::move(target), std::move(file)});
  return true;
}

void WholeFileSet::Retire(std::string_view path) { retired_.emplace_back(path); }

bool WholeFileSet::Commit() {
  if (spoilt_) return false;
  const JournaledSteps steps;
  if (members_.empty() && retired_.empty()) return true;
  if (stem_.empty() && !Begin(retired_.front())) return Spoil();
  const Swap swap(folder_, stem_);
  std::vector<Entry> entries;
  std::vector<std::string> paths;  // GBK, for the messages
  for (const Member& member : members_) {
    const int occupant = Occupant(member.target);
    if (occupant < 0) {
      SetWriteError(member.path, EISDIR);
      return Spoil();
    }
    entries.push_back({true, occupant > 0, NameOf(member.target)});
    paths.push_back(member.path);
  }
  for (const std::string& path : retired_) {
    const std::string target = ToOsPath(path);
    if (FolderOf(target) != folder_ || Occupant(target) <= 0) continue;
    entries.push_back({false, true, NameOf(target)});
    paths.push_back(path);
  }
  if (entries.empty()) {
    Close(true);
    return true;
  }
  int error = Step() ? WriteDurably(stem_, JournalText(kForward, entries), 0) : errno;
  if (error == 0) error = journal::SyncFolder(folder_);
  if (error != 0) {
    SetWriteError(paths.front(), error);
    return Spoil();
  }

  // The earlier files step aside and the new ones move in, in order, until a step fails.
  bool done = true;
  for (std::size_t k = 0; k < entries.size() && done; ++k) {
    const std::string target = swap.Target(entries[k]);
    error = 0;
    if (entries[k].earlier && (!Step() || ::rename(target.c_str(), swap.Earlier(k).c_str()) != 0))
      error = errno != 0 ? errno : EIO;
    else if (entries[k].member && !Step())
      error = errno;
    else if (entries[k].member && !members_[k].file->Commit())
      done = false;  // the writer told why
    if (error != 0) {
      SetWriteError(paths[k], error);
      done = false;
    }
  }
  if (done) {
    // Decided and in place: the earlier files' removal, should it fail here, is finished by the
    // next set in the folder.
    swap.Forward(entries);
    Close(false);
    retired_.clear();
    return true;
  }
  // Marked first, so that a process ended while putting things back is undone, not finished.
  WriteDurably(stem_, std::string_view(&kBack, 1), 0);
  swap.Back(entries);
  spoilt_ = true;
  Close(false);
  return false;
}

}  // namespace rt
