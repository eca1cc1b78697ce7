#pragma once
// Run-time-internal bridge between the GDI layer and the window layer (Qt allowed here, never in
// the system's own code).
//
// Pixel convention: every buffer a DC draws into — window back buffers, paint surfaces, DIB
// sections, compatible bitmaps — is a QImage in QImage::Format_ARGB32_Premultiplied, the layout
// of a 32-bit DIB holding premultiplied BGRA (byte order B, G, R, A in memory). A DIB section's
// bits are that image's bits, rows top-down; AlphaBlend with AC_SRC_ALPHA and
// UpdateLayeredWindow with ULW_ALPHA read them as premultiplied, as Windows does.
// Keep a deep copy (QImage::copy) of a DC's image, never a shallow one: the next write through
// the DC would detach the DC's image from the memory a DIB section handed out.
#include <QImage>
#include <QRegion>

#include "runtime/gdi/types.h"

namespace rt {

inline constexpr QImage::Format kSurfaceFormat = QImage::Format_ARGB32_Premultiplied;

// A DC that draws into an image the caller owns (a window's back buffer or paint surface). The
// image must outlive the DC; the caller may resize or replace the image's contents between
// calls (nothing keeps a painter open on it). Returns 0 for a null image.
HDC CreateSurfaceDC(QImage* surface, HWND owner);
// Forgets a DC made by CreateSurfaceDC; the image is untouched. Unknown handles are ignored.
void ReleaseSurfaceDC(HDC dc);

// The image a DC draws into: the surface of a surface DC, the image of the bitmap selected into
// a memory DC; nullptr for an unknown DC or a memory DC with only its default 1 x 1 bitmap.
QImage* SurfaceOfDC(HDC dc);
// The window a surface DC belongs to; 0 for memory DCs and unknown handles.
HWND OwnerOfDC(HDC dc);

// Drawing offset and clip of a surface DC, for painting a child's area of a shared surface:
// device point (0, 0) of the DC is surface point `origin`, and nothing is drawn outside `clip`
// (in DC coordinates; nullptr removes the clip). Both return false for an unknown DC.
bool SetSurfaceDCOrigin(HDC dc, POINT origin);
bool SetSurfaceDCClip(HDC dc, const RECT* clip);

// Bitmaps and icons from images the window layer loads (program and window icons, menu check
// marks). The image is converted to the pixel convention. Return 0 for a null image.
HBITMAP CreateBitmapFromImage(const QImage& image);
HICON CreateIconFromImage(const QImage& image);
// The pixels of a bitmap or an icon; nullptr for an unknown handle.
QImage* ImageOfBitmap(HBITMAP bitmap);
const QImage* ImageOfIcon(HICON icon);

// The area of a region (CreateRectRgn, CreateRoundRectRgn) as a Qt region, for window shapes;
// an empty region for an unknown handle.
QRegion RegionToQRegion(HRGN region);

}  // namespace rt
