#include "admin/core_tables.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "admin/data_folders.h"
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

// Where a table stands in its folder, cut to what its layout depends on: the top data folder (cgk
// counting as xsk, whose tables it starts from) and the name without a year's letters. A unit
// folder's tables (hsk\1002\pz.edb) are hsk's (hsk\pz.edb), made from the same declarations.
std::string LayoutKind(std::string_view relative) {
  const std::size_t first = relative.find('\\');
  const std::size_t last = relative.rfind('\\');
  std::string top = rt::ToLower(relative.substr(0, first == std::string_view::npos ? 0 : first));
  if (top == area::kPurchaseDocuments) top = area::kSalesDocuments;
  const std::string name = rt::ToLower(relative.substr(last == std::string_view::npos ? 0 : last + 1));
  const std::string_view base = YearTableBase(name);
  return top + "\\" + (base.empty() ? name : std::string(base));
}

// The fields of a layout that every table of a kind in this installation has; length 0 where any
// text length will do (the tables disagree, or the field is no text).
struct RequiredField {
  std::string name;
  rt::FieldType type;
  int length;
};

// The roster's fields are the owner's design but for those every scheme keeps, wherever they stand.
bool IsRoster(std::string_view kind) { return kind == std::string(area::kPersonnel) + "\\hmc.edb"; }

std::vector<RequiredField> Described(const std::vector<rt::FieldDesc>& fields) {
  std::vector<RequiredField> described;
  for (const rt::FieldDesc& field : fields)
    described.push_back({field.name, field.type, field.type == rt::FieldType::Text ? field.length : 0});
  return described;
}

// What a kind's tables have in common: the leading fields that stand at the same position with the
// same name and type in every one (readers append and read by position); trailing fields some of
// them lack (a warehouse's pair in spkc, a detail account's column) are left free. The roster
// keeps the fields every scheme has, by name.
std::vector<RequiredField> CommonLayout(std::string_view kind,
                                        const std::vector<std::vector<rt::FieldDesc>>& layouts) {
  if (layouts.empty()) return {};
  std::vector<RequiredField> common = Described(layouts.front());
  const std::vector<std::string>& fixed = FixedRosterFields();
  const auto kept_by_every_scheme = [&](const RequiredField& field) {
    return std::find(fixed.begin(), fixed.end(), field.name) != fixed.end();
  };
  if (IsRoster(kind)) std::erase_if(common, std::not_fn(kept_by_every_scheme));
  for (const std::vector<rt::FieldDesc>& layout : layouts) {
    // The field of `layout` that agrees with `common[k]`: at the same position, or for the roster
    // anywhere; null when none does.
    const auto counterpart = [&](std::size_t k) -> const rt::FieldDesc* {
      const RequiredField& field = common[k];
      const rt::FieldDesc* found = nullptr;
      if (IsRoster(kind)) {
        for (const rt::FieldDesc& other : layout)
          if (other.name == field.name && found == nullptr) found = &other;
      } else if (k < layout.size() && layout[k].name == field.name) {
        found = &layout[k];
      }
      return found != nullptr && found->type == field.type ? found : nullptr;
    };
    std::vector<RequiredField> agreed;
    for (std::size_t k = 0; k < common.size(); ++k) {
      const rt::FieldDesc* other = counterpart(k);
      // Past the first disagreement nothing stands where the readers look for it.
      if (other == nullptr && !IsRoster(kind)) break;
      if (other == nullptr) continue;
      agreed.push_back(common[k]);
      if (other->length != agreed.back().length) agreed.back().length = 0;
    }
    common = std::move(agreed);
  }
  return common;
}

// Why a staged table's fields are not its kind's layout; empty when they are.
std::string LayoutMismatch(std::string_view kind, const std::vector<rt::FieldDesc>& staged,
                           const std::vector<RequiredField>& required) {
  for (std::size_t k = 0; k < required.size(); ++k) {
    const RequiredField& field = required[k];
    const auto same_name = [&](const rt::FieldDesc& f) { return f.name == field.name; };
    const auto at = std::find_if(staged.begin(), staged.end(), same_name);
    if (at == staged.end()) return "缺少字段 " + field.name;
    if (!IsRoster(kind) && at - staged.begin() != static_cast<std::ptrdiff_t>(k))
      return "字段 " + field.name + " 的位置不符（应为第 " + std::to_string(k + 1) + " 个字段）";
    if (at->type != field.type) return "字段 " + field.name + " 的类型不符";
    if (field.length != 0 && at->length != field.length) return "字段 " + field.name + " 的长度不符";
  }
  return {};
}

// The layouts of this installation's tables, by kind: every table below the program folder's
// data folder and below its template in ys, read once.
class InstalledLayouts {
 public:
  InstalledLayouts(const SharedContext& context, std::string_view password)
      : context_(context), password_(password) {}

  const std::vector<RequiredField>& Of(std::string_view top, const std::string& kind) {
    Learn(top);
    const auto known = required_.find(kind);
    if (known != required_.end()) return known->second;
    return required_.emplace(kind, CommonLayout(kind, layouts_[kind])).first->second;
  }

 private:
  void Learn(std::string_view top) {
    if (!learnt_.insert(rt::ToLower(top)).second) return;
    const std::string& program = context_.program_folder;
    const std::pair<std::string, std::string> roots[] = {
        {program, rt::JoinPath(program, top)},
        {AreaFolder(program, area::kTemplates), TemplateFolder(program, top)}};
    for (const auto& [base, folder] : roots) {
      if (folder.empty()) continue;
      for (const std::string& path : TableFilesBelow(folder)) {
        const std::string relative = path.substr(base.size() + 1);
        if (rt::EqualsIgnoreCase(relative, kDataSetMarker)) continue;
        rt::TableFile table;
        // A table of the installation that does not open tells nothing about the layout.
        if (table.Open(path, password_)) layouts_[LayoutKind(relative)].push_back(table.Fields());
      }
    }
  }

  const SharedContext& context_;
  std::string_view password_;
  std::set<std::string> learnt_;
  std::map<std::string, std::vector<std::vector<rt::FieldDesc>>> layouts_;
  std::map<std::string, std::vector<RequiredField>> required_;
};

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

bool CheckTableLayouts(const SharedContext& context, const DataReplacement& replacement, std::string* error) {
  const rt::ScopedSecret password = TablePassword(context);
  InstalledLayouts installed(context, password.View());
  const std::string& staging = replacement.Staging();
  for (const std::string& path : TablesBelow(staging)) {
    const std::string relative = path.substr(staging.size() + 1);
    const std::string top = relative.substr(0, relative.find('\\'));
    const std::string kind = LayoutKind(relative);
    const std::vector<RequiredField>& required = installed.Of(top, kind);
    if (required.empty()) continue;
    rt::TableFile staged;
    const std::string mismatch =
        staged.Open(path, password.View()) ? LayoutMismatch(kind, staged.Fields(), required) : "无法打开";
    if (!mismatch.empty())
      return SetError(error, "压缩文件中的 " + rt::FolderPart(relative) + " 数据表 " +
                                 rt::FileNamePart(relative) + " 与本机的不符：" + mismatch);
  }
  return true;
}

}  // namespace tarvin
