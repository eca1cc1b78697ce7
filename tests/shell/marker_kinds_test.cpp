// The marker sweep over keys the registry's samples do not reach: a category's title (its path in
// the goods and their lines), a goods item's colour and size heads, the values of the colour and
// size classes, and an association of 业务附加管理 (a customer as its object, an employee of the
// roster as its person). Each is stored
// through its window, carried into documents, renamed or deleted through the same window where it
// offers that, and every file of the program folder is read: each landing is a declared holder of
// its kind or a field or flow its window declares, and after a rename no holder keeps the old name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commission/settings/business_attachment_window.h"
#include "core/cell_key.h"
#include "goods/windows/category_editor.h"
#include "goods/windows/class_windows.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "marker_sweep_fixture.h"
#include "personnel/employee_records.h"
#include "round_trip_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_sheet_window.h"

namespace {

using marker_sweep::Landing;
using marker_sweep::Lines;
using marker_sweep::Marker;
using marker_sweep::MarkerSweep;
using marker_sweep::TableKind;
using marker_sweep::U8;
using tarvin::KeyKind;

class MarkerKindsTest : public MarkerSweep {
 protected:
  // Whether the declaration at `place` was among those taken away.
  static testing::AssertionResult Tried(const Dropped& dropped, const char* place) {
    if (std::find(dropped.tried.begin(), dropped.tried.end(), U8(place)) != dropped.tried.end())
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << U8(place) << " was not tried:" << Lines(dropped.tried);
  }

  // 商品分类, worked by `steps` and closed.
  void WithCategoryEditor(const std::function<void(tarvin::CategoryEditor&)>& steps) {
    const std::unique_ptr<tarvin::CategoryEditor> editor = OpenCategoryEditor();
    steps(*editor);
    editor->form.Destroy();
    globals->Goods().CloseAllTables();
  }

  // The goods editor beside the navigator on the one goods item there is (or a new one).
  void WithGoodsEditor(const std::function<void(tarvin::GoodsEditor&)>& steps) {
    std::unique_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
    ASSERT_NE(navigator, nullptr);
    steps(*navigator->Editor());
    navigator->Editor()->form.Destroy();
    navigator->form.Destroy();
    globals->Goods().CloseAllTables();
  }

