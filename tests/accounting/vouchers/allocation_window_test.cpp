#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/allocation_windows.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/refused_writes.h"
#include "voucher_window_fixture.h"

namespace vouchers_test {
namespace {

using ::testing::ElementsAre;

class AllocationWindowTest : public VoucherWindowFixture {
 protected:
  AllocationWindowTest() {
    MakeTable(tarvin::AllocationTablePath(paths.unit, "管理费用", "fzpzmb"), AllocationFields());
    MakeTable(module.UnitTable("fpfa.edb"), tarvin::AllocationSchemeFields());
    EXPECT_TRUE(tarvin::SaveAllocationScheme(module, "管理费用", "六四", {{"工资", 60}, {"房租", 40}}).ok);
  }
  // The voucher window with a line of 管理费用 debit `amount` on its first line, cursor on 分摊.
  std::unique_ptr<W> VoucherWithLine(const std::string& debit, const std::string& credit = "") {
    auto w = Open();
    w->NewVoucher();
    PickAccount(*w, W::kFirstRow, "管理费用");
    Amount(*w, W::kFirstRow, W::kDebit, debit);
    Amount(*w, W::kFirstRow, W::kCredit, credit);
    rt::GridMoveCursor(w->凭证表.Grid(), W::kFirstRow, W::kAllocation);
    return w;
  }
  // The same line's 分摊, its allocation window closed at once: the working row is there.
  std::unique_ptr<W> StartedAndClosed(const std::string& debit) {
    auto w = VoucherWithLine(debit);
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
    w->StartLineAllocation();
    return w;
  }
  // 分摊 on the voucher line of `row`: its allocation window given the shares (one per detail
  // column, "" for none) and saved, as the operator types them.
  void SplitOnScreen(W& w, int row, const std::vector<std::string>& shares) {
    rt::GridMoveCursor(w.凭证表.Grid(), row, W::kAllocation);
    script.Expect(rt::ModalKind::kMessageLoop, [shares](const rt::ModalLoop& loop) -> std::optional<int> {
      EXPECT_EQ(loop.title, "多栏账簿费用分摊");
      const rt::HWND grid = rt::test::FindControl(loop.window, "高级表格1");
      for (std::size_t i = 0; i < shares.size(); ++i)
        rt::GridSetCellText(grid, 1, tarvin::AllocationWindow::kFixedColumns + static_cast<int>(i),
                            shares[i]);
      rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));
      return std::nullopt;
    });
    w.StartLineAllocation();
  }
  tarvin::LineAllocationHandOff HandOff(double debit) {
    tarvin::LineAllocationHandOff hand_off;
    hand_off.年 = 2024;
    hand_off.月 = 3;
    hand_off.日 = 5;
    hand_off.号 = 1;
    hand_off.行次 = 1;
    hand_off.方向 = "真";
    hand_off.借方金额 = debit;
    hand_off.AllocationAccount = "管理费用";
    return hand_off;
  }
  std::vector<double> Working() {
    return Rows(paths.WorkingAllocation("管理费用"), {"行次", "借方金额", "工资", "房租"}).at(0);
  }
};

TEST_F(AllocationWindowTest, TheVoucherWindowRefusesALineItCannotSplit) {
  auto w = VoucherWithLine("");
  Answer(1);
  w->StartLineAllocation();
  w = VoucherWithLine("10", "5");
  Answer(1);
  w->StartLineAllocation();
  EXPECT_THAT(BoxTexts(), ElementsAre("请填写分摊金额", "借贷方同时存在数据怎么分摊的了？"));
  EXPECT_FALSE(rt::FileExists(paths.WorkingAllocation("管理费用")));
  // The structure is there but the table its rows are copied from is not: the click said nothing.
  rt::RemoveFile(tarvin::AllocationTablePath(paths.unit, "管理费用"));
  w = VoucherWithLine("10");
  Answer(1);
  w->StartLineAllocation();
  ASSERT_EQ(BoxTexts().size(), 3u);
  EXPECT_THAT(BoxTexts().back(), ::testing::HasSubstr("管理费用的分摊表无法准备，不能分摊"));
  EXPECT_FALSE(rt::FileExists(paths.WorkingAllocation("管理费用")));
  EXPECT_TRUE(surprises.empty());
}

