/*
 * Implements the owners of a GDI+ image and of a GDI+ string format, including the conversion of
 * icons with soft edges. A load first disposes the held handles, then stores the new one, and a
 * failed load stores 0, so the wrapper is either empty or holds an image. An icon may need two
 * handles, because the visible image borrows the pixels of a source bitmap, and both then live and
 * die together. Format setters work on the handle that InitTypographic obtains, so that call comes
 * first.
 */
#include "ui/core/gdip_image.h"

#include <cstring>
#include <utility>

#include "runtime/files/files.h"
#include "runtime/gdi/gdi.h"
#include "runtime/text/gbk.h"
#include "ui/core/module_routines.h"

namespace tarvin::ui {

namespace {

// Reads an icon into a GDI+ bitmap that keeps the real alpha channel of a 32-bit colour bitmap.
// A colour bitmap whose alpha is all 0 or 255 has no real channel, and its mask counts instead.
rt::GpImage IconToBitmap(rt::HICON icon, rt::GpBitmap* source) {
  *source = 0;
  rt::ICONINFO info;
  // GetIconInfo hands over fresh copies of the mask and colour bitmaps. Both paths below have to
  // delete them or GDI objects leak.
  if (!rt::GetIconInfo(icon, &info)) return 0;
  rt::BITMAP description;
  rt::GetObjectA(info.hbmColor, sizeof(description), &description);
  rt::GpBitmap image = 0;
  // Below 32 bits there is no alpha byte to rescue, so GDI+ converts the icon with its mask and
  // the source stays 0.
  if (description.bmBitsPixel < 32) {
    rt::DeleteObject(info.hbmMask);
    rt::DeleteObject(info.hbmColor);
    rt::GdipCreateBitmapFromHICON(icon, &image);
    return image;
  }
  const rt::HBITMAP copy = rt::CopyImage(info.hbmColor, rt::IMAGE_BITMAP, 0, 0, rt::LR_DEFAULTCOLOR);
  rt::DeleteObject(info.hbmMask);
  rt::DeleteObject(info.hbmColor);
  const int w = description.bmWidth;
  const int h = description.bmHeight;

  rt::GdipCreateBitmapFromHBITMAP(copy, 0, source);
  rt::PixelFormat format = 0;
  rt::GdipGetImagePixelFormat(*source, &format);
  rt::Rect all{0, 0, w, h};
  rt::BitmapData data;
  bool soft = false;
  if (rt::GdipBitmapLockBits(*source, &all, rt::ImageLockModeRead, format, &data) == rt::Ok) {
    // Lays an ARGB bitmap over the source's own pixels, so the alpha bytes are read as alpha. GDI+
    // does not copy a buffer passed this way, which is why the source must outlive this image.
    rt::GdipCreateBitmapFromScan0(w, h, data.Stride, rt::PixelFormat32bppARGB, data.Scan0, &image);
    const auto* rows = static_cast<const unsigned char*>(data.Scan0);
    // One alpha from 1 to 254 settles the question and ends both loops. An icon holding just 0 and
    // 255 is read to the end and falls back to its mask.
    for (int y = 0; y < h && !soft; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * data.Stride);
      for (int x = 0; x < w && !soft; ++x) {
        const std::uint32_t alpha = row[x] >> 24;
        soft = alpha >= 1 && alpha <= 254;
      }
    }
    rt::GdipBitmapUnlockBits(*source, &data);
  }
  rt::DeleteObject(copy);
  // A failed lock also ends here, since soft is still false. The borrowing image is disposed
  // before the source that owns its pixels.
  if (!soft) {
    rt::GdipDisposeImage(image);
    rt::GdipDisposeImage(*source);
    *source = 0;
    image = 0;
    rt::GdipCreateBitmapFromHICON(icon, &image);
  }
  return image;
}

}  // namespace

// The exchange leaves the other wrapper empty, so its destructor releases nothing that now belongs
// here.
GdipImage::GdipImage(GdipImage&& other) noexcept
    : image_(std::exchange(other.image_, 0)), source_bitmap_(std::exchange(other.source_bitmap_, 0)) {}

void GdipImage::Dispose() {
  // The image goes first because it may still refer to the pixels of the source bitmap.
  if (image_) rt::GdipDisposeImage(image_);
  if (source_bitmap_) rt::GdipDisposeImage(source_bitmap_);
  image_ = 0;
  source_bitmap_ = 0;
}

rt::GpImage GdipImage::LoadFromBytes(std::string_view bytes) {
  Dispose();
  // The run time's stream load copies the bytes, so no memory block has to outlive the call.
  if (rt::GdipLoadImageFromStream(bytes, &image_) != rt::Ok) image_ = 0;
  return image_;
}

rt::GpImage GdipImage::LoadFromFile(const std::string& file_name) {
  Dispose();
  // The GDI+ call takes a UTF-16 name, so the path is brought back to GBK after the path
  // conversion and then widened.
  const std::u16string name = AnsiToWide(rt::Utf8ToGbk(rt::ToOsPath(file_name)));
  if (rt::GdipLoadImageFromFile(name.c_str(), &image_) != rt::Ok) image_ = 0;
  return image_;
}

