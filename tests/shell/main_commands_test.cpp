// The main window's commands: each tests its right, then reaches its sub-application's entry with
// what varies per call; the menus, the tools menu's update hand-off, the re-login and the rights.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "admin/backup_window.h"
#include "admin/transfer_window.h"
#include "core/settings_file.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/posting/stored_document.h"
#include "finance_docs/finance_tables.h"
#include "goods/goods_tables.h"
#include "main_window_fixture.h"
#include "parties/party_tables.h"
#include "personnel/personnel_tables.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/win/window.h"
#include "shell/program_tables.h"
#include "shell/testing/shell_testing.h"
#include "ui/core/caption_button.h"
#include "ui/core/ui_message_box.h"

namespace {

using shell_test::MainWindowTest;
using tarvin::AccountingFunction;
using tarvin::RightsList;

class CommandsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartLoggedIn());
    MakeEveryTable();
  }
  tarvin::ProgramGlobals& Globals() { return *globals; }
};

// Everything the entries keep of their requests, to see that a refused command reached none.
std::string Requests(tarvin::ProgramGlobals& g) {
  const auto n = [](auto value) { return std::to_string(static_cast<int>(value)) + ","; };
  return n(g.Documents().Mode()) + n(g.Documents().DocumentSettingsCalls()) +
         n(g.FinanceDocuments().Calls()) + n(g.Goods().Request().type) + n(g.Goods().Request().kind) +
         n(g.Statistics().Request().type) + n(g.Statistics().Request().kind) + n(g.Customers().Kind()) +
         n(g.Personnel().Calls()) + n(g.Payroll().Calls()) + n(g.Admin().BackupWindowCalls()) +
         n(g.Admin().RepairWindowCalls()) + n(g.Admin().TransferWindowCalls()) +
         n(g.Admin().CleanupWindow().operating_mode) + n(g.Admin().RightsWindowMode()) +
         n(g.Commission().Kind()) + n(g.Accounting().Command());
}

// One command: how to give it, the right it needs and what its entry then holds.
struct Command {
  const char* what;
  std::function<void(tarvin::MainWindow&)> give;
  const char* right;
  std::function<bool(tarvin::ProgramGlobals&)> reached;
  // The title of the modal window the entry opens, which the test closes again; none when null.
  const char* window = nullptr;
};