// Two lines of a multi-column account: the save refuses while the second is not split, and the
// first's split stays for the voucher still on screen, so splitting the second saves both.
TEST_F(AllocationWindowTest, ARefusedSaveKeepsTheSplitsAlreadyMade) {
  auto w = Open();
  w->NewVoucher();
  PickAccount(*w, W::kFirstRow, "管理费用");
  Amount(*w, W::kFirstRow, W::kDebit, "60");
  PickAccount(*w, W::kFirstRow + 1, "管理费用");
  Amount(*w, W::kFirstRow + 1, W::kDebit, "40");
  PickAccount(*w, W::kFirstRow + 2, "现金");
  Amount(*w, W::kFirstRow + 2, W::kCredit, "100");
  SplitOnScreen(*w, W::kFirstRow, {"60", ""});
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_THAT(BoxTexts(), ElementsAre("发现多栏科目没有分摊，请分摊以后再保存2"));
  SplitOnScreen(*w, W::kFirstRow + 1, {"", "40"});
  Answer(1);
  w->SaveNewVoucher();
  EXPECT_EQ(BoxTexts().back(), "保存成功");
  EXPECT_EQ(Rows(Allocation(), {"号", "行次", "工资", "房租"}),
            (std::vector<std::vector<double>>{{1, 1, 60, 0}, {1, 2, 0, 40}}));
  EXPECT_TRUE(surprises.empty());
}

// ftk\管理费用lspz.edb refusing writes: 分摊 says the file instead of opening no window, and 保存
// says it too, keeping the window open with the shares as typed.
TEST_F(AllocationWindowTest, AWorkingTableThatRefusesWritesIsSaidWithItsFile) {
  const auto w = StartedAndClosed("100");
  const std::string working = paths.WorkingAllocation("管理费用");
  const std::vector<double> before = Working();
  {
    tarvin::AllocationWindow allocation(accounting_ui, module, paths, HandOff(100));
    ASSERT_TRUE(allocation.Create());
    rt::GridSetCellText(allocation.高级表格1.Grid(), 1, 10, "70");
    rt::GridSetCellText(allocation.高级表格1.Grid(), 1, 11, "30");
    const testing_support::RefusedWrites refused(rt::ToOsPath(working));
    Answer(1);
    allocation.SaveAllocationLine();
    EXPECT_TRUE(allocation.form.Exists());
    EXPECT_THAT(allocation.Shares(), ElementsAre(70, 30));
  }
  {
    const testing_support::RefusedWrites refused(rt::ToOsPath(working));
    Answer(1);
    w->StartLineAllocation();
  }
  ASSERT_EQ(BoxTexts().size(), 2u);
  for (const std::string& said : BoxTexts())
    EXPECT_THAT(said, ::testing::StartsWith("无法写入 ftk\\管理费用lspz.edb（")) << rt::GbkToUtf8(said);
  EXPECT_THAT(BoxTexts()[0], ::testing::EndsWith("，保存失败"));
  EXPECT_THAT(BoxTexts()[1], ::testing::EndsWith("，不能分摊"));
  EXPECT_EQ(Working(), before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AllocationWindowTest, AllocationByASchemeIsSavedAndShownAgain) {
  auto w = VoucherWithLine("0.10");
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "多栏账簿费用分摊");
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  w->StartLineAllocation();
  ASSERT_TRUE(rt::FileExists(paths.WorkingAllocation("管理费用")));

  tarvin::AllocationWindow allocation(accounting_ui, module, paths, HandOff(0.10));
  ASSERT_TRUE(allocation.Create());
  EXPECT_EQ(allocation.编辑框1.Text(), "0.1");
  EXPECT_EQ(rt::GridColumnWidth(allocation.高级表格1.Grid(), 5), 0);
  allocation.FillSchemeChoice();
  allocation.组合框1.SetText("六四");
  allocation.AllocateByScheme();
  EXPECT_THAT(allocation.Shares(), ElementsAre(0.06, 0.04));
  allocation.SaveAllocationLine();
  EXPECT_THAT(Working(), ElementsAre(1, 0.1, 0.06, 0.04));

  tarvin::AllocationWindow again(accounting_ui, module, paths, HandOff(0.10));
  ASSERT_TRUE(again.Create());
  EXPECT_THAT(again.Shares(), ElementsAre(0.06, 0.04));
  EXPECT_TRUE(surprises.empty());
}

