#pragma once
// Goods items and kits stored as the goods windows store them, for test programs that link the
// goods and stock libraries: the goods editor's 保存 (AddGoodsItem), the stock sheet's 保存 of the
// first warehouse (SaveStockSheet) and the kit window's 保存 (KitComposer). Header only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text_grid.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "goods/matrix_text.h"
#include "goods/navigator_list.h"
#include "goods/parameter_heads.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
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

// The heads the goods editor's tree stores for "rows&columns" ("红!蓝&S!M": each row item takes
// every column item, at positions 1 … n): 表头 "红!蓝&1!2" and 内容 "S!M! &S!M! &!! ". Empty texts
// for a header without both halves.
inline tarvin::HeadTexts EditorHeadTexts(const std::string& rows_and_columns) {
  const std::vector<std::string> halves = rt::Split(rows_and_columns, "&");
  if (halves.size() != 2) return {};
  const std::vector<std::string> columns = rt::Split(halves[1], "!");
  tarvin::HeadNodes nodes;
  for (const std::string& row : rt::Split(halves[0], "!")) {
    nodes.push_back({row, 1, static_cast<int>(nodes.size()) + 1});
    for (std::size_t c = 0; c < columns.size(); ++c)
      nodes.push_back({columns[c], 2, static_cast<int>(c) + 1});
  }
  std::vector<std::string> positions;
  for (std::size_t c = 1; c <= columns.size(); ++c) positions.push_back(std::to_string(c));
  return tarvin::BuildHeadContentText(nodes, positions);
}

// The fields 表头 and 内容 of EditorHeadTexts added to a goods record's fields.
inline std::vector<std::pair<std::string, std::string>> WithHeads(
    std::vector<std::pair<std::string, std::string>> fields, const std::string& rows_and_columns) {
  const tarvin::HeadTexts texts = EditorHeadTexts(rows_and_columns);
  fields.emplace_back("表头", texts.row_items + "&" + texts.column_items);
  fields.emplace_back("内容", texts.content);
  return fields;
}

// Adds the item through the goods editor's routine, then types its cells into the stock sheet of the
// module's first warehouse and saves it. The module is entered (its tables open, a warehouse made).
// The entry and cell plan the goods editor's 保存 hands AddGoodsItem for the item.
inline std::pair<tarvin::GoodsEntry, tarvin::CellFieldPlan> GoodsEditorEntry(const StoredGoodsItem& item) {
  tarvin::GoodsEntry entry{.category = item.category,
                           .code = item.code,
                           .name = item.name,
                           .quick_code = item.quick,
                           .units = item.units,
                           .header = "&"};
  tarvin::CellFieldPlan plan{.kit = item.kit, .plain = item.header.empty()};
  if (!item.header.empty()) {
    const tarvin::HeadTexts texts = EditorHeadTexts(item.header);
    EXPECT_FALSE(texts.content.empty()) << item.header;
    entry.header = texts.row_items + "&" + texts.column_items;
    entry.content = texts.content;
    plan.ticks = item.ticks;
    plan.ticks[0] = true;
    plan.blank = tarvin::EmptyMatrixLike(texts.content);
  }
  const int unit_rows = static_cast<int>(rt::Split(item.units, "&").size());
  entry.flags = tarvin::BuildExtensionFlags(plan.ticks, unit_rows, item.stop_sale, item.kit);
  return {entry, plan};
}

