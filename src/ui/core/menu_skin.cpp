/*
 * Takes over the popup menus of a thread and shows pictures drawn here in their place. The hook
 * swaps a new menu window's procedure and keeps the earlier one in a window property, from which
 * MenuWindowProc reads it for each message. The first size message leads through SkinOnSize to
 * PaintMenuWindow, which draws the sheet; later selection messages only copy parts of it. The
 * records in `menu_windows` tie these steps together and own the buffers until the menu window is
 * destroyed.
 */
#include "ui/core/menu_skin.h"

#include <cstring>
#include <string>

#include "runtime/gdi/gdi.h"
#include "runtime/win/menu.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/composition.h"
#include "ui/core/drawing.h"
#include "ui/core/gdip_image.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_support.h"

namespace tarvin::ui {

namespace {

// The property under this name holds the earlier window procedure.
constexpr char kMenuProperty[] = "menu_pro";
constexpr rt::COLORREF kSkinWhite = 0xFFFFFF;
constexpr rt::COLORREF kSkinBlack = 0x000000;
constexpr rt::COLORREF kGrey = 0x606060;
constexpr rt::COLORREF kSilver = 0xC0C0C0;
// These colours are 0x00BBGGRR, so this one is red 0, green 96, blue 192.
constexpr rt::COLORREF kBlue = 0xC06000;

std::string GetWindowClassName(rt::HWND window) {
  char buffer[128] = {};
  // When the call fails the result is an empty name, which matches no class the hook looks for.
  const int n = rt::GetClassNameA(window, buffer, 127);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The four points scale with the box. For a 9 by 9 box at the origin they are (0, 2.5), (3.5,
// 4.8), (10, -1) and (3.5, 7), so the long arm sticks out one pixel at the top right.
void DrawCheckMark(rt::GpGraphics graphics, const rt::RectF& r, rt::ARGB colour) {
  FillAndOutlinePolygon(graphics,
                        {{r.x, r.y + r.height / 2 - 2},
                         {r.x + r.width / 2 - 1, r.y + r.height / 2 + 0.3f},
                         {r.x + r.width + 1, r.y - 1},
                         {r.x + r.width / 2 - 1, r.y + r.height - 2}},
                        colour);
}

// Keeps the image at its own size; a 20 pixel wide image in a 16 pixel box starts 2 pixels left of
// the box.
void DrawImageCentred(rt::GpGraphics graphics, rt::GpImage image, const rt::RectF& r) {
  rt::UINT w = 0, h = 0;
  rt::GdipGetImageWidth(image, &w);
  rt::GdipGetImageHeight(image, &h);
  rt::GdipDrawImageRect(graphics, image, r.x + (r.width - static_cast<float>(w)) / 2,
                        r.y + (r.height - static_cast<float>(h)) / 2, static_cast<float>(w),
                        static_cast<float>(h));
}

// `shift` is 0 for the normal half of the sheet and the image width for the selected half.
void SubMenuArrow(rt::GpGraphics graphics, float iw, float cy, float shift, rt::ARGB colour) {
  FillAndOutlinePolygon(graphics, {{iw - 7 + shift, cy - 4}, {iw - 3 + shift, cy}, {iw - 7 + shift, cy + 4}},
                        colour);
}

// The menu settings changed below take the new value itself in the pointer parameter, not the
// address of a variable.
void* SettingValue(rt::BOOL value) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value)); }

}  // namespace

MenuHostModule::MenuHostModule(UiLibraryInstance& ui) : ui_(&ui) {}

// The hook's callback captures this object, so it must be gone before the object is.
MenuHostModule::~MenuHostModule() {
  if (hook) rt::UnhookWindowsHookEx(hook);
}

int MenuHostModule::WidthAllowance() const { return ui_->os_major_version <= 5 ? 15 : 0; }

void MenuHostModule::InstallHook() {
  if (hook != 0) return;
  // The hook is limited to the calling thread, so it must be installed on the thread that will
  // open the menus.
  hook = rt::SetWindowsHookExA(
      rt::WH_CALLWNDPROC,
      [this](int code, rt::WPARAM wparam, rt::LPARAM lparam) { return HookProc(code, wparam, lparam); }, 0,
      rt::GetCurrentThreadId());
}

void MenuHostModule::RemoveHookForLastWindow() {
  // This has to run while the window being detached is still in the list; once its record is
  // erased the count would be 0 and the hook would stay.
  if (hook == 0 || ui_->windows().size() != 1) return;
  rt::UnhookWindowsHookEx(hook);
  hook = 0;
}

int MenuHostModule::FindMenuWindow(rt::HWND window) const {
  for (std::size_t i = 0; i < menu_windows.size(); ++i) {
    if (menu_windows[i].menu_window == window) return static_cast<int>(i);
  }
  return -1;
}

