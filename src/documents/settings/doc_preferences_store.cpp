/*
 * Gives the settings pages their shared steps around a save: checking list items, moving name and
 * value pairs into and out of a grid, and reporting the outcome. SetUpPairGrid shapes the grid,
 * FillPairGrid writes rows from two parallel vectors, and ReadPairGrid returns them as two vectors
 * of equal length. The functions keep no state between calls; only CaptionLabels owns anything,
 * namely its labels.
 */
#include "documents/settings/doc_preferences_store.h"

#include "core/composed_text.h"
#include "goods/goods_texts.h"
#include "runtime/controls/dialogs.h"
#include "runtime/grid/grid.h"
#include "runtime/text/text.h"

namespace tarvin {

bool SaveAndReport(SettingsChange& change, std::string_view done, int done_icon, std::string_view title,
                   rt::HWND owner) {
  // The reason is asked for only after a failed commit, and the caller gets false so that it can
  // tell the page was not written.
  if (!change.Commit()) {
    rt::StandardMessageBox(change.Reason(), rt::kBoxOk | rt::kBoxCritical, title, owner);
    return false;
  }
  if (!done.empty()) rt::StandardMessageBox(done, rt::kBoxOk | done_icon, title, owner);
  return true;
}

bool ItemsFreeOf(std::string_view separator, std::initializer_list<const std::vector<std::string>*> lists,
                 rt::HWND owner) {
  for (const std::vector<std::string>* items : lists) {
    for (const std::string& item : *items) {
      // An empty result means the item is free of the separator; the first item that holds it ends
      // the check, so one message appears at most.
      if (SeparatorIn(item, {separator}).empty()) continue;
      rt::StandardMessageBox(SeparatorRefusal(item, separator), rt::kBoxOk | rt::kBoxCritical, "提示", owner);
      return false;
    }
  }
  return true;
}

void SetUpPairGrid(rt::GridHandle grid, int name_width, int value_width) {
  rt::GridSetFixedColumns(grid, 0);
  rt::GridSetColumnCount(grid, 2);
  rt::GridSetColumnWidth(grid, 0, name_width);
  rt::GridSetColumnWidth(grid, 1, value_width);
  rt::GridSetEditable(grid, true);
}

void FillPairGrid(rt::GridHandle grid, std::string_view name_title, std::string_view value_title,
                  const std::vector<std::string>& names, const std::vector<std::string>& values) {
  // Row 0 is the title, so three names need four rows and names[0] lands in row 1. Values beyond
  // the last name are dropped.
  rt::GridSetRowCount(grid, static_cast<int>(names.size()) + 1);
  rt::GridSetCellText(grid, 0, 0, name_title);
  rt::GridSetCellText(grid, 0, 1, value_title);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    rt::GridSetCellText(grid, row, 0, names[i]);
    rt::GridSetCellText(grid, row, 1, i < values.size() ? values[i] : std::string());
  }
}

PairColumns ReadPairGrid(rt::GridHandle grid) {
  PairColumns columns;
  for (int row = 1; row < rt::GridRowCount(grid); ++row) {
    columns.names.push_back(rt::GridCellText(grid, row, 0));
    columns.values.push_back(rt::GridCellText(grid, row, 1));
  }
  return columns;
}

void CaptionLabels::Add(rt::HWND parent, int x, int y, int width, std::string_view text) {
  // Each label is allocated on its own, so its address stays the same when the vector grows.
  labels_.push_back(std::make_unique<rt::Label>());
  labels_.back()->Create(parent, "", x, y, width, 20, text);
}

}  // namespace tarvin
