#include "admin/core_tables.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "admin/data_replacement.h"
#include "core/data_directory.h"
#include "core/year_letters.h"
#include "personnel/roster_scheme.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

bool SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

// A table first run makes directly in a data folder. A year table counts as its base name (the
// name after the year's letters) of any year.
struct CoreTable {
  std::string name;
  bool any_year = false;
};

bool IsOf(const std::string& file, const CoreTable& table) {
  const std::string name = rt::ToLower(file);
  return table.any_year ? YearTableBase(name) == table.name : name == table.name;
}

bool HoldsCoreTable(const std::vector<std::string>& files, const CoreTable& table) {
  return std::any_of(files.begin(), files.end(), [&](const std::string& file) { return IsOf(file, table); });
}

// The template folder a data folder's tables come from: cgk starts as a copy of xsk. None for the
// operator tables, which first run makes itself.
std::string TemplateFolder(std::string_view program_folder, std::string_view folder) {
  if (rt::EqualsIgnoreCase(folder, area::kOperatorTables)) return {};
  const std::string_view source =
      rt::EqualsIgnoreCase(folder, area::kPurchaseDocuments) ? area::kSalesDocuments : folder;
  return rt::JoinPath(AreaFolder(program_folder, area::kTemplates), source);
}

// The tables first run makes directly in a data folder: the operator table in tzrb, the template
// folder's others. Only those the program folder holds now count, so an archive is never asked
// for more than the data it would replace.
std::vector<CoreTable> CoreTables(std::string_view program_folder, std::string_view folder) {
  std::vector<CoreTable> tables;
  if (rt::EqualsIgnoreCase(folder, area::kOperatorTables)) {
    tables.push_back({rt::ToLower(rt::FileNamePart(OperatorTablePath(program_folder)))});
  } else {
    for (const std::string& file : rt::ListFiles(TemplateFolder(program_folder, folder))) {
      const std::string name = rt::ToLower(file);
      if (!rt::EndsWith(name, ".edb")) continue;
      if (const std::string_view base = YearTableBase(name); !base.empty())
        tables.push_back({std::string(base), true});
      else
        tables.push_back({name});
    }
  }
  const std::vector<std::string> present = rt::ListFiles(rt::JoinPath(program_folder, folder));
  std::erase_if(tables, [&](const CoreTable& table) { return !HoldsCoreTable(present, table); });
  return tables;
}

// The year a table's letters stand for (the letter j is the digit 0).
int YearOf(std::string_view name) {
  int year = 0;
  for (const char letter : name.substr(0, 4)) year = year * 10 + (letter == 'j' ? 0 : letter - 'a' + 1);
  return year;
}

// The letters of the newest year of the folder's year tables among `files`; empty without any.
std::string NewestYearLetters(const std::vector<std::string>& files, const std::vector<CoreTable>& tables) {
  std::string newest;
  for (const std::string& file : files) {
    const bool of_year = std::any_of(tables.begin(), tables.end(), [&](const CoreTable& table) {
      return table.any_year && IsOf(file, table);
    });
    const std::string name = rt::ToLower(file);
    if (of_year && (newest.empty() || YearOf(name) > YearOf(newest))) newest = name.substr(0, 4);
  }
  return newest;
}

// The file of `files` that is this table in the given year's letters (ignoring case), if any.
std::optional<std::string> FileOf(const std::vector<std::string>& files, const CoreTable& table,
                                  std::string_view letters) {
  const std::string wanted = table.any_year ? std::string(letters) + table.name : table.name;
  for (const std::string& file : files)
    if (rt::ToLower(file) == wanted) return file;
  return std::nullopt;
}

// A field every table of a name has; length 0 where any length will do.
struct RequiredField {
  std::string name;
  rt::FieldType type;
  int length;
};

// What a roster keeps whatever its scheme: the owner designs the rest of its fields.
bool KeptByEveryScheme(std::string_view folder, const CoreTable& table, const std::string& field) {
  if (!rt::EqualsIgnoreCase(folder, area::kPersonnel) || table.name != "hmc.edb") return true;
  const std::vector<std::string>& fixed = FixedRosterFields();
  return std::find(fixed.begin(), fixed.end(), field) != fixed.end();
}

