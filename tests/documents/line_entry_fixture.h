#pragma once
// The document window over a shop with goods: a category tree (服装 with 男士服装 and 男士服装2, 鞋帽),
// goods of each matrix kind, a stopped goods item and a kit, and the goods table's stock pairs of the
// three warehouses. OpenEntry(mode) opens the document window, applies a type with the main
// warehouse, and opens the line-entry window over it without its modal loop.
#include <memory>
#include <stdexcept>
#include <string>

#include "core/table_schema.h"
#include "documents/line_entry/line_entry_window.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "support/stored_categories.h"
#include "support/stored_goods.h"
#include "window_fixture.h"

namespace documents_test {

using GoodsFields = std::vector<std::pair<std::string, std::string>>;

class LineEntryFixture : public WindowFixture {
 protected:
  LineEntryFixture() {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "", &error)) << error;
    std::vector<rt::FieldDesc> fields = tarvin::BuildGoodsFieldList();
    EXPECT_TRUE(tarvin::AddStockColumnPairs(fields, {"401", "402", "403"}));
    EXPECT_TRUE(tarvin::CreateGoodsTable(GoodsTable(), "", fields));
    // The categories as the category editor saves its tree, each with the first code free among
    // its siblings.
    testing_support::StoreCategoryRows(
        rt::JoinPath(context.goods_folder, "spxl.edb"), "",
        {{"服装", 1, {}}, {"男士服装", 2, {}}, {"男士服装2", 2, {}}, {"鞋帽", 1, {}}});
    // The goods as the goods editor saves them.
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsItem(goods, {.category = "服装\\男士服装", .code = "A001", .name = "衬衫"});
    testing_support::StoreGoodsItem(
        goods, {.category = "服装\\男士服装", .code = "A002", .name = "停售衬衫", .stop_sale = true});
    testing_support::StoreGoodsItem(
        goods, {.category = "服装\\男士服装", .code = "T001", .name = "套装", .kit = true});
    testing_support::StoreGoodsItem(goods, {.category = "服装\\男士服装2", .code = "B001", .name = "西裤"});
    testing_support::StoreGoodsItem(goods, {.category = "鞋帽", .code = "C001", .name = "皮鞋"});
  }

  static constexpr const char* kPlain = "0|0|0|0|0|0|0|0";
  static constexpr const char* kStopped = "0|0|0|0|0|0|1|0";
  static constexpr const char* kKit = "0|0|0|0|0|0|0|1";

  std::string GoodsTable() const { return rt::JoinPath(context.goods_folder, "spkc.edb"); }
  std::string Zovo(tarvin::DocumentMode mode) const {
    return rt::JoinPath(mode == tarvin::DocumentMode::kSales ? context.sales_folder : context.purchase_folder,
                        "zovo.ini");
  }

  // A goods record with these fields as the goods windows store it: the goods editor's 保存, then
  // the stock sheet's or the kit window's for its named cell texts (StoreGoodsFields).
  void AddGoods(const GoodsFields& fields) {
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsFields(goods, fields);
  }

  // A goods record written by hand, field by field: only for a record no window writes that a test
  // stands for (an older build's or a damaged one), which the test names where it calls this.
  void AddCraftedGoods(const GoodsFields& fields) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(GoodsTable(), ""));
    ASSERT_TRUE(table.AppendBlank());
    std::vector<rt::FieldValue> values;
    for (const auto& [name, text] : fields) values.emplace_back(rt::FieldRef(name), rt::Value(text));
    ASSERT_TRUE(table.Write(values)) << rt::TableLastError();
  }

  // The document window in `mode` on its first type with the main warehouse, a draft stored as
  // opening line entry stores it, and the line-entry window made and shown over it.
  // `type_index` chooses another type of the area first (a transfer or an overflow gets the second
  // warehouse as its counterpart).
  tarvin::LineEntryWindow& OpenEntry(tarvin::DocumentMode mode, int type_index = -1) {
    tarvin::LineEntryWindow* const opened = TryOpenEntry(mode, type_index);
    EXPECT_NE(opened, nullptr);
    // Thrown, the test fails here, instead of going on with a window that is not there.
    if (opened == nullptr) throw std::runtime_error("line entry did not open");
    return *opened;
  }
  // The same, or nothing when the document window opened no line entry (a box said why): what a
  // sweep that damages the tables it reads expects of some runs.
  tarvin::LineEntryWindow* TryOpenEntry(tarvin::DocumentMode mode, int type_index = -1) {
    tarvin::DocumentWindow& w = Open(mode);
    if (type_index >= 0) ChooseType(type_index);
    ChooseWarehouse(w);
    w.SetHeaderCell(1, 1, "二号仓");
    State().choice.SetCounterpart("402");
    documents->Hooks().open_line_entry = [this](tarvin::DocumentWindow& document) {
      entry = std::make_unique<tarvin::LineEntryWindow>(*documents, document);
      EXPECT_TRUE(entry->Create());
      entry->明细窗体.Show();
      rt::test::ProcessPendingEvents();
    };
    w.OpenLineEntry();
    return entry.get();
  }

  void ChooseWarehouse(tarvin::DocumentWindow& w) {
    w.SetHeaderCell(2, 1, "主仓库");
    State().choice.SetWarehouse("401");
  }

  // The texts of one column of the navigator's body.
  std::vector<std::string> Navigator(int column = 1) const {
    std::vector<std::string> texts;
    const rt::GridHandle g = entry->明细导航表.Grid();
    for (int r = 1; r < rt::GridRowCount(g); ++r) texts.push_back(rt::GridCellText(g, r, column));
    return texts;
  }

  // Selects a tree item by its path, as a click does.
  void ChooseCategory(const std::string& path) {
    for (int item = 0; item < entry->明细分类框.Count(); ++item)
      if (entry->明细分类框.ItemPath(item, "\\") == path) {
        ASSERT_TRUE(rt::test::ChooseTreeItem(entry->明细分类框.Handle(), item));
        return;
      }
    FAIL() << "no category";
  }

  // Types the text into 综合框 in the quick-search mode and presses Enter.
  void LookupInBox(int mode, const std::string& text) {
    entry->ShowQuickSearch(mode);
    entry->综合框.SetText(text);
    entry->DispatchQuickLookup(13);
  }
  // Puts the navigator's cursor on the goods and adds it, as Enter there does.
  void AddFromNavigator(const std::string& code) {
    const rt::GridHandle g = entry->明细导航表.Grid();
    for (int r = 1; r < rt::GridRowCount(g); ++r)
      if (rt::GridCellText(g, r, 1) == code) rt::GridMoveCursor(g, r, 1);
    entry->AddLineFromNavigator();
  }

  void CloseEntry() {
    entry.reset();
    rt::test::ProcessPendingEvents();
  }

  std::unique_ptr<tarvin::LineEntryWindow> entry;
};

}  // namespace documents_test
