/*
 * Checks the wrappers around a GDI+ image and a GDI+ string format. The fixture starts GDI+ before
 * each test, since neither kind of object can be made without it. In both wrappers a handle of 0
 * means empty, and the image loaders also return 0 when they fail. Tests fill a wrapper, then read
 * back its size, pixels, frames or settings.
 */
#include "ui/core/gdip_image.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/gdi/gdi.h"
#include "runtime/gdiplus/gdiplus_snapshot.h"
#include "support/temp_folder.h"
#include "ui/core/builtin_images.h"
#include "ui_test_support.h"

namespace {

using tarvin::ui::GdipImage;
using tarvin::ui::GdipStringFormat;

class GdipImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::GdiplusStartupInput input;
    rt::GdiplusStartup(&token_, &input, nullptr);
  }
  std::uint32_t token_ = 0;
};

TEST_F(GdipImageTest, APngLoadsFromBytesAndGarbageLeavesTheWrapperEmpty) {
  GdipImage image;
  ASSERT_NE(image.LoadFromBytes(tarvin::ui::CaptionSpritePng()), 0u);
  EXPECT_EQ(image.Width(), 729u);
  EXPECT_EQ(image.Height(), 20u);
  EXPECT_EQ(image.FrameCount(), 0u) << "a PNG has no time dimension";

  // The wrapper still holds the PNG here. A failed load drops it instead of keeping the old
  // picture, so the width falls from 729 to 0.
  EXPECT_EQ(image.LoadFromBytes("not an image at all"), 0u);
  EXPECT_EQ(image.Handle(), 0u);
  EXPECT_EQ(image.Width(), 0u);
}

TEST_F(GdipImageTest, AnAnimatedGifGivesItsFramesAndTheirDelays) {
  GdipImage gif;
  ASSERT_NE(gif.LoadFromBytes(ui_test::SolidGif(4, 3, {{0, 10}, {1, 20}, {2, 0}})), 0u);
  EXPECT_EQ(gif.FrameCount(), 3u);
  std::vector<std::int32_t> delays;
  ASSERT_TRUE(gif.GetFrameDelays(delays));
  // Delays come back in the file's own unit, hundredths of a second, without conversion or a
  // minimum: 10 stays 10 and 0 stays 0.
  EXPECT_EQ(delays, (std::vector<std::int32_t>{10, 20, 0}));

  // Frames count from 0, so 1 is the second, and 7 is refused because only 0 to 2 exist.
  ASSERT_TRUE(gif.SelectFrame(1));
  EXPECT_EQ(gif.GetPixel(0, 0), 0xFF00FF00u) << "the second frame is green";
  EXPECT_FALSE(gif.SelectFrame(7));
}

TEST_F(GdipImageTest, AnImageWithoutFrameDelaysLeavesTheCallersArrayAlone) {
  GdipImage png;
  png.LoadFromBytes(tarvin::ui::CaptionSpritePng());
  // The array starts filled so that a call which cleared it before failing would be noticed.
  std::vector<std::int32_t> delays{7, 8};
  EXPECT_FALSE(png.GetFrameDelays(delays));
  EXPECT_EQ(delays, (std::vector<std::int32_t>{7, 8}));
}

TEST_F(GdipImageTest, DisposingAnEmptyWrapperOrTwiceIsHarmless) {
  GdipImage image;
  image.Dispose();
  ASSERT_TRUE(image.CreateBlank(8, 5));
  EXPECT_EQ(image.Width(), 8u);
  EXPECT_EQ(image.GetPixel(1, 1), 0u) << "a blank 32-bit ARGB bitmap starts transparent";
  // The wrapper forgets its handle on Dispose, so a copy is kept to ask GDI+ afterwards whether
  // the image still exists.
  const rt::GpImage handle = image.Handle();
  image.Dispose();
  image.Dispose();
  EXPECT_EQ(image.Handle(), 0u);
  rt::UINT width = 0;
  EXPECT_NE(rt::GdipGetImageWidth(handle, &width), rt::Ok) << "the image itself was released";
}

TEST_F(GdipImageTest, AFileLoadsThroughItsGbkPath) {
  testing_support::TempFolder folder;
  GdipImage blank;
  blank.CreateBlank(6, 4);
  const std::string path = folder.File("图片.png");
  ASSERT_TRUE(rt::SaveImageAsPng(blank.Handle(), path));
  GdipImage image;
  ASSERT_NE(image.LoadFromFile(path), 0u);
  EXPECT_EQ(image.Width(), 6u);
  EXPECT_EQ(image.LoadFromFile(folder.File("missing.png")), 0u);
}

TEST_F(GdipImageTest, ABitmapHandleIsReadWithoutItsAlphaAndImagesRotate) {
  rt::BITMAPINFO info;
  info.bmiHeader.biWidth = 4;
  // A negative height puts the top row first in memory. The 4 by 2 bitmap has 8 pixels, and pixel
  // (3, 1) is the last one, index 1 * 4 + 3 = 7.
  info.bmiHeader.biHeight = -2;
  void* bits = nullptr;
  const rt::HBITMAP bitmap = rt::CreateDIBSection(0, &info, rt::DIB_RGB_COLORS, &bits, 0, 0);
  ASSERT_NE(bitmap, 0u);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < 8; ++i) pixels[i] = 0x00204080;  // no alpha, as GDI drawing leaves it
  GdipImage image;
  ASSERT_NE(image.FromHBitmap(bitmap), 0u);
  EXPECT_EQ(image.GetPixel(3, 1), 0xFF204080u);

  image.RotateFlip(rt::Rotate90FlipNone);
  // A quarter turn swaps the sides, so 4 by 2 becomes 2 by 4.
  EXPECT_EQ(image.Width(), 2u);
  EXPECT_EQ(image.Height(), 4u);
  rt::DeleteObject(bitmap);
}

TEST_F(GdipImageTest, AStringFormatStartsTypographicAndTakesItsSettings) {
  GdipStringFormat format;
  EXPECT_EQ(format.Handle(), 0u);
  // Settings need the object that InitTypographic creates; until then a setter reports failure.
  EXPECT_FALSE(format.SetAlign(rt::StringAlignmentCenter)) << "no handle yet";
  format.InitTypographic();
  ASSERT_NE(format.Handle(), 0u);
  EXPECT_EQ(format.GetAlign(), rt::StringAlignmentNear);
  EXPECT_TRUE(format.SetAlign(rt::StringAlignmentFar));
  EXPECT_EQ(format.GetAlign(), rt::StringAlignmentFar);
  EXPECT_TRUE(format.SetTrimming(rt::StringTrimmingEllipsisCharacter));
  EXPECT_TRUE(format.SetHotkeyPrefix(rt::HotkeyPrefixShow));
  EXPECT_TRUE(format.SetFlags(rt::StringFormatFlagsNoWrap));
  format.Dispose();
  format.Dispose();
  EXPECT_EQ(format.Handle(), 0u);
}

}  // namespace
