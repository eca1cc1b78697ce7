/*
 * Adds, renames and deletes sales regions together with the records that depend on them.
 * Commission lists know a region by its place in the table, customers by its name, so an add or
 * delete also rewrites the lists, and a rename also rewrites the customers. RunRegionChange
 * carries the add and the delete: their step edits the region table and hands back a function for
 * the lists, and both tables are committed at the end. RegionModify opens its own change over
 * regions and customers, because the places stay the same.
 */
#include "parties/sales_regions.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "core/data_directory.h"
#include "core/read_result.h"
#include "goods/goods_texts.h"
#include "parties/party_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr double kRegionTolerance = 1e-7;
constexpr std::string_view kRateSeparator = "/";
constexpr std::string_view kRatesField = "提成比例";

// Items {"5", ""} become "5/", where the trailing separator keeps the empty item. No items at all
// give an empty text, without the blank.
std::string JoinRates(const std::vector<std::string>& items) {
  const std::string joined = JoinTextArray(items, kRateSeparator);
  // A single empty item still has to read back as one item.
  return joined.empty() && !items.empty() ? std::string(" ") : joined;
}

bool NameTooLong(std::string_view name) { return FirstTooLong(SalesRegionFields(), {{2, name}}).has_value(); }

// The first region whose number equals `number` within the tolerance, or 0; `self` is skipped.
int FindRegionNumber(rt::TableFile& regions, double number, int self = 0) {
  // Stops on the record it found; when there is none, the table has been walked to its end.
  // Callers must therefore Goto the record they want before reading or writing it.
  for (bool more = regions.First(); more; more = regions.Next()) {
    if (regions.RecordNumber() != self && std::fabs(regions.ReadNumber(1) - number) <= kRegionTolerance)
      return regions.RecordNumber();
  }
  return 0;
}

// Like FindRegionNumber, but by name. With `self` given, the search goes on past that record, so a
// region may keep its own name while a second holder of it is still found.
int FindRegionName(rt::TableFile& regions, std::string_view name, int self = 0) {
  rt::TableFilter filter;
  filter.Equals(2, std::string(name));
  for (bool found = regions.First() && regions.Find(filter); found;
       found = regions.Next() && regions.Find(filter)) {
    if (regions.RecordNumber() != self) return regions.RecordNumber();
  }
  return 0;
}

std::string ChangeUnopened(const CustomerModule& module, const std::vector<std::string>& paths) {
  return TablesUnopened(paths, module.TablePassword().View());
}

// Also stands for tables that could not be opened or read; the reason text alone tells these cases
// apart.
RegionResult Failed(std::string reason) { return {RegionOutcome::kWriteFailed, std::move(reason)}; }

// Rewrites every rate list of the commission table with `change`.
bool RewriteRateLists(rt::TableFile& commission, const std::function<std::string(std::string_view)>& change) {
  // Without commission records there is no list to rewrite, and that counts as success.
  if (commission.RecordCount() == 0) return true;
  return commission.WriteAll({rt::FieldValue(kRatesField, rt::ValueRoutine([&](const rt::TableFile& row) {
                                               return rt::Value(change(row.ReadText(kRatesField)));
                                             }))});
}

// One region change: `step` changes the region table and gives the rate-list rewrite, which the
// change applies to every commission record before it commits.
using RateListChange = std::function<std::string(std::string_view)>;
// Any outcome but kDone returns before the rate lists are touched and before Commit. A step that
// gives kDone must also have set `rates`: calling an empty std::function throws.
RegionResult RunRegionChange(const CustomerModule& module, RegionFault fault,
                             const std::function<RegionResult(rt::TableFile&, RateListChange&)>& step) {
  const std::string regions_path = module.RegionTable();
  const std::string commission_path = CommissionTablePath(module);
  // Held in a named variable because Open is given views into it.
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  if (!change.Open({{regions_path, password.View()}, {commission_path, password.View()}}))
    return Failed(ChangeUnopened(module, {regions_path, commission_path}));
  RateListChange rates;
  RegionResult result = step(change.Table(regions_path), rates);
  if (result.outcome != RegionOutcome::kDone) return result;
  // Tested after the step, so the hook fails the change when the region table has already been
  // edited but nothing is committed.
  if (fault == RegionFault::kCommissionTable) return Failed("无法写入 " + ShownFileName(commission_path));
  if (!RewriteRateLists(change.Table(commission_path), rates)) return Failed(TableUnwritten(commission_path));
  if (!change.Commit()) return Failed(TableUnwritten(regions_path));
  return result;
}

}  // namespace

