#include "documents/doc_deposit.h"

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

}  // namespace tarvin
