// A goods code is held beyond the goods record: kits name their components by it, the commission
// table keys its rates by it, and a pending document's lines find their goods by it when they are
// posted. On a shop's data made by the real first run, a pending customer order keeps its goods
// item from a delete, and a new code reaches the kit, the rates and the order, which then posts on
// the item under its new code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/cell_key.h"
#include "core/data_directory.h"
#include "core/year_letters.h"
#include "documents/line_entry/kit_expand.h"
#include "documents/line_entry/line_cells.h"
#include "documents/window/document_window.h"
#include "goods/goods_changes.h"
#include "goods/goods_lookup.h"
#include "goods/matrix_text.h"
#include "goods/navigator_list.h"
#include "goods/windows/category_editor.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"
#include "statistics/report_window.h"
#include "statistics/stats_navigator.h"
#include "support/stored_goods.h"

namespace {

using tarvin::DocumentMode;
namespace button = tarvin::doc_button;

class GoodsCodeKeysTest : public shell_test::ShopDayTest {
 protected:
  std::string Password() { return std::string(tarvin::TablePassword(Context()).View()); }
  std::string TableField(const std::string& path, const char* key, const std::string& value,
                         const char* field) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, Password())) << path;
    if (!table.First() || !table.Find(rt::TableFilter().Equals(key, rt::Value(value)))) return "(none)";
    return table.ReadText(field);
  }
  std::string Commission() { return rt::JoinPath(Context().commission_folder, "tcb.edb"); }
  std::string SalesDrafts() {
    return rt::JoinPath(tarvin::AreaFolder(Context().program_folder, tarvin::area::kSalesDocuments),
                        "lszdt.edb");
  }

  struct ColouredItem {
    std::string code;
    std::string flags;  // 扩展方式 as the editor stored it
  };
  // 衬衫 in 红 and 蓝, each in the sizes (S alone unless told), entered in the goods editor with the
  // unit 件 and saved.
  ColouredItem EnterColouredItem(const std::vector<std::string>& sizes = {"S"}) {
    std::unique_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
    if (navigator == nullptr) return {};
    tarvin::GoodsEditor& editor = *navigator->Editor();
    if (!editor.State().new_item_mode) editor.NewGoodsItem();  // beside a stored item
    const std::string code = editor.编号框.Text();
    editor.名称框.SetText("衬衫");
    rt::test::Click(editor.按钮13.Handle());  // 生成: the quick code
    editor.SetTick(0, true);
    for (const char* colour : {"红", "蓝"}) {
      if (editor.综合树型框.Count() > 0) editor.综合树型框.SetSelection(0);  // a row item: a sibling colour
      editor.编辑框1.SetText(colour);
      editor.AddSiblingItem();
      const int colour_item = editor.综合树型框.Count() - 1;
      for (const std::string& size : sizes) {
        editor.综合树型框.SetSelection(colour_item);
        editor.编辑框1.SetText(size);
        editor.AddChildItem();
      }
    }
    rt::test::Click(editor.扩展添加.Handle());
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(rt::test::DoubleClickTreeItem(editor.树型框2.Handle(), 1));
    rt::GridSetCellText(editor.计量明细表.Grid(), 1, 1, "1");
    AnswerStandardBox();  // 保存完成
    EXPECT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 1));
    rt::test::ProcessPendingEvents();
    std::string places;
    for (std::size_t k = 1; k <= sizes.size(); ++k) places += (k > 1 ? "!" : "") + std::to_string(k);
    EXPECT_EQ(GoodsField(code, "表头"), "红!蓝&" + places);
    editor.form.Destroy();
    navigator->form.Destroy();
    globals->Goods().CloseAllTables();
    return {code, GoodsField(code, "扩展方式")};
  }
  // This year's executed lines and documents of the sales area, of `year`.
  std::string SalesLines(int year) {
    return rt::JoinPath(Context().sales_folder, tarvin::YearLetters(year) + "spltw.edb");
  }
  std::string SalesHeaders(int year) {
    return rt::JoinPath(Context().sales_folder, tarvin::YearLetters(year) + "spltt.edb");
  }
  // The goods editor on the item of `code` (its row made current in the navigator), `steps` run on
  // it, then 修改: the last box shown.
  std::string EditItem(const std::string& code, const std::function<void(tarvin::GoodsEditor&)>& steps) {
    const std::unique_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
    if (navigator == nullptr) return "(no editor)";
    const rt::GridHandle list = navigator->List();
    int row = 2;
    while (row < rt::GridRowCount(list) && rt::GridCellText(list, row, tarvin::kListCode) != code) ++row;
    navigator->MoveToRow(row);
    rt::test::ProcessPendingEvents();
    tarvin::GoodsEditor& editor = *navigator->Editor();
    EXPECT_EQ(editor.编号框.Text(), code);
    steps(editor);
    AnswerStandardBox();
    AnswerStandardBox();
    EXPECT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 2));
    rt::test::ProcessPendingEvents();
    const std::string said = script.Seen().empty() ? "" : script.Seen().back().text;
    editor.form.Destroy();
    navigator->form.Destroy();
    globals->Goods().CloseAllTables();
    return said;
  }
  // The head at `node` of the editor's tree renamed `to` with 工具条2's 修改.
  static void Rename(tarvin::GoodsEditor& editor, int node, const std::string& to) {
    editor.综合树型框.SetSelection(node);
    editor.编辑框1.SetText(to);
    ASSERT_TRUE(rt::test::ClickToolbarButton(editor.工具条2.Handle(), 0));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(editor.综合树型框.Title(node), to);
  }
  // 结账 of the pending order `number` in 商品单据's orders, paid 100 in cash.
  void PostOrder(const std::string& number) {
    tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
    w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 1, 1));
    ASSERT_EQ(w.正在编辑单据框.Text(), number);
    ASSERT_EQ(w.单据工具条.ButtonCaption(button::kExecute), "结账");
    w.ExecuteDocument();
    const rt::HWND checkout = rt::test::FindForm("结账");
    ASSERT_NE(checkout, 0u);
    rt::test::Type(rt::FindControl(checkout, "收现框"), "100");
    rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(globals->Documents().State().handover.PostingStepOk());
    EXPECT_EQ(rt::test::FindForm("结账"), 0u) << "checkout closes once the order is posted";
    CloseDocumentArea();
  }
  // `quantity` × the item's 红/S at 50, as line entry leaves the line.
  static tarvin::DocLine RedSmallLine(const ColouredItem& item, double quantity) {
    tarvin::DocLine line = Line(item.code, "衬衫", quantity, 50);
    line[tarvin::line_col::kFlags] = item.flags;
    line[tarvin::line_col::kColour] = "红";
    line[tarvin::line_col::kSize] = "S";
    line[tarvin::line_col::kRowTitles] = "红!蓝";
    line[tarvin::line_col::kColumnTitles] = "S";
    line[tarvin::line_col::kActualCode] = tarvin::CellLineCode(item.code, 1, 1);
    return line;
  }
};

