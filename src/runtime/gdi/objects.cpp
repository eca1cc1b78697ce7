// Device contexts, bitmaps, regions and icons: the GDI object tables and their life cycle.
#include <QPainterPath>
#include <QPolygon>
#include <cstdlib>
#include <cstring>

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/gdi_objects.h"
#include "runtime/gdi/gdi_surface.h"

namespace rt {
namespace gdi {

// TableOf builds its static table on the first call for a type and ignores the tag afterwards, so
// a type must keep to one tag; going through these accessors ensures that.
HandleTable<DeviceContext>& DCs() { return TableOf<DeviceContext>(HandleTag::kDC); }
HandleTable<Bitmap>& Bitmaps() { return TableOf<Bitmap>(HandleTag::kBitmap); }
HandleTable<Region>& Regions() { return TableOf<Region>(HandleTag::kRegion); }
HandleTable<Icon>& Icons() { return TableOf<Icon>(HandleTag::kIcon); }

namespace {

// Every new memory DC starts with this bitmap selected, as on Windows; it is never deleted.
HBITMAP StockBitmap() {
  // Built on first use and shared by the memory DCs, which is why SelectObject does not record a
  // holder for it.
  static const HBITMAP stock = [] {
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->image = QImage(1, 1, kSurfaceFormat);
    bitmap->image.fill(0);
    bitmap->stock = true;
    return Bitmaps().Add(std::move(bitmap));
  }();
  return stock;
}

// Largest pixel count of one bitmap (a 16384 x 16384 surface); larger requests fail cleanly.
constexpr std::int64_t kMaxPixels = std::int64_t{16384} * 16384;

HBITMAP AddBitmap(QImage image) {
  if (image.isNull()) return 0;
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->image = std::move(image);
  return Bitmaps().Add(std::move(bitmap));
}

}  // namespace

// Gives drawing code the image, origin and writable area of a DC; on failure `target` is left as
// it was. A memory DC that still holds the stock bitmap fails here, because SurfaceOfDC returns no
// image for it.
bool ResolveDC(HDC dc, DCTarget* target) {
  DeviceContext* context = DCs().Get(dc);
  if (!context) return false;
  QImage* image = SurfaceOfDC(dc);
  if (!image || image->isNull()) return false;
  target->image = image;
  target->origin = context->origin;
  target->area = image->rect();
  // The clip moves with the origin: a 10 x 10 clip at (0, 0) with origin (5, 5) covers surface
  // columns 5 to 14. Intersecting it with the image bounds keeps pixel access inside the image
  // even when the clip is larger.
  if (context->clip) target->area &= context->clip->translated(context->origin);
  return true;
}

}  // namespace gdi

using namespace gdi;

HDC CreateSurfaceDC(QImage* surface, HWND owner) {
  if (!surface) return 0;
  auto context = std::make_unique<DeviceContext>();
  context->surface = surface;
  context->owner = owner;
  return DCs().Add(std::move(context));
}

void ReleaseSurfaceDC(HDC dc) {
  DeviceContext* context = DCs().Get(dc);
  // A memory DC is left alone here: its bitmap's selected_in has to be reset as well, which
  // DeleteDC does.
  if (context && context->surface) DCs().Remove(dc);
}

QImage* SurfaceOfDC(HDC dc) {
  DeviceContext* context = DCs().Get(dc);
  if (!context) return nullptr;
  if (context->surface) return context->surface;
  Bitmap* bitmap = Bitmaps().Get(context->bitmap);
  return bitmap && !bitmap->stock ? &bitmap->image : nullptr;
}

HWND OwnerOfDC(HDC dc) {
  DeviceContext* context = DCs().Get(dc);
  return context && context->surface ? context->owner : 0;
}

bool SetSurfaceDCOrigin(HDC dc, POINT origin) {
  DeviceContext* context = DCs().Get(dc);
  if (!context) return false;
  context->origin = QPoint(origin.x, origin.y);
  return true;
}

bool SetSurfaceDCClip(HDC dc, const RECT* clip) {
  DeviceContext* context = DCs().Get(dc);
  if (!context) return false;
  if (clip) {
    // RECT leaves out its right and bottom edges while both QRect corners lie inside, hence the -
    // 1: left 0 and right 10 give columns 0 to 9. Equal edges give an empty clip, so nothing is
    // drawn.
    context->clip = QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1));
  } else {
    context->clip.reset();
  }
  return true;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  // A null image stays null through the conversion, and AddBitmap turns it into 0.
  return AddBitmap(image.convertToFormat(kSurfaceFormat));
}

