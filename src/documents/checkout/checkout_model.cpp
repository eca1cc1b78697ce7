#include "documents/checkout/checkout_model.h"

#include <algorithm>
#include <cmath>

#include "core/money.h"

namespace tarvin {

namespace {

using namespace checkout_box;

constexpr double kTolerance = 1e-7;

bool IsZero(double value) { return std::abs(value) <= kTolerance; }
std::size_t Slot(int box) { return static_cast<std::size_t>(box); }

bool IsCustomerSale(int type) {
  return type == doc_type::kRetail || type == doc_type::kWholesale || type == doc_type::kCustomerOrder;
}

// Purchase and stock documents settle with a supplier.
bool IsSupplierDocument(int type) {
  return type == doc_type::kPurchase || type == doc_type::kPurchaseOrder || type == doc_type::kStockIn ||
         type == doc_type::kStockInReturn;
}

// One step of the default split: the tender takes what is left, up to its limit.
double TakeUpTo(double limit, double rest) { return limit - rest >= -kTolerance ? Cents(rest) : limit; }

}  // namespace

CheckoutSetup SetUpCheckout(const CheckoutInputs& in) {
  CheckoutSetup s;
  s.total = Cents(in.subtotal + in.freight);
  s.due = Cents(in.subtotal - in.deposit + in.freight);
  s.open = {false, true, true, true, true, false, true, false};

  const double available_credit = Cents(in.credit_ceiling - in.credit_used);
  // A balance stored with noise by an older build counts as its cent.
  s.limits[kPoints] = Cents(in.points_value);
  s.limits[kCard] = Cents(in.card_balance);
  s.limits[kCredit] = available_credit;
  s.limits[kGift] = in.rounding_limit;
  s.limits[kDeposit] = in.deposit;
  s.limits[kCash] = s.due;
  s.limits[kTotal] = s.total;

  const bool credit_allowed = in.credit_flag == "可";
  double credit_fill = 0;
  if (IsCustomerSale(in.type)) {
    s.open[kPoints] = in.points_flag == "可" && in.points_value > kTolerance;
    s.open[kCredit] = credit_allowed && available_credit > kTolerance;
    if (s.open[kCredit]) credit_fill = std::min(available_credit, s.due);
    s.open[kCard] = in.card_balance > kTolerance;
  } else if (in.type == doc_type::kCustomerReturn) {
    // A return's credit (抵扣挂账) comes off what the customer owes: it offsets the credit in use,
    // never more, so a customer who owes nothing is paid out and one who owes is not paid cash
    // while the debt stands.
    s.open[kPoints] = s.open[kCard] = false;
    // What its sales took in points comes back as points, as posting books it: shown, not typed.
    s.fixed[kPoints] = in.has_party && in.returned_points > kTolerance;
    s.limits[kPoints] = Cents(std::min(std::max(in.returned_points, 0.0), std::max(s.due, 0.0)));
    s.open[kCredit] = credit_allowed;
    const double owed = std::max(Cents(in.credit_used), 0.0);
    s.limits[kCredit] = owed;
    if (credit_allowed) credit_fill = std::min(owed, in.subtotal);
  } else {
    // Suppliers have no card or points; their credit is not capped.
    s.open[kPoints] = s.open[kCard] = false;
    s.blank[kPoints] = s.blank[kCard] = IsSupplierDocument(in.type);
    s.limits[kCredit] = s.due;
    credit_fill = s.due;
  }
  // A walk-in customer or supplier has no account, card or points to settle with.
  if (!in.has_party) {
    s.open[kPoints] = s.open[kCard] = s.open[kCredit] = false;
    credit_fill = 0;
  }
  for (int box = kPoints; box <= kTotal; ++box) {
    double& limit = s.limits[Slot(box)];
    if (box <= kCash && box != kDeposit && !s.open[Slot(box)] && !s.fixed[Slot(box)]) limit = 0;
    limit = std::max(limit, 0.0);
  }
  credit_fill = std::max(credit_fill, 0.0);

  s.values[kDeposit] = in.deposit;
  if (in.mode == DocumentMode::kSales) {
    double rest = std::max(s.due, 0.0);
    if (s.open[kPoints]) rest -= s.values[kPoints] = TakeUpTo(Cents(in.points_value), rest);
    if (s.fixed[kPoints]) rest -= s.values[kPoints] = s.limits[kPoints];
    if (s.open[kCard]) rest -= s.values[kCard] = TakeUpTo(Cents(in.card_balance), rest);
    if (s.open[kCredit]) s.values[kCredit] = TakeUpTo(credit_fill, rest);
  }
  s.values[kCash] = Cents(s.due - s.values[kPoints] - s.values[kCard] - s.values[kCredit] - s.values[kGift]);
  s.values[kTotal] = s.total;
  s.disabled =
      IsZero(s.due + in.deposit) && (in.type == doc_type::kRetail || in.type == doc_type::kWholesale ||
                                     in.type == doc_type::kCustomerReturn);
  return s;
}

int CheckoutPartnerOf(int box) {
  switch (box) {
    case kPoints:
    case kCard:
    case kCredit:
    case kGift:
      return kCash;
    case kCash:
      return kCredit;
    default:
      return 0;
  }
}

int CheckoutBoxAbove(int box) {
  switch (box) {
    case kCard:
      return kPoints;
    case kCredit:
      return kCard;
    case kGift:
      return kCredit;
    case kCash:
      return kGift;
    default:
      return 0;
  }
}

int CheckoutBoxBelow(int box) {
  switch (box) {
    case kPoints:
      return kCard;
    case kCard:
      return kCredit;
    case kCredit:
      return kGift;
    case kGift:
      return kCash;
    default:
      return 0;
  }
}

void CheckoutEditor::Select(int box) {
  if (CheckoutPartnerOf(box) == 0) return;
  current_ = box;
  partner_ = CheckoutPartnerOf(box);
}

CheckoutEditor::Result CheckoutEditor::Apply(double typed) {
  Result result;
  // A number that is no number (or no finite one) changes nothing.
  if (current_ == 0 || !std::isfinite(typed) || fixed_[Slot(current_)]) return result;
  double value = Cents(typed);
  const double cap = Cap(current_);
  if (value > cap) {
    value = cap;
    result.shown = value;
  }
  if (value < -kTolerance) return result;
  const double excess = TakeFromPartner(value);
  if (!IsZero(excess)) SpreadRemainder(excess);
  result.applied = true;
  return result;
}

double CheckoutEditor::Cap(int box) const {
  if (box == kCash || box == kDeposit) return Limit(box);
  // No tender pays out cash: a box takes at most what the boxes above it leave of the amount due
  // (the cash box's limit). Only a deposit above the total leaves cash below 0, as change.
  double room = Limit(kCash);
  for (int before = kPoints; before < box; ++before) room -= Value(before);
  return std::min(Limit(box), std::max(Cents(room), 0.0));
}

double CheckoutEditor::TakeFromPartner(double value) {
  const double both = Value(current_) + Value(partner_);
  At(current_) = value;
  if (value > both) {
    At(partner_) = 0;
    return Cents(value - both);
  }
  At(partner_) = Cents(both - value);
  if (Value(partner_) > Limit(partner_)) {
    const double over = Value(partner_) - Limit(partner_);
    At(partner_) = Limit(partner_);
    return -over;
  }
  return 0;
}

void CheckoutEditor::SpreadRemainder(double excess) {
  for (int box = kPoints; box <= kCash; ++box) {
    // The deposit is money already taken: it is never spread.
    if (box == current_ || box == partner_ || box == kDeposit || fixed_[Slot(box)]) continue;
    excess = AbsorbInBox(excess, box);
    if (IsZero(excess)) return;
  }
  At(kCash) = Cents(Value(kCash) - excess);
}

double CheckoutEditor::AbsorbInBox(double excess, int box) {
  const double left = Cents(Value(box) - excess);
  if (left < 0) {
    At(box) = 0;
    return -left;
  }
  At(box) = left < 0.009 ? 0 : left;
  if (Value(box) > Limit(box)) {
    const double over = Value(box) - Limit(box);
    At(box) = Limit(box);
    return -over;
  }
  return 0;
}

}  // namespace tarvin
