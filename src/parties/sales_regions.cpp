#include "parties/sales_regions.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "core/data_directory.h"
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

std::string JoinRates(const std::vector<std::string>& items) {
  const std::string joined = JoinTextArray(items, kRateSeparator);
  // A single empty item still has to read back as one item.
  return joined.empty() && !items.empty() ? std::string(" ") : joined;
}

bool NameTooLong(std::string_view name) { return FirstTooLong(SalesRegionFields(), {{2, name}}).has_value(); }

// The first region whose number equals `number` within the tolerance, or 0; `self` is skipped.
int FindRegionNumber(rt::TableFile& regions, double number, int self = 0) {
  for (bool more = regions.First(); more; more = regions.Next()) {
    if (regions.RecordNumber() != self && std::fabs(regions.ReadNumber(1) - number) <= kRegionTolerance)
      return regions.RecordNumber();
  }
  return 0;
}

int FindRegionName(rt::TableFile& regions, std::string_view name, int self = 0) {
  rt::TableFilter filter;
  filter.Equals(2, std::string(name));
  for (bool found = regions.First() && regions.Find(filter); found;
       found = regions.Next() && regions.Find(filter)) {
    if (regions.RecordNumber() != self) return regions.RecordNumber();
  }
  return 0;
}

// Rewrites every rate list of the commission table with `change`.
bool RewriteRateLists(rt::TableFile& commission, const std::function<std::string(std::string_view)>& change) {
  if (commission.RecordCount() == 0) return true;
  return commission.WriteAll({rt::FieldValue(kRatesField, rt::ValueRoutine([&](const rt::TableFile& row) {
                                               return rt::Value(change(row.ReadText(kRatesField)));
                                             }))});
}

// One region change: `step` changes the region table and gives the rate-list rewrite, which the
// change applies to every commission record before it commits.
using RateListChange = std::function<std::string(std::string_view)>;
RegionOutcome RunRegionChange(const CustomerModule& module, RegionFault fault,
                              const std::function<RegionOutcome(rt::TableFile&, RateListChange&)>& step) {
  const std::string regions_path = module.RegionTable();
  const std::string commission_path = CommissionTablePath(module);
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  if (!change.Open({{regions_path, password.View()}, {commission_path, password.View()}}))
    return RegionOutcome::kWriteFailed;
  RateListChange rates;
  const RegionOutcome outcome = step(change.Table(regions_path), rates);
  if (outcome != RegionOutcome::kDone) return outcome;
  if (!RewriteRateLists(change.Table(commission_path), rates) || fault == RegionFault::kCommissionTable ||
      !change.Commit()) {
    return RegionOutcome::kWriteFailed;
  }
  return RegionOutcome::kDone;
}

}  // namespace

std::string RateListAppendItem(std::string_view list) {
  std::vector<std::string> items = SplitPieces(list, kRateSeparator);
  items.emplace_back();
  return JoinRates(items);
}

std::string RateListRemoveItem(std::string_view list, int k) {
  std::vector<std::string> items = SplitPieces(list, kRateSeparator);
  if (k < 1 || static_cast<std::size_t>(k) > items.size()) return std::string(list);
  items.erase(items.begin() + (k - 1));
  return JoinRates(items);
}

TextLimit RegionNameLimit() { return {"名称", SalesRegionFields()[1].length}; }

std::string CommissionTablePath(const CustomerModule& module) {
  return rt::JoinPath(module.ProgramArea(area::kCommission), "tcb.edb");
}

std::string RegionNextNumber(const CustomerModule& module) {
  rt::TableFile regions;
  if (!module.OpenTable(module.RegionTable(), regions)) return {};
  if (regions.RecordCount() == 0) return std::to_string(kFirstRegionNumber);
  const std::optional<double> low = regions.Min(1);
  const std::optional<double> high = regions.Max(1);
  if (!low || !high) return {};
  if (*high + 1 > kLastRegionNumber + kRegionTolerance) return {};
  for (double v = *low; v <= *high + kRegionTolerance; v += 1) {
    if (FindRegionNumber(regions, v) == 0) return rt::NumberToText(v);
  }
  return rt::NumberToText(*high + 1);
}

// The table keeps a region's number as a number and compares numbers within 1e-7.
TypedFigure ReadRegionNumber(std::string_view number) {
  return ReadTypedFigure(number, FigureKind::kMeasure);
}

