#pragma once
// Grid routines the goods windows share: clearing, default article codes, stock-limit colours,
// header style, stored column widths and the body of a grid as a matrix text. Each takes the grid
// it works on, so one routine serves every window. Rows and columns count from 0, row 0 being the
// first header row.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/grid/grid_types.h"

namespace tarvin {

// Empties every cell of rows 2 … last and columns 2 … last.
void ClearGridBody(rt::GridHandle grid);

// Default article codes of a matrix sheet: from row 2 down, one row per (row item i, column item j)
// in cell order (i outer, as the rows stand with the axes shown either way), an empty cell of
// `column` gets base + i + j ("G01", 2, 3 give "G0123"). Without swapped axes a cell of spaces
// counts as empty. A hidden row (a cell without a name, which the item does not have) gets none.
// Nothing happens when either count text reads 0.
// A code is a cell's only when no other cell has it: joined without separators, the codes of
// (1, 11) and (11, 1) are one, and base "G0" at (1, 11) gives what base "G01" gives at (1, 1). A
// code another cell of the sheet has (typed, or given earlier in the same pass) or that
// `held_elsewhere` says another goods item has is not given; its cell stays empty. Returns those
// codes, in cell order.
std::vector<std::string> FillDefaultCellCodes(
    rt::GridHandle grid, int column, std::string_view base, bool axes_swapped,
    std::string_view row_count_text, std::string_view column_count_text,
    const std::function<bool(std::string_view)>& held_elsewhere = {});
// The box that names the codes FillDefaultCellCodes did not give; empty when there are none.
std::string RefusedCellCodesText(const std::vector<std::string>& codes);

// Removes the column totals the stock views keep in columns 7 and 10, before they refill the grid.
void AdjustStockGridColumns(rt::GridHandle grid);

// Colours every row from 2 on by its value against its limits: above the upper limit teal, from
// the lower limit up black, below it maroon (an upper limit of 0 marks every positive value).
void MarkStockLimitRows(int upper_column, int lower_column, int value_column, rt::GridHandle grid);
inline constexpr std::uint32_t kAboveLimitColour = 0x808000;  // RGB(0, 128, 128)
inline constexpr std::uint32_t kBelowLimitColour = 0x000080;  // RGB(128, 0, 0)

// Gives rows 0 … header_rows − 1 and column 0 the header look, the header rows centred.
void FormatGridHeader(rt::GridHandle grid, int header_rows);

// Column widths kept in a settings file as a comma list, read with a default text; both lists are
// fitted to the grid's column count (extra items dropped, missing ones empty).
struct ColumnWidthLists {
  std::vector<std::string> stored;
  std::vector<std::string> defaults;
};
ColumnWidthLists ColumnWidthLoad(std::string_view settings_file, std::string_view section,
                                 std::string_view key, std::string_view default_text, rt::GridHandle grid);
// The widest column a stored width gives.
inline constexpr int kMaxColumnWidth = 32767;
// Sets column k's width to item k of the defaults (or of the stored widths), for every stored
// item; an empty or negative item gives 0, which hides the column, and one above kMaxColumnWidth
// gives that. Returns the number of columns set.
int ApplyColumnWidths(rt::GridHandle grid, const std::vector<std::string>& stored,
                      const std::vector<std::string>& defaults, bool use_defaults);

// The grid's body as a matrix text: rows 1 … last (2 … last when `skip_first_row`), columns 1 …
// last, with the trailing-space rules of JoinText2D and no totals.
std::string GridToMatrixText(rt::GridHandle grid, std::string_view row_separator,
                             std::string_view cell_separator, bool skip_first_row);

}  // namespace tarvin