// 超级按钮3 takes 房租 off while nothing is booked in it; its column waits in the structure until the
// next 创建, which would drop it with any amount split onto it. The allocation window no longer
// offers it: not shown, given nothing by a scheme, and the whole amount stays on the listed columns.
TEST_F(AllocationWindowTest, AColumnTheChartTookOffIsNotOfferedForASplit) {
  ASSERT_TRUE(tarvin::DeleteMultiColumnDetail(module, "管理费用", "房租").done);
  const auto w = StartedAndClosed("100");
  tarvin::AllocationWindow allocation(accounting_ui, module, paths, HandOff(100));
  ASSERT_TRUE(allocation.Create());
  EXPECT_EQ(rt::GridColumnWidth(allocation.高级表格1.Grid(), 11), 0);
  EXPECT_THAT(allocation.Shares(), ElementsAre(0));
  allocation.FillSchemeChoice();
  allocation.组合框1.SetText("六四");  // 工资 60, 房租 40
  allocation.AllocateByScheme();
  EXPECT_THAT(allocation.Shares(), ElementsAre(100));
  allocation.SaveAllocationLine();
  EXPECT_THAT(Working(), ElementsAre(1, 100, 100, 0));
  EXPECT_TRUE(surprises.empty());
}

// The allocation row keeps the line's 摘要 (60 bytes) whole; an allocation table made earlier with a
// 20-byte 摘要 keeps its start, cut where a character ends. The window opens as for a short one.
TEST_F(AllocationWindowTest, AWorkingRowKeepsTheLineSummaryAsItsTableCanHoldIt) {
  const auto w = StartedAndClosed("100");
  const std::string full = "a" + std::string(59, 'b');
  const struct {
    int stored_width;  // 0: the table as declared now
    std::string summary, kept;
  } cases[] = {{0, full, full},
               {20, "a一二三四五六七八九十", "a一二三四五六七八九"},
               {20, "a" + std::string(20, 'b'), "a" + std::string(19, 'b')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.summary);
    if (c.stored_width > 0) {
      std::vector<rt::FieldDesc> fields = tarvin::AllocationLineFields(tarvin::ManagementExpenseDetails());
      for (rt::FieldDesc& field : fields)
        if (field.name == "摘要") field.length = c.stored_width;
      // The older table and the working copy the voucher window made of it.
      for (const std::string& path :
           {tarvin::AllocationTablePath(paths.unit, "管理费用"), paths.WorkingAllocation("管理费用")})
        ASSERT_TRUE(tarvin::CreateKeyedTable(path, fields, tarvin::TablePassword(context).View()));
    }
    tarvin::LineAllocationHandOff hand_off = HandOff(100);
    hand_off.摘要 = c.summary;
    tarvin::AllocationWindow allocation(accounting_ui, module, paths, hand_off);
    ASSERT_TRUE(allocation.Create());
    rt::TableFile working;
    ASSERT_TRUE(module.OpenAccountingTable(paths.WorkingAllocation("管理费用"), working));
    ASSERT_EQ(working.RecordCount(), 1);
    ASSERT_TRUE(working.First());
    EXPECT_EQ(working.ReadText("摘要"), c.kept);
  }
}

