/*
 * Lays a result grid out as a printable table and previews or prints it, as the settings file
 * says. PrintSummaryTable empties the table, has BuildSummaryPrintTable fill it, and then lets 预览
 * decide what happens to it. The grid counts from 0 and the table from 1: table rows 1 to 5 hold
 * two hidden rows, the title, the period and the column headings, so grid row n lands in table row
 * n + 5. An optional numbering column moves the grid's columns one further to the right.
 */
#include "commission/statistics/summary_print.h"

#include <cmath>
#include <vector>

#include "core/money.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

using rt::print::CellRange;

// The size is a base figure, not the final one: the layout multiplies it, by a different factor
// for the title, the headings and the data.
struct FontSetting {
  std::string name;
  double size = 0;
};

// "name,size"; an empty value gives `empty`, a value without a comma the key's default.
FontSetting ReadFont(const SummaryPrintRequest& r, std::string_view key, const FontSetting& missing,
                     const FontSetting& empty) {
  // The odd default stands for a missing key, which an empty default could not tell from a key
  // present with no value. The two cases give different fonts.
  const std::string text = rt::ReadIniItem(r.settings_file, r.section, key, "\x01");
  if (text == "\x01") return missing;
  if (text.empty()) return empty;
  // "宋体,12" gives the name 宋体 and the size 12; parts after the second are ignored.
  const std::vector<std::string> parts = rt::Split(text, ",");
  if (parts.size() < 2) return missing;
  return {parts[0], rt::TextToNumber(parts[1])};
}

int ReadInt(const SummaryPrintRequest& r, std::string_view key, std::string_view fallback) {
  return rt::TextToInt(rt::ReadIniItem(r.settings_file, r.section, key, fallback));
}

// Sizes that come from a product are cut to whole numbers.
double Whole(double value) { return std::trunc(value); }

}  // namespace

