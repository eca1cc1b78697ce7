#pragma once
// The data side of the shift handover: the handover list (outgoing records negated, then the
// incoming ones), the per-cashier takings read from such a list, and the handover itself, which
// moves one cashier's records into the archives and books the row that carries his totals to the
// receiving cashier, all in one change across the four ledgers.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reconciliation.h"  // kHandoverNumber
#include "runtime/table/table.h"
#include "runtime/text/date_time.h"

namespace tarvin {

class KeyHolderRegistry;

inline constexpr std::string_view kOpeningAmountNotNumber = "初始金额必须是数字";

// What a window says, after the engine's reason, when the list or its sums cannot be made.
inline constexpr std::string_view kTakingsListFailed = "不能汇总收银记录";

// Rebuilds `target` as every record of the outgoing list with the six amounts negated, then every
// record of the incoming list, each part in its own order; the structure is the outgoing list's
// when it has records, else the incoming one's. False, with the engine's error text, on failure.
bool HandoverListBuild(std::string_view incoming, std::string_view outgoing, std::string_view target,
                       std::string_view password);

// One cashier's takings not yet handed over. cash is the open 现收 plus the 现收 of the handover
// rows he received (received).
struct CashierTakings {
  std::string name;
  double 应收 = 0;
  double cash = 0;
  double 挂账 = 0;
  double 卡抵 = 0;
  double 分抵 = 0;
  double 赠送 = 0;
  double received = 0;
};

// Per cashier in first appearance over the list, the cashiers whose cash is not 0 (|cash| > 1e-7).
// nullopt when the list cannot be read.
std::optional<std::vector<CashierTakings>> CashierTakingsSums(const rt::TableFile& list);

// One cashier's takings in the list as CashierTakingsSums counts them, whatever his cash (a cashier
// who sold on credit only has takings too); nullopt when the list holds none of his records or
// cannot be read.
std::optional<CashierTakings> CashierTakingsOf(const rt::TableFile& list, const std::string& name);

// The takings of the archives' history, per cashier in first appearance over a list built from
// archive extracts. Not handed over (handover rows false): the six amounts of the open takings, a
// row when |Σ现收| > 1e-7, received 0. Handed over: per receiving cashier the six amounts of the
// handover rows he received, a row when their |Σ现收| > 1e-7.
std::optional<std::vector<CashierTakings>> ArchiveTakingsSums(const rt::TableFile& list, bool handover_rows);

// Replaces `scratch` with the archive's records of the days from `start` to `end` (when start
// lies after end, only those two days), of `cashier` unless it is empty, whose 收款 is
// `handover_rows`, in the archive's order and with its fields.
bool ArchivePeriodCopy(std::string_view archive, std::string_view scratch, std::string_view password,
                       rt::DateTime start, rt::DateTime end, std::string_view cashier, bool handover_rows);

struct HandoverRequest {
  std::string program_folder;
  std::string password;  // the tables' password
  std::string giver;     // 交班人
  std::string receiver;  // 接班人
  rt::DateTime date;     // the handover sheet's day
};

// Asked before each write of a handover (and before its commit); false makes that write fail as a
// full disk would. Empty in the program.
using HandoverProbe = std::function<bool()>;

// Moves every record of the giver out of spdzd and gjdzd to the end of cjdzd and cxdzd, in order,
// and appends to spdzd the handover row carrying the sums of exactly the records moved, as one
// change committed once: each archive must gain as many records as its live ledger loses. On any
// failure nothing is written and `error` names the ledger that failed and why, then "不能交接".
bool RunHandover(const HandoverRequest& request, std::string& error, const HandoverProbe& probe = {});

// Books an opening amount: a handover row without giver whose cash is `amount_text`, read as a
// typed amount (core/typed_figure.h: "1,200" and "￥1200" are 1200). Text that is not an amount is
// refused with kOpeningAmountNotNumber and nothing is written.
bool BookOpeningAmount(const HandoverRequest& request, std::string_view amount_text, std::string& error,
                       const HandoverProbe& probe = {});

// Declares the way forward of a cashier's open takings (kHandOverWayForward): his handover to the
// operator at the till.
void RegisterHandoverWaysForward(KeyHolderRegistry& registry);

}  // namespace tarvin
