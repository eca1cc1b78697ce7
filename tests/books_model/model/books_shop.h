#pragma once
// The program side of a random run: the shop made by the real first run and the windows' routines
// (warehouses through the warehouse window's 添加 with their 存货 details through 科目设置, goods
// through the goods editor, the customer level and customers through the customer windows), each
// step played as the windows play it (lines as line entry fills them from the goods record, with its
// cost routine and line arithmetic under the shop's 价格策略, the draft stored, then the posting
// engine), and the figures the books then hold, read from the stored tables.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "books_model/model/books_ops.h"
#include "books_model/model/books_plan.h"
#include "core/shared_context.h"
#include "documents/doc_texts.h"
#include "documents/drafts.h"
#include "goods/parameter_heads.h"
#include "parties/customer_levels.h"

namespace tarvin {
class CustomerModule;
}

namespace books_model {

// Makes TheShop() in the empty folder `folder`: the shipped files, keys of its own, the real first
// run and the shop's records. Empty when done, else the step that failed.
std::string MakeShop(const std::string& folder);

// The goods editor's heads of the item ("colours&sizes"); empty for plain goods.
std::string PlanGoodsHeader(const PlanGoods& goods);

// The 经手人 of the sales that name one (Op::staff), whose commission the sales book.
inline constexpr const char* kSalesStaff = "王芳";
// The level the plan's customers (and any added in a deleted one's place) are of, and the one a
// customer may be moved to (buys on account, collects no points).
inline constexpr const char* kMemberLevel = "会员";
inline constexpr const char* kSilverLevel = "银卡";
// 客户级别's rows: the shipped level and one whose customers may buy on account and collect points
// (可否积分 `points`) from `first` to `last`; with `silver`, 银卡 beside them.
tarvin::LevelRows ShopLevels(bool points, const rt::DateTime& first, const rt::DateTime& last,
                             bool silver = false);
// The goods editor's range ticks of the item: 数量 for colour × size goods, and 金额 for those kept
// with a value per cell.
tarvin::RangeTicks PlanGoodsTicks(const PlanGoods& goods);

// The cells line entry fills for the entered goods (code and name), cell and pieces, in the shop's
// one unit, at no discount.
void FillEnteredCells(tarvin::DocLine& line, const std::string& code, const std::string& name,
                      const OpLine& entered);

// The pieces and value of one goods item in one warehouse, as the goods table holds them.
struct StoredStock {
  std::map<std::pair<int, int>, double> pieces;  // (row, column) → pieces
  double pieces_total = 0;                       // the stored total (合计 cell, or the plain figure)
  double value = 0;  // goods kept with a value per cell: the value text's 合计 cell
  // Goods kept with a value per cell: the value text's every cell, (row, column) → value, its row
  // and column 合计 (row Rows + 1, column Columns + 1) among them.
  std::map<std::pair<int, int>, double> cell_values;
};

// The last 科目汇总表 saved: its rows, and what the lines of the vouchers it sums add up to per
// general account (debit, credit), read when it was made.
struct StoredSummary {
  bool made = false;
  std::map<std::string, std::pair<double, double>> rows;
  std::map<std::string, std::pair<double, double>> lines;
};

// What the books hold after a step.
struct StoredFigures {
  std::map<std::pair<int, int>, StoredStock> stock;       // (warehouse, goods) by place in the plan
  std::map<int, std::pair<double, double>> goods_totals;  // goods by place → (合计数量, 合计金额)
  // Goods kept with a value per cell: 合计金额's every cell, as StoredStock::cell_values.
  std::map<int, std::map<std::pair<int, int>, double>> total_cell_values;
  std::map<std::string, double> accounts;  // "总账科目\明细科目" → debit less credit
  double debit_total = 0;
  double credit_total = 0;
  std::map<int, double> customer_credit;  // customer by place → 挂账金额
  std::map<int, double> customer_points;  // customer by place → 积分
  std::map<int, double> customer_card;    // customer by place → 储值金额
  // The reconciliation ledgers and their archives: each cashier's (by place; -1 another name) money
  // by day from the run's first, the incoming ledgers' 现收金额 less the outgoing ones', without the
  // handover rows.
  std::map<std::pair<int, int>, double> takings;
  // The year's stored sales lines (types 1, 2 and 4), for their commission.
  struct SalesLine {
    int type = 0;
    std::string number;
    std::string goods;
    double rate = 0;
    double amount = 0;
    double commission = 0;
    std::string party;  // 单位名 as the line was stored
    double quantity = 0;
    double cost = 0;     // 金额 − 利润: what the line took out or brought back
    std::string colour;  // 颜色 and 尺码: the line's cell
    std::string size;
    std::string staff;  // 提成人: whose commission the line books or takes back
  };
  std::vector<SalesLine> sales_lines;
  // The year's stored sales documents: 单据号 → their header's (金额, 提成额).
  std::map<std::string, std::pair<double, double>> sales_documents;
  std::map<std::pair<int, int>, std::string> party_names;  // (kind, place) → the stored name, if kept
  std::map<int, double> supplier_credit;                   // supplier by place → 挂账金额
  std::set<int> warehouses;                                // the plan's warehouses kept, by place
  std::set<int> goods_kept;                                // the plan's goods kept, by place
  StoredSummary summary;
  // The rows of December of the year the last 年末结转 closed (bb.edb, mxbb.edb), debit less
  // credit by "总账科目" or "总账科目\明细科目"; the year, 0 before any.
  std::map<std::string, double> carried;
  int carried_year = 0;
};

// The plan's suppliers through 供应商设置's 添加. Empty when done, else what failed.
std::string AddPlanSuppliers(const tarvin::CustomerModule& module);
// The goods' rates, every region alike, through 按商品与区域制定提成比例's 保存, and 提成方案管理's
// "2、按分区和商品结合定比例" ticked. Empty when done, else what failed.
std::string SetPlanCommission(const tarvin::SharedContext& context);
// The rates typed (by place in the plan), every region alike, through the same window's 保存; an
// item with none typed keeps the rates the grid shows it with.
std::string SaveGoodsRates(const tarvin::SharedContext& context,
                           const std::vector<std::optional<double>>& rates);

class ShopDriver {
 public:
  // Over the shop made by MakeShop in `folder` (its keys read again).
  explicit ShopDriver(const std::string& folder);
  bool Ready() const { return ready_; }

