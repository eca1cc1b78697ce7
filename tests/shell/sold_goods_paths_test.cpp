// A sold item's pieces may come back, and the return finds the item by the code its sale was posted
// with. On a shop made by the real first run, goods of two categories bought and sold out through
// checkout stay through the category editor's delete of their category and its 清空重填, each refused
// naming them with its way forward and deleting nothing; a customer's return then posts on them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "goods/category_refile.h"
#include "goods/windows/category_editor.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/gbk.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"

namespace {

using tarvin::DocumentMode;

class SoldGoodsPathsTest : public shell_test::ShopDayTest {
 protected:
  // 商品分类's top-level categories 鞋 and 帽, added and saved.
  void AddShoesAndHats() {
    const std::unique_ptr<tarvin::CategoryEditor> editor = OpenCategoryEditor();
    editor->EditCategoryItem(1, {}, "鞋");
    editor->EditCategoryItem(1, {}, "帽");
    AnswerStandardBox();  // 完成
    editor->RunCategoryCommand(4);
    editor->form.Destroy();
    globals->Goods().CloseAllTables();
  }
  // One piece bought in and sold out to a walk-in customer.
  void BuyAndSellOne(const std::string& code, const std::string& name) {
    SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code, name, 1, 20), "20");
    SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, name, 1, 70), "70");
  }
};

TEST_F(SoldGoodsPathsTest, SoldGoodsStayThroughTheCategoryEditorsDeletesAndComeBackOnAReturn) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  AddShoesAndHats();
  const std::string shoe = EnterGoodsItem("跑鞋", "鞋");
  const std::string hat = EnterGoodsItem("草帽", "帽");
  ASSERT_FALSE(shoe.empty() || hat.empty());
  BuyAndSellOne(shoe, "跑鞋");
  BuyAndSellOne(hat, "草帽");
  ASSERT_EQ(GoodsField(shoe, "合计数量"), "0");
  ASSERT_EQ(GoodsField(hat, "合计数量"), "0");

  const std::unique_ptr<tarvin::CategoryEditor> opened = OpenCategoryEditor();
  tarvin::CategoryEditor& editor = *opened;
  const int categories = editor.分类设置框.Count();
  const int shoes = TopLevelCategory(editor, "鞋");
  ASSERT_GE(shoes, 0);
  editor.分类设置框.SetSelection(shoes);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerYes);  // 分类中有商品 … 继续删除吗？
  AnswerStandardBox();
  editor.RunCategoryCommand(7);
  EXPECT_EQ(
      script.Seen().back().text,
      "商品“" + shoe +
          "”已有销售，顾客退货时仍须按其编号入库，不能随分类删除\n请先用“调整分类”将其移到其他分类，再删除"
          "本分类；如不再销售，请在商品录入中勾选“停售”")
      << rt::GbkToUtf8(script.Seen().back().text);
  EXPECT_EQ(editor.分类设置框.Count(), categories);

  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);  // 确认要清空吗？
  AnswerStandardBox();
  editor.RunCategoryCommand(2);
  EXPECT_EQ(script.Seen().back().text,
            "商品“" + shoe + "”、“" + hat +
                "”已有销售，顾客退货时仍须按其编号入库，不能清空\n请先用“调整分类”把已售商品移到保留的分类，"
                "再逐个删除其他分类；不再销售的请勾选“停售”")
      << rt::GbkToUtf8(script.Seen().back().text);
  EXPECT_EQ(editor.分类设置框.Count(), categories);
  EXPECT_FALSE(editor.TreeChanged());
  EXPECT_EQ(GoodsField(shoe, "分类"), "鞋");
  EXPECT_EQ(GoodsField(hat, "分类"), "帽");

  // The way forward: the sold shoe moved to 帽 (调整分类's repair), 鞋 is deleted alone.
  ASSERT_TRUE(tarvin::RepairGoodsCategory(globals->Goods(), {shoe}, "帽").done);
  editor.分类设置框.SetSelection(TopLevelCategory(editor, "鞋"));
  editor.RunCategoryCommand(7);
  EXPECT_EQ(editor.分类设置框.Count(), categories - 1);
  editor.form.Destroy();
  globals->Goods().CloseAllTables();
  EXPECT_EQ(GoodsField(shoe, "分类"), "帽");

  // The customer brings a pair back: the return finds the item and takes the piece in.
  SettleWalkIn(DocumentMode::kSales, "客户退货", Line(shoe, "跑鞋", 1, 70), "70");
  EXPECT_EQ(GoodsField(shoe, "合计数量"), "1");
}

}  // namespace
