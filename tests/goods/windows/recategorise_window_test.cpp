// The re-categorisation window driven headless: what a category lists, what moves, what a failure
// leaves, and the check and repair of misfiled goods.
#include "goods/windows/recategorise_window.h"

#include <gtest/gtest.h>

#include "goods/goods_changes.h"
#include "goods/goods_lookup.h"
#include "goods_windows_fixture.h"

namespace {

using namespace tarvin;
using goods_test::BoxTexts;

class RecategoriseWindowTest : public goods_test::GoodsWindowsFixture {
 protected:
  RecategoriseWindowTest() {
    AddWarehouses({{401, "总仓"}});
    AddCategory("服装", 1, 1);
    AddCategory("男士服装", 2, 1);
    AddCategory("男士服装2", 2, 2);
    AddCategory("鞋", 1, 2);
    AddPlainGoods("101", "衬衫", "服装\\男士服装");
    AddPlainGoods("102", "西裤", "服装\\男士服装2");
    AddPlainGoods("103", "外套", "服装\\男士服装");
    AddGoods({{"分类", "服装\\男士服装"},
              {"商品编号", "104"},
              {"商品名称", "套装"},
              {"扩展方式", "0|0|0|0|0|0|0|1"}});
    goods.GoodsModuleEntry(99, 0);
    EXPECT_TRUE(window.Create(0));
    window.form.Show();
    window.左树型框.Expand(0);
    window.右树型框.Expand(0);
  }
  // Items: 0 服装, 1 男士服装, 2 男士服装2, 3 鞋.
  void ChooseCurrent(int item) {
    window.左树型框.SetSelection(item);
    rt::test::ProcessPendingEvents();
  }
  void ChooseTarget(int item) { window.右树型框.SetSelection(item); }
  std::vector<std::string> Listed() const {
    std::vector<std::string> codes;
    const rt::GridHandle grid = window.商品表.Grid();
    for (int r = 1; r < rt::GridRowCount(grid); ++r) codes.push_back(rt::GridCellText(grid, r, 0));
    return codes;
  }
  void Tick(int row) { rt::GridSetCellLogical(window.商品表.Grid(), row, 2, true); }
  // 执行调整 with the list's second goods (103 of 男士服装) ticked and 鞋 as the target.
  void MoveSecondListedToShoes() {
    Tick(2);
    ChooseTarget(3);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.RunCategoryAdjustment();
    EXPECT_EQ(BoxTexts(script).back(), "调整完成！");
    EXPECT_EQ(CategoryOf(Goods(), "103"), "鞋");
  }
  std::string CategoryOf(const std::string& path, const std::string& code) const {
    return FieldOfCode(path, code, "分类");
  }

  bool reset = false;
  RecategoriseWindow window{goods_ui, goods, [this] { reset = true; }};
};

TEST_F(RecategoriseWindowTest, ACategoryListsItsSubtreeWithKitsButNotASiblingWithTheSameStart) {
  const goods_test::TableTexts view = Texts(View());
  ChooseCurrent(1);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"101", "103", "104"}));
  EXPECT_EQ(window.状态条1.PartText(1), "男士服装");
  ChooseCurrent(0);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"101", "102", "103", "104"}));
  // The navigator's view table is not the staging table.
  EXPECT_EQ(Texts(View()), view);
}

TEST_F(RecategoriseWindowTest, OnlyTickedGoodsMoveAndTheirCommissionRowsFollow) {
  ChooseCurrent(1);
  MoveSecondListedToShoes();
  EXPECT_EQ(CategoryOf(Commission(), "103"), "鞋");
  EXPECT_EQ(CategoryOf(Goods(), "101"), "服装\\男士服装");
  EXPECT_EQ(CategoryOf(Goods(), "102"), "服装\\男士服装2");
  EXPECT_EQ(CategoryOf(Commission(), "101"), "服装\\男士服装");
  // The category's goods now stand at the end of the table.
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"102", "101", "103", "104"}));
  EXPECT_TRUE(goods.GoodsAdjusted());
  window.form.Destroy();
  EXPECT_TRUE(reset);
  EXPECT_TRUE(surprises.empty());
}

// The category's goods as stored at 执行调整, not as listed: an item another window added to the
// category since, or a change another window made to a listed item, stays.
TEST_F(RecategoriseWindowTest, TheAdjustmentKeepsWhatOtherWindowsChangedSinceTheListing) {
  ChooseCurrent(1);
  ASSERT_EQ(Listed(), (std::vector<std::string>{"101", "103", "104"}));
  GoodsEntry added;
  added.category = "服装\\男士服装";
  added.code = "105";
  added.name = "马甲";
  added.flags = "0|0|0|0|0|0|0|0";
  added.units = "件";
  added.header = "&";
  ASSERT_EQ(AddGoodsItem(goods, added, {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(FindGoodsByCode(*table, "101"), 0);
  const GoodsEntry loaded = ReadGoodsEntry(*table);
  GoodsEntry renamed = loaded;
  renamed.name = "长袖衬衫";
  ASSERT_EQ(RewriteGoodsItem(goods, "101", loaded, renamed, {.plain = true}).outcome,
            GoodsWriteOutcome::kDone);

  MoveSecondListedToShoes();
  EXPECT_EQ(CategoryOf(Goods(), "105"), "服装\\男士服装");
  EXPECT_EQ(FieldOfCode(Goods(), "101", "商品名称"), "长袖衬衫");
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"102", "101", "103", "104", "105"}));
}