HICON CreateIconFromImage(const QImage& image) {
  if (image.isNull()) return 0;
  auto icon = std::make_unique<Icon>();
  icon->image = image.convertToFormat(kSurfaceFormat);
  return Icons().Add(std::move(icon));
}

// The pointer leads to the table's own image, not a copy, so it must not be used after the bitmap
// is deleted.
QImage* ImageOfBitmap(HBITMAP bitmap) {
  Bitmap* object = Bitmaps().Get(bitmap);
  return object ? &object->image : nullptr;
}

const QImage* ImageOfIcon(HICON icon) {
  Icon* object = Icons().Get(icon);
  return object ? &object->image : nullptr;
}

QRegion RegionToQRegion(HRGN region) {
  Region* object = Regions().Get(region);
  return object ? object->area : QRegion();
}

HDC CreateCompatibleDC(HDC dc) {
  // `dc` is only checked for existence; nothing is copied from it into the new DC.
  if (dc != 0 && !DCs().Contains(dc)) return 0;
  auto context = std::make_unique<DeviceContext>();
  context->bitmap = StockBitmap();
  return DCs().Add(std::move(context));
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* context = DCs().Get(dc);
  if (!context || context->surface) return FALSE;
  Bitmap* bitmap = Bitmaps().Get(context->bitmap);
  // Frees the bitmap for selection into another DC. The stock bitmap has selected_in 0 and is not
  // touched.
  if (bitmap && bitmap->selected_in == dc) bitmap->selected_in = 0;
  DCs().Remove(dc);
  return TRUE;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE32 section,
                         std::uint32_t offset) {
  (void)offset;
  // Cleared first, so the caller finds nullptr after any of the refusals below.
  if (bits) *bits = nullptr;
  if (dc != 0 && !DCs().Contains(dc)) return 0;
  if (!info || usage != DIB_RGB_COLORS || section != 0) return 0;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biBitCount != 32 || header.biCompression != BI_RGB) return 0;
  const std::int64_t width = header.biWidth;
  // Widened to 64 bits before the negation, since the negative of the smallest 32-bit value does
  // not fit in 32 bits. The sign has no other effect: rows are top-down either way.
  const std::int64_t height = header.biHeight < 0 ? -std::int64_t{header.biHeight} : header.biHeight;
  // Neither side exceeds 2^31, so the 64-bit product cannot overflow. The limit of 268,435,456
  // pixels keeps a block to 1 GiB at 4 bytes each.
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) return 0;
  // Zeroed memory from calloc: a large block comes fresh from the system already zero, so pages
  // are touched only when drawn on, instead of all filled once first (a window's back buffer).
  void* memory = std::calloc(static_cast<std::size_t>(width * height), 4);
  if (memory == nullptr) return 0;
  // The image wraps the block without copying it and frees it through the cleanup function when
  // the last QImage sharing the data goes.
  QImage image(
      static_cast<uchar*>(memory), static_cast<int>(width), static_cast<int>(height),
      static_cast<qsizetype>(width * 4), kSurfaceFormat, [](void* data) { std::free(data); }, memory);
  if (image.isNull()) {
    std::free(memory);
    return 0;
  }
  const HBITMAP handle = AddBitmap(std::move(image));
  // bits() detaches an image whose data is shared. This one was moved into the table and has no
  // other holder, so the caller gets the very memory that drawing through a DC changes.
  if (bits && handle) *bits = Bitmaps().Get(handle)->image.bits();
  return handle;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = DCs().Get(dc);
  Bitmap* bitmap = Bitmaps().Get(object);
  if (!context || context->surface || !bitmap) return 0;
  // Without this early return, reselecting the current bitmap would be refused below as already
  // held.
  if (context->bitmap == object) return object;
  // Many DCs may hold the stock bitmap at once; any other bitmap has at most one, which is all
  // selected_in can record.
  if (!bitmap->stock && bitmap->selected_in != 0) return 0;
  const HBITMAP previous = context->bitmap;
  // The old bitmap's selected_in, the new one's and context->bitmap must change together:
  // DeleteObject and DeleteDC rely on them agreeing.
  if (Bitmap* old = Bitmaps().Get(previous); old && !old->stock) old->selected_in = 0;
  if (!bitmap->stock) bitmap->selected_in = dc;
  context->bitmap = object;
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (Bitmap* bitmap = Bitmaps().Get(object)) {
    if (bitmap->stock) return TRUE;
    // A holder that is no longer in the DC table does not block deletion.
    if (bitmap->selected_in != 0 && DCs().Contains(bitmap->selected_in)) return FALSE;
    Bitmaps().Remove(object);
    return TRUE;
  }
  return Regions().Remove(object) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
  Bitmap* bitmap = Bitmaps().Get(object);
  if (!bitmap) return 0;
  // Without a buffer the answer is the size needed, and `size` is not looked at.
  if (!out) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP description;
  description.bmWidth = bitmap->image.width();
  description.bmHeight = bitmap->image.height();
  description.bmWidthBytes = static_cast<std::int32_t>(bitmap->image.bytesPerLine());
  description.bmPlanes = 1;
  description.bmBitsPixel = 32;
  description.bmBits = bitmap->stock ? nullptr : bitmap->image.bits();
  std::memcpy(out, &description, sizeof(description));
  return static_cast<int>(sizeof(BITMAP));
}

