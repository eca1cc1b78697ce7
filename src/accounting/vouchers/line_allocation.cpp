/*
 * Holds the rules and table work behind allocating a voucher line, without any window. A line is
 * first checked, then its account's working table is made if needed, and the line's row is written
 * into it by 行次. Schemes are rows of fpfa.edb keyed by account and scheme name, read as pairs of
 * detail and percentage and replaced as a whole on saving. SharesByScheme turns percentages into
 * cents and hands them to CorrectAllocationDifference, which also serves shares typed by hand.
 * Reads return nullopt when the table fails, which callers must keep apart from an empty result.
 */
#include "accounting/vouchers/line_allocation.h"

#include <cmath>
#include <set>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/text_limits.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// Differences up to this size count as none, both when asking whether a side holds an amount and
// when comparing shares with the amount.
constexpr double kShareTolerance = rt::TableFilter::kTolerance;

rt::TableFilter AccountSchemes(const std::string& account) {
  rt::TableFilter filter;
  filter.Equals("总账科目", account);
  return filter;
}

}  // namespace

double AllocationAmount(const LineAllocationHandOff& hand_off) {
  return SignedAllocationAmount(hand_off.借方金额, hand_off.贷方金额, hand_off.方向);
}

// The first rule that fails gives the message, so a line with no amount is reported as such even
// when it is also system-made. Amounts are compared by size, so a negative debit counts as a
// debit.
std::optional<AllocationRefusal> CheckLineAllocation(double debit, double credit, bool system_made,
                                                     bool structure_exists) {
  const bool has_debit = std::fabs(debit) > kShareTolerance;
  const bool has_credit = std::fabs(credit) > kShareTolerance;
  if (!has_debit && !has_credit) return AllocationRefusal{"请填写分摊金额", "提示："};
  if (has_debit && has_credit) return AllocationRefusal{"借贷方同时存在数据怎么分摊的了？", "提示："};
  if (system_made) return AllocationRefusal{"系统自制凭证，不能修改", "提示"};
  if (!structure_exists) return AllocationRefusal{"尚未创建多栏科目", "提示："};
  return std::nullopt;
}

bool WriteWorkingAllocationRow(rt::TableFile& working, const LineAllocationHandOff& hand_off) {
  // The width comes from the opened table itself, because working tables can differ in the length
  // of 摘要.
  std::size_t summary_width = 0;
  for (const rt::FieldDesc& field : working.Fields())
    if (field.name == "摘要") summary_width = static_cast<std::size_t>(field.length);
  const std::vector<rt::FieldValue> fixed = {{"年", hand_off.年},
                                             {"月", hand_off.月},
                                             {"日", hand_off.日},
                                             {"号", hand_off.号},
                                             {"摘要", rt::CutGbk(hand_off.摘要, summary_width)},
                                             {"借方金额", hand_off.借方金额},
                                             {"贷方金额", hand_off.贷方金额},
                                             {"行次", hand_off.行次},
                                             {"方向", hand_off.方向}};
  rt::TableFilter line;
  line.NumberEquals("行次", hand_off.行次);
  // The search starts from the first row, wherever the table was left. Finding the row by 行次
  // before appending keeps a line allocated twice on one row.
  working.First();
  if (!working.Find(line) && !working.AppendBlank()) return false;
  return working.Write(fixed);
}

// An existing working table is accepted as it stands, without opening it, so stored matters only
// on the call that makes the file.
bool PrepareWorkingAllocation(const AccountingModule& module, const VoucherPaths& paths,
                              const LineAllocationHandOff& hand_off, bool stored) {
  const std::string working = paths.WorkingAllocation(hand_off.AllocationAccount);
  if (working.empty()) return false;
  // Copied once per account per voucher: later lines of the account add to the same table.
  if (rt::FileExists(working)) return true;
  rt::TableFile allocation;
  if (!module.OpenAccountingTable(AllocationTablePath(paths.unit, hand_off.AllocationAccount), allocation))
    return false;
  const rt::ScopedSecret password = module.TablePassword();
  rt::CreateFolder(paths.ftk);
  // A filter no row passes gives the table with the account's fields and no row.
  const rt::TableFilter rows =
      stored ? VoucherKeyFilter(hand_off.年, hand_off.月, hand_off.号) : VoucherKeyFilter(0, 0, -1);
  return allocation.CopyTo(working, rows, {}, password.View());
}

// Grouping by name with nothing to sum serves as a distinct list, since a scheme has one row per
// detail. The set then sorts by byte value, as std::string compares.
std::optional<std::vector<std::string>> AllocationSchemeNames(const AccountingModule& module,
                                                              const std::string& account, bool ascending) {
  std::vector<std::string> names;
  rt::TableFile schemes;
  if (!module.OpenAccountingTable(module.UnitTable("fpfa.edb"), schemes)) return std::nullopt;
  const std::optional<std::vector<rt::GroupSumRow>> groups =
      schemes.GroupSums({.keys = {"方案名称"}, .sums = {}, .first_fields = {}}, AccountSchemes(account));
  if (!groups) return std::nullopt;
  for (const rt::GroupSumRow& group : *groups) names.push_back(group.keys[0].ToText());
  if (ascending) {
    const std::set<std::string> sorted(names.begin(), names.end());
    names.assign(sorted.begin(), sorted.end());
  }
  return names;
}