TEST_F(RecategoriseWindowTest, AFailedAppendLeavesTheGoodsTableAsItWas) {
  const goods_test::TableTexts before = Texts(Goods());
  ChooseCurrent(1);
  window.SetAllAdjustMarks(true);
  ChooseTarget(3);
  window.InjectFault(AdjustmentFault::kAppend);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.RunCategoryAdjustment();
  // The engine's reason comes first: a bare "调整失败" leaves the owner nothing to act on.
  const std::string said = BoxTexts(script).back();
  EXPECT_TRUE(said.ends_with("，调整失败")) << said;
  EXPECT_GT(said.size(), std::string("，调整失败").size()) << said;
  EXPECT_EQ(script.Seen().back().icon, rt::kBoxCritical);
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_FALSE(goods.GoodsAdjusted());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RecategoriseWindowTest, TheAdjustmentRefusesATargetWithSubCategoriesOrNone) {
  const goods_test::TableTexts before = Texts(Goods());
  ChooseCurrent(1);
  Tick(1);
  const struct {
    int target;
    const char* message;
  } cases[] = {{0, "请选择调整后的分类的最小层级"}, {-1, "没有选择调整后的分类"}};
  for (const auto& c : cases) {
    ChooseTarget(c.target);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.RunCategoryAdjustment();
    EXPECT_EQ(BoxTexts(script).back(), c.message);
  }
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RecategoriseWindowTest, CheckReportsGoodsUnderANonLeafAndAdjustmentThenWaitsForACategory) {
  AddPlainGoods("105", "帽子", "服装");
  AddPlainGoods("106", "围巾", "帽子");
  ChooseCurrent(1);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.CheckMisfiledGoods();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"105", "106"}));
  EXPECT_EQ(BoxTexts(script).back(),
            "共找到2条分类错误的商品，请选择表格中商品，并选择一个调整后的分类，执行分类调整");
  EXPECT_TRUE(window.检查按钮1.Enabled());
  EXPECT_EQ(window.执行调整.Value(), 1);

  // The rows are no longer the staged goods: 执行调整 does nothing.
  const goods_test::TableTexts before = Texts(Goods());
  Tick(1);
  ChooseTarget(3);
  const std::size_t boxes = script.Seen().size();
  window.RunCategoryAdjustment();
  EXPECT_EQ(script.Seen().size(), boxes);
  EXPECT_EQ(Texts(Goods()), before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RecategoriseWindowTest, RepairMovesTheFirstGoodsOfEachTickedCodeAndIgnoresUnknownCodes) {
  AddPlainGoods("105", "帽子", "服装");
  // An older table's second record of one code: the editor refuses a code twice.
  AddCraftedGoods({{"分类", "服装"},
                   {"商品编号", "105"},
                   {"商品名称", "帽子二"},
                   {"扩展方式", "0|0|0|0|0|0|0|0"},
                   {"单位", "件"},
                   {"表头", "&"},
                   {"总条码", "105"}});
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.CheckMisfiledGoods();
  ASSERT_EQ(Listed(), (std::vector<std::string>{"105", "105"}));
  rt::GridSetCellText(window.商品表.Grid(), 2, 0, "999");
  Tick(1);
  Tick(2);
  ChooseTarget(3);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.RepairMisfiledGoods();
  EXPECT_EQ(BoxTexts(script).back(), "修复完成！");
  const goods_test::TableTexts texts = Texts(Goods());
  std::vector<std::string> categories;
  for (std::size_t r = 1; r < texts.size(); ++r)
    if (texts[r][2] == "105") categories.push_back(texts[r][0]);
  EXPECT_EQ(categories, (std::vector<std::string>{"鞋", "服装"}));
  EXPECT_FALSE(window.检查按钮1.Enabled());
  EXPECT_EQ(window.执行调整.Value(), 0);
  EXPECT_TRUE(surprises.empty());
}

// 执行调整 pressed again after a successful run: the staged goods were moved already, so the
// window waits for a category to be chosen again and no goods item is written twice.
TEST_F(RecategoriseWindowTest, ASecondAdjustmentWaitsForACategoryToBeChosenAgain) {
  ChooseCurrent(1);
  Tick(2);
  ChooseTarget(3);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.RunCategoryAdjustment();
  ASSERT_EQ(BoxTexts(script).back(), "调整完成！");
  const goods_test::TableTexts after_first = Texts(Goods());
  const goods_test::TableTexts commission = Texts(Commission());
  const std::size_t boxes = script.Seen().size();
  window.RunCategoryAdjustment();
  EXPECT_EQ(script.Seen().size(), boxes);
  EXPECT_EQ(Texts(Goods()), after_first);
  EXPECT_EQ(Texts(Commission()), commission);
  EXPECT_EQ(CodesOf(Goods()), (std::vector<std::string>{"102", "101", "103", "104"}));

  // A category chosen again lists what it holds now.
  ChooseCurrent(3);
  EXPECT_EQ(Listed(), std::vector<std::string>{"103"});
}

}  // namespace
