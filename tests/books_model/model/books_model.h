#pragma once
// The model of the books: what every figure must be after a sequence of operations, worked out from
// the rules of the books alone, never through the program's own arithmetic. Stock is kept per
// warehouse and goods item: pieces per cell and one value for the item, or for goods kept with a
// value per cell (金额 ticked) a value per cell, which is their stock. Goods leave at the average
// cost of their stock (value ÷ pieces, to the cent, times the pieces, to the cent), except that the
// goods that empty a stock take its whole remaining value; goods a customer brings back are of the
// customer's latest sale of them (ReturnedSale; a kit's, of the kit: ReturnedKitSale) and come back
// at the cost per piece that sale took them out at, taking back the points it earned on them. Money is
// rounded half away from zero to the cent where it is made.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "books_model/model/books_ops.h"
#include "books_model/model/books_plan.h"

namespace books_model {

// Half away from zero to the cent, as the books keep money.
double ModelCents(double amount);

struct ModelStock {
  std::map<std::pair<int, int>, double> pieces;  // (row, column) → pieces
  double value = 0;                              // the item's in the warehouse (its cells' sum)
  // Goods kept with a value per cell (PlanGoods::ValuePerCell): each cell's value, (row, column) →
  // value. Their goods move in and out of their own cell's value alone.
  bool per_cell = false;
  std::map<std::pair<int, int>, double> cell_values;
  double Pieces() const;
  // What a line of cell (row, column) moves against: that cell's pieces and value for goods kept by
  // cell, else the item's.
  double PiecesAt(int row, int column) const;
  double ValueAt(int row, int column) const;
  // `pieces` and `value` into the cell (negative: out of it).
  void Move(int row, int column, double pieces, double value);
};

// A line of an executed sale, for its returns: what it took out and what came back since.
struct SoldLine {
  OpLine line;
  double cost = 0;      // what the line took out of stock
  double returned = 0;  // pieces back
  // With matched returns: the commission the line booked, and what came back of it and of its cost.
  double commission = 0;
  double commission_back = 0;
  double cost_back = 0;
};
struct SaleRecord {
  int warehouse = 0;
  int warehouse_life = 0;  // how often the warehouse had been deleted before the sale
  int customer = -1;
  bool staff = false;
  bool earned_points = false;   // made inside the points period
  int day = 0;                  // days from the run's first
  double discount = 1;          // 修改折扣 typed over every line: its returns are at it too
  std::vector<SoldLine> lines;  // a kit sale: one per component of its kit
  int kit = -1;                 // a kit sale: the kit (place in the plan's kits)
  double kits = 0;              // and its kits, at `kit_price` each
  double kit_price = 0;
  double kits_returned = 0;
  // With matched returns: the sale's amount, the points it earned and the points' cash it was paid
  // with, and what its returns took back of each.
  double amount = 0;
  double amount_back = 0;
  double points_earned = 0;
  double points_back = 0;
  double points_paid = 0;
  double points_paid_back = 0;
  double points_paid_cashed = 0;  // of points_paid_back, what was paid in cash: its points stay spent
};

// The terms in force, which a sale books and its return takes back as booked (matched returns).
struct ModelTerms {
  double points_spend = 10;  // `points` for every `points_spend` yuan
  double points = 1;
  int period_first = 0;  // the level's points period, days from the run's first, both inclusive
  int period_last = 6;
  bool points_on = true;                       // 可否积分
  std::vector<double> rates;                   // each goods item's commission rate
  std::vector<std::vector<PlanKitPart>> kits;  // each kit's components
};

// What one matched return takes back of the sales it is of, beside its goods.
struct TakenBack {
  double amount = 0;              // the return's own amount, at the prices typed
  double commission = 0;          // of the matched lines
  double points = 0;              // the points their sales earned on them
  double points_paid = 0;         // the points' cash their sales were paid with, on them
  std::map<int, double> of_sale;  // sale id → the sale's amount the return takes back
};

// Of a return, the pieces matched to one sale line (`sale` -1: beyond every recorded sale).
struct ReturnPart {
  int sale = -1;
  int line = -1;
  double pieces = 0;
};

class BooksModel {
 public:
  // `matched_returns`: a return is of sale lines, matched latest first, each at most what is left of
  // it, and takes back what each booked (model/ops_returns_model.cpp); else of the latest sale.
  explicit BooksModel(const ShopPlan& plan, bool matched_returns = false);
  bool MatchedReturns() const { return matched_; }
  const ModelTerms& Terms() const { return terms_; }
  // The sale lines a return of `pieces` of `goods` into `warehouse` by `customer` (-1 walk-in) is
  // of: the customer's sales of those goods from that warehouse, latest first, then from any, each
  // line giving at most what is left of it; what no sale is left for comes last, with sale -1.
  // Goods kept by cell are of sale lines of the same cell (row, column) alone: their value is the cell's.
  std::vector<ReturnPart> MatchReturn(int warehouse, int customer, int goods, double pieces, int row = 1,
                                      int column = 1) const;
  // Likewise the kit sales a return of `kits` of `kit` is of, each giving at most its kits left.
  std::vector<ReturnPart> MatchKitReturn(int warehouse, int customer, int kit, double kits) const;
  static double KitsLeft(const SaleRecord& sale);
  // What is left of the customer's (-1 walk-in) sales of `goods`, and of her sales of `kit`.
  // Of goods kept by cell, what is left of the cell (row, column).
  double LeftOf(int customer, int goods, int row = 1, int column = 1) const;
  // Whether a sold line of goods is one a return of cell (row, column) of them can be of.
  bool SameReturnCell(const OpLine& sold, int row, int column) const;
  double KitsLeftOf(int customer, int kit) const;
  // The commission each sales line booked, in the order the lines were stored (a kit's components,
  // which carry none, as 0), by goods item.
  std::vector<std::pair<int, double>> BookedCommissions() const;
  const std::map<int, SaleRecord>& Sales() const { return sales_; }
  // The customer (-1 walk-in) a stored 单位名 names, whatever she was called then; -2 none.
  int CustomerOfName(const std::string& name) const;
  // Whether some of the customer's (-1 walk-in) returns of `goods` came back beyond every sale, and
  // whether her points were ever held at 0 where a rule took more.
  bool ReturnedBeyondSales(int customer, int goods) const { return beyond_.contains({customer, goods}); }
  bool PointsClamped(int customer) const { return clamped_.contains(customer); }
  // The goods item's last purchase price, 0 before any; of goods kept by cell, the cell's last, else
  // the item's.
  double LastPurchaseCost(int goods, int row = 1, int column = 1) const;
  // The price pieces of the cell beyond every sale come back at into `warehouse`: the average of
  // what it holds there (the cell's, for goods kept by cell), with nothing held or an average of 0
  // the last purchase cost.
  double BeyondCost(int warehouse, int goods, int row, int column) const;

