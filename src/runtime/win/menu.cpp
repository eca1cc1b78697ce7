// Menu objects, their item queries and the windows' system menus.
#include "runtime/win/menu.h"

#include <algorithm>
#include <cstring>

#include "runtime/handles/handle_table.h"
#include "runtime/text/gbk.h"
#include "runtime/win/menu_internal.h"
#include "runtime/win/window_internal.h"

namespace rt {
namespace win {

// Keeps menu objects behind handles and answers queries about their items. Calls that read or
// change one item go through FindItem, by position or by command, and work on the pointer it
// returns into the menu's item vector. Items name their sub-menus by handle, so destroying a menu
// follows those handles down. A window's system menu is an ordinary menu that GetSystemMenu builds
// on first request; RefreshSystemMenu later sets its item states from the window's own state.
HandleTable<Menu>& Menus() {
  static HandleTable<Menu> table(static_cast<std::uint8_t>(HandleTag::kMenu));
  return table;
}

// An item by position (MF_BYPOSITION) or by command, searching sub-menus for commands.
MenuItem* FindItem(HMENU handle, UINT item, UINT flags) {
  Menu* menu = Menus().Get(handle);
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  // The search is depth-first in item order, so a command inside an earlier sub-menu is found
  // before an item further down this menu with the same identifier. The pointer returned goes
  // stale once AppendMenuA makes the vector reallocate.
  for (MenuItem& entry : menu->items) {
    if (!(entry.flags & MF_POPUP) && !(entry.flags & MF_SEPARATOR) && entry.id == item) return &entry;
    if (entry.flags & MF_POPUP)
      if (MenuItem* inner = FindItem(entry.submenu, item, flags)) return inner;
  }
  return nullptr;
}

// The system menu's states follow the window's state, as the system sets them before it shows.
void RefreshSystemMenu(HMENU menu) {
  // A menu holds no link to its window, so the windows are searched for it; a menu that is no
  // window's system menu stays unchanged.
  for (HWND hwnd : AllWindows()) {
    WindowObject* window = FindRaw(hwnd);
    if (!window || window->system_menu != menu) continue;
    const bool zoomed = IsZoomed(hwnd), iconic = IsIconic(hwnd);
    const bool sizable = window->style & WS_THICKFRAME;
    // Passing 0 clears both MF_GRAYED and MF_DISABLED. For a maximised, sizable window with both
    // boxes, Restore and Minimize end up enabled while Move, Size and Maximize are grayed.
    EnableMenuItem(menu, SC_RESTORE, (zoomed || iconic) ? 0 : MF_GRAYED);
    EnableMenuItem(menu, SC_MOVE, zoomed ? MF_GRAYED : 0);
    EnableMenuItem(menu, SC_SIZE, (zoomed || iconic || !sizable) ? MF_GRAYED : 0);
    EnableMenuItem(menu, SC_MINIMIZE, (iconic || !(window->style & WS_MINIMIZEBOX)) ? MF_GRAYED : 0);
    EnableMenuItem(menu, SC_MAXIMIZE, (zoomed || !(window->style & WS_MAXIMIZEBOX)) ? MF_GRAYED : 0);
  }
}

}  // namespace win

using win::FindItem;
using win::Menus;

HMENU CreatePopupMenu() { return Menus().Add(std::make_unique<win::Menu>()); }

BOOL DestroyMenu(HMENU menu) {
  // The object leaves the table before its sub-menus are visited, so a handle met again, through a
  // shared sub-menu or a cycle, gives FALSE and the recursion ends.
  std::unique_ptr<win::Menu> object = Menus().Take(menu);
  if (!object) return FALSE;
  for (const win::MenuItem& item : object->items)
    if (item.flags & MF_POPUP) DestroyMenu(item.submenu);
  return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, std::uint32_t id_or_submenu, const char* text) {
  win::Menu* object = Menus().Get(menu);
  if (!object) return FALSE;
  if ((flags & MF_POPUP) && !Menus().Contains(id_or_submenu)) return FALSE;
  win::MenuItem item;
  item.flags = flags & ~MF_BYPOSITION;
  // A sub-menu item keeps id 0 and a command keeps submenu 0; GetMenuItemInfoA hands both out as
  // they are.
  if (flags & MF_POPUP)
    item.submenu = id_or_submenu;
  else
    item.id = id_or_submenu;
  if (!(flags & MF_SEPARATOR) && text) item.text = text;
  object->items.push_back(item);
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  win::MenuItem* entry = FindItem(menu, item, flags);
  if (!entry) return static_cast<DWORD>(-1);
  const DWORD previous = entry->flags & MF_CHECKED;
  // Just the check bit is replaced: flags MF_CHECKED | MF_GRAYED with 0 passed become MF_GRAYED,
  // and MF_CHECKED is returned.
  entry->flags = (entry->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  win::MenuItem* entry = FindItem(menu, item, flags);
  if (!entry) return -1;
  const BOOL previous = static_cast<BOOL>(entry->flags & (MF_GRAYED | MF_DISABLED));
  entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

int GetMenuItemCount(HMENU menu) {
  win::Menu* object = Menus().Get(menu);
  return object ? static_cast<int>(object->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  if (position < 0) return static_cast<UINT>(-1);
  win::MenuItem* entry = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (!entry || (entry->flags & MF_POPUP)) return static_cast<UINT>(-1);
  return entry->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  win::MenuItem* entry = FindItem(menu, item, flags);
  if (!entry) return static_cast<UINT>(-1);
  const UINT state = entry->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_OWNERDRAW |
                                     MF_SEPARATOR | MF_DEFAULT);
  // The count sits above the low byte: a sub-menu of 3 items gives 0x300, and with MF_POPUP (0x10)
  // the result is 0x310.
  if (entry->flags & MF_POPUP) return state | (static_cast<UINT>(GetMenuItemCount(entry->submenu)) << 8);
  return state;
}

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int max_count, UINT flags) {
  win::MenuItem* entry = FindItem(menu, item, flags);
  if (!entry) return 0;
  // Without a usable buffer the answer is the full text length in bytes, terminator not counted.
  if (!buffer || max_count <= 0) return static_cast<int>(entry->text.size());
  // One byte is kept back for the terminator, so max_count 1 leaves a limit of 0.
  const std::string text = CutGbk(entry->text, static_cast<std::size_t>(max_count - 1));
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  return static_cast<int>(text.size());
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position, MENUITEMINFOA* info) {
  win::MenuItem* entry = FindItem(menu, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!entry || !info) return FALSE;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = entry->checked_bitmap;
    info->hbmpUnchecked = entry->unchecked_bitmap;
  }
  if (info->fMask & MIIM_ID) info->wID = entry->id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = entry->submenu;
  if (info->fMask & MIIM_STATE)
    info->fState = entry->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) {
    info->fType = entry->flags & (MF_SEPARATOR | MF_OWNERDRAW);
    if (info->dwTypeData && info->cch > 0) {
      const std::string text = CutGbk(entry->text, info->cch - 1);
      std::memcpy(info->dwTypeData, text.data(), text.size());
      info->dwTypeData[text.size()] = 0;
    }
    // On entry cch is the buffer size, on return the full text length even if the copy was cut, so
    // a caller can ask with a null dwTypeData first and then supply cch + 1 bytes.
    info->cch = static_cast<UINT>(entry->text.size());
  }
  return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL /*revert*/) {
  win::WindowObject* window = win::FindRaw(hwnd);
  if (!window) return 0;
  // Built once and kept on the window, so later calls return the same handle and changes made to
  // its items persist.
  if (!window->system_menu) {
    const HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "还原(&R)");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "移动(&M)");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "大小(&S)");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "最小化(&N)");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "最大化(&X)");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, "关闭(&C)\tAlt+F4");
    window->system_menu = menu;
  }
  return window->system_menu;
}

}  // namespace rt