  // A category added at the top level in 商品分类 and saved; a goods item filed under it with two
  // colours in one size, saved in 商品录入; a purchase and a sale on account of the first colour.
  void WalkGoodsKeys() {
    ASSERT_TRUE(StartFirstTime("店长的密码"));
    AddFirstWarehouse();
    const std::optional<tarvin::KeyRef> customer = Key(KeyKind::kCustomer, 7401);
    const std::optional<tarvin::KeyRef> supplier = Key(KeyKind::kSupplier, 7402);
    ASSERT_TRUE(customer && supplier);
    // Each name a marker of the entry its window takes it in, as the window declares it.
    WithCategoryEditor([&](tarvin::CategoryEditor& editor) {
      category_ = Text("扫查大类7411", editor.分类设置框.FieldBinding());
      const int top = TopLevelCategory(editor, "服装");
      ASSERT_GE(top, 0);
      editor.分类设置框.SetSelection(top);
      editor.EditCategoryItem(1, {}, category_);
      ASSERT_GE(TopLevelCategory(editor, category_), 0);
      AnswerStandardBox();  // 保存完成
      editor.RunCategoryCommand(4);
    });
    if (HasFatalFailure()) return;

    WithGoodsEditor([&](tarvin::GoodsEditor& editor) {
      colour_ = Text("扫查红7412", editor.编辑框1.FieldBinding());
      other_colour_ = Text("扫查蓝7413", editor.编辑框1.FieldBinding());
      size_ = Text("扫查码7414", editor.编辑框1.FieldBinding());
      NameNewItem(editor);
      rt::test::Click(editor.按钮2.Handle());  // 所在分类: 打开
      int item = 0;
      while (item < editor.分类显示框.Count() && editor.分类显示框.Title(item) != category_) ++item;
      ASSERT_TRUE(rt::test::DoubleClickTreeItem(editor.分类显示框.Handle(), item));
      editor.SetTick(0, true);  // 数量
      for (const std::string& colour : {colour_, other_colour_}) {
        if (editor.综合树型框.Count() > 0) editor.综合树型框.SetSelection(0);  // a sibling colour
        editor.编辑框1.SetText(colour);
        editor.AddSiblingItem();
        editor.综合树型框.SetSelection(editor.综合树型框.Count() - 1);
        editor.编辑框1.SetText(size_);
        editor.AddChildItem();
      }
      SaveNewItem(editor);
    });
    if (HasFatalFailure()) return;
    ASSERT_EQ(GoodsField(code_, "分类"), category_);
    ASSERT_EQ(GoodsField(code_, "表头"), colour_ + "!" + other_colour_ + "&1");

    // Lines of the first colour's cell as line entry leaves them.
    tarvin::DocLine line = CellLine(colour_ + "!" + other_colour_);
    line[tarvin::line_col::kCategory] = category_;
    tarvin::PostingDocument purchase = Purchase(*supplier, "CG扫查7421", line);
    tarvin::PostingResult posted = Post(purchase, "管理员");
    ASSERT_TRUE(posted.ok) << Said(posted);
    tarvin::PostingDocument sale = purchase;
    sale.type = tarvin::doc_type::kWholesale;
    sale.number = "PF扫查7422";
    sale.party = customer->name;
    sale.party_code = customer->code;
    sale.lines = {line};
    sale.lines[0][tarvin::line_col::kQuantity] = "1";
    posted = Post(sale, "管理员");
    ASSERT_TRUE(posted.ok) << Said(posted);
  }

