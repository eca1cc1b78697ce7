#pragma once
// Lays a grid out as a labelled matrix: a corner title, a row of column labels, a column of row
// labels, the body cells from a matrix text (rows split at the row separator, cells at the cell
// separator), a last column "合计" and a last row "累计". In totals mode (2) every data column
// becomes numeric with two decimals, each data row gets its total in the last column and the grid
// sums each column into the last row. With the two-level flag a first header row groups the
// columns into "应发项目" (1 … split column) and "应扣项目".
//
// With n row labels and m column labels the grid gets m + 2 columns and n + 2 rows (n + 3 with
// the two-level header). Missing rows and cells of the data come out empty, surplus ones are
// dropped. It sets no widths and no fixed rows, checks nothing and reports nothing; a missing
// grid is left alone. Without a title the column-label row's total cell stays empty.
#include <string_view>

#include "runtime/grid/grid_types.h"
#include "runtime/win/win_types.h"

namespace tarvin::dialogs {

inline constexpr int kHeaderPlain = 1;
inline constexpr int kHeaderTotals = 2;

void BuildGridHeader(rt::HWND window, rt::GridHandle grid, std::string_view data, std::string_view title,
                     int mode, std::string_view row_separator, std::string_view cell_separator,
                     std::string_view row_labels, std::string_view column_labels,
                     std::string_view list_separator, int two_level, int split_column);

}  // namespace tarvin::dialogs
