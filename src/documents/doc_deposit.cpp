#include "documents/doc_deposit.h"

namespace tarvin {

using rt::FieldType;

namespace {

constexpr char kNumber[] = "单据编号";

}  // namespace

std::vector<rt::FieldDesc> LedgerFields() {
  return {{"日期", FieldType::DateTime, 8},   {"单据编号", FieldType::Text, 40},
          {"单位名称", FieldType::Text, 50},  {"收款人", FieldType::Text, 20},
          {"应收金额", FieldType::Double, 8}, {"现收金额", FieldType::Double, 8},
          {"挂账金额", FieldType::Double, 8}, {"卡抵金额", FieldType::Double, 8},
          {"分抵金额", FieldType::Double, 8}, {"赠送金额", FieldType::Double, 8},
          {"收款", FieldType::Logical, 1}};
}

bool GoToDepositEntry(rt::TableFile& ledger, std::string_view number) {
  return ledger.First() && ledger.Find(rt::TableFilter().Equals(kNumber, rt::Value(number)));
}

bool AppendDepositEntry(rt::TableFile& ledger, const DepositEntry& entry) {
  return ledger.Append({entry.date.DatePart(), entry.number, entry.party, entry.payee, rt::Value(),
                        entry.deposit, rt::Value(), rt::Value(), rt::Value(), rt::Value(), false});
}

bool WriteDepositEntry(rt::TableFile& ledger, const DepositEntry& entry) {
  return ledger.Write({{"日期", rt::Value(entry.date.DatePart())},
                       {kNumber, rt::Value(entry.number)},
                       {"单位名称", rt::Value(entry.party)},
                       {"收款人", rt::Value(entry.payee)},
                       {"现收金额", rt::Value(entry.deposit)}});
}

bool RecordDepositEntry(rt::TableFile& ledger, const DepositEntry& entry) {
  return GoToDepositEntry(ledger, entry.number) ? WriteDepositEntry(ledger, entry)
                                                : AppendDepositEntry(ledger, entry);
}

bool RemoveDepositEntry(rt::TableFile& ledger, std::string_view number) {
  if (!GoToDepositEntry(ledger, number)) return ledger.IsOpen();
  return ledger.MarkDeleted() && ledger.Purge();
}

}  // namespace tarvin
