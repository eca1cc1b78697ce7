// The other-receivables window driven through its lists, boxes and commands.
#include "parties/other_receivable_window.h"

#include <gtest/gtest.h>

#include "parties_fixture.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_tables.h"
#include "runtime/grid/grid.h"

namespace {

using Roster = std::vector<std::pair<std::string, std::string>>;

class OtherReceivableWindowTest : public parties_test::PartiesFixture {
 protected:
  // The roster as the first run makes it, each employee saved as the record editor's 保存 saves a
  // card.
  void MakeRoster(const Roster& people) {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterPersonnelTables(registry);
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    const std::string roster = rt::JoinPath(rt::JoinPath(folder.path(), "rsk"), "hmc.edb");
    for (const auto& [name, number] : people) {
      tarvin::CardRecord card;
      card.values = {{"档案编号", number}, {"姓名", name}};
      ASSERT_EQ(tarvin::SaveEmployeeAsNew(context, {roster}, card, error), tarvin::RecordOutcome::kDone)
          << error;
    }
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

// A roster that cannot be read is said, naming it, when the window opens: empty pick lists would
// read as a roster with nobody on it. A roster not made yet is none, and says nothing.
TEST_F(OtherReceivableWindowTest, ARosterThatCannotBeReadIsSaidWhenTheWindowOpens) {
  MakeRoster({{"王五", "12"}});
  const std::string roster = rt::JoinPath(rt::JoinPath(folder.path(), "rsk"), "hmc.edb");
  ASSERT_TRUE(rt::RemoveFile(roster));
  ASSERT_TRUE(rt::CreateFolder(roster));
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  tarvin::OtherReceivableWindow& window = Open();
  const std::vector<std::string> boxes = parties_test::BoxTexts(script);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("hmc.edb"), std::string::npos) << boxes[0];
  window.RosterPicked(0);
  EXPECT_EQ(window.名称编辑框11.Text(), "");
  EXPECT_TRUE(surprises.empty());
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
  // 借款甲 owes 5: the delete is refused and says why.
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Delete();
  EXPECT_EQ(
      parties_test::BoxTexts(script),
      (std::vector<std::string>{
          "完成！", "发现其他应收款“借款甲”有挂账金额，不能删除\n请先在其他应收款设置中将挂账金额改为0"}));
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 2);
  EXPECT_EQ(Texts(module.OtherReceivableTable()).size(), 4u);
  EXPECT_TRUE(surprises.empty());
}

// A party whose detail account has voucher lines or an opening amount, or that owes, is not deleted
// and the box says why; one that nothing holds goes with its account.
TEST_F(OtherReceivableWindowTest, ADeleteIsRefusedWhileTheBooksOrABalanceHoldTheParty) {
  const tarvin::PartyKind kind = tarvin::PartyKind::kOtherReceivables;
  ASSERT_EQ(tarvin::PartyAdd(module, kind, {"700001", "借款甲", "", "jka", "", "0"}).outcome,
            tarvin::PartyOutcome::kDone);
  ASSERT_EQ(tarvin::PartyAdd(module, kind, {"700002", "借款乙", "", "jkb", "", "0"}).outcome,
            tarvin::PartyOutcome::kDone);
  BookDetail("其他应收款", "借款甲");
  tarvin::OtherReceivableWindow& window = Open();
  ASSERT_EQ(rt::GridRowCount(window.Grid()), 3);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  rt::GridMoveCursor(window.Grid(), 1, 0);
  window.Delete();
  EXPECT_EQ(parties_test::BoxTexts(script),
            (std::vector<std::string>{
                "其他应收款“借款甲”的明细科目其他应收款\\借款甲尚有余额10，不能删除\n请先结清余额后再删除"}));
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 3);
  rt::GridMoveCursor(window.Grid(), 2, 0);
  window.Delete();
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 2);
  EXPECT_EQ(Texts(module.OtherReceivableTable()).size(), 2u);
  for (const auto& row : Texts(Accounts())) EXPECT_NE(row[3], "借款乙");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

// The party on the record page deleted elsewhere while a box is being edited: its row goes and the
// row that took its place is not chosen, so 修改 asks for a row and writes nothing; before, the boxes
// (emptied but for the edited one) were written onto the neighbour, blanking its number and name.
TEST_F(OtherReceivableWindowTest, AModifyAfterTheRecordWasDeletedElsewhereWritesNothingOntoItsNeighbour) {
  for (const auto& [number, name] : {std::pair{"700001", "借款甲"}, std::pair{"700002", "借款乙"}})
    ASSERT_EQ(tarvin::PartyAdd(module, tarvin::PartyKind::kOtherReceivables, {number, name, "", "", "", "0"})
                  .outcome,
              tarvin::PartyOutcome::kDone);
  tarvin::OtherReceivableWindow& window = Open();
  ASSERT_EQ(rt::GridRowCount(window.Grid()), 3);
  ASSERT_TRUE(rt::test::ClickGridCell(window.应收高级表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(window.名称编辑框11.Text(), "借款甲");
  window.电话编辑框11.SetText("0571-1");
  const auto table = Texts(module.OtherReceivableTable());
  ASSERT_EQ(tarvin::PartyDelete(module, tarvin::PartyKind::kOtherReceivables, "700001").outcome,
            tarvin::PartyOutcome::kDone);
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(rt::GridRowCount(window.Grid()), 2);
  EXPECT_EQ(window.名称编辑框11.Text(), "");
  const auto after_delete = Texts(module.OtherReceivableTable());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Modify();
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"请选择修改对象"}));
  EXPECT_EQ(Texts(module.OtherReceivableTable()), after_delete);
  EXPECT_EQ(FieldOf(module.OtherReceivableTable(), 1, "单位名称"), "借款乙");
  EXPECT_NE(after_delete, table);
  EXPECT_TRUE(surprises.empty());
}

// The name box emptied, then 修改: refused as an addition refuses it, nothing written; before, the
// record and its detail account took the empty name (a party no list could find again).
TEST_F(OtherReceivableWindowTest, AModifyWithTheNameEmptiedIsRefusedAsAnAdditionIs) {
  ASSERT_EQ(
      tarvin::PartyAdd(module, tarvin::PartyKind::kOtherReceivables, {"700001", "借款甲", "", "", "", "0"})
          .outcome,
      tarvin::PartyOutcome::kDone);
  tarvin::OtherReceivableWindow& window = Open();
  ASSERT_TRUE(rt::test::ClickGridCell(window.应收高级表.Handle(), 1, 0));
  rt::test::ProcessPendingEvents();
  ASSERT_EQ(window.名称编辑框11.Text(), "借款甲");
  const auto table = Texts(module.OtherReceivableTable());
  const auto accounts = Texts(Accounts());
  window.名称编辑框11.SetText("");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Modify();
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"*内容不能为空"}));
  EXPECT_EQ(Texts(module.OtherReceivableTable()), table);
  EXPECT_EQ(Texts(Accounts()), accounts);
  EXPECT_TRUE(surprises.empty());
}