namespace {

HRGN AddRegion(QRegion area) {
  auto region = std::make_unique<Region>();
  region->area = std::move(area);
  return Regions().Add(std::move(region));
}

// Accepts the corners in either order. The - 1 makes up for QRect's inclusive corner: 10 and 0
// become columns 0 to 9, and equal edges give width 0.
QRect NormalisedRect(int left, int top, int right, int bottom) {
  return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
               QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return AddRegion(QRegion(NormalisedRect(left, top, right, bottom)));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height) {
  const QRect outer = NormalisedRect(left, top, right, bottom);
  // Windows leaves out the last column and row of a rounded region.
  const QRectF box(outer.left(), outer.top(), std::max(0, outer.width() - 1),
                   std::max(0, outer.height() - 1));
  QPainterPath path;
  // The radii are half the ellipse's size, with its sign dropped: edges 0 and 100 with an ellipse
  // width of 20 give a box 99 wide and a radius of 10.
  path.addRoundedRect(box, std::min(box.width(), std::abs(ellipse_width) / 2.0),
                      std::min(box.height(), std::abs(ellipse_height) / 2.0));
  // toPolygon rounds the flattened curve to whole coordinates, which QRegion needs.
  return AddRegion(QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  Icon* object = Icons().Get(icon);
  if (!object || !info) return FALSE;
  // The mask is white where the icon is fully transparent, black elsewhere.
  QImage mask(object->image.size(), kSurfaceFormat);
  for (int y = 0; y < mask.height(); ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(object->image.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(mask.scanLine(y));
    // A pixel with even alpha 1 counts as part of the icon and turns black in the mask.
    for (int x = 0; x < mask.width(); ++x) to[x] = qAlpha(from[x]) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
  }
  info->fIcon = TRUE;
  // The icon stores no hotspot, so its centre is reported: (16, 16) for 32 x 32.
  info->xHotspot = static_cast<std::uint32_t>(object->image.width() / 2);
  info->yHotspot = static_cast<std::uint32_t>(object->image.height() / 2);
  info->hbmMask = AddBitmap(std::move(mask));
  // A deep copy, so drawing into the colour bitmap leaves the icon unchanged.
  info->hbmColor = AddBitmap(object->image.copy());
  return TRUE;
}

BOOL DestroyIcon(HICON icon) { return Icons().Remove(icon) ? TRUE : FALSE; }

HANDLE32 CopyImage(HANDLE32 image, UINT type, int cx, int cy, UINT flags) {
  (void)flags;
  Bitmap* bitmap = Bitmaps().Get(image);
  if (type != IMAGE_BITMAP || !bitmap || cx < 0 || cy < 0) return 0;
  QImage copy = bitmap->image.copy();
  if ((cx != 0 && cx != copy.width()) || (cy != 0 && cy != copy.height())) {
    // A 0 keeps that side alone, not the proportions: cx 64 and cy 0 turn a 32 x 16 bitmap into 64
    // x 16.
    copy = copy.scaled(cx ? cx : copy.width(), cy ? cy : copy.height(), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
  }
  return AddBitmap(std::move(copy));
}

}  // namespace rt
