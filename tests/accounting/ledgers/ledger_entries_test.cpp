// A walk over the books' windows: every box a person types into declares the fields its text
// reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "accounting/ledgers/auxiliary_reports_window.h"
#include "accounting/ledgers/general_ledger_window.h"
#include "accounting/ledgers/multi_column_ledger_window.h"
#include "accounting/ledgers/multi_column_page_setup_window.h"
#include "accounting/ledgers/opening_balances_window.h"
#include "accounting/ledgers/three_column_ledger_window.h"
#include "accounting/ledgers/year_end_window.h"
#include "dialogs/page_setup_text.h"
#include "ledger_window_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/write_refusal_sweep.h"

namespace ledgers_test {
namespace {

class LedgerEntries : public LedgerWindowFixture {
 protected:
  LedgerEntries() {
    tarvin::RegisterAccountingTables(registry);
    // A line of a 多栏 detail, so 多栏帐薄打印 opens a ledger and 上年初始化 lists the account.
    Line(2024, 2, 1, 1, "管理费用", "工资", 100, 0);
  }

  template <typename W>
  void Walk() {
    const std::unique_ptr<W> window = Open<W>();
    entry_walk::ExpectEntriesDeclared(window->form.Handle(), std::string(W::kCaption), registry);
  }

  void WalkLedgerWindows();
  void WalkPageSetup();
  void WalkLedgerCommands();
  void WalkOpeningCommands();