// "5/8" becomes "5/8/": the new last region has a place but no rate yet.
std::string RateListAppendItem(std::string_view list) {
  std::vector<std::string> items = SplitPieces(list, kRateSeparator);
  items.emplace_back();
  return JoinRates(items);
}

// Removing item 2 from "5/8/3" gives "5/3", and removing the only item gives an empty text. `k` is
// compared with 1 before the cast, so a negative value is not turned into a huge index.
std::string RateListRemoveItem(std::string_view list, int k) {
  std::vector<std::string> items = SplitPieces(list, kRateSeparator);
  if (k < 1 || static_cast<std::size_t>(k) > items.size()) return std::string(list);
  items.erase(items.begin() + (k - 1));
  return JoinRates(items);
}

// Index 1 is the table's field 2, the name: the array counts from 0, field numbers from 1.
TextLimit RegionNameLimit() { return {"名称", SalesRegionFields()[1].length}; }

std::string CommissionTablePath(const CustomerModule& module) {
  return rt::JoinPath(module.ProgramArea(area::kCommission), "tcb.edb");
}

std::string RegionNextNumber(const CustomerModule& module, std::string* unread) {
  if (unread) unread->clear();
  rt::TableFile regions;
  std::optional<double> low;
  std::optional<double> high;
  // Min and Max are asked only of a table with records, and either one failing counts as unread.
  // Past the check below, an empty `low` can therefore mean only an empty table.
  const bool read = module.OpenTable(module.RegionTable(), regions) &&
                    (regions.RecordCount() == 0 || ((low = regions.Min(1)) && (high = regions.Max(1))));
  if (!read) {
    // A table that cannot be read is no full range.
    if (unread) *unread = TableUnread(module.RegionTable()).Reason();
    return {};
  }
  if (!low) return std::to_string(kFirstRegionNumber);
  // Whole numbers only, even beside a region an older version stored as 10001.5.
  const double first = std::ceil(*low - kRegionTolerance);
  // A largest number of 10005 gives 10006, and 10001.5 gives 10002. The tolerance keeps a stored
  // 10004.99999999 from being rounded down to 10004, which would propose 10005 again.
  const double next = std::floor(*high + kRegionTolerance) + 1;
  if (next > kLastRegionNumber + kRegionTolerance) return {};
  // Regions 10001, 10002 and 10004 give 10003, the first gap. The search starts at the smallest
  // stored number, so a table holding just 10003 gives 10004 and not 10001.
  for (double v = first; v < next; v += 1) {
    if (FindRegionNumber(regions, v) == 0) return rt::NumberToText(v);
  }
  return rt::NumberToText(next);
}

// The table keeps a region's number as a number and compares numbers within 1e-7.
TypedFigure ReadRegionNumber(std::string_view number) {
  return ReadTypedFigure(number, FigureKind::kWholeNumber);
}

// Meant for a number ReadRegionNumber has refused. Blank text is named first; then "10001.5",
// which reads as a number but not a whole one, is told apart from "abc", which reads as none.
std::string RegionNumberRefusal(std::string_view number) {
  if (rt::Trim(number).empty()) return "编号不能为空，请填写";
  return ReadTypedFigure(number, FigureKind::kMeasure) ? "编号须为整数，请重新输入"
                                                       : "编号须为数字，请重新输入";
}

// What can be judged from the typed text is refused before a table is opened. Duplicates are
// looked for inside the change, on the same open table that takes the new record.
RegionResult RegionAdd(const CustomerModule& module, std::string_view number, std::string_view name,
                       RegionFault fault) {
  if (name.empty()) return {RegionOutcome::kEmptyName};
  // "abc" would be region 0 and "1,2" region 1, another region's number.
  const TypedFigure typed = ReadRegionNumber(number);
  if (!typed) return {RegionOutcome::kBadNumber};
  if (NameTooLong(name)) return {RegionOutcome::kNameTooLong};
  return RunRegionChange(module, fault, [&](rt::TableFile& regions, RateListChange& rates) -> RegionResult {
    if (FindRegionNumber(regions, *typed) != 0) return {RegionOutcome::kNumberTaken};
    if (FindRegionName(regions, name) != 0) return {RegionOutcome::kNameTaken};
    if (!regions.Append({*typed, std::string(name)})) return Failed(TableUnwritten(module.RegionTable()));
    // The new record comes last in the table, so its rate goes to the end of each list.
    rates = RateListAppendItem;
    return {};
  });
}