TEST_F(GoodsCodeKeysTest, APendingOrderKeepsItsGoodsFromADeleteAndFollowsANewCode) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  globals->Documents().Hooks().open_line_entry = nullptr;
  const std::string number = OrderInForce(DocumentMode::kSales, "客户订货", Line(code, "T恤", 2, 50), "0");
  ASSERT_FALSE(number.empty());

  // The order's line holds the item: its delete is refused and names the order.
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  const tarvin::GoodsWriteResult refused = tarvin::DeleteGoodsItem(goods, code);
  EXPECT_EQ(refused.outcome, tarvin::GoodsWriteOutcome::kHeld);
  EXPECT_EQ(refused.refusal,
            "发现商品“" + code + "”在未执行的单据“" + number + "”中，不能删除\n请先删除或执行这些单据")
      << rt::GbkToUtf8(refused.refusal);
  EXPECT_EQ(GoodsField(code, "商品名称"), "T恤");

  SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code, "T恤", 10, 20), "200");
  ASSERT_EQ(GoodsField(code, "合计数量"), "10");
  // A kit of two of it, added in the goods editor and composed in the kit window.
  testing_support::StoreGoodsItem(goods, {.code = "K" + code, .name = "套装", .units = "套", .kit = true});
  testing_support::ComposeKit(goods, "K" + code, code + "*1*1*2*");
  ASSERT_EQ(GoodsField("K" + code, "合计数量"), code + "*1*1*2*综合");

  // A new code, as the editor's 修改 writes it.
  const std::string renamed = code + "X";
  testing_support::ModifyPlainGoodsItem(goods, code,
                                        [&renamed](tarvin::GoodsEntry& entry) { entry.code = renamed; });
  if (HasFatalFailure()) return;
  EXPECT_EQ(GoodsField(code, "商品名称"), "(none)");
  EXPECT_EQ(GoodsField(renamed, "合计数量"), "10");
  // The component list as the kit window stores it, the plain component's cell title last.
  EXPECT_EQ(GoodsField("K" + code, "合计数量"), renamed + "*1*1*2*综合");
  EXPECT_EQ(TableField(Commission(), "商品编号", renamed, "商品名称"), "T恤");
  EXPECT_EQ(TableField(Commission(), "商品编号", code, "商品名称"), "(none)");
  const std::vector<tarvin::DocLine> lines =
      tarvin::ParseDocContent(TableField(SalesDrafts(), "单据号", number, "内容"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][tarvin::line_col::kGoodsCode], renamed);
  EXPECT_EQ(lines[0][tarvin::line_col::kActualCode], renamed);
  EXPECT_EQ(lines[0][tarvin::line_col::kName], "T恤");

  // 结账 of the order finds the item under its new code and takes its stock.
  PostOrder(number);
  EXPECT_EQ(GoodsField(renamed, "合计数量"), "8");
  EXPECT_EQ(TableField(SalesDrafts(), "单据号", number, "单据号"), "(none)");
}

