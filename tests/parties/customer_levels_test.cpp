#include "parties/customer_levels.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/key_holders.h"
#include "core/read_result.h"
#include "parties/level_window.h"
#include "parties/points_window.h"
#include "parties_fixture.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/win/testing/win_testing.h"

namespace {

class CustomerLevelsTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    AddLevel("一级会员", 0.9, "可");
    AddLevel("普通", 1.0, "否");
    AddCustomer({"800001", "李明", "", "一级会员", "", "", "", "", "", "", "", "", "", "", "0.9"});
    AddCustomer({"800002", "王芳", "", "普通", "", "", "", "", "", "", "", "", "", "", "1"});
    AddCustomer({"800003", "赵强", "", "散客", "", "", "", "", "", "", "", "", "", "", "0.95"});
    // 散客 was listed when 赵强 was added and dropped since: a customer of no listed level.
    ASSERT_TRUE(tarvin::LevelSave(module, {LevelRow("一级会员"), LevelRow("普通")}));
  }
  static tarvin::LevelRows Rows() {
    return {{"一级会员", "可", "可", "0.75", "可", "3000", "否", "1", "可", "2024-01-01", "2024年12月31日"},
            {"普通", "否", "否", "1", "否", "0", "否", "1", "否", "", ""},
            {"二级会员", "可", "否", "0.85", "可", "1000", "可", "0.8", "可", "", "x"}};
  }
  std::vector<std::string> Discounts() const {
    std::vector<std::string> discounts;
    const auto texts = Texts(Customers());
    for (std::size_t r = 1; r < texts.size(); ++r) discounts.push_back(texts[r][14]);
    return discounts;
  }
};

TEST_F(CustomerLevelsTest, ASaveReplacesTheLevelsAndGivesEachLevelsCustomersItsDiscount) {
  ASSERT_TRUE(tarvin::LevelSave(module, Rows()));
  const auto levels = Texts(module.LevelTable());
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[1][9], rt::DateTime::FromParts(2024, 1, 1).ToText());
  EXPECT_EQ(levels[1][10], rt::DateTime::FromParts(2024, 12, 31).ToText());
  EXPECT_EQ(FieldOf(module.LevelTable(), 3, "积分截止日"), rt::DateTime().ToText());  // unreadable: empty
  // Only the customers of a listed level follow; 散客 keeps its discount.
  EXPECT_EQ(Discounts(), (std::vector<std::string>{"0.75", "1", "0.95"}));
  EXPECT_TRUE(rt::FileExists(rt::JoinPath(module.TemporaryFolder(), "lsjbk.edb")));
  // A grid with only its title row empties the table and changes no customer.
  ASSERT_TRUE(tarvin::LevelSave(module, {}));
  EXPECT_EQ(Texts(module.LevelTable()).size(), 1u);
  EXPECT_EQ(Discounts(), (std::vector<std::string>{"0.75", "1", "0.95"}));
}

TEST_F(CustomerLevelsTest, AFailingRowOrPropagationChangesNeitherLevelsNorCustomers) {
  const auto levels = Texts(module.LevelTable());
  const auto customers = Texts(Customers());
  for (const tarvin::LevelSaveFaults faults :
       {tarvin::LevelSaveFaults{3, false}, tarvin::LevelSaveFaults{0, true}}) {
    EXPECT_FALSE(tarvin::LevelSave(module, Rows(), faults));
    EXPECT_EQ(Texts(module.LevelTable()), levels);
    EXPECT_EQ(Texts(Customers()), customers);
  }
}

TEST_F(CustomerLevelsTest, TheFirstPointsSaveAppendsAndLaterSavesRewrite) {
  EXPECT_FALSE(tarvin::PointsRuleLoad(module).has_value());
  ASSERT_TRUE(tarvin::PointsRuleSave(module, {"10", "1", "1", "100"}));
  ASSERT_TRUE(tarvin::PointsRuleSave(module, {"20", "2", "", "abc"}));
  const auto texts = Texts(module.PointsTable());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0][2], "抵扣金额");
  EXPECT_EQ(texts[1], (std::vector<std::string>{"20", "2", "0", "0"}));
  EXPECT_EQ(tarvin::PointsRuleLoad(module), (std::array<std::string, 4>{"20", "2", "0", "0"}));
}

