/*
 * Works directly on the cells, colours and widths of a grid the caller passes in and keeps nothing
 * between calls, so the cell texts are the only data: limits and values are parsed from them each
 * time. Two pairs of routines hand results on. The codes refused while filling a sheet go into the
 * message text, and the width lists read from the settings file are what the width setter takes,
 * the loaded list fixing how many columns it sets.
 */
#include "goods/goods_grid_helpers.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/cell_key.h"
#include "goods/goods_texts.h"
#include "goods/matrix_text.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/grid/grid_formulas.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

double CellNumber(rt::GridHandle grid, int row, int column) {
  return rt::TextToNumber(rt::GridCellText(grid, row, column));
}

}  // namespace

void ClearGridBody(rt::GridHandle grid) {
  const int rows = rt::GridRowCount(grid);
  const int columns = rt::GridColumnCount(grid);
  for (int row = 2; row < rows; ++row)
    for (int column = 2; column < columns; ++column) rt::GridSetCellText(grid, row, column, "");
}

std::vector<std::string> FillDefaultCellCodes(rt::GridHandle grid, int column, std::string_view base,
                                              bool axes_swapped, std::string_view row_count_text,
                                              std::string_view column_count_text,
                                              const std::function<bool(std::string_view)>& held_elsewhere) {
  std::vector<std::string> refused;
  // Both counts are cut to whole numbers below. A fraction such as 0.5 passes the zero test but
  // becomes 0, so the loops give no code.
  const double row_items = rt::TextToNumber(row_count_text);
  const double column_items = rt::TextToNumber(column_count_text);
  if (std::abs(row_items) <= 1e-7 || std::abs(column_items) <= 1e-7) return refused;
  const int cells = static_cast<int>(row_items) * static_cast<int>(column_items);
  // A scan compares the codes trimmed of spaces, so the sheet's codes are kept so.
  std::set<std::string> taken;
  // Every code in the sheet is collected before any is given, so one typed in a lower row also
  // blocks the rows above it. Hidden rows are included here.
  for (int row = 2; row < 2 + cells; ++row) {
    const std::string code = rt::Trim(rt::GridCellText(grid, row, column));
    if (!code.empty()) taken.insert(code);
  }
  // The rows stand in cell order whichever way the axes are shown, so each row takes its own
  // cell's code: walked the other way, a row would take the code another session gave its
  // neighbour, and a sale scanning it would find the wrong cell.
  int row = 2;
  for (int i = 1; i <= static_cast<int>(row_items); ++i) {
    // The row advances in the loop header, so each `continue` still moves on to the next cell's
    // row. With 2 by 3 items, (1, 1) is row 2 and (2, 1) is row 5.
    for (int j = 1; j <= static_cast<int>(column_items); ++j, ++row) {
      // A hidden row is a cell the item does not have: a code there would sell it without a size.
      if (rt::GridRowHeight(grid, row) == 0) continue;
      const std::string text = rt::GridCellText(grid, row, column);
      const bool empty = axes_swapped ? text.empty() : rt::ReplaceAll(text, " ", "").empty();
      if (!empty) continue;
      std::string code = CellLineCode(base, i, j);
      // The sheet is checked first, so `held_elsewhere` is asked only about codes that are still
      // free here.
      if (taken.contains(code) || (held_elsewhere && held_elsewhere(code))) {
        refused.push_back(std::move(code));
        continue;
      }
      rt::GridSetCellText(grid, row, column, code);
      taken.insert(std::move(code));
    }
  }
  return refused;
}

// Names at most ten codes, then gives the total and not the remainder: 12 codes show ten and
// "等12个".
std::string RefusedCellCodesText(const std::vector<std::string>& codes) {
  if (codes.empty()) return {};
  constexpr std::size_t kNamed = 10;
  std::string named;
  for (std::size_t i = 0; i < std::min(codes.size(), kNamed); ++i) named += (i > 0 ? "、" : "") + codes[i];
  if (codes.size() > kNamed) named += "等" + std::to_string(codes.size()) + "个";
  return "货号" + named + "已有其他单元使用，没有生成";
}

