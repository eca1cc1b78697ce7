// A sold item's pieces may come back, and the return finds the item by the code its sale was posted
// with. On a shop made by the real first run, goods of two categories bought and sold out through
// checkout stay through the category editor's delete of their category and its 清空重填, each refused
// naming them with its way forward and deleting nothing; a customer's return then posts on them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/key_holders.h"
#include "documents/doc_numbering.h"
#include "goods/category_refile.h"
#include "goods/windows/category_editor.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/gbk.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"
#include "support/document_posting.h"
#include "support/stored_goods.h"

namespace {

using tarvin::DocumentMode;

class SoldGoodsPathsTest : public shell_test::ShopDayTest {
 protected:
  // 商品分类's top-level categories 运动鞋 and 遮阳帽, added and saved.
  void AddTwoCategories() {
    const std::unique_ptr<tarvin::CategoryEditor> editor = OpenCategoryEditor();
    editor->EditCategoryItem(1, {}, "运动鞋");
    editor->EditCategoryItem(1, {}, "遮阳帽");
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
  AddTwoCategories();
  // S001 and S002 as the goods editor's 保存 stores them, one in each category.
  const std::string shoe = "S001";
  const std::string hat = "S002";
  {
    tarvin::GoodsModule& goods = globals->Goods();
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsItem(goods, {.category = "运动鞋", .code = shoe, .name = "跑鞋"});
    testing_support::StoreGoodsItem(goods, {.category = "遮阳帽", .code = hat, .name = "草帽"});
    goods.CloseAllTables();
  }
  BuyAndSellOne(shoe, "跑鞋");
  BuyAndSellOne(hat, "草帽");
  ASSERT_EQ(GoodsField(shoe, "合计数量"), "0");
  ASSERT_EQ(GoodsField(hat, "合计数量"), "0");

  const std::unique_ptr<tarvin::CategoryEditor> opened = OpenCategoryEditor();
  tarvin::CategoryEditor& editor = *opened;
  const int categories = editor.分类设置框.Count();
  const int shoes = TopLevelCategory(editor, "运动鞋");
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
  EXPECT_EQ(GoodsField(shoe, "分类"), "运动鞋");
  EXPECT_EQ(GoodsField(hat, "分类"), "遮阳帽");

  // The way forward: the sold shoe moved to 遮阳帽 (调整分类's repair), 运动鞋 is deleted alone.
  ASSERT_TRUE(tarvin::RepairGoodsCategory(globals->Goods(), {shoe}, "遮阳帽").done);
  editor.分类设置框.SetSelection(TopLevelCategory(editor, "运动鞋"));
  editor.RunCategoryCommand(7);
  EXPECT_EQ(editor.分类设置框.Count(), categories - 1);
  editor.form.Destroy();
  globals->Goods().CloseAllTables();
  EXPECT_EQ(GoodsField(shoe, "分类"), "遮阳帽");

  // A customer brings a pair back: the return finds the item and takes the piece in.
  const std::optional<tarvin::KeyRef> customer =
      Context().key_holders.SampleOf(tarvin::KeyKind::kCustomer)->add(Context(), 1);
  ASSERT_TRUE(customer);
  tarvin::PostingDocument back;
  back.type = tarvin::doc_type::kCustomerReturn;
  back.number = tarvin::AutomaticDocNumber("XT", tarvin::DateBoxesOf(rt::Today()), "1");
  back.party = customer->name;
  back.party_code = customer->code;
  back.warehouse = "主仓库";
  back.warehouse_code = "401";
  back.lines = {Line(shoe, "跑鞋", 1, 70)};
  back.subtotal = "70";
  back.amounts = {70, 0, 70, 0, 0, 0};
  const tarvin::PostingResult posted = testing_support::PostAsTheWindowPosts(Context(), back, "管理员");
  EXPECT_TRUE(posted.ok) << (posted.messages.empty() ? "" : rt::GbkToUtf8(posted.messages[0].text));
  EXPECT_EQ(GoodsField(shoe, "合计数量"), "1");
}

}  // namespace
