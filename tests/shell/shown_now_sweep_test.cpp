// What a window shows and prints is the data as it is now: windows that stay open beside others
// (工资统计 beside 花名册编辑, 收银交班 at the till all shift) meet every rename and delete path the key
// registry declares for the kind they list, or a posting, and are then asked to show or print. Each
// shows or prints the records as stored at that moment, found again by their keys: a renamed
// employee under her new name with her months, a deleted one no longer offered, the takings with
// the sale posted meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/key_holders.h"
#include "core/reconciliation.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll/payroll_window.h"
#include "round_trip_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/win/window.h"
#include "statistics/handover/handover_ledgers.h"
#include "statistics/statistics_entry.h"

namespace {

using round_trip::AnswerEveryBox;
using tarvin::KeyKind;
using tarvin::KeyPath;
using tarvin::KeyRef;

bool ShownGridHolds(rt::GridHandle grid, const std::string& text) {
  for (int row = 0; row < rt::GridRowCount(grid); ++row)
    for (int column = 0; column < rt::GridColumnCount(grid); ++column)
      if (rt::GridCellText(grid, row, column) == text) return true;
  return false;
}

class ShownNowSweep : public round_trip::RoundTripTest {
 protected:
  const tarvin::KeyHolderRegistry& Registry() { return Context().key_holders; }

  // The employee of that 姓名 as a key: her 档案编号 and name.
  KeyRef EmployeeKey(const std::string& name) {
    rt::TableFile roster;
    EXPECT_TRUE(roster.Open(rt::JoinPath(Context().personnel_folder, "hmc.edb"),
                            tarvin::TablePassword(Context()).View()));
    EXPECT_TRUE(roster.First() && roster.Find(rt::TableFilter().Equals("姓名", rt::Value(name))))
        << rt::GbkToUtf8(name);
    return {roster.ReadText("档案编号"), name, {}, {}};
  }

