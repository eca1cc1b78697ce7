// What a window shows and prints is the data as it is now: windows that stay open beside others
// (工资统计 beside 花名册编辑, 收银交班 at the till all shift) meet every rename and delete path the key
// registry declares for the kind they list, or a posting, and are then asked to show or print. Each
// shows or prints the records as stored at that moment, found again by their keys: a renamed
// employee under her new name with her months, a deleted one no longer offered, the takings with
// the sale posted meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/gone_record.h"
#include "core/key_holders.h"
#include "core/reconciliation.h"
#include "goods/goods_entry.h"
#include "payroll/account_set_window.h"
#include "payroll/employee_adder.h"
#include "payroll/pay_slip_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_grid.h"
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
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "statistics/stats_navigator.h"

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

  // The sample whose keys the path is offered for: the path's own, or the kind's first.
  const tarvin::KeySample* SampleFor(const KeyPath& path) {
    for (const tarvin::KeySample* sample : Registry().SamplesOf(path.kind))
      if (path.sample.empty() || sample->name == path.sample) return sample;
    return nullptr;
  }

  // 示例帐套's first employee, by the 档案编号 the set keeps beside her name: the roster may hold a
  // namesake of hers.
  KeyRef FirstOfTheSet() {
    rt::TableFile sets;
    EXPECT_TRUE(sets.Open(globals->Payroll().AccountSetsPath(), tarvin::TablePassword(Context()).View()));
    EXPECT_TRUE(sets.First() && sets.Find(rt::TableFilter().Equals("帐套", rt::Value("示例帐套"))));
    const std::string names = sets.ReadText("姓名");
    const std::string numbers = sets.ReadText("编号");
    return {numbers.substr(0, numbers.find('!')), names.substr(0, names.find('!')), {}, {}};
  }

  // The employee names every record of a payroll table holds in `field` (a set's 姓名, a month's
  // 表头 before its items).
  std::vector<std::string> PayrollNamesStored(const std::string& path, const std::string& field) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, tarvin::TablePassword(Context()).View()));
    std::vector<std::string> names;
    for (bool more = table.First(); more; more = table.Next()) {
      const std::string text = table.ReadText(field);
      for (const std::string& name : rt::Split(text.substr(0, text.find('&')), "!"))
        if (!name.empty()) names.push_back(name);
    }
    return names;
  }

  // 帐套设计's 编辑: the employee of that name ticked in 职工筛选器's roster and added to the set's list.
  void PickIntoSet(tarvin::AccountSetWindow& sets, const std::string& name) {
    script.Expect(rt::ModalKind::kMessageLoop, [name](const rt::ModalLoop& loop) -> std::optional<int> {
      EXPECT_EQ(loop.title, "职工筛选器");
      const rt::HWND roster = rt::test::FindControl(loop.window, "所有名框");
      const std::vector<std::string> listed = rt::test::ItemTexts(roster);
      const auto at = std::find(listed.begin(), listed.end(), name);
      EXPECT_NE(at, listed.end()) << rt::GbkToUtf8(name);
      EXPECT_TRUE(rt::test::TickItem(roster, static_cast<int>(at - listed.begin())));
      rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));  // 添加
      rt::test::Click(rt::test::FindControl(loop.window, "按钮1"));  // 确定
      return std::nullopt;
    });
    rt::test::Click(sets.按钮1.Handle());  // 编辑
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