// The fields common to every table of this name in the installation (every year's, the template's
// too): the same name and type; a text field's length where all agree.
std::vector<RequiredField> FieldsOfEvery(const SharedContext& context, std::string_view folder,
                                         const CoreTable& table) {
  std::vector<std::string> paths;
  for (const std::string& parent :
       {rt::JoinPath(context.program_folder, folder), TemplateFolder(context.program_folder, folder)}) {
    if (parent.empty()) continue;
    for (const std::string& file : rt::ListFiles(parent))
      if (IsOf(file, table)) paths.push_back(rt::JoinPath(parent, file));
  }
  const rt::ScopedSecret password = TablePassword(context);
  std::optional<std::vector<RequiredField>> common;
  for (const std::string& path : paths) {
    rt::TableFile reference;
    // A table of the installation that does not open tells nothing about the layout.
    if (!reference.Open(path, password.View())) continue;
    std::map<std::string, const rt::FieldDesc*> by_name;
    for (const rt::FieldDesc& field : reference.Fields()) by_name.emplace(field.name, &field);
    if (!common) {
      common.emplace();
      for (const rt::FieldDesc& field : reference.Fields())
        if (KeptByEveryScheme(folder, table, field.name))
          common->push_back({field.name, field.type, field.type == rt::FieldType::Text ? field.length : 0});
      continue;
    }
    std::vector<RequiredField> kept;
    for (RequiredField& field : *common) {
      const auto found = by_name.find(field.name);
      if (found == by_name.end() || found->second->type != field.type) continue;
      if (found->second->length != field.length) field.length = 0;
      kept.push_back(std::move(field));
    }
    common = std::move(kept);
  }
  return common.value_or(std::vector<RequiredField>{});
}

// Why the staged table is not one of the installation's tables of its name; empty when it is.
std::string LayoutMismatch(const std::string& path, std::string_view password,
                           const std::vector<RequiredField>& required) {
  rt::TableFile staged;
  if (!staged.Open(path, password)) return "无法打开";
  std::map<std::string, const rt::FieldDesc*> by_name;
  for (const rt::FieldDesc& field : staged.Fields()) by_name.emplace(field.name, &field);
  for (const RequiredField& field : required) {
    const auto found = by_name.find(field.name);
    if (found == by_name.end()) return "缺少字段 " + field.name;
    if (found->second->type != field.type) return "字段 " + field.name + " 的类型不符";
    if (field.length != 0 && found->second->length != field.length)
      return "字段 " + field.name + " 的长度不符";
  }
  return {};
}

}  // namespace

bool CheckCoreTables(std::string_view program_folder, const DataReplacement& replacement, FolderList folders,
                     std::string* error) {
  for (const std::string_view folder : folders) {
    const std::vector<std::string> staged = rt::ListFiles(replacement.Staged(folder));
    const std::vector<CoreTable> tables = CoreTables(program_folder, folder);
    const std::string prefix = "压缩文件中的 " + std::string(folder) + " 缺少数据表 ";
    for (const CoreTable& table : tables)
      if (!HoldsCoreTable(staged, table))
        return SetError(error, prefix + table.name + (table.any_year ? "（任一年度）" : ""));
    // The newest year's documents without their lines (or any other of its tables) would restore a
    // year that has lost part of itself.
    const std::string newest = NewestYearLetters(staged, tables);
    for (const CoreTable& table : tables)
      if (table.any_year && !FileOf(staged, table, newest))
        return SetError(error, prefix + newest + table.name);
  }
  return true;
}

bool CheckCoreTableFields(const SharedContext& context, const DataReplacement& replacement,
                          FolderList folders, std::string* error) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const std::string_view folder : folders) {
    const std::string staged_folder = replacement.Staged(folder);
    const std::vector<std::string> staged = rt::ListFiles(staged_folder);
    const std::vector<CoreTable> tables = CoreTables(context.program_folder, folder);
    const std::string newest = NewestYearLetters(staged, tables);
    for (const CoreTable& table : tables) {
      const std::optional<std::string> file = FileOf(staged, table, newest);
      if (!file) continue;
      const std::string mismatch = LayoutMismatch(rt::JoinPath(staged_folder, *file), password.View(),
                                                  FieldsOfEvery(context, folder, table));
      if (!mismatch.empty())
        return SetError(
            error, "压缩文件中的 " + std::string(folder) + " 数据表 " + *file + " 与本机的不符：" + mismatch);
    }
  }
  return true;
}

}  // namespace tarvin
