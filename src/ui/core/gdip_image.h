#pragma once
// Wrappers of one GDI+ image and one GDI+ string format. Load operations first dispose what the
// wrapper held and return the new image handle, 0 on failure; nothing reports an error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/gdi/types.h"
#include "runtime/gdiplus/gdiplus.h"

namespace tarvin::ui {

class GdipImage {
 public:
  GdipImage() = default;
  ~GdipImage() { Dispose(); }
  GdipImage(const GdipImage&) = delete;
  GdipImage& operator=(const GdipImage&) = delete;

  GdipImage(GdipImage&& other) noexcept;

  // Releases the image and its source bitmap; harmless on an empty wrapper or twice.
  void Dispose();
  rt::GpImage LoadFromBytes(std::string_view bytes);
  // GBK file name.
  rt::GpImage LoadFromFile(const std::string& file_name);
  bool CreateBlank(int width, int height, int stride = 0, rt::PixelFormat format = rt::PixelFormat32bppARGB,
                   const void* pixels = nullptr);
  // An icon keeps the real alpha channel of a 32-bit colour bitmap; otherwise its mask counts.
  rt::GpImage LoadFromHandle(rt::HICON icon);
  rt::GpImage FromHBitmap(rt::HBITMAP bitmap);
  rt::GpImage Handle() const { return image_; }
  // Takes over an image made elsewhere; the image held before is not disposed.
  rt::GpImage SetHandle(rt::GpImage image);

  rt::UINT Width() const;
  rt::UINT Height() const;
  rt::ARGB GetPixel(int x, int y) const;
  rt::UINT FrameCount() const;
  // Delays in hundredths of a second, one per frame; false (delays untouched) when the image has
  // no frame-delay property.
  bool GetFrameDelays(std::vector<std::int32_t>& delays) const;
  bool SelectFrame(rt::UINT index);
  void RotateFlip(rt::RotateFlipType type);

 private:
  rt::GpImage image_ = 0;
  rt::GpBitmap source_bitmap_ = 0;  // pixels a converted icon was read from
};

// A GDI+ image an element renders for itself (a tab strip's tabs, an item view's content): a copy
// of the element starts without one and renders its own, so no image is disposed twice.
class RenderedImage : public GdipImage {
 public:
  RenderedImage() = default;
  RenderedImage(const RenderedImage&) : GdipImage() {}
  RenderedImage& operator=(const RenderedImage&) = delete;
};

class GdipStringFormat {
 public:
  GdipStringFormat() = default;
  ~GdipStringFormat() { Dispose(); }
  GdipStringFormat(const GdipStringFormat&) = delete;
  GdipStringFormat& operator=(const GdipStringFormat&) = delete;

  GdipStringFormat(GdipStringFormat&& other) noexcept;

  void Dispose();
  // The handle becomes a private copy of the generic typographic format.
  void InitTypographic();
  bool SetAlign(rt::StringAlignment alignment);
  bool SetTrimming(rt::StringTrimming trimming);
  bool SetHotkeyPrefix(int mode);
  bool SetFlags(int flags);
  rt::StringAlignment GetAlign() const;
  rt::GpStringFormat Handle() const { return format_; }

 private:
  rt::GpStringFormat format_ = 0;
};

}  // namespace tarvin::ui
