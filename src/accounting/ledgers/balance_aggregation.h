#pragma once
// Collapses movement lines into one balance record per account: the year-end carry-forward's sums
// and the counterparty report's wl.edb.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace tarvin {

// Which fields key a balance: 总账科目 alone (bb.edb's layout) or 总账科目 + 明细科目 (mxbb.edb's).
enum class BalanceKey { kGeneral, kDetail };

inline constexpr std::string_view kDebitSide = "真";
inline constexpr std::string_view kCreditSide = "假";
// 余额 by direction, to the cent: debit − credit for "真", credit − debit for "假".
double BalanceBySide(std::string_view side, double debit, double credit);

// One key's sums of 借方金额 and 贷方金额 and the 方向 of its first record, as that record has it.
struct BalanceSums {
  std::vector<rt::Value> key;  // 总账科目 [, 明细科目]
  double debit = 0;
  double credit = 0;
  std::string side;
};

// The sums per key over one table or several in turn, as if their records stood in one table in
// that order: keys in the order of their first record, the 方向 of that record. Each table is read
// by one GroupSums.
class BalanceGathering {
 public:
  // Adds the records of `table` that `selection` accepts, keyed by `key_fields` (the voucher
  // table's 核算科目 and 明细科目 key a detail balance too). False, with the engine's error, when the
  // table cannot be read.
  bool Add(const rt::TableFile& table, const std::vector<std::string>& key_fields,
           const rt::Selection& selection = {});
  // Several gatherings from one grouped pass over `table`: each with its key fields, taking the
  // records `selection` accepts whose last key field is not empty.
  struct Keyed {
    BalanceGathering* gathering;
    std::vector<std::string> key_fields;
  };
  static bool AddInOnePass(const rt::TableFile& table, const std::vector<Keyed>& gatherings,
                           const rt::Selection& selection);
  std::vector<BalanceSums>& Sums() { return sums_; }

 private:
  std::vector<BalanceSums> sums_;
  void Take(const std::vector<rt::GroupSumRow>& rows, bool without_empty_key);
  std::map<std::vector<std::string>, std::size_t> index_;
};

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

inline bool AggregateGeneralBalances(const std::string& path, std::string_view password, double year,
                                     double month) {
  return AggregateBalances(path, password, year, month, BalanceKey::kGeneral);
}
inline bool AggregateDetailBalances(const std::string& path, std::string_view password, double year,
                                    double month, std::string_view fallback_side = {}) {
  return AggregateBalances(path, password, year, month, BalanceKey::kDetail, fallback_side);
}

}  // namespace tarvin
