// The shell's drawn art: the shipped skin folder and the embedded banner and icon decode, have
// the sizes their windows lay out, and keep the colours the windows rely on.
#include "shell/art/shell_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"

namespace {

// A decoded picture, disposed with the test.
class Picture {
 public:
  explicit Picture(std::string_view bytes) {
    std::uint32_t token = 0;
    rt::GdiplusStartupInput input;
    rt::GdiplusStartup(&token, &input, nullptr);
    rt::GdipLoadImageFromStream(bytes, &image_);
  }
  ~Picture() {
    if (image_ != 0) rt::GdipDisposeImage(image_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool Decoded() const { return image_ != 0; }
  rt::GpImage Image() const { return image_; }
  int Width() const {
    rt::UINT w = 0;
    rt::GdipGetImageWidth(image_, &w);
    return static_cast<int>(w);
  }
  int Height() const {
    rt::UINT h = 0;
    rt::GdipGetImageHeight(image_, &h);
    return static_cast<int>(h);
  }
  rt::ARGB Pixel(int x, int y) const {
    rt::ARGB colour = 0;
    rt::GdipBitmapGetPixel(image_, x, y, &colour);
    return colour;
  }

 private:
  rt::GpImage image_ = 0;
};

std::string SkinFile(std::string_view name) {
  std::string bytes;
  rt::ReadFileBytes(rt::JoinPath(rt::FromOsPath(SHIPPED_SKIN_FOLDER), name), bytes);
  return bytes;
}

int Alpha(rt::ARGB c) { return static_cast<int>(c >> 24); }
int Channel(rt::ARGB c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Relative luminance of an sRGB colour, and the contrast ratio of two luminances.
double Luminance(rt::ARGB c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(Channel(c, 16)) + 0.7152 * linear(Channel(c, 8)) + 0.0722 * linear(Channel(c, 0));
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The luminance of a rectangle's lightest or darkest pixel, sampled every other pixel.
double ExtremeLuminance(const Picture& p, int x, int y, int w, int h, bool lightest) {
  double result = lightest ? 0 : 1;
  for (int row = y; row < y + h; row += 2) {
    for (int column = x; column < x + w; column += 2) {
      const double l = Luminance(p.Pixel(column, row));
      result = lightest ? std::max(result, l) : std::min(result, l);
    }
  }
  return result;
}

struct IconCase {
  std::string file;
  int size;
};

std::vector<IconCase> PanelIcons() {
  std::vector<IconCase> icons;
  for (const char* stem : {"yy", "sp", "tj", "wl", "rs", "cw", "sj"})
    icons.push_back({std::string(stem) + ".png", 56});
  for (const char* stem : {"xs", "cg", "cc", "js"}) {
    for (int group = 1; group <= 7; ++group) icons.push_back({stem + std::to_string(group) + ".png", 48});
  }
  return icons;
}

TEST(ShellArt, EveryBackgroundSkinIsA1024By768Jpeg) {
  for (int number = 1; number <= 6; ++number) {
    SCOPED_TRACE(number);
    const std::string bytes = SkinFile("bk\\" + std::to_string(number) + ".jpg");
    ASSERT_GT(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF"));
    const Picture skin(bytes);
    ASSERT_TRUE(skin.Decoded());
    EXPECT_EQ(skin.Width(), 1024);
    EXPECT_EQ(skin.Height(), 768);
  }
}

TEST(ShellArt, EveryPanelIconIsATransparentPngThatFitsItsTile) {
  const std::vector<IconCase> icons = PanelIcons();
  ASSERT_EQ(icons.size(), 35u);
  for (const IconCase& icon : icons) {
    SCOPED_TRACE(icon.file);
    const std::string bytes = SkinFile(icon.file);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    const Picture picture(bytes);
    ASSERT_TRUE(picture.Decoded());
    EXPECT_EQ(picture.Width(), icon.size);
    EXPECT_EQ(picture.Height(), icon.size);
    // The tiles draw the caption under the icon: 80 x 92 and 90 x 80 tiles keep 20 pixels for it.
    EXPECT_LE(picture.Height(), icon.size == 56 ? 92 - 30 : 80 - 30);
    // Transparent corners, an opaque badge in the middle.
    EXPECT_EQ(Alpha(picture.Pixel(0, 0)), 0);
    EXPECT_EQ(Alpha(picture.Pixel(icon.size - 1, 0)), 0);
    EXPECT_EQ(Alpha(picture.Pixel(icon.size / 2, icon.size / 2)), 255);
  }
}

TEST(ShellArt, TheWindowsCommandTilesHaveNineDistinctIcons) {
  // The roster, its editor, the voucher window and the account summary read rs\1.png to rs\9.png
  // into tiles 52 to 60 pixels high with a caption line under the icon.
  std::set<std::string> seen;
  for (int number = 1; number <= 9; ++number) {
    SCOPED_TRACE(number);
    const std::string bytes = SkinFile("rs\\" + std::to_string(number) + ".png");
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    const Picture picture(bytes);
    ASSERT_TRUE(picture.Decoded());
    EXPECT_EQ(picture.Width(), 32);
    EXPECT_EQ(picture.Height(), 32);
    EXPECT_EQ(Alpha(picture.Pixel(0, 0)), 0);
    EXPECT_EQ(Alpha(picture.Pixel(16, 16)), 255);
    EXPECT_TRUE(seen.insert(bytes).second);
  }
}

TEST(ShellArt, EachSkinKeepsAnEvenThemePatchOfItsOwnColour) {
  // Windows take their theme colour from the skin pixel at 85 % of width and height, so JPEG noise
  // round it must not change the colour, and the six skins differ.
  std::vector<rt::ARGB> themes;
  for (int number = 1; number <= 6; ++number) {
    SCOPED_TRACE(number);
    const Picture skin(SkinFile("bk\\" + std::to_string(number) + ".jpg"));
    ASSERT_TRUE(skin.Decoded());
    const int x = static_cast<int>(1024 * 0.85), y = static_cast<int>(768 * 0.85);
    const rt::ARGB theme = skin.Pixel(x, y);
    for (int dy = -4; dy <= 4; dy += 2) {
      for (int dx = -4; dx <= 4; dx += 2) {
        const rt::ARGB near = skin.Pixel(x + dx, y + dy);
        for (int shift : {16, 8, 0}) EXPECT_LE(std::abs(Channel(near, shift) - Channel(theme, shift)), 6);
      }
    }
    // Deep enough to carry white captions.
    EXPECT_GE(Contrast(1.0, Luminance(theme)), 4.5);
    for (const rt::ARGB other : themes) {
      int distance = 0;
      for (int shift : {16, 8, 0}) distance += std::abs(Channel(other, shift) - Channel(theme, shift));
      EXPECT_GT(distance, 40);
    }
    themes.push_back(theme);
  }
}

TEST(ShellArt, SkinsCarryWhiteCaptionsInTheMiddleAndBlackTextsInTheCorner) {
  for (int number = 1; number <= 6; ++number) {
    SCOPED_TRACE(number);
    const Picture skin(SkinFile("bk\\" + std::to_string(number) + ".jpg"));
    ASSERT_TRUE(skin.Decoded());
    // The main window stretches the skin: its centre tiles and the group row of a wide window.
    EXPECT_GE(Contrast(1.0, ExtremeLuminance(skin, 380, 330, 270, 110, true)), 3.0);
    EXPECT_GE(Contrast(1.0, ExtremeLuminance(skin, 380, 120, 270, 80, true)), 3.0);
    // Unstretched windows show the corner: the login labels, welcome line and check box, and a
    // message box's text.
    EXPECT_GE(Contrast(0.0, ExtremeLuminance(skin, 235, 107, 60, 75, false)), 7.0);
    EXPECT_GE(Contrast(0.0, ExtremeLuminance(skin, 15, 225, 200, 50, false)), 7.0);
    EXPECT_GE(Contrast(0.0, ExtremeLuminance(skin, 25, 40, 265, 55, false)), 7.0);
    // The bottom band under the status and slogan labels.
    EXPECT_GE(Contrast(0.0, ExtremeLuminance(skin, 0, 730, 1024, 38, false)), 4.5);
  }
}

TEST(ShellArt, SkinSettingsChooseTheSecondBackground) {
  const std::string ini = rt::JoinPath(rt::FromOsPath(SHIPPED_SKIN_FOLDER), "bl.ini");
  EXPECT_EQ(rt::ReadIniItem(ini, "底图路径", "记录"), "2");
}

TEST(ShellArt, LoginBannerIsASingleFrameGifOfTheBannerSize) {
  const std::string_view bytes = tarvin::LoginBannerGif();
  ASSERT_GT(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
  const Picture banner(bytes);
  ASSERT_TRUE(banner.Decoded());
  EXPECT_EQ(banner.Width(), 468);
  EXPECT_EQ(banner.Height(), 88);
  rt::UINT frames = 0;
  EXPECT_EQ(rt::GdipImageGetFrameCount(banner.Image(), &rt::FrameDimensionTime, &frames), rt::Ok);
  EXPECT_EQ(frames, 1u);
  // A picture, not a flat fill: the white title over the dark ground.
  EXPECT_LT(ExtremeLuminance(banner, 0, 0, 468, 88, false), 0.1);
  EXPECT_GT(ExtremeLuminance(banner, 90, 10, 200, 70, true), 0.9);
}

TEST(ShellArt, ProgramIconIsASmallPngWithATransparentGround) {
  const std::string_view bytes = tarvin::ProgramIconPng();
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string_view("\x89PNG\r\n\x1A\n", 8));
  const Picture icon(bytes);
  ASSERT_TRUE(icon.Decoded());
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_EQ(icon.Height(), 32);
  EXPECT_EQ(Alpha(icon.Pixel(0, 0)), 0);
  EXPECT_EQ(Alpha(icon.Pixel(16, 16)), 255);
}

}  // namespace