TEST_F(CommandsTest, EveryCommandTestsItsRightAndThenReachesItsEntry) {
  const auto centre = [](int group, int tile) {
    return [=](tarvin::MainWindow& main) { main.DispatchPanelButton(group, tile); };
  };
  const auto extra = [](int tile) {
    return [=](tarvin::MainWindow& main) { main.DispatchExtraButton(tile); };
  };
  using G = tarvin::ProgramGlobals;
  // Ordered so that each entry's request differs from the one before it. The document window
  // opens on each area's first type: without tzrb.ini no default type is set.
  const std::vector<Command> commands = {
      {"采购", centre(1, 2), "商品采购",
       [](G& g) { return g.Documents().Mode() == tarvin::DocumentMode::kPurchase; }, "商品采购单"},
      {"销售", centre(1, 1), "商品销售",
       [](G& g) { return g.Documents().Mode() == tarvin::DocumentMode::kSales; }, "商品零售单"},
      {"仓储", centre(1, 3), "商品仓储",
       [](G& g) { return g.Documents().Mode() == tarvin::DocumentMode::kStock; }, "商品入库单"},
      {"结算", centre(1, 4), "营业结算",
       [](G& g) {
         return g.FinanceDocuments().Calls() == 1 &&
                g.FinanceDocuments().Mode() == tarvin::FinanceDocMode::kBusiness &&
                g.FinanceDocuments().Window() != nullptr;
       }},
      {"仓库增减", centre(2, 1), "仓库增减",
       [](G& g) {
         return g.Goods().Request() == tarvin::GoodsRequest{1, 0};
       },
       "增减仓库"},
      {"商品录入", centre(2, 2), "商品录入",
       [](G& g) {
         return g.Goods().Request() == tarvin::GoodsRequest{2, 0};
       },
       "商品录入导航"},
      {"套件合成", centre(2, 4), "商品录入",
       [](G& g) {
         return g.Goods().Request() == tarvin::GoodsRequest{4, 0};
       },
       "套餐合成导航"},
      {"销售统计", centre(3, 1), "销售统计",
       [](G& g) {
         return g.Statistics().Request() == tarvin::StatisticsRequest{1, 0};
       }},
      {"采购统计", centre(3, 2), "采购统计",
       [](G& g) {
         return g.Statistics().Request() == tarvin::StatisticsRequest{2, 0};
       }},
      // Without tc.ini commission counts as closed: the entry says so.
      {"提成统计", centre(3, 3), "提成统计",
       [](G& g) {
         return g.Statistics().Request() == tarvin::StatisticsRequest{3, 0};
       },
       "提示"},
      // Any scheme but "3" opens the attachment statistics, which have no caption of their own.
      {"附加统计", centre(3, 4), "业务附加",
       [](G& g) {
         return g.Statistics().Request() == tarvin::StatisticsRequest{4, 0};
       },
       ""},
      {"供应", centre(4, 3), "供应商管理",
       [](G& g) { return g.Customers().Kind() == tarvin::PartyKind::kSuppliers; }},
      {"客户", centre(4, 2), "客户管理",
       [](G& g) { return g.Customers().Kind() == tarvin::PartyKind::kCustomers; }},
      {"个人", centre(4, 4), "个人往来管理",
       [](G& g) { return g.Customers().Kind() == tarvin::PartyKind::kOtherReceivables; }},
      {"人事", centre(5, 2), "人事档案",
       [](G& g) { return g.Personnel().Calls() == 1 && g.Personnel().Roster() != nullptr; }},
      {"工资", centre(5, 3), "工资管理", [](G& g) { return g.Payroll().Calls() == 1; }},
      {"备份", centre(7, 1), "数据备份", [](G& g) { return g.Admin().BackupWindowCalls() == 1; }},
      {"修复", centre(7, 2), "数据修复", [](G& g) { return g.Admin().RepairWindowCalls() == 1; }},
      {"清理", centre(7, 3), "数据清理",
       [](G& g) {
         return g.Admin().CleanupWindow() == tarvin::CleanupWindowRequest{11, ""};
       }},
      {"转移", centre(7, 4), "数据转移", [](G& g) { return g.Admin().TransferWindowCalls() == 1; }},
      {"提成人", centre(8, 2), "提成设置", [](G& g) { return g.Commission().Kind() == 2; }, "提成人管理"},
      // Without tc.ini the rates are by goods and region.
      {"提成比例", centre(8, 4), "提成设置", [](G& g) { return g.Commission().Kind() == 4; },
       "按商品与区域制定提成比例"},
      {"基本设置", extra(1), "综合设置", [](G& g) { return g.Documents().DocumentSettingsCalls() == 1; },
       "综合设置"},
      {"权限设置", extra(2), "管理员权", [](G& g) { return g.Admin().RightsWindowMode() == 11; },
       "操作员权限设置"},
      {"对账提示汇总", extra(4), "对账提示汇总",
       [](G& g) {
         return g.Statistics().Request() == tarvin::StatisticsRequest{0, 1};
       },
       ""},  // modal, without a title
      {"历史收银查询", extra(5), "历史收银查询",
       [](G& g) {
         return g.Statistics().Request() == tarvin::StatisticsRequest{0, 2};
       }},
      {"结算单据查询", extra(6), "结算单据查询",
       [](G& g) {
         return g.Statistics().Request() == tarvin::StatisticsRequest{0, 3};
       }},
      {"收银交班", extra(7), "收银查询",
       [](G& g) {
         return g.Statistics().Request() == tarvin::StatisticsRequest{0, 4};
       }},
  };
  // This year's document tables, as first run makes them: the statistics panel opens without a box.
  for (const std::string& area : {Context().sales_folder, Context().purchase_folder}) {
    ASSERT_TRUE(tarvin::EnsureYearDocumentTables(area, tarvin::YearLetters(),
                                                 tarvin::TablePassword(Context()).View()));
  }
  for (const Command& command : commands) {
    // Without the right: the refusal, and the entry is not reached.
    Context().rights = {{command.right}, {0}};
    texts.clear();
    icons.clear();
    ExpectBox(MainUi());
    const std::string before = Requests(Globals());
    command.give(main);
    EXPECT_EQ(
        texts,
        std::vector<std::string>{"你没有操作权限\n请拥有管理员权的操作员在操作员权限设置中为您的分组开通“" +
                                 std::string(command.right) + "”权限"})
        << command.what;
    EXPECT_EQ(icons, std::vector<int>{16}) << command.what;
    EXPECT_EQ(Requests(Globals()), before) << command.what;
    // With it: the entry, and no box.
    Context().rights = {{"其他", command.right}, {1, 1}};
    if (command.window != nullptr) {
      script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
        EXPECT_EQ(loop.title, command.window) << command.what;
        rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
        return std::nullopt;
      });
    }
    command.give(main);
    EXPECT_TRUE(command.reached(Globals())) << command.what;
    EXPECT_EQ(script.Pending(), 0) << command.what;
  }
}

