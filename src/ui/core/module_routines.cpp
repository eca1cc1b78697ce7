/*
 * Small helpers that the drawing and host code call on their own, in no fixed order and with no
 * state kept between calls. The look-ups walk the instance's window list and count from 1, so that
 * 0 can mean "not found". The drawing helpers create a GDI+ object for each call and delete it
 * before returning.
 */
#include "ui/core/module_routines.h"

#include "runtime/text/gbk.h"
#include "runtime/win/window.h"
#include "ui/core/ui_element.h"
#include "ui/core/ui_host.h"
#include "ui/core/ui_instance.h"

namespace tarvin::ui {

rt::ARGB ColorToArgb(rt::COLORREF colour, std::optional<int> alpha) {
  int a = alpha.value_or(254);
  // An alpha of 255 is lowered by one, and larger values wrap in the mask below. For example,
  // 0xC06000 with alpha 210 gives 0xD20060C0, with red and blue trading places.
  if (a == 255) a = 254;
  const rt::ARGB red = colour & 0xFF;
  const rt::ARGB green = (colour >> 8) & 0xFF;
  const rt::ARGB blue = (colour >> 16) & 0xFF;
  return (static_cast<rt::ARGB>(a & 0xFF) << 24) | (red << 16) | (green << 8) | blue;
}

// Returning the rectangle as well as storing it lets a call sit inside a drawing call while the
// caller keeps the values for later use.
rt::RectF MakeRectF(float x, float y, float width, float height, rt::RectF& rect) {
  rect = rt::RectF{x, y, width, height};
  return rect;
}

rt::HICON GetWindowIcon(rt::HWND window) {
  rt::HICON icon = static_cast<rt::HICON>(rt::SendMessageA(window, rt::WM_GETICON, rt::ICON_SMALL, 0));
  if (icon == 0) icon = static_cast<rt::HICON>(rt::SendMessageA(window, rt::WM_GETICON, rt::ICON_BIG, 0));
  if (icon == 0) icon = static_cast<rt::HICON>(rt::GetClassLongA(window, rt::GCL_HICON));
  return icon;
}

std::int32_t FindWindowIndex(const UiLibraryInstance& ui, rt::HWND window) {
  const UiWindowList& windows = ui.windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // Turns the list position into an index that starts at 1; with duplicates the first match
    // wins.
    if (windows[i]->window == window) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

std::int32_t FindElementIndexByKey(const UiLibraryInstance& ui, std::int32_t window_index, std::int32_t key) {
  const UiWindowRecord* record = WindowRecord(ui, window_index);
  if (record == nullptr) return 0;
  for (std::size_t i = 0; i < record->elements.size(); ++i) {
    if (record->elements[i]->key == key) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

bool IsValidElementIndex(const UiLibraryInstance& ui, std::int32_t window_index, std::int32_t element_index,
                         bool check_element) {
  const UiWindowRecord* record = WindowRecord(ui, window_index);
  if (record == nullptr) return false;
  // With `check_element` false only the window has to exist, and the element index is not looked
  // at.
  return !check_element ||
         (element_index >= 1 && element_index <= static_cast<std::int32_t>(record->elements.size()));
}

void FillGradientRect(rt::GpGraphics graphics, const rt::RectF& rect, rt::ARGB colour1, rt::ARGB colour2,
                      int mode) {
  rt::GpLineGradient brush = 0;
  rt::GdipCreateLineBrushFromRect(&rect, colour1, colour2, static_cast<rt::LinearGradientMode>(mode),
                                  rt::WrapModeTileFlipXY, &brush);
  // The brush spans the full rectangle but the fill stops one pixel short, so a width of 25
  // colours 24 columns.
  rt::GdipFillRectangle(graphics, brush, rect.x, rect.y, rect.width - 1, rect.height - 1);
  rt::GdipDeleteBrush(brush);
}

void DrawLineWithPen(rt::GpGraphics graphics, rt::ARGB colour, float x1, float y1, float x2, float y2,
                     float width) {
  rt::GpPen pen = 0;
  rt::GdipCreatePen1(colour, width, rt::UnitWorld, &pen);
  rt::GdipDrawLine(graphics, pen, x1, y1, x2, y2);
  rt::GdipDeletePen(pen);
}

bool MeasureText(rt::GpGraphics graphics, std::string_view text, rt::GpFont font, rt::GpStringFormat format,
                 const rt::RectF& layout, rt::RectF& bounds) {
  // The length passed on counts UTF-16 units, not GBK bytes, so it must come from the converted
  // text.
  const std::u16string wide = AnsiToWide(text);
  return rt::GdipMeasureString(graphics, wide.c_str(), static_cast<int>(wide.size()), font, &layout, format,
                               &bounds, nullptr, nullptr) == rt::Ok;
}

std::u16string AnsiToWide(std::string_view text) { return rt::GbkToUtf16(text); }

std::string WideToAnsi(std::u16string_view text) {
  // The conversion stops at the first zero, as a zero-terminated text does.
  const std::size_t end = text.find(u'\0');
  return rt::Utf16ToGbk(end == std::u16string_view::npos ? text : text.substr(0, end));
}

}  // namespace tarvin::ui
