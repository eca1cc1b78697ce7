// Saved is applied. On a folder made by the real first run, each settings window is opened as the
// owner opens it and every save button it shows is pressed: every key it writes must be declared
// (core/settings_options.h), and every declared key must be one a save writes. Then each declared
// option is given another value through its own control and saved, and the behaviour its
// declaration names is run before and after: an option that changes nothing fails. The options
// come from the window's writes and the declarations, so a key a window starts to save fails here
// until it is declared with its reader, and a reader with no behaviour to run fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/ledgers/auxiliary_reports_window.h"
#include "accounting/ledgers/multi_column_ledger_window.h"
#include "accounting/ledgers/opening_balances_window.h"
#include "accounting/reports/windows/report_centre_window.h"
#include "accounting/vouchers/account_summary_window.h"
#include "commission/settings/scheme_window.h"
#include "core/data_directory.h"
#include "core/settings_options.h"
#include "documents/doc_state.h"
#include "documents/line_arithmetic.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/party_info.h"
#include "documents/printing/receipt.h"
#include "documents/settings/doc_preferences.h"
#include "documents/settings/doc_settings.h"
#include "documents/settings/document_settings.h"
#include "documents/window/document_window.h"
#include "goods/goods_entry.h"
#include "goods/windows/goods_navigator.h"
#include "parties/customer_hub_window.h"
#include "parties/customer_levels.h"
#include "parties/level_window.h"
#include "parties/other_receivable_window.h"
#include "parties/parties_entry.h"
#include "parties/points_window.h"
#include "parties/supplier_window.h"
#include "payroll/account_set_window.h"
#include "payroll/pay_slip_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_statistics_window.h"
#include "payroll/payroll_window.h"
#include "personnel/personnel_entry.h"
#include "personnel/record_editor.h"
#include "personnel/roster_window.h"
#include "personnel/setting_windows/card_designer_window.h"
#include "personnel/setting_windows/window_size_dialog.h"
#include "round_trip_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/print/preview.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/hot_keys.h"
#include "runtime/win/window.h"
#include "shell/program_tables.h"
#include "shop_day_fixture.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_sheet_window.h"
#include "ui/instances/ui_instances.h"

namespace {

using tarvin::DocumentMode;
using tarvin::SettingsOption;

using Steps = std::function<void(rt::HWND)>;

// The customer hub's 客户工具条: 新建, 修改, 删除, 打印, 打印设置, ...
constexpr int kHubPrint = 3;
// A value a box takes as a key pressed in it: "按键:36" is Home.
constexpr std::string_view kKeyPressed = "按键:";
// Toolbar positions are handed straight to ClickToolbarButton, so these numbers follow the order
// of the buttons on the toolbar: print at 3 and its settings right after it at 4. If a button is
// inserted before them, the sweep presses another command.
constexpr int kHubPrintSettings = 4;
// The table print's callers: their print and 打印设置 commands.
constexpr int kSupplierPrint = 2;
constexpr int kSupplierPrintSettings = 3;
constexpr int kReceivablePrint = 3;
constexpr int kReceivablePrintSettings = 4;
constexpr int kLevelPrint = 6;
constexpr int kLevelPrintSettings = 8;
constexpr int kRosterPrint = 4;
constexpr int kRosterPrintSettings = 5;
constexpr int kReportCentrePrint = 2;
constexpr int kReportCentrePrintSettings = 3;
// This one has no print counterpart beside it because the 科目汇总表 reader calls PrintPreview on the
// window itself. The number goes to RunSummaryCommand, not to a toolbar click.
constexpr int kSummaryPrintSettings = 2;
// The goods navigator's buttons 打印表格 and 打印设置.
constexpr int kNavigatorPrint = 7;
constexpr int kNavigatorPrintSettings = 8;

// A swept settings window, by title: how it is made as its entry makes it (the steps run on the
// shown window), and the file its options live in with how a value of it is read.
struct SettingsWindowOpened {
  // Matched character for character against a declaration's `window`, so renaming a title here
  // without renaming it in the declarations makes its options look unswept.
  std::string title;
  // Runs the steps while the window is on the screen and closes what it opened before it returns.
  // For a modal window the steps are queued with ExpectModal first, because the command that opens
  // it does not return until the window closes.
  std::function<void(const Steps& steps)> open;
  // Also the key under which the file's first-run bytes are kept. Several windows may name the
  // same file, as the goods navigator and the stock sheet do; they then share one copy to restore
  // from.
  std::string file;
  // Called before and after a save, so it has to look at the stored data anew each time. The INI
  // versions ignore nothing, while the table versions ignore `section` and look up `key` among the
  // record's fields.
  std::function<std::string(std::string_view section, std::string_view key)> read;
  // Every save the window offers, made once; none given: its 保存设置 buttons pressed.
  std::function<int(rt::HWND form)> save_all = {};
  // Whose message boxes its saves show: the run time's, or a UI library's (personnel).
  std::optional<tarvin::ui::SubApplication> library_boxes = std::nullopt;
  // A window that keeps its options in a table: every value it keeps (the keys a run of it wrote
  // are those whose value changed).
  std::function<std::map<std::pair<std::string, std::string>, std::string>()> stored = {};
  // Gives a control its value where the window takes it in more steps than one (an item typed and
  // added, employees picked); false leaves it to the common way.
  std::function<bool(rt::HWND form, const SettingsOption& option)> set = {};
};

// Fixture for both sweeps. It joins three lists by name: the declared options, the windows that
// save them and the readers that show their effect. An option's `window` picks an entry of
// Windows() and its `reader` picks an entry of Readers(). InWindow drives a window and reports the
// keys written, and the helpers below it open each part of the program and turn what it shows into
// a string that can be compared.
class SettingsOptionsSweep : public shell_test::ShopDayTest {
 protected:
  SettingsOptionsSweep() { tarvin::RegisterProgramSettingsOptions(options_); }
  // The observer set in InWindow refers to a local set there. InWindow clears it on its normal way
  // out; this covers the case where an opening helper throws, which would otherwise leave an
  // observer pointing at a dead local.
  ~SettingsOptionsSweep() override { rt::SetIniWriteObserverForTest({}); }

  // Called from the test bodies and not from SetUp. An ASSERT inside it leaves this function
  // alone, so each test checks HasFatalFailure right after the call before it goes on. The order
  // matters: the shop is created first, then the data the windows need, and the copy of the files
  // is taken last.
  void SetUpShop() {
    ASSERT_TRUE(StartFirstTime("店长的密码"));
    AddFirstWarehouse();
    // With a second warehouse in the shop, a setting that names a warehouse has another one to
    // move to; with a single one, the document header could not show a different name.
    const std::optional<tarvin::KeyRef> second =
        Context().key_holders.SampleOf(tarvin::KeyKind::kWarehouse)->add(Context(), 1);
    ASSERT_TRUE(second);
    // The sales window's first opening lays out its print in its zovo.ini, as a shop's first sale does.
    OpenDocumentArea(DocumentMode::kSales);
    CloseDocumentArea();
    // The roster's first opening stores the registration card the designer edits.
    globals->Personnel().OpenPersonnelRecords();
    rt::test::ProcessPendingEvents();
    tarvin::RosterWindow* roster = globals->Personnel().Roster();
    ASSERT_NE(roster, nullptr);
    // Closed here so that later steps open the roster afresh through OpenPersonnelRecords instead
    // of meeting this one.
    roster->form.Destroy();
    // The shop's points rule, as the owner first saves it: 100 元 earn 1 分, 100 分 pay 1 元.
    for (const SettingsWindowOpened& window : Windows()) {
      if (window.title != "积分设置") continue;
      window.open([&](rt::HWND form) {
        for (const auto& [box, value] :
             {std::pair{"编辑框1", "100"}, {"编辑框2", "1"}, {"编辑框3", "1"}, {"编辑框4", "100"}}) {
          // SetControl reads just the control and the value when no setter is installed, so the
          // other fields of the option can stay empty.
          SettingsOption typed;
          typed.control = box;
          typed.value = value;
          SetControl(form, typed);
        }
        Press(form, rt::test::FindControl(form, "按钮1"));
      });
    }
    // A goods item the stock windows list.
    goods_code_ = EnterGoodsItem("T恤");
    // 示例帐套 with two of the roster's employees, as the owner first designs it.
    std::vector<std::string> staff;
    // Leaves the payroll window open. PayrollOnSampleSet relies on that: it throws when the window
    // is gone and does not open one itself. The names returned in `staff` are not needed further
    // on.
    OpenPayrollWithStaff(staff);
    for (const SettingsWindowOpened& window : Windows()) {
      if (window.file.empty()) continue;
      // Indexing creates an empty entry before the file is looked for, so a file that does not
      // exist yet is remembered as zero bytes, and RestoreFiles later writes it as an empty file.
      // The copy comes after the points rule and the payroll set are saved, so a restore brings
      // those back too.
      std::string& made = settings_as_made_[window.file];
      // A file the first run does not write is made by the first save: empty, it holds nothing.
      if (rt::FileExists(window.file)) ASSERT_TRUE(rt::ReadFileBytes(window.file, made));
    }
  }
  std::string SettingsPath() { return tarvin::MainSettingsPath(Context().program_folder); }
  std::string SalesZovo() { return rt::JoinPath(Context().sales_folder, "zovo.ini"); }
  std::string GoodsZovo() { return rt::JoinPath(Context().goods_folder, "zovo.ini"); }
  std::string CustomerZovo() { return rt::JoinPath(Context().customer_folder, "zovo.ini"); }
  std::string PersonnelZovo() { return rt::JoinPath(Context().personnel_folder, "zovo.ini"); }
  std::string SchemeFile() { return rt::JoinPath(Context().commission_folder, "tc.ini"); }
  // Every swept file as the first run left it.
  void RestoreFiles() {
    // Whole files are written back, not single keys, so whatever an earlier option's save changed
    // beside its own key is undone as well. Files outside this map keep what the tests did to
    // them.
    for (const auto& [file, made] : settings_as_made_) ASSERT_TRUE(rt::WriteFileBytes(file, made));
  }

