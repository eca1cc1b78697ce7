// Steps between a sale and its return. 清理单据纪录: the documents of an earlier range of days leave
// the tables, and nothing the books, the stock or a customer holds moves; a return after it still
// takes back what its sale booked. A customer added in a deleted one's place: another customer,
// whose returns are of her own sales alone. A customer moved to another level: her sales keep the
// points they earned, her returns take them back as booked.
#include <algorithm>

#include "books_model/model/books_model.h"
#include "runtime/text/date_time.h"

namespace books_model {

bool BooksModel::ClearingApplicable(const Op& op) const {
  const int last = static_cast<int>(op.amount);
  if (op.other < 0 || last < op.other || last >= day_) return false;
  // The window clears one year's documents: the range is held to its start's year.
  const rt::DateTime first_day = RunFirstDay().DatePart();
  return first_day.AddDays(op.other).Year() == first_day.AddDays(last).Year();
}

bool BooksModel::DayCleared(int day) const {
  for (const auto& [first, last] : cleared_)
    if (day >= first && day <= last) return true;
  return false;
}

bool BooksModel::SaleCleared(int id) const {
  const SaleRecord* sale = Sale(id);
  return sale != nullptr && DayCleared(sale->day);
}

void BooksModel::RecordCustomerDocument(const Op& op) {
  const bool sales_document = op.kind == OpKind::kSale || op.kind == OpKind::kReturn ||
                              op.kind == OpKind::kKitSale || op.kind == OpKind::kKitReturn ||
                              op.kind == OpKind::kExecuteOrder;
  if (sales_document && op.customer >= 0) document_days_[op.customer].push_back(day_);
}

std::string BooksModel::AddedCustomerName(const ShopPlan& plan, const Op& op,
                                          const std::string& deleted_name) {
  if (op.setting == 1) return deleted_name;
  return plan.customers[static_cast<std::size_t>(op.customer)].name + "新" + std::to_string(op.id + 1);
}

std::string BooksModel::AddedCustomerNumber(const Op& op) {
  const std::string id = std::to_string(op.id + 1);
  return "66" + std::string(id.size() < 4 ? 4 - id.size() : 0, '0') + id;
}

bool BooksModel::AddCustomerRefused(const Op& op) const {
  if (op.setting != 1) return false;
  // Her detail accounts' voucher lines hold her name for good; the sales headers hold it too, but a
  // clearing takes those of its days.
  if (details_named_.contains(op.customer)) return true;
  const auto days = document_days_.find(op.customer);
  return days != document_days_.end() &&
         std::any_of(days->second.begin(), days->second.end(), [&](int day) { return !DayCleared(day); });
}

void BooksModel::ApplyAddCustomer(const Op& op) {
  if (AddCustomerRefused(op)) return;
  const int place = op.customer;
  // The deleted one's sales and orders stay hers: a customer of no place in the plan.
  const int gone = -10 - place;
  const std::string deleted_name = PartyName(0, place);
  for (auto& [id, sale] : sales_)
    if (sale.customer == place) sale.customer = gone;
  for (auto& [id, order] : orders_)
    if (order.customer == place) order.customer = gone;
  if (customer_names_.contains(deleted_name)) customer_names_[deleted_name] = gone;
  parties_deleted_.erase({0, place});
  const std::string name = AddedCustomerName(plan_, op, deleted_name);
  party_names_[{0, place}] = name;
  customer_names_[name] = place;
  cards_.erase(place);
  credit_.erase(place);
  points_.erase(place);
  document_days_.erase(place);
  details_named_.erase(place);
  levels_.erase(place);
}

int BooksModel::Level(int customer) const {
  const auto found = levels_.find(customer);
  return found == levels_.end() ? 0 : found->second;
}

}  // namespace books_model
