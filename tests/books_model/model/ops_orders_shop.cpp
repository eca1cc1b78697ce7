// The program side of an order's deposit changed after it was taken: the order opened from the
// list by the cashier at the till, its deposit typed, 修改 (ModifyPendingDocument with the deposit
// kept in step, as the window's save does).
#include "books_model/model/books_shop.h"
#include "documents/doc_workflow.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"

namespace books_model {

std::string ShopDriver::ChangeDeposit(const Op& op) {
  const auto order = orders_.find(op.sale);
  const auto values = order_values_.find(op.sale);
  if (order == orders_.end() || values == order_values_.end()) return "没有该订单";
  const std::string cashier = TheShop().cashiers[static_cast<std::size_t>(op.cashier)];
  context_.operator_name = cashier;
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  const std::string drafts = rt::JoinPath(context_.sales_folder, "lszdt.edb");
  const std::optional<tarvin::StoredDraft> stored = tarvin::ReadDraft(drafts, password.View(), order->second);
  if (!stored) return "订单不能打开";
  tarvin::DraftValues typed = values->second;
  typed.header = stored->header;
  typed.deposit = op.amount;
  // The list shows the order under its customer's name now: a rename since reached it.
  typed.party = PartyName(0, order_customers_[op.sale]);
  // The order is listed, so its deposit may take an entry (the window's OrderDepositSync).
  const tarvin::DepositSync sync{Ledger("spdzd"),
                                 Ledger("cjdzd"),
                                 {rt::Today(), order->second, typed.party, cashier, op.amount},
                                 op.amount > 1e-7};
  const tarvin::DraftWrite written = tarvin::ModifyPendingDocument(
      drafts, password.View(), order->second, order->second, typed, stored->content, sync);
  if (written != tarvin::DraftWrite::kWritten)
    return "修改订单失败：" + std::to_string(static_cast<int>(written));
  values->second = typed;
  return {};
}

}  // namespace books_model
