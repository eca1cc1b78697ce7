// The model's own vouchers: what each step moves every detail account's balance by is one line of
// its voucher, a debit when the balance rises and a credit when it falls (a posted document's on the
// side its voucher books the account on, a move against it as a negative amount), in the month the
// step is made; 科目汇总表 sums the month's lines per general account. The balances are the model's own
// (cash, stock values, cost of goods, revenue, what customers owe and hold on cards, what the shop
// owes suppliers, points paid with, 免单, freight and expenses), never the program's vouchers.
#include <cmath>
#include <optional>
#include <string>

#include "books_model/model/books_model.h"

namespace books_model {

namespace {

constexpr double kJournalTiny = 0.001;

std::pair<int, int> MonthOf(int day) {
  const rt::DateTime date = RunFirstDay().DatePart().AddDays(day);
  return {date.Year(), date.Month()};
}

// Whether the step writes a voucher whatever it moves: a posted document has lines that are always
// written (a goods item overflowing into an empty stock moves 0 and still books its voucher).
bool WritesVoucher(OpKind kind) {
  switch (kind) {
    case OpKind::kPurchase:
    case OpKind::kSale:
    case OpKind::kReturn:
    case OpKind::kTransfer:
    case OpKind::kKitSale:
    case OpKind::kKitReturn:
    case OpKind::kLoss:
    case OpKind::kOverflow:
    case OpKind::kSupplierReturn:
    case OpKind::kExecuteOrder:
      return true;
    default:
      return false;
  }
}

// The side a posted document's voucher books a detail account on, whatever way its balance moves:
// a move against that side is a red entry, a negative amount on it (an overflow at a negative
// average debits 存货 less, it does not credit it). None: the side the move takes.
std::optional<bool> DebitSide(const Op& op, const std::string& account) {
  const std::string general = account.substr(0, account.find('\\'));
  const bool cost = general == "营业成本";
  switch (op.kind) {
    case OpKind::kSale:
    case OpKind::kKitSale:
    case OpKind::kExecuteOrder:
    case OpKind::kReturn:
    case OpKind::kKitReturn: {
      const bool sale = op.kind != OpKind::kReturn && op.kind != OpKind::kKitReturn;
      if (general == "现金" || general == "应收账款" || general == "储值金" || cost) return sale;
      if (general == "营业收入" || general == "存货" || general == "其他应付款") return !sale;
      return std::nullopt;
    }
    case OpKind::kPurchase:
      if (general == "存货" || cost) return true;
      if (general == "现金" || general == "应付账款") return false;
      return std::nullopt;
    case OpKind::kSupplierReturn:
      if (account == "营业成本\\免单" || general == "现金" || general == "应付账款") return true;
      if (general == "存货" || cost) return false;
      return std::nullopt;
    case OpKind::kLoss:
    case OpKind::kOverflow:
      if (general == "存货" || cost) return (general == "存货") == (op.kind == OpKind::kOverflow);
      return std::nullopt;
    case OpKind::kTransfer:
      // Into the receiving warehouse on the debit, out of the sending one on the credit.
      if (account == "存货\\" + std::to_string(op.other)) return true;
      if (account == "存货\\" + std::to_string(op.warehouse)) return false;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::map<std::string, double> BooksModel::Balances() const {
  std::map<std::string, double> b;
  b["现金"] = cash_;
  for (int w = 0; w < static_cast<int>(plan_.warehouses.size()); ++w)
    b["存货\\" + std::to_string(w)] = WarehouseValue(w);
  b["营业成本\\原材料"] = cost_of_goods_;
  double points_paid = 0;
  // Points paid for goods stay a cost until they come back as points; a share paid back in cash
  // leaves them spent.
  for (const auto& [id, sale] : sales_)
    points_paid += sale.points_paid - sale.points_paid_back + sale.points_paid_cashed;
  b["营业成本\\积分"] = ModelCents(points_paid);
  b["营业成本\\免单"] = gifts_;
  b["营业成本\\运费"] = freight_;
  b["其他应付款\\代收运费"] = -freight_;
  b["营业收入"] = -revenue_;
  b["管理费用"] = expenses_;
  for (const auto& [customer, owed] : credit_) b["应收账款\\" + std::to_string(customer)] = owed;
  for (const auto& [customer, money] : cards_) b["储值金\\" + std::to_string(customer)] = -money;
  for (const auto& [supplier, owed] : payable_) b["应付账款\\" + std::to_string(supplier)] = -owed;
  return b;
}

void BooksModel::Apply(const Op& op) {
  const std::pair<int, int> month = MonthOf(day_);
  const std::map<std::string, double> before = Balances();
  ApplyStep(op);
  if (op.kind == OpKind::kSummary) return SumMonth();
  bool booked = WritesVoucher(op.kind);
  for (const auto& [account, balance] : Balances()) {
    const auto was = before.find(account);
    const double moved = ModelCents(balance - (was == before.end() ? 0 : was->second));
    if (std::abs(moved) < kJournalTiny) continue;
    booked = true;
    // Her 应收账款 or 储值金 detail's voucher lines keep her name for good.
    if (account.starts_with("应收账款\\") || account.starts_with("储值金\\"))
      details_named_.insert(std::stoi(account.substr(account.find('\\') + 1)));
    auto& sums = journal_[month][account.substr(0, account.find('\\'))];
    if (const std::optional<bool> debit = DebitSide(op, account))
      (*debit ? sums.first : sums.second) += *debit ? moved : -moved;
    else
      (moved > 0 ? sums.first : sums.second) += std::abs(moved);
  }
  if (booked) ++journal_steps_[month];
}

void BooksModel::SumMonth() {
  const std::pair<int, int> month = MonthOf(day_);
  last_summary_ = {};
  if (journal_steps_[month] == summed_steps_[month]) return;
  last_summary_.made = true;
  for (const auto& [account, sums] : journal_[month]) {
    const std::pair<double, double> before = summed_[month][account];
    last_summary_.rows[account] = {ModelCents(sums.first - before.first),
                                   ModelCents(sums.second - before.second)};
  }
  summed_[month] = journal_[month];
  summed_steps_[month] = journal_steps_[month];
}

}  // namespace books_model