// The category editor's delete of a top-level category takes its goods with it: a goods item a
// pending order's line holds keeps the whole category, as the item's own delete is refused.
TEST_F(GoodsCodeKeysTest, ATopLevelCategoryHoldingGoodsOfAPendingOrderIsNotDeleted) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const std::string code = EnterGoodsItem("T恤", "服装");
  ASSERT_FALSE(code.empty());
  globals->Documents().Hooks().open_line_entry = nullptr;
  const std::string number = OrderInForce(DocumentMode::kSales, "客户订货", Line(code, "T恤", 2, 50), "0");
  ASSERT_FALSE(number.empty());
  const std::size_t boxes_before = script.Seen().size();

  const std::unique_ptr<tarvin::CategoryEditor> opened = OpenCategoryEditor();
  tarvin::CategoryEditor& editor = *opened;
  const int item = TopLevelCategory(editor, "服装");
  ASSERT_GE(item, 0);
  const int categories = editor.分类设置框.Count();
  editor.分类设置框.SetSelection(item);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);  // 分类中有商品 … 继续删除吗？
  AnswerStandardBox();
  editor.RunCategoryCommand(7);
  ASSERT_EQ(script.Seen().size(), boxes_before + 2);
  const std::string said = script.Seen().back().text;
  EXPECT_EQ(said, "发现商品“" + code + "”在未执行的单据“" + number + "”中，不能删除\n请先删除或执行这些单据")
      << rt::GbkToUtf8(said);
  EXPECT_EQ(editor.分类设置框.Count(), categories);
  EXPECT_EQ(GoodsField(code, "商品名称"), "T恤");
  editor.form.Destroy();
  globals->Goods().CloseAllTables();
}

// A pending order's line names its cell by colour and size, and its 结账 finds the cell by them: a
// colour the line names is not deleted in the goods editor, naming the order; renamed, the order's
// line takes the new name with the item's 修改, and the order then posts on its cell. A colour no
// line names goes in the same 修改.
TEST_F(GoodsCodeKeysTest, AColourAPendingOrderLineNamesIsNotDeletedAndARenameTakesTheOrderAlong) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const ColouredItem item = EnterColouredItem();
  ASSERT_FALSE(item.code.empty());
  const std::string& code = item.code;
  globals->Documents().Hooks().open_line_entry = nullptr;
  const std::string number = OrderInForce(DocumentMode::kSales, "客户订货", RedSmallLine(item, 2), "0");
  ASSERT_FALSE(number.empty());

  const std::string held =
      "商品“" + code + "”的颜色“红”尺码“S”在未执行的单据“" + number + "”中，不能删除，请先执行或删除该单据";
  const std::string said = EditItem(code, [&](tarvin::GoodsEditor& editor) {
    ASSERT_EQ(editor.综合树型框.Count(), 4);
    const std::size_t boxes = script.Seen().size();
    // 删除 of 红, then of its S: each refused, the tree as it was.
    for (int node : {0, 1}) {
      editor.综合树型框.SetSelection(node);
      AnswerStandardBox();
      ASSERT_TRUE(rt::test::ClickToolbarButton(editor.工具条2.Handle(), 1));
      rt::test::ProcessPendingEvents();
    }
    ASSERT_EQ(script.Seen().size(), boxes + 2);
    for (std::size_t k = boxes; k < boxes + 2; ++k)
      EXPECT_EQ(script.Seen()[k].text, held) << rt::GbkToUtf8(script.Seen()[k].text);
    EXPECT_EQ(editor.综合树型框.Count(), 4);
    // 红 renamed 粉, with no box; 蓝, on no line, deleted.
    Rename(editor, 0, "粉");
    EXPECT_EQ(script.Seen().size(), boxes + 2);
    editor.综合树型框.SetSelection(2);
    ASSERT_TRUE(rt::test::ClickToolbarButton(editor.工具条2.Handle(), 1));
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(editor.综合树型框.Count(), 2);
  });
  EXPECT_EQ(said, "修改成功") << rt::GbkToUtf8(said);
  EXPECT_EQ(GoodsField(code, "表头"), "粉&1");
  const std::vector<tarvin::DocLine> lines =
      tarvin::ParseDocContent(TableField(SalesDrafts(), "单据号", number, "内容"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0][tarvin::line_col::kColour], "粉");
  EXPECT_EQ(lines[0][tarvin::line_col::kSize], "S");
  EXPECT_EQ(lines[0][tarvin::line_col::kRowTitles], "粉!蓝");

  // A purchase into 粉/S as line entry now offers it; 结账 of the order finds its cell under the new
  // name and takes its stock.
  tarvin::DocLine pink = RedSmallLine(item, 2);
  pink[tarvin::line_col::kColour] = pink[tarvin::line_col::kRowTitles] = "粉";
  SettleWalkIn(DocumentMode::kPurchase, "商品采购", pink, "100");
  ASSERT_EQ(GoodsField(code, "合计数量").substr(0, 1), "2") << rt::GbkToUtf8(GoodsField(code, "合计数量"));
  PostOrder(number);
  EXPECT_EQ(GoodsField(code, "合计数量").substr(0, 1), "0") << rt::GbkToUtf8(GoodsField(code, "合计数量"));
  EXPECT_EQ(TableField(SalesDrafts(), "单据号", number, "单据号"), "(none)");
  EXPECT_EQ(TableField(SalesLines(rt::Today().Year()), "单据号", number, "颜色"), "粉");
}