rt::LRESULT MenuHostModule::HookProc(int code, rt::WPARAM wparam, rt::LPARAM lparam) {
  if (code == rt::HC_ACTION) {
    const auto* call = rt::ParamAs<rt::CWPSTRUCT>(lparam);
    // The hook runs before the window's own procedure, so the menu window is taken over before it
    // handles its creation.
    if (call && call->message == rt::WM_CREATE && GetWindowClassName(call->hwnd) == "#32768") {
      // One procedure is registered on first use and then serves every menu window of this module.
      if (menu_procedure_ == 0) {
        menu_procedure_ =
            rt::RegisterWindowProc([this](rt::HWND w, rt::UINT m, rt::WPARAM wp, rt::LPARAM lp) {
              return MenuWindowProc(w, m, wp, lp);
            });
      }
      // SetWindowLongA returns the procedure it replaces, and that value goes straight into the
      // property. MenuWindowProc depends on it to pass messages on.
      rt::SetPropA(call->hwnd, kMenuProperty,
                   static_cast<rt::HANDLE32>(rt::SetWindowLongA(call->hwnd, rt::GWL_WNDPROC,
                                                                static_cast<rt::LONG>(menu_procedure_))));
    }
  }
  return rt::CallNextHookEx(hook, code, wparam, lparam);
}

rt::LRESULT MenuHostModule::MenuWindowProc(rt::HWND window, rt::UINT message, rt::WPARAM wparam,
                                           rt::LPARAM lparam) {
  const auto previous = static_cast<rt::WNDPROC>(rt::GetPropA(window, kMenuProperty));
  if (previous == 0) return rt::DefWindowProcA(window, message, wparam, lparam);
  // Undoes the takeover; `previous` was read beforehand, so it can still be called after the
  // property is gone.
  auto hand_back = [&] {
    rt::SetWindowLongA(window, rt::GWL_WNDPROC, static_cast<rt::LONG>(previous));
    rt::RemovePropA(window, kMenuProperty);
  };
  switch (message) {
    case rt::WM_DESTROY: {
      const int position = FindMenuWindow(window);
      if (position >= 0) {
        MenuWindowRecord& record = menu_windows[position];
        // The record holds plain handles, so both buffers must be released before it is erased.
        for (int b = 0; b < 2; ++b) {
          ReleaseBackBuffer(record.dcs[b], record.bitmaps[b], record.previous[b], record.graphics[b]);
        }
        menu_windows.erase(menu_windows.begin() + position);
      }
      hand_back();
      return 0;
    }
    case rt::WM_SIZE: {
      // The menu window itself is asked for its menu; without an answer the message just passes on
      // and a later size message can try again.
      const auto menu = static_cast<rt::HMENU>(rt::SendMessageA(window, rt::MN_GETHMENU, 0, 0));
      if (menu == 0) break;
      for (const auto& record : ui_->windows()) {
        // FALSE asks for the window's current system menu; TRUE would reset that menu to its
        // default.
        if (rt::GetSystemMenu(record->window, rt::FALSE) == menu) {
          hand_back();
          return rt::CallWindowProcA(previous, window, message, wparam, lparam);
        }
      }
      SkinOnSize(window, menu);
      break;
    }
    case rt::MN_SELECTITEM: {
      const int position = FindMenuWindow(window);
      // Skips a repeated selection, which would only copy and present the same picture again. A
      // `wparam` of all ones becomes -1, meaning no item.
      if (position < 0 || static_cast<int>(wparam) == menu_windows[position].selected_item) break;
      ShowSelection(menu_windows[position], static_cast<int>(wparam));
      break;
    }
    default:
      break;
  }
  return rt::CallWindowProcA(previous, window, message, wparam, lparam);
}