  tarvin::TableSchemaRegistry registry;
};

TEST_F(LedgerEntries, EveryBoxOfTheLedgerWindowsTakesNoMoreThanItsFieldHolds) {
  WalkLedgerWindows();
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LedgerEntries, ThePageSetupBoxesAreFiguresWithAPrinterPaperAndACustomOne) { WalkPageSetup(); }

TEST_F(LedgerEntries, TheCommandsThatReadTheBooksShowWhatTheyRead) {
  WalkLedgerCommands();
  EXPECT_TRUE(surprises.empty());
}

TEST_F(LedgerEntries, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles({program.path(), password, &registry}, [this] {
    WalkLedgerWindows();
    WalkPageSetup();
  });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(LedgerEntries, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{program.path(), password};
  options.kept_by_no_save = {{"辅助报表", "the report's period and filters"},
                             {"年末余额结转", "the year 开始结转 carries over, kept nowhere"},
                             {"三栏明细账", "the ledger's period and account"},
                             {"总分类账", "the ledger's period and account"}};
  // Each page stores by its own command: 添加 beside each side's figures, 添加修改 under the
  // detail figures, 保存 beside the counterparty's data.
  options.saves = {{"上年初始化", "添加|添加修改|保存"}};
  said_stored::SweepWalk(options, [this] {
    WalkLedgerWindows();
    WalkPageSetup();
  });
}

// Apart from the windows' walk: a box a window says at its creation would stand for a command's
// silence about the same file.
TEST_F(LedgerEntries, EveryWalkedCommandSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles({program.path(), password, &registry}, [this] { WalkLedgerCommands(); });
}

TEST_F(LedgerEntries, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  // A counterparty of the chart, whose data 上年初始化's third page keeps.
  accounting_test::AddDetail(module, "银行存款", "工商银行");
  write_refusal::Options options{program.path(), "账簿"};
  // 添加修改 stores a detail's figures, 重新设置 deletes the period's, 开始结转 stores next year's.
  options.captions = {{"上年初始化", {{"添加", "添加修改"}, {"删除", "重新设置"}}},
                      {"年末余额结转", {{"保存", "开始结转"}}}};
  // The commands' walk first: its own steps store 管理费用's zero details, which a walk after a
  // refused press could not.
  write_refusal::SweepRefusedWrites(options, [this] {
    WalkOpeningCommands();
    WalkLedgerWindows();
    WalkPageSetup();
    WalkLedgerCommands();
  });
}

void LedgerEntries::WalkLedgerWindows() {
  Walk<tarvin::GeneralLedgerWindow>();
  Walk<tarvin::ThreeColumnLedgerWindow>();
  Walk<tarvin::MultiColumnLedgerWindow>();
  // Both report pages' boxes and grids are on the form from the start.
  Walk<tarvin::AuxiliaryReportsWindow>();
  Walk<tarvin::YearEndWindow>();
  // The three pages: periods and amounts, and the counterparty data of dwxx.
  Walk<tarvin::OpeningBalancesWindow>();
}

// The commands that read the books into a window: 多栏帐薄打印's 打开 and 上年初始化's detail page
// (打开, then an account chosen), so the sweep meets every table they read.
void LedgerEntries::WalkLedgerCommands() {
  auto opening = Open<tarvin::OpeningBalancesWindow>();
  opening->上明单选框.SetValue(true);
  opening->ChooseDetailPeriod();
  opening->ListOpeningGlAccounts();
  opening->总账列表框.SetListIndex(opening->总账列表框.FindItem("管理费用"));
  ASSERT_GT(opening->明细列表框.Count(), 0);
  entry_walk::ExpectEntriesDeclared(opening->form.Handle(), "上年初始化 → 明细科目", registry);

  auto ledger = Open<tarvin::MultiColumnLedgerWindow>();
  ledger->SetBoxText(1, "2024");
  ledger->SetBoxText(2, "1");
  ledger->SetBoxText(3, "3");
  ledger->科目列表.CurrentRow(1);
  ledger->OpenMultiColumnLedger();
  ASSERT_FALSE(ledger->Ledger().rows.empty());
  entry_walk::ExpectEntriesDeclared(ledger->form.Handle(), "多栏帐薄打印 → 打开", registry);
}

// 上年初始化's commands as a person meets them, each page with a kind of figures chosen and its
// period opened: the detail page with 管理费用's details listed, the first chosen and a figure typed
// (its zero records stored first), the general-ledger page with its first row chosen; then the
// counterparty page with 工商银行's data saved and chosen. The detail pages come first: a table the
// sweep refuses from a press on refuses the walk's own later writes too.
void LedgerEntries::WalkOpeningCommands() {
  using Kind = tarvin::OpeningPeriodKind;
  const auto kind_name = [](Kind kind) {
    return std::string(kind == Kind::kPriorYear ? "上年结转数" : "本年累计");
  };
  for (const Kind kind : {Kind::kPriorYear, Kind::kThisYear}) {
    auto opening = Open<tarvin::OpeningBalancesWindow>();
    opening->form.Show();
    ASSERT_TRUE(rt::test::ChooseTab(opening->会计设置选择夹.Handle(), 1));
    rt::test::Click((kind == Kind::kPriorYear ? opening->上明单选框 : opening->本明单选框).Handle());
    ASSERT_EQ(opening->DetailOpeningKind(), kind);
    rt::test::Click(opening->按钮15.Handle());
    const int account = opening->总账列表框.FindItem("管理费用");
    ASSERT_GE(account, 0);
    ASSERT_TRUE(rt::test::ChooseListItem(opening->总账列表框.Handle(), account));
    ASSERT_GT(opening->明细列表框.Count(), 0);
    ASSERT_TRUE(rt::test::ChooseListItem(opening->明细列表框.Handle(), 0));
    opening->编辑框51.SetText("");
    rt::test::Type(opening->编辑框51.Handle(), "97");
    entry_walk::ExpectEntriesDeclared(opening->form.Handle(), "上年初始化 (明细 " + kind_name(kind) + ")",
                                      registry);
  }
  for (const Kind kind : {Kind::kPriorYear, Kind::kThisYear}) {
    auto opening = Open<tarvin::OpeningBalancesWindow>();
    opening->form.Show();
    rt::test::Click((kind == Kind::kPriorYear ? opening->上总单选框 : opening->本总单选框).Handle());
    ASSERT_EQ(opening->GlOpeningKind(), kind);
    rt::test::Click(opening->按钮9.Handle());
    ASSERT_GT(rt::GridRowCount(opening->上年借方表.Grid()), 2);
    ASSERT_TRUE(rt::test::ClickGridCell(opening->上年借方表.Grid(), 1, 0));
    rt::test::ProcessPendingEvents();
    entry_walk::ExpectEntriesDeclared(opening->form.Handle(), "上年初始化 (总账 " + kind_name(kind) + ")",
                                      registry);
  }
  auto opening = Open<tarvin::OpeningBalancesWindow>();
  opening->form.Show();
  ASSERT_TRUE(rt::test::ChooseTab(opening->会计设置选择夹.Handle(), 2));
  const int account = opening->组合框3.FindItem("银行存款");
  ASSERT_GE(account, 0);
  ASSERT_TRUE(rt::test::ChooseComboItem(opening->组合框3.Handle(), account));
  rt::test::Click(opening->按钮28.Handle());
  ASSERT_TRUE(rt::test::ChooseListItem(opening->往来列表.Handle(), opening->往来列表.Count() - 1));
  ASSERT_EQ(opening->往来明细表框.Count(), 1);
  ASSERT_TRUE(rt::test::ChooseListItem(opening->往来明细表框.Handle(), 0));
  rt::test::Type(opening->编辑框15.Handle(), "001");
  rt::test::Click(opening->按钮16.Handle());
  entry_walk::ExpectEntriesDeclared(opening->form.Handle(), "上年初始化 (往来单位)", registry);
}

void LedgerEntries::WalkPageSetup() {
  tarvin::MultiColumnPageSetupWindow window(accounting_ui, Table("zovo.ini"),
                                            std::string(tarvin::kMultiColumnPageSection),
                                            std::string(tarvin::kMultiColumnPageDefault));
  ASSERT_TRUE(window.Create());
  entry_walk::ExpectEntriesDeclared(window.打印设置.Handle(), "打印设置", registry);
  // A custom paper opens the size boxes to typing.
  int custom = -1;
  for (int i = 0; i < window.纸张.Count(); ++i)
    if (window.纸张.ItemText(i) == tarvin::dialogs::kCustomPaper) custom = i;
  ASSERT_GE(custom, 0);
  window.纸张.SetListIndex(custom);
  window.ChoosePaper();
  ASSERT_FALSE(window.纸宽.ReadOnly());
  entry_walk::ExpectEntriesDeclared(window.打印设置.Handle(), "打印设置(自定义)", registry);
}

}  // namespace
}  // namespace ledgers_test