std::string RegionNumberRefusal(std::string_view number) {
  return rt::Trim(number).empty() ? std::string("编号不能为空，请填写")
                                  : std::string("编号须为数字，请重新输入");
}

RegionOutcome RegionAdd(const CustomerModule& module, std::string_view number, std::string_view name,
                        RegionFault fault) {
  if (name.empty()) return RegionOutcome::kEmptyName;
  // "abc" would be region 0 and "1,2" region 1, another region's number.
  const TypedFigure typed = ReadRegionNumber(number);
  if (!typed) return RegionOutcome::kBadNumber;
  if (NameTooLong(name)) return RegionOutcome::kNameTooLong;
  return RunRegionChange(module, fault, [&](rt::TableFile& regions, RateListChange& rates) {
    if (FindRegionNumber(regions, *typed) != 0) return RegionOutcome::kNumberTaken;
    if (FindRegionName(regions, name) != 0) return RegionOutcome::kNameTaken;
    if (!regions.Append({*typed, std::string(name)})) return RegionOutcome::kWriteFailed;
    rates = RateListAppendItem;
    return RegionOutcome::kDone;
  });
}

RegionOutcome RegionModify(const CustomerModule& module, std::string_view old_number, std::string_view number,
                           std::string_view name) {
  // An empty name would leave the region's customers naming none.
  if (name.empty()) return RegionOutcome::kEmptyName;
  const TypedFigure typed = ReadRegionNumber(number);
  if (!typed) return RegionOutcome::kBadNumber;
  if (NameTooLong(name)) return RegionOutcome::kNameTooLong;
  const std::string regions_path = module.RegionTable();
  const std::string customers_path = module.CustomerTable();
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  if (!change.Open({{regions_path, password.View()}, {customers_path, password.View()}}))
    return RegionOutcome::kWriteFailed;
  rt::TableFile& regions = change.Table(regions_path);
  const int self = FindRegionNumber(regions, rt::TextToNumber(old_number));
  if (self == 0) return RegionOutcome::kNotFound;
  if (FindRegionNumber(regions, *typed, self) != 0) return RegionOutcome::kNumberTaken;
  if (FindRegionName(regions, name, self) != 0) return RegionOutcome::kNameTaken;
  if (!regions.Goto(self)) return RegionOutcome::kWriteFailed;
  const std::string old_name = regions.ReadText(2);
  if (!regions.Write({{1, rt::Value(*typed)}, {2, rt::Value(std::string(name))}}))
    return RegionOutcome::kWriteFailed;
  // Customers name their region: a renamed region keeps its customers (their commission rates
  // and the region filters find them by that name).
  rt::TableFile& customers = change.Table(customers_path);
  rt::TableFilter filter;
  filter.Equals("所属区域", old_name);
  bool renamed = false;
  for (bool found = old_name != name && customers.First() && customers.Find(filter); found;
       found = customers.Next() && customers.Find(filter)) {
    if (!customers.Write("所属区域", rt::Value(std::string(name)))) return RegionOutcome::kWriteFailed;
    renamed = true;
  }
  if (!change.Commit()) return RegionOutcome::kWriteFailed;
  if (renamed) module.PartyChanged(PartyKind::kCustomers).Notify(RecordChange::kMany);
  return RegionOutcome::kDone;
}

std::string RegionHeldRefusal(std::string_view name) {
  return "区域“" + std::string(name) + "”中还有客户，不能删除\n请先在客户资料中为这些客户改选所属区域";
}

RegionOutcome RegionDelete(const CustomerModule& module, std::string_view number, RegionFault fault) {
  return RunRegionChange(module, fault, [&](rt::TableFile& regions, RateListChange& rates) {
    const int record = FindRegionNumber(regions, rt::TextToNumber(number));
    if (record == 0) return RegionOutcome::kNotFound;
    if (!regions.Goto(record)) return RegionOutcome::kWriteFailed;
    rt::TableFile customers;
    if (!module.OpenTable(module.CustomerTable(), customers)) return RegionOutcome::kWriteFailed;
    if (customers.Count(rt::TableFilter().Equals("所属区域", regions.ReadText(2))) != 0)
      return RegionOutcome::kHeld;
    customers.Close();
    if (!regions.MarkDeleted() || !regions.Purge()) return RegionOutcome::kWriteFailed;
    // The rates belong to the region's place in the table.
    rates = [record](std::string_view list) { return RateListRemoveItem(list, record); };
    return RegionOutcome::kDone;
  });
}

}  // namespace tarvin
