/*
 * Keeps two layers of knowledge about a folder: a cheap stamp for each data file, and the contents
 * ReadDataSetState gave for it. Take fills both, while Changes takes fresh stamps, rereads just
 * the files whose stamps differ and folds the result back into the kept state. Take belongs before
 * the first Changes, since with no stamps kept each file found would count as moved and have
 * nothing to be compared with.
 */
#include "support/folder_records.h"

#include <filesystem>
#include <system_error>

#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace testing_support {
namespace {

// The files ReadDataSetState reads: memo companions, lock files and the engine's work files are
// no data.
bool IsData(const std::string& relative) {
  return !rt::EndsWith(relative, ".edt") && !rt::EndsWith(relative, ".lock") &&
         !rt::IsTableWorkFile(rt::FileNamePart(relative));
}

// Paths are gathered relative to `folder`; an empty `relative` stands for that folder itself, so
// its own entries keep their bare names.
void ListBelow(const std::string& folder, const std::string& relative, std::vector<std::string>& files) {
  const std::string path = relative.empty() ? folder : rt::JoinPath(folder, relative);
  for (const std::string& name : rt::ListFolders(path))
    ListBelow(folder, relative.empty() ? name : rt::JoinPath(relative, name), files);
  for (const std::string& name : rt::ListFiles(path)) {
    const std::string file = relative.empty() ? name : rt::JoinPath(relative, name);
    if (IsData(file)) files.push_back(file);
  }
}

}  // namespace

FolderRecords::FolderRecords(std::string program_folder, DataSetKeys keys)
    : folder_(std::move(program_folder)), keys_(std::move(keys)) {}

std::map<std::string, FolderRecords::Stamp> FolderRecords::Stamps() const {
  std::vector<std::string> files;
  ListBelow(folder_, "", files);
  std::map<std::string, Stamp> stamps;
  for (const std::string& file : files) {
    std::error_code error;
    const std::filesystem::path os_path(rt::ToOsPath(rt::JoinPath(folder_, file)));
    Stamp stamp;
    stamp.size = static_cast<std::int64_t>(std::filesystem::file_size(os_path, error));
    if (error) stamp.size = -1;
    const auto written = std::filesystem::last_write_time(os_path, error);
    if (!error)
      stamp.written =
          std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
    stamps[file] = stamp;
  }
  return stamps;
}

void FolderRecords::Take() {
  stamps_ = Stamps();
  std::vector<std::string> files;
  for (const auto& [file, stamp] : stamps_) files.push_back(file);
  state_ = ReadDataSetState(folder_, files, keys_);
}

std::vector<std::string> FolderRecords::Changes(std::size_t limit) {
  std::map<std::string, Stamp> now = Stamps();
  std::vector<std::string> moved;
  for (const auto& [file, stamp] : now) {
    const auto before = stamps_.find(file);
    if (before == stamps_.end() || !(before->second == stamp)) moved.push_back(file);
  }
  for (const auto& [file, stamp] : stamps_)
    if (!now.contains(file)) moved.push_back(file);
  DataSetState before;
  for (const std::string& file : moved)
    if (const auto found = state_.files.find(file); found != state_.files.end()) before.files.insert(*found);
  const DataSetState after = ReadDataSetState(folder_, moved, keys_);
  std::vector<std::string> changes = DataSetDifferences(before, after, limit);
  // The old entries go first because insert does not replace an existing key. All moved files are
  // updated, so differences cut off by `limit` are not reported by a later call.
  for (const std::string& file : moved) state_.files.erase(file);
  for (const auto& entry : after.files) state_.files.insert(entry);
  // These stamps were taken before the contents were read, so a file written during the reading
  // differs again at the next call.
  stamps_ = std::move(now);
  return changes;
}

}  // namespace testing_support
