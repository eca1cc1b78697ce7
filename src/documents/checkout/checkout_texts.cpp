/*
 * Turns checkout figures and settings into the strings the window shows, and keeps no state
 * between calls. Amounts arrive mostly as text taken from boxes, are read with rt::TextToNumber
 * and go back out through MoneyText. ConvertTender settles the verdict on a tender together with
 * its text, and TenderAllowsCommit later reads only that verdict. For the hint, the settings are
 * read first and then passed in, so composing it touches no file.
 */
#include "documents/checkout/checkout_texts.h"

#include "core/money.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"

namespace tarvin {

CheckoutCaptions CheckoutCaptionsFor(int type) {
  switch (type) {
    case doc_type::kCustomerReturn:
      return {"应付金额", "赠送金额", "现付金额", "抵扣挂账", "付现"};
    case doc_type::kPurchase:
    case doc_type::kPurchaseOrder:
    case doc_type::kStockIn:
      return {"应付金额", "受赠金额", "现付金额", "挂账金额", "付现"};
    case doc_type::kStockInReturn:
      return {"应退总额", "受赠金额", "现收金额", "抵扣挂账", "付现"};
    default:
      return {"应收金额", "赠送金额", "现收金额", "挂账金额", "收现"};
  }
}

// The sign is tested on the finished money text, not on the raw difference. 100 against 88.5 gives
// a change of 11.5; 80 against 88.5 gives a negative text and so an empty result.
std::string ChangeText(std::string_view tendered, std::string_view cash_due) {
  const std::string change = MoneyText(rt::TextToNumber(tendered) - rt::TextToNumber(cash_due));
  return change.starts_with("-") ? std::string() : change;
}

TenderOutcome ConvertTender(std::string_view tendered, std::string_view ratio_text, double cash_due,
                            std::string_view currency) {
  if (tendered.empty()) return {};
  const double ratio = rt::TextToNumber(ratio_text);
  // A ratio of 0 or below is a broken setting; dividing by it would show nonsense.
  if (ratio <= 0) return {TenderCheck::kNoRatio, {}, {}};
  const double t = rt::TextToNumber(tendered);
  // The ratio is base units per unit of the currency. With ratio 7 and 100 due, a tender of 15
  // pays 105 and gives 5 change; a tender of 10 pays 70, the due is 14.29 in the currency, and
  // 4.29 is reported missing.
  const double paid = Cents(t * ratio);
  const double due_in_currency = Cents(cash_due / ratio);
  const double over = paid - cash_due;
  if (over > 1e-7) return {TenderCheck::kChange, MoneyText(over), {}};
  // The band of 1e-7 on both sides absorbs the residue of subtracting doubles; it is far below a
  // cent, so no real difference is hidden.
  if (over >= -1e-7) return {TenderCheck::kExact, MoneyText(0), {}};
  return {
      TenderCheck::kShort, {}, "支付量不够，尚差" + MoneyText(due_in_currency - t) + std::string(currency)};
}

CheckoutHintSettings ReadCheckoutHintSettings(std::string_view zovo_path) {
  return {ReadHintSettings(zovo_path), rt::ReadIniItem(zovo_path, "商品单据设置", "信息结尾")};
}

std::string CheckoutHintText(DocumentMode mode, int type, const CheckoutHintSettings& settings,
                             std::string_view last_number, std::string_view balance,
                             std::string_view credit) {
  const bool sales = mode == DocumentMode::kSales;
  const double owed = rt::TextToNumber(balance);
  // A type outside both groups below keeps 0 here, whatever the previous balance is.
  double running = 0;
  switch (type) {
    case doc_type::kRetail:
    case doc_type::kWholesale:
    case doc_type::kCustomerOrder:
    case doc_type::kPurchase:
    case doc_type::kPurchaseOrder:
    case doc_type::kStockIn:
      running = owed + rt::TextToNumber(credit);
      break;
    case doc_type::kCustomerReturn:
    case doc_type::kStockInReturn:
      running = owed - rt::TextToNumber(credit);
      break;
    default:
      break;
  }
  std::string items;
  if (settings.items.last_number) items += "上次单据号：" + std::string(last_number);
  if (settings.items.last_balance)
    items += std::string(sales ? "，上次应收账：" : "，上次应付账：") + MoneyText(owed) + "元，";
  if (settings.items.new_balance)
    items += std::string(sales ? "应收账累计：" : "应付账累计：") + MoneyText(running) + "元，";
  // Both line breaks are written even when every item is switched off, so the ending stays on the
  // third line of a one-line title.
  return settings.items.title + "\r\n" + items + "\r\n" + settings.ending;
}

}  // namespace tarvin
