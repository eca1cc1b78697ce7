#pragma once
// The voucher step of posting: one maker per group of document types, each a table of voucher
// lines (condition, accounts, side, 方向, summary) written through the one WriteVoucherLine into
// pz.edb of the current accounting unit. Sales and customer returns write a second voucher, N + 1,
// that moves the stock cost.
#include <span>
#include <string_view>

namespace tarvin {

struct PostingRun;
struct PostingDocument;

// The amounts a voucher line takes.
enum class VoucherAmount {
  kCash,             // 现收
  kCashWithDeposit,  // 现收 + 定金: the deposit's cash is booked with the document's
  kCredit,           // 挂账
  kCard,             // 储卡
  kPoints,           // 积分
  kGift,             // 赠送
  kMinusGift,        // −赠送, a purchase's gift as a negative debit
  kDue,              // 应收+定金
  kSubtotal,         // 小计, 窗底表 (0,3)
  kFreight,          // 运费, 窗底表 (0,5)
  kStockCost,        // 库存成本: the lines' cost as the stock step moved it
  kStockSubtotal,    // 小计 as the stock step moved it (transfers, losses, purchase returns)
  kStockDifference,  // what a purchase return's 小计 exceeds the value it took out of stock by
  // What came into stock, less the oversold pieces' cost correction (ValueArriving): the value the
  // goods table gained, of 小计 (purchases, overflows), of 小计 as the stock step moved it
  // (transfers) and of 库存成本 (customer returns).
  kSubtotalInStock,
  kStockSubtotalInStock,
  kStockCostInStock,
  kOversoldCorrection,  // the oversold pieces' cost correction, to 营业成本
};

// One line of a maker's table. Texts may hold {R} (备注), {P} (the party), {W} (the warehouse) and
// {W1} (基本表 (1,1) where a warehouse stands there); they are put in as the line is written.
struct VoucherLineRule {
  int voucher = 0;      // 0 for N, 1 for N + 1
  bool always = false;  // else written only when |amount| > 1e-7
  VoucherAmount amount;
  bool debit = true;  // the amount's side
  std::string_view account;
  std::string_view detail;
  std::string_view direction;  // 方向, "真" or "假", for an account the unit's chart lacks
  std::string_view summary;
};

// The maker's table of the executed type; empty for replenishment (7), which writes no voucher.
std::span<const VoucherLineRule> VoucherRulesOf(int type);
// The amount of a rule in the run: the checkout's and window's figures, and the stock's as the
// stock step moved it (an emptied stock gives its whole value, not the lines' priced one).
double VoucherAmountOf(const PostingRun& run, VoucherAmount amount);

// The voucher step: the type's lines appended to the run's pz.edb under the run's voucher number
// (and the next), 行次 counted per voucher over the lines written, each line with its account's
// 方向 from the chart. Every failed append shows the
// engine's error text; the step fails when any did.
bool WritePostingVouchers(PostingRun& run);

}  // namespace tarvin
