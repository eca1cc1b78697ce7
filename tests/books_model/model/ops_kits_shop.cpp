// The program side of kits: the plan's kits made through the goods editor and the kit window, and
// a kit line as line entry makes it (the kit's composition from its record, its components
// expanded at the document warehouse's costs, the price typed), sold and brought back through
// checkout and the posting engine.
#include <gtest/gtest.h>

#include "books_model/model/books_shop.h"
#include "core/read_result.h"
#include "documents/doc_types.h"
#include "documents/line_arithmetic.h"
#include "documents/line_entry/kit_expand.h"
#include "documents/line_entry/line_cells.h"
#include "goods/goods_entry.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "support/stored_goods.h"

namespace books_model {

namespace col = tarvin::line_col;

std::string AddShopKits(tarvin::GoodsModule& goods) {
  const ShopPlan& plan = TheShop();
  for (const PlanKit& kit : plan.kits) {
    testing_support::StoreGoodsItem(goods,
                                    {.category = "服装", .code = kit.code, .name = kit.name, .kit = true});
    // The kit window's list: code*row*column*pieces*titles for each component.
    std::string list;
    for (const PlanKitPart& part : kit.parts) {
      if (!list.empty()) list += "^";
      list += plan.goods[static_cast<std::size_t>(part.goods)].code + "*" + std::to_string(part.row) + "*" +
              std::to_string(part.column) + "*" + rt::NumberToText(part.per_kit) + "*";
    }
    testing_support::ComposeKit(goods, kit.code, list);
    if (testing::Test::HasFailure()) return "套件 " + kit.name;
  }
  return {};
}

tarvin::DocLine ShopDriver::KitLineOf(const OpLine& entered, int type, int warehouse) const {
  const ShopPlan& plan = TheShop();
  const PlanKit& kit = plan.kits[static_cast<std::size_t>(entered.goods)];
  const std::string goods_table = rt::JoinPath(context_.goods_folder, "spkc.edb");
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  tarvin::DocLine line(col::kCount);
  {
    // What the lookup copies from the kit's record: its flags and its composition.
    rt::TableFile table;
    if (table.Open(goods_table, password.View()) && table.First() &&
        table.Find(rt::TableFilter().Equals("商品编号", rt::Value(kit.code)))) {
      line[col::kFlags] = table.ReadText("扩展方式");
      line[col::kStockQuantity] = table.ReadText("合计数量");
    }
  }
  FillEnteredCells(line, kit.code, kit.name, {entered.goods, 1, 1, entered.quantity, entered.price, -1});
  line[col::kCommission] = "0";
  // Line entry's ExpandKitLine: no 经手人, so no rates.
  const tarvin::KitSources sources{goods_table,
                                   context_.commission_folder,
                                   plan.warehouses[static_cast<std::size_t>(warehouse)].code,
                                   "",
                                   {}};
  tarvin::ReadResult read = tarvin::ReadResult::Loaded();
  const std::optional<tarvin::KitExpansion> expanded =
      tarvin::ExpandKitComponents(line[col::kStockQuantity], sources, password.View(), read);
  const tarvin::KitExpansion k = expanded.value_or(tarvin::KitExpansion{});
  line[col::kStockAmount] = k.stock_text;
  line[col::kBasePrice] = k.price;
  line[col::kBaseCost] = k.cost;
  line[col::kRate] = k.rate;
  line[col::kTotalAmount] = k.line_text;
  // The operator types the kit's price; it stands in for the list price too, as for plain goods
  // (the plan's goods carry none), so every 价格策略 sells the kit at it.
  line[col::kPrice] = rt::NumberToText(entered.price);
  line[col::kBasePrice] = line[col::kPrice];
  tarvin::RecomputeLine(line, col::kPrice, {tarvin::DocumentMode::kSales, type, PriceStrategy()});
  return line;
}

std::string ShopDriver::PlayKit(const Op& op) {
  std::vector<tarvin::DocLine> lines;
  if (op.kind == OpKind::kKitSale) {
    const int type = op.customer >= 0 ? tarvin::doc_type::kWholesale : tarvin::doc_type::kRetail;
    for (const OpLine& line : op.lines) lines.push_back(KitLineOf(line, type, op.warehouse));
    return PostLines(op, type, std::move(lines), op.customer);
  }
  if (op.sale < 0) {
    // Kits brought back as the customer hands them over, at the price typed.
    lines.push_back(KitLineOf(op.lines.front(), tarvin::doc_type::kCustomerReturn, op.warehouse));
    return PostLines(op, tarvin::doc_type::kCustomerReturn, std::move(lines), op.customer);
  }
  const auto sale = sales_.find(op.sale);
  if (sale == sales_.end() || sale->second.empty()) return "没有该套件销售单";
  // The kits are taken back into the warehouse they left, at the price they were sold for.
  const tarvin::DocLine& sold = sale->second.front();
  OpLine entered = op.lines.front();
  for (std::size_t k = 0; k < TheShop().kits.size(); ++k)
    if (TheShop().kits[k].code == sold[col::kGoodsCode]) entered.goods = static_cast<int>(k);
  entered.price = rt::TextToNumber(sold[col::kPrice]);
  lines.push_back(KitLineOf(entered, tarvin::doc_type::kCustomerReturn, op.warehouse));
  return PostLines(op, tarvin::doc_type::kCustomerReturn, std::move(lines), op.customer);
}

}  // namespace books_model