// Tarvin工资管理 holding a month of 示例帐套 while 花名册编辑 renames an employee of its rows, by every
// rename path of the registry, then each press that writes or prints the grid: the month is saved
// (first laid out from its set, then as stored) and printed under the name the roster has now, and
// the old name is neither written back nor printed. Before each press 添加行 puts in an employee
// whom the same path renames too: a row in no stored source yet is followed as well.
TEST_F(ShownNowSweep, ThePayrollMonthSavesAndPrintsItsEmployeesAsTheRosterHasThemNow) {
  OpenShop();
  std::vector<std::string> staff;
  tarvin::PayrollWindow& w = OpenPayrollWithStaff(staff);
  tarvin::PayrollModule& payroll = globals->Payroll();
  AnswerEveryBox boxes(*globals);
  ClickRow(w.Handle(), w.帐套列表, 1);
  ASSERT_EQ(rt::GridCellText(w.Grid(), 2, 0), staff[0]);
  ASSERT_TRUE(rt::test::TypeIntoGridCell(w.工资表.Handle(), 2, 1, "3000"));
  // What each press leaves: the texts it wrote or printed.
  struct GridPress {
    const char* name;
    std::function<std::vector<std::string>()> press;
  };
  const auto page_texts = [](const std::vector<rt::print::Page>& pages) {
    std::vector<std::string> texts;
    for (const rt::print::Page& page : pages)
      for (const rt::print::TextItem* text : report_test::TextsOf(page)) texts.push_back(text->text);
    return texts;
  };
  const GridPress presses[] = {
      {"保存",
       [&] {
         EXPECT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
         EXPECT_EQ(boxes.texts.back(), "保持成功") << rt::GbkToUtf8(round_trip::Joined(boxes.texts));
         return PayrollNamesStored(payroll.MonthsPath(), "表头");
       }},
      {"打印工资",
       [&] {
         EXPECT_TRUE(Press(PayrollUi(), w.Handle(), "打印工资"));
         const rt::print::Document* printed = rt::print::PreviewDocument(payroll.TablePrinting().Preview());
         EXPECT_NE(printed, nullptr);
         std::vector<std::string> texts =
             printed == nullptr ? std::vector<std::string>{} : page_texts(printed->pages);
         for (rt::HWND window : rt::print::PreviewWindows()) rt::DestroyWindow(window);
         return texts;
       }},
      {"打印工资条",
       [&] {
         EXPECT_TRUE(Press(PayrollUi(), w.Handle(), "打印工资条"));
         tarvin::PaySlipWindow* slips = w.PaySlips();
         EXPECT_NE(slips, nullptr);
         return slips == nullptr ? std::vector<std::string>{} : page_texts(slips->report.Generate().pages);
       }},
  };
  const tarvin::KeySample* sample = Registry().SampleOf(KeyKind::kEmployee);
  ASSERT_NE(sample, nullptr);
  // A roster employee put into the month by 添加行 just now: her row is in no stored month or set yet.
  const auto add_row = [&](int n) -> std::optional<KeyRef> {
    const std::optional<KeyRef> added = sample->add(Context(), n);
    if (!added) return std::nullopt;
    EXPECT_TRUE(Press(PayrollUi(), w.Handle(), "添加行"));
    tarvin::PayrollEmployeeAdder* adder = w.Adder();
    if (adder == nullptr) return std::nullopt;
    adder->所有名框.SetListIndex(adder->所有号框.FindItem(added->code));
    rt::test::Click(adder->按钮1.Handle());  // 添加
    // Closed, as it lies over the month's buttons.
    CloseWindow(adder->form.Handle());
    const std::vector<std::string> names = tarvin::PayrollNames(w.Grid());
    EXPECT_EQ(names.back(), added->name);
    return added;
  };
  int swept = 0;
  for (const KeyPath& path : Registry().Paths()) {
    if (path.kind != KeyKind::kEmployee || !path.rename) continue;
    for (const GridPress& press : presses) {
      SCOPED_TRACE(rt::GbkToUtf8(path.name + " / " + press.name));
      const KeyRef key = FirstOfTheSet();
      const std::string to = "工资换名" + std::to_string(++swept);
      const std::optional<KeyRef> added = add_row(swept);
      ASSERT_TRUE(added);
      const std::string added_to = "添加换名" + std::to_string(swept);
      for (const auto& [from, name] : {std::pair{key, to}, std::pair{*added, added_to}}) {
        const tarvin::KeyPathResult elsewhere = path.run(Context(), from, name);
        ASSERT_TRUE(elsewhere.done) << rt::GbkToUtf8(elsewhere.message);
      }
      rt::test::ProcessPendingEvents();
      const std::vector<std::string> left = press.press();
      for (const auto& [from, name] : {std::pair{key.name, to}, std::pair{added->name, added_to}}) {
        EXPECT_EQ(std::count(left.begin(), left.end(), from), 0)
            << rt::GbkToUtf8(from) << ": the old name is written or printed";
        EXPECT_GE(std::count(left.begin(), left.end(), name), 1) << rt::GbkToUtf8(round_trip::Joined(left));
      }
      EXPECT_EQ(rt::GridCellText(w.Grid(), 2, 0), to);
      EXPECT_EQ(tarvin::PayrollNames(w.Grid()).back(), added_to);
    }
  }
  EXPECT_EQ(swept, 3);
  CloseWindow(w.Handle());
}

