// Start-up, graphics objects, their settings and clip, and the painter every drawing call opens.
#include <cmath>

#include "runtime/app/app.h"
#include "runtime/gdi/gdi_objects.h"
#include "runtime/gdiplus/gdiplus_objects.h"

namespace rt {
namespace gdiplus {

// Each accessor ties one object type to one handle tag. The GDI+ calls look a handle up here on
// every use and keep no object pointers between calls.
HandleTable<Image>& Images() { return gdi::TableOf<Image>(HandleTag::kGpImage); }
HandleTable<Graphics>& AllGraphics() { return gdi::TableOf<Graphics>(HandleTag::kGpGraphics); }
HandleTable<Brush>& Brushes() { return gdi::TableOf<Brush>(HandleTag::kGpBrush); }
HandleTable<Pen>& Pens() { return gdi::TableOf<Pen>(HandleTag::kGpPen); }
HandleTable<Path>& Paths() { return gdi::TableOf<Path>(HandleTag::kGpPath); }
HandleTable<FontFamily>& Families() { return gdi::TableOf<FontFamily>(HandleTag::kGpFamily); }
HandleTable<Font>& Fonts() { return gdi::TableOf<Font>(HandleTag::kGpFont); }
HandleTable<StringFormat>& Formats() { return gdi::TableOf<StringFormat>(HandleTag::kGpFormat); }
HandleTable<Region>& Regions() { return gdi::TableOf<Region>(HandleTag::kGpRegion); }
HandleTable<ImageAttributes>& Attributes() { return gdi::TableOf<ImageAttributes>(HandleTag::kGpAttributes); }

// ARGB keeps alpha in the top byte, while QColor takes it last: 0x80FF0000 becomes red 255, green
// 0, blue 0, alpha 128.
QColor ToQColor(ARGB color) {
  return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>(color & 0xFF), static_cast<int>(color >> 24));
}

// The DC wins when one is set; otherwise the image handle is looked up. Both are resolved anew at
// each call, so a graphics can outlive its target and then gets null. `origin` and `area` are
// written only on success.
QImage* TargetOf(const Graphics& graphics, QPoint* origin, QRect* area) {
  if (graphics.dc != 0) {
    gdi::DCTarget target;
    if (!gdi::ResolveDC(graphics.dc, &target)) return nullptr;
    *origin = target.origin;
    *area = target.area;
    return target.image;
  }
  Image* image = Images().Get(graphics.image);
  if (!image || image->pixels.isNull()) return nullptr;
  *origin = QPoint(0, 0);
  *area = image->pixels.rect();
  return &image->pixels;
}

GraphicsPainter::GraphicsPainter(const Graphics& graphics) {
  QPoint origin;
  QRect area;
  QImage* target = TargetOf(graphics, &origin, &area);
  // Returning early leaves the painter inactive, which callers must test with active() before
  // drawing.
  if (!target || area.isEmpty() || !painter_.begin(target)) return;
  // The order matters: `area` is in the target image's own pixels, so it is clipped before the
  // origin shift, while the graphics' clip counts from its own (0, 0) and must follow it. With
  // origin (10, 20), a clip edge at x = 5 lands on target column 15. Intersecting keeps the user's
  // clip from reaching outside the area.
  painter_.setClipRect(area);
  painter_.translate(origin);
  if (graphics.clip) painter_.setClipPath(*graphics.clip, Qt::IntersectClip);
  const bool smooth =
      graphics.smoothing == SmoothingModeAntiAlias || graphics.smoothing == SmoothingModeHighQuality;
  painter_.setRenderHint(QPainter::Antialiasing, smooth);
  const bool aliased_text = graphics.text_hint == TextRenderingHintSingleBitPerPixelGridFit ||
                            graphics.text_hint == TextRenderingHintSingleBitPerPixel;
  painter_.setRenderHint(QPainter::TextAntialiasing, !aliased_text);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform,
                         graphics.interpolation != InterpolationModeNearestNeighbor);
}

namespace {

Graphics* GraphicsOf(GpGraphics handle) { return AllGraphics().Get(handle); }

// The table takes ownership of the object. Callers have already checked `out` for null.
GpStatus AddGraphics(std::unique_ptr<Graphics> graphics, GpGraphics* out) {
  *out = AllGraphics().Add(std::move(graphics));
  return Ok;
}

// A clip that reaches everywhere, for combining with "everything but".
QPainterPath Everything() {
  QPainterPath path;
  path.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
  return path;
}

// Combines `shape`, already in device pixels, with the stored clip. An unset clip counts as
// everywhere, so Intersect then yields the shape itself and Exclude all but the shape. A
// combination that leaves no area stores an empty path, which is not the same as no clip. An
// unknown mode leaves the clip as it was.
GpStatus CombineClip(GpGraphics handle, const QPainterPath& shape, CombineMode mode) {
  Graphics* graphics = GraphicsOf(handle);
  if (!graphics) return InvalidParameter;
  const QPainterPath current = graphics->clip ? *graphics->clip : Everything();
  switch (mode) {
    case CombineModeReplace:
      graphics->clip = shape;
      break;
    case CombineModeIntersect:
      graphics->clip = current.intersected(shape);
      break;
    case CombineModeUnion:
      graphics->clip = current.united(shape);
      break;
    case CombineModeXor:
      // Xor is built as the union without the overlap.
      graphics->clip = current.united(shape).subtracted(current.intersected(shape));
      break;
    case CombineModeExclude:
      graphics->clip = current.subtracted(shape);
      break;
    case CombineModeComplement:
      graphics->clip = shape.subtracted(current);
      break;
    default:
      return InvalidParameter;
  }
  return Ok;
}

}  // namespace
}  // namespace gdiplus