// A colour with sales renamed in the goods editor (红 → 大红): its lines of this year and last take
// the new name, so 设置按钮1 on the cell finds the 2 sold this year, as 全部商品 does; another item's
// 红 and the item's own other colour keep theirs.
TEST_F(GoodsCodeKeysTest, ARenamedColourKeepsItsSalesInEveryYearAndOtherItemsKeepTheirs) {
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 12, 30, 10, 0));
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  // Two items in 红 and 蓝 of size S, each cell with its article code, as the goods editor and the
  // stock sheet store them.
  tarvin::GoodsModule& stored = globals->Goods();
  stored.GoodsModuleEntry(99, 0);
  for (const char* code : {"A1", "B1"}) {
    tarvin::RangeTicks ticks{};
    ticks[3] = true;  // 货号
    testing_support::StoreGoodsItem(stored, {.code = code,
                                             .name = "衬衫",
                                             .header = "红!蓝&S",
                                             .ticks = ticks,
                                             .cells = {{.article_code = code + std::string("R")},
                                                       {.article_code = code + std::string("B")}}});
  }
  stored.CloseAllTables();
  if (HasFatalFailure()) return;
  const ColouredItem item{"A1", GoodsField("A1", "扩展方式")};
  const ColouredItem other{"B1", GoodsField("B1", "扩展方式")};
  ASSERT_EQ(GoodsField("A1", "表头"), "红!蓝&1");
  globals->Documents().Hooks().open_line_entry = nullptr;
  SettleWalkIn(DocumentMode::kPurchase, "商品采购", RedSmallLine(item, 5), "250");
  SettleWalkIn(DocumentMode::kPurchase, "商品采购", RedSmallLine(other, 2), "100");
  SettleWalkIn(DocumentMode::kSales, "商品零售", RedSmallLine(item, 1), "50");
  SettleWalkIn(DocumentMode::kSales, "商品零售", RedSmallLine(other, 1), "50");
  rt::SetClockForTest(rt::DateTime::FromParts(2026, 1, 5, 10, 0));
  SettleWalkIn(DocumentMode::kSales, "商品零售", RedSmallLine(item, 2), "100");
  if (HasFatalFailure()) return;

  const std::string said =
      EditItem(item.code, [&](tarvin::GoodsEditor& editor) { Rename(editor, 0, "大红"); });
  EXPECT_EQ(said, "修改成功") << rt::GbkToUtf8(said);
  EXPECT_EQ(GoodsField(item.code, "表头"), "大红!蓝&1");
  EXPECT_EQ(GoodsField(other.code, "表头"), "红!蓝&1");
  // Every executed line of the item, in both years' lines and documents, names 大红; the other
  // item's still 红.
  for (const int year : {2025, 2026}) {
    SCOPED_TRACE(year);
    for (const auto& [code, colour] : {std::pair{item.code, "大红"}, std::pair{other.code, "红"}}) {
      rt::TableFile lines;
      ASSERT_TRUE(lines.Open(SalesLines(year), Password()));
      const rt::TableFilter of_item = rt::TableFilter().Equals("编号", code);
      int found = 0;
      for (bool more = lines.First() && lines.Find(of_item); more;
           more = lines.Next() && lines.Find(of_item)) {
        ++found;
        EXPECT_EQ(lines.ReadText("颜色"), colour) << rt::GbkToUtf8(code);
      }
      EXPECT_EQ(found, code == item.code || year == 2025 ? 1 : 0) << rt::GbkToUtf8(code);
    }
    rt::TableFile documents;
    ASSERT_TRUE(documents.Open(SalesHeaders(year), Password()));
    for (bool more = documents.First(); more; more = documents.Next())
      for (const tarvin::DocLine& line : tarvin::ParseDocContent(documents.ReadText("内容")))
        EXPECT_EQ(line[tarvin::line_col::kColour] + "/" + line[tarvin::line_col::kRowTitles],
                  line[tarvin::line_col::kGoodsCode] == item.code ? "大红/大红!蓝" : "红/红!蓝");
  }

  // 统计: 全部商品, then the item found by its cell's article code and 设置按钮1 on that cell, 大红/S.
  tarvin::StatisticsModule& statistics = globals->Statistics();
  statistics.OpenStatisticsModule(1, 0);
  tarvin::ReportWindow* window = statistics.Window();
  ASSERT_NE(window, nullptr);
  tarvin::StatsNavigator& n = window->Navigator();
  n.日期框1.SetValue(rt::DateTime::FromParts(2026, 1, 1, 0, 0));
  n.日期框2.SetValue(rt::DateTime::FromParts(2026, 1, 31, 0, 0));
  n.统计方式列表框.SetListIndex(1);
  n.分类目录树型框.SetSelection(0);
  n.OnCategoryDirectoryChosen();
  const rt::GridHandle goods = window->销售统计表.Grid();
  int row = 1;
  while (row < rt::GridRowCount(goods) && rt::GridCellText(goods, row, 1) != item.code) ++row;
  ASSERT_LT(row, rt::GridRowCount(goods));
  EXPECT_EQ(rt::GridCellText(goods, row, 5), "2");
  n.快捷编辑框.SetText("A1R");
  n.FindGoods();
  EXPECT_EQ(window->State().report_scope_text, "大红/1");
  n.横向组合框.SetListIndex(0);
  n.纵向组合框.SetListIndex(0);
  n.CellStatistics();
  EXPECT_EQ(window->State().report_scope_text, "大红/1");
  const rt::GridHandle detail = window->明细统计表.Grid();
  ASSERT_EQ(rt::GridRowCount(detail), 5);
  EXPECT_EQ(rt::GridCellText(detail, 3, 5), "2");
  statistics.CloseWindow();
}

