#include "accounting/reports/report_template_store.h"

#include <algorithm>

#include "accounting/reports/report_templates.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

std::string TemplateTablePath(const std::string& unit_folder) {
  return rt::JoinPath(unit_folder, "bbzt.edb");
}

std::optional<std::vector<std::string>> NamesOf(const AccountingModule& module, const std::string& path) {
  rt::TableFile table;
  if (!module.OpenAccountingTable(path, table)) return std::nullopt;
  const auto rows = table.ReadFields({"名称"});
  if (!rows) return std::nullopt;
  std::vector<std::string> names;
  for (const rt::FieldRow& row : *rows) names.push_back(row.values[0].ToText());
  return names;
}

// The folders of the other units of tzrb\hsdw.edb; none when the table is missing or unreadable,
// so a single-unit installation counts only itself.
std::vector<std::string> OtherUnitFolders(const AccountingModule& module) {
  const std::string units = rt::JoinPath(module.ProgramArea("tzrb"), "hsdw.edb");
  std::vector<std::string> folders;
  rt::TableFile table;
  if (!rt::FileExists(units) || !module.OpenAccountingTable(units, table)) return folders;
  const auto rows = table.ReadFields({"单位代码"});
  if (!rows) return folders;
  for (const rt::FieldRow& row : *rows) {
    const std::string folder =
        rt::JoinPath(module.ProgramArea("hsk"), rt::NumberToText(row.values[0].ToNumber()));
    if (folder != module.UnitFolder()) folders.push_back(folder);
  }
  return folders;
}

bool ListsName(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& listed) { return rt::EqualsIgnoreCase(listed, name); });
}

// Whether another unit still lists the name (or its list cannot be read).
bool AnotherUnitLists(const AccountingModule& module, std::string_view name) {
  for (const std::string& folder : OtherUnitFolders(module)) {
    const std::string path = TemplateTablePath(folder);
    const auto names = rt::FileExists(path) ? NamesOf(module, path) : StandardReportNames();
    if (!names || ListsName(*names, name)) return true;
  }
  return false;
}

}  // namespace

const std::vector<rt::FieldDesc>& ReportTemplateFields() {
  // A template is found by its name, which names its grid file too: a key name.
  static const std::vector<rt::FieldDesc> fields = {
      {"名称", rt::FieldType::Text, kReportTemplateNameBytes, {}, true},
      {"数据", rt::FieldType::Memo, 10},
      {"计算", rt::FieldType::Memo, 10}};
  return fields;
}

const std::vector<std::string>& StandardReportNames() {
  static const std::vector<std::string> names = {"资产负债表", "现金流量表", "利润表", "利润分配表"};
  return names;
}

bool EnsureReportTemplateTable(const AccountingModule& module) {
  const std::string path = TemplateTablePath(module.UnitFolder());
  if (rt::FileExists(path)) return true;
  // Made aside under a hidden name (a work file) and copied in whole, so a failure never leaves a
  // table without its names or key.
  const std::string draft = rt::JoinPath(module.UnitFolder(), ".bbzt~new.edb");
  bool made = rt::CreateTable(draft, ReportTemplateFields());
  if (made) {
    rt::TableFile table;
    made = table.Open(draft, "");
    for (const std::string& name : StandardReportNames()) made = made && table.Append({name, "", ""});
    made = made && table.ChangePassword(module.TablePassword().View());
    table.Close();
  }
  // Each copy is whole or absent; the table itself goes last, since its presence says it is made.
  made = made && rt::CopyFileReplace(rt::MemoCompanionPath(draft), rt::MemoCompanionPath(path)) &&
         rt::CopyFileReplace(draft, path);
  rt::RemoveFile(draft);
  rt::RemoveFile(rt::MemoCompanionPath(draft));
  if (!made) {
    rt::RemoveFile(path);
    rt::RemoveFile(rt::MemoCompanionPath(path));
  }
  return made;
}

std::string ReportTemplateTablePath(const AccountingModule& module) {
  return TemplateTablePath(module.UnitFolder());
}

std::optional<std::vector<std::string>> ReadReportTemplateNames(const AccountingModule& module) {
  return NamesOf(module, TemplateTablePath(module.UnitFolder()));
}

FormulaRows GridBodyRows(rt::GridHandle grid) {
  FormulaRows rows;
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    std::vector<std::string>& cells = rows.emplace_back();
    for (int column = 0; column < rt::GridColumnCount(grid); ++column) {
      cells.push_back(rt::GridCellText(grid, row, column));
    }
  }
  return rows;
}