using namespace gdiplus;

// The checks come before EnsureApplication, so a refused start-up has no side effect and leaves
// the token unwritten.
GpStatus GdiplusStartup(std::uint32_t* token, const GdiplusStartupInput* input, void* output) {
  if (!token || !input || output) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  EnsureApplication();
  *token = 1;
  return Ok;
}

// Only the DC's handle is stored; TargetOf resolves it whenever a painter opens.
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics* graphics) {
  if (!graphics || !gdi::DCs().Contains(dc)) return InvalidParameter;
  auto object = std::make_unique<Graphics>();
  object->dc = dc;
  return AddGraphics(std::move(object), graphics);
}

GpStatus GdipGetImageGraphicsContext(GpImage image, GpGraphics* graphics) {
  if (!graphics || !Images().Contains(image)) return InvalidParameter;
  auto object = std::make_unique<Graphics>();
  object->image = image;
  return AddGraphics(std::move(object), graphics);
}

GpStatus GdipDeleteGraphics(GpGraphics graphics) {
  return AllGraphics().Remove(graphics) ? Ok : InvalidParameter;
}

// This setter and the three after it rely on SetInRange to reject an unknown handle or a value
// outside the two bounds, both inclusive, and to leave the old setting in place then.
GpStatus GdipSetSmoothingMode(GpGraphics graphics, SmoothingMode mode) {
  return SetInRange(AllGraphics(), graphics, &Graphics::smoothing, mode, SmoothingModeDefault,
                    SmoothingModeAntiAlias);
}

GpStatus GdipSetTextRenderingHint(GpGraphics graphics, TextRenderingHint hint) {
  return SetInRange(AllGraphics(), graphics, &Graphics::text_hint, hint, TextRenderingHintSystemDefault,
                    TextRenderingHintClearTypeGridFit);
}

GpStatus GdipSetCompositingQuality(GpGraphics graphics, CompositingQuality quality) {
  return SetInRange(AllGraphics(), graphics, &Graphics::compositing, quality, CompositingQualityDefault,
                    CompositingQualityAssumeLinear);
}

GpStatus GdipSetInterpolationMode(GpGraphics graphics, InterpolationMode mode) {
  return SetInRange(AllGraphics(), graphics, &Graphics::interpolation, mode, InterpolationModeDefault,
                    InterpolationModeHighQualityBicubic);
}

GpStatus GdipGraphicsClear(GpGraphics graphics, ARGB color) {
  Graphics* object = GraphicsOf(graphics);
  if (!object) return InvalidParameter;
  GraphicsPainter painter(*object);
  if (!painter.active()) return Ok;
  // Source mode replaces pixels, alpha included. With the default blending, clearing to a
  // transparent colour would change nothing. The oversized rectangle is cut down by the painter's
  // clip, so a clear respects the graphics' clip too.
  painter.painter().setCompositionMode(QPainter::CompositionMode_Source);
  painter.painter().fillRect(QRectF(-1e6, -1e6, 2e6, 2e6), ToQColor(color));
  return Ok;
}

GpStatus GdipSetClipRect(GpGraphics graphics, float x, float y, float width, float height, CombineMode mode) {
  // The pixels whose centres (whole GDI+ coordinates) lie inside, as a crisp rectangle.
  const QRectF box = QRectF(x, y, width, height).normalized();
  // Rounding both edges up keeps a centre on the left edge and drops one on the right. With x =
  // 0.5 and width 2 the edges become 1 and 3, which covers pixels 1 and 2. A negative width was
  // turned round by normalized(): x = 5 with width -3 covers pixels 2 to 4.
  const int left = static_cast<int>(std::ceil(box.left()));
  const int top = static_cast<int>(std::ceil(box.top()));
  const int right = static_cast<int>(std::ceil(box.right()));
  const int bottom = static_cast<int>(std::ceil(box.bottom()));
  QPainterPath shape;
  shape.addRect(QRectF(left, top, right - left, bottom - top));
  return CombineClip(graphics, shape, mode);
}

GpStatus GdipSetClipPath(GpGraphics graphics, GpPath path, CombineMode mode) {
  Path* object = Paths().Get(path);
  if (!object) return InvalidParameter;
  // The half pixel moves the path from GDI+ coordinates to the pixel edges the clip is kept in:
  // (3, 3) becomes (3.5, 3.5), the middle of pixel 3. translated() returns a copy, so the path
  // object itself does not move.
  return CombineClip(graphics, object->path.translated(0.5, 0.5), mode);
}

GpStatus GdipResetClip(GpGraphics graphics) {
  Graphics* object = GraphicsOf(graphics);
  if (!object) return InvalidParameter;
  object->clip.reset();
  return Ok;
}

}  // namespace rt
