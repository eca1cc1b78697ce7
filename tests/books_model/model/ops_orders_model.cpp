// The model's rule of an order's deposit raised or lowered (修改) after it was taken.
#include <cmath>

#include "books_model/model/books_model.h"

namespace books_model {

bool BooksModel::DepositChangeApplicable(const Op& op) const {
  const OrderDeposit* order = Order(op.sale);
  return order != nullptr && !order->deleted && op.amount >= 0 && std::abs(op.amount - order->amount) > 1e-7;
}

void BooksModel::ApplyDepositChange(const Op& op) {
  // What the deposit moves by is money the cashier who changes it takes or gives back today; the
  // entries of whoever took it before stay theirs, on their days.
  OrderDeposit& order = orders_[op.sale];
  Take(op.cashier, day_, ModelCents(op.amount - order.amount));
  order.amount = op.amount;
}

}  // namespace books_model