  // Whether the step can be made on the books as they stand (pieces in stock, its sale executed
  // and not taken back whole); a step that cannot is left out of the run, as a user could not do it.
  bool Applicable(const Op& op) const;
  void Apply(const Op& op);

  // The average a line of cell (row, column) is priced at: value ÷ pieces (the cell's, for goods
  // kept by cell) to the cent; 0 for no pieces.
  static double Average(const ModelStock& stock, int row, int column);
  // What `quantity` pieces of the cell take out of the stock.
  static double CostOut(const ModelStock& stock, int row, int column, double quantity);
  // What the return of `quantity` pieces of the sold line brings back: its cost per piece.
  static double CostBack(const SoldLine& sold, double quantity);
  // The id of the sale a return of `goods` into `warehouse` by `customer` (-1 a walk-in) is of: the
  // latest sale of those goods to the same customer, from that warehouse, else from any; -1 for
  // none. A user brings back what was bought last. A warehouse deleted and added again is another
  // one: its earlier sales stay in the books under the deleted one's name. Goods kept by cell are of
  // the latest sale of their cell (row, column).
  int ReturnedSale(int warehouse, int customer, int goods, int row = 1, int column = 1) const;
  // Likewise the id of the sale a return of `kit` is of: the customer's latest sale of the kit.
  int ReturnedKitSale(int warehouse, int customer, int kit) const;

