/*
 * Holds the finance document types in one constant table and answers from it: the items of the
 * type box, a type by position or by name, its code and the document number. Positions come from
 * each entry's index field, not from its place in the table, which leaves room for the separators.
 */
#include "finance_docs/finance_doc_types.h"

#include <array>

namespace tarvin {

namespace {

using enum FinanceNameSource;
using enum FinanceForm;

// Place and index part after the first separator: kTypes[3] has index 4. Look entries up through
// FinanceTypeAt, not by subscript.
constexpr std::array<FinanceDocumentType, 8> kTypes = {{
    {fin_type::k收货款, "收货款", "SH", "收款收据", "付款单位", kCustomers, true, false, "金额", kReceipt},
    {fin_type::k其他收入, "其他收入", "ST", "其他收款收据", "付款人", kStaff, false, false, "金额", kReceipt},
    {fin_type::k存款转现金, "存款转现金", "ZX", "银行提款单", "银行账号", kBankAccounts, false, false, "金额",
     kBankForm},
    {fin_type::k付货款, "付货款", "FH", "付款单据", "收款单位", kSuppliers, true, false, "金额",
     kPaymentForm},
    {fin_type::k职工借款, "职工借款", "FJ", "借款凭据", "借款人", kOtherReceivables, false, false, "金额",
     kPaymentForm},
    {fin_type::k日常报销, "日常报销", "TX", "付款凭据", "费用科目", kExpenseAccounts, false, false, "金额",
     kExpenseClaim},
    {fin_type::k现金转存款, "现金转存款", "ZY", "存款凭据", "银行账号", kBankAccounts, false, false, "金额",
     kBankForm},
    {fin_type::k借款报销, "借款报销", "TJ", "借款报销单", "付款人", kOtherReceivables, false, true,
     "退回现金数", kExpenseClaim},
}};

// The last `count` characters of a GBK text (a double-byte character counts as one).
std::string LastCharacters(std::string_view text, std::size_t count) {
  // Scans from the front because a byte near the end does not tell whether it starts a character
  // or finishes one. For "2008" and 2 the starts are 0 to 3, starts[2] is 2, and "08" comes back.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    starts.push_back(i);
    // A lead byte at the very end has no partner and counts as one character.
    if (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size()) ++i;
  }
  if (starts.size() <= count) return std::string(text);
  return std::string(text.substr(starts[starts.size() - count]));
}

// Pads a single character only; an empty text stays empty.
std::string TwoDigits(std::string_view text) {
  return text.size() == 1 ? "0" + std::string(text) : std::string(text);
}

}  // namespace

std::vector<std::string> FinanceTypeItems() {
  // Starts with separators everywhere and overwrites the typed positions, so each index in the
  // table must stay below kItemCount.
  std::vector<std::string> items(fin_type::kItemCount, std::string(kFinanceSeparator));
  for (const FinanceDocumentType& type : kTypes) items[type.index] = std::string(type.name);
  return items;
}

const FinanceDocumentType* FinanceTypeAt(int index) {
  for (const FinanceDocumentType& type : kTypes)
    if (type.index == index) return &type;
  return nullptr;
}

const FinanceDocumentType* FinanceTypeNamed(std::string_view name) {
  for (const FinanceDocumentType& type : kTypes)
    if (type.name == name) return &type;
  return nullptr;
}

std::string FinanceDocTypeCode(int index) {
  const FinanceDocumentType* type = FinanceTypeAt(index);
  return type ? std::string(type->code) : std::string();
}

std::string FinanceDocNumberText(int index, std::string_view year, std::string_view month,
                                 std::string_view day, int serial) {
  // Index 4 with "2011", "12", "7" and 15 gives FH111207t15. A separator's position has no code,
  // and the number would begin with the year.
  return FinanceDocTypeCode(index) + LastCharacters(year, 2) + TwoDigits(month) + TwoDigits(day) + "t" +
         std::to_string(serial);
}

FundBalanceCaptions FundBalanceCaptionsOf(int choice) {
  // Every choice other than 0, no selection included, takes the second set.
  if (choice == 0) return {"收回现金数", "原借款人", "票据总额"};
  return {"退给现金数", "原借款人", "票据总额"};
}

}  // namespace tarvin
