// GDI+ images: decoding (with GIF frames and delays), bitmaps from memory, GDI bitmaps and
// icons, pixels, locking, cloning, rotating, and drawing with a colour matrix.
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QTransform>
#include <cstring>
#include <utility>

#include "runtime/files/files.h"
#include "runtime/gdi/gdi_surface.h"
#include "runtime/gdiplus/gdiplus_objects.h"
#include "runtime/text/gbk.h"

namespace rt {

using namespace gdiplus;

namespace {

// Converting everything to one layout of four bytes per pixel lets the code below treat a row as
// an array of QRgb.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// 8bppIndexed is not listed here, so AddPixels exempts it separately and its transparent pixels
// survive.
bool HasAlpha(PixelFormat format) {
  return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB;
}

bool IsKnownFormat(PixelFormat format) {
  return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB || format == PixelFormat32bppRGB ||
         format == PixelFormat24bppRGB || format == PixelFormat8bppIndexed;
}

// Pixel blocks exchanged with callers, in LockBits and CreateBitmapFromScan0, are sized at four
// bytes per pixel, so only 32-bit formats qualify.
bool IsLockableFormat(PixelFormat format) {
  return format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB || format == PixelFormat32bppRGB;
}

// A format without alpha shows every pixel opaque, whatever its alpha byte held.
void MakeOpaque(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Only the alpha byte changes; the colour bytes stay as stored.
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
  }
}

GpStatus AddImage(std::unique_ptr<Image> image, GpImage* out) {
  *out = Images().Add(std::move(image));
  return Ok;
}

// The common end of the calls that build a bitmap from ready pixels: it converts them to kFormat,
// records the format the caller will be told, and stores the object. A null QImage, such as a
// failed allocation, is reported as OutOfMemory.
GpStatus AddPixels(QImage pixels, PixelFormat format, GpImage* out) {
  if (pixels.isNull()) return OutOfMemory;
  auto image = std::make_unique<Image>();
  image->pixels = pixels.convertToFormat(kFormat);
  image->format = format;
  if (!HasAlpha(format) && format != PixelFormat8bppIndexed) MakeOpaque(image->pixels);
  return AddImage(std::move(image), out);
}

// The delay of each frame of a GIF as the file stores it (hundredths of a second, 0 when a frame
// has none). Read from the blocks directly because decoders replace a delay of 0 with their own
// default, and callers tell 0 apart.
std::vector<std::int32_t> GifFrameDelays(const QByteArray& bytes) {
  std::vector<std::int32_t> delays;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  const qsizetype size = bytes.size();
  // The top bit of the packed byte says whether a colour table follows, and the low three bits
  // give its size: 7 means 2 << 7 = 256 entries of three bytes, 768 in all.
  auto table_size = [](std::uint8_t packed) { return (packed & 0x80) ? 3 * (2 << (packed & 0x07)) : 0; };
  // The GIF signature and screen descriptor take 13 bytes, and the descriptor's packed byte is at
  // offset 10. Shorter data gives an empty list.
  qsizetype at = 13;
  if (size < at) return delays;
  at += table_size(data[10]);
  auto skip_sub_blocks = [&] {
    while (at < size && data[at] != 0) at += data[at] + 1;
    // Sub-blocks are a length byte followed by that many bytes, and a zero length ends the chain.
    // This steps over that zero.
    ++at;
  };
  std::int32_t pending = 0;
  while (at < size) {
    const std::uint8_t kind = data[at++];
    if (kind == 0x21 && at < size) {
      const std::uint8_t label = data[at++];
      // A graphic control block has four data bytes: flags, the delay with its low byte first, and
      // a colour index. Delay bytes 2C 01 give 300, that is three seconds. The value waits in
      // `pending` because the block precedes the frame it belongs to.
      if (label == 0xF9 && at + 5 < size && data[at] == 4) pending = data[at + 2] | (data[at + 3] << 8);
      skip_sub_blocks();
    } else if (kind == 0x2C && at + 9 <= size) {
      // Past the 0x2C marker the descriptor has nine bytes, the last being the packed byte for the
      // frame's own colour table.
      const std::uint8_t packed = data[at + 8];
      at += 9 + table_size(packed) + 1;  // descriptor, local table, LZW code size
      skip_sub_blocks();
      delays.push_back(pending);
      // Without this reset a frame lacking a control block would inherit the delay of the one
      // before.
      pending = 0;
    } else {
      // The trailer, an unknown block or a cut-off descriptor ends the scan; the delays found so
      // far are kept, and Decode evens out their number.
      break;
    }
  }
  return delays;
}

// The last large still picture decoded, by its file bytes. The main window and the login window
// load the same skin: the second load shares the first one's pixels (QImage copies them only
// when one of the two is drawn on) instead of decoding and holding them twice.
struct LastLarge {
  // The complete file bytes are the key, so only an identical file matches. One entry is held at a
  // time, and the next large still picture replaces it.
  QByteArray bytes;
  QImage pixels;
  PixelFormat format = 0;
};

LastLarge& LastLargePicture() {
  static LastLarge last;
  return last;
}

// The limit is exclusive: a 256 by 256 picture is not remembered, one of 257 by 256 is.
constexpr qsizetype kLargePixels = 256 * 256;

GpStatus Decode(const QByteArray& bytes, GpImage* out) {
  LastLarge& last = LastLargePicture();
  // Only the still-picture branch below fills this entry, so a match never needs frames or delays.
  if (!last.pixels.isNull() && last.bytes == bytes) {
    auto image = std::make_unique<Image>();
    image->format = last.format;
    image->pixels = last.pixels;
    return AddImage(std::move(image), out);
  }
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray kind = reader.format();
  // An empty format means that no installed decoder recognised the data.
  if (kind.isEmpty()) return UnknownImageFormat;
  auto image = std::make_unique<Image>();
  if (kind == "gif") {
    image->animated = true;
    image->format = PixelFormat8bppIndexed;
    for (;;) {
      QImage frame = reader.read();
      // A frame that fails to decode ends the loop but keeps those before it; the image is refused
      // only if there are none.
      if (frame.isNull()) break;
      image->frames.push_back(frame.convertToFormat(kFormat));
      if (!reader.canRead()) break;
    }
    if (image->frames.empty()) return UnknownImageFormat;
    image->delays = GifFrameDelays(bytes);
    // Keeps one delay per frame, which the property calls rely on: surplus entries are dropped and
    // missing ones become 0.
    image->delays.resize(image->frames.size(), 0);
    image->pixels = image->frames.front();
  } else {
    QImage picture = reader.read();
    if (picture.isNull()) return UnknownImageFormat;
    // The alpha test must come before the next line, which moves `picture` away.
    image->format = picture.hasAlphaChannel() ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    image->pixels = std::move(picture).convertToFormat(kFormat);  // in place: no second full-size copy
    // Widening one factor first keeps the product from overflowing an int.
    if (qsizetype{image->pixels.width()} * image->pixels.height() > kLargePixels)
      last = {bytes, image->pixels, image->format};
  }
  return AddImage(std::move(image), out);
}

// Gives null both for an unknown handle and for a locked image, so callers answer InvalidParameter
// to either. LockBits looks the image up directly because it reports a second lock as WrongState.
Image* Unlocked(GpImage handle) {
  Image* image = Images().Get(handle);
  return image && !image->is_locked ? image : nullptr;
}

// The colour matrix applied to straight-alpha components in 0..1, as GDI+ does.
QImage ApplyMatrix(const QImage& source, const ColorMatrix& matrix) {
  // The matrix must see unscaled colours, so the premultiplied pixels are converted to straight
  // alpha here and back at the end.
  QImage result = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x) {
      const float in[5] = {qRed(row[x]) / 255.f, qGreen(row[x]) / 255.f, qBlue(row[x]) / 255.f,
                           qAlpha(row[x]) / 255.f, 1.f};
      int out[4];
      for (int j = 0; j < 4; ++j) {
        float sum = 0;
        // The pixel is a row vector, so m[i][j] is how much input i adds to output j, and row 4 is
        // a constant offset because in[4] is 1. With an identity matrix and m[4][0] = 0.2, red 100
        // gains 51 and becomes 151, while red 250 is clamped to 255.
        for (int i = 0; i < 5; ++i) sum += in[i] * matrix.m[i][j];
        out[j] = std::clamp(static_cast<int>(sum * 255.f + 0.5f), 0, 255);
      }
      row[x] = qRgba(out[0], out[1], out[2], out[3]);
    }
  }
  return result.convertToFormat(kFormat);
}