  const ModelStock& Stock(int warehouse, int goods) const;
  // The warehouse's name now, and the one step `op` gives it.
  std::string WarehouseName(int warehouse) const;
  static std::string RenamedWarehouse(const ShopPlan& plan, const Op& op);
  double WarehouseValue(int warehouse) const;
  double CostOfGoods() const { return cost_of_goods_; }
  int Day() const { return day_; }
  double Cash() const { return cash_; }
  double Revenue() const { return revenue_; }
  double Credit(int customer) const;
  double Points(int customer) const;
  // What each cashier took in on each day (days from the run's first), less what she paid out.
  const std::map<std::pair<int, int>, double>& Takings() const { return takings_; }
  // An order's deposit: who took it, when, and whether it was given back.
  struct OrderDeposit {
    int cashier = 0;
    int day = 0;
    double amount = 0;
    bool deleted = false;  // given back, or executed: no longer in force
    int customer = -1;     // whose order it is
  };
  const OrderDeposit* Order(int id) const;
  // The commission of the sales lines less that of the returns: each line's rate × its amount.
  double Commission() const { return commission_; }
  // What a line's rate makes of its amount.
  static double LineCommission(double rate, double amount);
  const SaleRecord* Sale(int id) const;
  // Card money (储值金额) of the customer, and whether her card is open.
  double Card(int customer) const;
  bool HasCard(int customer) const { return cards_.contains(customer); }
  // What the customer's points pay at checkout, in cash down to the cent, as the customer list shows it.
  double PointsCash(int customer) const;

  // Parties, warehouses, vouchers and the month's summary (model/ops_books.cpp). A party is named by
  // kind (0 customer, 1 supplier) and place in the plan.
  bool ApplicableBooks(const Op& op) const;
  void ApplyBooks(const Op& op);
  // Whether the parties and the warehouses the step names are still kept, and a 经手人 offered.
  bool NamedStand(const Op& op) const;
  std::string PartyName(int kind, int party) const;
  bool PartyDeleted(int kind, int party) const { return parties_deleted_.contains({kind, party}); }
  bool WarehouseDeleted(int warehouse) const { return warehouses_deleted_.contains(warehouse); }
  static std::string RenamedParty(const ShopPlan& plan, const Op& op);
  // A purchase line's money: owed to its supplier when bought on account, else paid in cash.
  void PayForGoods(const Op& op, double amount);
  // What the shop owes the supplier.
  double Payable(int supplier) const;
  // Whether the delete the step asks is refused, by the rules of the books.
  bool DeleteRefused(const Op& op) const;
  // What the last 年末结转 carried into the next year, debit less credit, by "总账科目" or
  // "总账科目\明细科目" (现金, 营业成本\原材料, each warehouse's 存货 and each customer's 应收账款
  // detail), and the year it closed; 0 before any.
  const std::map<std::string, double>& Carried() const { return carried_; }
  int CarriedYear() const { return carried_year_; }
  // Whether a sales line of a sale (or its return) with or without a 经手人, to `customer` (-1 a
  // walk-in), carries its goods' rate under the commission scheme in force.
  bool LineRated(bool staff, int customer) const;

  // Checkout's 运费 (营业成本\运费, and 其他应付款\代收运费 on the other side) and 免单 (营业成本\免单)
  // of every sale, and the 价格策略 in force (model/ops_checkout_model.cpp).
  double Freight() const { return freight_; }
  double Gifts() const { return gifts_; }
  const std::string& Strategy() const { return strategy_; }
  // Whether the goods item was deleted in 商品录入 (and not added again), and whether an executed
  // document's line ever named its code (a sale's line, for GoodsSold: its pieces may come back).
  bool GoodsDeleted(int goods) const { return goods_deleted_.contains(goods); }
  bool GoodsInHistory(int goods) const { return goods_history_.contains(goods); }
  bool GoodsSold(int goods) const { return goods_sold_.contains(goods); }
  // Whether the delete or the add the step asks is refused, by the rules of the books.
  bool GoodsChangeRefused(const Op& op) const;