TEST_F(AllocationWindowTest, SavingSharesThatMissTheAmountCorrectsThemFirst) {
  const auto w = StartedAndClosed("100");
  tarvin::AllocationWindow allocation(accounting_ui, module, paths, HandOff(100));
  ASSERT_TRUE(allocation.Create());
  // 分摊 with no scheme and shares that already match changes nothing and says nothing.
  rt::GridSetCellText(allocation.高级表格1.Grid(), 1, 10, "70");
  rt::GridSetCellText(allocation.高级表格1.Grid(), 1, 11, "30");
  allocation.AllocateByScheme();
  EXPECT_THAT(allocation.Shares(), ElementsAre(70, 30));
  rt::GridSetCellText(allocation.高级表格1.Grid(), 1, 10, "");
  rt::GridSetCellText(allocation.高级表格1.Grid(), 1, 11, "");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  allocation.SaveAllocationLine();
  EXPECT_THAT(rt::test::SeenTexts(script).back(), "金额不相等,系统将为你修改");
  EXPECT_EQ(script.Seen().back().icon, rt::kBoxCritical);
  EXPECT_THAT(Working(), ElementsAre(1, 100, 100, 0));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AllocationWindowTest, ANewVoucherNeverStartsFromAStoredVouchersSplit) {
  Store({2024, 3, 1}, {MultiColumn(1, 100), Plain(2, "现金", 0, 100)});  // all of it on 房租
  const auto close_window = [this] {
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
  };
  // A new voucher given the stored one's number starts from no row.
  auto w = VoucherWithLine("100");
  w->SetBoxText(4, "1");
  close_window();
  w->StartLineAllocation();
  EXPECT_THAT(Working(), ElementsAre(1, 100, 0, 0));
  // The stored voucher shown again, renumbered in its box, starts from its own split.
  w->凭证号列表.CurrentRow(1);
  w->ShowVoucher(1);
  w->SetBoxText(4, "5");
  rt::GridMoveCursor(w->凭证表.Grid(), W::kFirstRow, W::kAllocation);
  close_window();
  w->StartLineAllocation();
  EXPECT_THAT(Working(), ElementsAre(1, 100, 0, 100));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AllocationWindowTest, TypedSharesAreReadAsAmountsAndARefusedOneSavesNothing) {
  auto w = VoucherWithLine("1200");
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  w->StartLineAllocation();
  tarvin::AllocationWindow allocation(accounting_ui, module, paths, HandOff(1200));
  ASSERT_TRUE(allocation.Create());
  const rt::GridHandle grid = allocation.高级表格1.Grid();
  rt::GridSetCellText(grid, 1, 10, "1,000");
  rt::GridSetCellText(grid, 1, 11, "2OO");  // a letter O for each zero
  const std::vector<double> before = Working();
  Answer(1);
  allocation.SaveAllocationLine();
  EXPECT_THAT(BoxTexts(), ElementsAre("房租：金额格式错误，请重新输入"));
  EXPECT_EQ(Working(), before);
  EXPECT_TRUE(allocation.form.Exists());  // still open for the share to be typed again
  rt::GridSetCellText(grid, 1, 11, "200");
  allocation.SaveAllocationLine();
  EXPECT_THAT(Working(), ElementsAre(1, 1200, 1000, 200));
  // The amount box too.
  tarvin::AllocationWindow again(accounting_ui, module, paths, HandOff(1200));
  ASSERT_TRUE(again.Create());
  again.编辑框1.SetText("1200元");
  again.组合框1.SetText("六四");
  Answer(1);
  again.AllocateByScheme();
  EXPECT_EQ(BoxTexts().back(), "分摊额：金额格式错误，请重新输入");
  EXPECT_THAT(again.Shares(), ElementsAre(1000, 200));
  EXPECT_TRUE(surprises.empty());
}