  // Plays the step; empty when the program took it, else what it said.
  std::string Play(const Op& op);
  StoredFigures Read() const;
  std::string TakeOrder(const Op& op);
  std::string DeleteOrder(const Op& op);
  const std::string& PriceStrategy() const { return price_strategy_; }
  // Parties, warehouses, vouchers and the month's summary (model/ops_books_shop.cpp).
  std::string PlayBooks(const Op& op);
  void ReadBooks(StoredFigures& figures) const;
  std::string PartyName(int kind, int party) const;
  // The party's 单位编号: a customer added in a deleted one's place has her own.
  std::string PartyNumber(int kind, int party) const;

 private:
  std::string RenameParty(const Op& op);
  std::string DeleteParty(const Op& op);
  std::string ChangeWarehouses(const Op& op);
  std::string EnterVoucher(const Op& op);
  std::string TakeReceipt(const Op& op);
  std::string MakeSummary(const Op& op);
  std::string CloseYear();
  // The rate line entry stamps on a sales line of `goods` once the 经手人 is chosen, looked up for
  // the customer's region (none for a walk-in).
  std::string StampedRate(const Op& op, const PlanGoods& goods) const;
  std::map<std::string, double> carried_;
  int carried_year_ = 0;
  std::map<std::pair<int, int>, std::string> party_names_;  // (kind, place) → renamed
  std::map<int, std::string> customer_numbers_;             // place → the number of one added there
  // 客户资料's 添加 of a customer in a deleted one's place (ops_between_shop.cpp).
  std::string AddCustomer(const Op& op);
  // 客户资料's 修改 of the customer's 级别, 银卡 first saved in 客户级别 (ops_between_shop.cpp).
  std::string MoveToLevel(const Op& op);
  bool silver_level_ = false;
  StoredSummary summary_;
  std::map<std::pair<int, int>, int> summed_;
  int finance_serial_ = 0;  // the serial of the last finance document's number  // (year, month) → the last
                            // voucher number summed

