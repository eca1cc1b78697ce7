/*
 * Fills a grid from separated texts as a matrix with a label row, a label column, a total row and
 * a total column. BuildGridHeader empties the grid, sizes it from the two label lists, writes the
 * cells row by row and then adds title, total captions and colours. The captions replace empty
 * texts the cell loop wrote, so they must come after it. SplitFitted pads or cuts the split data
 * so that the loop can index it without length checks.
 */
#include "dialogs/grid_header_builder.h"

#include <string>
#include <utility>
#include <vector>

#include "dialogs/grid_reference.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin::dialogs {
namespace {

// Colour numbers hold red in the low byte and blue in the high one.
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr int kCentre = 2;

std::vector<std::string> SplitFitted(std::string_view text, std::string_view separator, std::size_t count) {
  std::vector<std::string> items = rt::Split(text, separator);
  items.resize(count);
  return items;
}

void HeaderLook(rt::GridHandle grid, int last_row, int last_column) {
  rt::GridSetFontStyle(grid, 0, 0, last_row, last_column, rt::kGridBold);
  rt::GridSetAlignment(grid, 0, 0, last_row, last_column, kCentre);
}

}  // namespace

void BuildGridHeader(rt::HWND window, rt::GridHandle grid_handle, std::string_view data,
                     std::string_view title, int mode, std::string_view row_separator,
                     std::string_view cell_separator, std::string_view row_labels,
                     std::string_view column_labels, std::string_view list_separator, int two_level,
                     int split_column) {
  const rt::GridHandle grid = ResolveGrid(GridRef{window, grid_handle});
  if (grid == 0) return;
  const bool totals = mode == kHeaderTotals;
  const bool two_rows = two_level == 1;
  // The old sums go while the old column count still stands; once it is cut to 1 below, this loop
  // would find no column.
  if (totals)
    for (int c = 1; c < rt::GridColumnCount(grid); ++c) rt::GridRemoveColumnSum(grid, c);
  rt::GridClear(grid);
  rt::GridSetRowCount(grid, two_rows ? 2 : 1);
  // Columns come back at the grid's width: a total column an earlier fill hid must not hide a
  // title of this one.
  rt::GridSetColumnCount(grid, 1);

  std::vector<std::string> row_names = rt::Split(row_labels, list_separator);
  std::vector<std::string> column_names = rt::Split(column_labels, list_separator);
  const int rows = static_cast<int>(row_names.size()) + 2;
  const int cols = static_cast<int>(column_names.size()) + 2;
  // The extra empty entry stands for the total row or column; without it the loops up to rows and
  // cols would read past the end.
  row_names.emplace_back();
  column_names.emplace_back();
  const std::vector<std::string> data_rows = SplitFitted(data, row_separator, rows - 1);
  rt::GridSetColumnCount(grid, cols);

  int shift = 1;
  if (two_rows) {
    const int e = split_column;
    // With 5 column labels and a split of 3, cols is 7: columns 1 to 3 and 4 to 5 form the groups,
    // while 0 and 6 span both header rows.
    rt::GridMerge(grid, 0, 0, 1, 0);
    rt::GridMerge(grid, 0, cols - 1, 1, cols - 1);
    rt::GridMerge(grid, 0, 1, 0, e);
    rt::GridMerge(grid, 0, e + 1, 0, cols - 2);
    rt::GridSetCellText(grid, 0, 1, "应发项目");
    rt::GridSetCellText(grid, 0, e + 1, "应扣项目");
    rt::GridSetRowCount(grid, rows + 1);
    HeaderLook(grid, 1, cols - 1);
    shift = 0;
  } else {
    rt::GridSetRowCount(grid, rows);
    HeaderLook(grid, 0, cols - 1);
  }
  const int row_count = rt::GridRowCount(grid);

  if (totals) {
    for (int c = 1; c < cols; ++c) {
      rt::GridSetColumnKind(grid, c, rt::kGridColumnNumber);
      rt::GridSetColumnDecimals(grid, c, 2);
      // With 3 row labels, grid rows 1 to 3 are summed into row 4, or 2 to 4 into row 5 under two
      // header rows.
      rt::GridSetColumnSum(grid, c, two_rows ? 2 : 1, row_count - 2, row_count - 1);
    }
  }

  for (int r = 1; r <= rows; ++r) {
    // The label row r = 1 lands on grid row 0, or on row 1 below the group captions when shift is
    // 0.
    const int g = r - shift;
    if (r == 1) {
      for (int c = 2; c <= cols; ++c) rt::GridSetCellText(grid, g, c - 1, column_names[c - 2]);
      continue;
    }
    const std::vector<std::string> cells = SplitFitted(data_rows[r - 2], cell_separator, cols - 1);
    rt::GridSetCellText(grid, g, 0, row_names[r - 2]);
    double total = 0;
    for (int c = 2; c <= cols; ++c) {
      rt::GridSetCellText(grid, g, c - 1, cells[c - 2]);
      // The last column is left out because the row's total replaces its cell below.
      if (totals && c < cols) total += rt::TextToNumber(cells[c - 2]);
    }
    if (totals) rt::GridSetCellText(grid, g, cols - 1, rt::NumberToText(total));
  }

  if (!title.empty()) {
    rt::GridSetTextColour(grid, 0, 0, row_count - 1, 0, kBlue);
    rt::GridSetTextColour(grid, 0, 0, 0, cols - 1, kBlue);
    rt::GridSetCellText(grid, 0, 0, title);
    rt::GridSetAlignment(grid, 0, 0, 0, 0, kCentre);
    rt::GridSetTextColour(grid, 0, 0, 0, 0, kRed);
    rt::GridSetFontStyle(grid, 0, 0, 0, 0, rt::kGridBold);
    rt::GridSetCellText(grid, row_count - 1, 0, "累计");
    rt::GridSetCellText(grid, 0, cols - 1, "合计");
    for (const auto& [row, column] : {std::pair{row_count - 1, 0}, std::pair{0, cols - 1}}) {
      rt::GridSetTextColour(grid, row, column, row, column, kRed);
      rt::GridSetAlignment(grid, row, column, row, column, kCentre);
    }
  }
  if (totals) rt::GridRecalculate(grid);
}

}  // namespace tarvin::dialogs
