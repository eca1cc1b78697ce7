// 对账提示汇总: the year's documents with their reconciliation hints by period, customer or both,
// and a period over New Year refused.
#include "statistics/hint_summary_window.h"

#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "handover_shop.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "support/refused_writes.h"
#include "support/stored_documents.h"

namespace {

using handover_test::DayOf;
using handover_test::GridTexts;

class HintSummaryWindowTest : public handover_test::HandoverShop {
 protected:
  // One sale with its hint, and the window made and run over it from the first of the month.
  void RunOverOneSale(tarvin::HintSummaryWindow& window) {
    AddDocuments(2024, {{handover_test::DayOf(5), "LS0001", "客户甲", 10, "提示"}});
    ASSERT_TRUE(window.Create());
    window.选择框1.SetValue(1);
    window.日期框1.SetValue(handover_test::DayOf(1));
    window.ReconHintSummary();
    ASSERT_EQ(rt::GridRowCount(window.对账查询表.Grid()), 4);
  }
  // Sales of one line each, stored as posting stores them, with their reconciliation hint (提示信息,
  // the fourth item of 综合).
  void AddDocuments(
      int year,
      const std::vector<std::tuple<rt::DateTime, std::string, std::string, double, std::string>>& docs) {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterDocumentTables(registry);
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    std::vector<tarvin::PostingDocument> stored;
    for (const auto& [day, number, party, amount, hint] : docs) {
      tarvin::PostingDocument d;
      d.type = number.starts_with("PF") ? tarvin::doc_type::kWholesale : tarvin::doc_type::kRetail;
      d.boxes = tarvin::DateBoxesOf(day);
      d.date = day.DatePart();
      d.number = number;
      d.party = party;
      d.warehouse = "总仓";
      d.maker = "操作员";
      d.discount = "1";
      d.posting_hint = hint;
      d.subtotal = rt::NumberToText(amount);
      d.amounts = {amount, amount, 0, 0, 0, 0};
      d.lines = {testing_support::PlainDocLine("A001", "衬衫", 1, amount)};
      stored.push_back(std::move(d));
    }
    testing_support::StoreExecutedDocuments(context.sales_folder, tarvin::YearLetters(year), Password(),
                                            std::move(stored));
  }
  // A sale stored as posting stores it, then its 综合 cut to fewer items than a hint needs, as an
  // older build's header may hold it: such a text is listed whole.
  void AddShortSummary(rt::DateTime day, const std::string& number, const std::string& party, double amount,
                       const std::string& summary) {
    AddDocuments(day.Year(), {{day, number, party, amount, ""}});
    rt::TableFile table;
    ASSERT_TRUE(table.Open(rt::JoinPath(context.sales_folder, tarvin::YearLetters(day.Year()) + "spltt.edb"),
                           Password()));
    ASSERT_TRUE(table.First() && table.Find(rt::TableFilter().Equals("单据号", rt::Value(number))));
    ASSERT_TRUE(table.Write("综合", rt::Value(summary)));
  }
};

TEST_F(HintSummaryWindowTest, ListsTheHintsByPeriodAndCustomerWithTheirTotal) {
  AddDocuments(2024, {{DayOf(1), "LS0001", "客户甲", 100, "提示一"},
                      {DayOf(5), "PF0001", "客户甲", 30, "提示三"},
                      {DayOf(31, 12), "LS0003", "客户甲", 7, "年末"}});
  AddShortSummary(DayOf(3), "LS0002", "客户乙", 50, "短$综合");
  AddDocuments(2025, {{DayOf(1, 1, 2025), "LS0001", "客户甲", 9, "新年"}});
  // Three customers, as the editor adds them (no two of one name): the list offers each.
  AddCustomers({"客户甲", "客户乙", "客户丙"});
  tarvin::HintSummaryWindow window(module);
  ASSERT_TRUE(window.Create());
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(window.客户名称框.Count(), 3);
  EXPECT_FALSE(window.日期框1.Enabled());
  EXPECT_FALSE(window.客户名称框.Enabled());
  const rt::GridHandle grid = window.对账查询表.Grid();
  const std::vector<std::string> titles = {"日期", "单据编号", "客户名称", "金额", "对账提示内容"};
  struct Case {
    const char* name;
    bool period, customer;
    rt::DateTime start, end;
    std::string party;
    std::string caption;
    GridTexts rows;  // data rows, then 合计
  };
  const std::vector<Case> cases = {
      {"a period",
       true,
       false,
       DayOf(1),
       DayOf(3),
       "",
       "统计时间：2024年5月1日-2024年5月3日",
       {{"2024年5月1日", "LS0001", "客户甲", "100", "提示一"},
        {"2024年5月3日", "LS0002", "客户乙", "50", "短$综合"},
        {"合计", "", "", "150", ""}}},
      {"a period and a customer",
       true,
       true,
       DayOf(1),
       DayOf(31),
       "客户甲",
       "时间：2024年5月1日-2024年5月31日/客户：客户甲",
       {{"2024年5月1日", "LS0001", "客户甲", "100", "提示一"},
        {"2024年5月5日", "PF0001", "客户甲", "30", "提示三"},
        {"合计", "", "", "130", ""}}},
      {"a customer over the window's year",
       false,
       true,
       DayOf(1),
       DayOf(1),
       "客户甲",
       "客户：客户甲",
       {{"2024年5月1日", "LS0001", "客户甲", "100", "提示一"},
        {"2024年5月5日", "PF0001", "客户甲", "30", "提示三"},
        {"2024年12月31日", "LS0003", "客户甲", "7", "年末"},
        {"合计", "", "", "137", ""}}},
      {"equal dates",
       true,
       false,
       DayOf(3),
       DayOf(3),
       "",
       "统计时间：2024年5月3日-2024年5月3日",
       {{"2024年5月3日", "LS0002", "客户乙", "50", "短$综合"}, {"合计", "", "", "50", ""}}},
      {"a start after the end: the end day",
       true,
       false,
       DayOf(5),
       DayOf(3),
       "",
       "统计时间：2024年5月5日-2024年5月3日",
       {{"2024年5月3日", "LS0002", "客户乙", "50", "短$综合"}, {"合计", "", "", "50", ""}}},
      {"nothing found: no 合计",
       true,
       false,
       DayOf(20),
       DayOf(25),
       "",
       "统计时间：2024年5月20日-2024年5月25日",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.选择框1.SetValue(c.period ? 1 : 0);
    window.选择框2.SetValue(c.customer ? 1 : 0);
    window.日期框1.SetValue(c.start);
    window.日期框2.SetValue(c.end);
    if (c.customer) window.客户名称框.SetText(c.party);
    window.ReconHintSummary();
    GridTexts expected{{c.caption, "", "", "", ""}, titles};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    GridTexts shown = GridRows(grid);
    for (std::size_t k = 1; k < shown[0].size(); ++k) shown[0][k].clear();  // the merged caption's cells
    EXPECT_EQ(shown, expected);
  }
  EXPECT_EQ(window.选择框1.Caption(), "指定统计时间");
  EXPECT_TRUE(window.日期框1.Enabled());
  EXPECT_TRUE(script.Seen().empty());
  // Refusals leave the grid as it was.
  const GridTexts before = GridRows(grid);
  window.日期框1.SetValue(DayOf(1, 12));
  window.日期框2.SetValue(DayOf(31, 1, 2025));
  EXPECT_EQ(Box([&] { window.ReconHintSummary(); }),
            (std::pair<std::string, int>{"必须选择同一年", rt::kBoxCritical}));
  window.选择框1.SetValue(0);
  window.选择框2.SetValue(0);
  EXPECT_EQ(window.选择框2.Caption(), "取消指定统计");
  EXPECT_EQ(Box([&] { window.ReconHintSummary(); }),
            (std::pair<std::string, int>{std::string(tarvin::kNoFilterChosen), rt::kBoxCritical}));
  EXPECT_EQ(GridRows(grid), before);
}

TEST_F(HintSummaryWindowTest, AYearWithoutDocumentsSaysSoAndFindsNothing) {
  tarvin::HintSummaryWindow window(module);
  EXPECT_EQ(Box([&] { ASSERT_TRUE(window.Create()); }).first, "尚未建立数据");
  EXPECT_EQ(window.客户名称框.Count(), 0);
  window.选择框1.SetValue(1);
  EXPECT_EQ(Box([&] { window.ReconHintSummary(); }).first, "尚未建立数据");
  EXPECT_EQ(rt::GridRowCount(window.对账查询表.Grid()), 2);
  EXPECT_EQ(rt::GridCellText(window.对账查询表.Grid(), 0, 0), "统计时间：2024年5月20日-2024年5月20日");
}

TEST_F(HintSummaryWindowTest, EachRunReadsThePeriodsYear) {
  AddDocuments(2024, {{DayOf(30, 12), "LS0009", "客户甲", 80, "年末"}});
  AddDocuments(2025, {{DayOf(3, 1, 2025), "LS0001", "客户甲", 9, "新年"}});
  AddCustomers({"客户甲"});
  // Opened in January: last December is still December's table.
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 1, 10, 9, 0, 0));
  tarvin::HintSummaryWindow window(module);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.对账查询表.Grid();
  const auto data_rows = [&] {
    GridTexts rows = GridRows(grid);
    return GridTexts(rows.begin() + 2, rows.end());
  };
  window.选择框1.SetValue(1);
  window.日期框1.SetValue(DayOf(1, 12));
  window.日期框2.SetValue(DayOf(31, 12));
  window.ReconHintSummary();
  EXPECT_EQ(data_rows(),
            (GridTexts{{"2024年12月30日", "LS0009", "客户甲", "80", "年末"}, {"合计", "", "", "80", ""}}));
  // A customer alone reads the start date's year.
  window.选择框1.SetValue(0);
  window.选择框2.SetValue(1);
  window.客户名称框.SetText("客户甲");
  window.日期框1.SetValue(DayOf(2, 1, 2025));
  window.ReconHintSummary();
  EXPECT_EQ(data_rows(),
            (GridTexts{{"2025年1月3日", "LS0001", "客户甲", "9", "新年"}, {"合计", "", "", "9", ""}}));
  EXPECT_TRUE(script.Seen().empty());
  // A year without a table says so and shows no document of another year.
  window.日期框1.SetValue(DayOf(2, 1, 2023));
  EXPECT_EQ(Box([&] { window.ReconHintSummary(); }).first, "尚未建立数据");
  EXPECT_TRUE(data_rows().empty());
  EXPECT_FALSE(rt::FileExists(folder.File("lsk\\zztj.edb")));
}

}  // namespace

