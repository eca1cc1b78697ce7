#pragma once
// The eight finance document types of 单据类型选择框 (ten items; 3 and 8 are separators): what each
// puts on the window, where its names come from, its number prefix and its printed form; and the
// document number built from them.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

// Item positions of 单据类型选择框.
namespace fin_type {
inline constexpr int k收货款 = 0;
inline constexpr int k其他收入 = 1;
inline constexpr int k存款转现金 = 2;
inline constexpr int k付货款 = 4;
inline constexpr int k职工借款 = 5;
inline constexpr int k日常报销 = 6;
inline constexpr int k现金转存款 = 7;
inline constexpr int k借款报销 = 9;
inline constexpr int kItemCount = 10;
}  // namespace fin_type

inline constexpr std::string_view kFinanceSeparator = "————";

// What 单位名称框 offers for a type.
enum class FinanceNameSource {
  kCustomers,
  kStaff,
  kBankAccounts,
  kSuppliers,
  kOtherReceivables,
  kExpenseAccounts
};
// The built-in report template a type prints with.
enum class FinanceForm { kReceipt, kPaymentForm, kBankForm, kExpenseClaim };

struct FinanceDocumentType {
  int index;
  std::string_view name;
  std::string_view code;          // number prefix
  std::string_view title;         // 标签40
  std::string_view name_caption;  // 标签2
  FinanceNameSource names;
  bool fund_type_panel;             // 图片框2
  bool expense_panels;              // 图片框5 and 图片框1
  std::string_view amount_caption;  // 标签10
  FinanceForm form;
};

// The ten items of 单据类型选择框 in order.
std::vector<std::string> FinanceTypeItems();
// The type at an item position; null for a separator or a position outside the list.
const FinanceDocumentType* FinanceTypeAt(int index);
// The type of that name; null for anything else (a separator included).
const FinanceDocumentType* FinanceTypeNamed(std::string_view name);

// The code of the item position ("SH" …); "" for a separator or no type.
std::string FinanceDocTypeCode(int index);

// code + last two characters of the year + month and day with two digits + "t" + serial:
// SH080305t3.
std::string FinanceDocNumberText(int index, std::string_view year, std::string_view month,
                                 std::string_view day, int serial);

// The captions of 标签10, 标签2 and 标签5 for a 资金平衡框 choice (0 or 1).
struct FundBalanceCaptions {
  std::string_view amount;
  std::string_view name;
  std::string_view expense;
};
FundBalanceCaptions FundBalanceCaptionsOf(int choice);

}  // namespace tarvin