// A head deleted in one save leaves its sold lines under its title. A later rename onto that title
// (a colour onto a deleted colour, a size onto a size deleted in its colour, the renamed colour's
// own title too) would make the two heads' lines one cell's, so the editor refuses it, naming the
// deleted head's history; another title is taken, and the deleted head's lines keep theirs.
TEST_F(GoodsCodeKeysTest, ARenameOntoTheTitleOfAHeadDeletedEarlierIsRefusedNamingItsHistory) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  tarvin::GoodsModule& stored = globals->Goods();
  stored.GoodsModuleEntry(99, 0);
  testing_support::StoreGoodsItem(stored, {.code = "A1", .name = "衬衫", .header = "红!蓝!黄&S!M"});
  stored.CloseAllTables();
  if (HasFatalFailure()) return;
  const ColouredItem item{"A1", GoodsField("A1", "扩展方式")};
  globals->Documents().Hooks().open_line_entry = nullptr;
  // One 黄/S and one 红/M bought and sold: their heads then hold nothing but history.
  const auto line_of = [&](const char* colour, const char* size, int row, int column) {
    tarvin::DocLine line = RedSmallLine(item, 1);
    line[tarvin::line_col::kColour] = colour;
    line[tarvin::line_col::kSize] = size;
    line[tarvin::line_col::kRowTitles] = "红!蓝!黄";
    line[tarvin::line_col::kColumnTitles] = "S!M";
    line[tarvin::line_col::kActualCode] = tarvin::CellLineCode(item.code, row, column);
    return line;
  };
  for (const auto& [colour, size, row, column] : {std::tuple{"黄", "S", 3, 1}, std::tuple{"红", "M", 1, 2}}) {
    SettleWalkIn(DocumentMode::kPurchase, "商品采购", line_of(colour, size, row, column), "50");
    SettleWalkIn(DocumentMode::kSales, "商品零售", line_of(colour, size, row, column), "50");
  }
  if (HasFatalFailure()) return;
  // 黄 deleted, then 红's M: tree 红 S M 蓝 S M 黄 S M.
  std::string said = EditItem(item.code, [&](tarvin::GoodsEditor& editor) {
    for (int node : {6, 2}) {
      editor.综合树型框.SetSelection(node);
      ASSERT_TRUE(rt::test::ClickToolbarButton(editor.工具条2.Handle(), 1));
      rt::test::ProcessPendingEvents();
    }
    EXPECT_EQ(editor.综合树型框.Count(), 5);
  });
  ASSERT_EQ(said, "修改成功") << rt::GbkToUtf8(said);
  ASSERT_EQ(GoodsField(item.code, "表头"), "红!蓝&1!2");

  const std::string colour_kept =
      "商品“A1”的颜色“黄”是已删除颜色“黄”留在单据中的历史，颜色不能改用这个名称\n请另选名称";
  const std::string size_kept =
      "商品“A1”的颜色“红”尺码“M”是已删除尺码“M”留在单据中的历史，尺码不能改用这个名称\n请另选名称";
  // The rewrite refuses it too, whoever hands it the rename.
  {
    stored.GoodsModuleEntry(99, 0);
    tarvin::GoodsEntry loaded;
    {
      rt::TableFile goods;
      ASSERT_TRUE(goods.Open(rt::JoinPath(Context().goods_folder, "spkc.edb"), Password()));
      ASSERT_TRUE(goods.First() && goods.Find(rt::TableFilter().Equals("商品编号", item.code)));
      loaded = tarvin::ReadGoodsEntry(goods);
    }
    tarvin::GoodsEntry renamed = loaded;
    renamed.header = "红!黄&1!2";
    const tarvin::GoodsWriteResult result = tarvin::RewriteGoodsItem(
        stored, item.code, loaded, renamed,
        {.ticks = {true, false, false, false, false}, .head_renames = {{{"蓝", {}}, {"黄", {}}}}});
    EXPECT_EQ(result.outcome, tarvin::GoodsWriteOutcome::kHeld);
    EXPECT_EQ(result.refusal, colour_kept) << rt::GbkToUtf8(result.refusal);
    stored.CloseAllTables();
    EXPECT_EQ(GoodsField(item.code, "表头"), "红!蓝&1!2");
  }
  said = EditItem(item.code, [&](tarvin::GoodsEditor& editor) {
    // Tree 红 S 蓝 S M: each rename refused with the tree as it was, then 蓝 renamed 金.
    const struct {
      int node;
      const char* to;
      const std::string& refusal;
    } refused[] = {{2, "黄", colour_kept}, {0, "黄", colour_kept}, {1, "M", size_kept}};
    for (const auto& r : refused) {
      SCOPED_TRACE(r.to);
      const std::string title = editor.综合树型框.Title(r.node);
      const std::size_t boxes = script.Seen().size();
      AnswerStandardBox();
      editor.综合树型框.SetSelection(r.node);
      editor.编辑框1.SetText(r.to);
      ASSERT_TRUE(rt::test::ClickToolbarButton(editor.工具条2.Handle(), 0));
      rt::test::ProcessPendingEvents();
      ASSERT_EQ(script.Seen().size(), boxes + 1);
      EXPECT_EQ(script.Seen().back().text, r.refusal) << rt::GbkToUtf8(script.Seen().back().text);
      EXPECT_EQ(editor.综合树型框.Title(r.node), title);
    }
    Rename(editor, 2, "金");
  });
  EXPECT_EQ(said, "修改成功") << rt::GbkToUtf8(said);
  EXPECT_EQ(GoodsField(item.code, "表头"), "红!金&1!2");
  // The deleted heads' lines keep their titles.
  rt::TableFile lines;
  ASSERT_TRUE(lines.Open(SalesLines(rt::Today().Year()), Password()));
  std::vector<std::string> cells;
  for (bool more = lines.First(); more; more = lines.Next())
    cells.push_back(lines.ReadText("颜色") + "/" + lines.ReadText("尺码"));
  EXPECT_EQ(cells, (std::vector<std::string>{"黄/S", "红/M"}));
}

