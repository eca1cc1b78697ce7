#include "admin/data_replacement.h"

#include "runtime/files/file_changes.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

// One line per entry: "1 name" when the program folder had it before the swap, "0 name" when not.
std::string JournalText(const std::vector<std::pair<std::string, bool>>& entries) {
  std::string text;
  for (const auto& [name, existed] : entries) text += (existed ? "1 " : "0 ") + name + "\r\n";
  return text;
}

// Where the swap notes, before it moves an entry the program folder lacked into place, that the
// entry there is its own: <replaced>\.new\<name>.
std::string MovedInMark(std::string_view replaced, std::string_view name) {
  return rt::JoinPath(rt::JoinPath(replaced, ".new"), name);
}

// Puts one entry back as it was before the swap: the new one (if it got in) goes, the replaced one
// (if it was moved aside) returns. An entry is taken away only when the swap's own folder shows it
// is the swap's (the original waits there, or the swap marked it as moved in), so a journal placed
// by hand naming the shop's folders removes nothing.
bool PutBack(std::string_view program_folder, std::string_view replaced, std::string_view name,
             bool existed) {
  const std::string current = rt::JoinPath(program_folder, name);
  const std::string old = rt::JoinPath(replaced, name);
  if (existed && !rt::FileExists(old)) return true;  // never moved aside: still the original
  if (!existed && !rt::FileExists(MovedInMark(replaced, name))) return true;  // never moved in
  if (rt::FileExists(current) && !rt::RemoveFolderTree(current) && !rt::RemoveFile(current)) return false;
  return !existed || rt::RenamePath(old, current);
}

void RemoveEntry(std::string_view path) {
  if (rt::IsDirectoryPath(path))
    rt::RemoveFolderTree(path);
  else if (rt::FileExists(path))
    rt::RemoveFile(path);
}

void CollectTables(const std::string& folder, std::vector<std::string>& tables) {
  for (const std::string& name : rt::ListFiles(folder))
    if (rt::ToLower(name).ends_with(".edb")) tables.push_back(rt::JoinPath(folder, name));
  for (const std::string& name : rt::ListFolders(folder)) CollectTables(rt::JoinPath(folder, name), tables);
}

// Undoes a swap a killed run left open and drops what a finished one left behind.
bool RecoverSwap(std::string_view program_folder) {
  const rt::JournaledSteps steps;
  const std::string journal = rt::JoinPath(program_folder, kSwapJournalName);
  const std::string replaced = rt::JoinPath(program_folder, kReplacedFolderName);
  std::string text;
  if (rt::ReadFileBytes(journal, text)) {
    bool all_back = true;
    const std::vector<std::string> lines = rt::Split(text, "\r\n");
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      if (it->size() < 3 || (*it)[1] != ' ') continue;
      all_back = PutBack(program_folder, replaced, it->substr(2), (*it)[0] == '1') && all_back;
    }
    if (!all_back || !rt::RemoveFile(journal)) return false;
  }
  RemoveEntry(replaced);
  RemoveEntry(rt::JoinPath(program_folder, kStagingFolderName));
  return true;
}

}  // namespace

DataReplacement::DataReplacement(std::string program_folder)
    : program_folder_(std::move(program_folder)),
      staging_(rt::JoinPath(program_folder_, kStagingFolderName)),
      replaced_(rt::JoinPath(program_folder_, kReplacedFolderName)),
      journal_(rt::JoinPath(program_folder_, kSwapJournalName)) {}

DataReplacement::~DataReplacement() {
  if (swapped_) Rollback();
  RemoveEntry(staging_);
}

bool DataReplacement::Fail(std::string text) {
  error_ = std::move(text);
  return false;
}

bool DataReplacement::Begin() {
  error_.clear();
  // Only the swap: an archive the running operation has renamed keeps its name until it ends.
  if (!RecoverSwap(program_folder_)) return Fail("上次未完成的数据替换无法还原");
  if (!rt::CreateFolder(staging_)) return Fail("无法建立临时文件夹 " + staging_);
  return true;
}

