/*
 * Books, renumbers, gives back and totals the deposit rows of one order number. Every selection
 * starts from the same filter, the number with 收款 false, and a cashier's own rows are that filter
 * narrowed by payee and day. Giving back compares the counts of both selections, then deletes the
 * rows or books the negated sum through BookDepositMove.
 */
#include "documents/doc_deposit.h"

#include <cmath>

#include "core/money.h"
#include "runtime/table/table_select.h"
#include "runtime/table/table_value.h"

namespace tarvin {

namespace {

constexpr char kDepositNumberField[] = "单据编号";
constexpr char kDepositCashField[] = "现收金额";

rt::TableFilter EntriesOf(std::string_view number) {
  rt::TableFilter entries;
  entries.Equals(kDepositNumberField, rt::Value(number)).Equals("收款", false);
  return entries;
}

rt::TableFilter OwnEntriesOf(const DepositEntry& move) {
  rt::TableFilter own = EntriesOf(move.number);
  own.Equals("收款人", rt::Value(move.payee)).DateBetween("日期", move.date, move.date);
  return own;
}

}  // namespace

// Changes only the first own row found: a row of 50 with an amount of -20 becomes 30.
bool BookDepositMove(rt::TableFile& ledger, const DepositEntry& move, double amount) {
  if (ledger.First() && ledger.Find(OwnEntriesOf(move)))
    return ledger.Write(kDepositCashField, rt::Value(Cents(ledger.ReadNumber(kDepositCashField) + amount)));
  return ledger.Append({move.date.DatePart(), move.number, move.party, move.payee, rt::Value(), Cents(amount),
                        rt::Value(), rt::Value(), rt::Value(), rt::Value(), false});
}

bool FollowDepositEntries(rt::TableFile& ledger, std::string_view from, std::string_view number,
                          std::string_view party) {
  const rt::TableFilter entries = EntriesOf(from);
  // Next steps off the row just written, which would match again when `from` equals `number`.
  for (bool found = ledger.First() && ledger.Find(entries); found;
       found = ledger.Next() && ledger.Find(entries))
    if (!ledger.Write({{kDepositNumberField, rt::Value(number)}, {"单位名称", rt::Value(party)}}))
      return false;
  // No matching row still counts as success while the ledger is open.
  return ledger.IsOpen();
}

bool GiveDepositBack(rt::TableFile& ledger, const DepositEntry& move) {
  const int entries = ledger.Count(EntriesOf(move.number));
  const int own = ledger.Count(OwnEntriesOf(move));
  // Tested before the comparison, because two failed counts could be equal and pass for "all own".
  if (entries < 0 || own < 0) return false;
  if (entries == own) return own == 0 || (ledger.MarkDeleted(OwnEntriesOf(move)) && ledger.Purge());
  const std::optional<double> held = ledger.Sum(kDepositCashField, EntriesOf(move.number));
  if (!held) return false;
  // With 100 from another cashier and 50 of one's own today, -150 is booked, the own row becomes
  // -100 and the sum is 0.
  return std::abs(Cents(*held)) <= 1e-7 || BookDepositMove(ledger, move, -*held);
}

std::optional<HandedOverDeposit> ReadHandedOverDeposit(const rt::TableFile& archive,
                                                       std::string_view number) {
  const rt::TableFilter entries = EntriesOf(number);
  const int count = archive.Count(entries);
  if (count < 0) return std::nullopt;
  if (count == 0) return HandedOverDeposit{};
  const std::optional<double> amount = archive.Sum(kDepositCashField, entries);
  if (!amount) return std::nullopt;
  return HandedOverDeposit{count, Cents(*amount)};
}

}  // namespace tarvin