  // The open takings of `cashier` as the ledgers hold them now, read by the program's own routines
  // into a list of this test's.
  std::optional<tarvin::CashierTakings> TakingsNow(const std::string& cashier) {
    const std::string list = rt::JoinPath(Context().program_folder, "lsk\\sweep_takings.edb");
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    const auto ledger = [this](std::string_view name) {
      return tarvin::ReconciliationLedgerPath(Context().program_folder, name);
    };
    EXPECT_TRUE(tarvin::HandoverListBuild(ledger(tarvin::kIncomingLedger), ledger(tarvin::kOutgoingLedger),
                                          list, password.View()));
    rt::TableFile table;
    EXPECT_TRUE(table.Open(list, password.View()));
    return tarvin::CashierTakingsOf(table, cashier);
  }
};

// 工资统计 open with an employee chosen in 职工表 while each path of the registry renames or deletes
// her: its 单人累计 shows a renamed employee's paid month under her new name, and one deleted is no
// longer offered (the statistic asks for an employee instead of showing zeros under her name).
TEST_F(ShownNowSweep, PayrollStatisticsOffersAndSumsEveryEmployeeAsTheRosterHasHerNow) {
  OpenShop();
  std::vector<std::string> staff;
  tarvin::PayrollWindow& w = OpenPayrollWithStaff(staff);
  AnswerEveryBox boxes(*globals);
  ClickRow(w.Handle(), w.帐套列表, 1);
  ASSERT_EQ(rt::GridCellText(w.工资表.Grid(), 2, 0), staff[0]);
  ASSERT_TRUE(rt::test::TypeIntoGridCell(w.工资表.Handle(), 2, 1, "3000"));
  ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
  ASSERT_EQ(boxes.texts.back(), "保持成功") << rt::GbkToUtf8(round_trip::Joined(boxes.texts));
  int swept = 0;
  int made = 0;
  for (const KeyPath& path : Registry().Paths()) {
    if (path.kind != KeyKind::kEmployee) continue;
    SCOPED_TRACE(rt::GbkToUtf8(path.name));
    // A rename meets the employee who was paid; a delete one no holder keeps.
    std::optional<KeyRef> key;
    if (path.rename) {
      key = EmployeeKey(staff[0]);
    } else {
      const tarvin::KeySample* sample = Registry().SampleOf(KeyKind::kEmployee);
      ASSERT_NE(sample, nullptr);
      key = sample->add(Context(), ++made);
    }
    ASSERT_TRUE(key);
    w.OpenStatistics();
    tarvin::PayrollStatisticsWindow& stats = *w.Statistics();
    stats.日期框1.SetValue(rt::DateTime::FromParts(2000, 1, 1));
    stats.日期框2.SetValue(rt::DateTime::FromParts(2099, 12, 1));
    stats.帐套框.SetListIndex(stats.帐套框.FindItem("示例帐套"));
    stats.职工表.SetListIndex(stats.职工表.FindItem(key->name));
    ASSERT_GE(stats.职工表.ListIndex(), 0) << rt::GbkToUtf8(key->name);
    const std::string to = "统计换名" + std::to_string(++made);
    const tarvin::KeyPathResult elsewhere = path.run(Context(), *key, path.rename ? to : std::string());
    ASSERT_TRUE(elsewhere.done) << rt::GbkToUtf8(elsewhere.message);
    rt::test::ProcessPendingEvents();
    const std::size_t said_before = boxes.texts.size();
    stats.RunStatisticsCommand(2);  // 单人累计
    EXPECT_EQ(stats.职工表.FindItem(key->name), -1) << "offered under a name no employee has";
    if (path.rename) {
      EXPECT_GE(stats.职工表.FindItem(to), 0);
      EXPECT_EQ(stats.Titles().header_left, "职工：" + to);
      EXPECT_TRUE(ShownGridHolds(stats.Grid(), "3000")) << "her paid month is not summed";
    } else {
      ASSERT_EQ(boxes.texts.size(), said_before + 1);
      EXPECT_EQ(boxes.texts.back(), "请选择一个职工姓名");
    }
    stats.form.Destroy();
    ++swept;
  }
  EXPECT_EQ(swept, 2);
  CloseWindow(w.Handle());
}

// 收银交班 stands open at the till while a sale is posted by the document window: its 打印 of
// 收银未交款汇总表 prints the cashier's takings as the ledgers hold them at the print, the sale
// posted meanwhile included.
TEST_F(ShownNowSweep, TheHandoverPrintsTheTakingsAsTheyAreAfterAPostingMeanwhile) {
  OpenShop();
  SettleWalkIn(tarvin::DocumentMode::kPurchase, "商品采购", Line(code_, "T恤", 10, 20), "200");
  SettleWalkIn(tarvin::DocumentMode::kSales, "商品零售", Line(code_, "T恤", 1, 70), "70");
  globals->Statistics().OpenStatisticsModule(0, 4);
  const rt::HWND handover = rt::test::FindForm("收银交班");
  ASSERT_NE(handover, 0);
  const std::string cashier = Context().operator_name;
  const std::optional<tarvin::CashierTakings> opened = TakingsNow(cashier);
  ASSERT_TRUE(opened);
  SettleWalkIn(tarvin::DocumentMode::kSales, "商品零售", Line(code_, "T恤", 1, 50), "50");
  const std::optional<tarvin::CashierTakings> now = TakingsNow(cashier);
  ASSERT_TRUE(now);
  ASSERT_NE(rt::NumberToText(now->cash), rt::NumberToText(opened->cash));
  rt::test::Click(rt::test::FindControl(handover, "按钮1"));  // 打印 of 收银未交款汇总表
  const rt::HWND preview = globals->Statistics().Print().table_print.Preview();
  ASSERT_NE(preview, 0);
  const rt::print::Document* printed = rt::print::PreviewDocument(preview);
  ASSERT_TRUE(printed != nullptr && !printed->pages.empty());
  const rt::print::TextItem* name = report_test::FindText(printed->pages[0], cashier);
  ASSERT_NE(name, nullptr) << rt::GbkToUtf8(report_test::AllTexts(printed->pages[0]));
  // The name, 应收 and the cash not yet handed over, which the first page holds.
  std::vector<std::string> row = report_test::RowOf(printed->pages[0], *name);
  row.resize(3);
  const std::vector<std::string> expected = {cashier, rt::NumberToText(now->应收),
                                             rt::NumberToText(now->cash)};
  EXPECT_EQ(row, expected) << "printed as read when the window opened";
  for (rt::HWND window : rt::print::PreviewWindows()) rt::DestroyWindow(window);
  CloseWindow(handover);
}

}  // namespace