  // 清理单据纪录 (model/ops_between_model.cpp): the documents of a range of run days leave the
  // tables; the books, the stock, the money and what each sale booked stay. Whether the sale of step
  // `id` was among the documents cleared.
  bool SaleCleared(int id) const;
  bool ClearingApplicable(const Op& op) const;
  void ApplyClearing(const Op& op) { cleared_.push_back({op.other, static_cast<int>(op.amount)}); }
  // A customer added in a deleted one's place: her name and number, and whether the add is refused
  // (under the deleted one's name while her sales documents, not cleared, or the voucher lines of
  // her 应收账款 or 储值金 detail hold it). The one added
  // is another customer: none of the deleted one's sales are hers.
  static std::string AddedCustomerName(const ShopPlan& plan, const Op& op, const std::string& deleted_name);
  static std::string AddedCustomerNumber(const Op& op);
  bool AddCustomerRefused(const Op& op) const;
  // The customer's level (0 会员, 1 银卡, which collects no points), and whether she collects
  // points now: her level's 可否积分.
  int Level(int customer) const;
  bool CollectsPoints(int customer) const { return terms_.points_on && Level(customer) == 0; }

  // The model's own vouchers (model/ops_journal_model.cpp): each step books, per detail account, what
  // it moved that account's balance by, a debit or a credit, in the month it is made; the last
  // 科目汇总表 sums, per general account, the month's lines not summed before. `made` is false when no
  // step of the month booked anything since.
  struct SummarySums {
    bool made = false;
    std::map<std::string, std::pair<double, double>> rows;  // general account → (debit, credit)
  };
  const SummarySums& LastSummary() const { return last_summary_; }
  // Each detail account's balance, debit less credit, keyed "总账科目\\detail" as the model knows it.
  std::map<std::string, double> Balances() const;

 private:
  void ApplyStep(const Op& op);
  void SumMonth();
  // Each kind's applicability and rule beside the plain ones (model/ops_*.cpp). CardApplicable
  // also says whether a sale's card money and points are there to pay with.
  bool CardApplicable(const Op& op) const;
  void ApplyCard(const Op& op);
  bool DepositChangeApplicable(const Op& op) const;
  void ApplyDepositChange(const Op& op);
  bool KitApplicable(const Op& op) const;
  void ApplyKitSale(const Op& op);
  void ApplyKitReturn(const Op& op);
  // Matched returns and the terms they take back (model/ops_returns_model.cpp).
  bool MatchedApplicable(const Op& op) const;
  void ApplyMatchedReturn(const Op& op);
  void ApplyMatchedKitReturn(const Op& op);
  void SettleMatchedReturn(const Op& op, TakenBack& back);
  // 报损, 报溢 and 入库退货.
  void ApplyStockDocument(const Op& op);
  void ApplyTerms(const Op& op);
  // What a sale earns and books under the terms in force.
  bool EarnsPoints(int customer) const;
  double RateOf(int goods) const;
  const std::vector<PlanKitPart>& KitParts(int kit) const;
  void SetPoints(int customer, double points);
  // The money of a sale of `amount` at checkout: points and card first, on account or in cash the
  // rest; the points it earns; and of a return, what comes off the account and what is paid out.
  void SaleMoney(const Op& op, SaleRecord& sale, double amount, double deposit = 0);
  // A sale's 修改折扣, 运费 and 免单 as checkout takes them, an order executed at 结账, goods deleted
  // and added again (model/ops_checkout_model.cpp).
  bool CheckoutApplicable(const Op& op, double amount, double deposit) const;
  bool OrderApplicable(const Op& op) const;
  void ApplyExecuteOrder(const Op& op);
  void ApplyGoodsChange(const Op& op);
  void RecordHistory(const Op& op);
  // Whether every goods item the step names is still kept.
  bool GoodsStand(const Op& op) const;
  // A line's amount at the step's 修改折扣.
  static double DiscountedAmount(const Op& op, const OpLine& line);
  void ApplySaleLines(const Op& op, SaleRecord& sale, double& amount);
  void ReturnMoney(const Op& op, SaleRecord& sale, double amount, double earning);

  ModelStock& At(int warehouse, int goods) {
    ModelStock& stock = stock_[{warehouse, goods}];
    stock.per_cell = plan_.goods[static_cast<std::size_t>(goods)].ValuePerCell();
    return stock;
  }

