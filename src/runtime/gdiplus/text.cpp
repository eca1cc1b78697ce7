// String formats, drawing and measuring strings, character ranges and their regions.
#include <QPainter>

#include "runtime/gdiplus/gdiplus_objects.h"
#include "runtime/gdiplus/text_layout.h"

namespace rt {

using namespace gdiplus;

namespace {

StringFormat* FormatOf(GpStringFormat format) { return Formats().Get(format); }

// Stores a copy, so the new format and the one it came from change independently. Callers check
// `out` first.
GpStatus AddFormat(const StringFormat& format, GpStringFormat* out) {
  *out = Formats().Add(std::make_unique<StringFormat>(format));
  return Ok;
}

// What GDI+ uses when no format is given: trimming by character and padded sides.
StringFormat DefaultFormat() {
  StringFormat format;
  format.trimming = StringTrimmingCharacter;
  format.flags = 0;
  // Makes LayOutText keep a sixth of the font's pixel size free on each side.
  format.padded = true;
  return format;
}

// A negative length means the text ends at its first zero unit. The view does not copy, so `text`
// must be non-null and outlive its use.
std::u16string_view TextOf(const char16_t* text, int length) {
  if (length < 0) return std::u16string_view(text);
  return std::u16string_view(text, static_cast<std::size_t>(length));
}

// Checks the common arguments and lays the text out.
GpStatus Lay(GpGraphics graphics, const char16_t* text, int length, GpFont font, const RectF* layout,
             GpStringFormat format, LaidOutText* result) {
  const Font* object = Fonts().Get(font);
  // Handle 0 asks for the default format, while any other handle must be known. Treating an
  // unknown one as 0 would hide the caller's mistake behind a different layout.
  const StringFormat* settings = format ? FormatOf(format) : nullptr;
  if (!AllGraphics().Contains(graphics) || !text || !object || !layout || (format && !settings)) {
    return InvalidParameter;
  }
  LayOutText(object->qfont, TextOf(text, length), *layout, settings ? *settings : DefaultFormat(), result);
  return Ok;
}

}  // namespace

// Each call adds a format of its own, which the caller may change and must delete. It starts from
// StringFormat's initial values, not from DefaultFormat.
GpStatus GdipStringFormatGetGenericTypographic(GpStringFormat* format) {
  if (!format) return InvalidParameter;
  return AddFormat(StringFormat{}, format);
}

GpStatus GdipCloneStringFormat(GpStringFormat format, GpStringFormat* clone) {
  const StringFormat* object = FormatOf(format);
  if (!object || !clone) return InvalidParameter;
  // The copy takes the whole object, including the measurable ranges set on it.
  return AddFormat(*object, clone);
}

GpStatus GdipDeleteStringFormat(GpStringFormat format) {
  return Formats().Remove(format) ? Ok : InvalidParameter;
}

GpStatus GdipSetStringFormatAlign(GpStringFormat format, StringAlignment align) {
  return SetInRange(Formats(), format, &StringFormat::align, align, StringAlignmentNear, StringAlignmentFar);
}

GpStatus GdipGetStringFormatAlign(GpStringFormat format, StringAlignment* align) {
  const StringFormat* object = FormatOf(format);
  if (!object || !align) return InvalidParameter;
  *align = object->align;
  return Ok;
}

GpStatus GdipSetStringFormatTrimming(GpStringFormat format, StringTrimming trimming) {
  return SetInRange(Formats(), format, &StringFormat::trimming, trimming, StringTrimmingNone,
                    StringTrimmingEllipsisPath);
}

GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat format, int prefix) {
  // The field is a plain int, so the enum bounds are cast to match it.
  return SetInRange(Formats(), format, &StringFormat::hotkey_prefix, prefix,
                    static_cast<int>(HotkeyPrefixNone), static_cast<int>(HotkeyPrefixHide));
}

GpStatus GdipSetStringFormatFlags(GpStringFormat format, int flags) {
  StringFormat* object = FormatOf(format);
  if (!object) return InvalidParameter;
  // Stored unchecked. LayOutText tests the bits for no clipping, no wrapping, line limit and
  // trailing spaces; others do not affect it.
  object->flags = flags;
  return Ok;
}

GpStatus GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat format, int count,
                                                      const CharacterRange* ranges) {
  StringFormat* object = FormatOf(format);
  if (!object || count < 0 || (count > 0 && !ranges)) return InvalidParameter;
  // Replaces the earlier ranges, and a count of 0 clears them. They cannot be checked against a
  // text yet; GdipMeasureCharacterRanges does that when it has one.
  object->ranges.assign(ranges, ranges + count);
  return Ok;
}

