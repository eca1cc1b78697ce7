// The model's rules for parties, warehouses, vouchers and the month's summary: renames and deletes
// of customers and suppliers, deletes and additions of warehouses, vouchers entered by hand.
#include <algorithm>
#include <cmath>

#include "books_model/model/books_model.h"

namespace books_model {

namespace {

constexpr double kBooksTiny = 1e-7;

const std::vector<PlanCustomer>& PartiesOf(const ShopPlan& plan, int kind) {
  return kind == 0 ? plan.customers : plan.suppliers;
}

}  // namespace

std::string BooksModel::PartyName(int kind, int party) const {
  const auto found = party_names_.find({kind, party});
  return found != party_names_.end() ? found->second
                                     : PartiesOf(plan_, kind)[static_cast<std::size_t>(party)].name;
}

std::string BooksModel::RenamedParty(const ShopPlan& plan, const Op& op) {
  return PartiesOf(plan, op.other)[static_cast<std::size_t>(op.customer)].name + std::to_string(op.id + 1);
}

bool BooksModel::NamedStand(const Op& op) const {
  // With commission closed ("3") a sales document offers no 经手人.
  if ((op.kind == OpKind::kSale || op.kind == OpKind::kReturn || op.kind == OpKind::kExecuteOrder) &&
      op.staff && scheme_ == "3")
    return false;
  switch (op.kind) {
    case OpKind::kRenameParty:
    case OpKind::kDeleteParty:
    case OpKind::kAddWarehouse:
    case OpKind::kDeleteWarehouse:
    case OpKind::kAddCustomer:
      return true;
    case OpKind::kReturn:
    case OpKind::kKitReturn: {
      // A matched return names its warehouse and customer itself.
      if (op.sale < 0)
        return !WarehouseDeleted(op.warehouse) && (op.customer < 0 || !PartyDeleted(0, op.customer));
      // A return goes to the sale's warehouse, from the sale's customer.
      const SaleRecord* sale = Sale(op.sale);
      return sale == nullptr ||
             (!WarehouseDeleted(sale->warehouse) && (sale->customer < 0 || !PartyDeleted(0, sale->customer)));
    }
    default:
      break;
  }
  // A purchase names a supplier, every other step a customer.
  const bool supplied = op.kind == OpKind::kPurchase || op.kind == OpKind::kSupplierReturn;
  if (op.customer >= 0 && PartyDeleted(supplied ? 1 : 0, op.customer)) return false;
  const bool stocked = op.kind == OpKind::kPurchase || op.kind == OpKind::kSale ||
                       op.kind == OpKind::kTransfer || op.kind == OpKind::kRenameWarehouse ||
                       op.kind == OpKind::kLoss || op.kind == OpKind::kOverflow ||
                       op.kind == OpKind::kSupplierReturn || op.kind == OpKind::kExecuteOrder;
  if (stocked && WarehouseDeleted(op.warehouse)) return false;
  return op.kind != OpKind::kTransfer || !WarehouseDeleted(op.other);
}

void BooksModel::PayForGoods(const Op& op, double amount) {
  if (op.customer >= 0 && op.on_account) {
    payable_[op.customer] = ModelCents(Payable(op.customer) + amount);
    return;
  }
  cash_ = ModelCents(cash_ - amount);
  Take(op.cashier, day_, -amount);
}

double BooksModel::Payable(int supplier) const {
  const auto found = payable_.find(supplier);
  return found == payable_.end() ? 0 : found->second;
}

bool BooksModel::LineRated(bool staff, int customer) const {
  // A line takes a rate only under the scheme of rates by region and goods, and only once a 经手人
  // is chosen; the rate is the one of the customer's region, so a walk-in, who has none, takes
  // none. The schemes by sales total reckon commission over a period's sales, never on a line.
  return staff && customer >= 0 && scheme_ == "2";
}

bool BooksModel::DeleteRefused(const Op& op) const {
  if (op.kind == OpKind::kDeleteWarehouse) {
    // The default warehouse stays; another is kept while any cell holds pieces or it holds value.
    // The voucher lines of its 存货 detail stay as history once their balance is settled, which
    // the stock's value being 0 makes it.
    if (op.warehouse == 0) return true;
    for (const auto& [key, stock] : stock_) {
      if (key.first != op.warehouse) continue;
      if (std::abs(stock.value) > kBooksTiny) return true;
      for (const auto& [cell, pieces] : stock.pieces)
        if (std::abs(pieces) > kBooksTiny) return true;
    }
    return false;
  }
  // A customer is kept while she owes (her 应收账款 detail then has a balance too), holds points or card
  // money; a settled one goes, her detail's voucher lines staying as history. An order in force names her
  // too, and keeps her. A supplier is kept while the shop owes her.
  if (op.other != 0) return std::abs(Payable(op.customer)) > kBooksTiny;
  if (std::abs(Credit(op.customer)) > kBooksTiny || std::abs(Points(op.customer)) > kBooksTiny ||
      std::abs(Card(op.customer)) > kBooksTiny)
    return true;
  return std::any_of(orders_.begin(), orders_.end(), [&](const auto& order) {
    return !order.second.deleted && order.second.customer == op.customer;
  });
}

bool BooksModel::ApplicableBooks(const Op& op) const {
  switch (op.kind) {
    case OpKind::kRenameParty:
      return op.customer >= 0 && !PartyDeleted(op.other, op.customer) &&
             PartyName(op.other, op.customer) != RenamedParty(plan_, op);
    case OpKind::kDeleteParty:
      return op.customer >= 0 && !PartyDeleted(op.other, op.customer);
    case OpKind::kDeleteWarehouse:
      return !WarehouseDeleted(op.warehouse);
    case OpKind::kAddWarehouse:
      return WarehouseDeleted(op.warehouse);
    case OpKind::kVoucher:
      // Money is taken against a debt only as far as the customer owes.
      if (op.amount <= kBooksTiny) return false;
      return op.setting == 1 || (op.setting == 2 && op.customer >= 0 && !PartyDeleted(0, op.customer) &&
                                 op.amount <= Credit(op.customer) + kBooksTiny);
    case OpKind::kSummary:
    case OpKind::kYearEnd:
      return true;
    case OpKind::kCommissionScheme:
      return op.setting >= 1 && op.setting <= 4;
    default:
      return false;
  }
}

void BooksModel::ApplyBooks(const Op& op) {
  switch (op.kind) {
    case OpKind::kRenameParty:
      party_names_[{op.other, op.customer}] = RenamedParty(plan_, op);
      if (op.other == 0) customer_names_[RenamedParty(plan_, op)] = op.customer;
      return;
    case OpKind::kDeleteParty:
      if (!DeleteRefused(op)) parties_deleted_.insert({op.other, op.customer});
      return;
    case OpKind::kDeleteWarehouse:
      if (DeleteRefused(op)) return;
      warehouses_deleted_.insert(op.warehouse);
      ++warehouse_lives_[op.warehouse];
      std::erase_if(stock_, [&](const auto& entry) { return entry.first.first == op.warehouse; });
      return;
    case OpKind::kAddWarehouse:
      // Added again under its code with a new name (the old name's 存货 lines stay in the books as
      // the deleted warehouse's history), and a new 存货 detail.
      warehouses_deleted_.erase(op.warehouse);
      names_[op.warehouse] = RenamedWarehouse(plan_, op);
      return;
    case OpKind::kVoucher:
      if (op.setting == 1) {
        cash_ = ModelCents(cash_ - op.amount);
        expenses_ = ModelCents(expenses_ + op.amount);
      } else {
        // Money received against the debt (收货款 in cash): 现金 up, what the customer owes down by as
        // much, and the money the cashier's till took that day.
        cash_ = ModelCents(cash_ + op.amount);
        Take(op.cashier, day_, op.amount);
        credit_[op.customer] = ModelCents(Credit(op.customer) - op.amount);
      }
      return;
    case OpKind::kCommissionScheme:
      scheme_ = std::to_string(op.setting);
      return;
    case OpKind::kYearEnd: {
      // The balances at the year's end go over as they stand (no account is closed into profit
      // here), and the run's days go on from 1 January.
      const rt::DateTime first = RunFirstDay().DatePart();
      carried_year_ = first.AddDays(day_).Year();
      carried_.clear();
      carried_["现金"] = cash_;
      carried_["营业成本\\原材料"] = cost_of_goods_;
      carried_["营业成本\\免单"] = gifts_;
      carried_["营业成本\\运费"] = freight_;
      carried_["其他应付款\\代收运费"] = -freight_;
      for (int w = 0; w < static_cast<int>(plan_.warehouses.size()); ++w)
        if (!WarehouseDeleted(w)) carried_["存货\\" + WarehouseName(w)] = WarehouseValue(w);
      for (int c = 0; c < static_cast<int>(plan_.customers.size()); ++c)
        if (!PartyDeleted(0, c)) carried_["应收账款\\" + PartyName(0, c)] = Credit(c);
      for (int s = 0; s < static_cast<int>(plan_.suppliers.size()); ++s)
        if (!PartyDeleted(1, s)) carried_["应付账款\\" + PartyName(1, s)] = -Payable(s);
      day_ = static_cast<int>(
          std::lround(rt::DateTime::FromParts(carried_year_ + 1, 1, 1).Days() - first.Days()));
      return;
    }
    default:
      return;
  }
}

}  // namespace books_model
