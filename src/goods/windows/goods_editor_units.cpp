// The goods editor's units of measure and its two value pickers.
#include <algorithm>

#include "goods/category_path.h"
#include "goods/goods_texts.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "runtime/grid/grid.h"

namespace tarvin {

// Row 0 is the heading, so units start at row 1. Rows with blank cells are returned too: an empty
// result means the grid has no unit rows, not that the names are filled in.
std::vector<UnitOfMeasure> GoodsEditor::UnitRows() const {
  const rt::GridHandle grid = 计量明细表.Grid();
  std::vector<UnitOfMeasure> rows;
  for (int r = 1; r < rt::GridRowCount(grid); ++r)
    rows.push_back({rt::GridCellText(grid, r, 0), rt::GridCellText(grid, r, 1)});
  return rows;
}

// Replaces whatever the grid held. An item with one part sets just the name cell, and parts after
// the second are dropped.
void GoodsEditor::LoadUnitsGrid(std::string_view text) {
  const rt::GridHandle grid = 计量明细表.Grid();
  rt::GridSetRowCount(grid, 1);
  for (const std::string& item : SplitPieces(text, kUnitsItemSeparator)) {
    const int row = rt::GridAppendRow(grid);
    const std::vector<std::string> parts = SplitPieces(item, kUnitsPartSeparator);
    for (std::size_t c = 0; c < parts.size() && c < 2; ++c)
      rt::GridSetCellText(grid, row, static_cast<int>(c), parts[c]);
  }
}

void GoodsEditor::AddUnitRow() {
  const rt::GridHandle grid = 计量明细表.Grid();
  // The cursor has to be in column 0 of the new row first, or ShowUnitPicker returns without
  // showing anything.
  rt::GridMoveCursor(grid, rt::GridAppendRow(grid), 0);
  ShowUnitPicker();
}

void GoodsEditor::DeleteUnitRow() {
  const rt::GridHandle grid = 计量明细表.Grid();
  const int row = rt::GridCursorRow(grid);
  // The heading row must never be deleted.
  if (row >= 1 && row < rt::GridRowCount(grid)) rt::GridDeleteRow(grid, row);
}

void GoodsEditor::ShowUnitPicker() {
  const rt::GridHandle grid = 计量明细表.Grid();
  const int row = rt::GridCursorRow(grid);
  if (row < 1 || rt::GridCursorColumn(grid) != 0) return;
  // Beside the left panel, level with the units, so the boxes under the units stay in view; a form
  // narrowed to its left panel has no room there and takes it under the cursor row.
  const int beside = 基本参数设置.Left() + 基本参数设置.Width() + 2;
  if (beside + 图片框1.Width() <= form.ClientWidth()) {
    图片框1.Move(beside, 基本参数设置.Top() + 计量明细表.Top());
  } else {
    // Row r's lower edge is r + 1 row heights below the grid's top: row 2 at height 20 gives 60.
    // This counts every row as tall as the heading.
    const int top = 计量明细表.Top() + 基本参数设置.Top() + (row + 1) * rt::GridRowHeight(grid, 0);
    图片框1.Move(unit_picker_left_, std::min(top, unit_picker_lowest_top_));
  }
  图片框1.SetVisible(true);
  图片框1.BringToFront();
}

void GoodsEditor::ChooseUnitName() {
  const int item = 树型框2.Selection();
  // A node with children is a group, not a unit: choosing it leaves the picker open.
  if (item < 0 || 树型框2.HasChildren(item)) return;
  const rt::GridHandle grid = 计量明细表.Grid();
  const int row = rt::GridCursorRow(grid);
  // Without a unit row under the cursor the choice is dropped, yet the picker still closes.
  if (row >= 1 && row < rt::GridRowCount(grid)) rt::GridSetCellText(grid, row, 0, 树型框2.Title(item));
  图片框1.SetVisible(false);
}

void GoodsEditor::ChooseNamePart() {
  const int item = 树型框1.Selection();
  if (item < 0 || 树型框1.HasChildren(item)) return;
  // Overwrites any name already typed.
  名称框.SetText(树型框1.Title(item) + LastPathTitle(navigator_.CurrentCategoryPath()));
  图片框2.SetVisible(false);
}

}  // namespace tarvin
