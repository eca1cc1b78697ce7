// A walk over the goods windows: every box a person types into declares the fields its text
// reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "goods/goods_tables.h"
#include "goods/windows/category_editor.h"
#include "goods/windows/class_windows.h"
#include "goods/windows/detail_titles_window.h"
#include "goods/windows/goods_import_window.h"
#include "goods/windows/recategorise_window.h"
#include "goods_windows_fixture.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace {

class GoodsEntriesTest : public goods_test::GoodsWindowsFixture {
 protected:
  GoodsEntriesTest() { tarvin::RegisterGoodsTables(registry); }
  void Check(rt::HWND form, const std::string& name) {
    entry_walk::ExpectEntriesDeclared(form, name, registry);
  }
  void WalkGoodsWindows();
  void WalkClassWindow();
  void WalkCategoryWindows();
  void WalkTitleWindow();

  tarvin::TableSchemaRegistry registry;
};

TEST_F(GoodsEntriesTest, EveryBoxOfTheGoodsWindowsTakesNoMoreThanItsFieldHolds) {
  AddWarehouses({{401, "总仓"}});
  AddCategory("服装", 1, 1);
  WalkGoodsWindows();
}

TEST_F(GoodsEntriesTest, EveryBoxOfTheClassValueWindowTakesNoMoreThanItsFieldHolds) { WalkClassWindow(); }

TEST_F(GoodsEntriesTest, EveryBoxOfTheCategoryWindowsTakesNoMoreThanItsFieldHolds) {
  AddWarehouses({{401, "总仓"}});
  AddCategory("服装", 1, 1);
  AddCategory("男士服装", 2, 1);
  AddPlainGoods("101", "衬衫", "服装\\男士服装");
  WalkCategoryWindows();
}

TEST_F(GoodsEntriesTest, EveryBoxOfTheTitleWindowTakesNoMoreThanItsFieldHolds) {
  AddWarehouses({{401, "总仓"}});
  WalkTitleWindow();
}

TEST_F(GoodsEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  AddWarehouses({{401, "总仓"}});
  AddCategory("服装", 1, 1);
  AddCategory("男士服装", 2, 1);
  AddPlainGoods("101", "衬衫", "服装\\男士服装");
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry}, [this] {
    WalkGoodsWindows();
    WalkClassWindow();
    WalkCategoryWindows();
    WalkTitleWindow();
  });
}

TEST_F(GoodsEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddWarehouses({{401, "总仓"}});
  AddCategory("服装", 1, 1);
  AddCategory("男士服装", 2, 1);
  AddPlainGoods("101", "衬衫", "服装\\男士服装");
  write_refusal::Options options{folder.path(), "商品"};
  options.upkeep = {
      {"商品属性录入 | 新建 | spk/spkc.edb",
       "新建's code check keeps the 总条码 pieces' index from its first lookup (goods_lookup.cpp); "
       "a file that takes no write is looked up by its bytes"}};
  write_refusal::SweepRefusedWrites(options, [this] {
    WalkGoodsWindows();
    WalkClassWindow();
    WalkCategoryWindows();
    WalkTitleWindow();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(GoodsEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  AddWarehouses({{401, "总仓"}});
  AddCategory("服装", 1, 1);
  AddCategory("男士服装", 2, 1);
  AddPlainGoods("101", "衬衫", "服装\\男士服装");
  said_stored::WalkOptions options{folder.path(), Password()};
  // 商品导入 opens in goods mode: its 单条 copies the template under the name typed.
  options.saves = {{"颜色尺码分类", "添加"}, {"调整商品分类", "执行调整"}, {"商品导入", "单条"}};
  // The walk opens 标题设置 on no window: its 确定 hands the titles to the window that opens it,
  // whose 保存 stores them in the goods' 图片.
  options.kept_by_no_save = {{"标题设置", "确定 hands the titles to the stock editor that opened it"}};
  const std::vector<std::string> swept = said_stored::SweepWalk(options, [this] {
    WalkGoodsWindows();
    WalkClassWindow();
    WalkCategoryWindows();
    WalkTitleWindow();
  });
  said_stored::ExpectFormsSwept(swept, {"调整商品分类", "商品导入"});
  // The new item's name typed in 商品导入 is the copy's 商品名称.
  EXPECT_NE(std::find(swept.begin(), swept.end(), "商品导入/新建名称框"), swept.end());
}

void GoodsEntriesTest::WalkGoodsWindows() {
  // The navigator is the fixture's: each run of the walk opens it afresh.
  const entry_walk::AtEnd closed([this] { navigator.form.Destroy(); });
  Open();
  Check(rt::test::FindForm("商品属性录入"), "商品属性录入");
  Check(navigator.Handle(), "商品导航");
  // The editor has prepared a new item, and 101 (where there is one) is the template.
  navigator.Editor()->编号框.SetText("102");
  navigator.Editor()->分类框.SetText("服装\\男士服装");
  tarvin::GoodsImportWindow import(goods, navigator);
  ASSERT_TRUE(import.Create(0));
  import.编号框.SetText("101");
  Check(import.form.Handle(), "商品导入");
}

void GoodsEntriesTest::WalkClassWindow() {
  tarvin::ColourSizeClassWindow window(goods, goods.TableSet().matrix_classes, goods.TableSet().matrix_values,
                                       nullptr);
  ASSERT_TRUE(window.Create(0));
  window.form.Show();
  Check(window.form.Handle(), "颜色尺码分类");
  // A class's new name is asked for in an input box: 标题's width and no "/" of the class paths.
  window.颜色分类树型框.AddItem(-1, "服装");
  window.颜色分类树型框.SetSelection(0);
  entry_walk::ExpectWalkedInputBox(script, "修改尺码型号分类名称", registry);
  window.RenameClass();
  EXPECT_EQ(script.Pending(), 0);
}

void GoodsEntriesTest::WalkCategoryWindows() {
  goods.GoodsModuleEntry(99, 0);
  tarvin::CategoryEditor editor(goods_ui, goods, &navigator.属性分类框);
  ASSERT_TRUE(editor.Create(0));
  editor.form.Show();
  editor.规范图片框.SetVisible(true);
  Check(editor.form.Handle(), "商品分类");
  // A category's name is asked for in an input box: 标题's width and no "\\" of the goods' paths.
  entry_walk::ExpectWalkedInputBox(script, "填写商品分类名称", registry);
  editor.EditCategoryItem(1, "新分类", "");
  EXPECT_EQ(script.Pending(), 0);
  tarvin::RecategoriseWindow recategorise(goods_ui, goods, {});
  ASSERT_TRUE(recategorise.Create(0));
  recategorise.form.Show();
  recategorise.左树型框.Expand(0);
  recategorise.左树型框.SetSelection(1);
  rt::test::ProcessPendingEvents();
  ASSERT_GT(rt::GridRowCount(recategorise.商品表.Grid()), 1) << "the walk reaches a listed row";
  Check(recategorise.form.Handle(), "调整商品分类");
  tarvin::CommonClassWindow common(tarvin::GoodsTreeTableAccess(goods, goods.TableSet().common_classes),
                                   nullptr, "公共参数分类设置");
  ASSERT_TRUE(common.Create());
  common.form.Show();
  Check(common.form.Handle(), "公共参数分类设置");
}

void GoodsEntriesTest::WalkTitleWindow() {
  tarvin::DetailTitlesWindow window(goods, {.titles = [] {
                                      return std::array<std::string, 3>{"描述1", "描述2", "描述3"};
                                    }});
  ASSERT_TRUE(window.Create(0));
  window.form.Show();
  Check(window.form.Handle(), "标题设置");
}

}  // namespace