  const ShopPlan& plan_;
  std::map<std::pair<int, int>, ModelStock> stock_;  // (warehouse, goods)
  std::map<int, SaleRecord> sales_;                  // by the sale's step id
  std::map<int, double> credit_;                     // customer → on account
  std::map<int, double> points_;                     // customer → points
  int day_ = 0;                                      // days since the run's first
  std::map<std::pair<int, int>, double> takings_;    // (cashier, day) → money
  std::map<int, OrderDeposit> orders_;               // by the order's step id
  std::map<int, std::string> names_;                 // warehouses renamed
  std::map<int, double> cards_;                      // customer → card money, once opened
  void Take(int cashier, int day, double money) {
    takings_[{cashier, day}] = ModelCents(takings_[{cashier, day}] + money);
  }
  double cost_of_goods_ = 0;  // 营业成本\原材料, debit less credit
  double cash_ = 0;           // 现金, debit less credit
  double commission_ = 0;
  double revenue_ = 0;                                      // 营业收入, credit less debit
  std::map<std::pair<int, int>, std::string> party_names_;  // (kind, place) → renamed
  std::set<std::pair<int, int>> parties_deleted_;
  std::set<int> warehouses_deleted_;
  std::map<int, int> warehouse_lives_;  // warehouse → how often it was deleted
  int WarehouseLife(int warehouse) const {
    const auto found = warehouse_lives_.find(warehouse);
    return found == warehouse_lives_.end() ? 0 : found->second;
  }
  // Whether the sale was made from `warehouse` as it is now (not from one deleted since).
  bool SoldFrom(const SaleRecord& sale, int warehouse) const {
    return sale.warehouse == warehouse && sale.warehouse_life == WarehouseLife(warehouse);
  }
  std::map<std::string, double> carried_;
  int carried_year_ = 0;
  std::map<int, double> payable_;  // supplier → owed
  std::string scheme_ = "2";       // 提成方案: the shop is made with rates by region and goods
  bool matched_ = false;
  ModelTerms terms_;
  // goods → each purchase's (day, price); (goods, row, column) → likewise. The last whose document
  // a clearing left is the one the books know.
  using PurchaseCosts = std::vector<std::pair<int, double>>;
  std::map<int, PurchaseCosts> last_cost_;
  std::map<std::tuple<int, int, int>, PurchaseCosts> last_cell_cost_;
  const double* KeptPurchaseCost(const PurchaseCosts& costs) const;
  std::set<std::pair<int, int>> beyond_;       // (customer, goods) returned beyond every sale
  std::set<int> clamped_;                      // customers whose points were held at 0
  std::map<std::string, int> customer_names_;  // every name a customer was renamed to
  double freight_ = 0;                         // 营业成本\运费, a debit
  double gifts_ = 0;                           // 营业成本\免单, a debit
  std::string strategy_ = "3";                 // 价格策略: the settings' own default
  std::set<int> goods_deleted_;
  std::set<int> goods_history_;  // goods an executed document's line named
  std::set<int> goods_sold_;     // goods a sale's line or a kit sold named
  double expenses_ = 0;          // 管理费用, a debit
  using AccountSums = std::map<std::string, std::pair<double, double>>;
  std::map<std::pair<int, int>, AccountSums> journal_;  // (year, month) → general account's sums
  std::map<std::pair<int, int>, int> journal_steps_;    // (year, month) → steps that booked
  std::map<std::pair<int, int>, AccountSums> summed_;   // what the month's last summary took
  std::map<std::pair<int, int>, int> summed_steps_;
  SummarySums last_summary_;
  std::vector<std::pair<int, int>> cleared_;  // run days (first, last) of each clearing
  bool DayCleared(int day) const;
  void RecordCustomerDocument(const Op& op);
  void ApplyAddCustomer(const Op& op);
  std::map<int, std::vector<int>> document_days_;  // customer → days of her sales documents
  std::map<int, int> levels_;                      // customer → level, when not 会员
  std::set<int> details_named_;  // customers whose 应收账款 or 储值金 detail a voucher line booked
};

}  // namespace books_model
