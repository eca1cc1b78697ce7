#include "admin/core_tables.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "admin/data_folders.h"
#include "admin/data_replacement.h"
#include "core/data_directory.h"
#include "core/table_layout.h"
#include "core/year_letters.h"
#include "goods/goods_tables.h"
#include "personnel/personnel_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

bool SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

// The tables whose layout the shop designs, as their owners declare them.
const std::vector<ShopShapedTable>& ShopShapedTables() {
  static const std::vector<ShopShapedTable> tables = [] {
    std::vector<ShopShapedTable> all;
    for (const std::vector<ShopShapedTable>* owner :
         {&ShopShapedGoodsTables(), &ShopShapedAccountingTables(), &ShopShapedPersonnelTables()})
      all.insert(all.end(), owner->begin(), owner->end());
    return all;
  }();
  return tables;
}

// The declared shape of a table of the data folder `top` named `file` (in lower case), or null.
const ShopShapedTable* ShapeOf(std::string_view top, std::string_view file) {
  return ShapeOf(ShopShapedTables(), top, file);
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

// The tables first run makes in `template_folder` (a folder of ys) that every folder of `holders`
// holds now, so an archive is never asked for more than the data it would replace. A table named
// by the shop (an account's allocation table) may come and go, so it is none of them.
std::vector<CoreTable> CoreTables(std::string_view top, const std::string& template_folder,
                                  const std::vector<std::string>& holders) {
  std::vector<CoreTable> tables;
  for (const std::string& file : rt::ListFiles(template_folder)) {
    const std::string name = rt::ToLower(file);
    if (!rt::EndsWith(name, ".edb")) continue;
    if (const ShopShapedTable* shape = ShapeOf(top, name); shape != nullptr && shape->named_by_shop) continue;
    if (const std::string_view base = YearTableBase(name); !base.empty())
      tables.push_back({std::string(base), true});
    else
      tables.push_back({name});
  }
  for (const std::string& holder : holders) {
    const std::vector<std::string> present = rt::ListFiles(holder);
    std::erase_if(tables, [&](const CoreTable& table) { return !HoldsCoreTable(present, table); });
  }
  return tables;
}

// The tables first run makes directly in the data folder `folder`: the operator table in tzrb, the
// template folder's others.
std::vector<CoreTable> CoreTables(std::string_view program_folder, std::string_view folder) {
  const std::string here = rt::JoinPath(program_folder, folder);
  if (!rt::EqualsIgnoreCase(folder, area::kOperatorTables))
    return CoreTables(rt::ToLower(folder), TemplateFolder(program_folder, folder), {here});
  const std::string operators = rt::ToLower(rt::FileNamePart(OperatorTablePath(program_folder)));
  if (!HoldsCoreTable(rt::ListFiles(here), {operators})) return {};
  return {{operators}};
}

// The tables first run makes in the sub-folder `sub` of the data folder `folder` (an accounting
// unit's, made from the template unit): the template's sub-folder of that name, or its one
// sub-folder; none when the template has no sub-folder. They count as far as the program folder's
// sub-folder of that name holds them, or without it every sub-folder there.
std::vector<CoreTable> SubFolderTables(std::string_view program_folder, std::string_view folder,
                                       const std::string& sub) {
  const std::string templates = TemplateFolder(program_folder, folder);
  if (templates.empty()) return {};
  std::string template_folder = rt::JoinPath(templates, sub);
  if (!rt::IsDirectoryPath(template_folder)) {
    const std::vector<std::string> units = rt::ListFolders(templates);
    if (units.empty()) return {};
    template_folder = rt::JoinPath(templates, units.front());
  }
  const std::string here = rt::JoinPath(program_folder, folder);
  std::vector<std::string> holders;
  if (rt::IsDirectoryPath(rt::JoinPath(here, sub))) {
    holders.push_back(rt::JoinPath(here, sub));
  } else {
    for (const std::string& name : rt::ListFolders(here)) holders.push_back(rt::JoinPath(here, name));
  }
  return CoreTables(rt::ToLower(folder), template_folder, holders);
}

// The letters of every year of the folder's year tables among `files`, the newest first.
std::vector<std::string> YearsAmong(const std::vector<std::string>& files,
                                    const std::vector<CoreTable>& tables) {
  std::vector<std::string> years;
  for (const std::string& file : files) {
    const bool of_year = std::any_of(tables.begin(), tables.end(), [&](const CoreTable& table) {
      return table.any_year && IsOf(file, table);
    });
    const std::string letters = rt::ToLower(file).substr(0, 4);
    if (of_year && std::find(years.begin(), years.end(), letters) == years.end()) years.push_back(letters);
  }
  std::sort(years.begin(), years.end(),
            [](const std::string& a, const std::string& b) { return YearOfLetters(a) > YearOfLetters(b); });
  return years;
}

// The file of `files` that is this table in the given year's letters (ignoring case), if any.
std::optional<std::string> FileOf(const std::vector<std::string>& files, const CoreTable& table,
                                  std::string_view letters) {
  const std::string wanted = table.any_year ? std::string(letters) + table.name : table.name;
  for (const std::string& file : files)
    if (rt::ToLower(file) == wanted) return file;
  return std::nullopt;
}

// What a kind's tables have in common: the leading fields that stand at the same position with the
// same name and type in every one (readers append and read by position); trailing fields some of
// them lack are left free.
std::vector<RequiredField> CommonLayout(const std::vector<std::vector<rt::FieldDesc>>& layouts) {
  if (layouts.empty()) return {};
  std::vector<RequiredField> common = RequiredFields(layouts.front());
  for (const std::vector<rt::FieldDesc>& layout : layouts) {
    std::vector<RequiredField> agreed;
    for (std::size_t k = 0; k < common.size(); ++k) {
      // Past the first disagreement nothing stands where the readers look for it.
      if (k >= layout.size() || layout[k].name != common[k].name || layout[k].type != common[k].type) break;
      agreed.push_back(common[k]);
      if (layout[k].length != agreed.back().length) agreed.back().length = 0;
    }
    common = std::move(agreed);
  }
  return common;
}

// The layouts of this installation's tables, by kind: every table below the program folder's
// data folder and below its template in ys, read once.
class InstalledLayouts {
 public:
  InstalledLayouts(const SharedContext& context, std::string_view password)
      : context_(context), password_(password) {}

  // A table the shop shapes is asked for what its owner declares the program relies on; any
  // other for what this installation's tables of its kind have in common.
  const RequiredLayout& Of(std::string_view top, const std::string& kind) {
    const auto known = required_.find(kind);
    if (known != required_.end()) return known->second;
    const std::size_t slash = kind.find('\\');
    if (const ShopShapedTable* shape = ShapeOf(kind.substr(0, slash), kind.substr(slash + 1)))
      return required_.emplace(kind, ShapeLayout(*shape)).first->second;
    Learn(top);
    return required_.emplace(kind, RequiredLayout{CommonLayout(layouts_[kind]), true}).first->second;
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
        if (table.Open(path, password_)) layouts_[TableKind(relative)].push_back(table.Fields());
      }
    }
  }

  const SharedContext& context_;
  std::string_view password_;
  std::set<std::string> learnt_;
  std::map<std::string, std::vector<std::vector<rt::FieldDesc>>> layouts_;
  std::map<std::string, RequiredLayout> required_;
};

}  // namespace

