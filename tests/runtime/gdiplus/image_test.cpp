/*
 * Runs the GDI+ style image calls from loading or creation to disposal and checks the result by
 * reading pixels back. Small helpers turn a fixture name or a list of pixels into input, and read
 * one pixel or the frame delays out again, so tests compare ARGB values rather than internals.
 * Image handles are plain numbers with 0 for none, and a test that gets one disposes it itself.
 * Failing calls are checked too, both for their status and for what they leave in the output
 * arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "runtime/files/files.h"
#include "runtime/gdi/gdi.h"
#include "runtime/gdi/gdi_surface.h"
#include "runtime/gdiplus/gdiplus_snapshot.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

using testing_gdiplus::Canvas;
using testing_gdiplus::FixturePath;

// A failed read is recorded but does not stop the test, since gtest's ASSERT macros cannot be used
// in a function that returns a value. The test's own load then fails on the bytes it gets.
std::string ReadFixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(FixturePath(name), bytes)) << name;
  return bytes;
}

// A w x h 32bppARGB bitmap from straight-alpha pixels, row by row.
GpBitmap BitmapOf(int w, int h, const std::vector<ARGB>& pixels) {
  GpBitmap bitmap = 0;
  // The stride is in bytes: four per pixel and no padding, so two pixels make a row of 8. Only a
  // pointer is passed, so `pixels` must hold at least w * h entries.
  EXPECT_EQ(GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppARGB, pixels.data(), &bitmap), Ok);
  return bitmap;
}

// A failed read returns 0, which is also the value of a transparent pixel; the recorded failure is
// what tells the two apart.
ARGB PixelOf(GpImage image, int x, int y) {
  ARGB color = 0;
  EXPECT_EQ(GdipBitmapGetPixel(image, x, y, &color), Ok);
  return color;
}

// Frame delays read the way the picture element reads them.
bool FrameDelays(GpImage image, std::vector<std::int32_t>* delays) {
  UINT size = 0;
  // The first call asks how many bytes the item needs, header and value together. An image without
  // delays leaves here, before `delays` is touched.
  if (GdipGetPropertyItemSize(image, PropertyTagFrameDelay, &size) != Ok) return false;
  std::vector<std::uint8_t> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, PropertyTagFrameDelay, size, item) != Ok) return false;
  if (item->length == 0 || !item->value || item->type != PropertyTagTypeLong) return false;
  const auto* values = static_cast<const std::int32_t*>(item->value);
  // The length counts bytes, so three delays arrive as 12 and 12 / 4 gives 3. They are copied out
  // because `buffer` goes away on return.
  delays->assign(values, values + item->length / 4);
  return true;
}

TEST(GdiplusImages, GifFramesAndDelaysComeFromTheFile) {
  Canvas start(1, 1);
  GpImage gif = 0;
  ASSERT_EQ(GdipLoadImageFromStream(ReadFixture("three_frames.gif"), &gif), Ok);
  UINT count = 0;
  ASSERT_EQ(GdipImageGetFrameCount(gif, &FrameDimensionTime, &count), Ok);
  EXPECT_EQ(count, 3u);
  std::vector<std::int32_t> delays;
  ASSERT_TRUE(FrameDelays(gif, &delays));
  // Delays are in hundredths of a second, so 10 is 100 ms. The 0 has to come through as it is, not
  // raised to some minimum.
  EXPECT_EQ(delays, (std::vector<std::int32_t>{10, 20, 0}));
  UINT width = 0, height = 0;
  GdipGetImageWidth(gif, &width);
  GdipGetImageHeight(gif, &height);
  EXPECT_EQ(width, 4u);
  EXPECT_EQ(height, 3u);
  const ARGB colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (UINT frame = 0; frame < 3; ++frame) {
    // Selecting a frame changes what later pixel reads on the same handle see. Pixel (3, 2) is the
    // bottom right corner of the 4 x 3 picture.
    ASSERT_EQ(GdipImageSelectActiveFrame(gif, &FrameDimensionTime, frame), Ok);
    EXPECT_EQ(PixelOf(gif, 3, 2), colours[frame]) << "frame " << frame;
  }
  // Frames count from 0, so with three of them index 3 is the first that must be refused.
  EXPECT_NE(GdipImageSelectActiveFrame(gif, &FrameDimensionTime, 3), Ok);
  GdipDisposeImage(gif);

  GpImage single = 0;
  // A GIF with a single frame still has a time dimension and answers 1, unlike the PNG in the next
  // test, where the same question fails.
  ASSERT_EQ(GdipLoadImageFromStream(ReadFixture("one_frame.gif"), &single), Ok);
  GdipImageGetFrameCount(single, &FrameDimensionTime, &count);
  EXPECT_EQ(count, 1u);
  GdipDisposeImage(single);
}

TEST(GdiplusImages, ImagesWithoutTimeHaveNoFramesAndNoDelays) {
  Canvas canvas(3, 2);
  testing_support::TempFolder folder;
  const std::string path = folder.File("still.png");
  ASSERT_TRUE(SaveImageAsPng(canvas.image(), path));
  GpImage png = 0;
  ASSERT_EQ(GdipLoadImageFromFile(GbkToUtf16(path).c_str(), &png), Ok);
  // Starting from 7 shows that the failing call itself sets the count to 0.
  UINT count = 7;
  EXPECT_NE(GdipImageGetFrameCount(png, &FrameDimensionTime, &count), Ok);
  EXPECT_EQ(count, 0u);
  std::vector<std::int32_t> delays{1, 2};
  EXPECT_FALSE(FrameDelays(png, &delays));
  EXPECT_EQ(delays, (std::vector<std::int32_t>{1, 2})) << "left as it was";
  GdipDisposeImage(png);
}

TEST(GdiplusImages, BytesThatAreNoImageLoadNothing) {
  Canvas start(1, 1);
  // The last input has a valid GIF signature but ends one byte later, so recognising the signature
  // must not be enough to report success.
  for (const std::string& bytes :
       {std::string(), std::string("not an image at all"), std::string("GIF89a\x01")}) {
    // A made-up handle goes in, so finding 0 afterwards proves that a failed load clears the
    // output.
    GpImage image = 0x1234;
    EXPECT_NE(GdipLoadImageFromStream(bytes, &image), Ok);
    EXPECT_EQ(image, 0u);
  }
  GpImage image = 0;
  EXPECT_NE(GdipLoadImageFromFile(u"/no/such/file.png", &image), Ok);
  EXPECT_EQ(image, 0u);
}

TEST(GdiplusImages, Scan0PixelsKeepTheirStraightAlpha) {
  const GpBitmap bitmap = BitmapOf(2, 1, {0x80FF0000, 0x00000000});
  const ARGB soft = PixelOf(bitmap, 0, 0);
  EXPECT_EQ(soft >> 24, 0x80u);
  // The tolerance of 1 leaves room for rounding if red is multiplied by alpha and divided back.
  // Red left multiplied would read about 0x80, far outside it.
  EXPECT_NEAR(static_cast<int>((soft >> 16) & 0xFF), 0xFF, 1);
  EXPECT_EQ(PixelOf(bitmap, 1, 0), 0u);
  ARGB color = 0;
  // The bitmap is 2 wide, so x = 2 is just past the last column.
  EXPECT_EQ(GdipBitmapGetPixel(bitmap, 2, 0, &color), InvalidParameter);
  GdipDisposeImage(bitmap);

  // A blank bitmap (no pixel data) is transparent.
  GpBitmap blank = 0;
  ASSERT_EQ(GdipCreateBitmapFromScan0(5, 4, 0, PixelFormat32bppARGB, nullptr, &blank), Ok);
  EXPECT_EQ(PixelOf(blank, 4, 3), 0u);
  GdipDisposeImage(blank);
}

TEST(GdiplusImages, CloneAreaCopiesTheCellAndRefusesOneOutside) {
  const GpBitmap sprite = BitmapOf(4, 1, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
  GpBitmap cell = 0;
  // The area is x, y, width, height: columns 2 and 3 of the sprite, so the cell's first pixel is
  // the sprite's third, 0xFF000003.
  ASSERT_EQ(GdipCloneBitmapArea(2, 0, 2, 1, PixelFormat32bppARGB, sprite, &cell), Ok);
  UINT width = 0;
  GdipGetImageWidth(cell, &width);
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(PixelOf(cell, 0, 0), 0xFF000003u);
  PixelFormat format = 0;
  GdipGetImagePixelFormat(cell, &format);
  EXPECT_EQ(format, PixelFormat32bppARGB);
  GpBitmap outside = 0;
  // Columns 3 and 4 are asked for but the sprite ends at 3. The whole call fails instead of
  // returning a narrower cell.
  EXPECT_EQ(GdipCloneBitmapArea(3, 0, 2, 1, PixelFormat32bppARGB, sprite, &outside), InvalidParameter);
  GdipDisposeImage(cell);
  GdipDisposeImage(sprite);
}

TEST(GdiplusImages, RotateFlipTurnsClockwiseThenMirrors) {
  constexpr ARGB R = 0xFFFF0000, B = 0xFF0000FF;
  struct Case {
    RotateFlipType type;
    UINT width, height;
    ARGB first, last;  // top-left and bottom-right after the turn
  };
  // The picture is red then blue in one row. A clockwise quarter turn puts the left end on top,
  // giving a 1 x 2 column with red above blue; 270 degrees puts blue on top.
  for (const Case& c : {Case{RotateNoneFlipNone, 2, 1, R, B}, Case{Rotate90FlipNone, 1, 2, R, B},
                        Case{Rotate180FlipNone, 2, 1, B, R}, Case{RotateNoneFlipX, 2, 1, B, R},
                        Case{Rotate270FlipNone, 1, 2, B, R}}) {
    // The turn changes the bitmap in place, so a fresh one is needed per case and its size is read
    // again afterwards.
    const GpBitmap bitmap = BitmapOf(2, 1, {R, B});
    ASSERT_EQ(GdipImageRotateFlip(bitmap, c.type), Ok);
    UINT width = 0, height = 0;
    GdipGetImageWidth(bitmap, &width);
    GdipGetImageHeight(bitmap, &height);
    EXPECT_EQ(width, c.width) << c.type;
    EXPECT_EQ(height, c.height) << c.type;
    EXPECT_EQ(PixelOf(bitmap, 0, 0), c.first) << c.type;
    EXPECT_EQ(PixelOf(bitmap, static_cast<int>(width) - 1, static_cast<int>(height) - 1), c.last) << c.type;
    GdipDisposeImage(bitmap);
  }
}

TEST(GdiplusImages, DrawImageMapsTheSourceCellAndScalesAlphaByTheColourMatrix) {
  Canvas canvas(8, 8);
  const GpBitmap sprite = BitmapOf(2, 1, {0xFFFF0000, 0xFF00FF00});
  // The target square covers pixels 2 to 5 both ways, and the source is the single green pixel at
  // x = 1. So (3, 3) must be pure green, with no red blended in from its neighbour, and (1, 1)
  // stays untouched.
  ASSERT_EQ(GdipDrawImageRectRect(canvas.graphics(), sprite, 2, 2, 4, 4, 1, 0, 1, 1, UnitPixel, 0, nullptr,
                                  nullptr),
            Ok);
  EXPECT_EQ(canvas.At(3, 3), 0xFF00FF00u) << "the second cell, stretched";
  EXPECT_EQ(canvas.At(1, 1), 0u);

  GpImageAttributes attributes = 0;
  ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
  ColorMatrix matrix{};
  // Ones on the diagonal leave colours alone; lowering entry [3][3] then scales only alpha, so
  // opaque 255 * 0.5 gives about 128.
  for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1;
  matrix.m[3][3] = 0.5f;
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &matrix, nullptr,
                                              ColorMatrixFlagsDefault),
            Ok);
  canvas.Clear();
  GdipDrawImageRectRect(canvas.graphics(), sprite, 0, 0, 1, 1, 0, 0, 1, 1, UnitPixel, attributes, nullptr,
                        nullptr);
  EXPECT_NEAR(static_cast<int>(canvas.Alpha(0, 0)), 128, 2);

  // A matrix that is more than an alpha scale: swap red and green.
  ColorMatrix swap{};
  // Rows are the incoming channels and columns the outgoing ones: [0][1] sends red to green and
  // [1][0] green to red, so the red pixel comes out green.
  swap.m[0][1] = swap.m[1][0] = swap.m[2][2] = swap.m[3][3] = swap.m[4][4] = 1;
  GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &swap, nullptr,
                                    ColorMatrixFlagsDefault);
  canvas.Clear();
  GdipDrawImageRectRect(canvas.graphics(), sprite, 0, 0, 1, 1, 0, 0, 1, 1, UnitPixel, attributes, nullptr,
                        nullptr);
  // Full alpha here also shows that setting a matrix replaces the earlier one; if the two were
  // combined, the pixel would be half transparent.
  EXPECT_EQ(canvas.At(0, 0), 0xFF00FF00u);
  GdipDisposeImageAttributes(attributes);
  GdipDisposeImage(sprite);
}

TEST(GdiplusImages, GdiBitmapsBecomeOpaqueImages) {
  Canvas start(1, 1);
  const HDC dc = CreateCompatibleDC(0);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = -1;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0);
  *static_cast<std::uint32_t*>(bits) = 0x00336699;  // what GDI leaves: colour with alpha 0
  GpBitmap from_bitmap = 0;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(bitmap, 0, &from_bitmap), Ok);
  EXPECT_EQ(PixelOf(from_bitmap, 0, 0), 0xFF336699u);

  // The alpha check on an icon's colour bitmap: lock in the bitmap's own format and scan.
  PixelFormat format = 0;
  GdipGetImagePixelFormat(from_bitmap, &format);
  EXPECT_EQ(format, PixelFormat32bppRGB);
  BitmapData data;
  const Rect all{0, 0, 1, 1};
  ASSERT_EQ(GdipBitmapLockBits(from_bitmap, &all, ImageLockModeRead, format, &data), Ok);
  // The format has no alpha, yet the locked pixels carry 0xFF in the top byte, so a scan for alpha
  // sees an opaque picture and not an invisible one.
  EXPECT_EQ(*static_cast<const std::uint32_t*>(data.Scan0), 0xFF336699u);
  // One lock at a time: the second is refused while the first is held, and `data` must still serve
  // to release the first.
  EXPECT_EQ(GdipBitmapLockBits(from_bitmap, &all, ImageLockModeRead, format, &data), WrongState);
  ASSERT_EQ(GdipBitmapUnlockBits(from_bitmap, &data), Ok);
  GdipDisposeImage(from_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(GdiplusImages, IconsKeepTheirSoftAlpha) {
  Canvas start(1, 1);
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, 0x80FF0000);
  picture.setPixel(1, 0, 0xFF0000FF);
  const HICON icon = CreateIconFromImage(picture);
  GpBitmap bitmap = 0;
  ASSERT_EQ(GdipCreateBitmapFromHICON(icon, &bitmap), Ok);
  // Only alpha is compared for the half transparent pixel; the opaque one below must match
  // exactly.
  EXPECT_EQ(PixelOf(bitmap, 0, 0) >> 24, 0x80u);
  EXPECT_EQ(PixelOf(bitmap, 1, 0), 0xFF0000FFu);
  GdipDisposeImage(bitmap);
  DestroyIcon(icon);
  // Once destroyed, the icon's handle must no longer be accepted.
  EXPECT_EQ(GdipCreateBitmapFromHICON(icon, &bitmap), InvalidParameter);
}

TEST(GdiplusImages, LockBitsWritesBackWhatTheCallerChanged) {
  const GpBitmap bitmap = BitmapOf(2, 2, {0, 0, 0, 0});
  BitmapData data;
  const Rect corner{1, 1, 1, 1};
  // Scan0 points at the first pixel of the locked rectangle, not of the bitmap. Writing there must
  // therefore change (1, 1) and leave (0, 0) alone, and the change is only looked for after the
  // unlock.
  ASSERT_EQ(GdipBitmapLockBits(bitmap, &corner, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB,
                               &data),
            Ok);
  EXPECT_EQ(data.Width, 1u);
  *static_cast<std::uint32_t*>(data.Scan0) = 0xFF123456;
  ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
  EXPECT_EQ(PixelOf(bitmap, 1, 1), 0xFF123456u);
  EXPECT_EQ(PixelOf(bitmap, 0, 0), 0u);
  GdipDisposeImage(bitmap);
}

}  // namespace
}  // namespace rt