  // The category renamed in 商品分类 and saved; in 商品录入 the first colour and the size renamed,
  // the second colour deleted, and the item saved with 修改. Each new name is a marker of its own;
  // the deleted colour's name is kept by no holder.
  void RenameGoodsKeys() {
    const std::string category = Renamed(category_), colour = Renamed(colour_), size = Renamed(size_);
    WithCategoryEditor([&](tarvin::CategoryEditor& editor) {
      const int item = TopLevelCategory(editor, category_);
      ASSERT_GE(item, 0);
      editor.分类设置框.SetSelection(item);
      rt::test::ExpectInputBox(script, category);
      editor.RenameCategoryOnDoubleClick();
      AnswerStandardBox();  // 保存完成
      editor.RunCategoryCommand(4);
    });
    if (HasFatalFailure()) return;
    WithGoodsEditor([&](tarvin::GoodsEditor& editor) {
      ASSERT_EQ(editor.编号框.Text(), code_);
      // The colour, and the size in each colour's row.
      for (const auto& [node, to] : {std::pair{0, colour}, std::pair{1, size}, std::pair{3, size}}) {
        editor.综合树型框.SetSelection(node);
        editor.编辑框1.SetText(to);
        editor.OnHeadToolbar(0);  // 修改 of the head
        ASSERT_EQ(editor.综合树型框.Title(node), to);
      }
      // The second colour, on no line and holding nothing, deleted.
      editor.综合树型框.SetSelection(2);
      ASSERT_TRUE(rt::test::ClickToolbarButton(editor.工具条2.Handle(), 1));
      rt::test::ProcessPendingEvents();
      ASSERT_EQ(editor.综合树型框.Count(), 2);
      rt::test::Click(editor.按钮3.Handle());  // × of the import panel
      AnswerStandardBox();
      AnswerStandardBox();  // 修改成功
      ASSERT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 2));
      rt::test::ProcessPendingEvents();
      EXPECT_EQ(script.Seen().back().text, "修改成功") << U8(script.Seen().back().text);
    });
    if (HasFatalFailure()) return;
    for (Marker& marker : markers_)
      if (marker.text == other_colour_) marker.renamed = true;  // gone
    for (const std::string* old : {&category_, &colour_, &size_}) {
      for (Marker& marker : markers_)
        if (marker.text == *old) marker.renamed = true;
      Marker renamed = *std::find_if(markers_.begin(), markers_.end(),
                                     [&](const Marker& marker) { return marker.text == *old; });
      renamed.text = renamed.key.name = Renamed(*old);
      renamed.renamed = false;
      markers_.push_back(std::move(renamed));
    }
  }

  // A new item in the goods editor named 衬衫, its code kept; then, its heads entered, saved in the
  // unit 件.
  void NameNewItem(tarvin::GoodsEditor& editor) {
    code_ = editor.编号框.Text();
    editor.名称框.SetText("衬衫");
    rt::test::Click(editor.按钮13.Handle());  // 生成: the quick code
  }
  void SaveNewItem(tarvin::GoodsEditor& editor) {
    rt::test::Click(editor.扩展添加.Handle());
    rt::test::ProcessPendingEvents();
    ASSERT_TRUE(rt::test::DoubleClickTreeItem(editor.树型框2.Handle(), 1));  // 件
    rt::GridSetCellText(editor.计量明细表.Grid(), 1, 1, "1");
    AnswerStandardBox();  // 保存完成
    ASSERT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 1));
    rt::test::ProcessPendingEvents();
  }

  // A line of 2 of the goods item's first cell (colour_, size_) at 50, as line entry leaves it; the
  // item's colours are `row_titles`.
  tarvin::DocLine CellLine(const std::string& row_titles) {
    namespace col = tarvin::line_col;
    tarvin::DocLine line = Line(code_, "衬衫", 2, 50);
    line[col::kFlags] = GoodsField(code_, "扩展方式");
    line[col::kColour] = colour_;
    line[col::kSize] = size_;
    line[col::kRowTitles] = row_titles;
    line[col::kColumnTitles] = size_;
    line[col::kActualCode] = tarvin::CellLineCode(code_, 1, 1);
    return line;
  }
  // A purchase of the line from the supplier into the first warehouse, as the window hands it to
  // posting.
  static tarvin::PostingDocument Purchase(const tarvin::KeyRef& supplier, const std::string& number,
                                          const tarvin::DocLine& line) {
    tarvin::PostingDocument purchase;
    purchase.type = tarvin::doc_type::kPurchase;
    purchase.number = number;
    purchase.party = supplier.name;
    purchase.party_code = supplier.code;
    purchase.warehouse = "主仓库";
    purchase.warehouse_code = "401";
    purchase.lines = {line};
    purchase.subtotal = "100";
    purchase.amounts = {100, 0, 100, 0, 0, 0};
    return purchase;
  }

  // The roster's 花名册编辑: 保存 of a new card, or 修改 of the card numbered `number`.
  void SaveEmployee(const std::string& number, const std::string& name, bool changed) {
    const tarvin::RosterTablePaths paths{rt::JoinPath(Context().personnel_folder, "hmc.edb"), {}, false};
    const tarvin::CardRecord card{{{"档案编号", number}, {"姓名", name}}, {}, {}};
    std::string error;
    const tarvin::RecordOutcome outcome =
        changed ? tarvin::SaveEmployeeChanges(Context(), paths, number, card, error)
                : tarvin::SaveEmployeeAsNew(Context(), paths, card, error);
    ASSERT_EQ(outcome, tarvin::RecordOutcome::kDone) << U8(error);
  }

  // An employee added to the roster; in 业务附加管理 the customer's association with her, as 导入
  // and the person list fill it, saved; a sale to the customer on account with the association
  // and the employee as 经手人, as the header's lists put them.
  void WalkAssociation() {
    ASSERT_TRUE(StartFirstTime("店长的密码"));
    AddFirstWarehouse();
    customer_ = *Key(KeyKind::kCustomer, 7501);
    const std::optional<tarvin::KeyRef> goods = Key(KeyKind::kGoodsCode, 7502);
    ASSERT_TRUE(goods);
    employee_ = Text("扫查员工7503", Entry({{"rsk\\hmc", "姓名"}}, "姓名"));
    SaveEmployee("7503", employee_, false);
    if (HasFatalFailure()) return;
    Associate(customer_.name, employee_);
    if (HasFatalFailure()) return;

    tarvin::PostingDocument sale;
    sale.type = tarvin::doc_type::kWholesale;
    sale.number = "PF扫查7511";
    sale.party = customer_.name;
    sale.party_code = customer_.code;
    sale.staff = employee_;
    sale.association = customer_.name;
    sale.warehouse = "主仓库";
    sale.warehouse_code = "401";
    sale.lines = {Line(goods->name, "扫查商品", 1, 50)};
    sale.subtotal = "50";
    sale.amounts = {50, 0, 50, 0, 0, 0};
    const tarvin::PostingResult posted = Post(sale, "管理员");
    ASSERT_TRUE(posted.ok) << Said(posted);
  }

  // 参数分类设置 as the goods editor's 分类设置 opens it, on its first class that takes values (a
  // class below a top-level one, with none below it; added when there is none), worked by `steps`
  // and closed.
  void WithClassWindow(const std::function<void(tarvin::ColourSizeClassWindow&)>& steps) {
    tarvin::GoodsModule& goods = globals->Goods();
    goods.GoodsModuleEntry(99, 0);
    tarvin::ColourSizeClassWindow window(goods, goods.TableSet().matrix_classes,
                                         goods.TableSet().matrix_values, nullptr);
    ASSERT_TRUE(window.Create(0));
    window.form.Show();
    value_class_ = ValueClass(window.颜色分类树型框);
    // The shipped classes are top-level ones, which take no values: the shop adds one below 颜色.
    ASSERT_TRUE(rt::test::ChooseTreeItem(window.颜色分类树型框.Handle(), std::max(value_class_, 0)));
    rt::test::ProcessPendingEvents();
    if (value_class_ < 0) window.AddClassChild();
    ASSERT_EQ(window.颜色分类树型框.Level(window.颜色分类树型框.Selection()), 2);
    steps(window);
    window.form.Destroy();
    goods.CloseAllTables();
  }
  static int ValueClass(rt::TreeBox& tree) {
    for (int item = 0; item < tree.Count(); ++item)
      if (tree.Level(item) == 2 && !tree.HasChildren(item)) return item;
    return -1;
  }
  static int ListIndexOf(rt::ListBox& list, const std::string& text) {
    for (int index = 0; index < list.Count(); ++index)
      if (list.ItemText(index) == text) return index;
    return -1;
  }

  // Two values added to a class in 参数分类设置; a goods item taking the first as its colour and the
  // second as its size from the editor's 导入, saved; a purchase of that cell.
  void WalkClassValues() {
    ASSERT_TRUE(StartFirstTime("店长的密码"));
    AddFirstWarehouse();
    const std::optional<tarvin::KeyRef> supplier = Key(KeyKind::kSupplier, 7601);
    ASSERT_TRUE(supplier);
    WithClassWindow([&](tarvin::ColourSizeClassWindow& window) {
      colour_ = Text("扫查值7611", window.部门编辑框.FieldBinding());
      size_ = Text("扫查值7612", window.部门编辑框.FieldBinding());
      for (const std::string& value : {colour_, size_}) {
        window.部门编辑框.SetText(value);
        window.AddClassItem();
      }
      ASSERT_EQ(window.三级显示框.ItemText(window.三级显示框.Count() - 1), size_);
    });
    if (HasFatalFailure()) return;
    WithGoodsEditor([&](tarvin::GoodsEditor& editor) {
      NameNewItem(editor);
      editor.SetTick(0, true);  // 数量
      editor.OnHeadToolbar(4);  // 导入
      ASSERT_TRUE(rt::test::ChooseTreeItem(editor.型号选择表.Handle(), ValueClass(editor.型号选择表)));
      rt::test::ProcessPendingEvents();
      editor.列表.SetListIndex(ListIndexOf(editor.列表, colour_));
      rt::test::Click(editor.添加列按钮1.Handle());  // 加同级
      editor.综合树型框.SetSelection(0);
      editor.列表.SetListIndex(ListIndexOf(editor.列表, size_));
      rt::test::Click(editor.添加列按钮.Handle());  // 加下级
      ASSERT_EQ(editor.综合树型框.Count(), 2);
      rt::test::Click(editor.按钮3.Handle());  // × of the import panel
      SaveNewItem(editor);
    });
    if (HasFatalFailure()) return;
    ASSERT_EQ(GoodsField(code_, "表头"), colour_ + "&1");

    tarvin::PostingDocument purchase = Purchase(*supplier, "CG扫查7621", CellLine(colour_));
    const tarvin::PostingResult posted = Post(purchase, "管理员");
    ASSERT_TRUE(posted.ok) << Said(posted);
  }

  // The places that kept an old name after RenameGoodsKeys. A year's executed documents keep the
  // category title and the deleted colour as they were executed; the renamed heads reach their
  // item's executed lines too (statistics by cell find its sales by them), and the new names land
  // there. Nothing else keeps an old name.
  std::vector<std::string> KeptOldNames(const std::vector<std::pair<const Marker*, Landing>>& renamed) {
    std::vector<std::string> kept;
    const std::string new_colour = Renamed(colour_), new_size = Renamed(size_);
    bool colour_sold = false, size_sold = false;
    for (const auto& [marker, place] : renamed) {
      const std::string where = TableKind(place.file) + "." + place.field;
      colour_sold = colour_sold || (marker->text == new_colour && where == "xsk\\*spltw.颜色");
      size_sold = size_sold || (marker->text == new_size && where == "xsk\\*spltw.尺码");
      if (!marker->renamed) continue;
      const bool history = TableKind(place.file).find("\\*") != std::string::npos;
      if (!history || marker->text == colour_ || marker->text == size_)
        kept.push_back(marker->What() + " → " + place.What());
    }
    if (!colour_sold) kept.push_back(U8(new_colour) + " is on no executed line");
    if (!size_sold) kept.push_back(U8(new_size) + " is on no executed line");
    return kept;
  }

  std::string code_;
  std::string category_, colour_, other_colour_, size_;
  int value_class_ = -1;
  tarvin::KeyRef customer_;
  std::string employee_;
};

