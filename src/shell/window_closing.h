#pragma once
// Closing the other windows before the operator or the data changes under them: a re-login, and
// the data tools that replace the whole data set (handed to the admin module).
#include "runtime/win/win_types.h"

namespace tarvin {

// Asks every shown top-level window but `main` and `keep` (and tooltips and menus) to close, as
// its own close button would. False as soon as one stays open (its work not saved, say).
bool CloseOtherWindows(rt::HWND main, rt::HWND keep);

}  // namespace tarvin