TEST_F(CustomerLevelsTest, TheLevelWindowSavesItsGridAndDropsRowsOnlyAfterTheQuestion) {
  tarvin::LevelWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(rt::GridColumnCount(grid), 11);
  EXPECT_EQ(rt::GridCellText(grid, 0, 3), "折扣");
  ASSERT_EQ(rt::GridRowCount(grid), 3);
  rt::GridSetCellText(grid, 1, 3, "0.7");
  rt::GridMoveCursor(grid, 2, 0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerCancel);
  window.DeleteRow();
  EXPECT_EQ(rt::GridRowCount(grid), 3);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.DeleteRow();
  EXPECT_EQ(rt::GridRowCount(grid), 2);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "保存成功");
  EXPECT_EQ(Texts(module.LevelTable()).size(), 2u);
  EXPECT_EQ(Discounts(), (std::vector<std::string>{"0.7", "1", "0.95"}));
  EXPECT_TRUE(surprises.empty());
}

// The copy a save makes first cannot be made: the save says that copy and its reason, not the level
// table with a machine path, and changes nothing.
TEST_F(CustomerLevelsTest, ALevelSaveWhoseCopyCannotBeMadeNamesTheCopy) {
  const std::string copy = rt::JoinPath(module.TemporaryFolder(), "lsjbk.edb");
  rt::RemoveFile(copy);
  ASSERT_TRUE(rt::CreateFolder(copy));
  const auto levels = Texts(module.LevelTable());
  tarvin::LevelWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  rt::GridSetCellText(window.Grid(), 1, 3, "0.7");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  parties_test::ExpectCopyFailureSaid(script, tarvin::ShownFileName(module.LevelTable()), "lsjbk.edb",
                                      "保存失败", module.Context().program_folder);
  EXPECT_EQ(Texts(module.LevelTable()), levels);
  EXPECT_TRUE(surprises.empty());
}

// A discount of three decimals shows as stored, and a save with nothing changed keeps it.
TEST_F(CustomerLevelsTest, TheLevelWindowShowsAndKeepsADiscountAsStored) {
  tarvin::LevelRows rows = Rows();
  rows[0][3] = "0.875";
  rows[2][7] = "0.125";
  ASSERT_TRUE(tarvin::LevelSave(module, rows));
  tarvin::LevelWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.Grid();
  EXPECT_EQ(rt::GridCellDisplayText(grid, 1, 3), "0.875");
  EXPECT_EQ(rt::GridCellDisplayText(grid, 3, 7), "0.125");
  EXPECT_EQ(rt::GridCellDisplayText(grid, 1, 5), "3000.00");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  const auto levels = Texts(module.LevelTable());
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[1][3], "0.875");
  EXPECT_EQ(levels[3][7], "0.125");
  EXPECT_EQ(Discounts()[0], "0.875");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerLevelsTest, ARenamedLevelKeepsItsCustomers) {
  // Customers find their level by its name: renamed in the grid, the level takes them along, even
  // after a row above it was deleted and one added below.
  tarvin::LevelWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.Grid();
  rt::GridMoveCursor(grid, 1, 0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.DeleteRow();  // 一级会员
  window.AddRow();
  rt::GridSetCellText(grid, 2, 0, "一级会员");
  rt::GridSetCellText(grid, 2, 3, "0.6");
  rt::GridSetCellText(grid, 1, 0, "标准");  // 普通
  rt::GridSetCellText(grid, 1, 3, "0.95");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "保存成功");
  const auto customers = Texts(Customers());
  EXPECT_EQ(customers[1][3], "一级会员");
  EXPECT_EQ(customers[2][3], "标准");
  EXPECT_EQ(Discounts(), (std::vector<std::string>{"0.6", "0.95", "0.95"}));
  // A second save after the first renames nothing again.
  rt::GridSetCellText(grid, 1, 0, "普通");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_EQ(Texts(Customers())[2][3], "普通");
  EXPECT_EQ(Texts(Customers())[1][3], "一级会员");
  EXPECT_TRUE(surprises.empty());
}