// A customer table that is there but cannot be read is said with its file, never offered as a
// shop without customers.
TEST_F(HintSummaryWindowTest, AnUnreadableCustomerTableSaysItsFile) {
  AddDocuments(2024, {{handover_test::DayOf(5), "LS0001", "客户甲", 10, "提示"}});
  AddCustomers({"客户甲", "客户乙"});
  const std::string path = rt::JoinPath(context.customer_folder, "khsz.edb");
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
  ASSERT_TRUE(rt::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2)));
  tarvin::HintSummaryWindow window(module);
  const std::pair<std::string, int> box = Box([&] { ASSERT_TRUE(window.Create()); });
  EXPECT_NE(box.first.find("khk\\khsz.edb"), std::string::npos) << rt::GbkToUtf8(box.first);
  EXPECT_EQ(box.second, rt::kBoxCritical);
  EXPECT_EQ(window.客户名称框.Count(), 0);
}

// The year's header table that is there but cannot be read is said with its file by a run, and
// the run lists nothing of the one before.
TEST_F(HintSummaryWindowTest, AnUnreadableYearTableSaysItsFile) {
  tarvin::HintSummaryWindow window(module);
  RunOverOneSale(window);
  if (HasFatalFailure()) return;
  const std::string path = rt::JoinPath(context.sales_folder, tarvin::YearLetters(2024) + "spltt.edb");
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
  ASSERT_TRUE(rt::WriteFileBytes(path, bytes.substr(0, bytes.size() / 2)));
  const std::pair<std::string, int> box = Box([&] { window.ReconHintSummary(); });
  EXPECT_NE(box.first.find("spltt.edb"), std::string::npos) << rt::GbkToUtf8(box.first);
  EXPECT_EQ(box.second, rt::kBoxCritical);
  EXPECT_EQ(rt::GridRowCount(window.对账查询表.Grid()), 2);
}

// A scratch table the run cannot write (a read-only file) is said in one box with its file and the
// engine's reason; the run lists nothing of the one before.
TEST_F(HintSummaryWindowTest, AScratchTableThatRefusesTheCopySaysItsFile) {
  tarvin::HintSummaryWindow window(module);
  RunOverOneSale(window);
  if (HasFatalFailure()) return;
  const testing_support::RefusedWrites refused(rt::ToOsPath(folder.File("lsk\\zztj.edb")));
  const std::pair<std::string, int> box = Box([&] { window.ReconHintSummary(); });
  EXPECT_EQ(box.first.rfind("无法写入 lsk\\zztj.edb（", 0), 0u) << rt::GbkToUtf8(box.first);
  EXPECT_TRUE(box.first.ends_with("），统计没有完成")) << rt::GbkToUtf8(box.first);
  EXPECT_EQ(box.second, rt::kBoxCritical);
  EXPECT_EQ(rt::GridRowCount(window.对账查询表.Grid()), 2);
  EXPECT_GT(refused.Refused(), 0);
}