// fpfa.edb unreadable, as the damaged-file sweep leaves it, after a scheme was chosen: 分摊 says the
// file and leaves the shares as they were instead of the whole amount on the first column, and the
// scheme list says it too.
TEST_F(AllocationWindowTest, AnUnreadableSchemeTableIsSaidWithItsFileAndAllocatesNothing) {
  const auto w = StartedAndClosed("100");
  const std::filesystem::path fpfa = rt::ToOsPath(module.UnitTable("fpfa.edb"));
  const std::string intact = damage_sweep::ReadAll(fpfa);
  const std::string password(tarvin::TablePassword(context).View());
  const struct {
    damage_sweep::Damage damage;
    bool listed;  // the names are still read (a column only 分摊 reads is gone)
  } cases[] = {{damage_sweep::Damage::kWrongKey, false},
               {damage_sweep::Damage::kCut, false},
               {damage_sweep::Damage::kMissing, false},
               {damage_sweep::Damage::kFolder, false},
               {damage_sweep::Damage::kRenamedField, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(damage_sweep::DamageName(c.damage));
    std::filesystem::remove_all(fpfa);
    damage_sweep::WriteInPlace(fpfa, intact);
    const std::vector<double> before = Working();
    tarvin::AllocationWindow allocation(accounting_ui, module, paths, HandOff(100));
    ASSERT_TRUE(allocation.Create());
    allocation.FillSchemeChoice();
    allocation.组合框1.SetText("六四");
    ASSERT_EQ(allocation.组合框1.Text(), "六四");
    ASSERT_TRUE(damage_sweep::DamageFile(fpfa, c.damage, password, "分配比例"));
    const std::size_t said = BoxTexts().size();
    Answer(1);
    allocation.AllocateByScheme();
    ASSERT_EQ(BoxTexts().size(), said + 1);
    EXPECT_THAT(BoxTexts().back(),
                ::testing::AllOf(::testing::StartsWith("无法读取 "), ::testing::HasSubstr("fpfa.edb")));
    EXPECT_THAT(BoxTexts().back(), ::testing::EndsWith("，不能分摊"));
    EXPECT_THAT(allocation.Shares(), ElementsAre(0, 0));
    Answer(c.listed ? 0 : 1);
    allocation.FillSchemeChoice();
    ASSERT_EQ(BoxTexts().size(), said + (c.listed ? 1 : 2));
    if (!c.listed)
      EXPECT_THAT(BoxTexts().back(),
                  ::testing::AllOf(::testing::StartsWith("无法读取 "), ::testing::HasSubstr("fpfa.edb")));
    EXPECT_EQ(allocation.组合框1.Count(), c.listed ? 1 : 0);
    allocation.form.Close();
    EXPECT_EQ(Working(), before);
  }
  EXPECT_TRUE(surprises.empty());
}

// The allocation window's reads, each file damaged in turn by the sweep: 分摊 by a scheme never
// shows shares of a table it could not read without a box naming it.
TEST_F(AllocationWindowTest, TheAllocationWindowSaysWhichFileItCannotRead) {
  const auto w = StartedAndClosed("100");
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterAccountingTables(registry);
  // An account without a structure is no multi-column account: the scheme window says so.
  damage_sweep::SweepDamagedFiles(
      {program.path(),
       std::string(tarvin::TablePassword(context).View()),
       &registry,
       {rt::GbkToUtf8("hsk/管理费用fzpzmb.edb")}},
      [&] {
        tarvin::AllocationWindow allocation(accounting_ui, module, paths, HandOff(100));
        const bool created = allocation.Create();
        entry_walk::ExpectReached(created, "多栏账簿费用分摊");
        if (!created) return;
        allocation.FillSchemeChoice();
        allocation.组合框1.SetText("六四");
        allocation.AllocateByScheme();
        entry_walk::ExpectEntriesDeclared(allocation.form.Handle(), "多栏账簿费用分摊 (分摊)", registry);
        tarvin::AllocationSchemeWindow schemes(accounting_ui, module, "管理费用");
        const bool listed = schemes.Create();
        entry_walk::ExpectReached(listed, "编辑分配方案");
        if (!listed) return;
        schemes.列表框1.SetListIndex(0);
        entry_walk::ExpectEntriesDeclared(schemes.form.Handle(), "编辑分配方案 (打开)", registry);
      });
}

TEST_F(AllocationWindowTest, EveryBoxOfTheSchemeWindowTakesNoMoreThanItsFieldHolds) {
  tarvin::AllocationSchemeWindow schemes(accounting_ui, module, "管理费用");
  ASSERT_TRUE(schemes.Create());
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterAccountingTables(registry);
  entry_walk::ExpectEntriesDeclared(schemes.form.Handle(), "分配方案", registry);
}

TEST_F(AllocationWindowTest, ASchemeIsRefusedForARateThatIsNoFigureOrANameTooLong) {
  tarvin::AllocationSchemeWindow schemes(accounting_ui, module, "管理费用");
  ASSERT_TRUE(schemes.Create());
  const rt::GridHandle grid = schemes.方案表.Grid();
  schemes.编辑框1.SetText("按人头");
  rt::GridSetCellText(grid, 1, 1, "50%");  // would be read as 50
  rt::GridSetCellText(grid, 2, 1, "50");
  Answer(1);
  schemes.SaveAllocationScheme();
  schemes.编辑框1.SetText(std::string(41, 'x'));  // 方案名称 holds 40 bytes
  rt::GridSetCellText(grid, 1, 1, "50");
  Answer(1);
  schemes.SaveAllocationScheme();
  EXPECT_THAT(BoxTexts(),
              ElementsAre("工资的分配比例：比率格式错误，请重新输入", "方案名称不能超过40个字节，请修改"));
  EXPECT_THAT(tarvin::AllocationSchemeNames(module, "管理费用"), ::testing::Optional(ElementsAre("六四")));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AllocationWindowTest, TheSchemeWindowListsOpensAndSavesTheAccountsSchemes) {
  tarvin::AllocationSchemeWindow schemes(accounting_ui, module, "管理费用");
  ASSERT_TRUE(schemes.Create());
  const rt::GridHandle grid = schemes.方案表.Grid();
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), "工资");
  EXPECT_EQ(rt::GridCellText(grid, 2, 0), "房租");
  schemes.列表框1.SetListIndex(0);
  EXPECT_EQ(schemes.编辑框1.Text(), "六四");
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "60");
  schemes.编辑框1.SetText("对半");
  rt::GridSetCellText(grid, 1, 1, "50");
  rt::GridSetCellText(grid, 2, 1, "50");
  Answer(1);
  schemes.SaveAllocationScheme();
  EXPECT_THAT(BoxTexts(), ElementsAre("完成"));
  EXPECT_EQ(schemes.列表框1.Count(), 2);
  EXPECT_THAT(tarvin::AllocationSchemeNames(module, "管理费用"),
              ::testing::Optional(ElementsAre("对半", "六四")));

  // The name keys the scheme: blanks at its ends make no second scheme, and blanks alone no name.
  schemes.form.Show();
  rt::test::Type(schemes.编辑框1.Handle(), " 对半　");  // gaining the focus empties the box
  rt::GridSetCellText(grid, 1, 1, "70");
  rt::GridSetCellText(grid, 2, 1, "30");
  Answer(1);
  schemes.SaveAllocationScheme();
  rt::test::Type(schemes.编辑框1.Handle(), "   ");
  Answer(1);
  schemes.SaveAllocationScheme();
  EXPECT_THAT(BoxTexts(), ElementsAre("完成", "完成", "请填写一个便于识别的方案名称"));
  EXPECT_EQ(schemes.列表框1.Count(), 2);
  EXPECT_THAT(tarvin::AllocationSchemeNames(module, "管理费用"),
              ::testing::Optional(ElementsAre("对半", "六四")));
  EXPECT_THAT(tarvin::ReadAllocationScheme(module, "管理费用", "对半"),
              ::testing::Optional(ElementsAre(std::pair<std::string, double>{"工资", 70},
                                              std::pair<std::string, double>{"房租", 30})));

  Answer(1);
  tarvin::AllocationSchemeWindow none(accounting_ui, module, "营业费用");
  EXPECT_FALSE(none.Create());
  EXPECT_EQ(BoxTexts().back(), "尚未创建多栏账户明细科目或该科目不是多栏科目");
  EXPECT_TRUE(surprises.empty());
}