  // The points rule's record, by field.
  std::map<std::pair<std::string, std::string>, std::string> PointsRule() {
    std::map<std::pair<std::string, std::string>, std::string> rule;
    const std::optional<std::array<std::string, 4>> stored = tarvin::PointsRuleLoad(globals->Customers());
    const char* fields[] = {"消费金额", "积分数量", "抵扣金额", "抵扣积分"};
    for (std::size_t k = 0; k < 4; ++k) rule[{"jfsz", fields[k]}] = stored ? (*stored)[k] : "<none>";
    return rule;
  }

  // The supplier window and the other-receivables window both keep their print settings here, so
  // their two entries in Windows() name the same file.
  std::string SupplierZovo() { return globals->Customers().SupplierSettingsFile(); }
  std::string UnitZovo() { return globals->Accounting().UnitTable("zovo.ini"); }
  // The table print's 打印设置 as `caller` opens it: `open` makes the caller, runs what it is given
  // just before its command opens the window, and closes it.
  SettingsWindowOpened TablePrintSettings(std::string caller, std::string file,
                                          std::function<void(const std::function<void()>&)> open) {
    // The title is the caller's name with 打印设置 added: "统计" becomes "统计 打印设置", and declarations
    // must use that form. Two callbacks are nested here. `open` brings up the calling window, then
    // runs the inner one, which queues the steps for the modal window just before the command that
    // shows it. Queuing earlier could hand the steps to some other modal window met while the
    // caller opens.
    return {caller + " 打印设置",
            [this, open](const Steps& steps) { open([this, steps] { ExpectModal("打印设置", steps); }); },
            file, PlainFile(file), PressOnce("保存")};
  }
  // Throws instead of using ASSERT, since gtest's fatal assertions need a function that returns
  // void and this one returns a reference. gtest reports the exception as a failure of the test.
  // The caller destroys the form when it is done with it.
  tarvin::SupplierWindow& OpenSuppliers() {
    globals->Customers().OpenCustomerModule(tarvin::PartyKind::kSuppliers);
    rt::test::ProcessPendingEvents();
    tarvin::SupplierWindow* w = globals->Customers().Suppliers();
    if (w == nullptr) throw std::runtime_error("供应商设置 did not open");
    return *w;
  }
  tarvin::OtherReceivableWindow& OpenOtherReceivables() {
    globals->Customers().OpenCustomerModule(tarvin::PartyKind::kOtherReceivables);
    rt::test::ProcessPendingEvents();
    tarvin::OtherReceivableWindow* w = globals->Customers().OtherReceivables();
    if (w == nullptr) throw std::runtime_error("其他应收款设置 did not open");
    return *w;
  }
  // 客户级别设置 as the hub's 级别设置 opens it.
  void InLevels(const std::function<void(tarvin::LevelWindow&)>& steps) {
    tarvin::CustomerHubWindow& hub = OpenHub();
    {
      // The level window is given the hub's handle at construction, so it lives in an inner block
      // and is gone before the hub's form is destroyed below.
      tarvin::LevelWindow w(globals->Customers(), hub.form.Handle());
      ASSERT_TRUE(w.Create());
      w.form.Show();
      rt::test::ProcessPendingEvents();
      steps(w);
    }
    hub.form.Destroy();
  }
  // 二级商品库存单表编辑 of the shop's goods item, as the stock navigator's row opens it.
  void InStockSheet(const std::function<void(tarvin::StockSheetWindow&)>& steps) {
    {
      int row = 0;
      const std::unique_ptr<tarvin::StockNavigatorWindow> navigator = OpenStockNavigatorOn(goods_code_, row);
      ASSERT_NE(navigator, nullptr);
      // The opener carries the navigator's grid, so the navigator has to outlive the sheet. The
      // sheet is therefore declared second and its form destroyed first.
      tarvin::StockSheetWindow sheet(globals->Goods(),
                                     tarvin::StockSheetOpener{navigator->库存总表.Grid(), 1});
      ASSERT_TRUE(sheet.Create(navigator->Handle()));
      sheet.form.Show();
      rt::test::ProcessPendingEvents();
      steps(sheet);
      sheet.form.Destroy();
      navigator->form.Destroy();
    }
    // Stands after the inner block on purpose: by then both window objects have been destroyed,
    // and nothing here still works on the goods tables.
    globals->Goods().CloseAllTables();
  }
  tarvin::ReportWindow& OpenStatistics() {
    // Argument 1 brings up the report window used here. The commission reader passes 3 to the same
    // method to reach the commission statistics instead.
    globals->Statistics().OpenStatisticsModule(1, 0);
    rt::test::ProcessPendingEvents();
    tarvin::ReportWindow* w = globals->Statistics().Window();
    if (w == nullptr) throw std::runtime_error("统计 did not open");
    return *w;
  }
  tarvin::RosterWindow& OpenRoster() {
    globals->Personnel().OpenPersonnelRecords();
    rt::test::ProcessPendingEvents();
    tarvin::RosterWindow* roster = globals->Personnel().Roster();
    if (roster == nullptr) throw std::runtime_error("花名册 did not open");
    return *roster;
  }
  // An accounting window on the current unit, shown, as its tile makes it.
  template <typename Window>
  void InAccounting(const std::function<void(Window&)>& steps) {
    // Any window type works here that is constructed from the accounting UI instance and module
    // and has Create and a `form`. If Create fails, the function returns without running the
    // steps, so a reader built on it hands back its still empty string beside the recorded
    // failure.
    Window w(globals->UiInstance(tarvin::ui::SubApplication::kAccounting), globals->Accounting());
    ASSERT_TRUE(w.Create());
    w.form.Show();
    rt::test::ProcessPendingEvents();
    steps(w);
    w.form.Destroy();
  }
  // A print as its preview shows it: `print` run, its one preview read, every preview closed.
  std::string PreviewOf(const std::function<void()>& print) {
    // The print command leaves its preview open, and the preview is then found through the list of
    // open preview windows. Each reader closes what it opened, so the list starts empty; a preview
    // left behind by an earlier step would make the count two and fail the next line.
    print();
    const std::vector<rt::HWND> previews = rt::print::PreviewWindows();
    EXPECT_EQ(previews.size(), 1u);
    // With no preview the result is an empty string. The expectation above has already recorded
    // the failure, and going on lets the caller close its window.
    const std::string shown = previews.empty() ? "" : Printed(rt::print::PreviewDocument(previews.front()));
    ClosePreviews();
    return shown;
  }
  static std::string Widths(rt::GridHandle grid) {
    std::string shown;
    // Two columns 80 and 120 wide give "80,120,". A change in the number of columns alters the
    // string just as a change in width does.
    for (int c = 0; c < rt::GridColumnCount(grid); ++c)
      shown += rt::IntToText(rt::GridColumnWidth(grid, c)) + ",";
    return shown;
  }
  // 示例帐套's record of gzzt.edb, by field.
  std::map<std::pair<std::string, std::string>, std::string> SampleSet() {
    // The record is given the shape of INI items, with "gzzt" in the place of the section, so that
    // InWindow can compare it and the declarations can name its fields like any other key.
    std::map<std::pair<std::string, std::string>, std::string> set;
    rt::TableFile sets;
    const rt::ScopedSecret password = tarvin::TablePassword(Context());
    EXPECT_TRUE(sets.Open(globals->Payroll().AccountSetsPath(), password.View()));
    // The search starts from the first record and stops at the set named 示例帐套. If either step
    // fails the failure is recorded, and the fields are then read from wherever the table stands.
    EXPECT_TRUE(sets.First() && sets.Find(rt::TableFilter().Equals("帐套", rt::Value("示例帐套"))));
    for (const char* field : {"姓名", "加方", "减方", "编号", "总账科目", "明细科目"})
      set[{"gzzt", field}] = sets.ReadText(field);
    return set;
  }
  // Tarvin工资管理, open since the shop was set up, on 示例帐套 as a click on its row shows it.
  tarvin::PayrollWindow& PayrollOnSampleSet() {
    tarvin::PayrollWindow* w = globals->Payroll().Window();
    if (w == nullptr) throw std::runtime_error("Tarvin工资管理 is not open");
    // The row is clicked on each call, so every reader starts with the set chosen again, whatever
    // an earlier step did in the window.
    ClickRow(w->Handle(), w->帐套列表, 1);
    return *w;
  }
  // 帐套设计's controls that take more than a value: an item typed and added, an employee ticked
  // in 编辑's picker (by her place in its roster list) and added.
  bool SetAccountSetControl(rt::HWND form, const SettingsOption& option) {
    // Returns true when the control has been dealt with here and false to let SetControl go on in
    // the common way. InWindow installs it as the setter for 帐套设计, so both the single saves and
    // the save of all options pass through it.
    const rt::HWND control = rt::test::FindControl(form, option.control);
    if (option.control == "组合框2") {  // typed: it lists no details
      rt::test::SetEntryText(control, option.value);
      return true;
    }
    if (option.control == "应发框" || option.control == "应扣框") {
      // The box is emptied first because typing adds to what it holds. The text becomes an item of
      // the set at the click on the matching add button, so typing alone would leave the set as it
      // was.
      rt::test::SetEntryText(control, "");
      rt::test::Type(control, option.value);
      rt::test::Click(rt::test::FindControl(form, option.control == "应发框" ? "添加发" : "添加扣"));
      return true;
    }
    if (option.control != "员工列表") return false;
    // Queued before 编辑 is clicked, since that click runs the picker's own message loop and returns
    // when the picker is closed. The handler ticks the employee, adds her and confirms, which ends
    // the loop. It holds its own copy of the option.
    script.Expect(rt::ModalKind::kMessageLoop, [option](const rt::ModalLoop& loop) -> std::optional<int> {
      EXPECT_EQ(loop.title, "职工筛选器");
      EXPECT_TRUE(
          rt::test::TickItem(rt::test::FindControl(loop.window, "所有名框"), rt::TextToInt(option.value)));
      rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));  // 添加
      rt::test::Click(rt::test::FindControl(loop.window, "按钮1"));  // 确定
      return std::nullopt;
    });
    rt::test::Click(rt::test::FindControl(form, "按钮1"));  // 编辑
    return true;
  }
  // A value of a plain settings file, "<none>" where it has none.
  static std::function<std::string(std::string_view, std::string_view)> PlainFile(std::string file) {
    return [file](std::string_view section, std::string_view key) {
      return rt::ReadIniItem(file, section, key, "<none>");
    };
  }
  // A window with one save: its button pressed.
  std::function<int(rt::HWND)> PressOnce(std::string button) {
    // For windows whose save button does not carry the caption 保存设置, which the first test would
    // otherwise search for. The 1 it returns is the number of saves made.
    return [this, button](rt::HWND form) {
      Press(form, rt::test::FindControl(form, button));
      return 1;
    };
  }

  // Built at the first call and kept. The file paths are worked out at that moment, not when a
  // window is opened, so the first call must come after the shop exists; SetUpShop makes it once
  // the first run is over. The tests walk the list in this order.
  const std::vector<SettingsWindowOpened>& Windows() {
    if (!windows_.empty()) return windows_;
    windows_ = {
        {"综合设置",
         [this](const Steps& steps) {
           // A documents module of its own, separate from the program's. It is declared before the
           // window that refers to it, so it is destroyed after it.
           tarvin::DocumentsModule module(Context());
           tarvin::DocumentSettingsWindow window(module);
           ASSERT_TRUE(window.Create());
           window.综合设置.Show();
           rt::test::ProcessPendingEvents();
           steps(window.综合设置.Handle());
         },
         SettingsPath(),
         [this](std::string_view section, std::string_view key) { return Setting(section, key); }},
        // The document window opens it from its menu, on the sales area.
        {"打印设置",
         [this](const Steps& steps) {
           OpenDocumentArea(DocumentMode::kSales);
           {
             // The inner block ends the preferences window before the document area it was opened
             // on is closed.
             tarvin::DocPreferences window(globals->Documents());
             ASSERT_TRUE(window.Open());
             rt::test::ProcessPendingEvents();
             steps(window.打印设置.Handle());
           }
           CloseDocumentArea();
         },
         SalesZovo(), PlainFile(SalesZovo())},
        // The table print's 打印设置 as the customer hub opens it (modal).
        {"公司客户 打印设置",
         [this](const Steps& steps) {
           tarvin::CustomerHubWindow& hub = OpenHub();
           // The steps are queued before the button is pressed. The click shows a modal window and
           // comes back when that window has closed, so steps queued after it would find nothing
           // to run on.
           ExpectModal("打印设置", steps);
           EXPECT_TRUE(rt::test::ClickToolbarButton(hub.客户工具条.Handle(), kHubPrintSettings));
           hub.form.Destroy();
         },
         CustomerZovo(), PlainFile(CustomerZovo()), PressOnce("保存")},
        // The direct print's 打印设置 as the goods navigator opens it (modal).
        {"商品录入导航 打印设置",
         [this](const Steps& steps) {
           const std::unique_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
           ASSERT_NE(navigator, nullptr);
           ExpectModal("打印设置", steps);
           navigator->NavigatorCommand(kNavigatorPrintSettings);
         },
         GoodsZovo(), PlainFile(GoodsZovo()), PressOnce("保存")},
        // 窗口调整 of the card designer, on the designer as the roster's link opens it.
        {"人事登记卡设计 窗口显示调整",
         [this](const Steps& steps) {
           tarvin::ui::UiInstance& ui = globals->UiInstance(tarvin::ui::SubApplication::kPersonnel);
           tarvin::CardDesignerWindow designer(ui, globals->Personnel());
           ASSERT_TRUE(designer.Create(Main().Handle()));
           designer.form.Show();
           // The dialog works on the designer's own form and card grid, so the designer must be
           // open first and is destroyed last.
           tarvin::WindowSizeDialog dialog(ui, globals->Personnel(), designer.form, designer.卡片表,
                                           tarvin::CardDesignerWindow::kCaption);
           ASSERT_TRUE(dialog.Create());
           dialog.form.Show();
           rt::test::ProcessPendingEvents();
           steps(dialog.form.Handle());
           dialog.form.Destroy();
           designer.form.Destroy();
         },
         PersonnelZovo(), PlainFile(PersonnelZovo()), PressOnce("保存按钮"),
         tarvin::ui::SubApplication::kPersonnel},
        // The hub's 积分设置: the rule is the one record of its table.
        {"积分设置",
         [this](const Steps& steps) {
           tarvin::CustomerHubWindow& hub = OpenHub();
           {
             tarvin::PointsWindow window(globals->Customers(), hub.form.Handle());
             ASSERT_TRUE(window.Create());
             window.form.Show();
             rt::test::ProcessPendingEvents();
             steps(window.form.Handle());
           }
           hub.form.Destroy();
         },
         rt::JoinPath(Context().customer_folder, "jfsz.edb"),
         [this](std::string_view, std::string_view key) {
           // `at` throws for a field outside the four that PointsRule fills, so a declaration with
           // a mistyped key stops the test instead of comparing empty strings.
           return PointsRule().at({"jfsz", std::string(key)});
         },
         // Every box given its value, saved once: a table shows no write of a value it keeps.
         [this](rt::HWND form) {
           // The values come from the declarations, so a box added to the window is filled here as
           // soon as it is declared. Each declared value must differ from the rule saved during
           // the set-up, 100, 1, 1 and 100, or the comparison in InWindow does not report its
           // field.
           for (const SettingsOption& option : options_.Options())
             if (option.window == "积分设置") SetControl(form, option);
           Press(form, rt::test::FindControl(form, "按钮1"));
           return 1;
         },
         std::nullopt, [this] { return PointsRule(); }},
        // The table print's 打印设置 as each other window opens it (modal).
        TablePrintSettings("供应商设置", SupplierZovo(),
                           [this](const std::function<void()>& opened) {
                             // The pattern of the entries that follow: bring up the calling
                             // window, call `opened` to queue the steps, give the command that
                             // shows the print settings, then close the caller. `opened` must stay
                             // directly before the command.
                             tarvin::SupplierWindow& w = OpenSuppliers();
                             opened();
                             EXPECT_TRUE(
                                 rt::test::ClickToolbarButton(w.供应工具条.Handle(), kSupplierPrintSettings));
                             w.form.Destroy();
                           }),
        TablePrintSettings("其他应收款设置", SupplierZovo(),
                           [this](const std::function<void()>& opened) {
                             tarvin::OtherReceivableWindow& w = OpenOtherReceivables();
                             opened();
                             EXPECT_TRUE(rt::test::ClickToolbarButton(w.应收工具条.Handle(),
                                                                      kReceivablePrintSettings));
                             w.form.Destroy();
                           }),
        TablePrintSettings("客户级别设置", CustomerZovo(),
                           [this](const std::function<void()>& opened) {
                             InLevels([&](tarvin::LevelWindow& w) {
                               opened();
                               EXPECT_TRUE(
                                   rt::test::ClickToolbarButton(w.工具条1.Handle(), kLevelPrintSettings));
                             });
                           }),
        TablePrintSettings("二级商品库存单表编辑", GoodsZovo(),
                           [this](const std::function<void()>& opened) {
                             InStockSheet([&](tarvin::StockSheetWindow& w) {
                               opened();
                               // Called on the window itself, without a toolbar click; the modal
                               // settings window is met in the same way, through the steps that
                               // `opened` has queued.
                               w.PrintSettings();
                             });
                           }),
        TablePrintSettings("统计", SalesZovo(),
                           [this](const std::function<void()>& opened) {
                             tarvin::ReportWindow& w = OpenStatistics();
                             opened();
                             w.PrintSettings();
                             w.form.Destroy();
                           }),
        TablePrintSettings("花名册", PersonnelZovo(),
                           [this](const std::function<void()>& opened) {
                             tarvin::RosterWindow& roster = OpenRoster();
                             opened();
                             roster.RosterCommand(kRosterPrintSettings);
                             roster.form.Destroy();
                           }),
        TablePrintSettings("辅助报表", UnitZovo(),
                           [this](const std::function<void()>& opened) {
                             InAccounting<tarvin::AuxiliaryReportsWindow>(
                                 [&](tarvin::AuxiliaryReportsWindow& w) {
                                   opened();
                                   w.CounterpartyPrintSettings();
                                 });
                           }),
        TablePrintSettings("上年初始化", UnitZovo(),
                           [this](const std::function<void()>& opened) {
                             InAccounting<tarvin::OpeningBalancesWindow>(
                                 [&](tarvin::OpeningBalancesWindow& w) {
                                   opened();
                                   w.OpeningPrintSettings();
                                 });
                           }),
        TablePrintSettings("报表管理", UnitZovo(),
                           [this](const std::function<void()>& opened) {
                             InAccounting<tarvin::ReportCentreWindow>([&](tarvin::ReportCentreWindow& w) {
                               opened();
                               w.RunReportCentreTile(kReportCentrePrintSettings);
                             });
                           }),
        TablePrintSettings("科目汇总表", UnitZovo(),
                           [this](const std::function<void()>& opened) {
                             InAccounting<tarvin::AccountSummaryWindow>([&](tarvin::AccountSummaryWindow& w) {
                               opened();
                               w.RunSummaryCommand(kSummaryPrintSettings);
                             });
                           }),
        // 多栏帐薄打印's 打印设置 (modal): the page text of 多栏格式.
        {"多栏帐薄打印 打印设置",
         [this](const Steps& steps) {
           // The boxes shown while this window saves belong to the accounting UI library, so its
           // entry names that library; the other accounting entries go through TablePrintSettings
           // and answer standard boxes.
           InAccounting<tarvin::MultiColumnLedgerWindow>([&](tarvin::MultiColumnLedgerWindow& w) {
             ExpectModal("打印设置", steps);
             w.OpenMultiColumnPageSetup();
           });
         },
         UnitZovo(), PlainFile(UnitZovo()), PressOnce("保存"), tarvin::ui::SubApplication::kAccounting},
        // 帐套管理 of Tarvin工资管理, on 示例帐套: the set is its record of gzzt.edb.
        {"帐套设计",
         [this](const Steps& steps) {
           tarvin::PayrollWindow& w = PayrollOnSampleSet();
           ASSERT_TRUE(ShopDayTest::Press(PayrollUi(), w.Handle(), "帐套管理"));
           tarvin::AccountSetWindow* sets = w.AccountSets();
           ASSERT_NE(sets, nullptr);
           // Chooses the first entry of the list, and the steps then edit that set. SampleSet
           // reads the record named 示例帐套, so the sample set has to be the first one listed for a
           // save to be noticed.
           ASSERT_TRUE(rt::test::ChooseListItem(sets->结构列表.Handle(), 0));
           steps(sets->form.Handle());
           CloseWindow(sets->form.Handle());
         },
         globals->Payroll().AccountSetsPath(),
         [this](std::string_view, std::string_view key) {
           return SampleSet().at({"gzzt", std::string(key)});
         },
         [this](rt::HWND form) {
           // The options are set in the order they were declared, through the setter of this
           // entry, and saved together with one button. As with the points rule, a field whose
           // value comes out unchanged is not reported as written.
           for (const SettingsOption& option : options_.Options())
             if (option.window == "帐套设计") SetControl(form, option);
           Press(form, rt::test::FindControl(form, "按钮5"));
           return 1;
         },
         tarvin::ui::SubApplication::kPayroll, [this] { return SampleSet(); },
         [this](rt::HWND form, const SettingsOption& option) { return SetAccountSetControl(form, option); }},
        // The record editor's 窗口调整, on a new card as the roster's 新建 opens it.
        {"花名册编辑 窗口显示调整",
         [this](const Steps& steps) {
           globals->Personnel().OpenPersonnelRecords();
           rt::test::ProcessPendingEvents();
           tarvin::RosterWindow* roster = globals->Personnel().Roster();
           ASSERT_NE(roster, nullptr);
           // Command 1 starts a new card, which creates the record editor. The editor is asked for
           // after this, and its own command 8 opens the modal size dialog.
           roster->RosterCommand(1);
           tarvin::RecordEditorWindow* editor = roster->Editor();
           ASSERT_NE(editor, nullptr);
           ExpectModal(tarvin::WindowSizeDialog::kCaption, steps);
           editor->RunEditorCommand(8);
           // The editor belongs to the roster that opened it, so it is closed first.
           editor->form.Destroy();
           roster->form.Destroy();
         },
         PersonnelZovo(), PlainFile(PersonnelZovo()), PressOnce("保存按钮"),
         tarvin::ui::SubApplication::kPersonnel},
        // Its options save at the click.
        {"提成方案管理",
         [this](const Steps& steps) {
           tarvin::SchemeWindow window(Context().commission_folder);
           ASSERT_TRUE(window.Create());
           window.提成方案管理.Show();
           rt::test::ProcessPendingEvents();
           steps(window.提成方案管理.Handle());
         },
         SchemeFile(), PlainFile(SchemeFile()),
         [](rt::HWND form) {
           // Pressing one of these buttons is itself a save, so the four presses count as four
           // saves and together write the keys of the whole group. No save button is looked for.
           int saves = 0;
           for (const char* option : {"总额单选框", "单位单选框", "单选框4", "关闭单选框"}) {
             rt::test::PressKey(rt::test::FindControl(form, option), rt::VK_SPACE);
             ++saves;
           }
           return saves;
         }},
    };
    return windows_;
  }

  // The page of the window's tab controls that shows the control, chosen.
  static void ShowPageOf(rt::HWND form, rt::HWND control) {
    // Turns pages until the control is visible. A control that is visible already moves no page,
    // and a page number the tab control does not have ends its loop, so 16 is merely an upper
    // bound. When one tab control never shows the control, the next one is tried.
    for (rt::HWND tabs : rt::test::ControlsOn(form, "tabs"))
      for (int page = 0; page < 16 && !rt::IsWindowVisible(control); ++page)
        if (!rt::test::ChooseTab(tabs, page)) break;
  }
  static bool Is(rt::HWND form, std::string_view kind, rt::HWND control) {
    // A control's kind is found by membership: it is in the list of that kind's controls on the
    // form or it is not. SetControl uses this to choose how a value is given.
    const std::vector<rt::HWND> all = rt::test::ControlsOn(form, kind);
    return std::find(all.begin(), all.end(), control) != all.end();
  }
  // Gives the control the option's value as a person does.
  void SetControl(rt::HWND form, const SettingsOption& option) {
    // A window's own setter goes first and can decline by returning false. Outside InWindow the
    // setter is empty, so the common way is taken.
    if (setter_ && setter_(form, option)) return;
    const rt::HWND control = rt::test::FindControl(form, option.control);
    ASSERT_NE(control, 0) << rt::GbkToUtf8(option.control);
    ShowPageOf(form, control);
    if (Is(form, "combo", control)) {
      // For a combo box the value is the position of the item, not its text.
      ASSERT_TRUE(rt::test::ChooseComboItem(control, rt::TextToInt(option.value)));
    } else if (Is(form, "ticklist", control)) {
      // A tick list takes several positions parted by commas: "0,2" ticks item 0 and then item 2.
      for (const std::string& item : rt::Split(option.value, ","))
        ASSERT_TRUE(rt::test::TickItem(control, rt::TextToInt(item)));
    } else if (Is(form, "grid", control)) {
      // A grid value is "cell=text". "3=90" gives 3 as the second cell number, with the first
      // fixed at 1, and types 90. The split is at the first equals sign, so the text may contain
      // more of them.
      const std::size_t equals = option.value.find('=');
      ASSERT_NE(equals, std::string::npos);
      ASSERT_TRUE(rt::test::TypeIntoGridCell(control, 1, rt::TextToInt(option.value.substr(0, equals)),
                                             option.value.substr(equals + 1)));
    } else if (Is(form, "edit", control) && option.value.starts_with(kKeyPressed)) {
      // This case has to stand before the plain edit box, which would type the words instead of
      // pressing the key. "按键:36" loses its prefix, counted in bytes, and the remaining "36" is
      // pressed as key code 36.
      rt::test::PressKey(control,
                         static_cast<rt::UINT>(rt::TextToInt(option.value.substr(kKeyPressed.size()))));
    } else if (Is(form, "edit", control)) {
      // Typing adds to the text already there, so the box is emptied first; otherwise a box
      // holding 5 would end up with both the old and the new digits.
      rt::test::SetEntryText(control, "");
      rt::test::Type(control, option.value);
    } else {
      // The option's value plays no part here. Space turns a check box to the opposite of what it
      // shows, which differs from the stored state because the files are restored before each
      // option.
      rt::test::PressKey(control, rt::VK_SPACE);  // a check box or a radio button, as a person does
    }
  }
  // The option's save: its button pressed; an option saved at its control's click has none.
  void Save(rt::HWND form, const SettingsOption& option) {
    if (!option.save.empty()) Press(form, rt::test::FindControl(form, option.save));
  }
  // Hides the base class's method of the same name, so the calls that press a button by its
  // caption are written ShopDayTest::Press. The button may be on a page that is not showing, so
  // its page is chosen first.
  void Press(rt::HWND form, rt::HWND button) {
    ShowPageOf(form, button);
    // The answer is prepared before the click because the save's message box appears during it.
    // Which kind to expect comes from the window being swept: a UI library's own box or the
    // standard one.
    if (library_boxes_)
      ExpectBox(globals->UiInstance(*library_boxes_).Ui());
    else
      AnswerStandardBox();
    rt::test::Click(button);
  }

  // Opens the window from the main panel and runs the steps on it; the keys its saves wrote.
  std::set<std::pair<std::string, std::string>> InWindow(const SettingsWindowOpened& window,
                                                         const Steps& steps) {
    // Gathers keys in two ways. INI writes are caught by the observer as they happen, whichever
    // file they go to, including writes made while the window opens or closes. Table windows write
    // no INI items, so their record is read before and after and the difference is added.
    std::set<std::pair<std::string, std::string>> written;
    rt::SetIniWriteObserverForTest([&](std::string_view, const rt::IniItem& item) {
      written.insert({item.section, item.key});
    });
    library_boxes_ = window.library_boxes;
    setter_ = window.set;
    // Taken before the window opens. For a window that keeps its options in an INI file this is an
    // empty map and is not used.
    const auto kept = window.stored ? window.stored() : decltype(window.stored()){};
    window.open(steps);
    // A key counts as written when it is new or its value differs. Saving 100 over 100 therefore
    // adds nothing, which is why the values given to table options must be new ones.
    if (window.stored)
      for (const auto& [key, value] : window.stored())
        if (!kept.contains(key) || kept.at(key) != value) written.insert(key);
    rt::SetIniWriteObserverForTest({});
    // The setter belongs to one window; left in place it would also catch controls of a window
    // opened directly.
    setter_ = {};
    return written;
  }

  // What each declared reader does, read from the program as the owner meets it.
  std::string WarehouseOf(DocumentMode mode) {
    tarvin::DocumentWindow& w = OpenDocumentArea(mode);
    // Shows both the warehouse in the header and whether it may be changed, as in "一号仓|可选". A
    // setting that fixes the warehouse but keeps the same name still alters the string.
    const std::string shown = w.HeaderCell(2, 1) + (w.仓库按钮.Enabled() ? "|可选" : "|固定");
    CloseDocumentArea();
    return shown;
  }
  std::string ExecuteCaptions(DocumentMode mode) {
    tarvin::DocumentWindow& w = OpenDocumentArea(mode);
    std::string shown;
    // The execute button's caption depends on the kind of document chosen, so each kind in the
    // list is double-clicked in turn and its caption added. A setting that touches one kind alone
    // is still seen.
    for (int i = 0; i < w.单据类型框.Count(); ++i) {
      EXPECT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), i));
      shown += w.单据工具条.ButtonCaption(tarvin::doc_button::kExecute) + "|";
    }
    CloseDocumentArea();
    return shown;
  }
  // Opens the sales area afresh so that settings read at opening are the ones last saved. The
  // result is copied into a string before the area closes, so `read` must not hand back anything
  // that refers to the window.
  std::string OpenedWith(const std::function<std::string(tarvin::DocumentWindow&)>& read) {
    tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
    const std::string shown = read(w);
    CloseDocumentArea();
    return shown;
  }
  // Which of the probed keys the window holds as hot keys: a key it holds cannot be taken again.
  static std::string HotKeysHeld(rt::HWND owner) {
    std::string held;
    for (const rt::UINT code : {36u, 112u, 113u, 114u, 115u, 116u, 117u, 118u, 119u}) {
      // Tries to take each key for the same window. A result of 0 means it is already held and its
      // code is added; otherwise the trial is released at once, so probing changes nothing. Codes
      // 112 to 119 are F1 to F8: if F1 alone is held, the result is "112|".
      const int id = rt::RegisterHotKey(owner, owner, 0, code);
      if (id == 0)
        held += rt::IntToText(static_cast<int>(code)) + "|";
      else
        rt::UnregisterHotKey(owner, id);
    }
    return held;
  }
  // The document's print as its 打印 previews it.
  std::string DocumentPrinted() {
    tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
    w.PrintDocument();
    const std::vector<rt::HWND> previews = rt::print::PreviewWindows();
    EXPECT_EQ(previews.size(), 1u);
    const std::string shown = previews.empty() ? "" : Printed(rt::print::PreviewDocument(previews.front()));
    // The previews go first, then the document area that printed them, so the next reader starts
    // with neither open.
    ClosePreviews();
    CloseDocumentArea();
    return shown;
  }
  // A print as the preview shows it: the sheet, and every text with where it stands.
  static std::string Printed(const rt::print::Document* printed) {
    EXPECT_TRUE(printed != nullptr && !printed->pages.empty()) << "nothing printed";
    if (printed == nullptr) return "";
    const rt::print::PageSetup& sheet = printed->setup;
    // Begins with the sheet, in the form "A4:210x297/1|1": paper name, width and height,
    // orientation, pages per sheet. A change of paper is then seen even when no text moves.
    std::string shown = sheet.paper_name + ":" + rt::NumberToText(sheet.paper_width) + "x" +
                        rt::NumberToText(sheet.paper_height) + "/" +
                        rt::IntToText(static_cast<int>(sheet.orientation)) + "|" +
                        rt::IntToText(sheet.pages_per_sheet) + "\n";
    for (const rt::print::Page& page : printed->pages) {
      // Positions are rounded to whole units, so a text at 10.4 reads 10 and a shift smaller than
      // the rounding does not show. Each page ends with a line break, so text that moves to
      // another page also changes the result.
      for (const rt::print::TextItem* text : report_test::TextsOf(page))
        shown += text->text + "@" + rt::NumberToText(std::round(text->box.x)) + "," +
                 rt::NumberToText(std::round(text->box.y)) + "|";
      shown += "\n";
    }
    return shown;
  }
  static void ClosePreviews() {
    for (const rt::HWND preview : rt::print::PreviewWindows()) rt::DestroyWindow(preview);
  }
  // The customer hub as 往来管理 opens it.
  tarvin::CustomerHubWindow& OpenHub() {
    globals->Customers().OpenCustomerModule(1);
    rt::test::ProcessPendingEvents();
    tarvin::CustomerHubWindow* hub = globals->Customers().Hub();
    if (hub == nullptr) throw std::runtime_error("the customer hub did not open");
    return *hub;
  }
  // Line entry as the sales document window opens it.
  std::string InLineEntry(const std::function<std::string(tarvin::LineEntryWindow&)>& read) {
    tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
    std::string shown;
    {
      // Line entry works on the document window, so it lives in an inner block and is gone before
      // the area is closed.
      tarvin::LineEntryWindow entry(globals->Documents(), w);
      EXPECT_TRUE(entry.Create());
      entry.明细窗体.Show();
      rt::test::ProcessPendingEvents();
      shown = read(entry);
    }
    CloseDocumentArea();
    return shown;
  }
  static std::string Geometry(const rt::Control& c) {
    // Gives "120x40" for a visible control and "120x40(hidden)" for a hidden one, so an option
    // that hides a control without resizing it is still noticed.
    return rt::IntToText(c.Width()) + "x" + rt::IntToText(c.Height()) + (c.Visible() ? "" : "(hidden)");
  }

  // Readers by the name a declaration gives. Each runs a piece of the program and describes the
  // outcome as a string. It must open its window anew and close it again, and with the same
  // settings it must return the same string, since the second test takes any difference as the
  // effect of the option.
  const std::map<std::string, std::function<std::string()>>& Readers() {
    if (!readers_.empty()) return readers_;
    // Fetches the settings at the time of the call and returns a copy. The readers call it while a
    // document window is open, so they see what that opening loaded.
    const auto settings = [this] { return globals->Documents().State().setup.Settings(); };
    readers_ = {
        {"商品单据 销售出货仓库", [this] { return WarehouseOf(DocumentMode::kSales); }},
        {"商品单据 采购入库仓库", [this] { return WarehouseOf(DocumentMode::kPurchase); }},
        {"商品单据 采购直接入库", [this] { return ExecuteCaptions(DocumentMode::kPurchase); }},
        {"商品单据 仓储单据的执行", [this] { return ExecuteCaptions(DocumentMode::kStock); }},
        // The shell reads the captions at its start and at each panel command.
        {"商品单据 颜色尺码列名",
         [this] {
           // Has to run before the document window is opened, since the grid's headings are read
           // from the window right after it opens.
           Main().LoadMatrixAxisCaptions();
           return OpenedWith([](tarvin::DocumentWindow& w) {
             const rt::GridHandle grid = w.物流高级表.Grid();
             return rt::GridCellText(grid, 0, 3) + "|" + rt::GridCellText(grid, 0, 4);
           });
         }},
        {"结账 赠送与抹尾限额",
         [this] {
           const rt::ScopedSecret password = tarvin::SettingsPassword(Context());
           return rt::NumberToText(tarvin::RoundingLimit({SettingsPath(), password.View()}));
         }},
        {"商品单据 自动编号",
         [this, settings] {
           return OpenedWith(
               [&](tarvin::DocumentWindow&) { return settings().auto_numbering ? "自动" : "手工"; });
         }},
        {"商品单据 默认单据类型",
         [this] {
           std::string shown;
           for (const DocumentMode mode :
                {DocumentMode::kSales, DocumentMode::kPurchase, DocumentMode::kStock}) {
             // Each of the three areas has its own default kind of document, so the header is read
             // in all of them and one reader serves the three options.
             shown += OpenDocumentArea(mode).HeaderCell(0, 1) + "|";
             CloseDocumentArea();
           }
           return shown;
         }},
        {"商品单据 货币",
         [this] {
           return OpenedWith([this](tarvin::DocumentWindow&) {
             std::string shown;
             for (const tarvin::Currency& c : globals->Documents().State().setup.Currencies())
               shown += c.name + ":" + c.ratio + "|";
             return shown;
           });
         }},
        {"商品单据 价格策略",
         [this, settings] {
           return OpenedWith([&](tarvin::DocumentWindow&) {
             return std::string(settings().price_editable ? "单价可改" : "单价不可改") +
                    (settings().discount_editable ? "折扣可改" : "折扣不可改");
           });
         }},
        {"人事登记卡设计 窗口",
         [this] {
           tarvin::CardDesignerWindow designer(globals->UiInstance(tarvin::ui::SubApplication::kPersonnel),
                                               globals->Personnel());
           EXPECT_TRUE(designer.Create(Main().Handle()));
           designer.form.Show();
           rt::test::ProcessPendingEvents();
           // The window's size and the grid's display scale are kept apart by a bar, as in
           // "800x600|100", so a change in either shows.
           const std::string shown = rt::IntToText(designer.form.ClientWidth()) + "x" +
                                     rt::IntToText(designer.form.ClientHeight()) + "|" +
                                     rt::IntToText(rt::GridDisplayScale(designer.Card()));
           designer.form.Destroy();
           return shown;
         }},
        {"花名册编辑 窗口",
         [this] {
           globals->Personnel().OpenPersonnelRecords();
           rt::test::ProcessPendingEvents();
           tarvin::RosterWindow* roster = globals->Personnel().Roster();
           EXPECT_NE(roster, nullptr);
           // A fatal assertion cannot be used in a lambda that returns a string, so the failure is
           // recorded above and the lambda left by hand. It returns std::string() and not ""
           // because every return of such a lambda must have the same type.
           if (roster == nullptr) return std::string();
           roster->RosterCommand(1);
           tarvin::RecordEditorWindow* editor = roster->Editor();
           EXPECT_NE(editor, nullptr);
           std::string shown;
           if (editor != nullptr) {
             shown = rt::IntToText(editor->form.ClientWidth()) + "x" +
                     rt::IntToText(editor->form.ClientHeight()) + "|" +
                     rt::IntToText(rt::GridDisplayScale(editor->表格1.Grid()));
             editor->form.Destroy();
           }
           roster->form.Destroy();
           return shown;
         }},
        // The month of 示例帐套 the payroll window lays out from the set: its items and employees.
        {"工资 月表",
         [this] {
           const rt::GridHandle grid = PayrollOnSampleSet().Grid();
           std::string shown;
           // Row 1 across the columns gives the headings, and the loop below adds column 0 from
           // row 2 down, the employees. The amounts are left out, so the string changes when an
           // item or a person is added and not when a figure does.
           for (int c = 0; c < rt::GridColumnCount(grid); ++c) shown += rt::GridCellText(grid, 1, c) + "|";
           for (int r = 2; r < rt::GridRowCount(grid); ++r) shown += rt::GridCellText(grid, r, 0) + "|";
           return shown;
         }},
        {"工资 工资条",
         [this] {
           tarvin::PayrollWindow& w = PayrollOnSampleSet();
           EXPECT_TRUE(ShopDayTest::Press(PayrollUi(), w.Handle(), "打印工资条"));
           tarvin::PaySlipWindow* slips = w.PaySlips();
           EXPECT_NE(slips, nullptr);
           if (slips == nullptr) return std::string();
           std::string shown;
           // The report is generated directly and its texts read without their positions: an item
           // added to the set counts, a moved line does not.
           for (const rt::print::Page& page : slips->report.Generate().pages)
             for (const rt::print::TextItem* text : report_test::TextsOf(page)) shown += text->text + "|";
           CloseWindow(slips->form.Handle());
           return shown;
         }},
        // 工资统计's 单帐套累计 of 示例帐套: its columns are the set's items.
        {"工资 工资统计",
         [this] {
           tarvin::PayrollWindow& w = PayrollOnSampleSet();
           w.OpenStatistics();
           tarvin::PayrollStatisticsWindow* stats = w.Statistics();
           EXPECT_NE(stats, nullptr);
           if (stats == nullptr) return std::string();
           // The set must be chosen before the totals are asked for, as they are worked out for
           // the one picked in the box.
           stats->帐套框.SetListIndex(stats->帐套框.FindItem("示例帐套"));
           stats->AccountSetMonthTotals();
           const rt::GridHandle grid = stats->工资查询.Grid();
           std::string shown;
           // Reads the heading rows alone. The columns come from the set's items, so the sums of
           // the month do not matter here.
           for (int r = 0; r < rt::GridFixedRows(grid); ++r)
             for (int c = 0; c < rt::GridColumnCount(grid); ++c) shown += rt::GridCellText(grid, r, c) + "|";
           CloseWindow(stats->form.Handle());
           return shown;
         }},
        // The month saved: the accounts its voucher debits.
        {"工资 凭证",
         [this] {
           tarvin::PayrollWindow& w = PayrollOnSampleSet();
           // Gives an amount to the first employee's row before saving, so the month has something
           // to enter in a voucher.
           EXPECT_TRUE(rt::test::TypeIntoGridCell(w.工资表.Handle(), 2, 1, "3000"));
           {
             // Answers the boxes the save shows and collects their texts for as long as it lives,
             // hence the block. The last text must be the success message, or the voucher lines
             // read below would not be those of this save.
             round_trip::AnswerEveryBox boxes(*globals);
             EXPECT_TRUE(ShopDayTest::Press(PayrollUi(), w.Handle(), "保存"));
             EXPECT_FALSE(boxes.texts.empty());
             if (!boxes.texts.empty())
               EXPECT_EQ(boxes.texts.back(), "保持成功") << rt::GbkToUtf8(round_trip::Joined(boxes.texts));
           }
           rt::TableFile lines;
           const rt::ScopedSecret password = tarvin::TablePassword(Context());
           EXPECT_TRUE(lines.Open(globals->Payroll().VouchersPath(), password.View()));
           std::string shown;
           // The table holds the lines of other sets as well, so those of 示例帐套 are picked by name.
           // Each is shown as general account, slash, detail account.
           for (bool more = lines.First(); more; more = lines.Next())
             if (lines.ReadText("工资结构") == "示例帐套")
               shown += lines.ReadText("总账科目") + "/" + lines.ReadText("明细科目") + "|";
           return shown;
         }},
        {"商品单据 客户积分",
         [this] {
           // The first customer whose level takes points, as the document window shows her.
           const rt::ScopedSecret password = tarvin::TablePassword(Context());
           // Records are tried from 1 upwards and the first customer with a points rule is used,
           // so the reader does not depend on a particular record number. If none of the 64 has
           // one, that is a failure and not an empty result.
           for (int record = 1; record <= 64; ++record) {
             const tarvin::CustomerInfo info =
                 tarvin::LoadCustomerInfo(Context().customer_folder, password.View(), record, "", "");
             if (!info.points_rule) continue;
             std::string shown;
             for (const std::string& field : *info.points_rule) shown += field + "|";
             for (const tarvin::GridCellText& cell : info.cells)
               if (cell.row == 1 && cell.column == 9) shown += "可抵现金" + cell.text;
             return shown;
           }
           ADD_FAILURE() << "no customer of a level that takes points";
           return std::string();
         }},
        {"提成统计 按方案",
         [this] {
           // Which commission statistics the statistics entry opens (提成统计).
           tarvin::StatisticsModule statistics(Context());
           std::string opened;
           for (const auto& [window, name] :
                {std::pair{tarvin::StatisticsWindow::kCommissionBySalesTotal, "按销售总额"},
                 std::pair{tarvin::StatisticsWindow::kCommissionStatistics, "按商品与区域"}})
             statistics.RegisterWindow(window,
                                       [&opened, name](tarvin::StatisticsModule&) { opened += name; });
           // The openers run during this call, while `opened` is still alive. What it then holds
           // is the name of the window the scheme setting selected.
           statistics.OpenStatisticsModule(3, 0);
           return opened;
         }},
        // 打印设置, on the sales area.
        {"商品单据 打印", [this] { return DocumentPrinted(); }},
        {"公司客户 打印",
         [this] {
           tarvin::CustomerHubWindow& hub = OpenHub();
           const std::string shown = PreviewOf(
               [&] { EXPECT_TRUE(rt::test::ClickToolbarButton(hub.客户工具条.Handle(), kHubPrint)); });
           hub.form.Destroy();
           return shown;
         }},
        {"供应商设置 打印",
         [this] {
           tarvin::SupplierWindow& w = OpenSuppliers();
           const std::string shown = PreviewOf(
               [&] { EXPECT_TRUE(rt::test::ClickToolbarButton(w.供应工具条.Handle(), kSupplierPrint)); });
           w.form.Destroy();
           return shown;
         }},
        {"供应商设置 列宽",
         [this] {
           tarvin::SupplierWindow& w = OpenSuppliers();
           const std::string shown = Widths(w.Grid());
           w.form.Destroy();
           return shown;
         }},
        {"其他应收款设置 打印",
         [this] {
           tarvin::OtherReceivableWindow& w = OpenOtherReceivables();
           const std::string shown = PreviewOf(
               [&] { EXPECT_TRUE(rt::test::ClickToolbarButton(w.应收工具条.Handle(), kReceivablePrint)); });
           w.form.Destroy();
           return shown;
         }},
        {"其他应收款设置 列宽",
         [this] {
           tarvin::OtherReceivableWindow& w = OpenOtherReceivables();
           const std::string shown = Widths(w.Grid());
           w.form.Destroy();
           return shown;
         }},
        {"客户级别设置 打印",
         [this] {
           std::string shown;
           InLevels([&](tarvin::LevelWindow& w) {
             shown = PreviewOf(
                 [&] { EXPECT_TRUE(rt::test::ClickToolbarButton(w.工具条1.Handle(), kLevelPrint)); });
           });
           return shown;
         }},
        {"二级商品库存单表编辑 列宽",
         [this] {
           std::string shown;
           InStockSheet([&](tarvin::StockSheetWindow& w) { shown = Widths(w.单表.Grid()); });
           return shown;
         }},
        {"统计 打印",
         [this] {
           tarvin::ReportWindow& w = OpenStatistics();
           const std::string shown = PreviewOf([&] { w.Print(); });
           w.form.Destroy();
           return shown;
         }},
        {"花名册 打印",
         [this] {
           tarvin::RosterWindow& roster = OpenRoster();
           const std::string shown = PreviewOf([&] { roster.RosterCommand(kRosterPrint); });
           roster.form.Destroy();
           return shown;
         }},
        {"辅助报表 打印",
         [this] {
           std::string shown;
           InAccounting<tarvin::AuxiliaryReportsWindow>([&](tarvin::AuxiliaryReportsWindow& w) {
             shown = PreviewOf([&] { w.PrintCounterpartyReport(); });
           });
           return shown;
         }},
        {"上年初始化 打印",
         [this] {
           std::string shown;
           InAccounting<tarvin::OpeningBalancesWindow>(
               [&](tarvin::OpeningBalancesWindow& w) { shown = PreviewOf([&] { w.PrintOpeningGrid(); }); });
           return shown;
         }},
        {"报表管理 打印",
         [this] {
           std::string shown;
           InAccounting<tarvin::ReportCentreWindow>([&](tarvin::ReportCentreWindow& w) {
             // The print takes the template that is picked, so a group is chosen in the box first,
             // then the template, and the print command comes last.
             w.组合框1.SetListIndex(1);
             w.PickTemplate(1);
             shown = PreviewOf([&] { w.RunReportCentreTile(kReportCentrePrint); });
           });
           return shown;
         }},
        {"科目汇总表 打印",
         [this] {
           std::string shown;
           InAccounting<tarvin::AccountSummaryWindow>(
               [&](tarvin::AccountSummaryWindow& w) { shown = PreviewOf([&] { w.PrintPreview(); }); });
           return shown;
         }},
        {"多栏帐薄打印 打印",
         [this] {
           std::string shown;
           InAccounting<tarvin::MultiColumnLedgerWindow>([&](tarvin::MultiColumnLedgerWindow& w) {
             shown = PreviewOf([&] { w.PrintMultiColumnLedger(); });
           });
           return shown;
         }},
        {"商品录入导航 打印",
         [this] {
           const std::unique_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
           EXPECT_NE(navigator, nullptr);
           if (navigator == nullptr) return std::string();
           // Sent as a command to the navigator, which prints straight to a preview. The preview
           // is read and closed here before the navigator itself goes out of scope.
           navigator->NavigatorCommand(kNavigatorPrint);
           const std::vector<rt::HWND> previews = rt::print::PreviewWindows();
           EXPECT_EQ(previews.size(), 1u);
           const std::string shown =
               previews.empty() ? "" : Printed(rt::print::PreviewDocument(previews.front()));
           ClosePreviews();
           return shown;
         }},
        {"公司客户 列宽",
         [this] {
           tarvin::CustomerHubWindow& hub = OpenHub();
           std::string shown;
           for (int c = 0; c < rt::GridColumnCount(hub.Grid()); ++c)
             shown += rt::IntToText(rt::GridColumnWidth(hub.Grid(), c)) + ",";
           hub.form.Destroy();
           return shown;
         }},
        {"商品单据 对账提示",
         [this] {
           // The hint a wholesale document's window writes for a party with an earlier document.
           return tarvin::ReconciliationHint(DocumentMode::kSales, 2, tarvin::ReadHintSettings(SalesZovo()),
                                             "XS0001", "100", "150");
         }},
        {"小票 纸张",
         [this] {
           // Reads the receipt settings from the file and works out the paper from them, without
           // printing a receipt. Size, direction and the four margins all go into the string, so
           // each of them is enough to change it.
           const tarvin::ReceiptSettings r = tarvin::ReadReceiptSettings(SalesZovo());
           const tarvin::ReceiptPaper paper = tarvin::ReceiptPaperOf(r);
           return paper.name + ":" + rt::NumberToText(paper.width) + "x" + rt::NumberToText(paper.height) +
                  (r.landscape ? "横" : "纵") + "|" + rt::NumberToText(r.top) + "," +
                  rt::NumberToText(r.bottom) + "," + rt::NumberToText(r.left) + "," +
                  rt::NumberToText(r.right);
         }},
        {"小票 内容",
         [this] {
           const tarvin::ReceiptSettings r = tarvin::ReadReceiptSettings(SalesZovo());
           std::string shown =
               r.title + "|" + r.footer1 + "|" + r.footer2 + "|" + rt::IntToText(r.copies) + "|";
           // One digit for each optional line of the receipt, in this order: a receipt showing
           // just date and party gives "110000000000". Two options that swap places still give
           // different strings.
           for (const bool line : {r.date, r.party, r.level, r.discount_ratio, r.discount_amount, r.due,
                                   r.cash, r.credit, r.gift, r.card, r.points, r.remark})
             shown += line ? "1" : "0";
           return shown;
         }},
        {"商品单据 快捷键说明",
         [this] {
           tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
           const std::string shown = w.BottomCell(3, 2);
           CloseDocumentArea();
           return shown;
         }},
        {"商品单据 热键",
         [this] {
           tarvin::DocumentWindow& w = OpenDocumentArea(DocumentMode::kSales);
           // Probed while the document window is open, since the keys are held by that window.
           const std::string shown = HotKeysHeld(w.Handle());
           CloseDocumentArea();
           return shown;
         }},
        {"商品单据 常用折扣",
         [this] {
           return OpenedWith([this](tarvin::DocumentWindow&) {
             std::string shown;
             for (const auto& [name, rate] : globals->Documents().State().discount_list.Items())
               shown += name + ":" + rate + "|";
             return shown;
           });
         }},
        {"商品单据 首列",
         [this] {
           return OpenedWith([](tarvin::DocumentWindow& w) {
             const rt::GridHandle grid = w.物流高级表.Grid();
             return rt::IntToText(rt::GridColumnWidth(grid, 0)) + "|" +
                    rt::IntToText(rt::GridColumnWidth(grid, 1));
           });
         }},
        {"商品明细 快捷键说明",
         [this] { return InLineEntry([](tarvin::LineEntryWindow& e) { return e.明细快捷框.Caption(); }); }},
        {"商品明细 热键",
         [this] {
           return InLineEntry([](tarvin::LineEntryWindow& e) { return HotKeysHeld(e.明细窗体.Handle()); });
         }},
        {"商品明细 快捷框",
         [this] { return InLineEntry([](tarvin::LineEntryWindow& e) { return Geometry(e.快捷分组框); }); }},
        {"商品明细 描述框",
         [this] { return InLineEntry([](tarvin::LineEntryWindow& e) { return Geometry(e.详情框); }); }},
        {"商品明细 详情图片",
         [this] {
           return InLineEntry([](tarvin::LineEntryWindow& e) {
             // Covers the description box, the picture box and the button's caption together,
             // because this one option may rearrange the three of them.
             return Geometry(e.详情框) + "|" + Geometry(e.图片框3) + "|" + e.按钮4.Caption();
           });
         }},
    };
    return readers_;
  }

  // Filled in the constructor and not changed afterwards. It is the one source of what should be
  // saved and which reader shows it.
  tarvin::SettingsOptionRegistry options_;
  std::map<std::string, std::function<std::string()>> readers_;
  std::vector<SettingsWindowOpened> windows_;
  // Set by InWindow for the window being swept and read by Press. Empty stands for the standard
  // message box.
  std::optional<tarvin::ui::SubApplication> library_boxes_;
  // Set and cleared by InWindow. SetControl asks it first when it is there.
  std::function<bool(rt::HWND, const SettingsOption&)> setter_;
  std::string goods_code_;
  // Filled at the end of SetUpShop and written back before each option of the second test.
  std::map<std::string, std::string> settings_as_made_;  // by file
};