GpStatus GdipDrawString(GpGraphics graphics, const char16_t* text, int length, GpFont font,
                        const RectF* layout, GpStringFormat format, GpBrush brush) {
  const Brush* paint = Brushes().Get(brush);
  LaidOutText laid_out;
  const GpStatus status = Lay(graphics, text, length, font, layout, format, &laid_out);
  if (status != Ok) return status;
  if (!paint) return InvalidParameter;
  // Lay returned Ok only because this graphics handle is in the table, so the lookup needs no
  // second check.
  GraphicsPainter painter(*AllGraphics().Get(graphics));
  if (!painter.active()) return Ok;
  // Must precede the drawing: the glyphs take the painter's pen, and DrawLaidOutText reads the
  // hotkey underline's ink from it. Going through a brush lets text be drawn with a gradient.
  painter.painter().setPen(QPen(paint->brush, 1));
  DrawLaidOutText(painter.painter(), laid_out);
  return Ok;
}

// Lays the text out as GdipDrawString does, so the measured box matches what is drawn. On failure
// no output is written.
GpStatus GdipMeasureString(GpGraphics graphics, const char16_t* text, int length, GpFont font,
                           const RectF* layout, GpStringFormat format, RectF* bounds, int* codepoints_fitted,
                           int* lines_filled) {
  LaidOutText laid_out;
  if (!bounds) return InvalidParameter;
  const GpStatus status = Lay(graphics, text, length, font, layout, format, &laid_out);
  if (status != Ok) return status;
  const QRectF& box = laid_out.bounds;
  *bounds = RectF{static_cast<float>(box.x()), static_cast<float>(box.y()), static_cast<float>(box.width()),
                  static_cast<float>(box.height())};
  // Counts UTF-16 units of the caller's string, hotkey prefixes included.
  if (codepoints_fitted) *codepoints_fitted = laid_out.fitted;
  // Only the lines kept within the layout height are counted.
  if (lines_filled) *lines_filled = static_cast<int>(laid_out.lines.size());
  return Ok;
}

// Gives each region the boxes of the format's range with the same index. A format is required,
// because the ranges live in it; there is no fallback to DefaultFormat.
GpStatus GdipMeasureCharacterRanges(GpGraphics graphics, const char16_t* text, int length, GpFont font,
                                    const RectF& layout, GpStringFormat format, int region_count,
                                    GpRegion* regions) {
  const StringFormat* settings = FormatOf(format);
  if (!settings || !text || region_count != static_cast<int>(settings->ranges.size()) ||
      (region_count > 0 && !regions)) {
    return InvalidParameter;
  }
  const int size = static_cast<int>(TextOf(text, length).size());
  // All handles and ranges are checked before any region is changed, so a bad one leaves none of
  // them half updated. In a text of 5 units, First 3 with Length 2 passes (5 is not above 5), and
  // Length 3 fails.
  for (int i = 0; i < region_count; ++i) {
    const CharacterRange& range = settings->ranges[static_cast<std::size_t>(i)];
    if (!Regions().Contains(regions[i]) || range.First < 0 || range.Length < 0 ||
        range.First + range.Length > size) {
      return InvalidParameter;
    }
  }
  LaidOutText laid_out;
  const GpStatus status = Lay(graphics, text, length, font, &layout, format, &laid_out);
  if (status != Ok) return status;
  for (int i = 0; i < region_count; ++i) {
    const CharacterRange& range = settings->ranges[static_cast<std::size_t>(i)];
    // Replaces the region's earlier boxes. A range that runs over two lines gives two boxes.
    Regions().Get(regions[i])->boxes = CharacterBoxes(laid_out, range.First, range.Length);
  }
  return Ok;
}

GpStatus GdipCreateRegion(GpRegion* region) {
  if (!region) return InvalidParameter;
  *region = Regions().Add(std::make_unique<Region>());
  return Ok;
}

GpStatus GdipDeleteRegion(GpRegion region) { return Regions().Remove(region) ? Ok : InvalidParameter; }

GpStatus GdipGetRegionBounds(GpRegion region, GpGraphics graphics, RectF* bounds) {
  const Region* object = Regions().Get(region);
  // The graphics handle is only checked; the boxes are already in layout coordinates.
  if (!object || !bounds || !AllGraphics().Contains(graphics)) return InvalidParameter;
  QRectF box;
  // Grows to the smallest rectangle around all parts: (10, 0, 20, 15) and (0, 15, 30, 15) give (0,
  // 0, 30, 30). A region without boxes reports all zeros.
  for (const QRectF& part : object->boxes) box = box.isNull() ? part : box.united(part);
  *bounds = RectF{static_cast<float>(box.x()), static_cast<float>(box.y()), static_cast<float>(box.width()),
                  static_cast<float>(box.height())};
  return Ok;
}

}  // namespace rt