// Every place a category title or a head lands, before and after their renames and a delete, is a
// field their windows declare or a flow of it; after them the old category title and the deleted
// colour stay only in the executed documents' history, and the renamed heads nowhere.
TEST_F(MarkerKindsTest, CategoryTitlesAndHeadsLandOnlyWhereDeclaredAndFollowARename) {
  WalkGoodsKeys();
  if (HasFatalFailure()) return;
  const std::vector<std::pair<const Marker*, Landing>> landings = Landings();
  ExpectEveryMarkerFound(landings);
  std::vector<std::string> undeclared = Undeclared(Registry(), landings);
  EXPECT_TRUE(undeclared.empty()) << "places no declaration names:" << Lines(undeclared);

  RenameGoodsKeys();
  if (HasFatalFailure()) return;
  EXPECT_EQ(GoodsField(code_, "分类"), Renamed(category_));
  EXPECT_EQ(GoodsField(code_, "表头"), Renamed(colour_) + "&1");
  const std::vector<std::pair<const Marker*, Landing>> renamed = Landings();
  undeclared = Undeclared(Registry(), renamed);
  EXPECT_TRUE(undeclared.empty()) << "places no declaration names after the renames:" << Lines(undeclared);
  const std::vector<std::string> kept = KeptOldNames(renamed);
  EXPECT_TRUE(kept.empty()) << "places that kept an old name:" << Lines(kept);
}

