#include "admin/whole_data.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "admin/archive_units.h"
#include "admin/core_tables.h"
#include "admin/data_folders.h"
#include "admin/data_replacement.h"
#include "core/data_directory.h"
#include "core/key_settings.h"
#include "core/settings_file.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/table/table_fields_check.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

namespace fs = std::filesystem;

bool Listed(FolderList folders, std::string_view name) {
  for (const std::string_view folder : folders)
    if (rt::EqualsIgnoreCase(folder, name)) return true;
  return false;
}

std::string Relative(std::string_view base, const std::string& path) {
  return path.size() > base.size() ? path.substr(base.size() + 1) : path;
}

bool SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

bool IsDataSetMarker(std::string_view root, const std::string& path) {
  return rt::EqualsIgnoreCase(Relative(root, path), kDataSetMarker) && rt::FileSize(path) == 0;
}

struct DataSetSize {
  std::uint64_t bytes = 0;
  std::uint64_t files = 0;
};

std::uint64_t BytesOf(const std::string& file) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(0, rt::FileSize(file)));
}

void AddFolderSize(const std::string& folder, DataSetSize& size) {
  for (const std::string& name : rt::ListFiles(folder)) {
    size.bytes += BytesOf(rt::JoinPath(folder, name));
    ++size.files;
  }
  for (const std::string& name : rt::ListFolders(folder)) {
    ++size.files;
    AddFolderSize(rt::JoinPath(folder, name), size);
  }
}

// Every listed folder and file of the program folder: their entries and bytes, as an archive of
// them would hold.
DataSetSize SizeOfDataSet(std::string_view program_folder, FolderList folders, FolderList files) {
  DataSetSize size;
  for (const std::string_view name : folders) {
    ++size.files;
    AddFolderSize(rt::JoinPath(program_folder, name), size);
  }
  for (const std::string_view name : files) {
    size.bytes += BytesOf(rt::JoinPath(program_folder, name));
    ++size.files;
  }
  return size;
}

bool IsShopFile(const ShopFiles& kind, std::string_view name) {
  return name.size() > kind.ending.size() &&
         rt::EqualsIgnoreCase(name.substr(name.size() - kind.ending.size()), kind.ending);
}

const ShopFiles* ShopFilesIn(std::string_view folder) {
  for (const ShopFiles& kind : kShopMadeFiles)
    if (rt::EqualsIgnoreCase(kind.folder, folder)) return &kind;
  return nullptr;
}

// The shop's files of each kind copied into <staging>\<folder>, made even when there are none, so
// an archive says that the shop had none.
bool PackShopFiles(std::string_view program, std::string_view staging, std::string* failure) {
  for (const ShopFiles& kind : kShopMadeFiles) {
    const std::string from = rt::JoinPath(program, kind.folder);
    const std::string to = rt::JoinPath(staging, kind.folder);
    if (!rt::CreateFolder(to)) {
      *failure = std::string(kind.folder) + "（" + rt::FileLastError() + "）";
      return false;
    }
    for (const std::string& name : rt::ListFiles(from)) {
      if (!IsShopFile(kind, name) || rt::CopyFileReplace(rt::JoinPath(from, name), rt::JoinPath(to, name)))
        continue;
      *failure = rt::JoinPath(kind.folder, name) + "（" + rt::FileLastError() + "）";
      return false;
    }
  }
  return true;
}

