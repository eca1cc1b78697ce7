/*
 * Prepares the data behind the commission statistics: it copies a period's records from the year
 * tables into scratch tables, nets the customer returns there, and reads the copies back as
 * records or group sums. Copying must come first, then the per-key index, then the reading. A
 * listing source keeps no records of its own and opens its table at each call, so it shows
 * whatever the scratch table holds at that moment. Failures while copying and indexing are said in
 * a box here, so callers just stop; failures while reading a copy give empty lists.
 */
#include "commission/statistics/commission_stats_common.h"

#include <algorithm>
#include <map>
#include <optional>

#include "commission/sales_returns.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/year_letters.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/table/table_group.h"

namespace tarvin {

namespace {

// A light grey, 236 in all three channels, so the order of the channels makes no difference.
constexpr rt::Colour kTotalBackColour = 236 | (236 << 8) | (236 << 16);
constexpr std::string_view kNoScratchTable = "不能建立统计用的临时表";

// What a customer return's lines take back from one person: 金额 and 提成金额 as stored (positive).
struct ReturnPart {
  std::string person;
  double amount = 0;
  double commission = 0;
};
using ReturnParts = std::map<std::string, std::vector<ReturnPart>>;

// Per return number of the period, its lines' figures per 提成人 in the order of the lines. A year
// without a line table has none; nullopt when the table cannot be read.
std::optional<ReturnParts> ReturnPartsOf(std::string_view lines_path, std::string_view password,
                                         rt::DateTime start, rt::DateTime end) {
  ReturnParts parts;
  if (!rt::FileExists(lines_path)) return parts;
  rt::TableFile lines;
  if (!lines.Open(lines_path, password)) return std::nullopt;
  rt::GroupSumSpec spec;
  // The order matters: below, keys[0] is read as the document number and keys[1] as the person.
  spec.keys = {"单据号", "提成人"};
  spec.sums = {{"金额", {}}, {"提成金额", {}}};
  rt::TableFilter returns = CustomerReturnRecords();
  returns.DateBetween("日期", start.DatePart(), end.DatePart());
  const auto rows = lines.GroupSums(spec, returns);
  if (!rows) return std::nullopt;
  for (const rt::GroupSumRow& row : *rows)
    parts[row.keys[0].ToText()].push_back({row.keys[1].ToText(), Cents(row.sums[0]), Cents(row.sums[1])});
  return parts;
}

// A name that is not found gives names.size(), which callers must test before using it as an
// index.
std::size_t FieldIndex(const std::vector<std::string>& names, std::string_view name) {
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

void ShowHint(std::string_view text) { rt::StandardMessageBox(text, rt::kBoxQuestion, "提示"); }

// The paths are all texts set by position, so two swapped ones would still compile. The year picks
// the sales tables through its letters, while both scratch tables keep the same names for every
// year.
CommissionStatsPaths MakeCommissionStatsPaths(const SubApplicationModule& module, int year) {
  const std::string letters = YearLetters(year);
  const std::string lsk = module.ProgramArea("lsk");
  return {rt::JoinPath(module.Context().sales_folder, letters + "spltt.edb"),
          rt::JoinPath(module.Context().sales_folder, letters + "spltw.edb"), rt::JoinPath(lsk, "tcsj.edb"),
          rt::JoinPath(lsk, "lszsjk.edb"), module.Context().program_folder};
}

// Compares days without their times, so a period of a single day passes. Start and end must share
// a year because each year has its own tables and a run reads one year's.
bool CheckCommissionPeriod(rt::DateTime start, rt::DateTime end) {
  if (start.DatePart() > end.DatePart()) {
    rt::StandardMessageBox("时间填列错误，请修改", rt::kBoxCritical);
    return false;
  }
  if (start.Year() != end.Year()) {
    rt::StandardMessageBox("必须选择同一年", rt::kBoxCritical);
    return false;
  }
  return true;
}

std::string CommissionPeriodText(rt::DateTime start, rt::DateTime end) {
  return start.DatePart().ToDateText() + "--" + end.DatePart().ToDateText();
}

// False has two meanings: silently, that the year has no table, and after a box, that the copy
// failed. Callers show no message of their own.
bool CopyPeriodRecords(std::string_view source, std::string_view target, std::string_view password,
                       rt::DateTime start, rt::DateTime end, const std::vector<std::string>& fields,
                       const rt::TableFilter& also) {
  // A year without documents lists nothing; a copy that fails says why, never lists nothing.
  if (!rt::FileExists(source)) return false;
  rt::TableFilter filter = also;
  filter.DateBetween("日期", start.DatePart(), end.DatePart());
  // The copy keeps 单据号, which tells the returns, whose figures it then nets.
  std::vector<std::string> kept = fields;
  if (std::find(kept.begin(), kept.end(), "单据号") == kept.end()) kept.emplace_back("单据号");
  rt::TableFile year;
  if (!year.Open(source, password)) {
    rt::StandardMessageBox(UnreadText(TableUnread(source), kNoScratchTable), rt::kBoxCritical);
    return false;
  }
  // The returns are netted in the copy, and only after it was made.
  if (year.CopyTo(target, filter, kept, password) && NetCustomerReturns(target, password)) return true;
  rt::StandardMessageBox(FailureText(TableUnwritten(target), kNoScratchTable), rt::kBoxCritical);
  return false;
}

// Works in two stages: the document records go to the working table, then into the period table
// with each return split among its people. Readers must therefore use the period table.
bool CopyPeriodDocuments(const CommissionStatsPaths& paths, std::string_view password, rt::DateTime start,
                         rt::DateTime end, const std::vector<std::string>& fields) {
  if (!CopyPeriodRecords(paths.headers, paths.working, password, start, end, fields)) return false;
  const std::optional<ReturnParts> returns = ReturnPartsOf(paths.lines, password, start, end);
  if (!returns) {
    rt::StandardMessageBox(UnreadText(TableUnread(paths.lines), kNoScratchTable), rt::kBoxCritical);
    return false;
  }
  rt::TableFile copy;
  rt::TableFile period;
  std::vector<std::string> names;
  std::optional<std::vector<rt::FieldRow>> records;
  if (copy.Open(paths.working, password)) {
    // All fields are read in the copy's own order, so a record can be appended to the empty copy
    // unchanged.
    for (const rt::FieldDesc& field : copy.Fields()) names.push_back(field.name);
    records = copy.ReadFields(names);
  }
  if (!records) {
    rt::StandardMessageBox(UnreadText(TableUnread(paths.working), kNoScratchTable), rt::kBoxCritical);
    return false;
  }
  const std::size_t number = FieldIndex(names, "单据号"), amount = FieldIndex(names, "金额");
  const std::size_t commission = FieldIndex(names, "提成额"), person = FieldIndex(names, "提成人");
  const std::size_t settlement = FieldIndex(names, "结算");
  // A missing field would have an index equal to names.size(), so the largest index tells whether
  // all four exist. 结算 may be absent and is tested where it is used.
  bool ok = std::max({number, amount, commission, person}) < names.size() &&
            copy.CreateEmptyCopy(paths.period, password) && period.Open(paths.period, password) &&
            period.Begin();
  for (std::size_t r = 0; ok && r < records->size(); ++r) {
    const std::vector<rt::Value>& values = (*records)[r].values;
    const auto parts = returns->find(values[number].ToText());
    // Documents without return lines, and returns whose only person is the one on the document,
    // are taken over as they are.
    if (parts == returns->end() ||
        (parts->second.size() == 1 && parts->second[0].person == values[person].ToText())) {
      ok = period.Append(values);
      continue;
    }
    // The copy holds the return netted: its parts take back from each person what the lines say.
    double amount_left = values[amount].ToNumber();
    // The last part takes what is left, so the parts add up to the document's figure. For a return
    // of -100.01 with parts of 60 and 40, the first gets -60, leaving -40.01, and the second gets
    // -40.01 rather than -40.
    double commission_left = values[commission].ToNumber();
    for (std::size_t k = 0; ok && k < parts->second.size(); ++k) {
      const ReturnPart& part = parts->second[k];
      const bool last = k + 1 == parts->second.size();
      std::vector<rt::Value> split = values;
      const double part_amount = last ? Cents(amount_left) : -part.amount;
      const double part_commission = last ? Cents(commission_left) : -part.commission;
      amount_left = Cents(amount_left - part_amount);
      commission_left = Cents(commission_left - part_commission);
      split[person] = part.person;
      split[amount] = part_amount;
      split[commission] = part_commission;
      // Only the first part keeps the settlement, so it is not listed again for every person.
      if (k > 0 && settlement < names.size()) split[settlement] = std::string();
      ok = period.Append(split);
    }
  }
  if (ok && period.Commit()) return true;
  // A failure may come before the period table was opened, when there is nothing to roll back.
  if (period.IsOpen()) period.Rollback();
  rt::StandardMessageBox(FailureText(TableUnwritten(paths.period), kNoScratchTable), rt::kBoxCritical);
  return false;
}

// A source marked invalid is not opened: its scratch table may still hold the records of an
// earlier run.
std::vector<rt::FieldRow> ListingSource::Records(const std::vector<std::string>& fields) const {
  rt::TableFile copy;
  if (!valid_ || !copy.Open(path_, password_)) return {};
  auto records = copy.ReadFields(fields, filter_);
  return records ? std::move(*records) : std::vector<rt::FieldRow>{};
}

std::vector<GroupTotal> ListingSource::Groups(const std::vector<std::string>& sum_fields) const {
  std::vector<GroupTotal> groups;
  rt::TableFile copy;
  if (!valid_ || !copy.Open(path_, password_) || copy.FieldCount() < 1) return groups;
  rt::GroupSumSpec spec;
  // The copy's first field is the key, so whoever makes the copy chooses the grouping by the order
  // of its field list.
  spec.keys = {copy.FieldName(1)};
  for (const std::string& field : sum_fields) spec.sums.push_back({field, {}});
  const auto rows = copy.GroupSums(spec, filter_);
  if (!rows) return groups;
  // Every sum listed is money (金额, 提成金额): each group's is its cent.
  for (const rt::GroupSumRow& row : *rows) {
    GroupTotal& group = groups.emplace_back(GroupTotal{row.keys[0].ToText(), row.sums});
    for (double& sum : group.sums) sum = Cents(sum);
  }
  return groups;
}

PeriodCopyByKey::PeriodCopyByKey(const CommissionStatsPaths& paths, std::string_view password,
                                 std::string key)
    : paths_(paths), password_(password), key_(std::move(key)) {
  // One index file per key field: the file names the field it indexes.
  const std::string index =
      rt::JoinPath(rt::JoinPath(paths.program, "lsk"), key_ == "提成人" ? "tcsj1.enx" : "tcsj2.enx");
  // The index file belongs to the copy this run made: one an earlier run left (cut short by a
  // kill, or naming another copy) is made anew, never taken as a copy without people.
  rt::TableFile copy;
  // Each step runs only if the one before succeeded, so an old index file that cannot be removed
  // counts as a failure too. Keys and Of then give nothing instead of reading by a wrong index.
  open_ = copy.Open(paths_.period, password_) && (!rt::FileExists(index) || rt::RemoveFile(index)) &&
          copy.OpenIndex(index, key_);
  if (!open_)
    rt::StandardMessageBox(
        FailureText(TablesUnopened({paths_.period}, password_, index), "不能建立统计用的临时表"),
        rt::kBoxCritical);
}

std::vector<std::string> PeriodCopyByKey::Keys() const {
  std::vector<std::string> keys;
  rt::TableFile copy;
  if (!open_ || !copy.Open(paths_.period, password_)) return keys;
  rt::GroupSumSpec spec;
  // Grouping without any sums leaves one row for each distinct value.
  spec.keys = {key_};
  const auto rows = copy.GroupSums(spec);
  if (!rows) return keys;
  for (const rt::GroupSumRow& row : *rows) keys.push_back(row.keys[0].ToText());
  return keys;
}

ListingSource PeriodCopyByKey::Of(std::string_view value) const {
  // The source takes over `open_`, so after a failed opening it lists nothing.
  return ListingSource(paths_.period, password_, open_, rt::TableFilter().Equals(key_, std::string(value)));
}

void FillCommissionPeopleBox(const SubApplicationModule& module, rt::ComboBox& box) {
  const rt::ScopedSecret password = module.TablePassword();
  const std::string& folder = module.Context().personnel_folder;
  rt::TableFile people;
  std::string path = rt::JoinPath(folder, "tcyg.edb");
  // A table that cannot be read is no list without people: the roster would offer everybody.
  bool read = people.Open(path, password.View());
  // An empty first table falls back to the second; `path` is set within the call so that the
  // message names the table that failed.
  if (read && people.RecordCount() <= 0)
    read = people.Open(path = rt::JoinPath(folder, "hmc.edb"), password.View());
  if (!read) {
    rt::StandardMessageBox(UnreadText(TableUnread(path), "提成人不能列出"), rt::kBoxCritical);
    return;
  }
  // The names are added behind the items already in the box, so a first item for everybody keeps
  // index 0.
  for (bool more = people.First(); more; more = people.Next()) box.AddItem(people.ReadText("姓名"));
}

// The columns must be set before, as the heading is merged across all of them. The returned row
// lets a caller delete a heading that nothing follows.
int AppendHeadingRow(rt::GridHandle grid, std::string_view text) {
  const int row = rt::GridAppendRow(grid);
  const int last = rt::GridColumnCount(grid) - 1;
  rt::GridMerge(grid, row, 0, row, last);
  rt::GridSetFontStyle(grid, row, 0, row, last, rt::kGridBold);
  rt::GridSetCellText(grid, row, 0, text);
  rt::GridSetAlignment(grid, row, 0, row, last, 1);
  return row;
}

void StyleTotalRow(rt::GridHandle grid, int row) {
  const int last = rt::GridColumnCount(grid) - 1;
  rt::GridSetFontStyle(grid, row, 0, row, last, rt::kGridBold);
  rt::GridSetBackColour(grid, row, 0, row, last, kTotalBackColour);
}

}  // namespace tarvin
