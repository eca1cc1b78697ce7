// The model's rules of checkout beside the plain split: a sale's 修改折扣, 运费 and 免单, a customer
// order executed at 结账 with its deposit counted as paid, and goods deleted in 商品录入 and added
// again under their own code.
#include <algorithm>
#include <cmath>

#include "books_model/model/books_model.h"

namespace books_model {

namespace {

constexpr double kCheckoutTiny = 1e-7;

bool Lined(OpKind kind) {
  switch (kind) {
    case OpKind::kPurchase:
    case OpKind::kSale:
    case OpKind::kReturn:
    case OpKind::kTransfer:
    case OpKind::kLoss:
    case OpKind::kOverflow:
    case OpKind::kSupplierReturn:
    case OpKind::kExecuteOrder:
      return true;
    default:
      return false;
  }
}

}  // namespace

double BooksModel::DiscountedAmount(const Op& op, const OpLine& line) {
  return ModelCents(op.discount * ModelCents(line.quantity * line.price));
}

void BooksModel::ApplySaleLines(const Op& op, SaleRecord& sale, double& amount) {
  sale.warehouse = op.warehouse;
  sale.warehouse_life = WarehouseLife(op.warehouse);
  sale.customer = op.customer;
  sale.staff = op.staff;
  sale.earned_points = EarnsPoints(op.customer);
  sale.day = day_;
  sale.discount = op.discount;
  for (const OpLine& line : op.lines) {
    ModelStock& stock = At(op.warehouse, line.goods);
    SoldLine sold{line, CostOut(stock, line.row, line.column, line.quantity), 0};
    stock.Move(line.row, line.column, -line.quantity, -sold.cost);
    cost_of_goods_ = ModelCents(cost_of_goods_ + sold.cost);
    const double line_amount = DiscountedAmount(op, line);
    if (LineRated(op.staff, op.customer)) {
      sold.commission = LineCommission(RateOf(line.goods), line_amount);
      commission_ = ModelCents(commission_ + sold.commission);
    }
    amount = ModelCents(amount + line_amount);
    sale.lines.push_back(sold);
  }
}

bool BooksModel::CheckoutApplicable(const Op& op, double amount, double deposit) const {
  if (op.discount <= kCheckoutTiny || op.discount > 1 + kCheckoutTiny || op.freight < -kCheckoutTiny ||
      op.gift < -kCheckoutTiny)
    return false;
  // The lines' discount may be typed only where the 价格策略 lets the operator change it.
  if (std::abs(op.discount - 1) > kCheckoutTiny && strategy_ != "3") return false;
  if (op.gift <= kCheckoutTiny) return true;
  for (const OpLine& line : op.lines) amount = ModelCents(amount + DiscountedAmount(op, line));
  // 免单 forgoes part of what is left to pay, never more.
  return op.gift <= ModelCents(amount + op.freight - deposit - op.card - op.points) + kCheckoutTiny;
}

bool BooksModel::OrderApplicable(const Op& op) const {
  const OrderDeposit* order = Order(op.sale);
  if (order == nullptr || order->deleted || order->customer != op.customer || op.lines.empty()) return false;
  if (op.card > kCheckoutTiny || op.points > kCheckoutTiny) return false;
  // The goods cover the deposit: checkout pays no money back.
  double amount = 0;
  for (const OpLine& line : op.lines) amount = ModelCents(amount + DiscountedAmount(op, line));
  return amount + op.freight + kCheckoutTiny >= order->amount && CheckoutApplicable(op, 0, order->amount);
}

void BooksModel::ApplyExecuteOrder(const Op& op) {
  OrderDeposit& order = orders_[op.sale];
  // The order becomes a sale: its deposit, taken into the ledger the day it was paid, enters the
  // books now with the rest of the money; the order is no longer in force.
  order.deleted = true;
  SaleRecord& sale = sales_[op.id];
  double amount = 0;
  ApplySaleLines(op, sale, amount);
  SaleMoney(op, sale, amount, order.amount);
}

void BooksModel::RecordHistory(const Op& op) {
  if (Lined(op.kind))
    for (const OpLine& line : op.lines) goods_history_.insert(line.goods);
  if (op.kind == OpKind::kSale || op.kind == OpKind::kExecuteOrder)
    for (const OpLine& line : op.lines) goods_sold_.insert(line.goods);
  // A kit's lines name its components.
  if (op.kind == OpKind::kKitSale)
    for (const OpLine& line : op.lines)
      for (const PlanKitPart& part : KitParts(line.goods)) {
        goods_history_.insert(part.goods);
        goods_sold_.insert(part.goods);
      }
}

bool BooksModel::GoodsStand(const Op& op) const {
  if (goods_deleted_.empty()) return true;
  if (op.kind == OpKind::kRate) return !GoodsDeleted(op.setting);
  if (!Lined(op.kind) && op.kind != OpKind::kKitContents) return true;
  return std::none_of(op.lines.begin(), op.lines.end(),
                      [&](const OpLine& line) { return GoodsDeleted(line.goods); });
}

bool BooksModel::GoodsChangeRefused(const Op& op) const {
  if (op.kind == OpKind::kAddGoods) return GoodsInHistory(op.setting);
  // A sold item's pieces may come back, matched to its sale or beyond every sale: it is kept.
  if (GoodsSold(op.setting)) return true;
  // Stock or its value in any warehouse, or a kit naming the item, keeps it.
  for (const auto& [key, stock] : stock_)
    if (key.second == op.setting && (stock.Pieces() > kCheckoutTiny || std::abs(stock.value) > kCheckoutTiny))
      return true;
  return std::any_of(terms_.kits.begin(), terms_.kits.end(), [&](const std::vector<PlanKitPart>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const PlanKitPart& part) { return part.goods == op.setting; });
  });
}

void BooksModel::ApplyGoodsChange(const Op& op) {
  if (GoodsChangeRefused(op)) return;
  if (op.kind == OpKind::kDeleteGoods) {
    goods_deleted_.insert(op.setting);
    return;
  }
  // Added again: a new record with no stock, and no commission rate until one is saved for it.
  goods_deleted_.erase(op.setting);
  terms_.rates[static_cast<std::size_t>(op.setting)] = 0;
}

}  // namespace books_model
