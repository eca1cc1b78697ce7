#pragma once
// The checkout's texts without a window: captions by document type, the change while cash is
// typed, the tender converted from another currency, and the reconciliation hint.
#include <string>
#include <string_view>

#include "documents/doc_types.h"
#include "documents/line_arithmetic.h"

namespace tarvin {

// Captions of 应收标签, 赠送标签, 现收标签, 挂账标签 and 收现标签 for a document type.
struct CheckoutCaptions {
  std::string due;
  std::string gift;
  std::string cash;
  std::string credit;
  std::string tender;
};
CheckoutCaptions CheckoutCaptionsFor(int type);

// The change while cash is typed in the base currency: tendered − cash due, in cents; empty when
// the tender falls short.
std::string ChangeText(std::string_view tendered, std::string_view cash_due);

// The tender converted from a currency (ConvertTender).
enum class TenderCheck {
  kNothing,  // nothing tendered
  kChange,   // paid more than due: `change` holds the difference in base units
  kExact,    // change "0"
  kShort,    // `warning` says how much is missing, in the currency
  kNoRatio,  // the currency's ratio is not above 0: nothing converted
  kRefused,  // the tender does not read as an amount: the window said so
};
struct TenderOutcome {
  TenderCheck check = TenderCheck::kNothing;
  std::string change;
  std::string warning;
};
TenderOutcome ConvertTender(std::string_view tendered, std::string_view ratio, double cash_due,
                            std::string_view currency);
// Whether Enter in the tender box may go on to commit after this outcome.
inline bool TenderAllowsCommit(const TenderOutcome& outcome) {
  return outcome.check == TenderCheck::kNothing || outcome.check == TenderCheck::kChange ||
         outcome.check == TenderCheck::kExact;
}

// The hint of 正式提示信息框: 信息标题, CR LF, the last number, the previous and the running
// balance (each when switched on), CR LF, 信息结尾. The running balance adds this document's credit
// (takes it off for the returns 4 and 9).
struct CheckoutHintSettings {
  HintSettings items;
  std::string ending;  // 信息结尾
};
CheckoutHintSettings ReadCheckoutHintSettings(std::string_view zovo_path);
std::string CheckoutHintText(DocumentMode mode, int type, const CheckoutHintSettings& settings,
                             std::string_view last_number, std::string_view balance, std::string_view credit);

}  // namespace tarvin
