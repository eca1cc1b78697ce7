#pragma once
// Window routines the goods windows share: a control placed at the right edge of a grid's
// columns, and the maximise button that fills the work area.
#include <string>
#include <string_view>

#include "dialogs/window_routines.h"
#include "runtime/controls/control.h"
#include "runtime/grid/grid_types.h"
#include "runtime/win/win_types.h"

namespace tarvin {

// Moves the control's left edge to the grid window's left plus the widths of all the grid's
// columns (both in the same parent's client area); its top and size stay.
void AlignToGridRight(const rt::Control& grid_window, rt::GridHandle grid, rt::Control& control);

using dialogs::ToggleMaximizeInWorkArea;

// The skin picture after the one the shell shows: program folder\skin\bk\<n + 1>.jpg with n the
// number under skin\bl.ini [底图路径] 记录 (default 2), 6 becoming 1.
std::string NextSkinPicturePath(std::string_view program_folder);

}  // namespace tarvin
