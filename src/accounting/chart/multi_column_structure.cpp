#include "accounting/chart/multi_column_structure.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "accounting/chart/accounting_tables.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/gbk.h"

namespace tarvin {

namespace {

constexpr std::string_view kNewSuffix = "~new.edb";

// The table and its memo companion, as a change builds them.
std::vector<std::string> TableFiles(const std::string& table) {
  return {table, rt::MemoCompanionPath(table)};
}

bool ReplaceDetails(rt::TableFile& details, std::string_view account, const std::vector<std::string>& names,
                    const std::string& direction) {
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(account));
  if (!details.MarkDeleted(filter) || !details.Purge()) return false;
  for (const std::string& name : names) {
    if (!name.empty() && !details.Append({rt::Value(), rt::Value(), std::string(account), name, direction}))
      return false;
  }
  return true;
}

bool DeleteSchemes(rt::TableFile& schemes, std::string_view account) {
  rt::TableFilter filter;
  filter.Equals("总账科目", std::string(account));
  return !schemes.IsOpen() || (schemes.MarkDeleted(filter) && schemes.Purge());
}

// The columns of the stored allocation lines (`lines`, <account>fzpz.edb) that the list no longer
// names and that hold an amount in some line: a build would drop them, and with them money the
// voucher lines still book. False when the table exists and cannot be read.
bool DroppedColumnsWithAmounts(const AccountingModule& module, const std::string& lines,
                               const std::vector<std::string>& details, std::vector<std::string>& columns) {
  columns.clear();
  if (!rt::FileExists(lines)) return true;
  rt::TableFile table;
  if (!module.OpenAccountingTable(lines, table)) return false;
  const int first_share = static_cast<int>(AllocationLineFields({}).size()) + 1;
  for (int field = first_share; field <= table.FieldCount(); ++field) {
    const std::string name = table.FieldName(field);
    if (std::find(details.begin(), details.end(), name) != details.end()) continue;
    const int held = table.Count(rt::Selection([field](const rt::TableFile& row) {
      return std::fabs(row.ReadNumber(field)) > rt::TableFilter::kTolerance;
    }));
    if (held < 0) return false;
    if (held > 0) columns.push_back(name);
  }
  return true;
}

// Why the account cannot be a 多栏 one: its 三栏 details (the chart's one-kind rule, whatever the
// list shows), or details that are another record's names (a party's, a warehouse's). Empty when
// it can.
std::string KindRefusal(const AccountingModule& module, rt::TableChange& change,
                        const std::string& three_column, std::string_view account) {
  if (rt::FileExists(three_column)) {
    rt::TableFilter filter;
    filter.Equals("总账科目", std::string(account));
    if (change.Table(three_column).Count(filter) != 0)
      return WithWayForward("存在三栏时不能创建多栏", kThreeColumnDetailsWayForward);
  }
  if (DetailOwnerOf(module.Context().key_holders, account) == nullptr) return {};
  return OwnedDetailRefusal(module, DetailCommand::kAddMultiColumn, account, {});
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "“" : "、“") + name + "”";
  return joined;
}

}  // namespace

StagedTable::StagedTable(std::string path)
    : final_path(std::move(path)),
      new_path(final_path.substr(0, final_path.size() - 4) + std::string(kNewSuffix)) {}

bool StagedTable::Build(rt::TableChange& change, std::string_view password,
                        const std::function<bool()>& make) const {
  return (!rt::FileExists(new_path) || change.SetTableAside(new_path, password)) &&
         change.Build(TableFiles(new_path), make);
}

bool StagedTable::Place(rt::TableChange& change, std::string_view password) const {
  return (!rt::FileExists(final_path) || change.SetTableAside(final_path, password)) &&
         change.MoveTable(new_path, final_path, password);
}

std::string FileNameFault(std::string_view name) {
  if (name.empty()) return "名称为空";
  if (name.find("..") != std::string_view::npos) return "名称中不能有\"..\"";
  const char first = name.front();
  const char last = name.back();
  if (first == '.' || first == ' ' || last == '.' || last == ' ') return "名称首尾不能是点或空格";
  constexpr std::string_view kForbidden = "\\/:*?\"<>|";
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t length = std::max<std::size_t>(1, rt::GbkCharLength(name, pos));
    if (length == 1 && kForbidden.find(name[pos]) != std::string_view::npos)
      return "名称中不能有字符" + std::string(1, name[pos]);
    pos += length;
  }
  return {};
}

std::string AllocationTablePath(const AccountingModule& module, std::string_view account,
                                std::string_view suffix) {
  if (!FileNameFault(account).empty()) return {};
  return module.UnitTable(std::string(account) + std::string(suffix));
}

