// How a viewer's user arranges a report: records sorted by a column, columns moved and left out,
// applied to copies of a build.
#include "runtime/report/view_arrangement.h"

#include <gtest/gtest.h>

#include "runtime/report/fixture_reports.h"
#include "runtime/report/screen_layout.h"

namespace {

using namespace rt::report;
using Order = std::vector<int>;

// A report of text fields, one column per field, fed the rows given.
class TextReport {
 public:
  TextReport(const std::vector<std::string>& fields, report_test::Rows rows) {
    DetailGrid& grid = report_.InsertDetailGrid();
    for (const std::string& field : fields) {
      grid.Recordset.AddField(field);
      grid.AddColumn(field, field, field, 2);
    }
    report_.ConnectEvents(ReportEvents{nullptr, report_test::PostRows(report_, fields, std::move(rows))});
  }
  Report& report() { return report_; }
  std::shared_ptr<const ReportSnapshot> Build() { return report_.Build(); }

 private:
  Report report_;
};

Order SortedBy(TextReport& report, int column, bool descending) {
  ViewArrangement arrangement;
  arrangement.sort_column = column;
  arrangement.descending = descending;
  return Arrange(report.Build(), arrangement).records;
}

TEST(ViewArrangement, SortingOrdersNumbersAndDatesHeldAsTextByValue) {
  struct Case {
    std::vector<std::string> values;
    bool descending;
    Order expected;
  };
  const Case cases[] = {
      {{"10", "9", "100", "9.5"}, false, {1, 3, 0, 2}},
      {{"2008年10月1日", "2008年5月1日", "2007年12月31日"}, false, {2, 1, 0}},
      {{"王五", "", "张三", "3"}, false, {1, 3, 0, 2}},  // empty, then numbers, then texts by their bytes
      {{"10", "9", "100"}, true, {2, 0, 1}},
      {{"1", "1", "0", "1"}, true, {0, 1, 3, 2}},  // equal values keep the order fetched
  };
  for (const Case& c : cases) {
    report_test::Rows rows;
    for (const std::string& value : c.values) rows.push_back({value});
    TextReport report({"值"}, rows);
    EXPECT_EQ(SortedBy(report, 0, c.descending), c.expected) << c.values[0];
  }
}

TEST(ViewArrangement, SortingKeepsEachGroupRunTogetherInItsPlace) {
  TextReport report(
      {"部门", "工资"},
      {{"销售部", "300"}, {"销售部", "900"}, {"销售部", "500"}, {"财务部", "100"}, {"财务部", "700"}});
  report.report().Grid()->AddGroup("部门组").ByFields = "部门";
  EXPECT_EQ(SortedBy(report, 1, true), (Order{1, 2, 0, 4, 3}));
  // The sorted copy holds the records in the order shown; the build stays as fetched.
  std::shared_ptr<const ReportSnapshot> build = report.Build();
  ViewArrangement arrangement;
  arrangement.sort_column = 1;
  const ArrangedBuild arranged = Arrange(build, arrangement);
  EXPECT_EQ(TextsOfGrid(*arranged.snapshot).cells[0][1], "300");
  EXPECT_EQ(TextsOfGrid(*arranged.snapshot).cells[2][1], "900");
  EXPECT_EQ(TextsOfGrid(*build).cells[1][1], "900");
}

TEST(ViewArrangement, MovedColumnsKeepTheirOwnDataAndTheirTitleGroups) {
  // Two columns over fields of one name, each under its own title group: 收入 over 2-3, 支出 over 4-5.
  Report report;
  DetailGrid& grid = report.InsertDetailGrid();
  const char* names[] = {"日期", "现金", "银行", "现金", "银行"};
  for (const char* name : names) {
    grid.Recordset.AddField(name);
    grid.AddColumn(name, name, name, 2);
  }
  grid.AddColumnTitleGroupCell("收入", "收入").Columns = {2, 3};
  grid.AddColumnTitleGroupCell("支出", "支出").Columns = {4, 5};
  report.ConnectEvents(ReportEvents{nullptr, [&] {
                                      grid.Recordset.Append();
                                      const char* cells[] = {"1日", "10", "20", "30", "40"};
                                      for (int n = 1; n <= 5; ++n)
                                        grid.Recordset.Field(n).SetText(cells[n - 1]);
                                      grid.Recordset.Post();
                                    }});
  ViewArrangement arrangement;
  arrangement.order = {3, 4, 0, 1, 2};  // 支出 first
  arrangement.left_out = {true, false, false, false, false};
  const ArrangedBuild arranged = Arrange(report.Build(), arrangement);
  EXPECT_EQ(arranged.columns, (Order{3, 4, 0, 1, 2}));
  const GridTexts texts = TextsOfGrid(*arranged.snapshot);
  EXPECT_EQ(texts.cells[0], (std::vector<std::string>{"30", "40", "1日", "10", "20"}));
  const DetailGrid& moved = *arranged.snapshot->definition.Grid;
  EXPECT_EQ(moved.ColumnTitle.GroupCells[0].Columns, (Order{4, 5}));
  EXPECT_EQ(moved.ColumnTitle.GroupCells[1].Columns, (Order{1, 2}));
  EXPECT_TRUE(moved.Columns[0].Visible);
  EXPECT_FALSE(moved.Columns[2].Visible);  // 日期, left out
  EXPECT_TRUE(report.Definition().Grid->Columns[0].Visible);
}

TEST(ViewArrangement, NoArrangementOrOneThatIsNoOrderOfTheColumnsLeavesTheBuildAsItIs) {
  TextReport report({"甲", "乙"}, {{"1", "2"}});
  std::shared_ptr<const ReportSnapshot> build = report.Build();
  EXPECT_EQ(Arrange(build, ViewArrangement()).snapshot, build);
  ViewArrangement broken;
  broken.order = {1, 1};
  const ArrangedBuild arranged = Arrange(build, broken);
  EXPECT_EQ(arranged.snapshot, build);
  EXPECT_EQ(arranged.columns, (Order{0, 1}));
}

}  // namespace