inline void StoreGoodsItem(tarvin::GoodsModule& goods, const StoredGoodsItem& item) {
  const auto [entry, plan] = GoodsEditorEntry(item);
  ASSERT_FALSE(!item.header.empty() && entry.content.empty()) << item.header;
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

// The kit window's composer over its own grids with the stored kit `code` opened, as a click on its
// row of the kit list does; `work` composes and saves. The grids go with it.
inline void WithOpenKit(tarvin::GoodsModule& goods, const std::string& code,
                        const std::function<void(tarvin::KitComposer&, const tarvin::KitGrids&)>& work) {
  tarvin::KitGrids grids{rt::CreateGrid(), rt::CreateGrid(), rt::CreateGrid(), rt::CreateGrid()};
  tarvin::KitComposer composer(goods, grids);
  composer.InitGrids();
  int list_row = 0;
  if (composer.LoadKitList())
    for (int row = 1; row < rt::GridRowCount(grids.list) && list_row == 0; ++row)
      if (rt::GridCellText(grids.list, row, tarvin::kit_list_column::kCode) == code) list_row = row;
  EXPECT_NE(list_row, 0) << code << " is no kit of the list";
  if (list_row != 0) {
    composer.OpenKit(list_row);
    work(composer, grids);
  }
  for (const rt::GridHandle grid : {grids.list, grids.edit, grids.quantity, grids.preview})
    rt::DestroyGrid(grid);
}

// Composes the stored kit `code` in the kit window's composer and saves it (保存): `list` its
// components ("C1*1*1*2*": code, row, column, pieces, titles; pieces joined by "^"), after the
// components it had when `replace` (each row's 删除行). The goods editor gives a kit no heads, so
// the list is a plain kit's.
inline void ComposeKit(tarvin::GoodsModule& goods, const std::string& code, const std::string& list,
                       bool replace = false) {
  WithOpenKit(goods, code, [&](tarvin::KitComposer& composer, const tarvin::KitGrids& grids) {
    while (replace && rt::GridRowCount(grids.edit) > 1) composer.DeleteKitRow(1);
    composer.LoadKitComponents(list);
    EXPECT_EQ(composer.SaveKitList().text, "保存成功！") << code;
  });
}

// Composes cell (row, column) of the stored matrix kit `code` (an older build's: see ComposeKit) in
// the kit window's composer (the preview's cell chosen, its components `list` as for ComposeKit,
// 添加 into the cell) and saves the kit (保存).
inline void ComposeKitCell(tarvin::GoodsModule& goods, const std::string& code, int row, int column,
                           const std::string& list) {
  WithOpenKit(goods, code, [&](tarvin::KitComposer& composer, const tarvin::KitGrids& grids) {
    ASSERT_TRUE(composer.OpenKitIsMatrix()) << code;
    rt::GridMoveCursor(grids.preview, row, column);
    composer.LoadKitComponents(list);
    EXPECT_EQ(composer.ComposeKitCell(row, column).text, "") << code;
    EXPECT_EQ(composer.SaveKitMatrix().text, "保存成功") << code;
  });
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

// A goods record a test names field by field (分类 … 内容, and 合计数量 … 图片 and the warehouses'
// K<code>数量 and K<code>金额 as stored texts), stored as the windows store one: the goods editor's
// 保存 (AddGoodsItem) for the record, the stock sheet's 保存 of each warehouse whose figures are
// named for its cells, the kit window's 保存 for a kit's composition. Omitted, 扩展方式 is a plain
// item's, 单位 "件" and 表头 a plain item's "&". A test fails when the fields name a shape the
// editor never stores (flags it does not build, heads that are not its tree) or a text the writers
// store otherwise (a total that is not the warehouses' sum, a quantity of a warehouse not named):
// such a record is a damaged or older one, and its test says so by writing it by hand.
using GoodsFieldTexts = std::vector<std::pair<std::string, std::string>>;

namespace stored_goods_detail {

inline const std::string* Given(const GoodsFieldTexts& fields, std::string_view name) {
  for (const auto& [field, text] : fields)
    if (field == name) return &text;
  return nullptr;
}
inline std::string GivenOr(const GoodsFieldTexts& fields, std::string_view name, std::string fallback) {
  const std::string* text = Given(fields, name);
  return text != nullptr ? *text : fallback;
}

// A stored text typed into a column of the loaded sheet: a matrix text cell by cell (cell (i, j) on
// row 2 + i × Cn + j; its totals are the sheet's own), one figure into the first data row.
inline void TypeSheetColumn(rt::GridHandle sheet, int column, const std::string& text,
                            const tarvin::MatrixCounts& counts) {
  const int rows = static_cast<int>(rt::TextToNumber(counts.row_items));
  const int columns = static_cast<int>(rt::TextToNumber(counts.column_items));
  if (text.find('&') == std::string::npos || rows < 1 || columns < 1) {
    rt::GridSetCellText(sheet, 2, column, text);
    return;
  }
  const tarvin::TextGrid cells = tarvin::SplitText2D(text, "&", "!", rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      rt::GridSetCellText(sheet, 2 + i * columns + j, column,
                          cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
}

}  // namespace stored_goods_detail

// The stock sheet of warehouse `index` (1-based) loaded for the item, texts typed into its columns
// (tarvin::matrix_column; a matrix text cell by cell) and saved as its 保存 does.
inline void SaveStockSheetCells(tarvin::GoodsModule& goods, const std::string& code, int index,
                                const std::vector<std::pair<int, std::string>>& typed) {
  int record = 0;
  std::string flags;
  const auto find = [&](rt::TableFile& view) {
    for (bool more = view.First(); more && record == 0; more = view.Next())
      if (view.ReadText("商品编号") == code) {
        record = view.RecordNumber();
        flags = view.ReadText("扩展方式");
      }
  };
  rt::TableFile* view = goods.CurrentTable(goods.TableSet().view);
  ASSERT_NE(view, nullptr);
  find(*view);
  if (record == 0) {
    // Another listing since: the navigator lists the item's category before its sheet opens.
    std::string category;
    if (rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods); table != nullptr)
      for (bool more = table->First(); more; more = table->Next())
        if (table->ReadText("商品编号") == code) category = table->ReadText("分类");
    const rt::GridHandle list = rt::CreateGrid();
    const bool listed = tarvin::ShowGoodsOfCategory(goods, list, category);
    rt::DestroyGrid(list);
    ASSERT_TRUE(listed) << code;
    view = goods.CurrentTable(goods.TableSet().view);
    ASSERT_NE(view, nullptr);
    find(*view);
  }
  ASSERT_NE(record, 0) << code << " has no view record";
  const rt::GridHandle sheet = rt::CreateGrid();
  tarvin::BuildSheetGridHeader(sheet, goods.Context().axis_captions.vertical,
                               goods.Context().axis_captions.horizontal);
  const tarvin::GoodsMatrixLoad load = tarvin::LoadGoodsMatrix(goods, *view, record, sheet, false, index);
  namespace mc = tarvin::matrix_column;
  tarvin::ArmSheetFormulas(sheet, mc::kQuantity);
  for (const auto& [column, text] : typed)
    stored_goods_detail::TypeSheetColumn(sheet, column, text, load.counts);
  const auto refusal = tarvin::ReadSheetFigures(sheet, tarvin::ExtensionFlags::Parse(flags));
  const tarvin::SheetSaveResult saved =
      refusal ? tarvin::SheetSaveResult{} : tarvin::SaveStockSheet(goods, {sheet, index, load.counts, code});
  rt::DestroyGrid(sheet);
  ASSERT_FALSE(refusal) << code << ": " << refusal->message;
  ASSERT_EQ(saved.outcome, tarvin::SheetSaveOutcome::kSaved)
      << code << ": " << tarvin::SheetSaveMessages(saved).front().text << saved.engine_error;
}

namespace stored_goods_detail {

// The goods record of the code, every field by name as text.
inline GoodsFieldTexts StoredGoodsFields(tarvin::GoodsModule& goods, const std::string& code) {
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  GoodsFieldTexts stored;
  if (table == nullptr) return stored;
  for (bool more = table->First(); more; more = table->Next()) {
    if (table->ReadText("商品编号") != code) continue;
    for (int f = 1; f <= table->FieldCount(); ++f)
      stored.emplace_back(table->FieldName(f), table->ReadText(rt::FieldRef(f)));
    break;
  }
  return stored;
}

}  // namespace stored_goods_detail

inline void StoreGoodsFields(tarvin::GoodsModule& goods, const GoodsFieldTexts& fields) {
  namespace sd = stored_goods_detail;
  namespace mc = tarvin::matrix_column;
  const std::string units = sd::GivenOr(fields, "单位", "件");
  const int unit_rows = static_cast<int>(rt::Split(units, "&").size());
  const std::string flags =
      sd::GivenOr(fields, "扩展方式", tarvin::BuildExtensionFlags({}, unit_rows, false, false));
  const tarvin::ExtensionFlags parsed = tarvin::ExtensionFlags::Parse(flags);
  const tarvin::RangeTicks ticks = tarvin::LoadRangeTicks(flags);
  const bool kit = parsed.IsKit();
  const std::string code = sd::GivenOr(fields, "商品编号", "");
  ASSERT_EQ(flags, tarvin::BuildExtensionFlags(ticks, unit_rows, parsed.Flag(7) == '1', kit))
      << code << ": the goods editor stores no 扩展方式 " << flags;
  ASSERT_FALSE(kit && ticks[0]) << code << ": the goods editor clears a kit's 数量 tick";
  tarvin::GoodsEntry entry{.category = sd::GivenOr(fields, "分类", ""),
                           .code = code,
                           .name = sd::GivenOr(fields, "商品名称", ""),
                           .quick_code = sd::GivenOr(fields, "助记码", ""),
                           .upper_limit = sd::GivenOr(fields, "库存上限", ""),
                           .lower_limit = sd::GivenOr(fields, "库存下限", ""),
                           .flags = flags,
                           .units = units,
                           .header = sd::GivenOr(fields, "表头", "&"),
                           .content = sd::GivenOr(fields, "内容", "")};
  const bool heads = entry.header != "&";
  ASSERT_FALSE(ticks[0] && !heads) << code << ": 数量 without heads is refused by the goods editor";
  if (heads) {
    // The heads as the editor's tree builds them over the quantity grid's column positions.
    const std::vector<std::string> halves = rt::Split(entry.header, "&");
    ASSERT_EQ(halves.size(), 2u) << code << ": 表头 " << entry.header;
    const tarvin::HeadTexts texts = tarvin::BuildHeadContentText(
        tarvin::BuildParameterTree(entry.header, entry.content), rt::Split(halves[1], "!"));
    ASSERT_EQ(texts.row_items + "&" + texts.column_items + "|" + texts.content,
              entry.header + "|" + entry.content)
        << code << ": the goods editor's tree stores no such 表头 and 内容";
  }
  const tarvin::CellFieldPlan plan{.ticks = ticks,
                                   .kit = kit,
                                   .plain = !heads,
                                   .blank = heads ? tarvin::EmptyMatrixLike(entry.content) : std::string()};
  const tarvin::GoodsWriteResult added = tarvin::AddGoodsItem(goods, entry, plan);
  ASSERT_EQ(added.outcome, tarvin::GoodsWriteOutcome::kDone) << code << ": " << added.table_error;

  // The cell texts the editor left otherwise: a kit's composition from the kit window, the rest
  // from the stock sheet of each warehouse that holds a named figure.
  const GoodsFieldTexts stored = sd::StoredGoodsFields(goods, code);
  const auto differs = [&](std::string_view name) {
    const std::string* text = sd::Given(fields, name);
    return text != nullptr && *text != sd::GivenOr(stored, name, "");
  };
  if (kit) {
    if (differs("合计数量")) ComposeKit(goods, code, *sd::Given(fields, "合计数量"));
  } else {
    std::vector<std::pair<int, std::string>> shared;
    for (const auto& [name, column] : {std::pair<const char*, int>{"价格", mc::kPrice},
                                       {"总条码", mc::kArticleCode},
                                       {"图片", mc::kDetailText}})
      if (differs(name)) shared.emplace_back(column, *sd::Given(fields, name));
    const tarvin::WarehouseList& warehouses = goods.Warehouses();
    bool saved = false;
    for (std::size_t w = 0; w < warehouses.size(); ++w) {
      const std::string quantity = "K" + warehouses[w].code + "数量";
      const std::string amount = "K" + warehouses[w].code + "金额";
      if (!differs(quantity) && !differs(amount)) continue;
      std::vector<std::pair<int, std::string>> typed = shared;
      if (differs(quantity)) typed.emplace_back(mc::kQuantity, *sd::Given(fields, quantity));
      if (differs(amount)) typed.emplace_back(mc::kAmount, *sd::Given(fields, amount));
      SaveStockSheetCells(goods, code, static_cast<int>(w) + 1, typed);
      saved = true;
    }
    if (!saved && !shared.empty() && !warehouses.empty() && !warehouses.front().code.empty())
      SaveStockSheetCells(goods, code, 1, shared);
  }
  // Every named text as the writers stored it.
  const GoodsFieldTexts written = sd::StoredGoodsFields(goods, code);
  for (const auto& [name, text] : fields) {
    const std::string* now = sd::Given(written, name);
    ASSERT_NE(now, nullptr) << code << ": the goods table has no field " << name;
    EXPECT_EQ(*now, text) << code << ": the windows store " << name << " otherwise";
  }
}

}  // namespace testing_support
