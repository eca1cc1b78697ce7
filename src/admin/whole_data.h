#pragma once
// Shared steps of the tools that copy, pack or replace the whole data set: backup and restore,
// transfer, and the cleanup window's initialisation and restore.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_context.h"

namespace rt {
class ZipArchive;
struct ExtractLimits;
}  // namespace rt

namespace tarvin {

class DataReplacement;

using FolderList = std::span<const std::string_view>;
// At each step of a swap (DataReplacement::WatchStepsForTest).
using SwapWatch = std::function<bool(int step)>;

// The settings file a manual archive carries at its top.
inline constexpr std::string_view kArchiveSettingsFile = "tzrb.ini";

// Renames <folder>\<stem>.fg to .zip for the unpacking, and back to .fg when it goes, whatever
// happened in between. While renamed, the program folder's journal names the archive, so a run
// killed meanwhile gets the name back at the next start (RecoverDataReplacement).
class ArchiveUnderZipName {
 public:
  ArchiveUnderZipName(std::string_view program_folder, std::string_view folder, std::string_view stem);
  ~ArchiveUnderZipName();
  ArchiveUnderZipName(const ArchiveUnderZipName&) = delete;
  ArchiveUnderZipName& operator=(const ArchiveUnderZipName&) = delete;
  // False when there was no .fg to rename or it could not be renamed; Problem() then says which.
  bool Renamed() const { return renamed_; }
  std::string Problem() const;
  const std::string& Zip() const { return zip_; }

 private:
  std::string journal_, fg_, zip_;
  bool renamed_ = false;
};

// Plays back, in each listed folder of the program folder, the journals a killed change left beside
// its tables (SettleJournals), so the tables can be copied whole. The start runs it over every data
// folder before the start-up backup and before any window opens.
void SettleFolderJournals(const SharedContext& context, FolderList folders);

// Copies each folder of the list from `source_parent` into `destination_parent`, in order,
// stopping at the first that fails. False also for an empty list.
bool CopyFolderList(FolderList folders, std::string_view source_parent, std::string_view destination_parent);

// Whether `path` is one of the program folder's listed folders, or of the folders of the shop's
// files (kShopMadeFiles), or lies inside one (a backup made there would copy itself, an archive
// kept there would be replaced by its own contents). Compares the real paths, so links and letter
// case do not hide it.
bool LiesInsideDataFolder(std::string_view path, std::string_view program_folder, FolderList folders);

// The bounds of unpacking `archive` over the listed folders and files: entries and bytes a
// generous multiple of what the data set and the archive hold now (the free disk is checked by
// the unpacking itself).
rt::ExtractLimits UnpackLimits(std::string_view program_folder, FolderList folders, FolderList files,
                               std::string_view archive);

// Unpacks `archive` into the replacement's staging folder and readies it for the swap. The top of
// the archive must hold every listed folder as a folder and every listed file as a file, and
// nothing else but keys.ini; the unpacking is bounded (UnpackLimits) and takes no links. Tables
// and tzrb.ini of an archive whose keys.ini differs from this installation's are re-keyed to this
// installation's passwords; keys.ini is never staged. Finally every staged table must open with
// this installation's table password, the tables first run makes must be there, complete for the
// archive's newest year, and every table, each unit's and each year's, must have this
// installation's layout by position (core_tables.h). False, with the
// reason, otherwise.
bool StageArchive(const SharedContext& context, rt::ZipArchive& zip, std::string_view archive,
                  FolderList folders, FolderList files, DataReplacement& replacement, std::string* error);

// Makes `archive` from copies of the listed folders and files of the program folder, with
// keys.ini, in the staging folder `staging` (cleared first, removed afterwards). Every table is
// closed first and copied through the engine's copy. The archive counts as made only when it
// lists an entry for every folder and file. False, with the reason, otherwise; an older archive of
// that name then stays as it was.
bool PackDataSet(const SharedContext& context, rt::ZipArchive& zip, FolderList folders, FolderList files,
                 std::string_view staging, std::string_view archive, std::string* error);

struct SettingsKey {
  std::string_view section, key;
};

// What a replacement from an archive takes in and keeps.
struct ArchiveRestore {
  FolderList folders;  // every one must be in the archive; each replaces the folder of its name
  FolderList files;    // the same for files at the archive's top (tzrb.ini)
  // Keys of tzrb.ini whose values the restored file takes from the current one (they describe
  // files outside the data, such as the archives themselves); a key without a value is left.
  std::span<const SettingsKey> kept_settings;
  SwapWatch watch;
  // What the restore did besides taking the archive (AgreeUnitFolders), a sentence each, for the
  // message that it succeeded.
  std::vector<std::string>* notes = nullptr;
};

// Replaces the data with the archive's: StageArchive, the kept settings written into the staged
// tzrb.ini, the unit folders squared with the unit list (AgreeUnitFolders), then the staged folders
// and files swap in. On failure the data stays as it was.
bool ReplaceFromArchive(const SharedContext& context, rt::ZipArchive& zip, std::string_view archive,
                        const ArchiveRestore& restore, std::string* error);

// The message of a restore or import that succeeded: `done` ("恢复成功"), with what else it did
// (ArchiveRestore::notes) after it in brackets.
std::string RestoredText(std::string_view done, const std::vector<std::string>& notes);

// The table files (*.edb) below `folder`, its sub-folders included, without the data-set marker.
std::vector<std::string> TablesBelow(std::string_view folder);

// Whether every table below `folder` opens with this installation's table password; the first
// that does not is named in `error`.
bool CheckTablesOpen(const SharedContext& context, std::string_view folder, std::string* error);

// Where a whole-data tool's staged tables come from, for its refusal.
inline constexpr std::string_view kFromArchive = "压缩文件中的";

// Whether every table the replacement would move in opens with this installation's table password
// and passes the open check the program holds (rt::AskTableFieldsCheck) at the path it will have,
// the tables beside it read where they are staged: what a swap takes in is read as data after it,
// never refused at the next start (a goods table lacking the pair of a warehouse its warehouse
// table lists). Every tool that swaps staged tables in asks it before the swap. False otherwise,
// with `source` ("压缩文件中的"), the table and the check's reason in `error`:
// "压缩文件中的 spk\spkc.edb 无法使用：缺少字段“K402数量”".
bool CheckStagedTables(const SharedContext& context, const DataReplacement& replacement,
                       std::string_view source, std::string* error);

}  // namespace tarvin
