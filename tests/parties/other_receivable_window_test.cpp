// The other-receivables window driven through its lists, boxes and commands.
#include "parties/other_receivable_window.h"

#include <gtest/gtest.h>

#include "parties_fixture.h"
#include "runtime/grid/grid.h"

namespace {

using Roster = std::vector<std::pair<std::string, std::string>>;

class OtherReceivableWindowTest : public parties_test::PartiesFixture {
 protected:
  void MakeRoster(const Roster& people) {
    const std::string path = rt::JoinPath(rt::JoinPath(folder.path(), "rsk"), "hmc.edb");
    rt::CreateFolder(rt::JoinPath(folder.path(), "rsk"));
    ASSERT_TRUE(
        rt::CreateTable(path, {{"档案编号", rt::FieldType::Integer, 4}, {"姓名", rt::FieldType::Text, 20}}));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    for (const auto& [name, number] : people) ASSERT_TRUE(table.Append({std::stoi(number), name}));
  }
  tarvin::OtherReceivableWindow& Open() {
    module.OpenCustomerModule(3);
    EXPECT_NE(module.OtherReceivables(), nullptr);
    rt::test::ProcessPendingEvents();
    return *module.OtherReceivables();
  }
};

// Names sort as GBK bytes: 李 before 王 before 张.
TEST_F(OtherReceivableWindowTest, TheRosterIsPickedByNumberOrNameInNameOrder) {
  EXPECT_EQ(tarvin::RosterPickList(module), Roster(2));  // no roster: two empty pairs
  MakeRoster({{"王五", "12"}, {"李四", "7"}, {"张三", "3"}});
  EXPECT_EQ(tarvin::RosterPickList(module), (Roster{{"李四", "7"}, {"王五", "12"}, {"张三", "3"}}));
  tarvin::OtherReceivableWindow& window = Open();
  window.NewEntry();
  EXPECT_EQ(window.编号编辑框11.Text(), "700001");
  window.RosterPicked(0);
  EXPECT_EQ(window.编号编辑框11.Text(), "7");
  EXPECT_EQ(window.名称编辑框11.Text(), "李四");
  window.Add();
  EXPECT_TRUE(surprises.empty());
  EXPECT_EQ(FieldOf(module.OtherReceivableTable(), 1, "单位编号"), "7");
  ASSERT_EQ(rt::GridRowCount(window.Grid()), 2);
  EXPECT_EQ(rt::GridCellText(window.Grid(), 0, 1), "单位或个人名");
  EXPECT_EQ(rt::GridCellText(window.Grid(), 1, 1), "李四");
  EXPECT_EQ(Texts(Accounts()).back(), (std::vector<std::string>{"", "", "其他应收款", "李四", "0", "真"}));
}

TEST_F(OtherReceivableWindowTest, TheQuickSearchKeepsLetterCaseAndAModifySaysDone) {
  for (const auto& [number, name, quick] :
       {std::tuple{"700001", "借款甲", "jk"}, std::tuple{"700002", "借款乙", "JK"},
        std::tuple{"700003", "预付丙", "yf"}}) {
    ASSERT_EQ(
        tarvin::PartyAdd(module, tarvin::PartyKind::kOtherReceivables, {number, name, "", quick, "", "5"})
            .outcome,
        tarvin::PartyOutcome::kDone);
  }
  tarvin::OtherReceivableWindow& window = Open();
  ASSERT_EQ(rt::GridRowCount(window.Grid()), 4);
  window.应收查询编辑框.SetText("j");
  ASSERT_EQ(rt::GridRowCount(window.应收查询表.Grid()), 2);
  EXPECT_EQ(rt::GridCellText(window.应收查询表.Grid(), 1, 1), "借款甲");
  rt::GridMoveCursor(window.应收查询表.Grid(), 1, 0);
  window.Pick();
  ASSERT_EQ(rt::GridRowCount(window.Grid()), 2);
  EXPECT_EQ(window.名称编辑框11.Text(), "借款甲");
  window.电话编辑框11.SetText("0571-1");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Modify();
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"完成！"}));
  EXPECT_EQ(FieldOf(module.OtherReceivableTable(), 1, "联系电话"), "0571-1");
  EXPECT_EQ(rt::GridCellText(window.Grid(), 1, 2), "0571-1");
  window.Delete();
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 1);
  EXPECT_EQ(Texts(module.OtherReceivableTable()).size(), 3u);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
