#include "accounting/ledgers/balance_aggregation.h"

#include <vector>

#include "core/money.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

double BalanceBySide(std::string_view side, double debit, double credit) {
  return Cents(side == kDebitSide ? debit - credit : credit - debit);
}

namespace {

rt::GroupSumSpec BalanceSpec(const std::vector<std::string>& key_fields) {
  rt::GroupSumSpec spec;
  spec.keys = key_fields;
  spec.sums = {{"借方金额", {}}, {"贷方金额", {}}};
  spec.first_fields = {"方向"};
  spec.read_as = Cents;
  return spec;
}

}  // namespace

void BalanceGathering::Take(const std::vector<rt::GroupSumRow>& rows, bool without_empty_key) {
  for (const rt::GroupSumRow& row : rows) {
    std::vector<std::string> texts;
    for (const rt::Value& value : row.keys) texts.push_back(value.ToText());
    if (without_empty_key && texts.back().empty()) continue;
    const auto [at, added] = index_.try_emplace(std::move(texts), sums_.size());
    if (added) sums_.push_back({row.keys, 0, 0, row.first[0].ToText()});
    BalanceSums& sums = sums_[at->second];
    // Each stored figure is read as its cent; the group's sum of them is its cent once rounded.
    sums.debit = Cents(sums.debit + row.sums[0]);
    sums.credit = Cents(sums.credit + row.sums[1]);
  }
}

bool BalanceGathering::Add(const rt::TableFile& table, const std::vector<std::string>& key_fields,
                           const rt::Selection& selection) {
  const auto rows = table.GroupSums(BalanceSpec(key_fields), selection);
  if (!rows) return false;
  Take(*rows, false);
  return true;
}

bool BalanceGathering::AddInOnePass(const rt::TableFile& table, const std::vector<Keyed>& gatherings,
                                    const rt::Selection& selection) {
  std::vector<rt::GroupSumSpec> specs;
  for (const Keyed& keyed : gatherings) specs.push_back(BalanceSpec(keyed.key_fields));
  // A record with an empty key makes a row of its own, dropped here: as if each gathering's
  // selection had asked for a key that is not empty.
  const auto groupings = table.GroupSums(specs, {rt::GroupPart{}}, selection);
  if (!groupings) return false;
  for (std::size_t i = 0; i < gatherings.size(); ++i) gatherings[i].gathering->Take((*groupings)[i], true);
  return true;
}

bool AggregateBalances(const std::string& path, std::string_view password, double year, double month,
                       BalanceKey key, std::string_view fallback_side) {
  rt::TableFile table;
  if (!table.Open(path, password)) return false;
  BalanceGathering gathering;
  std::vector<std::string> keys = {"总账科目"};
  if (key == BalanceKey::kDetail) keys.push_back("明细科目");
  if (!gathering.Add(table, keys)) return false;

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
  for (const BalanceSums& sums : gathering.Sums()) {
    if (!ok) break;
    std::string side = sums.side;
    if (side != kDebitSide && side != kCreditSide) {
      if (fallback_side != kDebitSide && fallback_side != kCreditSide) continue;
      side = std::string(fallback_side);
    }
    const double debit = sums.debit;
    const double credit = sums.credit;
    std::vector<rt::Value> record(field_count);
    put(record, year_at, year);
    put(record, month_at, month);
    put(record, account_at, sums.key[0]);
    if (key == BalanceKey::kDetail) put(record, detail_at, sums.key[1]);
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
