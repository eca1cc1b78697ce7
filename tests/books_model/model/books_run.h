#pragma once
// A random run over the shop's books: steps generated from a seed, each played through the program
// (ShopDriver) and the model (BooksModel), the invariants checked after every step, and a failing
// run cut down to the shortest sequence that still fails the same check, each candidate replayed on
// a fresh copy of the prepared shop.
//
// The invariants, each a check's name in a failure:
// - "库存数量": the pieces of every cell of every goods item in every warehouse are the model's;
// - "库存金额": the value of every goods item in every warehouse is the model's, and 0 where its
//   pieces are 0; of goods kept with a value per cell, each cell's value too;
// - "存货明细": each warehouse's 存货 detail in the books equals the value of its stock in the
//   goods table;
// - "营业成本": 营业成本\原材料 equals the cost of the goods that went out, less what came back;
// - "应收账款": each customer's 挂账金额 equals the model's and her 应收账款 detail;
// - "积分": each customer's 积分 is what her sales inside the points period earned, less what her
//   returns of those sales took back;
// - "收银": each cashier's takings of each day in the reconciliation ledgers and their archives
//   (what she took in less what she paid out, deposits and deposits given back included) are the
//   model's, whatever handovers moved;
// - "现金": 现金 in the books equals the cash the model took and paid;
// - "提成": every stored sales line's 提成金额 is its rate × its amount, and the commission of the
//   sales less the returns is the model's;
// - "储值金": each customer's 储值金额 is the model's (paid in less paid with) and equals her
//   储值金 detail, a credit;
// - "应付账款": each supplier's 挂账金额 is what the model owes her and equals her 应付账款 detail;
// - "单位": each customer and supplier is kept, under the model's name, or deleted, as the model
//   says (a delete is refused while something holds the party);
// - "仓库": each warehouse is kept or deleted as the model says (a delete is refused while the
//   warehouse holds pieces or value, or for the default warehouse);
// - "科目汇总表": the last summary saved has, per general account, the sums of the lines of the
//   month's vouchers it covers (those not summed before), and those of the model's own vouchers of
//   the month since its last summary (BooksModel::LastSummary), made or not as the model says;
// - "结账": 营业成本\免单, 营业成本\运费 and 其他应付款\代收运费 are what the model's checkouts took;
// - "商品": each goods item is kept, or deleted, as the model says (a delete refused while stock or a
//   kit holds it, an add refused under a code history holds);
// - "年末结转": the last carry-forward's rows of December are those of the books then (现金,
//   营业成本\原材料, each warehouse's 存货 and each customer's 应收账款 detail) and balance;
// - "试算平衡": the debits of all voucher lines equal their credits;
// - "营业收入": 营业收入 is what the sales took less what the returns paid back;
// - "合计": each goods item's 合计数量 and 合计金额, and each warehouse's matrix 合计 cell, are the
//   sums of its cells and warehouses; of goods kept by cell, each cell of 合计金额 is the sum of the
//   warehouses' values of the cell, and every row and column 合计 of the value texts the sum of its
//   cells;
// - "程序拒绝": the program refused a step the model takes.
// With matched returns (RunMix::matched_returns, BooksBench::matched_returns), besides:
// - "销退相抵": of each party's stored sales lines and return lines of a goods item, the returns
//   never bring back more pieces than were sold (where nothing came back beyond every sale), and
//   once every piece sold is back their cost (金额 − 利润) and commission net to nothing; a customer
//   who brought back everything she bought holds no points (of goods kept by cell, per cell). No
//   rule matching returns to sales can hide a return that takes back other than its sales booked;
// - "提成": each stored sales line's 提成金额 is, with its sign, what the model's own rate made of
//   it when it was sold.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "books_model/model/books_ops.h"
#include "support/temp_folder.h"

namespace books_model {

struct RunFailure {
  int step = 0;        // the place in the list played of the step after which the check failed
  std::string check;   // the invariant's name
  std::string detail;  // what the program holds and what the model says
};

// Which kinds of step a run may take besides the plain ones.
struct RunMix {
  bool empties = true;      // lines that take every piece of a cell (and so may empty a stock)
  bool returns = true;      // customer returns
  bool staff = true;        // sales with a 经手人, whose lines carry commission, and 价格策略 changed
  bool orders = true;       // customer orders with deposits, deleted after handovers
  bool costs = true;        // purchases at prices whose averages round (else every piece costs 10)
  bool books = true;        // parties and warehouses renamed and deleted, vouchers, 科目汇总表
  bool receipts = true;     // 收货款: a customer paying what she owes
  bool cards = true;        // cards opened and topped up, card money and points paid at checkout
  bool kits = true;         // kits sold (and, with returns, brought back)
  bool kit_returns = true;  // kits brought back (with returns and kits)
  // Returns of sale lines: goods brought back whichever sales they are of (of several sales, more
  // than the latest, beyond every sale), terms changed between a sale and its return (points rule,
  // period and 可否积分, rates, kit contents), the model's matched-return rule and the check that a
  // sale and everything brought back from it net to nothing ("销退相抵").
  bool matched_returns = false;
  bool stock_docs = false;  // 商品报损, 商品报溢 and 入库退货
  // Sales with 修改折扣, 运费 and 免单 at checkout, and customer orders executed through 结账.
  bool checkout = false;
  // Goods deleted in 商品录入 and added again under their own code.
  bool goods_codes = false;
  // Goods kept with a value per cell (the plan's 皮鞋, 金额 ticked): bought, sold, brought back,
  // moved, lost, found and sent back by cell, and a kit's component, each cell's value its own.
  bool cell_values = false;
  // With matched returns: 清理单据纪录 of an earlier period between sales and their returns.
  bool clearing = false;
  // Returns of goods whose sales the clearing took (the program then brings them back beyond every
  // sale: kept out unless asked for).
  bool returns_of_cleared = false;
  // With matched returns: customers deleted and another added in the place of one, under her name
  // (refused while her sales hold it) or another.
  bool new_customer = false;
  // With matched returns: customers moved to another level (银卡, no points) and back.
  bool levels = false;
};

// `count` steps from `seed`: each one a user could take on the books as the steps before leave
// them.
OpList GenerateOps(std::uint64_t seed, int count, const RunMix& mix = {});

// The prepared shop, made once, and a working copy put back before each play.
class BooksBench {
 public:
  // `make` fills the empty folder with the shop (MakeShop, or a prepared copy of it); false when it
  // failed, with the reason in `error`.
  explicit BooksBench(const std::function<bool(const std::string& folder)>& make);
  bool Ready() const { return ready_; }
  // Plays with the model's matched-return rule and the net-to-nothing check.
  bool matched_returns = false;

  // Plays the steps on a fresh copy: the first failure, or nothing. A step the model cannot take
  // (its goods gone, its sale not played) is passed over. `progress` is told each step played.
  std::optional<RunFailure> Play(const OpList& ops, const std::function<void(int)>& progress = {});
  // The shortest list of the steps (delta debugging) that fails `failure.check` again.
  OpList Shortest(const OpList& ops, const RunFailure& failure);

 private:
  testing_support::TempFolder folder_;
  std::unique_ptr<testing_support::FolderSnapshot> snapshot_;
  bool ready_ = false;
  bool dirty_ = false;
};

// The steps as a user takes them, one numbered line each (GBK).
std::string DescribeSteps(const OpList& ops);
// The steps as C++ text for the table of found sequences.
std::string StepsAsCode(const OpList& ops);

}  // namespace books_model
