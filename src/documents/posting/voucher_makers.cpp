#include "documents/posting/voucher_makers.h"

#include <cmath>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/money.h"
#include "documents/posting/posting_run.h"
#include "documents/posting/stock_update.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

using A = VoucherAmount;
constexpr bool kDr = true;
constexpr bool kCr = false;
constexpr bool kAlways = true;
constexpr bool kIfAny = false;

// Types 1 to 3. Line 1 takes the deposit with the cash, so the voucher balances against 应收+定金.
constexpr VoucherLineRule kSales[] = {
    {0, kIfAny, A::kCashWithDeposit, kDr, "现金", "", "真", "{R}"},
    {0, kIfAny, A::kCredit, kDr, "应收账款", "{P}", "真", "{R}"},
    {0, kIfAny, A::kCard, kDr, "储值金", "{P}", "假", "{R}"},
    {0, kIfAny, A::kPoints, kDr, "营业成本", "积分", "真", "{R}"},
    {0, kIfAny, A::kGift, kDr, "营业成本", "免单", "真", "{R}"},
    {0, kAlways, A::kDue, kCr, "营业收入", "", "假", "{R}"},
    {1, kAlways, A::kStockCost, kDr, "营业成本", "原材料", "真", "{R}"},
    {1, kAlways, A::kStockCost, kCr, "存货", "{W}", "真", "{R}"},
    {1, kIfAny, A::kFreight, kDr, "营业成本", "运费", "真", "{R}"},
    {1, kIfAny, A::kFreight, kCr, "其他应付款", "代收运费", "假", "{R}"},
};

// Type 4: the sales lines with the sides exchanged; 营业收入 takes 应收+定金 as a sale does, so the
// return balances when freight is refunded too.
constexpr VoucherLineRule kCustomerReturn[] = {
    {0, kIfAny, A::kCash, kCr, "现金", "", "真", "{R}"},
    {0, kIfAny, A::kCredit, kCr, "应收账款", "{P}", "真", "{R}"},
    {0, kIfAny, A::kCard, kCr, "储值金", "{P}", "假", "{R}"},
    {0, kIfAny, A::kPoints, kCr, "营业成本", "积分", "真", "{R}"},
    {0, kIfAny, A::kGift, kCr, "营业成本", "免单", "真", "{R}"},
    {0, kAlways, A::kDue, kDr, "营业收入", "", "假", "{R}"},
    {1, kAlways, A::kStockCost, kCr, "营业成本", "原材料", "真", "{R}"},
    {1, kAlways, A::kStockCostInStock, kDr, "存货", "{W}", "真", "{R}"},
    {1, kIfAny, A::kOversoldCorrection, kDr, "营业成本", "原材料", "真", "{W}超卖商品成本调整，{R}"},
};

// Types 5, 6 and 8. The cash line takes the deposit paid with the order. Goods landing on a stock
// sold beyond its pieces add to 存货 what the goods table gained (ValueArriving); the rest of 小计
// corrects the oversold pieces' cost (every incoming maker alike).
constexpr VoucherLineRule kPurchase[] = {
    {0, kAlways, A::kSubtotalInStock, kDr, "存货", "{W}", "真", "{W}-{R}"},
    {0, kIfAny, A::kOversoldCorrection, kDr, "营业成本", "原材料", "真", "{W}超卖商品成本调整，{R}"},
    {0, kIfAny, A::kFreight, kDr, "营业成本", "运费", "真", "支付运费"},
    {0, kIfAny, A::kCashWithDeposit, kCr, "现金", "", "真", "{R}"},
    {0, kIfAny, A::kCredit, kCr, "应付账款", "{P}", "假", "{R}"},
    {0, kIfAny, A::kMinusGift, kDr, "营业成本", "免单", "真", "采购免单抵扣，{R}"},
};

// Type 9. The freight refunded with the return is credited, so the voucher balances. A return that
// empties the stock takes its whole value off 存货; what the refund differs from it by goes to the
// cost of goods, so the voucher still balances against 小计.
constexpr VoucherLineRule kSupplierReturn[] = {
    {0, kAlways, A::kStockSubtotal, kCr, "存货", "{W}", "真", "{W}采购退货，{P},{R}"},
    {0, kIfAny, A::kStockDifference, kCr, "营业成本", "原材料", "真", "{R}"},
    {0, kIfAny, A::kFreight, kCr, "营业成本", "运费", "真", "{R}"},
    {0, kIfAny, A::kCash, kDr, "现金", "", "真", "退货退款，{R}"},
    {0, kIfAny, A::kCredit, kDr, "应付账款", "{P}", "假", "{R}"},
    {0, kIfAny, A::kGift, kDr, "营业成本", "免单", "真", "退货损失，{R}"},
};

// Transfers and losses move the value the stock step moved: an emptied stock's whole value; the
// receiving warehouse gains what its goods table gained.
constexpr VoucherLineRule kTransfer[] = {
    {0, kAlways, A::kStockSubtotalInStock, kDr, "存货", "{W1}", "真", "内部调拨{R}"},
    {0, kAlways, A::kStockSubtotal, kCr, "存货", "{W}", "真", "内部调拨{R}"},
    {0, kIfAny, A::kOversoldCorrection, kDr, "营业成本", "原材料", "真", "{W1}超卖商品成本调整，{R}"},
};
constexpr VoucherLineRule kLoss[] = {
    {0, kAlways, A::kStockSubtotal, kDr, "营业成本", "原材料", "真", "商品报损{R}"},
    {0, kAlways, A::kStockSubtotal, kCr, "存货", "{W}", "真", "商品报损，{R}"},
};
constexpr VoucherLineRule kOverflow[] = {
    {0, kAlways, A::kSubtotalInStock, kDr, "存货", "{W1}", "真", "报溢商品，{R}"},
    {0, kAlways, A::kSubtotal, kCr, "营业成本", "原材料", "真", "报溢商品冲抵，{R}"},
    {0, kIfAny, A::kOversoldCorrection, kDr, "营业成本", "原材料", "真", "{W1}超卖商品成本调整，{R}"},
};