// Every key a save of a swept window writes is declared, and every key declared is one a save
// writes; every window a declaration names is swept.
TEST_F(SettingsOptionsSweep, EveryKeyASettingsWindowSavesIsDeclared) {
  SetUpShop();
  if (HasFatalFailure()) return;
  std::set<std::string> swept;
  for (const SettingsWindowOpened& window : Windows()) {
    SCOPED_TRACE(rt::GbkToUtf8(window.title));
    swept.insert(window.title);
    int saves = 0;
    // InWindow runs the lambda while the window is open and returns the keys written, so `saves`
    // has its final value before it is checked. An entry with its own way of saving uses that;
    // otherwise each button captioned 保存设置 is pressed, including those on pages not yet shown.
    const auto written = InWindow(window, [&](rt::HWND form) {
      if (window.save_all) {
        saves = window.save_all(form);
        return;
      }
      for (rt::HWND button : rt::test::ControlsOn(form, "button")) {
        if (rt::test::ControlText(button) != "保存设置") continue;
        Press(form, button);
        ++saves;
      }
    });
    // Without this, a window whose save buttons were renamed would write nothing, and the first
    // loop below would pass with nothing to check.
    EXPECT_GT(saves, 0);
    for (const auto& [section, key] : written)
      EXPECT_NE(options_.Find(window.title, section, key), nullptr)
          << "saved, not declared: [" << rt::GbkToUtf8(section) << "] " << rt::GbkToUtf8(key);
    // The other direction: a declaration for this window whose key was not among those written has
    // no save behind it.
    for (const SettingsOption& option : options_.Options())
      if (option.window == window.title)
        EXPECT_TRUE(written.contains({option.section, option.key}))
            << "declared, never saved: [" << rt::GbkToUtf8(option.section) << "] "
            << rt::GbkToUtf8(option.key);
  }
  // Declarations whose window is not in Windows() are skipped by the loop above, so they are
  // caught here by title.
  for (const SettingsOption& option : options_.Options())
    EXPECT_TRUE(swept.contains(option.window)) << rt::GbkToUtf8(option.window) << " is not swept";
}

