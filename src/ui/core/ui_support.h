#pragma once
// Start-up of one library instance and its font routines. The initialiser runs once per instance
// before any window exists: GDI+ is started (and never shut down), the UI font chosen, the
// default timer interval set, the caption-button sprite loaded and the instance's window class
// registered. Failures are silent: no font leaves the UI font 0, a failed registration returns
// false, a failed sprite load leaves the sprite empty.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gdiplus/gdiplus.h"
#include "runtime/win/win_types.h"

namespace tarvin::ui {

class UiLibraryInstance;

// The instance's module initialiser. Result 0. The window class carries `class_icon` (the
// program's icon, which the program hands over), else the library's built-in placeholder.
int InitUiSupportModule(UiLibraryInstance& ui, rt::HICON class_icon = 0);
void StartUiSupport(UiLibraryInstance& ui, std::uint32_t gdiplus_version = 1, rt::HICON class_icon = 0);
void ReadOsMajorVersion(UiLibraryInstance& ui);

// "宋体" when GDI+ can make it, else the system caption font; 12 pixels, regular. 0 when neither.
rt::GpFont PickUiFont(const UiLibraryInstance& ui);
// Face name of a system font (1 menu, 2 caption, 3 message); "宋体" when the system has none, the
// name is Tahoma, GDI+ cannot use it, or `which` is not 1, 2 or 3.
std::string GetSystemFontName(const UiLibraryInstance& ui, int which = 2);
// A font in pixels; a family name GDI+ does not know falls back to the UI font's family. 0 when
// neither family exists.
rt::GpFont CreateGdipFont(const UiLibraryInstance& ui, std::string_view family_name, float size, int style);
// The GBK family name of a font; empty for no font.
std::string GetFontFamilyName(rt::GpFont font);

// The font an element draws with: the instance's UI font when no font argument was given,
// otherwise one of its own (name defaulting to the UI font's family, size to 12 pixels).
rt::GpFont ElementFont(const UiLibraryInstance& ui, const std::optional<std::string>& name,
                       const std::optional<float>& size, const std::optional<int>& style);

// Registers a window class with the given procedure, icon (the instance's start-up gives the
// program's built-in icon), CS_DBLCLKS, the arrow cursor and the button-face background.
// False when the name is registered already; the first registration stays in force.
bool RegisterUiWindowClass(rt::WNDPROC procedure, const std::string& class_name = "Zu_ZiraviDI",
                           rt::HICON icon = 0, rt::UINT style = rt::CS_DBLCLKS,
                           std::uint32_t cursor = rt::IDC_ARROW);
// The class procedure of the library's windows: their behaviour comes from the host that
// subclasses them.
rt::LRESULT DefaultUiWindowProc(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam);
// The class procedure of a message-box class: Esc posts WM_CLOSE (answered 0); WM_DESTROY drops
// the "msg_wnd" property and posts the quit message that ends the box's modal loop; everything
// else gets the default answer.
rt::LRESULT MessageBoxWindowProc(rt::HWND window, rt::UINT message, rt::WPARAM wparam, rt::LPARAM lparam);

}  // namespace tarvin::ui