TEST_F(CommandsTest, TheCommissionStatisticsOpenTheWindowOfTheScheme) {
  struct Case {
    const char* scheme;
    int type;
    const char* form;       // the window's name
    bool has_radio_button;  // 单选框1: the statistics by stored line values only
  };
  const std::vector<Case> cases = {
      {"1", 3, "提成综合统计", false}, {"2", 3, "提成综合统计", true}, {"1", 4, "业务附加统计", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + " " + std::to_string(c.type));
    ASSERT_TRUE(rt::WriteIniItem(Context().commission_folder + "\\tc.ini", "tcfa", "xzfa", c.scheme));
    bool seen = false;
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
      const rt::HWND panel = rt::FindControl(loop.window, "对账操作框");
      seen = panel != 0 && rt::FindControl(loop.window, "提成统计表") != 0;
      EXPECT_EQ(rt::FindControl(loop.window, "单选框1") != 0, c.has_radio_button);
      rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
      return std::nullopt;
    });
    Globals().Statistics().OpenStatisticsModule(c.type, 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(script.Pending(), 0);
  }
}

TEST_F(CommandsTest, TheFirstNameOfARightDecidesAndTheSettingsCommandReadsTheCaptionsAgain) {
  Context().rights = {{"商品录入", "商品录入"}, {0, 1}};
  ExpectBox(MainUi());
  main.DispatchPanelButton(2, 2);
  EXPECT_EQ(Globals().Goods().Request(), tarvin::GoodsRequest{});
  // Refused or not, 基本设置 reads the axis captions again.
  ASSERT_TRUE(tarvin::WriteIniValue(folder.File("tzrb.ini"), tarvin::SettingsPassword(Context()).View(),
                                    "标题控制", "纵向", "颜色"));
  Context().rights = {};
  ExpectBox(MainUi());
  main.DispatchExtraButton(1);
  EXPECT_EQ(Context().axis_captions.vertical, "颜色");
  EXPECT_EQ(Context().axis_captions.horizontal, "二级参数");
}

