#include "dialogs/table_print_report.h"

#include <algorithm>
#include <cmath>

#include "dialogs/grid_reference.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/text/number_text.h"

namespace tarvin::dialogs {

using rt::report::Band;
using rt::report::Control;
using rt::report::ControlKind;
using rt::report::Report;

namespace {

constexpr int kDockNone = 0;
constexpr int kDockLeft = 1;
constexpr int kDockRight = 3;
constexpr int kDockBottom = 4;
constexpr int kCentreBoth = 3;

// Drops the fraction of a positive length.
double Whole(double value) { return std::trunc(value); }

struct HeadingBox {
  double width = 0;
  double font_size = 0;
  int align = 0;
  int dock = 0;
  bool bold = false;
  std::string text;
};

// One heading box, 1 cm high, in a new 1 cm band or in the band of the box before it.
Control& AddHeadingBox(Report& report, Band*& band, bool new_band, const HeadingBox& heading) {
  if (new_band || band == nullptr) {
    report.InsertDetailGrid().ColumnTitle.RepeatStyle = 2;
    band = &report.InsertReportHeader();
    band->Height = 1;
    band->Visible = true;
  }
  Control& box = band->AddControl(ControlKind::kStaticBox);
  box.TextAlign = heading.align;
  box.Height = 1;
  box.Width = heading.width;
  box.Center = kCentreBoth;
  box.Dock = heading.dock;
  box.Visible = true;
  box.Font.Size = heading.font_size;
  box.Font.Bold = heading.bold;
  box.Text = RemoveSpaces(heading.text);
  return box;
}

int ContentAlignOf(int grid_alignment) {
  switch (grid_alignment) {
    case 1:
      return rt::report::kMiddleLeft;
    case 3:
      return rt::report::kMiddleRight;
    default:
      return rt::report::kMiddleCenter;
  }
}

// Fields are bound by position; their names only need to differ, whatever the titles are.
std::string FieldNameOf(int n) { return "col" + std::to_string(n); }

bool IsBlank(const std::string& text) { return RemoveSpaces(text).empty(); }

// What the operator sees in a body cell: a figure at its column's decimals (the screen rounds a
// quotient kept at full precision), a date in its column's form. A cell the screen shows by a
// tick rather than text keeps what it holds.
std::string ShownText(rt::GridHandle grid, int row, int column) {
  std::string shown = rt::GridCellDisplayText(grid, row, column);
  return shown.empty() ? rt::GridCellText(grid, row, column) : shown;
}

}  // namespace

void ApplyPageSetup(rt::report::PrinterSetup& printer, const PageSetupItems& items, int orientation,
                    bool stored) {
  printer.LeftMargin = rt::TextToNumber(items[0]) / 10;
  printer.RightMargin = rt::TextToNumber(items[1]) / 10;
  printer.TopMargin = rt::TextToNumber(items[2]) / 10;
  printer.BottomMargin = rt::TextToNumber(items[3]) / 10;
  if (!stored) {
    printer.PaperName = items[7];
    printer.Orientation = orientation;
    printer.Width = rt::TextToNumber(items[8]);
    printer.Height = rt::TextToNumber(items[9]);
    return;
  }
  printer.Orientation = static_cast<int>(std::trunc(rt::TextToNumber(items[6]) + 1));
  if (items[7] == kCustomPaper) {
    printer.Size = 256;
    printer.Width = rt::TextToNumber(items[8]);
    printer.Height = rt::TextToNumber(items[9]);
  } else {
    printer.PaperName = items[7];
  }
}

void BuildHeadings(Report& report, const TablePrintArguments& arguments, double grid_width,
                   const PageSetupItems& items) {
  Band* band = nullptr;
  Control& title = AddHeadingBox(
      report, band, true,
      {Whole(grid_width), 18, rt::report::kMiddleCenter, kDockBottom, true, arguments.main_title});
  if (!arguments.subtitle.empty()) {
    title.TextAlign = rt::report::kBottomCenter;
    AddHeadingBox(report, band, true,
                  {Whole(grid_width), 14, rt::report::kTopCenter, kDockBottom, true, arguments.subtitle});
  } else {
    title.TextAlign = rt::report::kMiddleCenter;
  }

  const int given = static_cast<int>(!arguments.header_left.empty()) +
                    static_cast<int>(!arguments.header_centre.empty()) +
                    static_cast<int>(!arguments.header_right.empty());
  // 2.5, not 3: three boxes overlap a little, as the printouts always had them.
  const double divisor[] = {0, 1, 2, 2.5};
  const double width = given == 0 ? 0 : Whole(grid_width / divisor[given]);
  if (width != 0) {
    AddHeadingBox(report, band, true,
                  {width, 14, rt::report::kMiddleLeft, kDockLeft, false, arguments.header_left});
    AddHeadingBox(report, band, false,
                  {width, 14, rt::report::kMiddleCenter, kDockNone, false, arguments.header_centre});
    AddHeadingBox(report, band, false,
                  {width, 14, rt::report::kMiddleRight, kDockRight, false, arguments.header_right});
  }

  Band& footer = report.InsertPageFooter();
  footer.Height = 0.5;
  Control& pages = footer.AddControl(ControlKind::kMemoBox);
  pages.Height = rt::TextToNumber(items[5]);  // the footer item as it stands, not divided by 10
  pages.Width = 5;
  pages.Center = kCentreBoth;
  pages.TextAlign = rt::report::kMiddleCenter;
  pages.Font.Size = 10;
  pages.Text = "第[#SystemVar(PageNumber)#]页/共[#SystemVar(PageCount)#]页";
}

TitleLists BuildTitleLists(rt::GridHandle grid) { return BuildTitleLists(grid, rt::GridFixedRows(grid)); }

TitleLists BuildTitleLists(rt::GridHandle grid, int fixed) {
  TitleLists lists;
  const int columns = rt::GridColumnCount(grid);
  std::string last_top;
  for (int c = 0; c < columns; ++c) {
    std::string lower, upper;
    if (fixed <= 1) {
      lower = upper = rt::GridCellText(grid, 0, c);
    } else {
      // A cell under a merged upper cell reads empty: it belongs to the title met last.
      std::string top = rt::GridCellText(grid, 0, c);
      if (top.empty())
        top = last_top;
      else
        last_top = top;
      const std::string second = rt::GridCellText(grid, 1, c);
      if (second.empty()) {
        lower = upper = top;
      } else {
        lower = second;
        upper = rt::GridCellText(grid, 0, c);
      }
    }
    if (c == columns - 1) {
      // The last column keeps a place in the lists even without a title.
      if (lower.empty()) lower.push_back(' ');
      if (upper.empty()) upper.push_back(' ');
    }
    lists.names.push_back(std::move(lower));
    lists.uppers.push_back(std::move(upper));
  }

  lists.groups.assign(columns, std::nullopt);
  if (fixed == 1 || columns < 2) return lists;
  // A group starts at a titled upper cell followed by blank ones and closes at its last column.
  std::optional<TitleGroup> open;
  auto blank = [&](int n) { return IsBlank(lists.uppers[n - 1]); };
  for (int n = 1; n <= columns; ++n) {
    if (n == 1) {
      if (blank(2)) open = TitleGroup{lists.uppers[0], {1}};
    } else if (n < columns) {
      if (!blank(n)) {
        if (blank(n + 1)) open = TitleGroup{lists.uppers[n - 1], {n}};
      } else if (open) {
        open->columns.push_back(n);
        if (!blank(n + 1)) {
          lists.groups[n - 1] = std::move(open);
          open.reset();
        }
      }
    } else if (blank(n)) {
      if (open) {
        open->columns.push_back(n);
        lists.groups[n - 1] = std::move(open);
      }
    } else {
      lists.groups[n - 1] = TitleGroup{" ", {}};
    }
  }
  return lists;
}

void BuildColumns(Report& report, rt::GridHandle grid) {
  BuildColumns(report, grid, rt::GridFixedRows(grid));
}

void BuildColumns(Report& report, rt::GridHandle grid, int fixed) {
  rt::report::DetailGrid& detail = report.InsertDetailGrid();
  detail.Font.Size = 9;
  detail.ColumnTitle.RepeatStyle = 2;
  // Columns keep their grid widths; those past the paper's edge go on in pages across rather
  // than being cut off the printout.
  detail.OverflowToNewPage = true;
  const int columns = rt::GridColumnCount(grid);
  const TitleLists lists = BuildTitleLists(grid, fixed);
  for (int n = 1; n <= columns; ++n) {
    detail.Recordset.AddField(FieldNameOf(n), rt::report::FieldType::kString);
    // A hidden column stays, at width 0, and still gets its field.
    rt::report::Column& column = detail.AddColumn(lists.names[n - 1], lists.names[n - 1], FieldNameOf(n),
                                                  Report::PixelsToUnits(rt::GridColumnWidth(grid, n - 1)));
    column.BindField(n);
    column.TitleCell.TextAlign = fixed == 1 ? rt::report::kTopCenter : rt::report::kMiddleCenter;
    column.TitleCell.Font.Bold = true;
    // Row 2 is the first body row of a two-row header; a grid without it reports -1.
    column.ContentCell.TextAlign = ContentAlignOf(rt::GridCellAlignment(grid, 2, n - 1));
    column.TitleCell.ForeColor = rt::GridCellTextColour(grid, 0, n - 1);
    const std::optional<TitleGroup>& group = lists.groups[n - 1];
    if (fixed <= 1 || !group) continue;
    rt::report::TitleGroupCell& cell = detail.AddColumnTitleGroupCell("项目", group->title);
    cell.Font.Bold = true;
    cell.TextAlign = rt::report::kTopCenter;
    detail.ColumnTitle.Height = Report::PixelsToUnits(GridRowHeightPixels(grid)) * 2.2;
    for (int enclosed : group->columns)
      if (enclosed >= 1 && enclosed <= columns) cell.EncloseColumn(enclosed);
  }
}

void FetchRecords(Report& report, rt::GridHandle grid) {
  FetchRecords(report, grid, rt::GridFixedRows(grid));
}

void FetchRecords(Report& report, rt::GridHandle grid, int header_rows) {
  rt::report::DetailGrid* detail = report.Grid();
  if (detail == nullptr) return;
  rt::report::Recordset& records = detail->Recordset;
  const int fields = std::min(rt::GridColumnCount(grid), records.FieldCount());
  const int rows = rt::GridRowCount(grid);
  for (int row = header_rows; row < rows; ++row) {
    records.Append();
    for (int n = 1; n <= fields; ++n) records.Field(n).SetText(ShownText(grid, row, n - 1));
    records.Post();
  }
}

}  // namespace tarvin::dialogs
