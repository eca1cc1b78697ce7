/*
 * Checks typed figures over a range of grid rows in two passes. The first reads every cell and
 * stops at the first refusal; the second rewrites the cells as plain numbers. A refusal therefore
 * leaves the grid as typed, and FocusRefusedCell can take the operator to the cell.
 */
#include "dialogs/typed_cells.h"

#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"
#include "runtime/win/window.h"

namespace tarvin::dialogs {

std::optional<CellRefusal> ReadFigureCells(rt::GridHandle grid, int first_row,
                                           const std::vector<FigureColumn>& columns,
                                           const std::function<bool(int row, int column)>& applies) {
  struct ReadCell {
    int row;
    int column;
    double value;
  };
  std::vector<ReadCell> read;
  const int rows = rt::GridRowCount(grid);
  for (int row = first_row; row < rows; ++row) {
    for (const FigureColumn& c : columns) {
      // Without `applies`, every cell of the given columns is read.
      if (applies && !applies(row, c.column)) continue;
      const std::string text = rt::GridCellText(grid, row, c.column);
      const TypedFigure figure = c.not_negative ? ReadTypedFigureNotNegative(text, c.kind, c.if_blank)
                                                : ReadTypedFigure(text, c.kind, c.if_blank);
      if (!figure) return CellRefusal{row, c.column, TypedFigureRefusal(c.label, figure)};
      // A blank cell stays blank: what it stands for is the reader's to say.
      if (!ReadTypedFigure(text, c.kind)) continue;
      read.push_back({row, c.column, *figure});
    }
  }
  for (const ReadCell& cell : read) {
    const std::string number = rt::NumberToText(cell.value);
    if (rt::GridCellText(grid, cell.row, cell.column) != number)
      rt::GridSetCellText(grid, cell.row, cell.column, number);
  }
  return std::nullopt;
}

void FocusRefusedCell(rt::GridHandle grid, const CellRefusal& refusal) {
  rt::GridMoveCursor(grid, refusal.row, refusal.column);
  rt::SetFocus(grid);
}

}  // namespace tarvin::dialogs