// Without any one field or flow the goods windows' names are found through (the commission rows'
// copies of the category and the heads, a size's 内容), the sweep fails.
TEST_F(MarkerKindsTest, RemovingADeclarationTheGoodsKeysLandThroughFailsTheSweep) {
  WalkGoodsKeys();
  if (HasFatalFailure()) return;
  const Dropped places = ExpectEveryDropSeen().places;
  for (const char* place : {"分类名称“扫查大类7411” → tck\\tcb.分类", "参数名称“扫查红7412” → tck\\tcb.表头",
                            "参数名称“扫查码7414” → spk\\spkc.内容", "参数名称“扫查码7414” → tck\\tcb.内容"})
    EXPECT_TRUE(Tried(places, place));
}

// A customer as an association's object and an employee as its person, stored by 业务附加管理 and
// carried into a sale: every landing is declared, and after the customer's rename through 客户设置
// the association holds her new name.
TEST_F(MarkerKindsTest, AnAssociationsObjectAndPersonLandOnlyWhereDeclaredAndFollowARename) {
  WalkAssociation();
  if (HasFatalFailure()) return;
  const std::vector<std::pair<const Marker*, Landing>> landings = Landings();
  ExpectEveryMarkerFound(landings);
  // Without the association's holder of the customer or the roster's flow into it, the sweep fails.
  const DropsSeen seen = ExpectEveryDropSeen();
  EXPECT_TRUE(Tried(seen.holders, "tck\\glyg.附加对象名称"));
  EXPECT_TRUE(Tried(seen.places, "姓名“扫查员工7503” → tck\\glyg.相关提成人"));

  RenameEveryKey();
  if (HasFatalFailure()) return;
  const std::vector<std::pair<const Marker*, Landing>> renamed = Landings();
  const std::vector<std::string> undeclared = Undeclared(Registry(), renamed);
  EXPECT_TRUE(undeclared.empty()) << "places no declaration names after the renames:" << Lines(undeclared);
  EXPECT_EQ(Rows("tck\\glyg.edb", "附加对象名称", Renamed(customer_.name)), 1);
  // 业务附加统计 finds the object's sales by the name the sale stored: it follows the rename, as
  // the sale's unit does, or the object's earlier sales and their share are gone from it.
  const std::string year = tarvin::YearLetters(rt::Today().Year());
  for (const char* table : {"spltt", "spltw"})
    EXPECT_EQ(Rows("xsk\\" + year + table + ".edb", "关联人", Renamed(customer_.name)), 1) << table;
  const std::vector<std::string> kept = Unfollowed(renamed);
  EXPECT_TRUE(kept.empty()) << "holders that kept a renamed key's old name:" << Lines(kept);
}

