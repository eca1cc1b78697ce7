// The model's rule of matched returns: goods a customer brings back are of her sale lines of those
// goods (a walk-in's: walk-in sales), from the return's warehouse latest first, then from any, each
// line giving at most what is left of it after earlier returns. Each piece comes back with what its
// own sale booked: its cost, its share of the points the sale earned and of the points it was paid
// with (given back as points), its line's commission; a kit with the components that sale took out.
// The last return of a line takes back what is left of its cost and commission, and the last of a
// sale what is left of its points, so a sale and everything brought back from it net to nothing.
// Pieces beyond every sale come back at the stock's average cost (an empty stock's: the item's last
// purchase cost), taking back no points or commission. Goods kept with a value per cell are of sale
// lines of their own cell alone and come back into its value: beyond every sale at the cell's
// average, an empty cell's at the cell's last purchase cost (the item's where the cell was never
// bought: never 0). Terms changed between a sale and its return
// (points rule, period and 可否积分, rates, kit contents) change what later sales book, never what a
// return takes back.
#include <algorithm>
#include <cmath>

#include "books_model/model/books_model.h"

namespace books_model {

namespace {

constexpr double kMatchTiny = 1e-7;

// The share of `booked` that `part` of `whole` takes, or what is left of it when the part is the
// last.
double ShareBack(double booked, double back, double part, double whole, bool last) {
  if (last) return ModelCents(booked - back);
  return std::abs(whole) <= kMatchTiny ? 0 : ModelCents(booked * part / whole);
}

bool SaleAllBack(const SaleRecord& sale) {
  return std::all_of(sale.lines.begin(), sale.lines.end(),
                     [](const SoldLine& sold) { return sold.returned + kMatchTiny >= sold.line.quantity; });
}

}  // namespace

bool BooksModel::EarnsPoints(int customer) const {
  return CollectsPoints(customer) && day_ >= terms_.period_first && day_ <= terms_.period_last;
}

double BooksModel::RateOf(int goods) const { return terms_.rates[static_cast<std::size_t>(goods)]; }

const std::vector<PlanKitPart>& BooksModel::KitParts(int kit) const {
  return terms_.kits[static_cast<std::size_t>(kit)];
}

const double* BooksModel::KeptPurchaseCost(const PurchaseCosts& costs) const {
  for (auto it = costs.rbegin(); it != costs.rend(); ++it)
    if (!DayCleared(it->first)) return &it->second;
  return nullptr;
}

double BooksModel::LastPurchaseCost(int goods, int row, int column) const {
  // Of the purchases whose documents 清理单据纪录 left: the books read no other.
  if (plan_.goods[static_cast<std::size_t>(goods)].ValuePerCell()) {
    const auto cell = last_cell_cost_.find({goods, row, column});
    if (cell != last_cell_cost_.end())
      if (const double* kept = KeptPurchaseCost(cell->second)) return *kept;
  }
  const auto found = last_cost_.find(goods);
  const double* kept = found == last_cost_.end() ? nullptr : KeptPurchaseCost(found->second);
  return kept == nullptr ? 0 : *kept;
}

double BooksModel::BeyondCost(int warehouse, int goods, int row, int column) const {
  const ModelStock& stock = Stock(warehouse, goods);
  // Never 0: a stock found at no cost (报溢 into an empty one) gives way to the last purchase.
  const double average = stock.PiecesAt(row, column) > kMatchTiny ? Average(stock, row, column) : 0;
  return average > kMatchTiny ? average : LastPurchaseCost(goods, row, column);
}

bool BooksModel::SameReturnCell(const OpLine& sold, int row, int column) const {
  return !plan_.goods[static_cast<std::size_t>(sold.goods)].ValuePerCell() ||
         (sold.row == row && sold.column == column);
}

int BooksModel::CustomerOfName(const std::string& name) const {
  if (name.empty() || name == "默认") return -1;
  for (std::size_t c = 0; c < plan_.customers.size(); ++c)
    if (plan_.customers[c].name == name) return static_cast<int>(c);
  const auto found = customer_names_.find(name);
  return found == customer_names_.end() ? -2 : found->second;
}

double BooksModel::KitsLeft(const SaleRecord& sale) {
  double left = sale.kits - sale.kits_returned;
  for (const SoldLine& sold : sale.lines)
    left = std::min(left, (sold.line.quantity - sold.returned) / (sold.line.quantity / sale.kits));
  return std::max(0.0, left);
}

std::vector<ReturnPart> BooksModel::MatchReturn(int warehouse, int customer, int goods, double pieces,
                                                int row, int column) const {
  std::vector<ReturnPart> parts;
  double wanted = pieces;
  // Loose pieces are of loose sales; a kit's part only when no loose sale of the goods is left.
  for (const bool kit_parts : {false, true}) {
    for (const bool own_warehouse : {true, false}) {
      for (auto it = sales_.rbegin(); it != sales_.rend() && wanted > kMatchTiny; ++it) {
        const SaleRecord& sale = it->second;
        if (sale.customer != customer || SoldFrom(sale, warehouse) != own_warehouse ||
            (sale.kit >= 0) != kit_parts)
          continue;
        for (std::size_t l = 0; l < sale.lines.size() && wanted > kMatchTiny; ++l) {
          const SoldLine& sold = sale.lines[l];
          const double left = sold.line.quantity - sold.returned;
          if (sold.line.goods != goods || !SameReturnCell(sold.line, row, column) || left <= kMatchTiny)
            continue;
          const double taken = std::min(left, wanted);
          parts.push_back({it->first, static_cast<int>(l), taken});
          wanted -= taken;
        }
      }
    }
  }
  if (wanted > kMatchTiny) parts.push_back({-1, -1, wanted});
  return parts;
}

std::vector<ReturnPart> BooksModel::MatchKitReturn(int warehouse, int customer, int kit, double kits) const {
  std::vector<ReturnPart> parts;
  double wanted = kits;
  for (const bool own_warehouse : {true, false}) {
    for (auto it = sales_.rbegin(); it != sales_.rend() && wanted > kMatchTiny; ++it) {
      const SaleRecord& sale = it->second;
      if (sale.kit != kit || sale.customer != customer || SoldFrom(sale, warehouse) != own_warehouse)
        continue;
      const double taken = std::min(KitsLeft(sale), wanted);
      if (taken <= kMatchTiny) continue;
      parts.push_back({it->first, -1, taken});
      wanted -= taken;
    }
  }
  if (wanted > kMatchTiny) parts.push_back({-1, -1, wanted});
  return parts;
}

double BooksModel::LeftOf(int customer, int goods, int row, int column) const {
  double left = 0;
  for (const auto& [id, sale] : sales_)
    if (sale.customer == customer)
      for (const SoldLine& sold : sale.lines)
        if (sold.line.goods == goods && SameReturnCell(sold.line, row, column))
          left += sold.line.quantity - sold.returned;
  return left;
}

double BooksModel::KitsLeftOf(int customer, int kit) const {
  double left = 0;
  for (const auto& [id, sale] : sales_)
    if (sale.customer == customer && sale.kit == kit) left += KitsLeft(sale);
  return left;
}

std::vector<std::pair<int, double>> BooksModel::BookedCommissions() const {
  std::vector<std::pair<int, double>> booked;
  for (const auto& [id, sale] : sales_)
    for (const SoldLine& sold : sale.lines) booked.push_back({sold.line.goods, sold.commission});
  return booked;
}

bool BooksModel::MatchedApplicable(const Op& op) const {
  if (!matched_) return false;
  const int goods_count = static_cast<int>(plan_.goods.size());
  const auto cell_exists = [&](int goods, int row, int column) {
    if (goods < 0 || goods >= goods_count) return false;
    const PlanGoods& item = plan_.goods[static_cast<std::size_t>(goods)];
    return row >= 1 && row <= item.Rows() && column >= 1 && column <= item.Columns();
  };
  // Pieces no sale is left for come back at the stock's average or the last purchase cost: there
  // must be one (of the cell, for goods kept by cell).
  const auto priced = [&](int goods, int row, int column) {
    return Stock(op.warehouse, goods).PiecesAt(row, column) > kMatchTiny ||
           LastPurchaseCost(goods, row, column) > kMatchTiny;
  };
  switch (op.kind) {
    case OpKind::kReturn: {
      if (op.lines.empty()) return false;
      std::set<int> seen;
      for (const OpLine& line : op.lines) {
        if (!cell_exists(line.goods, line.row, line.column) || line.quantity <= kMatchTiny ||
            !seen.insert(line.goods).second)
          return false;
        const std::vector<ReturnPart> parts =
            MatchReturn(op.warehouse, op.customer, line.goods, line.quantity, line.row, line.column);
        if (parts.back().sale < 0 && !priced(line.goods, line.row, line.column)) return false;
      }
      return true;
    }
    case OpKind::kKitReturn: {
      if (op.lines.size() != 1 || op.lines[0].quantity <= kMatchTiny) return false;
      const int kit = op.lines[0].goods;
      if (kit < 0 || kit >= static_cast<int>(plan_.kits.size())) return false;
      const std::vector<ReturnPart> parts =
          MatchKitReturn(op.warehouse, op.customer, kit, op.lines[0].quantity);
      if (parts.back().sale >= 0) return true;
      return std::all_of(KitParts(kit).begin(), KitParts(kit).end(),
                         [&](const PlanKitPart& part) { return priced(part.goods, part.row, part.column); });
    }
    case OpKind::kPointsTerms:
      if (op.setting == 1) return op.amount > kMatchTiny;
      if (op.setting == 2) return op.other >= 0 && op.other <= op.amount;
      return op.setting == 3 && (op.other == 0 || op.other == 1);
    case OpKind::kRate:
      return op.setting >= 0 && op.setting < goods_count && op.amount >= 0 && op.amount < 1;
    case OpKind::kKitContents: {
      if (op.setting < 0 || op.setting >= static_cast<int>(plan_.kits.size()) || op.lines.empty())
        return false;
      std::set<int> seen;
      for (const OpLine& line : op.lines)
        if (!cell_exists(line.goods, line.row, line.column) || line.quantity <= kMatchTiny ||
            !seen.insert(line.goods).second)
          return false;
      return true;
    }
    default:
      return false;
  }
}

void BooksModel::ApplyTerms(const Op& op) {
  switch (op.kind) {
    case OpKind::kPointsTerms:
      if (op.setting == 1) terms_.points = op.amount;
      if (op.setting == 2) {
        terms_.period_first = op.other;
        terms_.period_last = static_cast<int>(op.amount);
      }
      if (op.setting == 3) terms_.points_on = op.other == 1;
      return;
    case OpKind::kRate:
      terms_.rates[static_cast<std::size_t>(op.setting)] = op.amount;
      return;
    case OpKind::kKitContents: {
      std::vector<PlanKitPart>& parts = terms_.kits[static_cast<std::size_t>(op.setting)];
      parts.clear();
      for (const OpLine& line : op.lines) parts.push_back({line.goods, line.row, line.column, line.quantity});
      return;
    }
    default:
      return;
  }
}

void BooksModel::ApplyMatchedReturn(const Op& op) {
  TakenBack back;
  for (const OpLine& line : op.lines) {
    // Pieces beyond every sale are priced before any of the line's pieces come in.
    const double average = BeyondCost(op.warehouse, line.goods, line.row, line.column);
    double value = 0;
    for (const ReturnPart& part :
         MatchReturn(op.warehouse, op.customer, line.goods, line.quantity, line.row, line.column)) {
      if (part.sale < 0) {
        value = ModelCents(value + ModelCents(part.pieces * average));
        beyond_.insert({op.customer, line.goods});
        continue;
      }
      SaleRecord& sale = sales_[part.sale];
      SoldLine& sold = sale.lines[static_cast<std::size_t>(part.line)];
      const bool last = sold.returned + part.pieces + kMatchTiny >= sold.line.quantity;
      const double cost = ShareBack(sold.cost, sold.cost_back, part.pieces, sold.line.quantity, last);
      const double commission =
          ShareBack(sold.commission, sold.commission_back, part.pieces, sold.line.quantity, last);
      sold.returned += part.pieces;
      sold.cost_back = ModelCents(sold.cost_back + cost);
      sold.commission_back = ModelCents(sold.commission_back + commission);
      value = ModelCents(value + cost);
      back.commission = ModelCents(back.commission + commission);
      // The pieces' share of what the sale line came to at the sale's discount: the points the sale
      // earned for them were earned on that, not on the price a return is typed at.
      back.of_sale[part.sale] +=
          ModelCents(sale.discount * ModelCents(sold.line.quantity * sold.line.price)) * part.pieces /
          sold.line.quantity;
    }
    At(op.warehouse, line.goods).Move(line.row, line.column, line.quantity, value);
    cost_of_goods_ = ModelCents(cost_of_goods_ - value);
    back.amount = ModelCents(back.amount + ModelCents(line.quantity * line.price));
  }
  SettleMatchedReturn(op, back);
}

void BooksModel::SettleMatchedReturn(const Op& op, TakenBack& back) {
  commission_ = ModelCents(commission_ - back.commission);
  std::map<int, double> paid_of;  // sale id → the share of its points payment the pieces stand for
  double owed = 0;
  for (const auto& [id, amount] : back.of_sale) {
    SaleRecord& sale = sales_[id];
    const bool last = SaleAllBack(sale);
    const double points = ShareBack(sale.points_earned, sale.points_back, amount, sale.amount, last);
    paid_of[id] = ShareBack(sale.points_paid, sale.points_paid_back, amount, sale.amount, last);
    owed = ModelCents(owed + paid_of[id]);
    sale.amount_back = ModelCents(sale.amount_back + amount);
    sale.points_back = ModelCents(sale.points_back + points);
    back.points = ModelCents(back.points + points);
  }
  // Given back as points, the share is paid out of the return's money, never beyond it: a return
  // typed below what its sales took in points gives back points worth its money, and the rest of the
  // share stays with its sales for a later return of them (the last takes what is left). Paid in
  // cash, it is the return's money whatever it comes to.
  const double cap = CollectsPoints(op.customer) ? std::min(owed, std::max(0.0, back.amount)) : owed;
  for (auto& [id, paid] : paid_of) {
    if (cap < owed - kMatchTiny) paid = owed > kMatchTiny ? ModelCents(paid * cap / owed) : 0;
    SaleRecord& sale = sales_[id];
    sale.points_paid_back = ModelCents(sale.points_paid_back + paid);
    if (!CollectsPoints(op.customer)) sale.points_paid_cashed = ModelCents(sale.points_paid_cashed + paid);
    back.points_paid = ModelCents(back.points_paid + paid);
  }
  revenue_ = ModelCents(revenue_ - back.amount);
  // What the points paid is given back as points, to a customer still collecting them (one who no
  // longer does is paid it in cash); the rest comes off what the customer owes first, as far as it
  // goes, and is paid out.
  const double as_points = CollectsPoints(op.customer) ? back.points_paid : 0;
  if (op.customer >= 0 && (back.points > kMatchTiny || as_points > kMatchTiny))
    SetPoints(op.customer, Points(op.customer) - back.points +
                               ModelCents(as_points * plan_.points_step / plan_.points_cash));
  const double money = ModelCents(back.amount - as_points);
  double off_account = 0;
  if (op.customer >= 0) off_account = std::min(money, std::max(0.0, Credit(op.customer)));
  if (off_account > kMatchTiny) credit_[op.customer] = ModelCents(Credit(op.customer) - off_account);
  cash_ = ModelCents(cash_ - (money - off_account));
  Take(op.cashier, day_, -(money - off_account));
}

void BooksModel::ApplyMatchedKitReturn(const Op& op) {
  const OpLine& line = op.lines[0];
  TakenBack back;
  back.amount = ModelCents(line.quantity * line.price);
  // Each component's average (or last purchase cost) before the kits come in, for kits no sale is
  // left for: the kit as it holds now.
  std::map<int, double> averages;
  for (const PlanKitPart& part : KitParts(line.goods))
    averages[part.goods] = BeyondCost(op.warehouse, part.goods, part.row, part.column);
  const auto bring_in = [&](int goods, int row, int column, double pieces, double value) {
    At(op.warehouse, goods).Move(row, column, pieces, value);
    cost_of_goods_ = ModelCents(cost_of_goods_ - value);
  };
  for (const ReturnPart& part : MatchKitReturn(op.warehouse, op.customer, line.goods, line.quantity)) {
    if (part.sale < 0) {
      for (const PlanKitPart& component : KitParts(line.goods)) {
        const double pieces = component.per_kit * part.pieces;
        bring_in(component.goods, component.row, component.column, pieces,
                 ModelCents(pieces * averages[component.goods]));
        beyond_.insert({op.customer, component.goods});
      }
      continue;
    }
    SaleRecord& sale = sales_[part.sale];
    // The components that sale took out, whatever the kit holds now.
    for (SoldLine& sold : sale.lines) {
      const double pieces = sold.line.quantity / sale.kits * part.pieces;
      const bool last = sold.returned + pieces + kMatchTiny >= sold.line.quantity;
      const double cost = ShareBack(sold.cost, sold.cost_back, pieces, sold.line.quantity, last);
      sold.returned += pieces;
      sold.cost_back = ModelCents(sold.cost_back + cost);
      bring_in(sold.line.goods, sold.line.row, sold.line.column, pieces, cost);
    }
    sale.kits_returned += part.pieces;
    back.of_sale[part.sale] = ModelCents(back.of_sale[part.sale] + ModelCents(part.pieces * sale.kit_price));
  }
  SettleMatchedReturn(op, back);
}

}  // namespace books_model