// Only the alpha scale differs from the identity: a plain opacity does the same, faster.
bool IsAlphaScaleOnly(const ColorMatrix& matrix, float* alpha) {
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      if (i == 3 && j == 3) continue;
      if (matrix.m[i][j] != (i == j ? 1.f : 0.f)) return false;
    }
  }
  *alpha = matrix.m[3][3];
  return true;
}

}  // namespace

GpStatus GdipLoadImageFromStream(std::string_view bytes, GpImage* image) {
  if (!image) return InvalidParameter;
  *image = 0;
  if (bytes.empty()) return UnknownImageFormat;
  // Pixels the picture cache decoded earlier need no decoder (nor a copy of a full-screen skin).
  auto cached = std::make_unique<Image>();
  // A block that is not recognised costs only the discarded `cached` object, and the bytes then go
  // to a real decoder.
  if (ReadPixelBlock(bytes, &cached->pixels, &cached->format)) return AddImage(std::move(cached), image);
  // QByteArray copies the bytes here, which matters because Decode may keep them long after the
  // caller's view has gone.
  return Decode(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), image);
}

GpStatus GdipLoadImageFromFile(const char16_t* file_name, GpImage* image) {
  if (!file_name || !image) return InvalidParameter;
  *image = 0;
  std::string bytes;
  if (!ReadFileBytes(Utf16ToGbk(file_name), bytes)) return FileNotFound;
  return GdipLoadImageFromStream(bytes, image);
}