TEST_F(CommandsTest, TheCentreTilesOfTheBooksAndOfStockOpenMenusWhoseItemsReachTheirEntries) {
  const struct {
    int group;
    int tile;
    const char* item;
    std::function<bool(tarvin::ProgramGlobals&)> reached;
    // The title of the modal window the entry opens, which the test closes again; none when null.
    const char* window = nullptr;
  } cases[] = {
      {6, 1, "凭证制作",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kVoucherEntry;
       },
       "Tarvin软件电子凭证"},
      {6, 1, "凭证汇总",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kVoucherSummary;
       },
       "科目汇总表"},
      {6, 2, "一级科目分类账",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kGeneralLedger;
       },
       "总分类账"},
      {6, 2, "三栏科目分类账",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kThreeColumnLedger;
       },
       "三栏明细账"},
      {6, 2, "多栏科目分类账",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kMultiColumnLedger;
       },
       "多栏帐薄打印"},
      {6, 3, "综合报表",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kReportCentre;
       },
       "报表管理"},
      {6, 3, "辅助报表",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kAuxiliaryReports;
       },
       "辅助报表"},
      {6, 3, "报表设计",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kReportEditor;
       },
       "报表编辑"},
      {6, 4, "科目设置",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kChartOfAccounts;
       },
       "科目设置"},
      {6, 4, "余额初始化",
       [](tarvin::ProgramGlobals& g) {
         return g.Accounting().Command() == AccountingFunction::kOpeningBalances;
       },
       "上年初始化"},
      {2, 3, "库存总表",
       [](tarvin::ProgramGlobals& g) {
         return g.Goods().Request() == tarvin::GoodsRequest{3, 1};
       },
       "商品库存编辑导航"},
      {2, 3, "基本参数库存表",
       [](tarvin::ProgramGlobals& g) {
         return g.Goods().Request() == tarvin::GoodsRequest{3, 2};
       },
       "基本参数商品库存编辑"},
      {2, 3, "高级参数库存表",
       [](tarvin::ProgramGlobals& g) {
         return g.Goods().Request() == tarvin::GoodsRequest{3, 3};
       },
       "商品库存编辑导航"},
  };
  for (const auto& c : cases) {
    rt::test::ExpectMenuChoice(script, main.form.Menu(), c.item);
    if (c.window != nullptr) {
      script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
        EXPECT_EQ(loop.title, c.window) << c.item;
        rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
        return std::nullopt;
      });
    }
    main.DispatchPanelButton(c.group, c.tile);
    EXPECT_TRUE(c.reached(Globals())) << c.item;
  }
  // The right is the tile's: without it no menu opens.
  Context().rights = {};
  ExpectBox(MainUi());
  main.DispatchPanelButton(6, 1);
  EXPECT_EQ(texts.back(),
            "你没有操作权限\n请拥有管理员权的操作员在操作员权限设置中为您的分组开通“会计凭证”权限");
}

TEST_F(CommandsTest, TheChartOfAccountsCommandReloadsTheGeneralAccountsWhenItReturns) {
  // The books' tables as the first run makes them, and 现金 as 一级科目编辑 saves it.
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterAccountingTables(registry);
  ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), tarvin::TablePassword(Context()).View()));
  const tarvin::ChartOutcome added = tarvin::AddFirstLevelAccount(
      tarvin::AccountingModule(Context()), {"现金", "真", "xj", "1001", tarvin::kPlainAccount});
  ASSERT_TRUE(added.done) << added.message;
  rt::test::ExpectMenuChoice(script, main.form.Menu(), "科目设置");
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "科目设置");
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  main.DispatchPanelButton(6, 4);
  EXPECT_EQ(Context().general_accounts, (tarvin::GeneralAccountList{{"现金", "真", "xj", "1"}}));
}

TEST_F(CommandsTest, TheCaptionButtonsShowTheAboutBoxAndTheToolsMenu) {
  script.Expect(rt::ModalKind::kAboutBox, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_NE(loop.text.find("客服电话"), std::string::npos);
    return 1;
  });
  main.OnPanelEvent(CaptionButtonKey(tarvin::ui::kCaptionSpeech), tarvin::ui::kKindCaptionButton);
  rt::test::ExpectMenuChoice(script, main.form.Menu(), "帮助");
  main.OnPanelEvent(CaptionButtonKey(tarvin::ui::kCaptionMenu), tarvin::ui::kKindCaptionButton);
  EXPECT_EQ(Globals().Admin().HelpTopic(), "1");
}

TEST_F(CommandsTest, TheLinksBarGivesTheVendorsContactsAndHelp) {
  ClickElement(main.panel.link_buttons[0]);
  EXPECT_NE(main.panel.message.SetText().find("客服电话"), std::string::npos);
  ClickElement(main.panel.link_buttons[1]);
  EXPECT_NE(main.panel.message.SetText().find("QQ"), std::string::npos);
  ClickElement(main.panel.link_buttons[2]);
  EXPECT_EQ(Globals().Admin().HelpTopic(), "1");
}

