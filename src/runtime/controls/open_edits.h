#pragma once
// Run-time internal: an edit still open in a window (a grid cell being typed into) is ended as Enter
// ends it before a command runs. Tool buttons, hot keys and menus take no focus from the editor, so
// without this the command would read the cell without the text the operator sees.
#include <QWidget>

#include "runtime/win/win_types.h"

namespace rt {
class FormMenu;
}

namespace rt::controls {

// Ends the open edits under a top-level window; false when one refused its text (it said why).
using OpenEditEnder = bool (*)(QWidget* window);
// Set by the component that has such edits (the grid), when its first control is made.
void SetOpenEditEnder(OpenEditEnder ender);

// Ends the open edits in the window `source` sits in; false when the command must not run.
bool EndOpenEdits(HWND source);
// The form whose menu this is, 0 for a menu of no form.
HWND FormOfMenu(const FormMenu* menu);
// EndOpenEdits for the form a menu belongs to (or, for a menu of no form, `owner`'s window).
bool EndOpenEditsForMenu(const FormMenu* menu, HWND owner = 0);

}  // namespace rt::controls
