#pragma once
// A PNG (or any image GDI+ reads) loaded for pixel checks in tests, without Qt. Pixels are ARGB.
#include <cstdint>
#include <string_view>

namespace testing_support {

class PngImage {
 public:
  // Loads the image at a GBK path; IsNull() tells whether it loaded.
  explicit PngImage(std::string_view path);
  ~PngImage();
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  bool IsNull() const { return image_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t Pixel(int x, int y) const;
  // The pixel's grey level, 0 to 255, weighted as the eye sees it.
  int Gray(int x, int y) const;

 private:
  std::uint32_t image_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace testing_support
