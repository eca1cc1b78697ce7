#pragma once
// Window-scoped hot keys. A key registered for an owner window acts only while the keyboard
// focus is in that window (in any of its child windows, a grid's cell editor or a dropped list
// included); it never reaches the program from another window and never grabs the keyboard of
// the desktop, so two windows may hold the same key.
//
// A press of a held key is consumed before the focused window sees it (no key-down, no
// character, and its key-up is consumed too) and posted to the target window as WM_HOTKEY
// (wParam: the id; lParam: modifiers in the low word, virtual key in the high word), so it
// arrives on the UI thread once the key handling is over. A run-time control raises its
// Event::kHotKey for it. A key held down fires once; its auto-repeats are consumed. While the
// owner's form is busy the key is consumed without firing, as the form's other input is.
//
// Keys are the window layer's virtual-key codes, matched through the layer's own key table; the
// modifiers (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN) must match exactly, except that a
// modifier key registered as the key itself (VK_SHIFT, VK_CONTROL, VK_MENU) ignores its own
// modifier. When the owner and one of its parent windows both hold a key, the owner nearest the
// focus gets it.
#include "runtime/win/win_types.h"

namespace rt {

// Registers the key for `owner`, reported to `target`. Returns the id (above 0, never reused),
// or 0 when the owner already holds that key with those modifiers, a window is stale, the
// modifiers hold other bits or the key code is outside 1..254.
int RegisterHotKey(HWND owner, HWND target, UINT modifiers, UINT vk);
// Releases the registration `id` of `owner`. TRUE when it was held; an unknown id, one of
// another owner or one already released is FALSE and changes nothing. A registration ends by
// itself when its owner or its target is destroyed.
BOOL UnregisterHotKey(HWND owner, int id);

}  // namespace rt
