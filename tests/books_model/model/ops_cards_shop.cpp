// The program side of card money: a card opened and topped up through the card windows' routines,
// and checkout's boxes for card money and points on a sale to a customer.
#include "books_model/model/books_shop.h"
#include "core/money.h"
#include "documents/checkout/checkout_model.h"
#include "documents/doc_types.h"
#include "parties/stored_value_cards.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"

namespace books_model {

std::string ShopDriver::PlayCard(const Op& op) {
  const ShopPlan& plan = TheShop();
  const std::string number = PartyNumber(0, op.customer);
  // The operator at the till takes the money.
  context_.operator_name = plan.cashiers[static_cast<std::size_t>(op.cashier)];
  const tarvin::CustomerModule customers(context_);
  const tarvin::CardResult done =
      op.kind == OpKind::kOpenCard
          ? tarvin::CardOpen(
                customers,
                {number, "C" + number, PartyName(0, op.customer), "8888", rt::NumberToText(op.amount)},
                rt::Today())
          : tarvin::CardTopUp(customers, number, PartyName(0, op.customer), op.amount, rt::Today());
  if (done.outcome != tarvin::CardOutcome::kDone)
    return std::string(op.kind == OpKind::kOpenCard ? "开户" : "充值") + "失败：" +
           tarvin::CardMessageOf(done.outcome) + done.error;
  return {};
}

std::string ShopDriver::CheckoutRefusal(const Op& op, int type, double subtotal,
                                        const std::map<std::pair<int, int>, std::string>& query) const {
  if (op.card <= 1e-7 && op.points <= 1e-7) return {};
  const auto cell = [&](int row, int column) {
    const auto found = query.find({row, column});
    return found == query.end() ? std::string() : found->second;
  };
  // What checkout opens with for this customer, read from 查询表 as the window reads it.
  tarvin::CheckoutInputs inputs;
  inputs.mode = tarvin::DocumentMode::kSales;
  inputs.type = type;
  inputs.subtotal = subtotal;
  inputs.points_flag = cell(0, 11);
  inputs.card_balance = rt::TextToNumber(cell(1, 1));
  inputs.credit_used = rt::TextToNumber(cell(1, 7));
  inputs.points_value = rt::TextToNumber(cell(1, 9));
  inputs.credit_flag = cell(2, 7);
  inputs.credit_ceiling = rt::TextToNumber(cell(2, 9));
  const tarvin::CheckoutSetup setup = tarvin::SetUpCheckout(inputs);
  namespace box = tarvin::checkout_box;
  const auto takes = [&](int which, double amount) {
    return amount <= 1e-7 || (setup.open[static_cast<std::size_t>(which)] &&
                              amount <= setup.limits[static_cast<std::size_t>(which)] + 1e-7);
  };
  if (!takes(box::kPoints, op.points))
    return "结账：积分抵扣 " + rt::NumberToText(op.points) + "，可抵 " +
           rt::NumberToText(setup.limits[box::kPoints]);
  if (!takes(box::kCard, op.card))
    return "结账：储卡 " + rt::NumberToText(op.card) + "，可用 " + rt::NumberToText(setup.limits[box::kCard]);
  return {};
}

}  // namespace books_model