GpStatus GdipCreateBitmapFromScan0(int width, int height, int stride, PixelFormat format, const void* scan0,
                                   GpBitmap* bitmap) {
  if (!bitmap || width <= 0 || height <= 0 || !IsLockableFormat(format)) return InvalidParameter;
  *bitmap = 0;
  // The cap is on the area, not on each side: 268,435,456 pixels, or 1 GiB at four bytes each. The
  // 64-bit product keeps large sides from overflowing before the test.
  if (static_cast<std::int64_t>(width) * height > std::int64_t{16384} * 16384) return OutOfMemory;
  // The stride may be negative for rows stored bottom up, with scan0 at the top row, so its
  // magnitude is tested: a width of 10 needs at least 40 bytes.
  if (scan0 && std::abs(static_cast<std::int64_t>(stride)) < std::int64_t{width} * 4) return InvalidParameter;
  QImage pixels(width, height, kFormat);
  if (pixels.isNull()) return OutOfMemory;
  // A new QImage holds undefined memory. Without scan0 these zeros are the result: transparent
  // pixels, or opaque black for 32bppRGB once AddPixels has set the alpha.
  pixels.fill(0);
  if (scan0) {
    const QImage::Format layout = format == PixelFormat32bppPARGB ? kFormat : QImage::Format_ARGB32;
    for (int y = 0; y < height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(scan0) + static_cast<std::ptrdiff_t>(y) * stride;
      // Wraps one source row without copying it. Going row by row allows any accepted stride,
      // negative ones included, and the memcpy below makes the bitmap independent of the caller's
      // memory.
      QImage line(row, width, 1, layout);
      const QImage converted = line.convertToFormat(kFormat);
      std::memcpy(pixels.scanLine(y), converted.constScanLine(0), static_cast<std::size_t>(width) * 4);
    }
  }
  return AddPixels(std::move(pixels), format, bitmap);
}

GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HANDLE32 palette, GpBitmap* result) {
  (void)palette;
  const QImage* pixels = ImageOfBitmap(bitmap);
  if (!result || !pixels) return InvalidParameter;
  // The deep copy separates the new image from the GDI bitmap, so later drawing on one does not
  // show in the other. Declaring it 32bppRGB makes every pixel opaque.
  return AddPixels(pixels->copy(), PixelFormat32bppRGB, result);
}

GpStatus GdipCreateBitmapFromHICON(HICON icon, GpBitmap* result) {
  const QImage* pixels = ImageOfIcon(icon);
  if (!result || !pixels) return InvalidParameter;
  // Unlike the HBITMAP case the format has alpha, so the icon's transparency is kept.
  return AddPixels(pixels->copy(), PixelFormat32bppARGB, result);
}