std::string GridBodyToText(rt::GridHandle grid, std::string_view row_separator,
                           std::string_view cell_separator) {
  return JoinTextRows(GridBodyRows(grid), row_separator, cell_separator);
}

TemplateSaveResult SaveReportTemplate(const AccountingModule& module, rt::GridHandle grid,
                                      std::string_view name) {
  const std::string path = ReportTemplatePath(module, name);
  if (path.empty()) return TemplateSaveResult::kNoName;
  const std::string list = TemplateTablePath(module.UnitFolder());
  const rt::ScopedSecret password = module.TablePassword();
  // The design file moves in the change that writes 数据: staged beside it, put in its place and the
  // old one set aside, so a failed commit or a killed process leaves both as they were.
  rt::TableChange change;
  if (!rt::FileExists(list) || !change.Open({{list, password.View()}}, module.Context().program_folder))
    return TemplateSaveResult::kTableFailed;
  rt::TableFile& table = change.Table(list);
  rt::TableFilter same_name;
  same_name.Equals("名称", std::string(name));
  const std::string data = GridBodyToText(grid, "&", "!");
  for (bool found = table.First() && table.Find(same_name); found;
       found = table.Next() && table.Find(same_name)) {
    if (!table.Write("数据", data)) return TemplateSaveResult::kTableFailed;
  }
  std::string staged = path;
  staged.insert(staged.size() - std::string_view(".egd").size(), "_new");
  if ((rt::FileExists(staged) && !change.SetAside(staged)) ||
      !change.Build({staged}, [&] { return rt::GridSaveFile(grid, staged); }))
    return TemplateSaveResult::kGridFailed;
  if ((rt::FileExists(path) && !change.SetAside(path)) || !change.MovePath(staged, path) || !change.Commit())
    return TemplateSaveResult::kTableFailed;
  return TemplateSaveResult::kSaved;
}

TemplateAddResult AddReportTemplate(const AccountingModule& module, std::string_view name) {
  if (ReportTemplateNameFault(name)) return TemplateAddResult::kNoName;
  rt::TableFile table;
  if (!module.OpenAccountingTable(TemplateTablePath(module.UnitFolder()), table) || !table.Begin())
    return TemplateAddResult::kFailed;
  // Names that differ only in the case of Latin letters would share one grid file.
  const auto rows = table.ReadFields({"名称"});
  if (!rows) {
    table.Rollback();
    return TemplateAddResult::kFailed;
  }
  for (const rt::FieldRow& row : *rows) {
    if (rt::EqualsIgnoreCase(row.values[0].ToText(), name)) {
      table.Rollback();
      return TemplateAddResult::kTaken;
    }
  }
  if (!table.Append({std::string(name), "", ""}) || !table.Commit()) {
    table.Rollback();
    return TemplateAddResult::kFailed;
  }
  return TemplateAddResult::kAdded;
}

TemplateDeleteResult DeleteReportTemplate(const AccountingModule& module, std::string_view name,
                                          std::string* reason) {
  const std::string list = TemplateTablePath(module.UnitFolder());
  const rt::ScopedSecret password = module.TablePassword();
  const auto failed = [reason](std::string why) {
    if (reason != nullptr) *reason = std::move(why);
    return TemplateDeleteResult::kFailed;
  };
  // The design goes with the last unit that lists its name, in the change that drops the name: set
  // aside, and removed once the list commits.
  rt::TableChange change;
  if (!rt::FileExists(list)) return TemplateDeleteResult::kNotFound;
  if (!change.Open({{list, password.View()}}, module.Context().program_folder))
    return failed(TablesUnopened({list}, password.View()));
  rt::TableFile& table = change.Table(list);
  rt::TableFilter same_name;
  same_name.Equals("名称", std::string(name));
  if (!table.First() || !table.Find(same_name)) return TemplateDeleteResult::kNotFound;
  if (!table.MarkDeleted() || !table.Purge()) return failed(TableUnwritten(list));
  // A name may be listed twice in this unit too.
  const auto rows = table.ReadFields({"名称"});
  if (!rows) return failed(TableUnread(list).Reason());
  std::vector<std::string> names;
  for (const rt::FieldRow& row : *rows) names.push_back(row.values[0].ToText());
  const std::string path = ReportTemplatePath(module, name);
  const bool goes =
      !path.empty() && rt::FileExists(path) && !ListsName(names, name) && !AnotherUnitLists(module, name);
  if (goes && !change.SetAside(path)) return failed(TableUnwritten(path));
  if (!change.Commit()) return failed(TableUnwritten(list));
  return TemplateDeleteResult::kDeleted;
}

}  // namespace tarvin
