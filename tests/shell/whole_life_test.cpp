// A shop's first day and its move to a new computer, lived through the real windows in the order the
// README's first day tells it, on a program folder made by the real first run: the morning's
// purchase and till sale, a second cashier and the shift handover, the day's statistics, vouchers
// and trial balance, a finance document, a payroll month, a manual backup put back after more work,
// an export imported by another installation with keys of its own, and the shut-down archive
// restored by a third. Every record of every table is compared before and after, each
// installation's tables read with its own keys. The books after a restore work on the restored chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/reports/report_templates.h"
#include "admin/backup_window.h"
#include "admin/data_folders.h"
#include "admin/transfer_window.h"
#include "core/data_directory.h"
#include "finance_docs/finance_doc_window.h"
#include "finance_docs/finance_docs_entry.h"
#include "payroll/account_set_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_window.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/program_globals.h"
#include "shell/testing/shell_testing.h"
#include "shop_day_fixture.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "statistics/stats_navigator.h"
#include "support/data_set_state.h"
#include "support/money_scan.h"
#include "support/temp_folder.h"
#include "ui/core/ui_message_box.h"

namespace {

using tarvin::DocumentMode;
using testing_support::DataSetState;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kOwnerPassword = "店长2025";
constexpr const char* kCashier = "小李";
constexpr const char* kCashierPassword = "xl0616";

std::vector<std::string> Folders(std::initializer_list<std::string_view> names) {
  return {names.begin(), names.end()};
}

template <std::size_t n>
std::vector<std::string> Folders(const std::string_view (&names)[n]) {
  return {std::begin(names), std::end(names)};
}

Rows GridRows(rt::GridHandle grid) {
  Rows rows;
  for (int r = 0; r < rt::GridRowCount(grid); ++r) {
    rows.emplace_back();
    for (int c = 0; c < rt::GridColumnCount(grid); ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
  }
  return rows;
}

class WholeLifeTest : public shell_test::ShopDayTest {
 protected:
  WholeLifeTest() { rt::SetClockForTest(rt::DateTime::FromParts(2025, 6, 16, 9, 30)); }
  ~WholeLifeTest() override { rt::SetClockForTest(std::nullopt); }

  // No money figure stored anywhere in the program folder in use is off its cent.
  void ExpectEveryMoneyFigureToTheCent() {
    const std::vector<testing_support::NoisyMoneyFigure> noisy =
        testing_support::NoisyMoneyFigures(Context().program_folder, tarvin::TablePassword(Context()).View());
    EXPECT_TRUE(noisy.empty()) << testing_support::DescribeNoisyMoneyFigures(noisy);
  }

  // Every cell of the rows that reads as a number shows at most two decimals.
  static void ExpectNoFigureBeyondCents(const Rows& rows, std::string_view what) {
    for (const std::vector<std::string>& row : rows) {
      for (const std::string& cell : row) {
        const std::size_t point = cell.find('.');
        if (point == std::string::npos || cell.find_first_not_of("-0123456789.") != std::string::npos)
          continue;
        EXPECT_LE(cell.size() - point - 1, 2u) << what << ": " << cell;
      }
    }
  }

  // ---- Driving the windows as a user does ----

  // ---- The day ----

  // 权限设置: the group 营业员 gets the cashier, her password and every right of the list.
  void AddSecondCashier() {
    ClickGroup(1);
    ExpectModal("操作员权限设置", [this](rt::HWND window) {
      EXPECT_TRUE(rt::test::ChooseTreeItem(rt::test::FindControl(window, "一级分类框"), 1));  // 营业员
      rt::test::ProcessPendingEvents();
      EXPECT_TRUE(Press(SystemUi(), window, "添加行"));
      const rt::HWND names = rt::test::FindControl(window, "姓名表");
      EXPECT_TRUE(rt::test::TypeIntoGridCell(names, 1, 0, kCashier));
      EXPECT_TRUE(rt::test::TypeIntoGridCell(names, 1, 1, kCashierPassword));
      EXPECT_TRUE(Press(SystemUi(), window, "选择全部权限"));
      ExpectBox(SystemUi());
      EXPECT_TRUE(Press(SystemUi(), window, "保存"));
    });
    ClickExtra(2);  // 权限设置
    EXPECT_EQ(texts.back(), "添加成功");
  }

  // 统计查询 → 收银交班: the operator hands his takings over to the cashier, who confirms with her
  // password. The takings list afterwards.
  Rows HandOverToCashier() {
    ClickGroup(3);
    ClickExtra(7);  // 收银交班
    const rt::HWND window = rt::test::FindForm("收银交班");
    if (window == 0) throw std::runtime_error("收银交班 did not open");
    rt::test::Click(rt::test::FindControl(window, "按钮2"));  // 交班
    const rt::HWND sheet = rt::test::FindControl(window, "交班表");
    EXPECT_TRUE(rt::test::ChooseGridListItem(sheet, 1, 1, 0));  // 交班人 yyy
    EXPECT_TRUE(rt::test::ChooseGridListItem(sheet, 1, 8, 1));  // 接班人, the second operator
    EXPECT_EQ(rt::GridCellText(sheet, 1, 8), kCashier);
    rt::test::ExpectInputBox(script, kCashierPassword);
    rt::test::Click(rt::test::FindControl(window, "按钮5"));  // 交班
    Rows takings = GridRows(rt::test::FindControl(window, "收银表"));
    CloseWindow(window);
    return takings;
  }

  // 锁定: the login again, as the operator of that group and name item, with that password.
  void LogInAgain(int group, int name, const std::string& password) {
    script.Expect(rt::ModalKind::kMessageLoop, [=](const rt::ModalLoop& loop) -> std::optional<int> {
      tarvin::testing::LogIn(loop.window, group, name, password);
      return std::nullopt;
    });
    ClickPanel(Main().panel.link_buttons[3]);
  }

  // 统计查询 → 销售统计, opened on today: 商品统计 → 全部商品. The goods grid.
  Rows DaysSales() {
    ClickGroup(3);
    ClickCentre(1);  // 销售统计
    tarvin::ReportWindow* window = globals->Statistics().Window();
    if (window == nullptr) throw std::runtime_error("销售统计 did not open");
    tarvin::StatsNavigator& navigator = window->Navigator();
    EXPECT_EQ(navigator.统计方式列表框.ItemText(1), "商品统计");
    EXPECT_TRUE(rt::test::ChooseListItem(navigator.统计方式列表框.Handle(), 1));
    EXPECT_EQ(navigator.分类目录树型框.Title(0), "全部商品");
    EXPECT_TRUE(rt::test::ChooseTreeItem(navigator.分类目录树型框.Handle(), 0));
    Rows goods = GridRows(window->销售统计表.Grid());
    CloseWindow(window->Handle());
    return goods;
  }

  // 财务管理 → 凭证 → 凭证制作, which opens on the latest voucher: its lines and totals.
  std::pair<Rows, Rows> LatestVoucher() {
    std::pair<Rows, Rows> voucher;
    ClickGroup(6);
    ExpectMenuItem("凭证制作");
    ExpectModal("Tarvin软件电子凭证", [&voucher](rt::HWND window) {
      voucher = {GridRows(rt::test::FindControl(window, "凭证表")),
                 GridRows(rt::test::FindControl(window, "合计表"))};
    });
    ClickCentre(1);  // 凭证
    return voucher;
  }

  // 财务管理 → 报表 → 辅助报表, page 资产负债试算平衡表, 当月合计.
  Rows MonthsTrialBalance() {
    Rows balance;
    ClickGroup(6);
    ExpectMenuItem("辅助报表");
    ExpectModal("辅助报表", [&balance](rt::HWND window) {
      EXPECT_TRUE(rt::test::ChooseTab(rt::test::FindControl(window, "报表选择夹"), 1));
      rt::test::Click(rt::test::FindControl(window, "当月合计钮"));
      balance = GridRows(rt::test::FindControl(window, "平衡表"));
    });
    ClickCentre(3);  // 报表
    return balance;
  }

  // 营业 → 结算 (财务单据): a 日常报销 of 30 for 水电费, 开单 and 保存; its number.
  std::string BookExpense() {
    ClickGroup(1);
    ClickCentre(4);  // 结算
    tarvin::FinanceDocWindow* window = globals->FinanceDocuments().Window();
    if (window == nullptr) throw std::runtime_error("财务单据 did not open");
    tarvin::FinanceDocWindow& w = *window;
    EXPECT_TRUE(rt::test::ChooseComboItem(w.单据类型选择框.Handle(), w.单据类型选择框.FindItem("日常报销")));
    EXPECT_TRUE(rt::test::ChooseComboItem(w.单位名称框.Handle(), w.单位名称框.FindItem("水电费")));
    rt::test::Type(w.实际发生金额.Handle(), "30");
    rt::test::Click(w.按钮2.Handle());  // 开单
    const std::string number = w.单据编号框.Text();
    ExpectStandardBox();
    EXPECT_EQ(rt::test::ControlText(w.按钮4.Handle()), "保存");
    rt::test::Click(w.按钮4.Handle());
    EXPECT_EQ(texts.back(), "保存成功");
    CloseWindow(w.Handle());
    return number;
  }

  // 人事工资 → 工资, its shipped set given two employees, the month's pay typed in and saved. The month's
  // grid after the save.
  Rows PayTheMonth() {
    std::vector<std::string> staff;
    tarvin::PayrollWindow& w = OpenPayrollWithStaff(staff);
    ClickRow(w.Handle(), w.帐套列表, 1);  // 示例帐套: this month's grid with its staff
    const rt::HWND grid = w.工资表.Handle();
    EXPECT_EQ(rt::GridCellText(grid, 2, 0), staff[0]);
    EXPECT_EQ(rt::GridCellText(grid, 3, 0), staff[1]);
    EXPECT_TRUE(rt::test::TypeIntoGridCell(grid, 2, 1, "3000"));
    EXPECT_TRUE(rt::test::TypeIntoGridCell(grid, 3, 1, "2800"));
    ExpectBox(PayrollUi(), tarvin::ui::kAnswerConfirm);  // 将要保存2025年6的工资…
    ExpectBox(PayrollUi());
    EXPECT_TRUE(Press(PayrollUi(), w.Handle(), "保存"));
    EXPECT_EQ(texts.back(), "保持成功");
    Rows month = GridRows(grid);
    CloseWindow(w.Handle());
    return month;
  }

  // ---- The shop's files beside the data ----

  // Every file of the program folder outside the data folders, by its path there, with its bytes.
  std::map<std::string, std::string> FilesOutsideTheData() {
    std::map<std::string, std::string> files;
    const std::string& program = Context().program_folder;
    const auto data = [](std::string_view name) {
      for (const auto& list : {Folders(tarvin::kTransferredFolders), Folders(tarvin::kManualBackupFolders)})
        for (const std::string& folder : list)
          if (rt::EqualsIgnoreCase(folder, name)) return true;
      return false;
    };
    std::function<void(const std::string&)> walk = [&](const std::string& relative) {
      const std::string folder = relative.empty() ? program : rt::JoinPath(program, relative);
      for (const std::string& name : rt::ListFiles(folder)) {
        const std::string path = relative.empty() ? name : rt::JoinPath(relative, name);
        std::string bytes;
        rt::ReadFileBytes(rt::JoinPath(program, path), bytes);
        files[path] = bytes;
      }
      for (const std::string& name : rt::ListFolders(folder))
        if (!relative.empty() || !data(name)) walk(relative.empty() ? name : rt::JoinPath(relative, name));
    };
    walk("");
    return files;
  }

  // The sweep of what the day's windows wrote outside the data: each new or changed file must be one
  // the archives carry (the shop's files of kShopMadeFiles, the settings file tzrb.ini) or one of
  // the program's own work places and caches (kProgramWorkPlaces, kProgramWorkEndings, the table
  // engine's work files), which no archive needs.
  void ExpectEveryFileWrittenOutsideTheDataCarried(const std::map<std::string, std::string>& before) {
    const auto under = [](const std::string& path, std::string_view place) {
      return rt::EqualsIgnoreCase(path, place) ||
             (path.size() > place.size() && rt::EqualsIgnoreCase(path.substr(0, place.size()), place) &&
              path[place.size()] == '\\');
    };
    for (const auto& [path, bytes] : FilesOutsideTheData()) {
      const auto was = before.find(path);
      if (was != before.end() && was->second == bytes) continue;
      bool known = rt::EqualsIgnoreCase(path, "tzrb.ini");
      for (const tarvin::ShopFiles& kind : tarvin::kShopMadeFiles)
        known = known ||
                (under(path, kind.folder) && path.find('\\', kind.folder.size() + 1) == std::string::npos &&
                 rt::EqualsIgnoreCase(path.substr(path.size() - std::min(path.size(), kind.ending.size())),
                                      kind.ending));
      for (const std::string_view place : tarvin::kProgramWorkPlaces) known = known || under(path, place);
      // The table engine's work files (a change's main file beside its journals) are no archive's.
      known = known || rt::IsTableWorkFile(rt::FileNamePart(path));
      for (const std::string_view ending : tarvin::kProgramWorkEndings)
        known = known || (path.size() > ending.size() &&
                          rt::EqualsIgnoreCase(path.substr(path.size() - ending.size()), ending));
      EXPECT_TRUE(known) << "written outside the data, carried by no archive: " << path;
    }
  }

  // 报表编辑's 保存报表 writes the design where the editor keeps it.
  void SaveDesign(const std::string& name, const std::string& text) {
    const std::string path = tarvin::ReportTemplatePath(globals->Accounting(), name);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(rt::WriteFileBytes(path, text));
  }
  // The statement designs of the program folder in use, by name.
  std::map<std::string, std::string> Designs() {
    std::map<std::string, std::string> designs;
    const std::string folder = rt::JoinPath(Context().program_folder, "grf");
    for (const std::string& name : rt::ListFiles(folder)) {
      if (!name.ends_with(".egd")) continue;
      std::string bytes;
      EXPECT_TRUE(rt::ReadFileBytes(rt::JoinPath(folder, name), bytes));
      designs[name] = bytes;
    }
    return designs;
  }

  // ---- Backups and moving ----

  // 数据管理 → 转移: the window 数据转移.
  tarvin::TransferWindow& OpenTransferWindow() {
    ClickGroup(7);
    ClickCentre(4);  // 转移
    tarvin::TransferWindow* window = globals->Admin().OpenedTransferWindow();
    if (window == nullptr || !window->IsOpen()) throw std::runtime_error("数据转移 did not open");
    return *window;
  }

  // 数据备份与恢复: the shut-down archive switched on, then 打开 chooses the stick and 备份 writes
  // main.fg there.
  void BackUpOntoStick() {
    EXPECT_TRUE(rt::test::ChooseComboItem(OpenBackupWindow().组合框2.Handle(), 0));  // 关机自动备份: 打开
    BackUpInto(stick.path());
  }

  // 数据转移, page 数据导出: 打开 chooses the stick, 开始导出 writes out.fg there.
  void ExportOntoStick() {
    tarvin::TransferWindow& window = OpenTransferWindow();
    rt::test::ExpectFileChoice(script, stick.path());
    rt::test::Click(window.按钮3.Handle());  // 打开 of 数据导出
    ExpectBox(SystemUi());
    EXPECT_TRUE(Press(SystemUi(), window.form.Handle(), "开始导出"));
    EXPECT_EQ(texts.back(), "数据导出到" + stick.path() + "成功");
    EXPECT_TRUE(Press(SystemUi(), window.form.Handle(), "退出"));
  }

  // 数据转移, page 数据导入: 打开 chooses the stick, 开始导入, confirmed. What the last box said.
  std::string ImportFromStick() {
    tarvin::TransferWindow& window = OpenTransferWindow();
    const rt::RectF& tab = window.tabs.tab_rects()[0];  // 数据导入
    rt::test::Mouse(window.form.Handle(), rt::test::MouseAction::kClick,
                    static_cast<int>(window.tabs.band().x + tab.width / 2),
                    static_cast<int>(window.tabs.band().y + tab.height / 2));
    rt::test::ExpectFileChoice(script, stick.path());
    rt::test::Click(window.按钮2.Handle());  // 打开 of 数据导入
    ExpectBox(SystemUi(), tarvin::ui::kAnswerConfirm);  // 导入数据后，现有数据将全部被覆盖，确定吗？
    ExpectBox(SystemUi());
    EXPECT_TRUE(Press(SystemUi(), window.form.Handle(), "开始导入"));
    const std::string said = texts.back();
    EXPECT_TRUE(Press(SystemUi(), window.form.Handle(), "退出"));
    return said;
  }

  testing_support::TempFolder stick;  // where the backup and the export go, outside every program folder
};

TEST_F(WholeLifeTest, AShopLivesItsFirstDayBacksUpRestoresAndMovesToANewComputerWithEveryRecord) {
  // The morning: first start, a warehouse, a goods item, a purchase and a till sale.
  ASSERT_TRUE(StartFirstTime(kOwnerPassword));
  const std::map<std::string, std::string> outside_at_start = FilesOutsideTheData();
  AddFirstWarehouse();
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code, "T恤", 10, 20), "200");
  const WalkIn till = SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, "T恤", 1, 50), "50");
  EXPECT_EQ(till.opened_on, "商品批发") << "the sales window opens on the default type";

  // The afternoon: a second cashier takes the till over and sells.
  AddSecondCashier();
  const Rows takings = HandOverToCashier();
  ASSERT_EQ(takings.size(), 2u);
  EXPECT_EQ(takings[1][0], kCashier);
  // The till's cash: the sale's 50 less the purchase's 200 paid from it.
  EXPECT_EQ(takings[1][7], "-150") << "接班移交";
  LogInAgain(1, 0, kCashierPassword);
  ASSERT_EQ(Context().operator_name, kCashier);
  const WalkIn second = SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, "T恤", 2, 50), "200");
  EXPECT_EQ(second.change, "100");
  LogInAgain(0, 0, kOwnerPassword);
  ASSERT_EQ(Context().operator_name, "yyy");

  // The evening: the day's figures, an expense and the payroll.
  const Rows goods = DaysSales();
  ASSERT_EQ(goods.size(), 3u);
  EXPECT_EQ(goods[1][2], "T恤");
  EXPECT_EQ(goods[1][5], "3") << "数量";
  EXPECT_EQ(goods[1][8], "150") << "金额";
  const auto [voucher, totals] = LatestVoucher();
  ASSERT_GE(voucher.size(), 3u);
  EXPECT_EQ(voucher[2][19], kCashier) << "the cashier's sale made the latest voucher";
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_NE(totals[0][1], "0");
  EXPECT_EQ(totals[0][1], totals[0][2]) << "debit and credit";
  const Rows balance = MonthsTrialBalance();
  ASSERT_GE(balance.size(), 2u);
  EXPECT_EQ(balance.back()[0], "累计：");
  EXPECT_EQ(balance.back()[3], "150");
  EXPECT_EQ(balance.back()[3], balance.back()[8]) << "both sides of the trial balance";
  EXPECT_EQ(BookExpense(), "TX250616t1");
  const Rows month = PayTheMonth();
  ASSERT_EQ(month.size(), 5u);
  EXPECT_EQ(month[4], (std::vector<std::string>{"累计", "5800", "0", "0", "5800"}));
  SaveDesign("资产负债表", "1\t资产负债表\t本店的设计\n");
  ExpectEveryFileWrittenOutsideTheDataCarried(outside_at_start);

  // The manual backup, more work, and the backup put back: every record as it was backed up.
  std::vector<std::string> backed_up = Folders(tarvin::kManualBackupFolders);
  backed_up.push_back("tzrb.ini");
  BackUpOntoStick();
  EXPECT_TRUE(rt::FileExists(stick.File("main.fg")));
  const DataSetState at_backup = DataState(backed_up);
  const std::map<std::string, std::string> designs_at_backup = Designs();
  ASSERT_EQ(designs_at_backup.size(), 1u);
  SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, "T恤", 1, 50), "50");
  SaveDesign("资产负债表", "spoilt");
  EXPECT_FALSE(testing_support::DataSetDifferences(at_backup, DataState(backed_up)).empty());
  EXPECT_EQ(RestoreRow(tarvin::BackupWindow::kManualRow).outcome, "恢复成功");
  ExpectSameData(at_backup, DataState(backed_up), "restored");
  EXPECT_EQ(Designs(), designs_at_backup) << "the design as it was backed up";

  // Moving: the export on the old computer, which is then closed (making its shut-down archive).
  const std::vector<std::string> moved = Folders(tarvin::kTransferredFolders);
  const std::vector<std::string> archived = Folders(tarvin::kBackedUpFolders);
  ExportOntoStick();
  const DataSetState exported = DataState(moved);
  const DataSetState at_close = DataState(archived);
  const std::string old_folder = Context().program_folder;
  CloseProgram();
  const std::string shut_down_archive = rt::JoinPath(old_folder, "zdbf\\main2.fg");
  ASSERT_TRUE(rt::FileExists(shut_down_archive));

  // The new computer: its own first start and keys, then the import. What the export carries
  // arrives in every record; its own keys.ini and settings stay.
  testing_support::TempFolder new_computer;
  InstallOn(new_computer.path());
  ASSERT_TRUE(StartFirstTime("新电脑的密码"));
  const DataSetState own_files = DataState(Folders({"keys.ini", "tzrb.ini"}));
  EXPECT_FALSE(testing_support::DataSetDifferences(exported, DataState(moved)).empty());
  EXPECT_TRUE(Designs().empty());
  ASSERT_EQ(ImportFromStick(), "导入成功");
  ExpectSameData(exported, DataState(moved), "imported");
  EXPECT_EQ(Designs(), designs_at_backup) << "the design moved with the data";
  ExpectSameData(own_files, DataState(Folders({"keys.ini", "tzrb.ini"})), "kept by the import");
  // The shop's operators log in there with their own passwords.
  LogInAgain(1, 0, kCashierPassword);
  EXPECT_EQ(Context().operator_name, kCashier);
  CloseProgram();

  // Another new computer takes the shut-down archive instead, copied into the folder zdbf it makes
  // in its program folder (a new folder has none until its first automatic archive).
  testing_support::TempFolder other_computer;
  InstallOn(other_computer.path());
  ASSERT_TRUE(StartFirstTime("另一台的密码"));
  const std::string archives = rt::JoinPath(Context().program_folder, "zdbf");
  EXPECT_FALSE(rt::IsDirectoryPath(archives));
  ASSERT_TRUE(rt::CreateFolder(archives));
  ASSERT_TRUE(rt::CopyFileReplace(shut_down_archive, rt::JoinPath(archives, "main2.fg")));
  EXPECT_EQ(RestoreRow(tarvin::BackupWindow::kShutDownRow).outcome, "恢复成功");
  ExpectSameData(at_close, DataState(archived), "restored from the shut-down archive");
  EXPECT_EQ(Designs(), designs_at_backup) << "the design in the shut-down archive";
  ExpectEveryMoneyFigureToTheCent();
}