// The rule's text with {R}, {P}, {W} and {W1} put in.
std::string Fill(std::string_view pattern, const PostingDocument& d) {
  std::string text;
  for (std::size_t i = 0; i < pattern.size();) {
    const auto take = [&](std::string_view mark, const std::string& value) {
      if (pattern.substr(i, mark.size()) != mark) return false;
      text += value;
      i += mark.size();
      return true;
    };
    if (take("{R}", d.remark) || take("{P}", d.party) || take("{W1}", d.party) || take("{W}", d.warehouse))
      continue;
    text += pattern[i++];
  }
  return text;
}

}  // namespace

std::span<const VoucherLineRule> VoucherRulesOf(int type) {
  switch (type) {
    case doc_type::kRetail:
    case doc_type::kWholesale:
    case doc_type::kCustomerOrder:
      return kSales;
    case doc_type::kCustomerReturn:
      return kCustomerReturn;
    case doc_type::kPurchase:
    case doc_type::kPurchaseOrder:
    case doc_type::kStockIn:
      return kPurchase;
    case doc_type::kStockInReturn:
      return kSupplierReturn;
    case doc_type::kTransfer:
      return kTransfer;
    case doc_type::kLoss:
      return kLoss;
    case doc_type::kOverflow:
      return kOverflow;
    default:
      return {};
  }
}

double VoucherAmountOf(const PostingRun& run, VoucherAmount amount) {
  const PostingDocument& d = run.doc;
  const CheckoutAmounts& a = d.amounts;
  switch (amount) {
    case A::kCash:
      return a.cash;
    case A::kCashWithDeposit:
      return Cents(a.cash + rt::TextToNumber(d.deposit));
    case A::kCredit:
      return a.credit;
    case A::kCard:
      return a.card;
    case A::kPoints:
      return a.points;
    case A::kGift:
      return a.gift;
    case A::kMinusGift:
      return -a.gift;
    case A::kDue:
      return a.due_with_deposit;
    case A::kSubtotal:
      return rt::TextToNumber(d.subtotal);
    case A::kFreight:
      return rt::TextToNumber(d.freight);
    case A::kStockCost:
      return Cents(LinesStockCost(d.lines) + run.StockValueChange());
    case A::kStockSubtotal:
      return Cents(rt::TextToNumber(d.subtotal) + run.StockValueChange());
    case A::kStockDifference:
      return -run.StockValueChange();
    case A::kSubtotalInStock:
      return Cents(rt::TextToNumber(d.subtotal) - run.oversold_correction);
    case A::kStockSubtotalInStock:
      return Cents(rt::TextToNumber(d.subtotal) + run.StockValueChange() - run.oversold_correction);
    case A::kStockCostInStock:
      return Cents(LinesStockCost(d.lines) + run.StockValueChange() - run.oversold_correction);
    case A::kOversoldCorrection:
      return run.oversold_correction;
  }
  return 0;
}

bool WritePostingVouchers(PostingRun& run) {
  const PostingDocument& d = run.doc;
  rt::TableFile& vouchers = run.Table(run.paths.vouchers);
  const ChartSides chart(run.chart_directions);
  int next_line[2] = {1, 1};
  bool ok = true;
  for (const VoucherLineRule& rule : VoucherRulesOf(d.type)) {
    const double amount = VoucherAmountOf(run, rule.amount);
    if (!rule.always && std::abs(amount) <= 1e-7) continue;
    VoucherLineRecord line;
    line.年 = rt::TextToInt(d.boxes.year);
    line.月 = rt::TextToInt(d.boxes.month);
    line.日 = rt::TextToInt(d.boxes.day);
    line.号 = run.voucher_number + rule.voucher;
    line.行次 = next_line[rule.voucher]++;
    // The summary is composed from the document (its remark, after its warehouse on some lines):
    // the line keeps its start, cut at a character boundary.
    line.摘要 = rt::CutGbk(Fill(rule.summary, d), VoucherTextWidth("摘要"));
    line.总账科目 = std::string(rule.account);
    line.核算科目 = std::string(rule.account);
    line.明细科目 = Fill(rule.detail, d);
    (rule.debit ? line.借方金额 : line.贷方金额) = amount;
    // The writer takes the chart's side; the rule's is for a chart that lacks the account.
    line.方向 = std::string(rule.direction);
    line.制单 = run.operator_name;
    // The reconciliation hint is composed from the title, the last number and the balances: the
    // line keeps its start, cut at a character boundary, as a finance document's is.
    line.对账信息 = rt::CutGbk(d.hint, VoucherTextWidth("对账信息"));
    line.单据编号 = d.number;
    line.系统生成 = true;
    // An append that fails is reported and the maker goes on; the step fails.
    if (!run.Write([&] { return WriteVoucherLine(vouchers, chart, line); })) {
      run.Say(run.LastError());
      ok = false;
    }
  }
  return ok;
}

}  // namespace tarvin