// The staged folder of the shop's files, when the archive brings one (older archives do not: the
// shop's files then stay as they are), made whole: the archive's files of the kind, and everything
// else of the program folder's folder, which is the program's own.
bool StageShopFiles(const SharedContext& context, const DataReplacement& replacement, std::string* error) {
  for (const ShopFiles& kind : kShopMadeFiles) {
    const std::string staged = replacement.Staged(kind.folder);
    if (!rt::FileExists(staged)) continue;
    const std::string folder(kind.folder);
    if (!rt::ListFolders(staged).empty())
      return SetError(error, "压缩文件中的 " + folder + " 含有文件夹：" + rt::ListFolders(staged).front());
    for (const std::string& name : rt::ListFiles(staged))
      if (!IsShopFile(kind, name))
        return SetError(error, "压缩文件中的 " + folder + " 含有其他文件：" + name);
    const std::string own = rt::JoinPath(context.program_folder, folder);
    for (const std::string& name : rt::ListFiles(own))
      if (!IsShopFile(kind, name) &&
          !rt::CopyFileReplace(rt::JoinPath(own, name), rt::JoinPath(staged, name)))
        return SetError(error,
                        "无法复制文件 " + rt::JoinPath(folder, name) + "（" + rt::FileLastError() + "）");
    for (const std::string& name : rt::ListFolders(own)) {
      std::string failure;
      if (!CopyFolderTree(rt::JoinPath(own, name), rt::JoinPath(staged, name), nullptr, &failure))
        return SetError(error, "无法复制文件夹 " + rt::JoinPath(folder, name) + "（" + failure + "）");
    }
  }
  return true;
}

// The top of the staging folder: each listed folder a folder, each listed file a file, nothing
// else but keys.ini and the folders of the shop's own files.
bool CheckStagedTop(const DataReplacement& replacement, FolderList folders, FolderList files,
                    std::string* error) {
  for (const std::string& name : replacement.StagedEntries()) {
    if (ShopFilesIn(name) != nullptr) {
      if (!rt::IsDirectoryPath(replacement.Staged(name)))
        return SetError(error, "压缩文件中的 " + name + " 不是文件夹");
      continue;
    }
    if (Listed(folders, name) || Listed(files, name) || rt::EqualsIgnoreCase(name, kKeySettingsFileName))
      continue;
    return SetError(error, "压缩文件含有数据以外的内容：" + name);
  }
  for (const std::string_view name : folders) {
    const std::string staged = replacement.Staged(name);
    if (!rt::FileExists(staged)) return SetError(error, "压缩文件缺少数据文件夹 " + std::string(name));
    if (!rt::IsDirectoryPath(staged))
      return SetError(error, "压缩文件中的 " + std::string(name) + " 不是文件夹");
  }
  for (const std::string_view name : files) {
    const std::string staged = replacement.Staged(name);
    if (!rt::FileExists(staged)) return SetError(error, "压缩文件缺少 " + std::string(name));
    if (rt::IsDirectoryPath(staged))
      return SetError(error, "压缩文件中的 " + std::string(name) + " 不是文件");
  }
  const std::string keys = replacement.Staged(kKeySettingsFileName);
  if (rt::IsDirectoryPath(keys))
    return SetError(error, "压缩文件中的 " + std::string(kKeySettingsFileName) + " 不是文件");
  return true;
}

// The first journal or other work file of the engine below `folder` (relative to `root`), or empty.
// The program's own archives carry none: their copies leave them out and settle the tables first.
std::string WorkFileBelow(const std::string& root, const std::string& folder) {
  for (const std::string& name : rt::ListFiles(folder))
    if (rt::IsTableWorkFile(name)) return Relative(root, rt::JoinPath(folder, name));
  for (const std::string& name : rt::ListFolders(folder)) {
    std::string found = WorkFileBelow(root, rt::JoinPath(folder, name));
    if (!found.empty()) return found;
  }
  return {};
}

// Removes every change work file below `folder` (IsChangeWorkFile): an archive taken while one lay
// in the data carries a file no journal of this installation owns, and a change meets it as a name
// taken. False when one cannot be removed, naming it (relative to `root`).
bool LeaveOutChangeWorkFiles(const std::string& root, const std::string& folder, std::string* error) {
  for (const std::string& name : rt::ListFiles(folder))
    if (IsChangeWorkFile(name) && !rt::RemoveFile(rt::JoinPath(folder, name)))
      return SetError(error, "无法删除 " + Relative(root, rt::JoinPath(folder, name)));
  for (const std::string& name : rt::ListFolders(folder)) {
    const std::string below = rt::JoinPath(folder, name);
    if (!IsChangeWorkFile(name)) {
      if (!LeaveOutChangeWorkFiles(root, below, error)) return false;
    } else if (!rt::RemoveFolderTree(below)) {
      return SetError(error, "无法删除 " + Relative(root, below));
    }
  }
  return true;
}

