#pragma once
// The operations of a random run over the shop's books: what a user does in one step, as plain data
// the driver plays through the program's routines and the model plays by the rules of the books.
// A step names goods, warehouses and customers by their place in the shop's lists (BooksShopPlan),
// so a sequence reads the same on every fresh copy of the prepared shop.
#include <string>
#include <vector>

namespace books_model {

enum class OpKind {
  kPurchase,         // 商品采购 from no supplier or supplier `customer`, in cash or on account
  kSale,             // 商品零售 to no party, or 商品批发 to a customer, cash or on account
  kReturn,           // 客户退货 of pieces of an earlier sale, back into its warehouse; with matched
                     // returns (`sale` -1) of goods the customer brings back, whichever sales
                     // they are of
  kTransfer,         // 商品调拨 between two warehouses
  kNextDay,          // the shop closes; the clock moves to the next day
  kStrategy,         // 综合设置's 价格策略 saved as `setting` (1, 2 or 3)
  kOrder,            // 客户订货 taken (执行订货) with `amount` down by `cashier`
  kHandover,         // 收银交班: `cashier` hands his takings over to cashier `other`
  kDeleteOrder,      // the order of step `sale` deleted by `cashier`, its deposit given back
  kRenameWarehouse,  // 仓库增减's 修改: `warehouse` takes its plan name followed by the step's number
  kOpenCard,         // 储值卡管理's 开户 for `customer` with `amount` paid in cash to `cashier`
  kTopUp,            // 储值卡充值: `amount` more on `customer`'s card, paid in cash to `cashier`
  kChangeDeposit,    // the order of step `sale` opened by `cashier`, its deposit typed as `amount`, 修改
  kKitSale,          // a sale of kits (lines name the plan's kits), walk-in or to a customer
  kKitReturn,        // 客户退货 of kits of the kit sale of step `sale`
  // group B
  kRenameParty,  // 修改 in 客户资料 (`other` 0) or 供应商设置 (1): party `customer` takes its plan
                 // name followed by the step's number
  kDeleteParty,  // 删除 of party `customer` of that kind; refused while something holds it
  kDeleteWarehouse,  // 仓库增减's 删除 of `warehouse`; refused while it holds stock or books
  kAddWarehouse,     // 仓库增减's 添加 of a deleted `warehouse` again, with its 存货 detail
  kVoucher,          // a voucher saved in the voucher window: `setting` 1 an expense (管理费用) paid in
                     // cash, 2 money from `customer` against what she owes (应收账款); `amount`
  kSummary,          // 科目汇总表 of the month's vouchers, computed and saved
  kYearEnd,          // the rest of the year passes; on 31 December 年末余额结转 for December, then the
                     // run goes on from 1 January
  kCommissionScheme,  // 提成方案管理: the option of `setting` ticked ("1" 按销售总额, "2" 按分区和商品,
                      // "3" 关闭, "4" 按1、2结合)
  // Terms changed between a sale and its return (with matched returns):
  kPointsTerms,  // 积分设置 or 客户级别 saved: `setting` 1 the rule (`amount` points for every 10
                 // yuan), 2 the level's period (from run day `other` to run day `amount`), 3 its
                 // 可否积分 (`other` 1 可, 0 否)
  kRate,  // 按商品与区域制定提成比例's 保存: goods `setting` at rate `amount` in every region
  kKitContents,  // the kit window's 保存 of kit `setting` with the components `lines` (goods, cell,
                 // pieces per kit)
  // Stock documents beside sales:
  kLoss,            // 商品报损 of `lines` out of `warehouse`, at their cost
  kOverflow,        // 商品报溢 of `lines` into `warehouse`, at the stock's average cost
  kSupplierReturn,  // 入库退货 of `lines` from `warehouse` to supplier `customer` (-1 none), out at
                    // their cost, the prices typed paid back in cash or off what the shop owes her
  // Checkout and the goods editor beside sales:
  kExecuteOrder,  // the order of step `sale` opened from the list, its `lines` entered from `warehouse`,
                  // 结账 by `cashier`: its deposit counts as paid, the rest on account or in cash
  kDeleteGoods,   // 商品录入's 删除 of goods `setting`; refused while it holds stock or a kit holds it
  kAddGoods,      // 商品录入's 保存 of goods `setting` again under its own code once deleted; refused
                  // while the lines of any executed document name the code
  // Between a sale and its return:
  kClearRecords,  // 数据清理's 清理单据纪录 of the documents of run days `other` to `amount` (one
                  // year, before today): the documents go, their vouchers, stock and money stay
  kAddCustomer,   // 客户资料's 添加 of a customer in deleted customer `customer`'s place: `setting` 1
                  // under the name she had, 0 under a name of her own; refused under hers while her
                  // sales documents hold it
  kCustomerLevel,  // 客户资料's 修改 of customer `customer`'s 级别: `setting` 1 银卡 (buys on account,
                   // collects no points; saved in 客户级别 beside 会员 the first time), 0 back to 会员
};

// One line: goods (place in the plan), its cell (row = colour, column = size, both from 1; 1, 1 for
// plain goods), pieces and price. A return line names the line of its sale by `sale_line`.
struct OpLine {
  int goods = 0;
  int row = 1;
  int column = 1;
  double quantity = 0;
  double price = 0;
  int sale_line = -1;
};

struct Op {
  OpKind kind = OpKind::kNextDay;
  int id = 0;               // the step's number in the generated run; a return names its sale by it
  int warehouse = 0;        // place in the plan's warehouses
  int other = 0;            // a transfer's receiving warehouse
  int customer = -1;        // place in the plan's customers (a purchase's: suppliers); -1 none
  bool on_account = false;  // a sale or purchase goes on account (挂账) whole, a return comes off it
  int sale = -1;            // a return: the id of the sale it takes back from
  bool staff = false;       // a sale's 经手人 is chosen first, so line entry stamps each goods' rate
  int setting = 0;          // kStrategy: the 价格策略 saved
  int cashier = 0;          // place in the plan's cashiers: the operator who makes the step
  double amount = 0;        // kOrder: the deposit
  std::vector<OpLine> lines;
  // A sale's money paid at checkout with card money (储卡) and with points (积分, as their cash);
  // after `lines`, so sequences kept before them read as they did.
  double card = 0;
  double points = 0;
  // A sale's (or an executed order's) 修改折扣 typed over every line, its 运费 and checkout's 赠送
  // (免单); after `points`, so sequences kept before them read as they did.
  double discount = 1;
  double freight = 0;
  double gift = 0;
};

using OpList = std::vector<Op>;

}  // namespace books_model
