#pragma once
// Skinned popup menus and the module state that the menu-window hosts of one library instance
// share. While a menu-window host is attached, a thread hook subclasses every popup-menu window
// ("#32768") the thread makes; at its first WM_SIZE the window becomes layered and shows a picture
// the library paints once in two looks (normal and selected) side by side on one sheet, so a
// change of selection only copies the item's rectangle. The run of the menu stays with the window
// layer. System menus of the instance's own windows are handed back to the system.
#include <cstdint>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/win/win_types.h"

namespace tarvin::ui {

class UiLibraryInstance;

struct MenuWindowRecord {
  rt::HWND menu_window = 0;
  rt::HMENU menu = 0;
  // Buffer 0: the sheet (normal look left, selected look right); buffer 1: the shown image.
  rt::HDC dcs[2] = {0, 0};
  rt::HBITMAP bitmaps[2] = {0, 0};
  rt::HBITMAP previous[2] = {0, 0};
  rt::GpGraphics graphics[2] = {0, 0};
  int image_width = 0;
  int image_height = 0;
  int selected_item = -1;
};

// The module variables of an instance's menu-window hosts: the fade-in alpha and the
// leave-tracking flag they share, the popup-menu hook and the skinned menu windows. Made by the
// owner of the instance and handed to each MenuWindowHost; it must outlive them.
class MenuHostModule {
 public:
  explicit MenuHostModule(UiLibraryInstance& ui);
  ~MenuHostModule();
  MenuHostModule(const MenuHostModule&) = delete;
  MenuHostModule& operator=(const MenuHostModule&) = delete;

  // Installs the thread hook unless one is installed.
  void InstallHook();
  // Removes the hook when the instance's window list holds exactly one record (the window being
  // detached).
  void RemoveHookForLastWindow();

  UiLibraryInstance& ui() const { return *ui_; }
  std::int32_t fade_alpha = 0;
  std::int32_t leave_tracking = 0;
  rt::HHOOK hook = 0;
  std::vector<MenuWindowRecord> menu_windows;

 private:
  rt::LRESULT HookProc(int code, rt::WPARAM wparam, rt::LPARAM lparam);
  rt::LRESULT MenuWindowProc(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam);
  // Position in menu_windows, -1 when the window has no record.
  int FindMenuWindow(rt::HWND window) const;
  void PaintMenuWindow(int position, const rt::RECT& window_rect);
  void SkinOnSize(rt::HWND window, rt::HMENU menu);
  void ShowSelection(MenuWindowRecord& record, int item);
  // Width added to the image and to every item rectangle (older systems drew menus narrower).
  int WidthAllowance() const;

  UiLibraryInstance* ui_;
  rt::WNDPROC menu_procedure_ = 0;
};

}  // namespace tarvin::ui