// A day of amounts whose sums and differences carry binary noise in doubles (87.67 + 20.64 + 19.94
// bought, 50.01 and 33.33 sold: the till's cash is -44.91000000000001 added as doubles). What the
// statistics and the trial balance show, and every money figure stored anywhere, is the cent. The
// documents' side stores its own sums (stock values, party and cash balances), so this runs once
// both sides round.
TEST_F(WholeLifeTest, ADayOfNoisyAmountsStoresEveryMoneyFigureToTheCent) {
  ASSERT_TRUE(StartFirstTime(kOwnerPassword));
  AddFirstWarehouse();
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  for (const char* price : {"87.67", "20.64", "19.94"})
    SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code, "T恤", 1, rt::TextToNumber(price)), price);
  for (const char* price : {"50.01", "33.33"})
    SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, "T恤", 1, rt::TextToNumber(price)), price);

  const Rows goods = DaysSales();
  ASSERT_EQ(goods.size(), 3u);
  EXPECT_EQ(goods[1][8], "83.34") << "金额";
  ExpectNoFigureBeyondCents(goods, "全部商品");
  const Rows balance = MonthsTrialBalance();
  ASSERT_GE(balance.size(), 2u);
  EXPECT_EQ(balance.back()[3], balance.back()[8]) << "both sides of the trial balance";
  ExpectNoFigureBeyondCents(balance, "当月合计");
  ExpectEveryMoneyFigureToTheCent();
}

