#pragma once
// Ending a program run at its first window (--quit-after-start): the window closes itself once the
// program is idle with it on screen.
#include "runtime/gdi/types.h"

namespace rt {

// Closes the window (WM_CLOSE) at the first idle moment at which it shows and takes input, so not
// while a box of its own is open over it; nothing once the window is gone.
void CloseWhenIdle(HWND hwnd);

}  // namespace rt