// Class values taken by a goods item as its colour and size land only where the class window
// declares them; renamed and deleted in that window, no class keeps the old name. The goods item
// took the value by copy: its heads are its own from then on, renamed in 商品录入.
TEST_F(MarkerKindsTest, ClassValuesLandOnlyWhereDeclaredAndLeaveTheirClassOnARenameOrDelete) {
  WalkClassValues();
  if (HasFatalFailure()) return;
  const std::vector<std::pair<const Marker*, Landing>> landings = Landings();
  ExpectEveryMarkerFound(landings);
  const DropsSeen seen = ExpectEveryDropSeen();
  EXPECT_TRUE(Tried(seen.places, "型号名称“扫查值7612” → spk\\spkc.内容"));

  WithClassWindow([&](tarvin::ColourSizeClassWindow& window) {
    window.三级显示框.SetListIndex(ListIndexOf(window.三级显示框, colour_));
    window.部门编辑框.SetText(Renamed(colour_));
    window.ModifyClassItem();
    window.三级显示框.SetListIndex(ListIndexOf(window.三级显示框, size_));
    window.DeleteClassItem();
    EXPECT_EQ(ListIndexOf(window.三级显示框, Renamed(colour_)), window.三级显示框.Count() - 1);
  });
  if (HasFatalFailure()) return;
  for (Marker& marker : markers_) marker.renamed = marker.text == colour_ || marker.text == size_;
  const rt::FieldDeclaration entry = std::find_if(markers_.begin(), markers_.end(), [&](const Marker& m) {
                                       return m.text == colour_;
                                     })->entry;
  Text(Renamed(colour_), entry);
  const std::vector<std::pair<const Marker*, Landing>> renamed = Landings();
  const std::vector<std::string> undeclared = Undeclared(Registry(), renamed);
  EXPECT_TRUE(undeclared.empty()) << "places no declaration names after the changes:" << Lines(undeclared);
  std::vector<std::string> kept;
  for (const auto& [marker, place] : renamed)
    if (marker->renamed && TableKind(place.file) == "spk\\spcm")
      kept.push_back(marker->What() + " → " + place.What());
  EXPECT_TRUE(kept.empty()) << "classes that kept an old value:" << Lines(kept);
}