// The scheme's rows are the structure's detail columns; only their percentages are typed. A name
// typed over one would store a scheme whose percentage no column takes, and allocating by it would
// put the whole amount on the first column.
TEST_F(AllocationWindowTest, TheSchemeGridTakesPercentagesNotDetailNames) {
  tarvin::AllocationSchemeWindow schemes(accounting_ui, module, "管理费用");
  ASSERT_TRUE(schemes.Create());
  schemes.form.Show();
  const rt::GridHandle grid = schemes.方案表.Grid();
  rt::test::TypeIntoGridCell(schemes.方案表.Handle(), 1, 0, "不存在");
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), "工资");
  ASSERT_TRUE(rt::test::TypeIntoGridCell(schemes.方案表.Handle(), 1, 1, "100"));
  EXPECT_EQ(rt::GridCellText(grid, 1, 1), "100");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AllocationWindowTest, ASchemeWindowOverAStructureThatCannotBeReadNamesItsFile) {
  {
    std::ofstream file(rt::ToOsPath(tarvin::AllocationTablePath(paths.unit, "管理费用", "fzpzmb")),
                       std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  Answer(1);
  tarvin::AllocationSchemeWindow schemes(accounting_ui, module, "管理费用");
  EXPECT_FALSE(schemes.Create());
  EXPECT_NE(BoxTexts().back().find("管理费用fzpzmb.edb"), std::string::npos) << BoxTexts().back();
  EXPECT_NE(BoxTexts().back().find("分配方案不能编辑"), std::string::npos) << BoxTexts().back();
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace vouchers_test
