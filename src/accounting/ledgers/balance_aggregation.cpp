#include "accounting/ledgers/balance_aggregation.h"

#include <vector>

#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

double BalanceBySide(std::string_view side, double debit, double credit) {
  return side == kDebitSide ? debit - credit : credit - debit;
}

bool AggregateBalances(const std::string& path, std::string_view password, double year, double month,
                       BalanceKey key, std::string_view fallback_side) {
  return AggregateBalances(
      path, password, year, month, key,
      [side = std::string(fallback_side)](const std::vector<rt::Value>&) { return side; });
}

bool AggregateBalances(const std::string& path, std::string_view password, double year, double month,
                       BalanceKey key, const FallbackSide& fallback) {
  rt::TableFile table;
  if (!table.Open(path, password)) return false;
  rt::GroupSumSpec spec;
  spec.keys = {"总账科目"};
  if (key == BalanceKey::kDetail) spec.keys.push_back("明细科目");
  spec.sums = {{"借方金额", {}}, {"贷方金额", {}}};
  spec.first_fields = {"方向"};
  const auto rows = table.GroupSums(spec);
  if (!rows) return false;

  // Each output value by field name; a field the table lacks is left out.
  const int field_count = table.FieldCount();
  auto position = [&](std::string_view name) {
    for (int n = 1; n <= field_count; ++n)
      if (table.FieldName(n) == name) return n - 1;
    return -1;
  };
  const int year_at = position("年"), month_at = position("月"), account_at = position("总账科目"),
            detail_at = position("明细科目"), debit_at = position("借方金额"),
            credit_at = position("贷方金额"), balance_at = position("余额"), side_at = position("方向");
  auto put = [](std::vector<rt::Value>& record, int at, rt::Value value) {
    if (at >= 0) record[at] = std::move(value);
  };

  // The few result records go into a new file that then takes the table's place in one rename:
  // deleting every input record in place cost five times the grouped query.
  const std::string result = path.substr(0, path.size() - 4) + "~agg.edb";
  if (!table.CreateEmptyCopy(result, password)) return false;
  table.Close();
  rt::TableFile out;
  bool ok = out.Open(result, password) && out.Begin();
  for (const rt::GroupSumRow& row : *rows) {
    if (!ok) break;
    std::string side = row.first[0].ToText();
    if (side != kDebitSide && side != kCreditSide) {
      side = fallback ? fallback(row.keys) : std::string();
      if (side != kDebitSide && side != kCreditSide) continue;
    }
    const double debit = row.sums[0];
    const double credit = row.sums[1];
    std::vector<rt::Value> record(field_count);
    put(record, year_at, year);
    put(record, month_at, month);
    put(record, account_at, row.keys[0]);
    if (key == BalanceKey::kDetail) put(record, detail_at, row.keys[1]);
    put(record, debit_at, debit);
    put(record, credit_at, credit);
    put(record, balance_at, BalanceBySide(side, debit, credit));
    put(record, side_at, side);
    ok = out.Append(record);
  }
  ok = ok && out.Commit();
  out.Close();
  // The rename either puts the whole result in place or leaves the table as it was; the table's
  // memo companion stays, the same for any layout.
  const bool replaced = ok && rt::RenamePath(result, path);
  if (!replaced) rt::RemoveFile(result);
  rt::RemoveFile(rt::MemoCompanionPath(result));
  return replaced;
}

}  // namespace tarvin