// The marked item's first colour's stock and a marked article code typed into the stock navigator's
// sheet (a row per colour and size), saved there and again by the sheet editor: the heads and the
// code land only where declared, and after the heads' renames the code stays its cell's and the old
// heads stay nowhere.
TEST_F(MarkerKindsTest, HeadsThroughTheStockSheetLandOnlyWhereDeclaredAndKeepTheirCells) {
  WalkGoodsKeys();
  if (HasFatalFailure()) return;
  const std::string article = Text("扫查货号7431", Entry({{"spk\\spkc", "总条码"}}, "货号"));
  tarvin::GoodsModule& goods = globals->Goods();
  {
    round_trip::AnswerEveryBox boxes(*globals);
    int row = 0;
    const std::unique_ptr<tarvin::StockNavigatorWindow> opened = OpenStockNavigatorOn(code_, row);
    ASSERT_NE(opened, nullptr) << U8(code_);
    tarvin::StockNavigatorWindow& navigator = *opened;
    const rt::GridHandle list = navigator.库存总表.Grid();
    const rt::HWND sheet = navigator.明细表.Handle();
    ASSERT_EQ(rt::GridCellText(navigator.明细表.Grid(), 2, 0), colour_);
    ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet, 2, 2, "4"));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet, 2, 3, "80"));
    ASSERT_TRUE(rt::test::TypeIntoGridCell(sheet, 2, 5, article));
    navigator.SaveSheet();
    rt::test::ProcessPendingEvents();
    tarvin::StockSheetWindow editor(goods, {list, row - 1, true});
    ASSERT_TRUE(editor.Create(navigator.Handle()));
    editor.form.Show();
    rt::test::ProcessPendingEvents();
    editor.Save();
    rt::test::ProcessPendingEvents();
    editor.form.Destroy();
    navigator.form.Destroy();
    goods.CloseAllTables();
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"保存成功", "保存成功"}));
  }
  const std::string stored = GoodsField(code_, "总条码");
  ASSERT_NE(stored.find(article), std::string::npos) << U8(stored);
  std::vector<std::string> undeclared = Undeclared(Registry(), Landings());
  EXPECT_TRUE(undeclared.empty()) << "places no declaration names:" << Lines(undeclared);

  RenameGoodsKeys();
  if (HasFatalFailure()) return;
  undeclared = Undeclared(Registry(), Landings());
  EXPECT_TRUE(undeclared.empty()) << "places no declaration names after the renames:" << Lines(undeclared);
  // The second colour, which held nothing, is gone: the first colour's cell keeps its code and stock.
  EXPECT_EQ(GoodsField(code_, "表头"), Renamed(colour_) + "&1");
  EXPECT_NE(GoodsField(code_, "总条码").find(article), std::string::npos) << U8(GoodsField(code_, "总条码"));
  EXPECT_EQ(GoodsField(code_, "合计数量").substr(0, 1), "4") << U8(GoodsField(code_, "合计数量"));
  const std::vector<std::string> kept = KeptOldNames(Landings());
  EXPECT_TRUE(kept.empty()) << "places that kept an old name:" << Lines(kept);
}

}  // namespace