GpStatus GdipCreateHICONFromBitmap(GpBitmap bitmap, HICON* icon) {
  Image* image = Unlocked(bitmap);
  if (!image || !icon) return InvalidParameter;
  *icon = CreateIconFromImage(image->pixels);
  return *icon != 0 ? Ok : GenericError;
}

GpStatus GdipCloneBitmapArea(float x, float y, float width, float height, PixelFormat format, GpBitmap source,
                             GpBitmap* clone) {
  Image* image = Unlocked(source);
  if (!image || !clone || !IsKnownFormat(format)) return InvalidParameter;
  // Fractions are cut off, so x = 10.9 starts at column 10. The area must then lie wholly inside
  // the image; it is refused rather than trimmed.
  const QRect area(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                   static_cast<int>(height));
  if (area.isEmpty() || !image->pixels.rect().contains(area)) return InvalidParameter;
  return AddPixels(image->pixels.copy(area), format, clone);
}

GpStatus GdipDisposeImage(GpImage image) {
  // Graphics made on the image stay valid handles that draw nothing.
  return Images().Remove(image) ? Ok : InvalidParameter;
}

// This and the other size and format queries also answer while the image is locked, since they
// look it up directly.
GpStatus GdipGetImageWidth(GpImage image, UINT* width) {
  Image* object = Images().Get(image);
  if (!object || !width) return InvalidParameter;
  *width = static_cast<UINT>(object->pixels.width());
  return Ok;
}

GpStatus GdipGetImageHeight(GpImage image, UINT* height) {
  Image* object = Images().Get(image);
  if (!object || !height) return InvalidParameter;
  *height = static_cast<UINT>(object->pixels.height());
  return Ok;
}

GpStatus GdipGetImagePixelFormat(GpImage image, PixelFormat* format) {
  Image* object = Images().Get(image);
  if (!object || !format) return InvalidParameter;
  *format = object->format;
  return Ok;
}

GpStatus GdipBitmapGetPixel(GpBitmap bitmap, int x, int y, ARGB* color) {
  Image* image = Unlocked(bitmap);
  if (!image || !color || !image->pixels.rect().contains(x, y)) return InvalidParameter;
  *color = qUnpremultiply(reinterpret_cast<const QRgb*>(image->pixels.constScanLine(y))[x]);
  return Ok;
}

GpStatus GdipImageGetFrameCount(GpImage image, const GUID* dimension, UINT* count) {
  Image* object = Images().Get(image);
  if (!object || !dimension || !count) return InvalidParameter;
  *count = 0;
  // Still images have no time dimension, so they fail here with the count already set to 0.
  if (*dimension != FrameDimensionTime || !object->animated) return InvalidParameter;
  *count = static_cast<UINT>(object->frames.size());
  return Ok;
}

GpStatus GdipImageSelectActiveFrame(GpImage image, const GUID* dimension, UINT index) {
  Image* object = Unlocked(image);
  if (!object || !dimension || *dimension != FrameDimensionTime || !object->animated ||
      index >= object->frames.size()) {
    return InvalidParameter;
  }
  // The assignment shares the frame's pixels until one side is written to. Drawing on the image
  // therefore leaves `frames` intact, and selecting the frame again drops whatever was drawn.
  object->pixels = object->frames[index];
  return Ok;
}

GpStatus GdipGetPropertyItemSize(GpImage image, PROPID id, UINT* size) {
  Image* object = Images().Get(image);
  if (!object || !size) return InvalidParameter;
  if (id != PropertyTagFrameDelay || !object->animated) return PropertyNotFound;
  *size = static_cast<UINT>(sizeof(PropertyItem) + object->delays.size() * 4);
  return Ok;
}

GpStatus GdipGetPropertyItem(GpImage image, PROPID id, UINT size, PropertyItem* buffer) {
  UINT needed = 0;
  // The size call also validates the handle, the id and the animation flag, so the lookup below
  // cannot give null.
  const GpStatus status = GdipGetPropertyItemSize(image, id, &needed);
  if (status != Ok) return status;
  if (!buffer || size < needed) return InvalidParameter;
  const Image* object = Images().Get(image);
  buffer->id = id;
  buffer->length = static_cast<std::uint32_t>(object->delays.size() * 4);
  buffer->type = PropertyTagTypeLong;
  // The values follow the header inside the caller's buffer, which is why the size call adds both
  // parts: three frames need the header plus 12 bytes. The pointer stays tied to this buffer, so
  // copying the bytes elsewhere does not move it along.
  buffer->value = buffer + 1;
  std::memcpy(buffer->value, object->delays.data(), buffer->length);
  return Ok;
}