void MenuHostModule::SkinOnSize(rt::HWND window, rt::HMENU menu) {
  // The menu animations must not get in the way while the window turns layered.
  const bool switch_settings = ui_->os_major_version >= 5;
  rt::BOOL fade = 0, animation = 0;
  if (switch_settings) {
    rt::SystemParametersInfoA(rt::SPI_GETMENUFADE, 0, &fade, 0);
    rt::SystemParametersInfoA(rt::SPI_GETMENUANIMATION, 0, &animation, 0);
    rt::SystemParametersInfoA(rt::SPI_SETMENUFADE, 0, SettingValue(rt::FALSE), rt::SPIF_SENDCHANGE);
    rt::SystemParametersInfoA(rt::SPI_SETMENUANIMATION, 0, SettingValue(rt::FALSE), rt::SPIF_SENDCHANGE);
  }
  rt::SetWindowLongA(window, rt::GWL_EXSTYLE,
                     rt::GetWindowLongA(window, rt::GWL_EXSTYLE) | rt::WS_EX_LAYERED);
  if (switch_settings) {
    // Puts back the values read above as soon as the style is set, so the user's menu effects are
    // off only for that moment. SPIF_SENDCHANGE announces the change without writing it to the
    // user's profile.
    rt::SystemParametersInfoA(rt::SPI_SETMENUFADE, 0, SettingValue(fade), rt::SPIF_SENDCHANGE);
    rt::SystemParametersInfoA(rt::SPI_SETMENUANIMATION, 0, SettingValue(animation), rt::SPIF_SENDCHANGE);
  }
  // A window that has a record keeps its first picture; later size messages do not draw it again.
  if (FindMenuWindow(window) >= 0) return;
  MenuWindowRecord record;
  record.menu_window = window;
  record.menu = menu;
  record.dcs[0] = rt::CreateCompatibleDC(0);
  record.dcs[1] = rt::CreateCompatibleDC(0);
  rt::RECT r;
  rt::GetWindowRect(window, &r);
  record.image_width = r.right - r.left + WidthAllowance();
  record.image_height = r.bottom - r.top;
  // The sheet is twice the image width: for a 200 pixel image the normal look fills columns 0 to
  // 199 and the selected look 200 to 399.
  CreateBackBuffer(2 * record.image_width, record.image_height, record.dcs[0], record.bitmaps[0],
                   record.previous[0], record.graphics[0]);
  CreateBackBuffer(record.image_width, record.image_height, record.dcs[1], record.bitmaps[1],
                   record.previous[1], record.graphics[1]);
  menu_windows.push_back(record);
  const int position = static_cast<int>(menu_windows.size()) - 1;
  PaintMenuWindow(position, r);
  const MenuWindowRecord& made = menu_windows[position];
  PresentLayeredWindow(window, made.dcs[1], made.image_width, made.image_height);
}

void MenuHostModule::ShowSelection(MenuWindowRecord& record, int item) {
  rt::RECT w;
  rt::GetWindowRect(record.menu_window, &w);
  // Copying the whole normal look first wipes out the highlight of the item selected before.
  rt::BitBlt(record.dcs[1], 0, 0, record.image_width, record.image_height, record.dcs[0], 0, 0, rt::SRCCOPY);
  if (item != -1) {
    rt::RECT i;
    rt::GetMenuItemRect(record.menu_window, record.menu, static_cast<rt::UINT>(item), &i);
    i.right += WidthAllowance();
    const int x = i.left - w.left, y = i.top - w.top;
    // The selected look is fetched from the same height, one window width further right on the
    // sheet.
    rt::BitBlt(record.dcs[1], x, y, i.right - i.left, i.bottom - i.top, record.dcs[0], x + (w.right - w.left),
               y, rt::SRCCOPY);
  }
  PresentLayeredWindow(record.menu_window, record.dcs[1], record.image_width, record.image_height);
  record.selected_item = item;
}

