// A walk over the goods windows: every box a person types into declares the fields its text
// reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "goods/goods_tables.h"
#include "goods/windows/class_windows.h"
#include "goods/windows/goods_import_window.h"
#include "goods_windows_fixture.h"
#include "support/entry_walk.h"

namespace {

class GoodsEntriesTest : public goods_test::GoodsWindowsFixture {
 protected:
  GoodsEntriesTest() { tarvin::RegisterGoodsTables(registry); }
  void Check(rt::HWND form, const std::string& name) {
    entry_walk::ExpectEntriesDeclared(form, name, registry);
  }
  tarvin::TableSchemaRegistry registry;
};

TEST_F(GoodsEntriesTest, EveryBoxOfTheGoodsWindowsTakesNoMoreThanItsFieldHolds) {
  AddWarehouses({{401, "总仓"}});
  AddCategory("服装", 1, 1);
  Open();
  Check(rt::test::FindForm("商品属性录入"), "商品属性录入");
  Check(navigator.Handle(), "商品导航");
  tarvin::GoodsImportWindow import(goods, navigator);
  ASSERT_TRUE(import.Create(0));
  Check(import.form.Handle(), "商品导入");
}

TEST_F(GoodsEntriesTest, EveryBoxOfTheClassValueWindowTakesNoMoreThanItsFieldHolds) {
  tarvin::ColourSizeClassWindow window(goods, goods.TableSet().matrix_classes, goods.TableSet().matrix_values,
                                       nullptr);
  ASSERT_TRUE(window.Create(0));
  window.form.Show();
  Check(window.form.Handle(), "颜色尺码分类");
}

}  // namespace