// 帐套设计 with an employee picked into 示例帐套's list, unsaved, while each employee path of the
// registry renames or deletes her: 保存帐套 stores the name the roster has now beside her 档案编号,
// and refuses one deleted, naming her and the way to take her out, writing nothing.
TEST_F(ShownNowSweep, TheAccountSetSavesItsEmployeesAsTheRosterHasThemNow) {
  OpenShop();
  std::vector<std::string> staff;
  tarvin::PayrollWindow& w = OpenPayrollWithStaff(staff);
  tarvin::PayrollModule& payroll = globals->Payroll();
  const tarvin::KeySample* sample = Registry().SampleOf(KeyKind::kEmployee);
  ASSERT_NE(sample, nullptr);
  int swept = 0;
  for (const KeyPath& path : Registry().Paths()) {
    if (path.kind != KeyKind::kEmployee) continue;
    SCOPED_TRACE(rt::GbkToUtf8(path.name));
    const std::optional<KeyRef> key = sample->add(Context(), ++swept);
    ASSERT_TRUE(key);
    ASSERT_TRUE(Press(PayrollUi(), w.Handle(), "帐套管理"));
    tarvin::AccountSetWindow& sets = *w.AccountSets();
    ASSERT_TRUE(rt::test::ChooseListItem(sets.结构列表.Handle(), 0));
    PickIntoSet(sets, key->name);
    ASSERT_GE(sets.员工列表.FindItem(key->name), 0);
    const std::string to = "帐套换名" + std::to_string(swept);
    const tarvin::KeyPathResult elsewhere = path.run(Context(), *key, path.rename ? to : std::string());
    ASSERT_TRUE(elsewhere.done) << rt::GbkToUtf8(elsewhere.message);
    const std::vector<std::string> before = PayrollNamesStored(payroll.AccountSetsPath(), "姓名");
    AnswerEveryBox boxes(*globals);
    sets.SaveAccountSet();
    const std::vector<std::string> stored = PayrollNamesStored(payroll.AccountSetsPath(), "姓名");
    EXPECT_EQ(std::count(stored.begin(), stored.end(), key->name), 0) << "the old name is written back";
    if (path.rename) {
      EXPECT_EQ(boxes.texts, std::vector<std::string>{"保存完成"});
      EXPECT_EQ(std::count(stored.begin(), stored.end(), to), 1);
      EXPECT_GE(sets.员工列表.FindItem(to), 0);
    } else {
      ASSERT_EQ(boxes.texts.size(), 1u);
      EXPECT_EQ(boxes.texts[0].rfind(tarvin::GoneRecordRefusal("职工", key->name), 0), 0u)
          << rt::GbkToUtf8(boxes.texts[0]);
      EXPECT_EQ(stored, before) << "a refused save writes nothing";
    }
    CloseWindow(sets.form.Handle());
  }
  EXPECT_EQ(swept, 2);
  CloseWindow(w.Handle());
}

// 统计 (sales) open with its panel while every rename and delete path of the registry changes a
// customer or a goods item: 单位排行 → 指定单位 then lists the customers, and a find by 商品编号 the
// goods, as stored at that moment; none is offered under a name or code no record has.
TEST_F(ShownNowSweep, TheStatisticsPanelListsCustomersAndGoodsAsStoredNow) {
  OpenShop();
  AnswerEveryBox boxes(*globals);
  globals->Statistics().OpenStatisticsModule(1, 0);
  tarvin::ReportWindow* report = globals->Statistics().Window();
  ASSERT_NE(report, nullptr);
  tarvin::StatsNavigator& panel = report->Navigator();
  const auto units = [&panel] {
    panel.统计方式列表框.SetListIndex(2);
    panel.ChooseWay(2);
    panel.分类目录树型框.SetSelection(1);  // 指定单位
    panel.OnCategoryDirectoryChosen();
    std::vector<std::string> titles;
    for (int item = 0; item < panel.单位树形框.Count(); ++item)
      titles.push_back(panel.单位树形框.Title(item));
    return titles;
  };
  // Every goods item, as an empty text starting every 商品编号 lists them: their codes.
  const auto goods = [&panel] {
    panel.组合框1.SetListIndex(2);  // 商品编号
    panel.快捷编辑框.SetText("");
    panel.FindGoods();
    std::vector<std::string> codes;
    for (int item = 0; item < panel.明细树型框.Count(); ++item) {
      const std::string title = panel.明细树型框.Title(item);
      codes.push_back(title.substr(0, title.find('/')));
    }
    return codes;
  };
  const struct {
    KeyKind kind;
    std::function<std::vector<std::string>()> listed;
  } lists[] = {{KeyKind::kCustomer, units}, {KeyKind::kGoodsCode, goods}};
  int swept = 0;
  for (const auto& list : lists) {
    for (const KeyPath& path : Registry().Paths()) {
      // A path that removes every key at once (清空重填) is refused in a shop of other keys' stock.
      if (path.kind != list.kind || path.every_key) continue;
      SCOPED_TRACE(rt::GbkToUtf8(path.name));
      const tarvin::KeySample* sample = SampleFor(path);
      ASSERT_NE(sample, nullptr);
      const std::optional<KeyRef> key = sample->add(Context(), ++swept);
      ASSERT_TRUE(key);
      const std::vector<std::string> before = list.listed();
      ASSERT_EQ(std::count(before.begin(), before.end(), key->name), 1) << rt::GbkToUtf8(key->name);
      const std::string to = "统计换名" + std::to_string(swept);
      globals->Goods().CloseAllTables();
      const tarvin::KeyPathResult elsewhere = path.run(Context(), *key, path.rename ? to : std::string());
      ASSERT_TRUE(elsewhere.done) << rt::GbkToUtf8(elsewhere.message);
      rt::test::ProcessPendingEvents();
      const std::vector<std::string> after = list.listed();
      EXPECT_EQ(std::count(after.begin(), after.end(), key->name), 0)
          << "listed as read when the panel opened";
      if (path.rename) EXPECT_EQ(std::count(after.begin(), after.end(), to), 1);
    }
  }
  EXPECT_GE(swept, 4);
  globals->Statistics().CloseWindow();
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