  std::string Ledger(const char* name) const;
  std::string PostLines(const Op& op, int type, std::vector<tarvin::DocLine> lines, int customer);
  // What line entry's lookup copies from a goods record (its flags, each warehouse's stock texts,
  // the totals), by field.
  using StockTexts = std::map<std::string, std::string>;
  StockTexts ReadStockTexts(const std::string& code) const;
  // The line as line entry fills it from the goods record now, or from `typed` (records as they
  // stood when the line was typed: an order's lines typed when it was taken).
  tarvin::DocLine LineOf(const Op& op, const OpLine& line, int type, int warehouse,
                         const std::map<std::string, StockTexts>* typed = nullptr) const;
  // Each kind's play beside the plain ones (model/ops_*.cpp).
  std::string PlayCard(const Op& op);
  std::string ChangeDeposit(const Op& op);
  std::string PlayKit(const Op& op);
  // Points rule, period and 可否积分, rates and a kit's contents changed through their windows.
  std::string ChangeTerms(const Op& op);
  // An order executed at 结账, and goods deleted or added again in 商品录入 (ops_checkout_shop.cpp).
  std::string ExecuteOrder(const Op& op);
  std::string ChangeGoods(const Op& op);
  // 清理单据纪录 of the step's days through the routine the cleanup window calls
  // (ops_between_shop.cpp).
  std::string ClearRecords(const Op& op);
  // The year's stored sales lines and headers, with those a clearing took kept in their places: the
  // invariants over stored lines (提成, 单据明细, 销退相抵) sum every line posting stored.
  void ReadYearSales(int year, StoredFigures& figures) const;
  struct ClearedSales {
    std::vector<StoredFigures::SalesLine> lines;  // the year's lines as they stood when cleared
    std::map<std::string, std::pair<double, double>> documents;
    std::size_t kept = 0;  // of the table's rows, those `lines` holds already
  };
  std::map<int, ClearedSales> cleared_;  // by year
  // A kit line as line entry makes it: the kit's record, its components expanded, the price typed.
  tarvin::DocLine KitLineOf(const OpLine& line, int type, int warehouse) const;
  // Checkout's split of a sale to a customer: refused when the card money or points the step pays
  // with are more than checkout lets the box take.
  std::string CheckoutRefusal(const Op& op, int type, double subtotal,
                              const std::map<std::pair<int, int>, std::string>& query) const;

  tarvin::SharedContext context_;
  bool ready_ = false;
  std::string price_strategy_;
  int serial_ = 0;
  std::map<int, std::string> orders_;                // order numbers by step id
  std::map<int, tarvin::DraftValues> order_values_;  // what each order's draft was stored with
  std::map<int, int> order_customers_;               // whose each order is, by place
  // Each order's goods records as they stood when it was taken and its lines typed, by 商品编号.
  std::map<int, std::map<std::string, StockTexts>> order_stock_;
  std::map<int, std::string> names_;  // warehouses renamed, as the window's lists show them after
  std::map<int, std::vector<tarvin::DocLine>> sales_;  // posted sale lines by step id
  std::map<int, int> sale_warehouse_;
  // The terms as last saved: points for every 10 yuan, the level's period (run days) and flag.
  double points_ = 0;
  int period_first_ = 0;
  int period_last_ = 0;
  bool points_on_ = true;
};

}  // namespace books_model
