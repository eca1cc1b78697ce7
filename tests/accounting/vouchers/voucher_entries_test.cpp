// A walk over the voucher window: every box a person types into declares the fields its text
// reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/multi_column_structure.h"
#include "accounting/vouchers/allocation_windows.h"
#include "accounting/vouchers/voucher_print_windows.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/win/window.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"
#include "voucher_window_fixture.h"

namespace {

class VoucherEntriesTest : public vouchers_test::VoucherWindowFixture {
 protected:
  VoucherEntriesTest() { tarvin::RegisterAccountingTables(registry); }

  void WalkVoucherWindow() {
    const std::unique_ptr<vouchers_test::W> window = Open();
    walked = window.get();
    const entry_walk::AtEnd gone([this] { walked = nullptr; });
    entry_walk::ExpectEntriesDeclared(window->form.Handle(), "凭证", registry);
    // A line's kind comes from the chart, a detail account from the detail tables.
    window->NewVoucher();
    PickAccount(*window, 2, "管理费用");
    PickAccount(*window, 3, "应付账款");
    PickDetail(*window, 4, "甲公司");
    entry_walk::ExpectEntriesDeclared(window->form.Handle(), "凭证 (新建)", registry);
  }

  // 多栏账簿费用分摊 on a new voucher's 管理费用 line, its working table made as 分摊 makes it; shown
  // not modally, so a sweep presses its 保存.
  void WalkAllocationWindow() {
    const std::unique_ptr<vouchers_test::W> window = Open();
    window->NewVoucher();
    PickAccount(*window, 2, "管理费用");
    Amount(*window, 2, vouchers_test::W::kDebit, "97");
    const tarvin::LineAllocationHandOff hand_off{.年 = 2024,
                                                 .月 = 3,
                                                 .日 = 5,
                                                 .行次 = 1,
                                                 .方向 = "真",
                                                 .借方金额 = 97,
                                                 .AllocationAccount = "管理费用"};
    const bool prepared = tarvin::PrepareWorkingAllocation(module, paths, hand_off, false);
    entry_walk::ExpectReached(prepared, "多栏账簿费用分摊 (分摊表)");
    if (!prepared) return;
    tarvin::AllocationWindow allocation(accounting_ui, module, paths, hand_off);
    const bool created = allocation.Create();
    entry_walk::ExpectReached(created, "多栏账簿费用分摊");
    if (!created) return;
    allocation.form.Show();
    entry_walk::ExpectEntriesDeclared(allocation.form.Handle(), "多栏账簿费用分摊", registry);
  }

  // The print windows, with 查询 and 全部连打 of March 2024.
  void WalkPrintWindows() {
    {
      tarvin::VoucherPrintSettingsWindow settings(accounting_ui, module);
      ASSERT_TRUE(settings.Create());
      entry_walk::ExpectEntriesDeclared(settings.form.Handle(), "打印设置", registry);
    }
    tarvin::VoucherPrintWindow print(accounting_ui, module);
    ASSERT_TRUE(print.Create());
    entry_walk::ExpectEntriesDeclared(print.form.Handle(), "凭证打印", registry);
    print.年框1.SetText("2024");
    print.起月框1.SetText("3");
    print.ListMonthVoucherNumbers();
    entry_walk::ExpectEntriesDeclared(print.form.Handle(), "凭证打印 (查询)", registry);
    print.年框.SetText("2024");
    print.起月框.SetText("3");
    print.终月框.SetText("3");
    const rt::HWND preview = print.PrintVoucherRange();
    entry_walk::ExpectReached(preview != 0, "凭证打印 (全部连打)");
    if (preview != 0) rt::DestroyWindow(preview);
  }

  tarvin::TableSchemaRegistry registry;
  vouchers_test::W* walked = nullptr;  // the voucher window the walk has open
};

TEST_F(VoucherEntriesTest, EveryBoxOfTheVoucherWindowTakesNoMoreThanItsFieldHolds) { WalkVoucherWindow(); }

TEST_F(VoucherEntriesTest, ThePrintWindowsBoxesAreFiguresOrSettings) {
  Store({2024, 3, 1}, {vouchers_test::Plain(1, "现金", 100, 0), vouchers_test::Plain(2, "银行存款", 0, 100)});
  WalkPrintWindows();
}

TEST_F(VoucherEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  Store({2024, 3, 1}, {vouchers_test::Plain(1, "现金", 100, 0), vouchers_test::Plain(2, "银行存款", 0, 100)});
  damage_sweep::SweepDamagedFiles(
      {program.path(), std::string(tarvin::TablePassword(context).View()), &registry}, [this] {
        WalkVoucherWindow();
        WalkPrintWindows();
      });
}

TEST_F(VoucherEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  Store({2024, 3, 1}, {vouchers_test::Plain(1, "现金", 100, 0), vouchers_test::Plain(2, "银行存款", 0, 100)});
  // 管理费用 as 科目设置's 创建 makes it multi-column, for the allocation window.
  ASSERT_TRUE(tarvin::BuildMultiColumnStructure(module, "管理费用", {"工资", "房租"}).done);
  write_refusal::Options options{program.path(), "凭证"};
  // A line's account is picked from the window's own list: 现金 against 银行存款, as a person books.
  // The split's shares are typed to the line's amount, all of it on 工资.
  options.typed = {{"凭证",
                    [this](rt::HWND) {
                      if (walked == nullptr) return;
                      PickAccount(*walked, 2, "现金");
                      Amount(*walked, 2, vouchers_test::W::kDebit, "97");
                      PickAccount(*walked, 3, "银行存款");
                      Amount(*walked, 3, vouchers_test::W::kCredit, "97");
                    }},
                   {"多栏账簿费用分摊", [](rt::HWND form) {
                      rt::GridSetCellText(rt::test::FindControl(form, "高级表格1"), 1,
                                          tarvin::AllocationWindow::kFixedColumns, "97");
                    }}};
  // 修改 and 删除 act on the voucher 保存 stored just before: with the table refusing, that 保存
  // stored nothing, so they have no stored voucher and say nothing (nothing written). A 删除 that
  // meets a refusing table is VoucherWindowTest.ADeleteATableRefusesNamesThatTableAndDeletesNothing.
  const std::string follows = "follows a refused 保存: no stored voucher, no box, nothing written";
  for (const char* command : {"修改", "删除"})
    for (const char* table : {"hsk/pz.edb", "hsk/dnpzxsk.edb", "hsk/dypzxsk.edb"})
      options.open_findings[std::string("凭证 | ") + command + " | " + table] = command + (" " + follows);
  write_refusal::SweepRefusedWrites(options, [this] {
    WalkVoucherWindow();
    WalkPrintWindows();
    WalkAllocationWindow();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(VoucherEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  Store({2024, 3, 1}, {vouchers_test::Plain(1, "现金", 100, 0), vouchers_test::Plain(2, "银行存款", 0, 100)});
  said_stored::WalkOptions options{program.path(), std::string(tarvin::TablePassword(context).View())};
  options.kept_by_no_save = {{"凭证打印", "the print's filters"}};
  const std::vector<std::string> swept = said_stored::SweepWalk(options, [this] {
    WalkVoucherWindow();
    WalkPrintWindows();
  });
  // 凭证's 保存 is an icon tile.
  said_stored::ExpectFormsSwept(swept, {"凭证"});
}

}  // namespace
