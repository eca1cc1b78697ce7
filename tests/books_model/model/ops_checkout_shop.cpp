// The program side of an order executed at 结账 (the order opened from the list of orders in force,
// its lines as typed when it was taken, the deposit counted as paid by checkout, posted under the
// order's number), and
// of goods deleted and added again through the goods editor's routines.
#include "books_model/model/books_shop.h"
#include "documents/doc_types.h"
#include "goods/goods_changes.h"
#include "goods/goods_history.h"
#include "support/stored_goods.h"

namespace books_model {

std::string ShopDriver::ExecuteOrder(const Op& op) {
  if (!orders_.contains(op.sale)) return "没有该订单";
  std::vector<tarvin::DocLine> lines;
  // The order turns into a 商品批发 as it is executed; its lines were typed, and costed by line
  // entry, when it was taken, whatever has been bought or sold since.
  for (const OpLine& line : op.lines)
    lines.push_back(LineOf(op, line, tarvin::doc_type::kWholesale, op.warehouse, &order_stock_[op.sale]));
  return PostLines(op, tarvin::doc_type::kWholesale, std::move(lines), op.customer);
}

std::string ShopDriver::ChangeGoods(const Op& op) {
  const PlanGoods& item = TheShop().goods[static_cast<std::size_t>(op.setting)];
  tarvin::GoodsModule goods(context_);
  goods.GoodsModuleEntry(99, 0);
  std::string said;
  if (op.kind == OpKind::kDeleteGoods) {
    // A refusal is an answer too: whether the item is still kept is read afterwards.
    const tarvin::GoodsWriteResult deleted = tarvin::DeleteGoodsItem(goods, item.code);
    if (deleted.outcome != tarvin::GoodsWriteOutcome::kDone &&
        deleted.outcome != tarvin::GoodsWriteOutcome::kHeld &&
        deleted.outcome != tarvin::GoodsWriteOutcome::kHeldByKit)
      said = "商品录入 删除 " + item.name + "：" + deleted.refusal + deleted.table_error;
  } else {
    // The editor's 保存 of the item typed again as the shop first made it.
    const auto [entry, plan] = testing_support::GoodsEditorEntry({.category = "服装",
                                                                  .code = item.code,
                                                                  .name = item.name,
                                                                  .header = PlanGoodsHeader(item),
                                                                  .ticks = PlanGoodsTicks(item)});
    const tarvin::GoodsWriteResult added = tarvin::AddGoodsItem(goods, entry, plan);
    // Refused for the code its history holds: an answer, read afterwards as the item not kept.
    if (added.outcome != tarvin::GoodsWriteOutcome::kDone &&
        added.refusal != tarvin::GoodsCodeHistoryRefusal(item.code))
      said = "商品录入 保存 " + item.name + "：" + added.refusal + added.table_error;
  }
  goods.CloseAllTables();
  return said;
}

}  // namespace books_model
