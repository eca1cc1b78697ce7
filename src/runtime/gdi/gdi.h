#pragma once
// The GDI subset the UI library draws with: device contexts (window DCs come from the window
// layer's GetDC/BeginPaint, memory DCs from CreateCompatibleDC), 32-bit DIB sections, BitBlt,
// AlphaBlend, GetPixel, MoveToEx/LineTo, regions and icon bitmaps. Every handle is a 32-bit
// integer from a run-time table; a stale or unknown handle is refused (0 / FALSE / CLR_INVALID)
// and never crashes. Pixels follow the one convention of gdi_surface.h: 32-bit premultiplied.
#include <cstdint>

#include "runtime/gdi/types.h"

namespace rt {

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Raster operation of BitBlt: the only one the library uses.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// CreateDIBSection
inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
  std::uint32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;  // positive: bottom-up; negative: top-down
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 32;
  std::uint32_t biCompression = BI_RGB;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  std::uint32_t bmiColors[1] = {0};
};

// GetObjectA of a bitmap.
struct BITMAP {
  std::int32_t bmType = 0;
  std::int32_t bmWidth = 0;
  std::int32_t bmHeight = 0;
  std::int32_t bmWidthBytes = 0;
  std::uint16_t bmPlanes = 0;
  std::uint16_t bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// AlphaBlend
inline constexpr std::uint8_t AC_SRC_OVER = 0x00;
inline constexpr std::uint8_t AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  std::uint8_t BlendOp = AC_SRC_OVER;
  std::uint8_t BlendFlags = 0;
  std::uint8_t SourceConstantAlpha = 255;
  std::uint8_t AlphaFormat = 0;
};

// Icons (GetIconInfo, CopyImage)
struct ICONINFO {
  BOOL fIcon = TRUE;
  std::uint32_t xHotspot = 0;
  std::uint32_t yHotspot = 0;
  HBITMAP hbmMask = 0;
  HBITMAP hbmColor = 0;
};
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT LR_DEFAULTCOLOR = 0;

// Memory DC with a 1 x 1 default bitmap selected. `dc` may be 0 (compatible with the screen).
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory DC; FALSE for unknown handles and for window DCs (those are released with the
// window layer's ReleaseDC/EndPaint). The selected bitmap survives.
BOOL DeleteDC(HDC dc);

// A 32-bit DIB section of |biWidth| x |biHeight|, zero-filled. Only 32 bits per pixel, BI_RGB.
// `bits`, when given, receives the pixel memory: rows top-down, 4 bytes per pixel, B G R A.
// Returns 0 on a bad header or size.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE32 section,
                         std::uint32_t offset);

// Selects a bitmap into a memory DC; returns the bitmap selected before, 0 on failure (unknown DC
// or bitmap, a window DC, or a bitmap already selected into another DC).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a bitmap or a region. A bitmap still selected into a DC is not deleted (FALSE); the
// default bitmap of memory DCs is never deleted (TRUE, nothing happens).
BOOL DeleteObject(HGDIOBJ object);
// Fills a BITMAP description of a bitmap; returns the bytes written, 0 on failure.
int GetObjectA(HGDIOBJ object, int size, void* out);
inline int GetObject(HGDIOBJ object, int size, void* out) { return GetObjectA(object, size, out); }

// Copies (SRCCOPY only) a cx x cy block; parts outside either surface are skipped.
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, std::uint32_t rop);
// Blends the source rectangle (stretched to the destination rectangle) over the destination.
// With AC_SRC_ALPHA the source is premultiplied and its per-pixel alpha counts; without it every
// channel is mixed by the constant alpha alone. FALSE when the source rectangle leaves the source
// surface or a size is negative.
BOOL AlphaBlend(HDC dst, int xd, int yd, int wd, int hd, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION blend);
// The colour at a point as stored (0x00BBGGRR); CLR_INVALID outside the surface or clip.
COLORREF GetPixel(HDC dc, int x, int y);

// Current position and a line with the DC's pen (black, 1 pixel), end point excluded.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);

// Regions. A round-rect region, as on Windows, covers one pixel less to the right and bottom.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height);

// Icons: GetIconInfo hands out two new bitmaps (mask, colour) that the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);
// Copies a bitmap (IMAGE_BITMAP; cx, cy 0 keep the size).
HANDLE32 CopyImage(HANDLE32 image, UINT type, int cx, int cy, UINT flags);

}  // namespace rt