// The scan reads every table below the folder and tells money from quantities, prices and rates by
// the field's name: only money off its cent is listed.
TEST(MoneyScan, ListsMoneyOffItsCentAndLeavesQuantitiesPricesAndRates) {
  testing_support::TempFolder folder;
  const std::string path = rt::JoinPath(folder.path(), "lsk\\kc.edb");
  ASSERT_TRUE(rt::CreateFolder(rt::JoinPath(folder.path(), "lsk")));
  const auto number = [](std::string name) {
    return rt::FieldDesc{std::move(name), rt::FieldType::Double, 8};
  };
  ASSERT_TRUE(rt::CreateTable(path, {number("K401金额"),
                                     number("余额"),
                                     number("利润"),
                                     number("数量"),
                                     number("单价"),
                                     number("折扣"),
                                     {"备注", rt::FieldType::Text, 20}}));
  const double noisy = 87.67 + 20.64 + 19.94 - 124.93;
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    ASSERT_TRUE(table.Append({3.32, -3.32, 0.3, noisy, noisy, noisy, std::string("3.3199999999999932")}));
    ASSERT_TRUE(table.Append({noisy, 0.1 + 0.2, 10.0, 1.0, 1.0, 0.85, std::string()}));
  }
  const std::vector<testing_support::NoisyMoneyFigure> found =
      testing_support::NoisyMoneyFigures(folder.path(), "");
  std::vector<std::string> listed;
  for (const auto& f : found) listed.push_back(f.table + " " + f.field + " " + std::to_string(f.record));
  EXPECT_EQ(listed, (std::vector<std::string>{"lsk\\kc.edb K401金额 2", "lsk\\kc.edb 余额 2"}));
}