GpStatus GdipImageRotateFlip(GpImage image, RotateFlipType type) {
  Image* object = Unlocked(image);
  if (!object || type < RotateNoneFlipNone || type > Rotate270FlipX) return InvalidParameter;
  // The type is a number of clockwise quarter turns, plus 4 for a horizontal flip: Rotate90FlipX
  // is 5, so 5 % 4 = 1 turn and then the mirror. The turn must come first, as the reverse order
  // gives a different picture for odd turns. Odd turns also swap width and height.
  const int quarter_turns = type % 4;
  if (quarter_turns != 0)
    object->pixels = object->pixels.transformed(QTransform().rotate(90.0 * quarter_turns));
  if (type >= RotateNoneFlipX) object->pixels = object->pixels.mirrored(true, false);
  return Ok;
}

GpStatus GdipBitmapLockBits(GpBitmap bitmap, const Rect* rect, UINT flags, PixelFormat format,
                            BitmapData* data) {
  Image* image = Images().Get(bitmap);
  if (!image || !data || !IsLockableFormat(format)) return InvalidParameter;
  if (image->is_locked) return WrongState;
  const Rect area = rect ? *rect : Rect{0, 0, image->pixels.width(), image->pixels.height()};
  const QRect box(area.x, area.y, area.width, area.height);
  if (box.isEmpty() || !image->pixels.rect().contains(box)) return InvalidParameter;
  // The caller works on a separate buffer in the format it asked for, not on the image itself. It
  // is filled whatever the flags say, so pixels that a writer leaves alone still hold the image's
  // data at unlock.
  image->locked.assign(static_cast<std::size_t>(box.width()) * box.height(), 0);
  for (int y = 0; y < box.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image->pixels.constScanLine(box.y() + y)) + box.x();
    QRgb* out = image->locked.data() + static_cast<std::size_t>(y) * box.width();
    for (int x = 0; x < box.width(); ++x) {
      out[x] = format == PixelFormat32bppPARGB ? row[x] : qUnpremultiply(row[x]);
      if (format == PixelFormat32bppRGB) out[x] |= 0xFF000000u;
    }
  }
  image->is_locked = true;
  image->locked_rect = area;
  image->locked_flags = flags;
  image->locked_format = format;
  data->Width = static_cast<std::uint32_t>(box.width());
  data->Height = static_cast<std::uint32_t>(box.height());
  data->Stride = box.width() * 4;
  data->PixelFormat = format;
  // Scan0 points into the image object's own vector. It stays usable until the unlock clears it,
  // and refusing a second lock keeps the buffer from being reassigned meanwhile.
  data->Scan0 = image->locked.data();
  return Ok;
}

GpStatus GdipBitmapUnlockBits(GpBitmap bitmap, BitmapData* data) {
  Image* image = Images().Get(bitmap);
  // Scan0 must be the pointer that the lock handed out, so a BitmapData belonging to another image
  // is refused.
  if (!image || !data || !image->is_locked || data->Scan0 != image->locked.data()) return InvalidParameter;
  if (image->locked_flags & ImageLockModeWrite) {
    const Rect& area = image->locked_rect;
    for (int y = 0; y < area.height; ++y) {
      // The non-const scanLine gives this image its own pixels first if they are shared with a GIF
      // frame or the remembered large picture, so the write does not reach those.
      QRgb* row = reinterpret_cast<QRgb*>(image->pixels.scanLine(area.y + y)) + area.x;
      const QRgb* in = image->locked.data() + static_cast<std::size_t>(y) * area.width;
      for (int x = 0; x < area.width; ++x) {
        switch (image->locked_format) {
          case PixelFormat32bppPARGB:
            row[x] = in[x];
            break;
          case PixelFormat32bppRGB:
            row[x] = in[x] | 0xFF000000u;
            break;
          // Locking admits three formats, so this is 32bppARGB: straight colours that must be
          // scaled by alpha again for storage.
          default:
            row[x] = qPremultiply(in[x]);
            break;
        }
      }
    }
  }
  image->locked.clear();
  image->is_locked = false;
  data->Scan0 = nullptr;
  return Ok;
}