TEST_F(CommandsTest, CheckingForAnUpdateOnlyWritesTheHandOffOverHttps) {
  folder.Write("updata\\updata.edb", "an older package");
  rt::test::ExpectMenuChoice(script, main.form.Menu(), "检查并升级版本");
  main.OnPanelEvent(CaptionButtonKey(tarvin::ui::kCaptionMenu), tarvin::ui::kKindCaptionButton);
  const std::string settings = folder.File("updata.ini");
  EXPECT_EQ(rt::ReadIniItem(settings, "更新", "名称"), "Tarvin服装鞋帽全面管理");
  EXPECT_EQ(rt::ReadIniItem(settings, "更新", "当前版本"), "5.13.0.0");
  EXPECT_EQ(rt::ReadIniItem(settings, "更新", "更新地址"),
            "https://www.tarvin-soft.example/other/updata/tzrz.zip");
  EXPECT_FALSE(rt::FileExists(folder.File("updata\\updata.edb")));
  EXPECT_TRUE(rt::IsDirectoryPath(folder.File("updata")));
  // The host is a setting beside the help package's address.
  ASSERT_TRUE(rt::WriteIniItem(settings, "帮助", "更新主机", "update.example.com"));
  main.CheckForUpdate();
  EXPECT_EQ(rt::ReadIniItem(settings, "更新", "更新地址"),
            "https://update.example.com/other/updata/tzrz.zip");
}

TEST_F(CommandsTest, AfterTheRightsWindowTheOperatorKeepsTheRightsOfTheirOwnRecord) {
  // The operator is in the table's second record.
  WriteOperators({Group("营业员", {{"张三", "zs"}}, {"数据备份"}),
                  Group("管理员", {{"yyy", "abc"}}, {"管理员权", "仓库增减"})});
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "操作员权限设置");
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  main.DispatchExtraButton(2);
  EXPECT_EQ(Granted(Context().rights),
            (std::vector<std::string>{"仓库增减", "管理员权"}));  // the window's order
  EXPECT_EQ(Globals().Login().group_record, 2);
}

TEST_F(CommandsTest, ReloginClosesTheOtherWindowsFirstAndAnyThatStaysOpenKeepsTheOperator) {
  WriteOperators(
      {Group("管理员", {{"yyy", "abc"}}, AllRights()), Group("营业员", {{"李四", "ls"}}, {"商品销售"})});
  rt::Form stubborn;
  ASSERT_TRUE(stubborn.Create("其他窗口", "其他窗口"));
  bool may_close = false;
  stubborn.On(rt::Event::kMayClose, [&](rt::ControlEvent& close) { close.cancel = !may_close; });
  stubborn.Show();
  ExpectBox(MainUi());
  EXPECT_FALSE(main.Relogin());
  EXPECT_TRUE(main.form.Visible());
  EXPECT_EQ(Context().operator_name, "yyy");

  may_close = true;
  // The lock button: the login shows while the main window hides; closing it asks to close the
  // program, 否 brings the login back.
  script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_FALSE(main.form.Visible());
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  ExpectBox(MainUi(), tarvin::ui::kAnswerNo);
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    tarvin::testing::LogIn(loop.window, 1, 0, "ls");
    return std::nullopt;
  });
  ClickElement(main.panel.link_buttons[3]);
  EXPECT_FALSE(stubborn.Exists());
  EXPECT_TRUE(main.form.Visible());
  EXPECT_EQ(main.panel.status.SetText(), "分 组：营业员    姓 名：李四");
  EXPECT_EQ(Granted(Context().rights), (std::vector<std::string>{"商品销售"}));
}