ChartOutcome BuildMultiColumnStructure(const AccountingModule& module, std::string_view account,
                                       const std::vector<std::string>& details, StructureStep fail_at) {
  if (account.empty()) return {false, "请选择总账科目名称", 0, {}, 0};
  const std::string failed = std::string(account) + "创建失败";
  // A failure is said in one box: its reason, then the window's word.
  const auto failure = [&failed](const std::string& reason) -> ChartOutcome {
    return {false, FailureText(reason, failed), rt::kBoxCritical, reason, 0};
  };
  if (const std::string fault = FileNameFault(account); !fault.empty()) return failure(fault);
  const rt::ScopedSecret password = module.TablePassword();
  const StagedTable structure(AllocationTablePath(module, account, "fzpzmb.edb"));
  const StagedTable lines(AllocationTablePath(module, account, "fzpz.edb"));
  // A column the list no longer names goes with the build: while a stored line holds an amount
  // in it, the build would take that money out of the multi-column ledger under the voucher line.
  std::vector<std::string> dropped;
  if (!DroppedColumnsWithAmounts(module, lines.final_path, details, dropped))
    return failure(TableUnread(lines.final_path).Reason());
  if (!dropped.empty())
    return {false,
            WithWayForward(std::string(account) + "的多栏明细科目" + JoinedNames(dropped) +
                               "已不在列表中，但已有分摊金额，创建会丢失这些金额",
                           std::string(kDroppedColumnWayForward)),
            0,
            {},
            0};
  std::vector<rt::TableChange::File> files = {{module.UnitTable("dlkm.edb"), password.View()},
                                              {module.UnitTable("zzkm.edb"), password.View()}};
  const std::string schemes_path = module.UnitTable("fpfa.edb");
  if (rt::FileExists(schemes_path)) files.push_back({schemes_path, password.View()});
  // An account's details are of one kind: its 三栏 details are read inside the change.
  const std::string three_column_path = module.UnitTable("slkm.edb");
  if (rt::FileExists(three_column_path)) files.push_back({three_column_path, password.View()});
  // The structure files are built, placed and set aside as steps of the change, so the chart and
  // the files commit together, and a killed build is finished or undone at the next start.
  rt::TableChange change;
  // The structure file a failed step was making or putting in place, named as the one that took no
  // write; a failure elsewhere names the chart's table that refuses.
  std::string written;
  const auto fail = [&]() -> ChartOutcome {
    if (!written.empty()) {
      const std::string reason = FileUnwritten(written, rt::TableLastError());
      if (change.IsOpen()) change.Rollback();
      return failure(reason);
    }
    // Rolled back first: a table the change still held would pass for one that takes the write.
    if (change.IsOpen()) change.Rollback();
    std::vector<std::string> paths;
    for (const rt::TableChange::File& file : files) paths.push_back(file.path);
    return failure(TablesUnopened(paths, password.View()));
  };
  if (!change.Open(files, module.Context().program_folder)) return fail();
  if (const std::string refusal = KindRefusal(module, change, three_column_path, account); !refusal.empty()) {
    change.Rollback();
    return {false, refusal, 0, {}, 0};
  }
  const std::vector<rt::FieldDesc> fields = AllocationLineFields(details);
  const auto make_structure = [&] {
    return CreateKeyedTable(structure.new_path, fields, password.View()) &&
           fail_at != StructureStep::kCreateStructure;
  };
  // Stored lines carried over by field name.
  const auto make_lines = [&] {
    rt::TableFile carried;
    return CreateKeyedTable(lines.new_path, fields, password.View()) &&
           carried.Open(lines.new_path, password.View()) &&
           (!rt::FileExists(lines.final_path) || carried.AppendFrom(lines.final_path, password.View())) &&
           fail_at != StructureStep::kCarryLines;
  };
  written = structure.new_path;
  if (!structure.Build(change, password.View(), make_structure)) return fail();
  written = lines.new_path;
  if (!lines.Build(change, password.View(), make_lines)) return fail();
  written.clear();

  rt::TableFilter account_filter;
  account_filter.Equals("总账科目", std::string(account));
  rt::TableFile& general = change.Table(module.UnitTable("zzkm.edb"));
  // The details take the account's own 方向, never the one the first-level editor shows.
  const bool found = general.First() && general.Find(account_filter);
  const bool written_chart = found &&
                             ReplaceDetails(change.Table(module.UnitTable("dlkm.edb")), account, details,
                                            general.ReadText("方向")) &&
                             DeleteSchemes(change.Table(schemes_path), account) && general.First() &&
                             general.Find(account_filter) && general.Write("属性", kMultiColumnAccount) &&
                             fail_at != StructureStep::kChartTables;
  if (!written_chart) return fail();
  written = structure.final_path;
  if (!structure.Place(change, password.View()) || fail_at == StructureStep::kPlaceStructure) return fail();
  written = lines.final_path;
  if (!lines.Place(change, password.View()) || fail_at == StructureStep::kPlaceLines) return fail();
  written.clear();
  if (fail_at == StructureStep::kCommit || !change.Commit()) return fail();
  return {true, std::string(account) + "账户创建成功", 0, {}, kMultiColumnAccount};
}

}  // namespace tarvin