std::string DataReplacement::Staged(std::string_view name) const { return rt::JoinPath(staging_, name); }

std::vector<std::string> DataReplacement::StagedEntries() const {
  std::vector<std::string> entries = rt::ListFolders(staging_);
  for (const std::string& file : rt::ListFiles(staging_)) entries.push_back(file);
  return entries;
}

bool DataReplacement::StepAllowed() {
  ++steps_made_;
  return !watch_ || watch_(steps_made_);
}

bool DataReplacement::MoveStep(std::string_view from, std::string_view to) {
  return StepAllowed() && rt::RenamePath(from, to);
}

bool DataReplacement::Swap() {
  error_.clear();
  const rt::JournaledSteps steps;
  // No handle may keep reading or writing a file that moves aside.
  rt::Tables().CloseAll();
  std::vector<std::pair<std::string, bool>> entries;
  for (const std::string& name : StagedEntries())
    entries.emplace_back(name, rt::FileExists(rt::JoinPath(program_folder_, name)));
  RemoveEntry(replaced_);
  if (!rt::CreateFolder(replaced_)) return Fail("无法建立临时文件夹 " + replaced_);
  // The journal is on disk before the first move, so a killed run is undone at the next start.
  if (!rt::WriteFileBytes(journal_, JournalText(entries))) return Fail("无法写入 " + journal_);
  std::vector<Move> done;
  for (const auto& [name, existed] : entries) {
    done.push_back({name, existed});
    const std::string current = rt::JoinPath(program_folder_, name);
    const bool marked = existed || (rt::CreateFolder(rt::FolderPart(MovedInMark(replaced_, name))) &&
                                    rt::WriteFileBytes(MovedInMark(replaced_, name), ""));
    if (!marked || (existed && !MoveStep(current, rt::JoinPath(replaced_, name))) ||
        !MoveStep(Staged(name), current)) {
      Undo(done);
      return Fail("无法替换 " + name);
    }
  }
  moves_ = std::move(done);
  swapped_ = true;
  return true;
}

void DataReplacement::Undo(const std::vector<Move>& done) {
  const rt::JournaledSteps steps;
  bool all_back = true;
  for (auto it = done.rbegin(); it != done.rend(); ++it)
    all_back = PutBack(program_folder_, replaced_, it->name, it->existed) && all_back;
  // What could not be put back stays named in the journal for the next start.
  if (!all_back) return;
  rt::RemoveFile(journal_);
  RemoveEntry(replaced_);
}

void DataReplacement::Rollback() {
  if (!swapped_) return;
  swapped_ = false;
  Undo(moves_);
  moves_.clear();
}

bool DataReplacement::Commit() {
  if (!swapped_) return false;
  const rt::JournaledSteps steps;
  // Removing the journal is the commit: from here on a restart keeps the new folders.
  if (!StepAllowed() || !rt::RemoveFile(journal_)) return Fail("无法删除 " + journal_);
  swapped_ = false;
  moves_.clear();
  StepAllowed();
  RemoveEntry(replaced_);
  return true;
}

bool RecoverDataReplacement(std::string_view program_folder) {
  if (!RecoverSwap(program_folder)) return false;
  const std::string names = rt::JoinPath(program_folder, kArchiveNameJournalName);
  std::string fg;
  if (rt::ReadFileBytes(names, fg)) {
    if (rt::EndsWith(fg, ".fg")) {
      const std::string zip = fg.substr(0, fg.size() - 3) + ".zip";
      if (!rt::FileExists(fg) && rt::FileExists(zip) && !rt::RenamePath(zip, fg)) return false;
    }
    if (!rt::RemoveFile(names)) return false;
  }
  return true;
}

std::vector<std::string> TableFilesBelow(std::string_view folder) {
  std::vector<std::string> tables;
  CollectTables(std::string(folder), tables);
  return tables;
}

}  // namespace tarvin
