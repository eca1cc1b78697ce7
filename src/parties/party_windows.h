#pragma once
// What the sub-application's windows share beyond the grid routines: the fixed modal dialog's
// form, and the column-width cycle of the list windows (a hand drag noted, the list written at
// close).
#include <string_view>

#include "parties/party_grid.h"
#include "runtime/controls/form.h"

namespace tarvin {

// A fixed-size form without minimise and maximise buttons, owned by `owner`.
rt::FormOptions FixedDialogOptions(int width, int height, rt::HWND owner);

// The operator's column widths: a drag sets the column's item and marks the list changed; at close
// a changed list is written to [section] 设置列宽 of the settings file.
struct ColumnWidthCycle {
  WidthList current;
  WidthList defaults;
  bool changed = false;

  void Dragged(int column, int width);
  void SaveIfChanged(std::string_view settings_file, std::string_view section) const;
};

}  // namespace tarvin
