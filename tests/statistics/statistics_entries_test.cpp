// A walk over the statistics windows: the report window of each mode with its navigator, the
// handover windows and the query windows. Every box a person types into declares the fields its
// text reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "core/reconciliation.h"
#include "core/year_letters.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_tables.h"
#include "handover_shop.h"
#include "statistics/fund_doc_query_window.h"
#include "statistics/handover/cashier_detail_window.h"
#include "statistics/handover/cashier_history_window.h"
#include "statistics/handover/handover_ledgers.h"
#include "statistics/handover/shift_handover_window.h"
#include "statistics/hint_summary_window.h"
#include "statistics/report_window.h"
#include "stats_window_fixture.h"
#include "support/damage_sweep.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"
#include "support/stored_documents.h"
#include "support/write_refusal_sweep.h"

namespace {

tarvin::TableSchemaRegistry StatisticsRegistry() {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterReconciliationTables(registry);
  tarvin::RegisterYearDocumentTables(registry);
  tarvin::RegisterGoodsTables(registry);
  return registry;
}

class StatisticsEntriesTest : public stats_test::StatsWindowFixture {
 protected:
  void WalkReportWindows();

  const tarvin::TableSchemaRegistry registry = StatisticsRegistry();
};

TEST_F(StatisticsEntriesTest, EveryBoxOfTheReportWindowsTakesNoMoreThanItsFieldHolds) { WalkReportWindows(); }

TEST_F(StatisticsEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  damage_sweep::SweepDamagedFiles({folder.path(), "", &registry}, [this] { WalkReportWindows(); });
}

TEST_F(StatisticsEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  write_refusal::SweepRefusedWrites({folder.path(), "统计"}, [this] { WalkReportWindows(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(StatisticsEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{folder.path(), ""};
  options.kept_by_no_save = {{"统计导航1", "the report's filters"}, {"统计导航2", "the report's filters"}};
  said_stored::SweepWalk(options, [this] { WalkReportWindows(); });
}

void StatisticsEntriesTest::WalkReportWindows() {
  const entry_walk::AtEnd closed([this] { module.CloseWindow(); });
  for (const int type : {1, 2}) {
    SCOPED_TRACE(type);
    tarvin::ReportWindow& window = Open(type);
    entry_walk::ExpectEntriesDeclared(window.Handle(), "统计报表" + std::to_string(type), registry);
    entry_walk::ExpectEntriesDeclared(Navigator().form.Handle(), "统计导航" + std::to_string(type), registry);
  }
}

class HandoverEntriesTest : public handover_test::HandoverShop {
 protected:
  // Takings of two cashiers, and a sales document of the year with a hint for 对账提示汇总.
  void AddTakingsAndHints() {
    Add(tarvin::kIncomingLedger, {handover_test::Record("甲", 100, 1, "LS0001", 120)});
    Add(tarvin::kIncomingArchiveLedger, {handover_test::Record("乙", 50, 3, "LS0002")});
    tarvin::TableSchemaRegistry documents;
    tarvin::RegisterDocumentTables(documents);
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(documents, folder.path(), Password(), &error)) << error;
    tarvin::PostingDocument sale;
    sale.type = tarvin::doc_type::kRetail;
    sale.date = handover_test::DayOf(1);
    sale.boxes = tarvin::DateBoxesOf(sale.date);
    sale.number = "LS0001";
    sale.party = "客户甲";
    sale.warehouse = "总仓";
    sale.discount = "1";
    sale.posting_hint = "提示";
    sale.subtotal = "120";
    sale.amounts = {120, 120, 0, 0, 0, 0};
    sale.lines = {testing_support::PlainDocLine("A001", "衬衫", 1, 120)};
    testing_support::StoreExecutedDocuments(context.sales_folder, tarvin::YearLetters(2024), Password(),
                                            {sale});
    AddCustomers({"客户甲"});
  }
  void WalkHandoverWindows();

  const tarvin::TableSchemaRegistry registry = StatisticsRegistry();
};

TEST_F(HandoverEntriesTest, EveryBoxOfTheHandoverAndQueryWindowsTakesNoMoreThanItsFieldHolds) {
  AddTakingsAndHints();
  WalkHandoverWindows();
}

TEST_F(HandoverEntriesTest, EveryWalkedWindowSaysWhichFileItCannotRead) {
  AddTakingsAndHints();
  // A year without its header table has no documents yet, which 对账提示汇总 says in its own words.
  damage_sweep::SweepDamagedFiles({folder.path(), Password(), &registry, {"xsk/bjbdspltt.edb"}},
                                  [this] { WalkHandoverWindows(); });
}

TEST_F(HandoverEntriesTest, EveryWalkedWindowSaysWhichTableRefusedItsWrite) {
  AddTakingsAndHints();
  write_refusal::SweepRefusedWrites({folder.path(), "交班"}, [this] { WalkHandoverWindows(); });
}

// What each walked window says it took is stored, or its save says why not.
TEST_F(HandoverEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  AddTakingsAndHints();
  said_stored::WalkOptions options{folder.path(), Password()};
  options.kept_by_no_save = {{"对账提示汇总", "the summary's filters"},
                             {"收银明细", "the query's filters"},
                             {"资金单据查询", "the query's filters"}};
  // The panel's 交班 hands the takings over with what its boxes hold. Before the panel opens the
  // sheet takes no typing: its boxes and 交班表 stand on the panel.
  options.saves = {{"收银交班/交班框", "交班"}};
  said_stored::SweepWalk(options, [this] { WalkHandoverWindows(); });
}

void HandoverEntriesTest::WalkHandoverWindows() {
  {
    // The sheet of 收银交班 opens on its panel.
    tarvin::ShiftHandoverWindow window(module);
    ASSERT_TRUE(window.Create());
    entry_walk::ExpectEntriesDeclared(window.收银交班.Handle(), "收银交班", registry);
    window.HandoverPanelOpen();
    entry_walk::ExpectEntriesDeclared(window.收银交班.Handle(), "收银交班/交班框", registry);
  }
  {
    const std::string list = folder.File("lsk\\lsjbb.edb");
    ASSERT_TRUE(tarvin::HandoverListBuild(Ledger(tarvin::kIncomingLedger), Ledger(tarvin::kOutgoingLedger),
                                          list, Password()));
    tarvin::CashierDetailWindow window(module, {list, 1, "甲", "交班应交款明细表"});
    ASSERT_TRUE(window.Create());
    entry_walk::ExpectEntriesDeclared(window.收银明细.Handle(), "收银明细", registry);
  }
  {
    tarvin::CashierHistoryWindow window(module);
    ASSERT_TRUE(window.Create());
    entry_walk::ExpectEntriesDeclared(window.历史收银.Handle(), "历史收银", registry);
  }
  {
    tarvin::FundDocQueryWindow window(module);
    ASSERT_TRUE(window.Create());
    entry_walk::ExpectEntriesDeclared(window.资金单据查询.Handle(), "资金单据查询", registry);
  }
  // 对账提示汇总 opens on the sales documents of the year and lists the month's hints.
  tarvin::HintSummaryWindow window(module);
  ASSERT_TRUE(window.Create());
  window.选择框1.SetValue(1);
  window.日期框1.SetValue(handover_test::DayOf(1));
  window.ReconHintSummary();
  entry_walk::ExpectEntriesDeclared(window.对账提示汇总.Handle(), "对账提示汇总", registry);
}

}  // namespace
