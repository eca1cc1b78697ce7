/*
 * Starts GDI+ for a library instance, picks its fonts and registers its window class.
 * StartUiSupport fixes the order: GDI+ comes first because the font, the sprite and the
 * placeholder icon are all made through it. The font routines lean on each other, with
 * FamilyFromName as the common test of whether GDI+ knows a name and the instance's UI font as the
 * fallback family. Font families are temporary here and are deleted by the function that obtained
 * them, while a returned font passes to the caller, except the shared UI font that ElementFont may
 * hand back.
 */
#include "ui/core/ui_support.h"

#include <cstring>

#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/builtin_images.h"
#include "ui/core/gdip_image.h"
#include "ui/core/module_routines.h"
#include "ui/core/ui_instance.h"

namespace tarvin::ui {

namespace {

constexpr const char* kSimSun = "宋体";
constexpr float kUiFontSize = 12.0f;

// A GDI+ family of a GBK name, 0 when GDI+ does not know it.
rt::GpFontFamily FamilyFromName(std::string_view name) {
  const std::u16string wide = AnsiToWide(name);
  rt::GpFontFamily family = 0;
  if (rt::GdipCreateFontFamilyFromName(wide.c_str(), 0, &family) != rt::Ok) return 0;
  return family;
}

// The library's placeholder icon, for classes of a program that hands over no icon of its own (a
// window without an icon shows the class icon in its frame). Made once per process: the first
// registration of a class keeps it.
rt::HICON PlaceholderIcon() {
  // A static local runs its initialiser once, on the first call, so GDI+ must be running by then.
  // The icon is never destroyed, because registered classes go on using it.
  static const rt::HICON icon = [] {
    GdipImage image;
    image.LoadFromBytes(ProgramIconPng());
    rt::HICON made = 0;
    rt::GdipCreateHICONFromBitmap(image.Handle(), &made);
    return made;
  }();
  return icon;
}

}  // namespace

int InitUiSupportModule(UiLibraryInstance& ui, rt::HICON class_icon) {
  StartUiSupport(ui, 1, class_icon);
  return 0;
}

void StartUiSupport(UiLibraryInstance& ui, std::uint32_t gdiplus_version, rt::HICON class_icon) {
  rt::GdiplusStartupInput input;
  input.GdiplusVersion = gdiplus_version;
  rt::GdiplusStartup(&ui.gdiplus_token, &input, nullptr);
  ReadOsMajorVersion(ui);
  ui.ui_font = PickUiFont(ui);
  ui.timer_interval = 80;
  ui.caption_sprite.LoadFromBytes(CaptionSpritePng());
  // The option picks the class procedure for the whole class, and the placeholder is built only
  // when the caller passes no icon.
  RegisterUiWindowClass(rt::WindowProcOf(ui.options().message_box_class_procedure ? &MessageBoxWindowProc
                                                                                  : &DefaultUiWindowProc),
                        ui.options().window_class, class_icon != 0 ? class_icon : PlaceholderIcon());
}

void ReadOsMajorVersion(UiLibraryInstance& ui) {
  ui.os_major_version = static_cast<int>(rt::GetOsMajorVersion());
}

rt::GpFont PickUiFont(const UiLibraryInstance& ui) {
  // Both names are worked out before the loop starts, so the system font is queried even when the
  // first name is usable. The first family GDI+ knows settles the choice: if creating its font
  // fails, the result is 0 and the second name is not tried.
  for (const std::string& name : {std::string(kSimSun), GetSystemFontName(ui)}) {
    const rt::GpFontFamily family = FamilyFromName(name);
    if (family == 0) continue;
    rt::GpFont font = 0;
    rt::GdipCreateFont(family, kUiFontSize, rt::FontStyleRegular, rt::UnitPixel, &font);
    rt::GdipDeleteFontFamily(family);
    return font;
  }
  return 0;
}

std::string GetSystemFontName(const UiLibraryInstance& ui, int which) {
  rt::NONCLIENTMETRICSA metrics;
  if (which < 1 || which > 3 ||
      !rt::SystemParametersInfoA(rt::SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    return kSimSun;
  }
  const rt::LOGFONTA& chosen = which == 1   ? metrics.lfMenuFont
                               : which == 2 ? metrics.lfCaptionFont
                                            : metrics.lfMessageFont;
  // The face name is a fixed-size array, so the length is bounded by the array in case no
  // terminator is found.
  std::string name(chosen.lfFaceName, strnlen(chosen.lfFaceName, sizeof(chosen.lfFaceName)));
  if (name == "Tahoma") name = kSimSun;
  // This font is only a trial of the name and is deleted again at once.
  rt::GpFont font = CreateGdipFont(ui, name, kUiFontSize, rt::FontStyleRegular);
  if (font == 0) return kSimSun;
  rt::GdipDeleteFont(font);
  return name;
}

rt::GpFont CreateGdipFont(const UiLibraryInstance& ui, std::string_view family_name, float size, int style) {
  rt::GpFontFamily family = FamilyFromName(family_name);
  // The fallback goes by name through the UI font. While that font is still 0, as it can be during
  // start-up, GetFontFamilyName gives an empty name.
  if (family == 0) family = FamilyFromName(GetFontFamilyName(ui.ui_font));
  if (family == 0) return 0;
  rt::GpFont font = 0;
  rt::GdipCreateFont(family, size, style, rt::UnitPixel, &font);
  // The family can go as soon as the font exists; the font does not need it any longer.
  rt::GdipDeleteFontFamily(family);
  return font;
}

std::string GetFontFamilyName(rt::GpFont font) {
  rt::GpFontFamily family = 0;
  // GDI+ hands out a family object of its own for the font, so deleting it below leaves the font
  // intact.
  if (rt::GdipGetFamily(font, &family) != rt::Ok) return {};
  char16_t name[rt::LF_FACESIZE] = {};
  rt::GdipGetFamilyName(family, name, 0);
  rt::GdipDeleteFontFamily(family);
  return WideToAnsi(std::u16string_view(name, rt::LF_FACESIZE));
}

rt::GpFont ElementFont(const UiLibraryInstance& ui, const std::optional<std::string>& name,
                       const std::optional<float>& size, const std::optional<int>& style) {
  // This is the instance's shared font, so an element must not delete it. With even one argument
  // given the result is a new font: a size of 16 alone gives the UI font's family, 16 pixels,
  // regular.
  if (!name && !size && !style) return ui.ui_font;
  return CreateGdipFont(ui, name ? *name : GetFontFamilyName(ui.ui_font), size.value_or(kUiFontSize),
                        style.value_or(rt::FontStyleRegular));
}

bool RegisterUiWindowClass(rt::WNDPROC procedure, const std::string& class_name, rt::HICON icon,
                           rt::UINT style, std::uint32_t cursor) {
  rt::WNDCLASSEXA window_class;
  window_class.style = style;
  window_class.lpfnWndProc = procedure;
  window_class.hIcon = icon;
  window_class.hCursor = rt::LoadCursorA(0, cursor);
  // Windows expects a system colour index plus one when a colour stands in for a brush handle.
  window_class.hbrBackground = rt::COLOR_BTNFACE + 1;
  window_class.lpszClassName = class_name.c_str();
  return rt::RegisterClassExA(&window_class) != 0;
}

rt::LRESULT DefaultUiWindowProc(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam) {
  return rt::DefWindowProcA(window, message, wparam, lparam);
}

rt::LRESULT MessageBoxWindowProc(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam) {
  if (message == rt::WM_KEYDOWN && wparam == rt::VK_ESCAPE) {
    // Closing goes through the queue: the default handling of WM_CLOSE destroys the window, which
    // brings WM_DESTROY below and with it the quit message.
    rt::PostMessageA(window, rt::WM_CLOSE, 0, 0);
    return 0;
  }
  if (message == rt::WM_DESTROY) {
    rt::RemovePropA(window, "msg_wnd");
    rt::PostQuitMessage(0);
  }
  return rt::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace tarvin::ui
