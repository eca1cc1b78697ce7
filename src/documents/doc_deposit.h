#pragma once
// The deposit entries of an order (customer order: dzk\spdzd.edb, purchase order: dzk\gjdzd.edb):
// rows of the reconciliation ledger under the order's number, each the cash one cashier took
// (positive) or gave back (negative) on one day, in 现收金额, with the party and the cashier as
// payee. Together with what a shift handover moved into the archive they make up the deposit the
// shop holds for the order. An entry is a cashier's takings: only its own cashier changes it, on
// its own day; any other change of the deposit is a new entry of the cashier who makes it. The
// routines work on a ledger the caller has open, alone or as one table of a change, so the order's
// state and its entries commit together. The layout is the one of core/reconciliation.h.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/table/table.h"
#include "runtime/text/date_time.h"

namespace tarvin {

// One move of an order's deposit: the day and the cashier who moves the money (the operator at the
// till, today), the order's number and party, and the amount.
struct DepositEntry {
  rt::DateTime date;   // the day the money changes hands
  std::string number;  // 单据编号
  std::string party;   // 单位名称
  std::string payee;   // 收款人: the cashier who takes or gives the money
  double deposit = 0;  // 现收金额
};

// Books `amount` (to the cent) taken (positive) or given back (negative) by the entry's cashier on
// its day, under its number: added to that cashier's own entry of that day when there is one,
// otherwise a new entry with 收款 false and the other amounts blank. Other entries are not touched.
bool BookDepositMove(rt::TableFile& ledger, const DepositEntry& move, double amount);
// Every entry under `from` takes the order's number and party as they are now; their days,
// cashiers and amounts stay.
bool FollowDepositEntries(rt::TableFile& ledger, std::string_view from, std::string_view number,
                          std::string_view party);
// The deposit of a deleted order goes back: nothing when its entries are all the cashier's own of
// the day (they go, as if never taken); otherwise what they hold is booked back by that cashier on
// that day (BookDepositMove) and every entry stays, other cashiers' takings and days as they were.
bool GiveDepositBack(rt::TableFile& ledger, const DepositEntry& move);

// The entries under a number (handover rows, 收款 true, carry a cashier's totals, not an order's
// entry) in the open ledger or in its archive (cjdzd.edb, cxdzd.edb), where a shift handover moved
// them: handed-over takings, never rewritten. nullopt when the table cannot be read.
struct HandedOverDeposit {
  int entries = 0;
  double amount = 0;  // their 现收金额, to the cent
};
std::optional<HandedOverDeposit> ReadHandedOverDeposit(const rt::TableFile& archive, std::string_view number);

}  // namespace tarvin
