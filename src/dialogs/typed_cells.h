#pragma once
// Figures typed into grid cells, read strictly (core/typed_figure.h) before a window writes them:
// the first cell that does not read is named with its column and the window puts the cursor on
// it; only when every cell reads are the cells rewritten as the numbers they read as, so "1,200"
// shows and is stored as 1200, never as the 1 a stored-text reader makes of it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/typed_figure.h"
#include "runtime/grid/grid_types.h"

namespace tarvin::dialogs {

// A column of typed figures: its kind, the label a refusal names and what a blank cell stands for
// (none: a blank is refused).
struct FigureColumn {
  int column = 0;
  FigureKind kind = FigureKind::kAmount;
  std::string label;
  std::optional<double> if_blank;
  // A figure below zero is refused (a discount, a quantity per kit): ReadTypedFigureNotNegative.
  bool not_negative = false;
};

// A cell that did not read, with the message the window shows ("提成比例：比率格式错误，…").
struct CellRefusal {
  int row = -1;
  int column = -1;
  std::string message;
};

// Reads the cells of rows `first_row` to the last, in `columns`, row by row; `applies` (when
// given) leaves out the cells it says no to. The first cell refused, or none; with none, every
// non-blank cell read now holds its number as the run time writes it.
std::optional<CellRefusal> ReadFigureCells(rt::GridHandle grid, int first_row,
                                           const std::vector<FigureColumn>& columns,
                                           const std::function<bool(int row, int column)>& applies = {});

// The cursor on the refused cell and the focus in its grid (a grid control's handle), so the
// operator types it again there.
void FocusRefusedCell(rt::GridHandle grid, const CellRefusal& refusal);

}  // namespace tarvin::dialogs