// A level deleted leaves its customers their 级别 and 折扣; another level renamed to that name in
// the same save would take them in. The save is refused with its way forward, and a rename to
// another name saves.
TEST_F(CustomerLevelsTest, ARenameToADeletedLevelsNameDoesNotTakeItsCustomers) {
  tarvin::LevelWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.Grid();
  const auto levels = Texts(module.LevelTable());
  const auto customers = Texts(Customers());
  rt::GridMoveCursor(grid, 1, 0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.DeleteRow();                           // 一级会员, 李明's
  rt::GridSetCellText(grid, 1, 0, "一级会员");  // 普通, 王芳's
  rt::GridSetCellText(grid, 1, 3, "0.5");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_EQ(parties_test::BoxTexts(script).back(),
            tarvin::WithWayForward(
                "级别“普通”不能改名为“一级会员”：有客户的级别已是“一级会员”，改名会把他们并入此级别",
                tarvin::kLevelRenameWayForward));
  EXPECT_EQ(Texts(module.LevelTable()), levels);
  EXPECT_EQ(Texts(Customers()), customers);

  // The way forward: another name.
  rt::GridSetCellText(grid, 1, 0, "标准");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "保存成功");
  const auto saved = Texts(Customers());
  EXPECT_EQ(saved[1][3], "一级会员") << "a deleted level's customers keep their 级别";
  EXPECT_EQ(saved[2][3], "标准");
  EXPECT_EQ(Discounts(), (std::vector<std::string>{"0.9", "0.5", "0.95"}));
  // A later rename to a name customers of no listed level hold is refused as well.
  rt::GridSetCellText(grid, 1, 0, "散客");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_NE(parties_test::BoxTexts(script).back().find("不能改名为“散客”"), std::string::npos);
  EXPECT_EQ(Texts(Customers())[3][3], "散客");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerLevelsTest, ThePointsWindowShowsAndSavesTheRule) {
  ASSERT_TRUE(tarvin::PointsRuleSave(module, {"10", "1", "1", "100"}));
  tarvin::PointsWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  EXPECT_EQ(window.编辑框4.Text(), "100");
  window.编辑框1.SetText("50");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"保存完成"}));
  EXPECT_EQ(FieldOf(module.PointsTable(), 1, "消费金额"), "50");
}

