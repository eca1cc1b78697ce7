#include "png_image.h"

#include "runtime/gdiplus/gdiplus.h"
#include "runtime/text/gbk.h"

namespace testing_support {

PngImage::PngImage(std::string_view path) {
  std::uint32_t token = 0;
  rt::GdiplusStartupInput input;
  rt::GdiplusStartup(&token, &input, nullptr);
  rt::GpImage image = 0;
  if (rt::GdipLoadImageFromFile(rt::GbkToUtf16(path).c_str(), &image) != rt::Ok) return;
  image_ = image;
  unsigned width = 0, height = 0;
  rt::GdipGetImageWidth(image, &width);
  rt::GdipGetImageHeight(image, &height);
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
}

PngImage::~PngImage() {
  if (image_ != 0) rt::GdipDisposeImage(image_);
}

std::uint32_t PngImage::Pixel(int x, int y) const {
  rt::ARGB colour = 0;
  if (image_ != 0) rt::GdipBitmapGetPixel(image_, x, y, &colour);
  return colour;
}

int PngImage::Gray(int x, int y) const {
  const std::uint32_t c = Pixel(x, y);
  const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return (r * 11 + g * 16 + b * 5) / 32;
}

}  // namespace testing_support
