#pragma once
// The library's small shared routines: colour conversion, look-ups in the instance's window list,
// reads of host and element fields by number, gradient and line drawing, text measuring and the
// GBK/UTF-16 conversions that GDI+ text needs. An index out of range is never an error: the
// look-ups and reads yield 0 (or an empty text), IsValidElementIndex false.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"

namespace tarvin::ui {

class UiLibraryInstance;

// Program colour 0x00BBGGRR to GDI+ ARGB. The alpha is 254 when not given, and 255 becomes 254.
rt::ARGB ColorToArgb(rt::COLORREF colour, std::optional<int> alpha = std::nullopt);

// Writes the four values into `rect` and returns a copy of it.
rt::RectF MakeRectF(float x, float y, float width, float height, rt::RectF& rect);

// The window's small icon, else its big icon, else its class icon; 0 when it has none.
rt::HICON GetWindowIcon(rt::HWND window);

std::int32_t FindWindowIndex(const UiLibraryInstance& ui, rt::HWND window);
std::int32_t FindElementIndexByKey(const UiLibraryInstance& ui, std::int32_t window_index, std::int32_t key);
bool IsValidElementIndex(const UiLibraryInstance& ui, std::int32_t window_index, std::int32_t element_index,
                         bool check_element);

// Fills (x, y, width - 1, height - 1) with a linear gradient (mode 0 horizontal, 1 vertical,
// 2 and 3 the diagonals), tiled with flips.
void FillGradientRect(rt::GpGraphics graphics, const rt::RectF& rect, rt::ARGB colour1, rt::ARGB colour2,
                      int mode = 1);
void DrawLineWithPen(rt::GpGraphics graphics, rt::ARGB colour, float x1, float y1, float x2, float y2,
                     float width = 1.0f);
// Measures GBK text; a layout of width and height 0 sets no limit. True when GDI+ measured.
bool MeasureText(rt::GpGraphics graphics, std::string_view text, rt::GpFont font, rt::GpStringFormat format,
                 const rt::RectF& layout, rt::RectF& bounds);

// The system's ANSI code page is GBK.
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

}  // namespace tarvin::ui