// Returns false, after a message and before changing the table, when the grid has no row below its
// headings. Otherwise size and page settings come first, since the column widths depend on them.
bool BuildSummaryPrintTable(const SummaryPrintRequest& r, rt::print::PrintableTable& table) {
  const rt::BusyCursor busy;
  const rt::GridHandle grid = r.grid;
  const int grid_rows = rt::GridRowCount(grid);
  const int grid_columns = rt::GridColumnCount(grid);
  if (grid_rows <= 1) {
    rt::StandardMessageBox("当前没有可打印的内容。", rt::kBoxOk, "温馨提示");
    return false;
  }
  // k is 1 with a numbering column and 0 without, and is added to each column position taken from
  // the grid.
  const int k = rt::ReadIniItem(r.settings_file, r.section, "是否序号", "假") == "真" ? 1 : 0;
  const int columns = grid_columns + k;
  // The grid's heading row is counted among the five top rows: a grid of 4 rows gives 3 + 5 = 8,
  // with data in rows 6 to 8.
  const int rows = grid_rows - 1 + 5;
  table.SetSize(rows, columns);
  table.SetHeadingRows(5);

  rt::print::TablePageSettings page;
  page.paper = ReadInt(r, "纸型", "1");
  if (page.paper == 9) page.paper = 1086;
  page.orientation = ReadInt(r, "打印方向", "2");
  page.left = ReadInt(r, "左", "200");
  page.top = ReadInt(r, "上", "200");
  page.right = ReadInt(r, "右", "100");
  page.bottom = ReadInt(r, "下", "120");
  const std::string rows_per_page = rt::ReadIniItem(r.settings_file, r.section, "行数", "");
  // Set only when the key has a value, so that the page settings' own default stands otherwise.
  if (!rows_per_page.empty()) page.rows_per_page = rt::TextToInt(rows_per_page);
  // Paper, direction and margins have to be in place before PrintableWidth is read below.
  table.SetPageSettings(page);

  // Column widths share the printable width in proportion to the grid's columns.
  const double p = Whole(table.PrintableWidth());
  auto set_width = [&](int column, double width) {
    table.SetColumnWidth(column, Whole(RoundFigure(width, 2)));
  };
  // Without numbering the columns fill the page: grid widths 158, 118 and 118 add up to 394, so a
  // printable width of 1900 is shared as 761, 569 and 569. The test on b avoids dividing by zero
  // when all columns are hidden.
  if (k == 0) {
    double b = 0;
    for (int c = 0; c < grid_columns; ++c) b += rt::GridColumnWidth(grid, c);
    for (int c = 1; c <= columns; ++c) set_width(c, b > 0 ? p * rt::GridColumnWidth(grid, c - 1) / b : 0);
  } else {
    // With numbering the base is 103 % of the grid control's width, not the sum of its columns, so
    // narrow columns leave part of the page free. For a control 792 wide b is 815; of 1900 the
    // numbering column takes 76 and a grid column of 158 takes 368.
    const double b = Whole(r.grid_width * 103 / 100.0);
    set_width(1, p * 4 / 100);
    for (int c = 2; c <= columns; ++c) set_width(c, b > 0 ? p * rt::GridColumnWidth(grid, c - 2) / b : 0);
  }

  std::string title = rt::ReadIniItem(r.settings_file, r.section, "标题", r.print_title);
  // A title key that is present but empty also falls back to the listing's own title.
  if (title.empty()) title = r.print_title;
  const FontSetting title_font = ReadFont(r, "字体", {"黑体", 12}, {"黑体", 14});
  const FontSetting body_font = ReadFont(r, "字体大小", {"宋体", 10}, {"宋体", 11});
  const double h = ReadInt(r, "行高", "60");
  for (int row = 1; row <= 4; ++row) table.SetRowHeight(row, h);
  // Rows 1 and 2 stay in the table at zero height, so the fixed row numbers below still count
  // them.
  table.SetRowHeight(1, 0);
  table.SetRowHeight(2, 0);

  const CellRange title_row{3, 1, 3, columns};
  table.Merge(title_row);
  table.SetText(3, 1, title);
  table.SetBold(title_row, true);
  table.SetAlignment(title_row, 5);
  table.SetFontName(title_row, title_font.name);
  // A title size of 12 gives a row height of 84 and a font size of 48.
  table.SetRowHeight(3, Whole(7 * title_font.size));
  table.SetFontSize(title_row, Whole(4 * title_font.size));

  const CellRange period_row{4, 1, 4, columns};
  table.Merge(period_row);
  table.SetText(4, 1, r.period_line);
  table.SetAlignment(period_row, 7);
  table.SetFontSize(period_row, Whole(4 * body_font.size));
  table.SetRowHeight(4, Whole(1.2 * h));

  const CellRange heading_row{5, 1, 5, columns};
  if (k == 1) table.SetText(5, 1, "序");
  for (int c = 0; c < grid_columns; ++c) table.SetText(5, c + 1 + k, rt::GridCellText(grid, 0, c));
  table.SetBold(heading_row, true);
  table.SetRowHeight(5, Whole(1.2 * h));
  table.SetAlignment(heading_row, 2);
  table.SetFontSize(heading_row, Whole(3.2 * body_font.size));

  // Numbers all rows below the headings, including a person's heading row and the 累计 rows.
  for (int n = 1; k == 1 && n <= grid_rows - 1; ++n) table.SetText(5 + n, 1, std::to_string(n));
  for (int row = 1; row < grid_rows; ++row) {
    for (int c = 0; c < grid_columns; ++c) {
      // A hidden column keeps its place in the table, at width 0, so the columns after it still
      // line up.
      if (rt::GridColumnWidth(grid, c) == 0) continue;
      table.SetText(row + 5, c + 1 + k, rt::GridCellText(grid, row, c));
    }
  }

  // Data alignment: the first data row as grid row 1, the middle rows as grid row 2, the last two
  // rows as the grid's last two.
  const int last = rows;
  if (k == 1) table.SetAlignment(CellRange{6, 1, last, 1}, 5);
  for (int c = 0; c < grid_columns; ++c) {
    for (int row = 6; row <= last; ++row) {
      int source = 2;
      if (row == 6) source = 1;
      // Overrides the choices above for the last two rows, so that a total row keeps its own
      // alignment. With 6 grid rows, table rows 6 to 10 take theirs from grid rows 1, 2, 2, 4 and
      // 5.
      if (row >= last - 1) source = grid_rows - 1 - (last - row);
      if (source < 1 || source >= grid_rows) source = 1;
      // Alignments 1 to 3 carry over to the page; other values become 1.
      const int alignment = rt::GridCellAlignment(grid, source, c);
      table.SetAlignment(CellRange{row, c + 1 + k, row, c + 1 + k},
                         alignment >= 1 && alignment <= 3 ? alignment : 1);
    }
  }
  const CellRange data{6, 1, last, columns};
  table.SetFontName(data, body_font.name);
  table.SetFontSize(data, Whole(4 * body_font.size));
  for (int row = 6; row <= last; ++row) table.SetRowHeight(row, h);

  // All the ranges start at row 5 or 6, so the title and period rows get no borders here. A value
  // other than 1 to 4 sets none at all.
  const std::string line = rt::ReadIniItem(r.settings_file, r.section, "线型", "1");
  if (line == "1") {
    table.SetBorders(CellRange{5, 1, last, columns}, 63);
  } else if (line == "2") {
    table.SetBorders(heading_row, 15);
    table.SetBorders(CellRange{5, 1, last, columns}, 15);
  } else if (line == "3") {
    table.SetBorders(CellRange{5, 1, last, columns}, 31);
  } else if (line == "4") {
    table.SetBorders(heading_row, 63);
    if (last >= 6) table.SetBorders(data, 47);
  }
  table.SetPageSettings(page);
  return true;
}

SummaryPrintOutcome PrintSummaryTable(const SummaryPrintRequest& request, rt::print::PrintableTable& table) {
  // The window passes the same table for each print, so it is cut to no columns before being
  // filled again; it stays that way when the build refuses.
  table.SetSize(5, 0);
  if (!BuildSummaryPrintTable(request, table)) return SummaryPrintOutcome::kNothing;
  const std::string preview = rt::ReadIniItem(request.settings_file, request.section, "预览", "真");
  if (preview == "真") {
    table.Preview(request.print_title);
    return SummaryPrintOutcome::kPreviewed;
  }
  if (preview == "假") {
    std::string error;
    const bool printed = table.Print(false, &error);
    // kNothing therefore covers a print that did not succeed as well as a grid with nothing to
    // print.
    return dialogs::SayIfUnprinted(printed, error, 0) ? SummaryPrintOutcome::kPrinted
                                                      : SummaryPrintOutcome::kNothing;
  }
  // Reached when 预览 is neither 真 nor 假, for instance empty: the table is built but neither shown
  // nor printed. A missing key counts as 真.
  return SummaryPrintOutcome::kNeither;
}

}  // namespace tarvin
