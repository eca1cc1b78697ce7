#pragma once
// Shared steps of the tools that copy, pack or replace the whole data set: backup and restore,
// transfer, and the cleanup window's initialisation and restore.
#include <span>
#include <string>
#include <string_view>

#include "core/shared_context.h"

namespace rt {
class ZipArchive;
}

namespace tarvin {

class DataReplacement;

using FolderList = std::span<const std::string_view>;

// The names an archive may hold at its top besides its data folders.
inline constexpr std::string_view kArchiveSettingsFile = "tzrb.ini";

// Renames <folder>\<stem>.fg to .zip for the unpacking, and back to .fg when it goes, whatever
// happened in between.
class ArchiveUnderZipName {
 public:
  ArchiveUnderZipName(std::string_view folder, std::string_view stem);
  ~ArchiveUnderZipName();
  ArchiveUnderZipName(const ArchiveUnderZipName&) = delete;
  ArchiveUnderZipName& operator=(const ArchiveUnderZipName&) = delete;
  // False when there was no .fg to rename.
  bool Renamed() const { return renamed_; }
  const std::string& Zip() const { return zip_; }

 private:
  std::string fg_, zip_;
  bool renamed_ = false;
};

// Copies each folder of the list from `source_parent` into `destination_parent`, in order,
// stopping at the first that fails. False also for an empty list.
bool CopyFolderList(FolderList folders, std::string_view source_parent, std::string_view destination_parent);

// Whether `path` is one of the program folder's listed folders or lies inside one (a backup made
// there would copy itself). Compares the real paths, so links and letter case do not hide it.
bool LiesInsideDataFolder(std::string_view path, std::string_view program_folder, FolderList folders);

// Unpacks `archive` into the replacement's staging folder and readies it for the swap. The top of
// the archive may hold only the listed folders, the operator tables tzrb, tzrb.ini and keys.ini.
// With `rekey`, tables and tzrb.ini of an archive whose keys.ini differs from this installation's
// are re-keyed to this installation's passwords. keys.ini is never staged. Finally every staged
// table must open with this installation's table password. False, with the reason, otherwise.
bool StageArchive(const SharedContext& context, rt::ZipArchive& zip, std::string_view archive,
                  FolderList folders, bool rekey, DataReplacement& replacement, std::string* error);

// Makes `archive` from copies of the listed folders and files of the program folder, with
// keys.ini, in the staging folder `staging` (cleared first, removed afterwards). Every table is
// closed first and copied through the engine's copy. The archive counts as made only when it
// lists an entry for every folder and file. False, with the reason, otherwise; an older archive of
// that name then stays as it was.
bool PackDataSet(const SharedContext& context, rt::ZipArchive& zip, FolderList folders, FolderList files,
                 std::string_view staging, std::string_view archive, std::string* error);

// Replaces the data with the archive's: StageArchive, then the staged folders (and tzrb.ini) swap
// in. `swap_fault` as DataReplacement::FailMoveForTest. On failure the data stays as it was.
bool ReplaceFromArchive(const SharedContext& context, rt::ZipArchive& zip, std::string_view archive,
                        FolderList folders, bool rekey, int swap_fault, std::string* error);

// Whether every table below `folder` opens with this installation's table password; the first
// that does not is named in `error`.
bool CheckTablesOpen(const SharedContext& context, std::string_view folder, std::string* error);

}  // namespace tarvin