// A colour held at once by a kit that has the item as a component, by stock and by a pending
// order's line: 删除 of it in the goods editor is refused for the kit first; the item taken out of
// the kit in 套件合成, for the stock; once a sale has cleared it, for the order; the order deleted in
// 商品单据, the colour goes and the item is stored without it. Each refusal names the way taken.
TEST_F(GoodsCodeKeysTest, AColourHeldByAKitStockAndAnOrderGoesOnceEachWayForwardIsTaken) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const ColouredItem item = EnterColouredItem();
  ASSERT_FALSE(item.code.empty());
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  testing_support::StoreGoodsItem(goods, {.category = "服装", .code = "P901", .name = "T恤"});
  testing_support::StoreGoodsItem(goods, {.category = "服装", .code = "K901", .name = "套装", .kit = true});
  testing_support::ComposeKit(goods, "K901", item.code + "*1*1*1*");
  goods.CloseAllTables();
  if (HasFatalFailure()) return;
  globals->Documents().Hooks().open_line_entry = nullptr;
  SettleWalkIn(DocumentMode::kPurchase, "商品采购", RedSmallLine(item, 2), "40");
  const std::string order = OrderInForce(DocumentMode::kSales, "客户订货", RedSmallLine(item, 1), "0");
  ASSERT_FALSE(order.empty());

  // 删除 of 红 in the editor on the item: what the box said, "" when none did.
  const auto delete_red = [&](bool then_modify) {
    const std::unique_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
    EXPECT_NE(navigator, nullptr);
    if (navigator == nullptr) return std::string("(no editor)");
    tarvin::GoodsEditor& editor = *navigator->Editor();
    EXPECT_EQ(editor.编号框.Text(), item.code);
    EXPECT_EQ(editor.综合树型框.Title(0), "红");
    const std::size_t boxes = script.Seen().size();
    editor.综合树型框.SetSelection(0);
    if (!then_modify) AnswerStandardBox();
    EXPECT_TRUE(rt::test::ClickToolbarButton(editor.工具条2.Handle(), 1));
    rt::test::ProcessPendingEvents();
    std::string said = script.Seen().size() > boxes ? script.Seen().back().text : "";
    if (then_modify && said.empty()) {
      AnswerStandardBox();
      AnswerStandardBox();
      EXPECT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 2));
      rt::test::ProcessPendingEvents();
      EXPECT_EQ(script.Seen().back().text, "修改成功") << rt::GbkToUtf8(script.Seen().back().text);
    }
    editor.form.Destroy();
    navigator->form.Destroy();
    globals->Goods().CloseAllTables();
    return said;
  };
  EXPECT_EQ(delete_red(false), "颜色“红”尺码“S”是套件“套装”所取的组件，不能删除，请先从套件中去掉该商品");

  // The way forward: 套件合成 deletes the item's row and saves the kit with another component.
  goods.GoodsModuleEntry(99, 0);
  testing_support::ComposeKit(goods, "K901", "P901*1*1*1*", true);
  goods.CloseAllTables();
  ASSERT_EQ(GoodsField("K901", "合计数量"), "P901*1*1*1*综合") << "the item is out of the kit";
  const std::string stock_refusal = "颜色“红”尚有库存，不能删除，请先用单据出清其库存";
  EXPECT_EQ(delete_red(false), stock_refusal);

  // The way forward: a sale clears the stock.
  SettleWalkIn(DocumentMode::kSales, "商品零售", RedSmallLine(item, 2), "100");
  const std::string order_refusal = "商品“" + item.code + "”的颜色“红”尺码“S”在未执行的单据“" + order +
                                    "”中，不能删除，请先执行或删除该单据";
  EXPECT_EQ(delete_red(false), order_refusal);

  // The way forward: the order deleted in 商品单据.
  tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
  w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 1, 1));
  ASSERT_EQ(w.正在编辑单据框.Text(), order);
  AnswerStandardBox();  // 即将删除单据，请确认
  AnswerStandardBox();  // 处理成功
  ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), button::kDelete));
  EXPECT_EQ(script.Seen().back().text, "处理成功") << rt::GbkToUtf8(script.Seen().back().text);
  CloseDocumentArea();

  EXPECT_EQ(delete_red(true), "");
  EXPECT_EQ(GoodsField(item.code, "表头"), "蓝&1");
}