// Every declared option, saved through its control with another value, changes what its reader
// does; each starts from the settings the first run made.
TEST_F(SettingsOptionsSweep, EverySavedOptionChangesWhatReadsIt) {
  SetUpShop();
  if (HasFatalFailure()) return;
  int checked = 0;
  for (const SettingsWindowOpened& window : Windows()) {
    for (const SettingsOption& option : options_.Options()) {
      if (option.window != window.title) continue;
      SCOPED_TRACE(
          rt::GbkToUtf8(option.window + " [" + option.section + "] " + option.key + " → " + option.reader));
      const auto reader = Readers().find(option.reader);
      ASSERT_NE(reader, Readers().end()) << "no behaviour runs this reader";
      // Each option starts from the first-run files, so the result does not depend on the order of
      // the options, and a check box turned by one of them is back before the next.
      RestoreFiles();
      if (!option.given.empty()) {
        // The control the option shows beside, given its value and saved first.
        const std::size_t equals = option.given.find('=');
        // Starts as a copy of the option, so it is saved by the same button unless the loop below
        // finds that the control is declared with a save of its own.
        SettingsOption given = option;
        given.control = option.given.substr(0, equals);
        given.value = equals == std::string::npos ? "" : option.given.substr(equals + 1);
        // Saved by its own button where it is an option of its own.
        for (const SettingsOption& other : options_.Options())
          if (other.window == option.window && other.control == given.control) given.save = other.save;
        InWindow(window, [&](rt::HWND form) {
          SetControl(form, given);
          Save(form, given);
        });
      }
      // Read after the prerequisite has been saved, as is `before`. What the prerequisite changed
      // is therefore part of the starting point and is not taken for the effect of the option.
      const std::string stored = window.read(option.section, option.key);
      const std::string before = reader->second();
      const auto written = InWindow(window, [&](rt::HWND form) {
        SetControl(form, option);
        Save(form, option);
      });
      // Stops the test here, since comparing the behaviour means nothing when the key was not
      // saved. The next check is a softer one: the key was written, but it must also hold another
      // value than before.
      ASSERT_TRUE(written.contains({option.section, option.key})) << "its save did not write it";
      EXPECT_NE(window.read(option.section, option.key), stored) << "saved as it was";
      // The same reader as for `before`, run again with one option changed. Equal strings mean
      // that the saved value has no effect on the behaviour the declaration names.
      const std::string after = reader->second();
      EXPECT_NE(after, before) << "saved, and nothing reads it: " << rt::GbkToUtf8(before);
      ++checked;
    }
  }
  // An option whose window is in no entry of Windows() would be passed over in silence by the
  // loops, and so would be missing from this count.
  EXPECT_EQ(checked, static_cast<int>(options_.Options().size()));
}

}  // namespace
