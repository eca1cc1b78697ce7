// 清理单据纪录 between sales and their returns: the documents of an earlier range of days leave the
// tables, and nothing the books, the stock or a customer holds moves. A return after it still takes
// back what its sale booked, whatever the clearing took.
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

bool BooksModel::SaleCleared(int id) const {
  const SaleRecord* sale = Sale(id);
  if (sale == nullptr) return false;
  for (const auto& [first, last] : cleared_)
    if (sale->day >= first && sale->day <= last) return true;
  return false;
}

}  // namespace books_model
