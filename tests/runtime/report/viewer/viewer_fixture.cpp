#include "runtime/report/viewer/viewer_fixture.h"

#include <algorithm>

namespace viewer_test {

using namespace rt::report;

namespace {

const char* const kCauses[] = {"program", "mouse", "keyboard"};

}  // namespace

void ViewerTest::SetUp() {
  FormTest::SetUp();
  ASSERT_TRUE(viewer.Create(form.Handle(), "查询显示器1", 8, 8, 464, 344));

  report.Title() = "职工花名册";
  Band& header = report.InsertReportHeader();
  header.Height = 1;
  Control& title = header.AddControl(ControlKind::kStaticBox);
  title.Text = "职工花名册";
  title.Width = 15;
  title.Height = 1;
  title.TextAlign = kMiddleCenter;
  title.Font.Size = 18;
  title.Font.Bold = true;
  DetailGrid& grid = report.InsertDetailGrid();
  grid.Font.Size = 9;
  for (const char* name : {"档案编号", "姓名", "部门", "工资", "入职日期"}) {
    grid.Recordset.AddField(name);
    Column& column = grid.AddColumn(name, name, name, Report::PixelsToUnits(90));
    column.TitleCell.Font.Bold = true;
  }
  report.ConnectEvents(ReportEvents{[this] { ++initialised; },
                                    [this] {
                                      ++fetched;
                                      Recordset& records = report.Grid()->Recordset;
                                      for (const std::vector<std::string>& row : rows) {
                                        records.Append();
                                        for (std::size_t j = 0; j < row.size(); ++j)
                                          records.Field(static_cast<int>(j) + 1).SetText(row[j]);
                                        records.Post();
                                      }
                                    }});
  viewer.SetReport(&report);
  viewer.On(rt::Event::kSelectionChanged, [this](rt::ControlEvent& e) {
    events.push_back("select " + std::to_string(e.item) + " " + kCauses[e.cause]);
  });
  viewer.On(kRowActivated,
            [this](rt::ControlEvent& e) { events.push_back("activate " + std::to_string(e.item)); });
  Show();
}

RECT ViewerTest::RowBox(int row) {
  RECT box;
  EXPECT_TRUE(viewer.RowBox(row, &box)) << "row " << row;
  return box;
}

RECT ViewerTest::TitleBox(int column) {
  RECT box;
  EXPECT_TRUE(viewer.TitleBox(column, &box)) << "column " << column;
  return box;
}

void ViewerTest::ClickRow(int row) {
  const RECT box = RowBox(row);
  rt::test::ClickAt(viewer.Handle(), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

void ViewerTest::ClickTitle(int column) {
  const RECT box = TitleBox(column);
  rt::test::ClickAt(viewer.Handle(), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

std::vector<int> ViewerTest::RowsShown() {
  std::vector<std::pair<int, int>> tops;
  for (int row = 0; row < viewer.RowCount(); ++row) tops.emplace_back(RowBox(row).top, row);
  std::sort(tops.begin(), tops.end());
  std::vector<int> shown;
  for (const auto& [top, row] : tops) shown.push_back(row);
  return shown;
}

}  // namespace viewer_test
