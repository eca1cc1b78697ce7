#pragma once
// Popup menus. A menu is a list of items (text with an optional Tab and accelerator text, command
// identifier or sub-menu, state flags). TrackPopupMenu shows it in a popup-menu window of class
// "#32768" that is an ordinary window of this layer: a WH_CALLWNDPROC hook sees its WM_CREATE and
// may subclass it, it answers MN_GETHMENU, reports selection changes with MN_SELECTITEM
// (wParam = item position or -1) and gets WM_SIZE once it has its size, so a subclass can make it
// layered and draw it. The run of the menu (mouse, keys, sub-menus) stays with this layer.
#include <string>

#include "runtime/gdi/types.h"
#include "runtime/win/win_types.h"

namespace rt {

HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus; FALSE for an unknown handle.
BOOL DestroyMenu(HMENU menu);
// Appends an item: MF_STRING (text, identifier), MF_SEPARATOR, MF_POPUP (identifier = the
// sub-menu's handle), with MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT, MF_OWNERDRAW.
BOOL AppendMenuA(HMENU menu, UINT flags, std::uint32_t id_or_submenu, const char* text);
// Changes MF_CHECKED of an item (by command or MF_BYPOSITION); the previous state, -1 if none.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Changes MF_GRAYED / MF_DISABLED of an item; the previous state, -1 if none.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);

int GetMenuItemCount(HMENU menu);  // -1 for an unknown menu
// The command identifier; -1 (0xFFFFFFFF) for an item that opens a sub-menu or a bad position.
UINT GetMenuItemID(HMENU menu, int position);
// The state flags; for a sub-menu item the high byte holds its item count. -1 when absent.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item text (GBK, Tab and accelerator included); the byte count copied.
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position, MENUITEMINFOA* info);
// The screen rectangle of an item of a menu that is showing; FALSE when it is not showing.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect);

// Shows the menu at (x, y) (screen) and runs it until an item is chosen or the menu is cancelled.
// With TPM_RETURNCMD the result is the chosen command (0 when none); otherwise the choice is
// posted to `owner` as WM_COMMAND and the result is TRUE when an item was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// Cancels the menu that is running, if any.
BOOL EndMenu();

}  // namespace rt