// A kit takes its component's cell by place (row item, column item). Each head edit of the goods
// editor that moves the cell's place, saved with 修改, moves the kit's place with it; one that
// deletes the cell is refused, naming the kit. Either way the kit sold afterwards takes its piece
// from the cell it was composed on, 蓝/M (the second colour's second size), by its titles then.
// Renames carry the cell's lines under its new titles, so two heads swapped by renames keep the
// kit on its cell, as its lines are, now titled as the other head was.
struct HeadStep {
  int node;          // in the tree 红 S M 蓝 S M
  const char* name;  // the new title; none for 删除
};
struct KitHeadCase {
  const char* label;
  std::vector<HeadStep> steps;
  const char* places;         // the kit's row*column of the item once the editor saved
  const char* refusal;        // what the last step was refused with; none when the editor saved
  const char* colour = "蓝";  // the kit's colour and size as titled afterwards
  const char* size = "M";
};

class KitCellFollowTest : public GoodsCodeKeysTest, public testing::WithParamInterface<KitHeadCase> {
 protected:
  // One 套装 as line entry expands it from the kit's stored composition (its components' stock
  // and line texts), at 100.
  tarvin::DocLine KitSaleLine() {
    namespace col = tarvin::line_col;
    tarvin::DocLine line = Line("K901", "套装", 1, 100);
    line[col::kFlags] = GoodsField("K901", "扩展方式");
    line[col::kStockQuantity] = GoodsField("K901", "合计数量");
    const tarvin::KitSources sources{
        rt::JoinPath(Context().goods_folder, "spkc.edb"), Context().commission_folder, "401", "", {}};
    tarvin::ReadResult read = tarvin::ReadResult::Loaded();
    const std::optional<tarvin::KitExpansion> kit =
        tarvin::ExpandKitComponents(line[col::kStockQuantity], sources, Password(), read);
    EXPECT_TRUE(kit.has_value());
    if (!kit) return line;
    line[col::kStockAmount] = kit->stock_text;
    line[col::kTotalAmount] = kit->line_text;
    line[col::kBaseCost] = kit->cost;
    return line;
  }
  // The pieces of the item's cell with these titles, as its 合计数量 holds them.
  std::string CellStock(const std::string& code, const tarvin::CellTitles& cell) {
    const tarvin::ExtensionFlags flags = tarvin::ExtensionFlags::Parse(GoodsField(code, "扩展方式"));
    const tarvin::MatrixPosition at =
        tarvin::CellOfTitles(flags, GoodsField(code, "表头"), GoodsField(code, "内容"), cell);
    if (at.row == 0 || at.column == 0) return "(no cell)";
    return tarvin::MatrixCell(GoodsField(code, "合计数量"), at.row, at.column);
  }
};

