#pragma once
// Test helpers: a transparent GDI+ bitmap with a graphics on it, set up as the UI library sets
// up its buffers, and ways to look at what was drawn.
#include <gtest/gtest.h>

#include <string>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "support/temp_folder.h"

namespace rt::testing_gdiplus {

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when empty
  bool empty() const { return right < left; }
};

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    std::uint32_t token = 0;
    GdiplusStartupInput input;
    EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    EXPECT_EQ(GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &image_), Ok);
    EXPECT_EQ(GdipGetImageGraphicsContext(image_, &graphics_), Ok);
    GdipSetSmoothingMode(graphics_, SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(graphics_, TextRenderingHintAntiAliasGridFit);
  }
  ~Canvas() {
    GdipDeleteGraphics(graphics_);
    GdipDisposeImage(image_);
  }
  GpGraphics graphics() const { return graphics_; }
  GpImage image() const { return image_; }
  ARGB At(int x, int y) const {
    ARGB color = 0;
    EXPECT_EQ(GdipBitmapGetPixel(image_, x, y, &color), Ok);
    return color;
  }
  std::uint8_t Alpha(int x, int y) const { return static_cast<std::uint8_t>(At(x, y) >> 24); }
  // The box of every pixel with some alpha.
  Box Ink() const {
    Box box{width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (Alpha(x, y) == 0) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  void Clear() { GdipGraphicsClear(graphics_, 0); }

 private:
  int width_;
  int height_;
  GpImage image_ = 0;
  GpGraphics graphics_ = 0;
};

// A handle deleted when the test is done with it.
template <auto Delete>
class Held {
 public:
  explicit Held(HANDLE32 handle) : handle_(handle) {}
  ~Held() {
    if (handle_) Delete(handle_);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  operator HANDLE32() const { return handle_; }

 private:
  HANDLE32 handle_;
};
using HeldFont = Held<&GdipDeleteFont>;
using HeldFormat = Held<&GdipDeleteStringFormat>;

// A font of `family` at `size` pixels; the test fails when it cannot be made.
inline HeldFont MakeFont(const char16_t* family, float size, int style = FontStyleRegular) {
  GpFontFamily handle = 0;
  EXPECT_EQ(GdipCreateFontFamilyFromName(family, 0, &handle), Ok);
  GpFont font = 0;
  EXPECT_EQ(GdipCreateFont(handle, size, style, UnitPixel, &font), Ok);
  GdipDeleteFontFamily(handle);
  return HeldFont(font);
}

// A typographic format set up the way the UI library sets one before each use.
inline HeldFormat MakeFormat(StringAlignment align, StringTrimming trimming, int flags,
                             int hotkey = HotkeyPrefixNone) {
  GpStringFormat format = 0;
  EXPECT_EQ(GdipStringFormatGetGenericTypographic(&format), Ok);
  GdipSetStringFormatAlign(format, align);
  GdipSetStringFormatTrimming(format, trimming);
  GdipSetStringFormatFlags(format, flags);
  GdipSetStringFormatHotkeyPrefix(format, hotkey);
  return HeldFormat(format);
}

// A file of tests/fixtures/gdiplus, as an OS path.
inline std::string FixturePath(const std::string& name) {
  return rt::ToOsPath(testing_support::FixturesFolder()) + "/gdiplus/" + name;
}

}  // namespace rt::testing_gdiplus
