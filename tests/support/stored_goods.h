#pragma once
// Goods items and kits stored as the goods windows store them, for test programs that link the
// goods and stock libraries: the goods editor's 保存 (AddGoodsItem), the stock sheet's 保存 of the
// first warehouse (SaveStockSheet) and the kit window's 保存 (KitComposer). Header only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "goods/matrix_text.h"
#include "goods/parameter_heads.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "stock/goods_matrix.h"
#include "stock/kit_composer.h"
#include "stock/stock_sheet.h"

namespace testing_support {

// One cell of the stock sheet as typed (row by row through the matrix; a plain item has one).
struct StoredGoodsCell {
  std::string quantity;
  std::string amount;
  std::string price;
  std::string article_code;
};

// What the goods editor is given: with a header "rows&columns" ("红!蓝&S!M": each row item takes
// every column item) a matrix of those cells with `ticks` (数量 always), else a plain item. Units
// as the editor's unit rows store them ("双" or "双!1&箱!10").
struct StoredGoodsItem {
  std::string category;
  std::string code;
  std::string name;
  std::string header;
  tarvin::RangeTicks ticks{};
  std::string units = "件";
  std::string quick;
  bool stop_sale = false;
  bool kit = false;
  std::vector<StoredGoodsCell> cells;  // typed into the stock sheet and saved; none: no sheet save
};

// Adds the item through the goods editor's routine, then types its cells into the stock sheet of the
// module's first warehouse and saves it. The module is entered (its tables open, a warehouse made).
inline void StoreGoodsItem(tarvin::GoodsModule& goods, const StoredGoodsItem& item) {
  tarvin::GoodsEntry entry{.category = item.category,
                           .code = item.code,
                           .name = item.name,
                           .quick_code = item.quick,
                           .units = item.units,
                           .header = "&"};
  tarvin::CellFieldPlan plan{.kit = item.kit, .plain = item.header.empty()};
  if (!item.header.empty()) {
    const std::vector<std::string> halves = rt::Split(item.header, "&");
    ASSERT_EQ(halves.size(), 2u) << item.header;
    const std::vector<std::string> columns = rt::Split(halves[1], "!");
    tarvin::HeadNodes nodes;
    for (const std::string& row : rt::Split(halves[0], "!")) {
      nodes.push_back({row, 1, static_cast<int>(nodes.size()) + 1});
      for (std::size_t c = 0; c < columns.size(); ++c)
        nodes.push_back({columns[c], 2, static_cast<int>(c) + 1});
    }
    std::vector<std::string> positions;
    for (std::size_t c = 1; c <= columns.size(); ++c) positions.push_back(std::to_string(c));
    const tarvin::HeadTexts texts = tarvin::BuildHeadContentText(nodes, positions);
    entry.header = texts.row_items + "&" + texts.column_items;
    entry.content = texts.content;
    plan.ticks = item.ticks;
    plan.ticks[0] = true;
    plan.blank = tarvin::EmptyMatrixLike(texts.content);
  }
  const int unit_rows = static_cast<int>(rt::Split(item.units, "&").size());
  entry.flags = tarvin::BuildExtensionFlags(plan.ticks, unit_rows, item.stop_sale, item.kit);
  const tarvin::GoodsWriteResult added = tarvin::AddGoodsItem(goods, entry, plan);
  ASSERT_EQ(added.outcome, tarvin::GoodsWriteOutcome::kDone) << item.code << ": " << added.table_error;
  if (item.cells.empty()) return;
  // The stock sheet of the new item (the last view record), its cells typed and saved.
  rt::TableFile* view = goods.CurrentTable(goods.TableSet().view);
  ASSERT_NE(view, nullptr);
  const rt::GridHandle sheet = rt::CreateGrid();
  rt::GridSetColumnCount(sheet, tarvin::kMatrixGridColumns);
  rt::GridSetRowCount(sheet, 2);
  rt::GridSetFixedRows(sheet, 2);
  tarvin::BuildSheetGridHeader(sheet, goods.Context().axis_captions.vertical,
                               goods.Context().axis_captions.horizontal);
  const tarvin::GoodsMatrixLoad load = tarvin::LoadGoodsMatrix(goods, *view, view->Count(), sheet, false, 1);
  namespace mc = tarvin::matrix_column;
  // As the sheet arms its totals before an edit of a quantity or an amount.
  for (const StoredGoodsCell& cell : item.cells)
    if (!cell.quantity.empty() || !cell.amount.empty()) tarvin::ArmSheetFormulas(sheet, mc::kQuantity);
  int row = 2;
  for (const StoredGoodsCell& cell : item.cells) {
    if (!cell.quantity.empty()) rt::GridSetCellText(sheet, row, mc::kQuantity, cell.quantity);
    if (!cell.amount.empty()) rt::GridSetCellText(sheet, row, mc::kAmount, cell.amount);
    if (!cell.price.empty()) rt::GridSetCellText(sheet, row, mc::kPrice, cell.price);
    if (!cell.article_code.empty()) rt::GridSetCellText(sheet, row, mc::kArticleCode, cell.article_code);
    ++row;
  }
  const auto refusal = tarvin::ReadSheetFigures(sheet, tarvin::ExtensionFlags::Parse(entry.flags));
  const tarvin::SheetSaveResult saved =
      refusal ? tarvin::SheetSaveResult{} : tarvin::SaveStockSheet(goods, {sheet, 1, load.counts, item.code});
  rt::DestroyGrid(sheet);
  ASSERT_FALSE(refusal) << refusal->message;
  ASSERT_EQ(saved.outcome, tarvin::SheetSaveOutcome::kSaved)
      << tarvin::SheetSaveMessages(saved).front().text << saved.engine_error;
}

// Composes the stored kit `code` in the kit window's composer and saves it (保存): `list` its
// components ("C1*1*1*2*": code, row, column, pieces, titles; pieces joined by "^"), after the
// components it had when `replace` (each row's 删除行). The goods editor gives a kit no heads, so
// the list is a plain kit's.
inline void ComposeKit(tarvin::GoodsModule& goods, const std::string& code, const std::string& list,
                       bool replace = false) {
  tarvin::KitGrids grids{rt::CreateGrid(), rt::CreateGrid(), rt::CreateGrid(), rt::CreateGrid()};
  tarvin::KitComposer composer(goods, grids);
  composer.InitGrids();
  ASSERT_TRUE(composer.LoadKitList());
  int list_row = 0;
  for (int row = 1; row < rt::GridRowCount(grids.list) && list_row == 0; ++row)
    for (int column = 0; column < rt::GridColumnCount(grids.list); ++column)
      if (rt::GridCellText(grids.list, row, column) == code) list_row = row;
  ASSERT_NE(list_row, 0) << code << " is no kit of the list";
  composer.OpenKit(list_row);
  while (replace && rt::GridRowCount(grids.edit) > 1) composer.DeleteKitRow(1);
  composer.LoadKitComponents(list);
  const tarvin::KitMessage message = composer.SaveKitList();
  for (const rt::GridHandle grid : {grids.list, grids.edit, grids.quantity, grids.preview})
    rt::DestroyGrid(grid);
  EXPECT_EQ(message.text, "保存成功！") << code;
}

// 商品录入's 修改 of the stored plain item `code`: what the editor loaded, changed by `change`, is
// written by the editor's routine and must go through.
inline void ModifyPlainGoodsItem(tarvin::GoodsModule& goods, const std::string& code,
                                 const std::function<void(tarvin::GoodsEntry&)>& change) {
  goods.GoodsModuleEntry(99, 0);
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(tarvin::FindGoodsByCode(*table, code), 0) << code;
  const tarvin::GoodsEntry loaded = tarvin::ReadGoodsEntry(*table);
  tarvin::GoodsEntry entry = loaded;
  change(entry);
  const tarvin::GoodsWriteResult rewritten =
      tarvin::RewriteGoodsItem(goods, code, loaded, entry, {.plain = true});
  ASSERT_EQ(rewritten.outcome, tarvin::GoodsWriteOutcome::kDone) << rt::GbkToUtf8(rewritten.table_error);
}

}  // namespace testing_support
