#include "admin/archive_units.h"

#include <algorithm>

#include "accounting/chart/accounting_units.h"
#include "admin/data_replacement.h"
#include "core/data_directory.h"
#include "core/key_settings.h"
#include "core/settings_file.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

bool Refuse(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

bool Holds(FolderList folders, std::string_view name) {
  return std::any_of(folders.begin(), folders.end(),
                     [name](std::string_view folder) { return rt::EqualsIgnoreCase(folder, name); });
}

// The codes the list names, as their folders' names; false when it does not open.
bool ListedCodes(const std::string& list_path, std::string_view password, std::vector<std::string>& codes) {
  rt::TableFile list;
  if (!list.Open(list_path, password)) return false;
  for (bool more = list.First(); more; more = list.Next()) {
    const std::string code = UnitCodeText(list.ReadNumber("单位代码"));
    // A code that names no folder names no books either.
    if (ParseUnitCode(code)) codes.push_back(code);
  }
  return true;
}

// The staged unit folders: hsk's sub-folders whose names are unit codes.
std::vector<std::string> StagedUnitFolders(const std::string& staged_units) {
  std::vector<std::string> found;
  for (const std::string& name : rt::ListFolders(staged_units))
    if (ParseUnitCode(name)) found.push_back(name);
  return found;
}

bool Named(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool AgreeUnitFolders(const SharedContext& context, DataReplacement& replacement, FolderList folders,
                      std::vector<std::string>& notes, std::string* error) {
  const std::string_view units = area::kAccounting;
  if (!Holds(folders, units)) return true;
  const bool archive_list = Holds(folders, area::kOperatorTables);
  const std::string list_relative = rt::JoinPath(area::kOperatorTables, "hsdw.edb");
  const std::string list_path =
      archive_list ? replacement.Staged(list_relative) : rt::JoinPath(context.program_folder, list_relative);
  if (!rt::FileExists(list_path)) return true;
  std::vector<std::string> listed;
  {
    const rt::ScopedSecret password = TablePassword(context);
    if (!ListedCodes(list_path, password.View(), listed))
      return Refuse(error, (archive_list ? "压缩文件中的单位表 " : "单位表 ") + list_relative + " 无法读取");
  }
  const std::string staged_units = replacement.Staged(units);
  const std::vector<std::string> staged = StagedUnitFolders(staged_units);
  for (const std::string& code : listed) {
    if (Named(staged, code)) continue;
    const std::string folder = rt::JoinPath(units, code);
    if (archive_list)
      return Refuse(error, "压缩文件的单位表列有核算单位 " + code + "，但缺少它的账簿 " + folder);
    const std::string now = rt::JoinPath(context.program_folder, folder);
    if (!rt::IsDirectoryPath(now)) continue;
    // Made after the archive: its books are kept as they are, so the list does not name a unit
    // without them.
    std::string failure;
    {
      const rt::ScopedSecret password = TablePassword(context);
      SettleJournals(now, password.View());
    }
    if (!CopyFolderTree(now, rt::JoinPath(staged_units, code), nullptr, &failure))
      return Refuse(error, "无法保留核算单位 " + code + " 的账簿（" + failure + "）");
    notes.push_back("核算单位 " + code + " 建于备份之后，其账簿保持现状");
  }
  for (const std::string& code : staged) {
    if (Named(listed, code)) continue;
    const std::string folder = rt::JoinPath(units, code);
    if (archive_list) return Refuse(error, "压缩文件中的账簿 " + folder + " 不属于单位表中的核算单位");
    // A unit deleted since: its books would lie where no unit names them.
    if (!rt::RemoveFolderTree(rt::JoinPath(staged_units, code))) return Refuse(error, "无法去除 " + folder);
    notes.push_back("核算单位 " + code + " 已不在单位表中，备份中的账簿 " + folder + " 未恢复");
  }
  return true;
}

}  // namespace tarvin