// The books' windows are handed the chart of accounts as the data holds it now: an account added
// after the backup is gone once the backup is put back, and no voucher can be booked to it.
TEST_F(WholeLifeTest, AfterARestoreTheBooksOfferTheRestoredChartOfAccounts) {
  ASSERT_TRUE(StartFirstTime(kOwnerPassword));
  BackUpOntoStick();
  const std::string chart = rt::JoinPath(Context().accounting_folder, "zzkm.edb");
  const auto accounts = [&] {
    std::vector<std::string> names;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(chart, tarvin::TablePassword(Context()).View()));
    for (bool more = table.First(); more; more = table.Next()) names.push_back(table.ReadText("总账科目"));
    return names;
  };
  const std::vector<std::string> backed_up = accounts();
  ASSERT_FALSE(backed_up.empty());
  {
    // 科目设置's 一级科目编辑: an account of the shop's own added by 保存 (the first run's are built
    // in, which it never renames); the main window reads the chart again on return.
    const tarvin::ChartOutcome added = tarvin::AddFirstLevelAccount(
        tarvin::AccountingModule(Context()), {"门店装修", "真", "mdzx", "", tarvin::kPlainAccount});
    ASSERT_TRUE(added.done) << rt::GbkToUtf8(added.message);
  }
  ASSERT_TRUE(Main().LoadGeneralAccountList());
  EXPECT_EQ(RestoreRow(tarvin::BackupWindow::kManualRow).outcome, "恢复成功");
  ASSERT_EQ(accounts(), backed_up);

  std::vector<std::string> offered;
  ClickGroup(6);
  ExpectMenuItem("凭证制作");
  ExpectModal("Tarvin软件电子凭证", [&](rt::HWND) {
    for (const tarvin::GeneralAccountRow& row : Context().general_accounts) offered.push_back(row[0]);
  });
  ClickCentre(1);  // 凭证
  EXPECT_EQ(offered, backed_up);
}

}  // namespace