bool CheckCoreTables(std::string_view program_folder, const DataReplacement& replacement, FolderList folders,
                     std::string* error) {
  // Why the staged folder `relative` lacks one of `tables`; empty when it holds them all.
  const auto lacking = [&](const std::string& relative, const std::vector<CoreTable>& tables) -> std::string {
    const std::vector<std::string> staged = rt::ListFiles(rt::JoinPath(replacement.Staging(), relative));
    const std::string prefix = "压缩文件中的 " + relative + " 缺少数据表 ";
    for (const CoreTable& table : tables)
      if (!HoldsCoreTable(staged, table)) return prefix + table.name + (table.any_year ? "（任一年度）" : "");
    // A year's documents without their lines (or any other of its tables) would restore a year
    // that has lost part of itself, the newest as much as an older one.
    for (const std::string& letters : YearsAmong(staged, tables))
      for (const CoreTable& table : tables)
        if (table.any_year && !FileOf(staged, table, letters)) return prefix + letters + table.name;
    return {};
  };
  for (const std::string_view folder : folders) {
    std::string why = lacking(std::string(folder), CoreTables(program_folder, folder));
    // Each accounting unit's folder holds the tables of a unit, as the top folder holds its own.
    for (const std::string& sub : rt::ListFolders(replacement.Staged(folder))) {
      if (!why.empty()) break;
      why = lacking(rt::JoinPath(folder, sub), SubFolderTables(program_folder, folder, sub));
    }
    if (!why.empty()) return SetError(error, std::move(why));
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
    const std::string kind = TableKind(relative);
    const RequiredLayout& required = installed.Of(top, kind);
    if (required.fields.empty()) continue;
    rt::TableFile staged;
    const std::string mismatch =
        staged.Open(path, password.View()) ? LayoutMismatch(staged.Fields(), required) : "无法打开";
    if (!mismatch.empty())
      return SetError(error, "压缩文件中的 " + rt::FolderPart(relative) + " 数据表 " +
                                 rt::FileNamePart(relative) + " 与本机的不符：" + mismatch);
  }
  return true;
}

}  // namespace tarvin