void AdjustStockGridColumns(rt::GridHandle grid) {
  rt::GridRemoveColumnSum(grid, 7);
  rt::GridRemoveColumnSum(grid, 10);
}

// The upper limit is tested first, and both tests allow 1e-7 for rounding. With limits 10 and 3, a
// value of 11 is above, 10 and 3 are within, and 2 is below.
void MarkStockLimitRows(int upper_column, int lower_column, int value_column, rt::GridHandle grid) {
  const int rows = rt::GridRowCount(grid);
  const int last_column = rt::GridColumnCount(grid) - 1;
  for (int row = 2; row < rows; ++row) {
    const double value = CellNumber(grid, row, value_column);
    const double upper = CellNumber(grid, row, upper_column);
    const double lower = CellNumber(grid, row, lower_column);
    std::uint32_t colour = kBelowLimitColour;
    if (value - upper > 1e-7) {
      colour = kAboveLimitColour;
    } else if (value - lower >= -1e-7) {
      colour = 0;
    }
    // Rows within their limits are coloured too, which clears a colour left by an earlier marking.
    rt::GridSetTextColour(grid, row, 0, row, last_column, colour);
  }
}

void FormatGridHeader(rt::GridHandle grid, int header_rows) {
  const int last_row = rt::GridRowCount(grid) - 1;
  const int last_column = rt::GridColumnCount(grid) - 1;
  const std::uint32_t header = rt::GridColourOf(grid, rt::GridColour::kHeader);
  // Without header rows the range would end at row -1, so only column 0 is coloured.
  if (header_rows > 0) {
    rt::GridSetBackColour(grid, 0, 0, header_rows - 1, last_column, header);
    rt::GridSetAlignment(grid, 0, 0, header_rows - 1, last_column, 2);
  }
  rt::GridSetBackColour(grid, 0, 0, last_row, 0, header);
}

ColumnWidthLists ColumnWidthLoad(std::string_view settings_file, std::string_view section,
                                 std::string_view key, std::string_view default_text, rt::GridHandle grid) {
  const std::size_t columns = static_cast<std::size_t>(std::max(rt::GridColumnCount(grid), 0));
  ColumnWidthLists lists{SplitPieces(rt::ReadIniItem(settings_file, section, key, default_text), ","),
                         SplitPieces(default_text, ",")};
  // Makes both lists one item per column: "60,80" on a three-column grid becomes "60", "80" and an
  // empty text.
  lists.stored.resize(columns);
  lists.defaults.resize(columns);
  return lists;
}

int ApplyColumnWidths(rt::GridHandle grid, const std::vector<std::string>& stored,
                      const std::vector<std::string>& defaults, bool use_defaults) {
  const std::vector<std::string>& widths = use_defaults ? defaults : stored;
  // The stored list sets the count even when the defaults are used; a column past the end of a
  // shorter default list gets width 0.
  for (std::size_t k = 0; k < stored.size(); ++k) {
    // A settings file is text anyone can edit: a width is read within what a column can be.
    const int width = k < widths.size() ? std::clamp(rt::TextToInt(widths[k]), 0, kMaxColumnWidth) : 0;
    rt::GridSetColumnWidth(grid, static_cast<int>(k), width);
  }
  return static_cast<int>(stored.size());
}

std::string GridToMatrixText(rt::GridHandle grid, std::string_view row_separator,
                             std::string_view cell_separator, bool skip_first_row) {
  TextGrid cells;
  const int columns = rt::GridColumnCount(grid);
  // Row 0 and column 0 are left out as headers; a grid with no rows below them passes an empty
  // matrix to the join.
  for (int row = skip_first_row ? 2 : 1; row < rt::GridRowCount(grid); ++row) {
    std::vector<std::string>& texts = cells.emplace_back();
    for (int column = 1; column < columns; ++column) texts.push_back(rt::GridCellText(grid, row, column));
  }
  return JoinText2D(cells, row_separator, cell_separator);
}

}  // namespace tarvin