// When pixels are passed, GDI+ uses that buffer in place, so the caller must keep it alive as long
// as the image. With none, GDI+ allocates the storage itself.
bool GdipImage::CreateBlank(int width, int height, int stride, rt::PixelFormat format, const void* pixels) {
  Dispose();
  const bool ok = rt::GdipCreateBitmapFromScan0(width, height, stride, format, pixels, &image_) == rt::Ok;
  if (!ok) image_ = 0;
  return ok;
}

rt::GpImage GdipImage::LoadFromHandle(rt::HICON icon) {
  Dispose();
  image_ = IconToBitmap(icon, &source_bitmap_);
  return image_;
}

// The GDI bitmap remains the caller's to delete.
rt::GpImage GdipImage::FromHBitmap(rt::HBITMAP bitmap) {
  Dispose();
  if (rt::GdipCreateBitmapFromHBITMAP(bitmap, 0, &image_) != rt::Ok) image_ = 0;
  return image_;
}

rt::GpImage GdipImage::SetHandle(rt::GpImage image) {
  image_ = image;
  return image_;
}

rt::UINT GdipImage::Width() const {
  rt::UINT width = 0;
  rt::GdipGetImageWidth(image_, &width);
  return width;
}

rt::UINT GdipImage::Height() const {
  rt::UINT height = 0;
  rt::GdipGetImageHeight(image_, &height);
  return height;
}

rt::ARGB GdipImage::GetPixel(int x, int y) const {
  rt::ARGB colour = 0;
  rt::GdipBitmapGetPixel(image_, x, y, &colour);
  return colour;
}

rt::UINT GdipImage::FrameCount() const {
  rt::UINT count = 0;
  if (rt::GdipImageGetFrameCount(image_, &rt::FrameDimensionTime, &count) != rt::Ok) return 0;
  return count;
}

bool GdipImage::GetFrameDelays(std::vector<std::int32_t>& delays) const {
  rt::UINT size = 0;
  // The first call asks for the size, the second fills a buffer of it. The size is rounded up to
  // whole 8-byte words: 20 bytes take 3 words.
  if (rt::GdipGetPropertyItemSize(image_, rt::PropertyTagFrameDelay, &size) != rt::Ok ||
      size < sizeof(rt::PropertyItem)) {
    return false;
  }
  // Aligned for the item header the run time writes at its start.
  std::vector<std::uint64_t> buffer((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  auto* item = reinterpret_cast<rt::PropertyItem*>(buffer.data());
  if (rt::GdipGetPropertyItem(image_, rt::PropertyTagFrameDelay, size, item) != rt::Ok) return false;
  // Entries are read as 4-byte integers, so other property types are refused before the caller's
  // vector is touched.
  if (item->length == 0 || item->value == nullptr || (item->type != 4 && item->type != 9)) return false;
  delays.assign(item->length / 4, 0);
  // The item's value lies in the local buffer, so the delays are copied out before it goes.
  std::memcpy(delays.data(), item->value, delays.size() * 4);
  return true;
}

bool GdipImage::SelectFrame(rt::UINT index) {
  return rt::GdipImageSelectActiveFrame(image_, &rt::FrameDimensionTime, index) == rt::Ok;
}

void GdipImage::RotateFlip(rt::RotateFlipType type) { rt::GdipImageRotateFlip(image_, type); }

GdipStringFormat::GdipStringFormat(GdipStringFormat&& other) noexcept
    : format_(std::exchange(other.format_, 0)) {}

void GdipStringFormat::Dispose() {
  if (format_) rt::GdipDeleteStringFormat(format_);
  format_ = 0;
}

// On failure the handle is 0 and the setters then work on no format.
void GdipStringFormat::InitTypographic() {
  Dispose();
  if (rt::GdipStringFormatGetGenericTypographic(&format_) != rt::Ok) format_ = 0;
}

bool GdipStringFormat::SetAlign(rt::StringAlignment alignment) {
  return rt::GdipSetStringFormatAlign(format_, alignment) == rt::Ok;
}

bool GdipStringFormat::SetTrimming(rt::StringTrimming trimming) {
  return rt::GdipSetStringFormatTrimming(format_, trimming) == rt::Ok;
}

bool GdipStringFormat::SetHotkeyPrefix(int mode) {
  return rt::GdipSetStringFormatHotkeyPrefix(format_, mode) == rt::Ok;
}

bool GdipStringFormat::SetFlags(int flags) { return rt::GdipSetStringFormatFlags(format_, flags) == rt::Ok; }

rt::StringAlignment GdipStringFormat::GetAlign() const {
  rt::StringAlignment alignment = rt::StringAlignmentNear;
  rt::GdipGetStringFormatAlign(format_, &alignment);
  return alignment;
}

}  // namespace tarvin::ui