// A name without rows gives an empty list, while nullopt means the table could not be opened or
// read.
std::optional<std::vector<std::pair<std::string, double>>> ReadAllocationScheme(
    const AccountingModule& module, const std::string& account, const std::string& name) {
  std::vector<std::pair<std::string, double>> rows;
  rt::TableFile schemes;
  if (!module.OpenAccountingTable(module.UnitTable("fpfa.edb"), schemes)) return std::nullopt;
  rt::TableFilter filter = AccountSchemes(account);
  filter.Equals("方案名称", name);
  const std::optional<std::vector<rt::FieldRow>> read = schemes.ReadFields({"明细科目", "分配比例"}, filter);
  if (!read) return std::nullopt;
  for (const rt::FieldRow& row : *read) rows.emplace_back(row.values[0].ToText(), row.values[1].ToNumber());
  return rows;
}

// Fractions are dropped at each step, so the order and the split matter: 50.5 and 49.5 go 50, then
// 99, and fail, while 50 and 50.9 go 50, then 100, and pass.
bool SchemeTotalPasses(const std::vector<double>& percentages) {
  double total = 0;
  for (const double percentage : percentages) total = std::trunc(total + percentage);
  return total == 100;
}

// The name and the total are checked before the table is opened, so a refusal touches nothing. The
// filter holds both account and name, which leaves another account's scheme of the same name
// alone.
SchemeSaveResult SaveAllocationScheme(const AccountingModule& module, const std::string& account,
                                      const std::string& name,
                                      const std::vector<std::pair<std::string, double>>& rows,
                                      const SchemeSaveProbe& probe) {
  if (name.empty()) return {false, "请填写一个便于识别的方案名称", 0};
  // The name keys the scheme's rows: cut, two schemes would share one.
  if (const std::optional<TextLimit> limit = FirstTooLong(AllocationSchemeFields(), {{2, name, "方案名称"}}))
    return {false, TooLongMessage(*limit), 0};
  std::vector<double> percentages;
  for (const auto& row : rows) percentages.push_back(row.second);
  if (!SchemeTotalPasses(percentages)) return {false, "分配比例相加要等于100", 0};
  const std::string path = module.UnitTable("fpfa.edb");
  const rt::ScopedSecret password = module.TablePassword();
  rt::TableChange change;
  if (!change.Open({{path, password.View()}}))
    return {false, FailureText(TableUnread(path).Reason(), "保存失败"), 16};
  rt::TableFile& schemes = change.Table(path);
  rt::TableFilter scheme = AccountSchemes(account);
  scheme.Equals("方案名称", name);
  // The old rows go and the new ones come in one write group: a failed append keeps the old.
  bool ok = schemes.MarkDeleted(scheme) && schemes.Purge() && !probe.fail_append;
  for (std::size_t i = 0; ok && i < rows.size(); ++i)
    ok = schemes.Append({account, name, rows[i].first, rows[i].second});
  if (!ok || !change.Commit()) return {false, FailureText(TableUnwritten(path), "保存失败"), 16};
  return {true, "完成", 0};
}

// Multiplying by sign lets one set of comparisons serve both directions. The difference is
// positive for an excess and negative for a shortfall.
void CorrectAllocationDifference(std::vector<double>& shares, double amount) {
  const double sign = amount < 0 ? -1 : 1;
  double total = 0;
  for (const double share : shares) total += share;
  double difference = Cents(sign * total - sign * amount);
  if (std::fabs(difference) <= kShareTolerance || shares.empty()) return;
  for (double& share : shares) {
    // Subtracting a negative difference adds to the share, so a shortfall normally lands on the
    // first column: 100 against three shares of 33.33 makes the first 33.34. An excess needs a
    // share strictly larger than itself: 60 and 50 against 100 become 50 and 50.
    if (sign * share - difference > kShareTolerance) {
      share = Cents(sign * (sign * share - difference));
      return;
    }
  }
  // An excess no single share covers comes out of the columns from the left, each down to 0.
  for (double& share : shares) {
    // For 20 and 20 against 10 the excess is 30: the first share gives 20 and drops to 0, the
    // second gives 10 and keeps 10. Shares at 0 or of the opposite sign have nothing to give and
    // are skipped.
    const double taken = std::min(sign * share, difference);
    if (taken <= 0) continue;
    share = Cents(sign * (sign * share - taken));
    difference = Cents(difference - taken);
    if (difference <= kShareTolerance) return;
  }
}

// Each share is rounded by itself, so the sum can miss the amount by some cents: 0.10 at 33, 33
// and 34 gives 0.03 three times, and the correction raises the first to 0.04.
std::vector<double> SharesByScheme(double amount, const std::vector<double>& percentages) {
  std::vector<double> shares;
  for (const double percentage : percentages) shares.push_back(Cents(amount * percentage / 100));
  CorrectAllocationDifference(shares, amount);
  return shares;
}

}  // namespace tarvin
