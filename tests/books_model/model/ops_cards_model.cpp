// The model's rules of card money (储值金) and of points and card money paid at checkout.
#include <cmath>

#include "books_model/model/books_model.h"

namespace books_model {

double BooksModel::Card(int customer) const {
  const auto found = cards_.find(customer);
  return found == cards_.end() ? 0 : found->second;
}

double BooksModel::PointsCash(int customer) const {
  // A level no longer collecting points (可否积分 否) closes checkout's points box.
  if (!CollectsPoints(customer)) return 0;
  // Down to the cent: points pay no more than they are worth.
  return ModelCents(std::floor(Points(customer) / plan_.points_step * plan_.points_cash * 100 + 1e-6) / 100);
}

bool BooksModel::CardApplicable(const Op& op) const {
  constexpr double kCardTiny = 1e-7;
  switch (op.kind) {
    case OpKind::kOpenCard:
      return op.customer >= 0 && !HasCard(op.customer) && op.amount > kCardTiny;
    case OpKind::kTopUp:
      return op.customer >= 0 && HasCard(op.customer) && op.amount > kCardTiny;
    case OpKind::kSale:
    case OpKind::kKitSale: {
      if (op.card < -kCardTiny || op.points < -kCardTiny) return false;
      if (op.card <= kCardTiny && op.points <= kCardTiny) return true;
      // Card money and points pay only for a customer, as far as they go and the sale comes to.
      double amount = 0;
      for (const OpLine& line : op.lines)
        amount = ModelCents(amount + ModelCents(line.quantity * line.price));
      return op.customer >= 0 && op.card <= Card(op.customer) + kCardTiny &&
             op.points <= PointsCash(op.customer) + kCardTiny && op.card + op.points <= amount + kCardTiny;
    }
    default:
      return false;
  }
}

void BooksModel::ApplyCard(const Op& op) {
  // The money paid in is cash the cashier takes; the card holds it for the customer.
  cards_[op.customer] = ModelCents(Card(op.customer) + op.amount);
  cash_ = ModelCents(cash_ + op.amount);
  Take(op.cashier, day_, op.amount);
}

}  // namespace books_model
