#pragma once
// The GDI+ object tables and the painter set-up shared by the GDI+ layer (run-time internal).
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

#include "runtime/gdi/gdi_objects.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/handles/handle_table.h"

namespace rt::gdiplus {

struct Image {
  QImage pixels;  // the active frame, premultiplied ARGB
  PixelFormat format = PixelFormat32bppARGB;
  std::vector<QImage> frames;        // every frame of a GIF; empty for other images
  std::vector<std::int32_t> delays;  // per frame, hundredths of a second
  bool animated = false;             // a GIF: has a time dimension
  std::vector<QRgb> locked;          // LockBits buffer
  Rect locked_rect;
  UINT locked_flags = 0;
  PixelFormat locked_format = 0;
  bool is_locked = false;
};

struct Graphics {
  HDC dc = 0;         // drawing into a DC, or
  GpImage image = 0;  // into an image
  SmoothingMode smoothing = SmoothingModeDefault;
  TextRenderingHint text_hint = TextRenderingHintSystemDefault;
  CompositingQuality compositing = CompositingQualityDefault;
  InterpolationMode interpolation = InterpolationModeDefault;
  std::optional<QPainterPath> clip;  // in device pixels (pixel edges); none: unclipped
};

struct Brush {
  QBrush brush;
};

struct Pen {
  ARGB color = 0;
  float width = 1;
  DashStyle dash = DashStyleSolid;
};

struct Path {
  QPainterPath path;  // in GDI+ coordinates
  bool figure_open = false;
};

struct FontFamily {
  QString name;    // as asked for (what GdipGetFamilyName answers)
  QString actual;  // the installed family behind it
};

struct Font {
  FontFamily family;
  float size = 0;  // pixels
  int style = 0;
  QFont qfont;
};

struct StringFormat {
  StringAlignment align = StringAlignmentNear;
  StringTrimming trimming = StringTrimmingNone;
  int hotkey_prefix = HotkeyPrefixNone;
  int flags = StringFormatFlagsLineLimit | StringFormatFlagsNoClip;
  bool padded = false;  // the default format's 1/6 em side padding
  std::vector<CharacterRange> ranges;
};

struct Region {
  std::vector<QRectF> boxes;
};

struct ImageAttributes {
  bool has_matrix = false;
  ColorMatrix matrix{};
};

HandleTable<Image>& Images();
HandleTable<Graphics>& AllGraphics();
HandleTable<Brush>& Brushes();
HandleTable<Pen>& Pens();
HandleTable<Path>& Paths();
HandleTable<FontFamily>& Families();
HandleTable<Font>& Fonts();
HandleTable<StringFormat>& Formats();
HandleTable<Region>& Regions();
HandleTable<ImageAttributes>& Attributes();

// A painter open on what a graphics draws into, in device pixels with pixel edges on whole
// coordinates, clipped to the DC's area and the graphics' clip, with its quality settings.
// Shapes shift by half a pixel themselves (ShapeSpace). `active()` is false when the graphics
// has nothing to draw into.
class GraphicsPainter {
 public:
  explicit GraphicsPainter(const Graphics& graphics);
  bool active() const { return painter_.isActive(); }
  QPainter& painter() { return painter_; }
  // GDI+ puts pixel centres on whole coordinates; Qt puts pixel edges there.
  void ShapeSpace() { painter_.translate(0.5, 0.5); }

 private:
  QPainter painter_;
};

// Where a graphics draws: the image and the device offset of its (0, 0); null when none.
QImage* TargetOf(const Graphics& graphics, QPoint* origin, QRect* area);

QColor ToQColor(ARGB color);

// The pixels and format of a pixel block made by the picture cache (picture_cache.h); false when
// the bytes are not a whole block.
bool ReadPixelBlock(std::string_view bytes, QImage* pixels, PixelFormat* format);

// Sets one setting of the object behind `handle` when `value` lies in [low, high].
template <typename T, typename V>
GpStatus SetInRange(HandleTable<T>& table, HANDLE32 handle, V T::*field, V value, V low, V high) {
  T* object = table.Get(handle);
  if (!object || value < low || value > high) return InvalidParameter;
  object->*field = value;
  return Ok;
}

}  // namespace rt::gdiplus
