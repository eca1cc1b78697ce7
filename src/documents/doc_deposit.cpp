#include "documents/doc_deposit.h"

#include "core/money.h"

namespace tarvin {

namespace {

constexpr char kDepositNumberField[] = "单据编号";

}  // namespace

bool GoToDepositEntry(rt::TableFile& ledger, std::string_view number) {
  return ledger.First() && ledger.Find(rt::TableFilter().Equals(kDepositNumberField, rt::Value(number)));
}

bool AppendDepositEntry(rt::TableFile& ledger, const DepositEntry& entry) {
  return ledger.Append({entry.date.DatePart(), entry.number, entry.party, entry.payee, rt::Value(),
                        entry.deposit, rt::Value(), rt::Value(), rt::Value(), rt::Value(), false});
}

bool WriteDepositEntry(rt::TableFile& ledger, const DepositEntry& entry) {
  return ledger.Write({{"日期", rt::Value(entry.date.DatePart())},
                       {kDepositNumberField, rt::Value(entry.number)},
                       {"单位名称", rt::Value(entry.party)},
                       {"收款人", rt::Value(entry.payee)},
                       {"现收金额", rt::Value(entry.deposit)}});
}

bool RemoveDepositEntry(rt::TableFile& ledger, std::string_view number) {
  if (!GoToDepositEntry(ledger, number)) return ledger.IsOpen();
  return ledger.MarkDeleted() && ledger.Purge();
}

std::optional<HandedOverDeposit> ReadHandedOverDeposit(const rt::TableFile& archive,
                                                       std::string_view number) {
  // Handover rows (收款 true) carry a cashier's totals, not an order's entry.
  rt::TableFilter entries;
  entries.Equals(kDepositNumberField, rt::Value(number)).Equals("收款", false);
  const int count = archive.Count(entries);
  if (count < 0) return std::nullopt;
  if (count == 0) return HandedOverDeposit{};
  const std::optional<double> amount = archive.Sum("现收金额", entries);
  if (!amount) return std::nullopt;
  return HandedOverDeposit{count, Cents(*amount)};
}

}  // namespace tarvin