// Re-keys the staged tables and settings file from the archive's passwords to ours. A table that
// opens with ours already is left as it is.
bool Rekey(const SharedContext& context, const std::string& staging, const KeyList& keys,
           const std::string& key_text, std::string* error) {
  const rt::ScopedSecret theirs = DecipherKeyItem(keys, key_text, kTablePasswordItem);
  const rt::ScopedSecret ours = TablePassword(context);
  if (theirs.View() != ours.View()) {
    for (const std::string& path : TablesBelow(staging)) {
      rt::TableFile table;
      if (table.Open(path, ours.View())) continue;
      if (!table.Open(path, theirs.View()) || !table.ChangePassword(ours.View()))
        return SetError(error, "数据表无法转为本机密码：" + Relative(staging, path));
    }
  }
  const std::string settings = rt::JoinPath(staging, kArchiveSettingsFile);
  const rt::ScopedSecret their_settings = DecipherKeyItem(keys, key_text, kSettingsPasswordItem);
  const rt::ScopedSecret our_settings = SettingsPassword(context);
  std::string bytes, plain;
  if (their_settings.View() == our_settings.View() || !rt::ReadFileBytes(settings, bytes)) return true;
  if (rt::DecipherData(bytes, our_settings.View(), plain)) return true;
  if (!rt::DecipherData(bytes, their_settings.View(), plain) ||
      !rt::WriteFileBytes(settings, rt::EncipherData(plain, our_settings.View())))
    return SetError(error, "设置文件无法转为本机密码：" + std::string(kArchiveSettingsFile));
  return true;
}

}  // namespace

ArchiveUnderZipName::ArchiveUnderZipName(std::string_view program_folder, std::string_view folder,
                                         std::string_view stem)
    : journal_(rt::JoinPath(program_folder, kArchiveNameJournalName)),
      fg_(rt::JoinPath(folder, std::string(stem) + ".fg")),
      zip_(rt::JoinPath(folder, std::string(stem) + ".zip")) {
  if (!rt::FileExists(fg_) || !rt::WriteFileBytes(journal_, fg_)) return;
  renamed_ = rt::RenamePath(fg_, zip_);
  if (!renamed_) rt::RemoveFile(journal_);
}

std::string ArchiveUnderZipName::Problem() const {
  if (renamed_) return {};
  return rt::FileExists(fg_) ? "无法将 " + fg_ + " 改名" : "找不到 " + fg_;
}

ArchiveUnderZipName::~ArchiveUnderZipName() {
  // The journal goes only once the name is back, so a failed rename is mended at the next start.
  if (renamed_ && rt::RenamePath(zip_, fg_)) rt::RemoveFile(journal_);
}

void SettleFolderJournals(const SharedContext& context, FolderList folders) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const std::string_view name : folders)
    SettleJournals(rt::JoinPath(context.program_folder, name), password.View());
}

bool CopyFolderList(FolderList folders, std::string_view source_parent, std::string_view destination_parent) {
  bool copied = false;
  for (const std::string_view name : folders) {
    copied = CopyFolderTree(rt::JoinPath(source_parent, name), rt::JoinPath(destination_parent, name));
    if (!copied) return false;
  }
  return copied;
}

bool LiesInsideDataFolder(std::string_view path, std::string_view program_folder, FolderList folders) {
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(rt::ToOsPath(path), ec);
  if (ec) return false;
  // The folders of the shop's files are replaced with the data too.
  std::vector<std::string_view> replaced(folders.begin(), folders.end());
  for (const ShopFiles& kind : kShopMadeFiles) replaced.push_back(kind.folder);
  for (const std::string_view name : replaced) {
    const fs::path data = fs::weakly_canonical(rt::ToOsPath(rt::JoinPath(program_folder, name)), ec);
    if (ec) continue;
    auto [d, t] = std::mismatch(data.begin(), data.end(), target.begin(), target.end());
    if (d == data.end()) return true;
  }
  return false;
}

std::string RestoredText(std::string_view done, const std::vector<std::string>& notes) {
  std::string text(done);
  for (std::size_t i = 0; i < notes.size(); ++i) text += (i == 0 ? "（" : "；") + notes[i];
  return notes.empty() ? text : text + "）";
}