// A re-login may choose another accounting unit: its books are offered its own chart, never the
// one read for the unit before. A chart that cannot be read is said, and no book opens without it.
TEST_F(CommandsTest, ABookOpensOnlyOnTheChartOfTheUnitNowChosen) {
  // What the login read from the unit chosen before.
  Context().general_accounts = {{"现金", "真", "xj", "1"}};
  const std::string unit = folder.File("hsk\\2");
  ASSERT_TRUE(rt::CreateFolder(unit));
  {
    std::ofstream damaged(rt::ToOsPath(rt::JoinPath(unit, "zzkm.edb")), std::ios::binary);
    damaged << "not a table";
  }
  Context().accounting_folder = unit;
  const AccountingFunction before = Globals().Accounting().Command();
  ExpectBox(MainUi());
  main.OpenAccountingCommand(static_cast<int>(AccountingFunction::kGeneralLedger));
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("无法读取 2\\zzkm.edb"), std::string::npos) << texts.back();
  EXPECT_NE(texts.back().find("总账科目不能列出"), std::string::npos) << texts.back();
  EXPECT_EQ(Globals().Accounting().Command(), before) << "no book opened";
  EXPECT_EQ(Context().general_accounts, (tarvin::GeneralAccountList{{"", "真", "", "1"}}));
}

// 备份 and 转移 open their window again after it was closed, as often as the operator asks.
TEST_F(CommandsTest, TheBackupAndTransferWindowsOpenAgainAfterTheyWereClosed) {
  const struct {
    int tile;
    std::function<rt::HWND(tarvin::AdminModule&)> window;
  } cases[] = {
      {1,
       [](tarvin::AdminModule& admin) {
         return admin.OpenedBackupWindow() == nullptr ? 0 : admin.OpenedBackupWindow()->form.Handle();
       }},
      {4,
       [](tarvin::AdminModule& admin) {
         return admin.OpenedTransferWindow() == nullptr ? 0 : admin.OpenedTransferWindow()->form.Handle();
       }},
  };
  for (const auto& c : cases) {
    for (int opening = 1; opening <= 2; ++opening) {
      main.DispatchPanelButton(7, c.tile);
      const rt::HWND window = c.window(Globals().Admin());
      ASSERT_TRUE(rt::IsWindow(window)) << c.tile << " opening " << opening;
      EXPECT_TRUE(rt::IsWindowVisible(window)) << c.tile << " opening " << opening;
      rt::SendMessageA(window, rt::WM_CLOSE, 0, 0);
      rt::test::ProcessPendingEvents();
      EXPECT_FALSE(rt::IsWindow(window)) << c.tile;
    }
  }
}

// The data tools replace the data only with every other window closed: the shell hands them the
// re-login's closing, which spares the main window and the asking window.
TEST_F(CommandsTest, TheDataToolsCloseEveryOtherWindowThroughTheShellAndAWindowThatStaysRefuses) {
  rt::Form asking, other, stubborn;
  ASSERT_TRUE(asking.Create("数据转移", "数据转移"));
  ASSERT_TRUE(other.Create("其他窗口", "其他窗口"));
  asking.Show();
  other.Show();
  EXPECT_TRUE(Globals().Admin().CloseOtherWindows(asking.Handle()));
  EXPECT_FALSE(other.Exists());
  EXPECT_TRUE(asking.Visible());
  EXPECT_TRUE(main.form.Visible());

  ASSERT_TRUE(stubborn.Create("未保存的窗口", "未保存的窗口"));
  stubborn.On(rt::Event::kMayClose, [](rt::ControlEvent& close) { close.cancel = true; });
  stubborn.Show();
  ExpectBox(SystemUi());
  EXPECT_FALSE(Globals().Admin().CloseOtherWindows(asking.Handle()));
  EXPECT_TRUE(stubborn.Visible());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("关闭"), std::string::npos) << texts[0];
}

// The program ends with the module windows still open: their end handlers read the module's
// context, which must outlive the modules (the sanitizer build shows a read after release).
TEST_F(CommandsTest, TheProgramEndsWithEveryModulesWindowsOpen) {
  Context().rights = {{"其他", "客户管理", "供应商管理", "个人往来管理"}, {1, 1, 1, 1}};
  main.DispatchPanelButton(4, 2);
  main.DispatchPanelButton(4, 3);
  main.DispatchPanelButton(4, 4);
  EXPECT_NE(Globals().Customers().Hub(), nullptr);
  EXPECT_NE(Globals().Customers().Suppliers(), nullptr);
  EXPECT_NE(Globals().Customers().OtherReceivables(), nullptr);
  // The fixture ends the main window, then the globals, as the program does.
}

}  // namespace
