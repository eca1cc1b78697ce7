#include "books_model/model/books_model.h"

#include <algorithm>
#include <cmath>

namespace books_model {

namespace {

constexpr double kModelTiny = 1e-7;

bool ModelSame(double a, double b) { return std::abs(a - b) <= kModelTiny; }

}  // namespace

double ModelCents(double amount) {
  // Nudged by a little less than a hundredth of a cent so that 0.125 stored as 0.12499999… still
  // rounds up, as the books round what a person would write down.
  const double scaled = std::abs(amount) * 100 + 1e-6;
  const double cents = std::floor(scaled + 0.5) / 100;
  return amount < 0 ? -cents : cents;
}

const ShopPlan& TheShop() {
  static const ShopPlan plan{{"yyy", "小李"},
                             {{"401", "主仓库"}, {"402", "门店仓"}},
                             {{"BM01", "围巾", {}, {}, 0.05},
                              {"BM02", "帽子", {}, {}, 0.03},
                              {"BM03", "T恤", {"红", "蓝"}, {"S", "M", "L"}, 0.1},
                              {"BM04", "外套", {"黑", "白"}, {"M", "L"}, 0.08},
                              // Played only with RunMix::cell_values: its value is kept per cell.
                              {"BM05", "皮鞋", {"黑", "棕"}, {"39", "40", "41"}, 0.06, true}},
                             {{"880001", "张三"}, {"880002", "李四"}},
                             {{"BK01", "围巾帽子套装", {{0, 1, 1, 1}, {1, 1, 1, 1}}},
                              {"BK02", "T恤帽子套装", {{2, 1, 2, 1}, {1, 1, 1, 2}}}}};
  return plan;
}

rt::DateTime RunFirstDay() { return rt::DateTime::FromParts(2025, 3, 3, 9, 30); }

BooksModel::BooksModel(const ShopPlan& plan, bool matched_returns) : plan_(plan), matched_(matched_returns) {
  terms_.points_spend = plan.points_spend;
  terms_.points = plan.points;
  terms_.period_last = plan.points_days - 1;
  for (const PlanGoods& goods : plan.goods) terms_.rates.push_back(goods.rate);
  for (const PlanKit& kit : plan.kits) terms_.kits.push_back(kit.parts);
}

double ModelStock::Pieces() const {
  double total = 0;
  for (const auto& [cell, count] : pieces) total += count;
  return total;
}

double ModelStock::PiecesAt(int row, int column) const {
  if (!per_cell) return Pieces();
  const auto found = pieces.find({row, column});
  return found == pieces.end() ? 0 : found->second;
}

double ModelStock::ValueAt(int row, int column) const {
  if (!per_cell) return value;
  const auto found = cell_values.find({row, column});
  return found == cell_values.end() ? 0 : found->second;
}

void ModelStock::Move(int row, int column, double moved_pieces, double moved_value) {
  pieces[{row, column}] += moved_pieces;
  value = ModelCents(value + moved_value);
  if (per_cell) cell_values[{row, column}] = ModelCents(cell_values[{row, column}] + moved_value);
}

double BooksModel::Average(const ModelStock& stock, int row, int column) {
  const double pieces = stock.PiecesAt(row, column);
  return std::abs(pieces) <= kModelTiny ? 0 : ModelCents(stock.ValueAt(row, column) / pieces);
}

double BooksModel::CostOut(const ModelStock& stock, int row, int column, double quantity) {
  if (ModelSame(quantity, stock.PiecesAt(row, column))) return stock.ValueAt(row, column);
  return ModelCents(quantity * Average(stock, row, column));
}

double BooksModel::CostBack(const SoldLine& sold, double quantity) {
  return ModelCents(quantity * sold.cost / sold.line.quantity);
}

int BooksModel::ReturnedSale(int warehouse, int customer, int goods, int row, int column) const {
  for (const bool own_warehouse : {true, false}) {
    int latest = -1;
    for (const auto& [id, sale] : sales_) {
      if (sale.customer != customer || (own_warehouse && !SoldFrom(sale, warehouse))) continue;
      if (std::any_of(sale.lines.begin(), sale.lines.end(), [&](const SoldLine& sold) {
            return sold.line.goods == goods && SameReturnCell(sold.line, row, column);
          }))
        latest = id;
    }
    if (latest >= 0) return latest;
  }
  return -1;
}

const ModelStock& BooksModel::Stock(int warehouse, int goods) const {
  static const ModelStock kNone;
  const auto found = stock_.find({warehouse, goods});
  return found == stock_.end() ? kNone : found->second;
}

std::string BooksModel::WarehouseName(int warehouse) const {
  const auto found = names_.find(warehouse);
  return found != names_.end() ? found->second : plan_.warehouses[static_cast<std::size_t>(warehouse)].name;
}

std::string BooksModel::RenamedWarehouse(const ShopPlan& plan, const Op& op) {
  return plan.warehouses[static_cast<std::size_t>(op.warehouse)].name + std::to_string(op.id + 1);
}

double BooksModel::WarehouseValue(int warehouse) const {
  double total = 0;
  for (const auto& [key, stock] : stock_)
    if (key.first == warehouse) total += stock.value;
  return ModelCents(total);
}

double BooksModel::LineCommission(double rate, double amount) { return ModelCents(rate * amount); }

const BooksModel::OrderDeposit* BooksModel::Order(int id) const {
  const auto found = orders_.find(id);
  return found == orders_.end() ? nullptr : &found->second;
}

double BooksModel::Points(int customer) const {
  const auto found = points_.find(customer);
  return found == points_.end() ? 0 : found->second;
}

double BooksModel::Credit(int customer) const {
  const auto found = credit_.find(customer);
  return found == credit_.end() ? 0 : found->second;
}

const SaleRecord* BooksModel::Sale(int id) const {
  const auto found = sales_.find(id);
  return found == sales_.end() ? nullptr : &found->second;
}

bool BooksModel::Applicable(const Op& op) const {
  const auto in_stock = [&](int warehouse, const OpLine& line) {
    const ModelStock& stock = Stock(warehouse, line.goods);
    const auto cell = stock.pieces.find({line.row, line.column});
    return line.quantity > kModelTiny && cell != stock.pieces.end() &&
           cell->second + kModelTiny >= line.quantity;
  };
  if (!NamedStand(op) || !GoodsStand(op)) return false;
  switch (op.kind) {
    case OpKind::kPurchase:
    case OpKind::kNextDay:
    case OpKind::kStrategy:
    case OpKind::kOrder:
      return true;
    case OpKind::kRenameWarehouse:
      return WarehouseName(op.warehouse) != RenamedWarehouse(plan_, op);
    case OpKind::kHandover:
      return op.cashier != op.other;
    case OpKind::kDeleteOrder: {
      const OrderDeposit* order = Order(op.sale);
      return order != nullptr && !order->deleted;
    }
    case OpKind::kSale:
      return std::all_of(op.lines.begin(), op.lines.end(),
                         [&](const OpLine& line) { return in_stock(op.warehouse, line); }) &&
             CardApplicable(op) && CheckoutApplicable(op, 0, 0);
    case OpKind::kExecuteOrder:
      return std::all_of(op.lines.begin(), op.lines.end(),
                         [&](const OpLine& line) { return in_stock(op.warehouse, line); }) &&
             OrderApplicable(op);
    case OpKind::kDeleteGoods:
      return !GoodsDeleted(op.setting);
    case OpKind::kAddGoods:
      return GoodsDeleted(op.setting);
    case OpKind::kClearRecords:
      return ClearingApplicable(op);
    case OpKind::kAddCustomer:
      return op.customer >= 0 && PartyDeleted(0, op.customer);
    case OpKind::kCustomerLevel:
      return op.customer >= 0 && Level(op.customer) != op.setting;
    case OpKind::kOpenCard:
    case OpKind::kTopUp:
      return CardApplicable(op);
    case OpKind::kChangeDeposit:
      return DepositChangeApplicable(op);
    case OpKind::kKitSale:
      return KitApplicable(op) && CardApplicable(op);
    case OpKind::kKitReturn:
      return matched_ ? MatchedApplicable(op) : KitApplicable(op);
    case OpKind::kTransfer:
      return op.warehouse != op.other &&
             std::all_of(op.lines.begin(), op.lines.end(),
                         [&](const OpLine& line) { return in_stock(op.warehouse, line); });
    case OpKind::kReturn: {
      if (matched_) return MatchedApplicable(op);
      const SaleRecord* sale = Sale(op.sale);
      if (sale == nullptr || sale->kit >= 0 || op.lines.empty()) return false;
      // Goods come back within the sale's year or the next: the books look for the sale they are of
      // in this year's and last year's documents only.
      const rt::DateTime first = RunFirstDay().DatePart();
      if (first.AddDays(sale->day).Year() < first.AddDays(day_).Year() - 1) return false;
      for (const OpLine& line : op.lines) {
        if (line.sale_line < 0 || line.sale_line >= static_cast<int>(sale->lines.size())) return false;
        const SoldLine& sold = sale->lines[static_cast<std::size_t>(line.sale_line)];
        if (line.quantity <= kModelTiny || sold.returned + line.quantity > sold.line.quantity + kModelTiny)
          return false;
      }
      return true;
    }
    case OpKind::kRenameParty:
    case OpKind::kDeleteParty:
    case OpKind::kDeleteWarehouse:
    case OpKind::kAddWarehouse:
    case OpKind::kVoucher:
    case OpKind::kSummary:
    case OpKind::kYearEnd:
    case OpKind::kCommissionScheme:
      return ApplicableBooks(op);
    case OpKind::kPointsTerms:
    case OpKind::kRate:
    case OpKind::kKitContents:
      return MatchedApplicable(op);
    case OpKind::kLoss:
    case OpKind::kSupplierReturn:
      return std::all_of(op.lines.begin(), op.lines.end(),
                         [&](const OpLine& line) { return in_stock(op.warehouse, line); });
    case OpKind::kOverflow:
      return std::all_of(op.lines.begin(), op.lines.end(), [&](const OpLine& line) {
        return line.quantity > kModelTiny && line.goods >= 0 &&
               line.goods < static_cast<int>(plan_.goods.size());
      });
  }
  return false;
}

void BooksModel::ApplyStep(const Op& op) {
  RecordHistory(op);
  RecordCustomerDocument(op);
  switch (op.kind) {
    case OpKind::kNextDay:
      ++day_;
      return;
    case OpKind::kStrategy:
      strategy_ = std::to_string(op.setting);
      return;
    case OpKind::kRenameWarehouse:
      names_[op.warehouse] = RenamedWarehouse(plan_, op);
      return;
    case OpKind::kOrder:
      orders_[op.id] = {op.cashier, day_, op.amount, false, op.customer};
      Take(op.cashier, day_, op.amount);
      return;
    case OpKind::kHandover:
      // The giver's open takings move to the archive as they stand: whose and which day's they are
      // does not change.
      return;
    case OpKind::kDeleteOrder: {
      OrderDeposit& order = orders_[op.sale];
      order.deleted = true;
      // The money given back is the giving cashier's, on the day she gives it, whoever took it and
      // whether or not it was handed over since: no other cashier's takings and no other day change.
      Take(op.cashier, day_, -order.amount);
      return;
    }
    case OpKind::kPurchase:
      for (const OpLine& line : op.lines) {
        ModelStock& stock = At(op.warehouse, line.goods);
        const double amount = ModelCents(line.quantity * line.price);
        stock.Move(line.row, line.column, line.quantity, amount);
        last_cost_[line.goods].push_back({day_, line.price});
        last_cell_cost_[{line.goods, line.row, line.column}].push_back({day_, line.price});
        PayForGoods(op, amount);
      }
      return;
    case OpKind::kTransfer:
      for (const OpLine& line : op.lines) {
        ModelStock& from = At(op.warehouse, line.goods);
        ModelStock& to = At(op.other, line.goods);
        const double moved = CostOut(from, line.row, line.column, line.quantity);
        from.Move(line.row, line.column, -line.quantity, -moved);
        to.Move(line.row, line.column, line.quantity, moved);
      }
      return;
    case OpKind::kSale: {
      SaleRecord& sale = sales_[op.id];
      double amount = 0;
      ApplySaleLines(op, sale, amount);
      SaleMoney(op, sale, amount);
      return;
    }
    case OpKind::kReturn: {
      if (matched_) return ApplyMatchedReturn(op);
      SaleRecord& sale = sales_[op.sale];
      double amount = 0, earning = 0;  // earning: of the amount, what came back of sales that earned points
      for (const OpLine& line : op.lines) {
        SoldLine& sold = sale.lines[static_cast<std::size_t>(line.sale_line)];
        // The goods are of the customer's latest sale of them, whichever sale the user picked them
        // from: its cost and its points come back.
        const SaleRecord& of = sales_[ReturnedSale(sale.warehouse, sale.customer, sold.line.goods,
                                                   sold.line.row, sold.line.column)];
        const SoldLine& of_line = *std::find_if(of.lines.begin(), of.lines.end(), [&](const SoldLine& l) {
          return l.line.goods == sold.line.goods && SameReturnCell(l.line, sold.line.row, sold.line.column);
        });
        const double back = CostBack(of_line, line.quantity);
        sold.returned += line.quantity;
        At(sale.warehouse, sold.line.goods).Move(sold.line.row, sold.line.column, line.quantity, back);
        cost_of_goods_ = ModelCents(cost_of_goods_ - back);
        // Brought back at the discount the sale was made at.
        const double line_amount = ModelCents(sale.discount * ModelCents(line.quantity * sold.line.price));
        if (LineRated(sale.staff, sale.customer))
          commission_ = ModelCents(commission_ - LineCommission(RateOf(sold.line.goods), line_amount));
        amount = ModelCents(amount + line_amount);
        if (of.earned_points) earning = ModelCents(earning + line_amount);
      }
      ReturnMoney(op, sale, amount, earning);
      return;
    }
    case OpKind::kRenameParty:
    case OpKind::kDeleteParty:
    case OpKind::kDeleteWarehouse:
    case OpKind::kAddWarehouse:
    case OpKind::kVoucher:
    case OpKind::kSummary:
    case OpKind::kYearEnd:
    case OpKind::kCommissionScheme:
      ApplyBooks(op);
      return;
    case OpKind::kOpenCard:
    case OpKind::kTopUp:
      return ApplyCard(op);
    case OpKind::kChangeDeposit:
      return ApplyDepositChange(op);
    case OpKind::kKitSale:
      return ApplyKitSale(op);
    case OpKind::kKitReturn:
      return matched_ ? ApplyMatchedKitReturn(op) : ApplyKitReturn(op);
    case OpKind::kPointsTerms:
    case OpKind::kRate:
    case OpKind::kKitContents:
      return ApplyTerms(op);
    case OpKind::kLoss:
    case OpKind::kOverflow:
    case OpKind::kSupplierReturn:
      return ApplyStockDocument(op);
    case OpKind::kExecuteOrder:
      return ApplyExecuteOrder(op);
    case OpKind::kDeleteGoods:
    case OpKind::kAddGoods:
      return ApplyGoodsChange(op);
    case OpKind::kClearRecords:
      return ApplyClearing(op);
    case OpKind::kAddCustomer:
      return ApplyAddCustomer(op);
    case OpKind::kCustomerLevel:
      levels_[op.customer] = op.setting;
      return;
  }
}

void BooksModel::ApplyStockDocument(const Op& op) {
  for (const OpLine& line : op.lines) {
    ModelStock& stock = At(op.warehouse, line.goods);
    // A loss goes out at its cost into 营业成本, an overflow comes in at the stock's average out of
    // it; goods sent back to a supplier leave at their cost too, and she pays back the price typed:
    // what it differs by is a cost of goods. (Goods kept by cell: the cell's cost and average.)
    const double value = op.kind == OpKind::kOverflow
                             ? ModelCents(line.quantity * Average(stock, line.row, line.column))
                             : CostOut(stock, line.row, line.column, line.quantity);
    const double sign = op.kind == OpKind::kOverflow ? 1 : -1;
    stock.Move(line.row, line.column, sign * line.quantity, sign * value);
    if (op.kind == OpKind::kSupplierReturn) {
      const double refund = ModelCents(line.quantity * line.price);
      PayForGoods(op, -refund);
      cost_of_goods_ = ModelCents(cost_of_goods_ + value - refund);
    } else {
      cost_of_goods_ = ModelCents(cost_of_goods_ - sign * value);
    }
  }
}

void BooksModel::SetPoints(int customer, double points) {
  if (points < -kModelTiny) clamped_.insert(customer);
  points_[customer] = std::max(0.0, ModelCents(points));
}

void BooksModel::SaleMoney(const Op& op, SaleRecord& sale, double amount, double deposit) {
  // The freight is taken with the goods and owed to whoever carries them; 免单 is money the shop
  // forgoes. 营业收入 takes the whole amount with the freight, the deposit paid before among it.
  revenue_ = ModelCents(revenue_ + amount + op.freight);
  freight_ = ModelCents(freight_ + op.freight);
  gifts_ = ModelCents(gifts_ + op.gift);
  cash_ = ModelCents(cash_ + deposit);
  sale.amount = amount;
  sale.points_paid = op.points;
  if (op.customer >= 0) {
    // Points paid with come off at the rule's rate; points earned are added inside the period.
    // Points never go below 0.
    double points = Points(op.customer) - ModelCents(op.points * plan_.points_step / plan_.points_cash);
    if (sale.earned_points) {
      sale.points_earned = ModelCents(amount / terms_.points_spend * terms_.points);
      points += sale.points_earned;
    }
    SetPoints(op.customer, points);
    if (op.card > kModelTiny) cards_[op.customer] = ModelCents(Card(op.customer) - op.card);
  }
  // What the deposit, the card, the points and 免单 do not pay goes on account whole, or is paid in
  // cash.
  const double rest = ModelCents(amount + op.freight - deposit - op.card - op.points - op.gift);
  if (op.customer >= 0 && op.on_account) {
    credit_[op.customer] = ModelCents(Credit(op.customer) + rest);
  } else {
    cash_ = ModelCents(cash_ + rest);
    Take(op.cashier, day_, rest);
  }
}

void BooksModel::ReturnMoney(const Op& op, SaleRecord& sale, double amount, double earning) {
  revenue_ = ModelCents(revenue_ - amount);
  // A return takes back the points its sales earned on what comes back (`earning`, the part of the
  // amount whose sale earned them); nothing of a sale that earned nothing. The share of the sale
  // paid with points comes back as points, in the same move: points never go below 0 once it is made.
  const double paid = sale.customer >= 0 && sale.amount > kModelTiny
                          ? ModelCents(sale.points_paid * amount / sale.amount)
                          : 0;
  // What was paid with points is no longer spent on goods: 营业成本\积分 gives it back.
  sale.points_paid_back = ModelCents(sale.points_paid_back + paid);
  if (sale.customer >= 0 && (earning > kModelTiny || paid > kModelTiny))
    SetPoints(sale.customer,
              Points(sale.customer) -
                  (earning > kModelTiny ? ModelCents(earning / plan_.points_spend * plan_.points) : 0) +
                  ModelCents(paid * plan_.points_step / plan_.points_cash));
  // The rest comes off what the customer owes first, as far as it goes, and is paid out.
  const double money = ModelCents(amount - paid);
  double off_account = 0;
  if (sale.customer >= 0) off_account = std::min(money, std::max(0.0, Credit(sale.customer)));
  if (off_account > kModelTiny) credit_[sale.customer] = ModelCents(Credit(sale.customer) - off_account);
  cash_ = ModelCents(cash_ - (money - off_account));
  Take(op.cashier, day_, -(money - off_account));
}

}  // namespace books_model
