// A working table that takes stored values holds every value its source holds: each table the
// program makes with fields of its own (found by the table engine as the program makes it, never
// from a list kept here) is as wide as the fields it copies. Every shell test checks the tables its
// runs made; this one runs the routines that make working tables from a folder made by first run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/ledgers/multi_column_ledger.h"
#include "accounting/reports/report_template_store.h"
#include "core/operator_table.h"
#include "created_tables.h"
#include "personnel/personnel_entry.h"
#include "personnel/roster_scheme.h"
#include "runtime/text/clock.h"
#include "shop_day_fixture.h"
#include "statistics/fund_doc_query_window.h"
#include "statistics/stats_run.h"
#include "statistics/stats_tables.h"

namespace {

using rt::FieldType;

TEST(NarrowCopies, AFieldNamedAsAStoredFieldTakesADeclaredWidthOrMore) {
  struct Case {
    const char* what;
    std::vector<rt::FieldDesc> fields;
    std::size_t narrow;
  };
  const std::vector<Case> cases = {
      {"a voucher line's 摘要 cut to 20, as the multi-column ledger once took it",
       {{"摘要", FieldType::Text, 20}},
       1},
      {"摘要 as the voucher line declares it", {{"摘要", FieldType::Text, 60}}, 0},
      {"wider than every declaration", {{"摘要", FieldType::Text, 200}}, 0},
      {"单据号 of a width no stored table gives it", {{"单据号", FieldType::Text, 30}}, 1},
      {"单据号 as the finance table declares it", {{"单据号", FieldType::Text, 20}}, 0},
      {"a field of its own", {{"合计说明", FieldType::Text, 4}}, 0},
      {"not text", {{"摘要", FieldType::Memo, 10}, {"单据号", FieldType::Double, 8}}, 0},
      {"two narrow copies in one table",
       {{"摘要", FieldType::Text, 20}, {"年", FieldType::Integer, 4}, {"方向", FieldType::Text, 1}},
       2},
      {"a stored table made from its declaration", tarvin::ReportTemplateFields(), 0},
      {"operators", tarvin::OperatorTableFields(), 0},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> narrow = shell_test::NarrowCopies({{"lsk\\x.edb", c.fields}});
    EXPECT_EQ(narrow.size(), c.narrow) << c.what << (narrow.empty() ? "" : ": " + narrow[0]);
  }
}

class WorkingTablesTest : public shell_test::ShopDayTest {};

TEST_F(WorkingTablesTest, TheRoutinesThatMakeWorkingTablesMakeThemAsWideAsWhatTheyCopy) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  SettleWalkIn(tarvin::DocumentMode::kSales, "商品零售", Line(code, "T恤", 1, 50), "50");
  const rt::ScopedSecret password = tarvin::TablePassword(Context());
  const int year = rt::Today().Year();

  // Statistics: a year with documents (totals and one item's lines) and a year with none.
  for (const int y : {year, year - 1}) {
    const tarvin::StatsTablePaths paths =
        tarvin::MakeStatsTablePaths(folder.path(), Context().goods_folder, Context().sales_folder, y);
    const std::vector<tarvin::DocumentSource> sources =
        tarvin::DocumentSourceList(tarvin::StatisticsMode::kSales);
    const tarvin::StatsRunResult run =
        tarvin::StatsRun({rt::DateTime::FromParts(y, 1, 1), rt::DateTime::FromParts(y, 12, 31), sources,
                          std::vector<bool>(sources.size(), true)},
                         paths, password.View());
    ASSERT_EQ(run.outcome, tarvin::StatsRunOutcome::kCollected) << rt::GbkToUtf8(run.error);
    if (y != year) continue;
    std::vector<rt::FieldRow> lines;
    std::vector<rt::FieldDesc> fields;
    std::string error;
    ASSERT_TRUE(tarvin::ReadRunGoodsLines(run.collection, paths, password.View(), code, lines, fields, error))
        << rt::GbkToUtf8(error);
    EXPECT_TRUE(tarvin::WriteStatsLines(paths.mssjk, password.View(), fields, lines));
  }

  // 资金单据查询 of a year without a finance table empties its copy.
  {
    tarvin::FundDocQueryWindow query(globals->Statistics());
    ASSERT_TRUE(query.Create());
    query.年编辑框.SetText(std::to_string(year - 1));
    ExpectStandardBox();
    query.月列表框.SetListIndex(0);
    EXPECT_EQ(texts.back(), tarvin::kNoYearData);
  }

  // 多栏明细账 of 管理费用, which first run makes multi-column.
  tarvin::MultiColumnLedger ledger;
  const tarvin::MultiColumnOutcome outcome = tarvin::BuildMultiColumnLedger(
      globals->Accounting(), "管理费用", "真", {std::to_string(year), "1", "12"}, ledger);
  EXPECT_NE(outcome, tarvin::MultiColumnOutcome::kFailed);

  // The roster rebuilt under its own scheme.
  std::string error;
  EXPECT_TRUE(globals->Personnel().RebuildRoster(tarvin::DefaultRosterScheme(), error))
      << rt::GbkToUtf8(error);

  int working = 0;
  for (const shell_test::CreatedTable& table : created_tables.Tables())
    if (table.path.find("\\lsk\\") != std::string::npos) ++working;
  EXPECT_GE(working, 6) << "the runs made their working tables";
  for (const std::string& narrow : created_tables.TakeNarrow()) ADD_FAILURE() << narrow;
}

}  // namespace