std::vector<std::string> TablesBelow(std::string_view folder) {
  std::vector<std::string> tables = TableFilesBelow(folder);
  std::erase_if(tables, [folder](const std::string& path) { return IsDataSetMarker(folder, path); });
  return tables;
}

rt::ExtractLimits UnpackLimits(std::string_view program_folder, FolderList folders, FolderList files,
                               std::string_view archive) {
  // Tables are enciphered and barely compress, so an honest archive unpacks to about its own size;
  // the multiple leaves room for a shop's data moving into a new, small program folder.
  constexpr std::uint64_t kMultiple = 32;
  constexpr std::uint64_t kLeastBytes = 16ull << 20;
  constexpr std::uint64_t kLeastEntries = 4096;
  const DataSetSize now = SizeOfDataSet(program_folder, folders, files);
  const std::uint64_t archive_bytes = BytesOf(std::string(archive));
  rt::ExtractLimits limits;
  limits.max_bytes = std::max(kLeastBytes, kMultiple * (now.bytes + archive_bytes));
  limits.max_entries = kLeastEntries + 16 * now.files;
  return limits;
}

bool CheckTablesOpen(const SharedContext& context, std::string_view folder, std::string* error) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const std::string& path : TablesBelow(folder)) {
    rt::TableFile table;
    if (!table.Open(path, password.View()))
      return SetError(error, "数据表无法用本机密码打开：" + Relative(folder, path));
  }
  return true;
}

bool CheckStagedTables(const SharedContext& context, const DataReplacement& replacement,
                       std::string_view source, std::string* error) {
  const rt::ScopedSecret password = TablePassword(context);
  const std::string& staging = replacement.Staging();
  for (const std::string& path : TablesBelow(staging)) {
    const std::string relative = Relative(staging, path);
    rt::TableFile table;
    if (!table.Open(path, password.View())) return SetError(error, "数据表无法用本机密码打开：" + relative);
    // Asked at the path the swap gives it, with the tables beside it as they will be.
    const std::string mismatch =
        rt::AskTableFieldsCheck(rt::JoinPath(context.program_folder, relative), path, table.Fields());
    if (!mismatch.empty())
      return SetError(error, std::string(source) + " " + relative + " 无法使用：" + mismatch);
  }
  return true;
}

bool StageArchive(const SharedContext& context, rt::ZipArchive& zip, std::string_view archive,
                  FolderList folders, FolderList files, DataReplacement& replacement, std::string* error) {
  const std::string& staging = replacement.Staging();
  if (!zip.ExtractTo(archive, staging, UnpackLimits(context.program_folder, folders, files, archive)))
    return SetError(error, zip.LastError());
  // A journal plays back into its table when the table opens, and deletes whatever file it names as
  // its super-journal: no staged table is opened while one is there.
  if (const std::string work = WorkFileBelow(staging, staging); !work.empty())
    return SetError(error, "压缩文件含有数据表的日志文件 " + work);
  if (!LeaveOutChangeWorkFiles(staging, staging, error)) return false;
  if (!CheckStagedTop(replacement, folders, files, error)) return false;
  if (!CheckCoreTables(context.program_folder, replacement, folders, error)) return false;
  const std::string keys_file = replacement.Staged(kKeySettingsFileName);
  if (rt::FileExists(keys_file)) {
    KeyList keys;
    std::string key_text;
    if (!LoadKeyList(staging, keys, key_text)) return SetError(error, "压缩文件中的密钥文件已损坏");
    if (!Rekey(context, staging, keys, key_text, error)) return false;
    // This installation keeps its own keys.
    if (!rt::RemoveFile(keys_file)) return SetError(error, "无法删除 " + keys_file);
  }
  std::string bytes, plain;
  const rt::ScopedSecret settings_password = SettingsPassword(context);
  if (rt::ReadFileBytes(replacement.Staged(kArchiveSettingsFile), bytes) &&
      !rt::DecipherData(bytes, settings_password.View(), plain))
    return SetError(error, "设置文件无法用本机密码打开：" + std::string(kArchiveSettingsFile));
  return CheckTablesOpen(context, staging, error) && CheckTableLayouts(context, replacement, error) &&
         CheckStagedTables(context, replacement, kFromArchive, error);
}