// `old_number` finds the record and `number` replaces its number, so the two may be equal. Both
// duplicate checks skip the record itself, which lets a region change its name and keep its
// number, or the reverse.
RegionResult RegionModify(const CustomerModule& module, std::string_view old_number, std::string_view number,
                          std::string_view name) {
  // An empty name would leave the region's customers naming none.
  if (name.empty()) return {RegionOutcome::kEmptyName};
  const TypedFigure typed = ReadRegionNumber(number);
  if (!typed) return {RegionOutcome::kBadNumber};
  if (NameTooLong(name)) return {RegionOutcome::kNameTooLong};
  const std::string regions_path = module.RegionTable();
  const std::string customers_path = module.CustomerTable();
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  if (!change.Open({{regions_path, password.View()}, {customers_path, password.View()}}))
    return Failed(ChangeUnopened(module, {regions_path, customers_path}));
  rt::TableFile& regions = change.Table(regions_path);
  const int self = FindRegionNumber(regions, rt::TextToNumber(old_number));
  if (self == 0) return {RegionOutcome::kNotFound};
  if (FindRegionNumber(regions, *typed, self) != 0) return {RegionOutcome::kNumberTaken};
  if (FindRegionName(regions, name, self) != 0) return {RegionOutcome::kNameTaken};
  // The duplicate searches have moved the table off this record. The old name must be read before
  // the write replaces it, as the customers are found by it.
  if (!regions.Goto(self)) return Failed(TableUnread(regions_path).Reason());
  const std::string old_name = regions.ReadText(2);
  if (!regions.Write({{1, rt::Value(*typed)}, {2, rt::Value(std::string(name))}}))
    return Failed(TableUnwritten(regions_path));
  // Customers name their region: a renamed region keeps its customers (their commission rates
  // and the region filters find them by that name).
  rt::TableFile& customers = change.Table(customers_path);
  rt::TableFilter filter;
  filter.Equals("所属区域", old_name);
  bool renamed = false;
  // An unchanged name skips the loop, so no customer is rewritten and no notice is sent.
  for (bool found = old_name != name && customers.First() && customers.Find(filter); found;
       found = customers.Next() && customers.Find(filter)) {
    if (!customers.Write("所属区域", rt::Value(std::string(name))))
      return Failed(TableUnwritten(customers_path));
    renamed = true;
  }
  if (!change.Commit()) return Failed(TableUnwritten(regions_path));
  // Sent after the commit, so that listeners who read the customers again find the new name.
  if (renamed) module.PartyChanged(PartyKind::kCustomers).Notify(RecordChange::kMany);
  return {};
}

std::string RegionHeldRefusal(std::string_view name) {
  return "区域“" + std::string(name) + "”中还有客户，不能删除\n请先在客户资料中为这些客户改选所属区域";
}

// The customer check comes before anything is deleted, so kHeld leaves the region table as it was.
// The region's own name from the table is what customers are counted by, not a text from the
// window.
RegionResult RegionDelete(const CustomerModule& module, std::string_view number, RegionFault fault) {
  return RunRegionChange(module, fault, [&](rt::TableFile& regions, RateListChange& rates) -> RegionResult {
    const int record = FindRegionNumber(regions, rt::TextToNumber(number));
    if (record == 0) return {RegionOutcome::kNotFound};
    if (!regions.Goto(record)) return Failed(TableUnread(module.RegionTable()).Reason());
    rt::TableFile customers;
    if (!module.OpenTable(module.CustomerTable(), customers))
      return Failed(TableUnread(module.CustomerTable()).Reason());
    if (customers.Count(rt::TableFilter().Equals("所属区域", regions.ReadText(2))) != 0)
      return {RegionOutcome::kHeld};
    customers.Close();
    // Marking alone would leave the record in its place. The purge moves later regions up by one,
    // matching the item taken from each list: with record 2 gone, the third region becomes the
    // second, and "5/8/3" becomes "5/3".
    if (!regions.MarkDeleted() || !regions.Purge()) return Failed(TableUnwritten(module.RegionTable()));
    // The rates belong to the region's place in the table.
    rates = [record](std::string_view list) { return RateListRemoveItem(list, record); };
    return {};
  });
}

}  // namespace tarvin