TEST_F(CustomerLevelsTest, TheLevelWindowReadsItsFiguresAsTypedAndKeepsNamesWithinTheirField) {
  tarvin::LevelWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.Grid();
  const auto levels = Texts(module.LevelTable());
  const auto discounts = Discounts();
  const struct {
    int column;
    const char* typed;
    const char* message;
  } refused[] = {
      {3, "8折", "折扣：比率格式错误，请重新输入"},
      {3, "0,8", "折扣：比率格式错误，请重新输入"},
      {5, "1千", "挂账额度：金额格式错误，请重新输入"},
      {5, "33.333", "挂账额度：金额最多两位小数，请重新输入"},
      {7, "80%", "附加降比：比率格式错误，请重新输入"},
      // as the note under the grid warns: 8 for 8折 would be stored, and every document would
      // take it as no discount at all
      {3, "8", "折扣：比率不能大于1，请按表格下方的说明填写"},
      {3, "1.01", "折扣：比率不能大于1，请按表格下方的说明填写"},
      {7, "8", "附加降比：比率不能大于1，请按表格下方的说明填写"},
      {0, "超过二十个字节的级别名称", "级别名称不能超过20个字节，请修改"},
      // the customers of 普通 would take the discount of one row and the terms of the other
      {0, "普通", "级别名称重复，请修改"},
      // a blank at an end shows as the same level in every pick list
      {0, "普通 ", "级别名称重复，请修改"},
      {0, " 普通", "级别名称重复，请修改"},
      // stored once as the year 999, a points period no sale meets
      {9, "0999-01-01", "积分起始日：日期格式错误，请重新输入"},
      {10, "下月", "积分截止日：日期格式错误，请重新输入"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    const std::string kept = rt::GridCellText(grid, 1, c.column);
    rt::GridSetCellText(grid, 1, c.column, c.typed);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.Save();
    EXPECT_EQ(parties_test::BoxTexts(script).back(), c.message);
    EXPECT_EQ(rt::GridCursorRow(grid), 1);
    EXPECT_EQ(rt::GridCursorColumn(grid), c.column);
    EXPECT_EQ(Texts(module.LevelTable()), levels);
    EXPECT_EQ(Discounts(), discounts) << "no customer takes a discount";
    rt::GridSetCellText(grid, 1, c.column, kept);
  }
  // Read by the stored-text rule, "0,8" would be a discount of 0 for every customer of the level.
  rt::GridSetCellText(grid, 1, 3, "０.７５");
  rt::GridSetCellText(grid, 1, 5, "1,000");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "保存成功");
  EXPECT_EQ(FieldOf(module.LevelTable(), 1, "折扣"), "0.75");
  EXPECT_EQ(FieldOf(module.LevelTable(), 1, "挂账额度"), "1000");
  EXPECT_EQ(Discounts()[0], "0.75");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(CustomerLevelsTest, ThePointsWindowReadsItsBoxesAsTypedFigures) {
  ASSERT_TRUE(tarvin::PointsRuleSave(module, {"10", "1", "1", "100"}));
  const auto rule = Texts(module.PointsTable());
  tarvin::PointsWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const struct {
    rt::EditBox& box;
    const char* typed;
    const char* message;
  } refused[] = {
      {window.编辑框1, "十元", "销售金额：金额格式错误，请重新输入"},
      {window.编辑框2, "1分", "换得积分：数量格式错误，请重新输入"},
      {window.编辑框4, "1,00", "抵扣积分：数量格式错误，请重新输入"},
      {window.编辑框3, "-", "抵扣金额：金额格式错误，请重新输入"},
      {window.编辑框1, "33.333", "销售金额：金额最多两位小数，请重新输入"},
      {window.编辑框4, "1.005", "抵扣积分：数量最多两位小数，请重新输入"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    const std::string kept = c.box.Text();
    c.box.SetText(c.typed);
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.Save();
    EXPECT_EQ(parties_test::BoxTexts(script).back(), c.message);
    EXPECT_EQ(Texts(module.PointsTable()), rule);
    c.box.SetText(kept);
  }
  window.编辑框1.SetText("1,000");
  window.编辑框3.SetText("33.33");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Save();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "保存完成");
  EXPECT_EQ(FieldOf(module.PointsTable(), 1, "消费金额"), "1000");
  EXPECT_EQ(FieldOf(module.PointsTable(), 1, "抵扣金额"), "33.33");
  EXPECT_TRUE(surprises.empty());
}

// Empty boxes would read as a shop that has no points rule yet.
TEST_F(CustomerLevelsTest, ThePointsWindowSaysARuleItCannotRead) {
  ASSERT_TRUE(tarvin::PointsRuleSave(module, {"10", "1", "1", "100"}));
  const std::filesystem::path file = rt::ToOsPath(module.PointsTable());
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  tarvin::PointsWindow window(module, 0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  ASSERT_TRUE(window.Create());
  const std::vector<std::string> said = parties_test::BoxTexts(script);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("无法读取 " + tarvin::ShownFileName(module.PointsTable()) + "（", 0), 0u)
      << said[0];
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