bool PackDataSet(const SharedContext& context, rt::ZipArchive& zip, FolderList folders, FolderList files,
                 std::string_view staging, std::string_view archive, std::string* error) {
  const std::string& program = context.program_folder;
  rt::Tables().CloseAll();
  if (rt::FileExists(staging) && !rt::RemoveFolderTree(staging))
    return SetError(error, "无法清空临时文件夹 " + std::string(staging));
  if (!rt::CreateFolder(staging)) return SetError(error, "无法建立临时文件夹 " + std::string(staging));
  const auto fail = [&](std::string text) {
    rt::RemoveFolderTree(staging);
    return SetError(error, std::move(text));
  };
  // A change killed before this copy left journals its tables must play back first: the engine
  // copies no table with a live journal.
  SettleFolderJournals(context, folders);
  for (const std::string_view name : folders) {
    std::string failure;
    if (!CopyFolderTree(rt::JoinPath(program, name), rt::JoinPath(staging, name), nullptr, &failure))
      return fail("无法复制数据文件夹 " + std::string(name) + (failure.empty() ? "" : "（" + failure + "）"));
  }
  if (std::string failure; !PackShopFiles(program, staging, &failure)) return fail("无法复制文件 " + failure);
  std::vector<std::string_view> all_files(files.begin(), files.end());
  all_files.push_back(kKeySettingsFileName);
  for (const std::string_view name : all_files)
    if (!rt::CopyFileReplace(rt::JoinPath(program, name), rt::JoinPath(staging, name)))
      return fail("无法复制文件 " + std::string(name));
  if (!zip.CompressFolder(staging, archive)) return fail(zip.LastError());
  rt::RemoveFolderTree(staging);
  std::vector<std::string> entries;
  if (!zip.ListEntries(archive, entries)) return SetError(error, zip.LastError());
  const auto listed = [&entries](std::string_view name) {
    for (const std::string& entry : entries)
      if (entry == name) return true;
    return false;
  };
  for (const std::string_view name : folders)
    if (!listed(std::string(name) + "/")) return SetError(error, "压缩文件缺少 " + std::string(name));
  for (const ShopFiles& kind : kShopMadeFiles)
    if (!listed(std::string(kind.folder) + "/"))
      return SetError(error, "压缩文件缺少 " + std::string(kind.folder));
  for (const std::string_view name : all_files)
    if (!listed(name)) return SetError(error, "压缩文件缺少 " + std::string(name));
  return true;
}

bool ReplaceFromArchive(const SharedContext& context, rt::ZipArchive& zip, std::string_view archive,
                        const ArchiveRestore& restore, std::string* error) {
  DataReplacement replacement(context.program_folder);
  replacement.WatchStepsForTest(restore.watch);
  if (!replacement.Begin()) return SetError(error, replacement.Error());
  if (!StageArchive(context, zip, archive, restore.folders, restore.files, replacement, error)) return false;
  const std::string staged_settings = replacement.Staged(kArchiveSettingsFile);
  if (!restore.kept_settings.empty() && rt::FileExists(staged_settings)) {
    const rt::ScopedSecret password = SettingsPassword(context);
    const std::string current = rt::JoinPath(context.program_folder, kArchiveSettingsFile);
    for (const auto& [section, key] : restore.kept_settings) {
      const std::string value = ReadIniValue(current, password.View(), section, key);
      if (!value.empty() && !WriteIniValue(staged_settings, password.View(), section, key, value))
        return SetError(error, "无法写入 " + std::string(kArchiveSettingsFile));
    }
  }
  std::vector<std::string> notes;
  if (!AgreeUnitFolders(context, replacement, restore.folders, notes, error) ||
      !StageShopFiles(context, replacement, error))
    return false;
  if (!replacement.Swap() || !replacement.Commit()) return SetError(error, replacement.Error());
  if (restore.notes != nullptr) *restore.notes = std::move(notes);
  return true;
}

}  // namespace tarvin
