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
  write_refusal::SweepRefusedWrites({program.path(), "账簿"}, [this] {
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
