#pragma once
// Window routines the goods windows share: a control placed at the right edge of a grid's
// columns, the maximise button that fills the work area and the skin picture after the shell's.
#include "core/skin_picture.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/control.h"
#include "runtime/grid/grid_types.h"
#include "runtime/win/win_types.h"

namespace tarvin {

// Moves the control's left edge to the grid window's left plus the widths of all the grid's
// columns (both in the same parent's client area); its top and size stay.
void AlignToGridRight(const rt::Control& grid_window, rt::GridHandle grid, rt::Control& control);

using dialogs::PickWindowSkin;
using dialogs::ReadWindowSkin;
using dialogs::ToggleMaximizeInWorkArea;

}  // namespace tarvin
