#pragma once
// Collapses a table of movement lines into one balance record per account: the year-end
// carry-forward's scratch tables and the counterparty report's wl.edb.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"

namespace tarvin {

// Which fields key a balance: 总账科目 alone (bb.edb's layout) or 总账科目 + 明细科目 (mxbb.edb's).
enum class BalanceKey { kGeneral, kDetail };

inline constexpr std::string_view kDebitSide = "真";
inline constexpr std::string_view kCreditSide = "假";
// 余额 by direction: debit − credit for "真", credit − debit for "假".
double BalanceBySide(std::string_view side, double debit, double credit);

// Replaces the records of the table at `path` (any layout with 总账科目, 借方金额, 贷方金额 and
// 方向; 明细科目 for kDetail; 年, 月 and 余额 when it has them) by one record per key, in the order
// of each key's first record: the key, the sums of 借方金额 and 贷方金额, 余额 by the 方向 of the
// key's first record, that 方向, and `year` and `month`. A key whose first record carries neither
// "真" nor "假" takes `fallback_side` when that is one of the two, and is dropped otherwise. The
// sums come from one grouped query; the result is written to <name>~agg.edb beside the table and
// renamed into its place, so a failure leaves the table as it was. The table must not
// be open elsewhere. False, with the engine's error, when a table cannot be read or written.
bool AggregateBalances(const std::string& path, std::string_view password, double year, double month,
                       BalanceKey key, std::string_view fallback_side = {});

// The 方向 of a key whose first record carries neither "真" nor "假", asked once per such key with
// the key's values (总账科目 [, 明细科目]); anything but "真" or "假" drops the key.
using FallbackSide = std::function<std::string(const std::vector<rt::Value>& key)>;
// The same, with a fallback per key.
bool AggregateBalances(const std::string& path, std::string_view password, double year, double month,
                       BalanceKey key, const FallbackSide& fallback);

inline bool AggregateGeneralBalances(const std::string& path, std::string_view password, double year,
                                     double month) {
  return AggregateBalances(path, password, year, month, BalanceKey::kGeneral);
}
inline bool AggregateDetailBalances(const std::string& path, std::string_view password, double year,
                                    double month, std::string_view fallback_side = {}) {
  return AggregateBalances(path, password, year, month, BalanceKey::kDetail, fallback_side);
}

}  // namespace tarvin
