#pragma once
// Run-time internal: menu objects behind HMENU handles.
#include <string>
#include <vector>

#include "runtime/handles/handle_table.h"
#include "runtime/win/win_types.h"

namespace rt::win {

struct MenuItem {
  UINT flags = 0;  // MF_* type and state bits
  UINT id = 0;
  HMENU submenu = 0;
  std::string text;  // GBK, "label\taccelerator"
  HBITMAP checked_bitmap = 0;
  HBITMAP unchecked_bitmap = 0;
};

struct Menu {
  std::vector<MenuItem> items;
};

HandleTable<Menu>& Menus();
MenuItem* FindItem(HMENU menu, UINT item, UINT flags);
void RefreshSystemMenu(HMENU menu);

}  // namespace rt::win