GpStatus GdipCreateImageAttributes(GpImageAttributes* attributes) {
  if (!attributes) return InvalidParameter;
  *attributes = Attributes().Add(std::make_unique<ImageAttributes>());
  return Ok;
}

GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes attributes, ColorAdjustType type, BOOL enable,
                                           const ColorMatrix* matrix, const ColorMatrix* gray_matrix,
                                           ColorMatrixFlags flags) {
  (void)gray_matrix;
  ImageAttributes* object = Attributes().Get(attributes);
  // The default and bitmap adjustment types share the one stored matrix. A matrix is required only
  // when enabling.
  if (!object || (type != ColorAdjustTypeDefault && type != ColorAdjustTypeBitmap) ||
      flags != ColorMatrixFlagsDefault || (enable && !matrix)) {
    return InvalidParameter;
  }
  object->has_matrix = enable != 0;
  // The matrix is copied, so the caller may reuse its own. Disabling leaves the old values in
  // place but unused.
  if (enable) object->matrix = *matrix;
  return Ok;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes attributes) {
  return Attributes().Remove(attributes) ? Ok : InvalidParameter;
}

GpStatus GdipDrawImageRect(GpGraphics graphics, GpImage image, float x, float y, float width, float height) {
  // The image is needed here just for its size; the call below checks the graphics and whether the
  // image is locked.
  const Image* object = Images().Get(image);
  if (!object) return InvalidParameter;
  return GdipDrawImageRectRect(graphics, image, x, y, width, height, 0, 0,
                               static_cast<float>(object->pixels.width()),
                               static_cast<float>(object->pixels.height()), UnitPixel, 0, nullptr, nullptr);
}

GpStatus GdipDrawImageRectRect(GpGraphics graphics, GpImage image, float dst_x, float dst_y, float dst_width,
                               float dst_height, float src_x, float src_y, float src_width, float src_height,
                               Unit unit, GpImageAttributes attributes, void* callback, void* callback_data) {
  (void)callback_data;
  Graphics* target = AllGraphics().Get(graphics);
  Image* source = Unlocked(image);
  const ImageAttributes* adjust = attributes ? Attributes().Get(attributes) : nullptr;
  if (!target || !source || unit != UnitPixel || callback || (attributes && !adjust)) return InvalidParameter;
  // Empty or negative sizes on either side draw nothing and still succeed, but only after the
  // handles have been checked.
  if (dst_width <= 0 || dst_height <= 0 || src_width <= 0 || src_height <= 0) return Ok;
  // ShapeSpace is not applied, so an image placed at whole coordinates covers whole pixels.
  GraphicsPainter painter(*target);
  if (!painter.active()) return Ok;
  const QRectF to(dst_x, dst_y, dst_width, dst_height);
  QRectF from(src_x, src_y, src_width, src_height);
  float alpha = 1;
  // A matrix that only scales alpha skips this branch and leaves its factor in `alpha` for the
  // opacity below.
  if (adjust && adjust->has_matrix && !IsAlphaScaleOnly(adjust->matrix, &alpha)) {
    // Only the part being drawn goes through the matrix. The source rectangle is widened to whole
    // pixels and cut to the image: x from 2.5 to 6.5 takes columns 2 to 6.
    const QRect block = from.toAlignedRect() & source->pixels.rect();
    const QImage adjusted = ApplyMatrix(source->pixels.copy(block), adjust->matrix);
    // The copy starts at its own (0, 0), so the source rectangle moves with it: x = 2.5 becomes
    // 0.5.
    from.translate(-block.topLeft());
    painter.painter().drawImage(to, adjusted, from);
    return Ok;
  }
  // The factor comes straight from the caller's matrix, while a painter's opacity runs from 0 to
  // 1.
  painter.painter().setOpacity(std::clamp(alpha, 0.f, 1.f));
  painter.painter().drawImage(to, source->pixels, from);
  return Ok;
}

}  // namespace rt