// Draws every item twice, once in each half of the sheet. `r` is the window's screen rectangle,
// needed to turn the items' screen positions into positions on the sheet.
void MenuHostModule::PaintMenuWindow(int position, const rt::RECT& r) {
  const MenuWindowRecord& record = menu_windows[position];
  const rt::GpGraphics g = record.graphics[0];
  const auto W = static_cast<float>(record.image_width);
  const auto H = static_cast<float>(record.image_height);
  rt::RectF rect;
  rt::GdipGraphicsClear(g, ColorToArgb(kSkinWhite, 0));
  FillRectF(g, MakeRectF(0, 0, W, H, rect), ColorToArgb(kSkinWhite, 240));
  DrawElementFrame(g, rect, ColorToArgb(kSkinBlack, 125));
  // Both gradient colours are equal, so this is a flat grey strip under the check marks; the same
  // strip follows in the right half.
  FillGradientRect(g, MakeRectF(1, 1, 25, H - 2, rect), ColorToArgb(kGrey, 70), ColorToArgb(kGrey, 70), 0);
  DrawRoundedShape(g, MakeRectF(W, 0, W, H, rect), 3.0f, ColorToArgb(kSkinWhite, 240),
                   ColorToArgb(kSkinBlack, 125), 1.0f);
  AdjustRectF(1, 1, -2, -2, rect);
  rect.width = 25;
  FillGradientRect(g, rect, ColorToArgb(kGrey, 70), ColorToArgb(kGrey, 70), 0);

  GdipImage item_bitmap;
  const int count = rt::GetMenuItemCount(record.menu);
  for (int p = 0; p < count; ++p) {
    const auto position_u = static_cast<rt::UINT>(p);
    char buffer[261] = {};
    const int length = rt::GetMenuStringA(record.menu, position_u, buffer, 260, rt::MF_BYPOSITION);
    const std::string text(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    rt::RECT i;
    rt::GetMenuItemRect(record.menu_window, record.menu, position_u, &i);
    i.right += WidthAllowance();
    const auto x0 = static_cast<float>(i.left - r.left);
    const auto y0 = static_cast<float>(i.top - r.top);
    const auto iw = static_cast<float>(i.right - i.left);
    const auto ih = static_cast<float>(i.bottom - i.top);
    // An item without text is drawn as a separator line in both halves, and nothing else is done
    // for it.
    if (text.empty()) {
      DrawLineWithPen(g, ColorToArgb(kSilver, 150), 28, y0 + 3, iw, y0 + 3);
      DrawLineWithPen(g, ColorToArgb(kSilver, 150), W + 28, y0 + 3, W + iw, y0 + 3);
      continue;
    }
    const std::size_t tab = text.find('\t');
    const std::string label = text.substr(0, tab);
    std::string accelerator;
    // The label ends at the first tab and the accelerator at a second one or the end:
    // "Open\tCtrl+O" splits into "Open" and "Ctrl+O".
    if (tab != std::string::npos) accelerator = text.substr(tab + 1, text.find('\t', tab + 1) - tab - 1);
    const rt::UINT state = rt::GetMenuState(record.menu, position_u, rt::MF_BYPOSITION);
    const bool grayed = (state & rt::MF_GRAYED) != 0;
    const bool checked = (state & rt::MF_CHECKED) != 0;
    const bool bold = (state & rt::MF_DEFAULT) != 0 && !grayed;
    // Only a bold item gets a font of its own; the others borrow the instance's font, which must
    // not be deleted here.
    rt::GpFont font = bold ? CreateGdipFont(*ui_, GetFontFamilyName(ui_->ui_font), 12, 1) : ui_->ui_font;
    auto draw_texts = [&](const rt::RectF& t, rt::ARGB colour) {
      DrawElementText(t, g, label, font, colour, 3, 0, 1, 0x1800);
      if (tab != std::string::npos) DrawElementText(t, g, accelerator, font, colour, 5, 0, 1, 0x1800);
    };
    const rt::ARGB c = ColorToArgb(kSkinBlack, grayed ? 90 : 190);
    draw_texts(MakeRectF(x0 + 28, y0, iw - 35, ih, rect), c);
    // GetMenuItemID returns -1 for an item that opens a submenu.
    const bool sub_menu = rt::GetMenuItemID(record.menu, p) == static_cast<rt::UINT>(-1);
    const float cy = y0 + ih / 2 - 1;
    if (sub_menu) SubMenuArrow(g, iw, cy, 0, grayed ? c : ColorToArgb(kSkinBlack, 140));
    rt::RectF highlight;
    MakeRectF(x0 + W, y0, iw, ih, highlight);
    rt::ARGB c2 = ColorToArgb(kSkinBlack, 90);
    // A grayed item gets no highlight and keeps its faint black, so its text and arrow look the
    // same in both halves.
    if (!grayed) {
      FillRectF(g, highlight, ColorToArgb(kBlue, 210));
      DrawElementFrame(g, highlight, ColorToArgb(kBlue, 170));
      c2 = ColorToArgb(kSkinWhite, 250);
    }
    AdjustRectF(28, 0, -35, 0, highlight);
    draw_texts(highlight, c2);
    if (sub_menu) SubMenuArrow(g, iw, cy, W, c2);
    rt::MENUITEMINFOA info;
    info.fMask = rt::MIIM_CHECKMARKS;
    if (rt::GetMenuItemInfoA(record.menu, position_u, rt::TRUE, &info)) {
      rt::RectF box;
      MakeRectF(x0 + 2, y0 + (ih - 17) / 2, 16, 16, box);
      const rt::HBITMAP bitmap = checked ? info.hbmpChecked : info.hbmpUnchecked;
      // A checked item without a bitmap gets the drawn tick, dark in the normal half and white in
      // the selected one. An unchecked item without a bitmap gets nothing.
      if (checked && bitmap == 0) {
        MakeRectF(x0 + 5, y0 + (ih - 10) / 2, 9, 9, rect);
        DrawCheckMark(g, rect, ColorToArgb(kSkinBlack, 110));
        AdjustRectF(W, 0, 0, 0, rect);
        DrawCheckMark(g, rect, ColorToArgb(kSkinWhite, 230));
      } else if (bitmap != 0) {
        item_bitmap.FromHBitmap(bitmap);
        DrawImageCentred(g, item_bitmap.Handle(), box);
        AdjustRectF(W, 0, 0, 0, box);
        DrawImageCentred(g, item_bitmap.Handle(), box);
      }
    }
    if (bold) rt::GdipDeleteFont(font);
  }
  // The shown image starts as the normal half, with no item selected.
  rt::BitBlt(record.dcs[1], 0, 0, record.image_width, record.image_height, record.dcs[0], 0, 0, rt::SRCCOPY);
}

}  // namespace tarvin::ui