TEST_P(KitCellFollowTest, TheKitSoldAfterAHeadEditTakesTheCellItWasComposedOn) {
  const KitHeadCase& c = GetParam();
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const ColouredItem item = EnterColouredItem({"S", "M"});
  ASSERT_FALSE(item.code.empty());
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  testing_support::StoreGoodsItem(goods, {.category = "服装", .code = "K901", .name = "套装", .kit = true});
  testing_support::ComposeKit(goods, "K901", item.code + "*2*2*1*");
  goods.CloseAllTables();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(GoodsField("K901", "合计数量").starts_with(item.code + "*2*2*1*"));
  {
    const std::unique_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
    ASSERT_NE(navigator, nullptr);
    tarvin::GoodsEditor& editor = *navigator->Editor();
    ASSERT_EQ(editor.编号框.Text(), item.code);
    ASSERT_EQ(editor.综合树型框.Count(), 6);
    const std::size_t boxes = script.Seen().size();
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      const HeadStep& step = c.steps[k];
      if (c.refusal != nullptr && k + 1 == c.steps.size()) AnswerStandardBox();
      editor.综合树型框.SetSelection(step.node);
      if (step.name != nullptr) editor.编辑框1.SetText(step.name);
      ASSERT_TRUE(rt::test::ClickToolbarButton(editor.工具条2.Handle(), step.name != nullptr ? 0 : 1));
      rt::test::ProcessPendingEvents();
    }
    if (c.refusal != nullptr) {
      ASSERT_EQ(script.Seen().size(), boxes + 1);
      EXPECT_EQ(script.Seen().back().text, c.refusal) << rt::GbkToUtf8(script.Seen().back().text);
    } else {
      ASSERT_EQ(script.Seen().size(), boxes) << rt::GbkToUtf8(script.Seen().back().text);
      AnswerStandardBox();
      AnswerStandardBox();
      ASSERT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 2));
      rt::test::ProcessPendingEvents();
      EXPECT_EQ(script.Seen().back().text, "修改成功") << rt::GbkToUtf8(script.Seen().back().text);
    }
    editor.form.Destroy();
    navigator->form.Destroy();
    goods.CloseAllTables();
  }
  EXPECT_TRUE(GoodsField("K901", "合计数量").starts_with(item.code + "*" + c.places + "*1*"))
      << GoodsField("K901", "合计数量");

  // Two pieces of the kit's colour and size bought, one kit sold.
  globals->Documents().Hooks().open_line_entry = nullptr;
  tarvin::DocLine bought = RedSmallLine(item, 2);
  bought[tarvin::line_col::kColour] = c.colour;
  bought[tarvin::line_col::kSize] = c.size;
  SettleWalkIn(DocumentMode::kPurchase, "商品采购", bought, "40");
  ASSERT_EQ(CellStock(item.code, {c.colour, c.size}), "2");
  SettleWalkIn(DocumentMode::kSales, "商品零售", KitSaleLine(), "100");
  EXPECT_EQ(CellStock(item.code, {c.colour, c.size}), "1");
  EXPECT_EQ(GoodsField(item.code, "合计数量").substr(GoodsField(item.code, "合计数量").rfind('!') + 1), "1");
}

INSTANTIATE_TEST_SUITE_P(
    HeadEdits, KitCellFollowTest,
    testing::Values(
        KitHeadCase{"EmptyColourAheadDeleted", {{0, nullptr}}, "1*2", nullptr},
        KitHeadCase{"EmptySizeAheadDeleted", {{4, nullptr}}, "2*1", nullptr},
        KitHeadCase{"AnotherColoursSizeDeleted", {{1, nullptr}}, "2*2", nullptr},
        KitHeadCase{"ColoursSwappedByRenames", {{0, "粉"}, {3, "红"}, {0, "蓝"}}, "2*2", nullptr, "红"},
        KitHeadCase{"SizesSwappedByRenames", {{4, "X"}, {5, "S"}, {4, "M"}}, "2*2", nullptr, "蓝", "S"},
        KitHeadCase{"KitsColourRenamed", {{3, "青"}}, "2*2", nullptr, "青"},
        KitHeadCase{"KitsColourDeleted",
                    {{3, nullptr}},
                    "2*2",
                    "颜色“蓝”尺码“M”是套件“套装”所取的组件，不能删除，请先从套件中去掉该商品"},
        KitHeadCase{"KitsSizeDeleted",
                    {{5, nullptr}},
                    "2*2",
                    "颜色“蓝”尺码“M”是套件“套装”所取的组件，不能删除，请先从套件中去掉该商品"}),
    [](const testing::TestParamInfo<KitHeadCase>& info) { return std::string(info.param.label); });

}  // namespace
