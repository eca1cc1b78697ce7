// The model's rules of kits (套件): a kit sold takes each component's pieces out of the warehouse at
// the component's own cost, as goods sold alone do; kits brought back are of the customer's latest
// sale of that kit (ReturnedKitSale), whichever sale the user picked them from, and bring each
// component back at the cost that sale took it out at, taking back the points it earned.
#include <algorithm>
#include <cmath>

#include "books_model/model/books_model.h"

namespace books_model {

namespace {
constexpr double kKitTiny = 1e-7;
}

bool BooksModel::KitApplicable(const Op& op) const {
  if (op.lines.size() != 1 || op.lines[0].quantity <= kKitTiny) return false;
  const double kits = op.lines[0].quantity;
  if (op.kind == OpKind::kKitReturn) {
    const SaleRecord* sale = Sale(op.sale);
    if (sale == nullptr || sale->kit < 0 || sale->kits_returned + kits > sale->kits + kKitTiny) return false;
    // The program brings kits back from the customer's latest sales of the kit with kits left, the
    // return's warehouse first: a named sale is brought back only where it is the one they come from.
    if (!matched_) {
      const std::vector<ReturnPart> parts = MatchKitReturn(op.warehouse, sale->customer, sale->kit, kits);
      if (parts.empty() || parts.front().sale != op.sale || parts.front().pieces + kKitTiny < kits)
        return false;
    }
    // As goods alone, kits come back within their sale's year or the next.
    const rt::DateTime first = RunFirstDay().DatePart();
    return first.AddDays(sale->day).Year() >= first.AddDays(day_).Year() - 1;
  }
  const int kit = op.lines[0].goods;
  if (kit < 0 || kit >= static_cast<int>(plan_.kits.size())) return false;
  return std::all_of(KitParts(kit).begin(), KitParts(kit).end(), [&](const PlanKitPart& part) {
    const ModelStock& stock = Stock(op.warehouse, part.goods);
    const auto cell = stock.pieces.find({part.row, part.column});
    return cell != stock.pieces.end() && cell->second + kKitTiny >= part.per_kit * kits;
  });
}

void BooksModel::ApplyKitSale(const Op& op) {
  const OpLine& line = op.lines[0];
  SaleRecord& sale = sales_[op.id];
  sale.warehouse = op.warehouse;
  sale.warehouse_life = WarehouseLife(op.warehouse);
  sale.customer = op.customer;
  sale.earned_points = EarnsPoints(op.customer);  // by the terms in force, as a sale of goods
  sale.day = day_;
  sale.kit = line.goods;
  sale.kits = line.quantity;
  sale.kit_price = line.price;
  // The components the kit holds now: its returns take back these, as this sale took them out. Each
  // stands for its share of the kit line as sold, by its pieces (the plan's goods list no price),
  // the last what the others left: a part brought back alone takes back that share.
  const double amount = ModelCents(line.quantity * line.price);
  double all_pieces = 0, shared = 0;
  for (const PlanKitPart& part : KitParts(line.goods)) all_pieces += part.per_kit * line.quantity;
  for (std::size_t p = 0; p < KitParts(line.goods).size(); ++p) {
    const PlanKitPart& part = KitParts(line.goods)[p];
    ModelStock& stock = At(op.warehouse, part.goods);
    const double pieces = part.per_kit * line.quantity;
    const double share = p + 1 == KitParts(line.goods).size() ? ModelCents(amount - shared)
                                                              : ModelCents(amount * pieces / all_pieces);
    shared = ModelCents(shared + share);
    SoldLine sold{{part.goods, part.row, part.column, pieces, share / pieces, -1},
                  CostOut(stock, part.row, part.column, pieces),
                  0};
    stock.Move(part.row, part.column, -pieces, -sold.cost);
    cost_of_goods_ = ModelCents(cost_of_goods_ + sold.cost);
    sale.lines.push_back(sold);
  }
  SaleMoney(op, sale, amount);
}

int BooksModel::ReturnedKitSale(int warehouse, int customer, int kit) const {
  for (const bool own_warehouse : {true, false}) {
    int latest = -1;
    for (const auto& [id, sale] : sales_)
      if (sale.kit == kit && sale.customer == customer && (!own_warehouse || SoldFrom(sale, warehouse)))
        latest = id;
    if (latest >= 0) return latest;
  }
  return -1;
}

void BooksModel::ApplyKitReturn(const Op& op) {
  SaleRecord& sale = sales_[op.sale];
  const double kits = op.lines[0].quantity;
  const std::vector<PlanKitPart>& parts = plan_.kits[static_cast<std::size_t>(sale.kit)].parts;
  // The picked sale is a sale of the kit to the customer from that warehouse: there is always one.
  const SaleRecord& of = sales_.at(ReturnedKitSale(sale.warehouse, sale.customer, sale.kit));
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const double pieces = parts[p].per_kit * kits;
    const double back = CostBack(of.lines[p], pieces);
    sale.lines[p].returned += pieces;
    At(sale.warehouse, parts[p].goods).Move(parts[p].row, parts[p].column, pieces, back);
    cost_of_goods_ = ModelCents(cost_of_goods_ - back);
  }
  sale.kits_returned += kits;
  const double amount = ModelCents(kits * sale.kit_price);
  ReturnMoney(op, sale, amount, of.earned_points ? amount : 0);
}

}  // namespace books_model
