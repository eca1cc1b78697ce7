// The window layer's side of the contract: surface DCs, bitmaps and icons from images, regions.
#include <gtest/gtest.h>

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/gdi_snapshot.h"
#include "runtime/gdi/gdi_surface.h"

namespace rt {
namespace {

// The DC draws straight into an image that the caller owns. Origin and clip can be changed between
// calls, and the window layer ends the DC with ReleaseSurfaceDC.
TEST(GdiSurface, SurfaceDcDrawsIntoTheCallersImageThroughItsOriginAndClip) {
  QImage surface(8, 8, kSurfaceFormat);
  surface.fill(0);
  const HDC dc = CreateSurfaceDC(&surface, 0x10000001);
  ASSERT_NE(dc, 0u);
  EXPECT_EQ(SurfaceOfDC(dc), &surface);
  EXPECT_EQ(OwnerOfDC(dc), 0x10000001u);

  // A child's area: device (0, 0) is surface (2, 3), and only a 3 x 3 box may change.
  ASSERT_TRUE(SetSurfaceDCOrigin(dc, POINT{2, 3}));
  // The clip is in device coordinates and moves with the origin: 0 to 2 here is surface rows and
  // columns 3 to 5 and 2 to 4.
  const RECT clip{0, 0, 3, 3};
  ASSERT_TRUE(SetSurfaceDCClip(dc, &clip));
  // Device x 1 is surface column 3. The line spans device y -2 to 7, which is surface y 1 to 10,
  // and the clip cuts it to rows 3 to 5.
  MoveToEx(dc, 1, -2, nullptr);
  LineTo(dc, 1, 8);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(surface.pixel(3, y), (y >= 3 && y <= 5) ? 0xFF000000u : 0u) << "y " << y;
  }
  EXPECT_EQ(GetPixel(dc, 1, 0), Rgb(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 3), CLR_INVALID) << "outside the clip";

  // The caller may replace the image's contents between calls.
  surface = QImage(2, 2, kSurfaceFormat);
  // The DC refers to the image object and not to its old pixels, so the new 2 x 2 contents are
  // seen through the same handle. The image object itself has to outlive that use.
  surface.fill(0xFFFFFFFF);
  ASSERT_TRUE(SetSurfaceDCClip(dc, nullptr));
  ASSERT_TRUE(SetSurfaceDCOrigin(dc, POINT{0, 0}));
  EXPECT_EQ(ReadDCPixel(dc, 1, 1), 0xFFFFFFFFu);

  EXPECT_EQ(DeleteDC(dc), FALSE) << "released by the window layer, not deleted";
  ReleaseSurfaceDC(dc);
  EXPECT_EQ(SurfaceOfDC(dc), nullptr);
  EXPECT_EQ(CreateSurfaceDC(nullptr, 0), 0u);
}

TEST(GdiSurface, MemoryDcExposesItsSelectedBitmapAsItsSurface) {
  const HDC dc = CreateCompatibleDC(0);
  // The default bitmap of a new memory DC is not offered as a surface, so callers must be ready
  // for null.
  EXPECT_EQ(SurfaceOfDC(dc), nullptr);
  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(QColor(255, 0, 0, 128));
  const HBITMAP bitmap = CreateBitmapFromImage(picture);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  ASSERT_EQ(SurfaceOfDC(dc), ImageOfBitmap(bitmap));
  EXPECT_EQ(SurfaceOfDC(dc)->format(), kSurfaceFormat);
  // Red 255 at alpha 128 becomes 255 * 128 / 255 = 128, or 0x80, in the red channel.
  EXPECT_EQ(ReadDCPixel(dc, 0, 0), 0x80800000u) << "stored premultiplied";
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(GdiSurface, IconInfoHandsOutColourAndMaskBitmaps) {
  QImage picture(2, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, 0xFF00FF00);
  picture.setPixel(1, 0, 0x00000000);
  const HICON icon = CreateIconFromImage(picture);
  ICONINFO info;
  ASSERT_EQ(GetIconInfo(icon, &info), TRUE);
  EXPECT_EQ(ImageOfBitmap(info.hbmColor)->pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(ImageOfBitmap(info.hbmMask)->pixel(0, 0), 0xFF000000u) << "opaque: black in the mask";
  EXPECT_EQ(ImageOfBitmap(info.hbmMask)->pixel(1, 0), 0xFFFFFFFFu) << "transparent: white in the mask";
  // GetIconInfo hands over bitmaps that the caller has to delete; destroying the icon is a
  // separate step.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_EQ(DestroyIcon(icon), TRUE);
  EXPECT_EQ(GetIconInfo(icon, &info), FALSE);
  EXPECT_EQ(ImageOfIcon(icon), nullptr);
}

TEST(GdiRegions, RoundRectRegionCutsCornersAndItsLastRowAndColumn) {
  const HRGN rect = CreateRectRgn(0, 0, 20, 10);
  const QRegion square = RegionToQRegion(rect);
  EXPECT_TRUE(square.contains(QPoint(0, 0)));
  // Right and bottom are exclusive: a width of 20 ends at column 19.
  EXPECT_TRUE(square.contains(QPoint(19, 9)));
  EXPECT_FALSE(square.contains(QPoint(20, 9)));

  // As the window host asks for a 5-pixel inset window of 100 x 60 with corner diameter 5.
  const HRGN round = CreateRoundRectRgn(5, 5, 100 - 5 + 1, 60 - 5 + 1, 5, 5);
  const QRegion shape = RegionToQRegion(round);
  EXPECT_TRUE(shape.contains(QPoint(50, 5)));
  // Right edge 96 minus the left-out column: the last column is 94, where the border is drawn.
  EXPECT_TRUE(shape.contains(QPoint(94, 30)));
  EXPECT_FALSE(shape.contains(QPoint(95, 30)));
  // The bottom works like the right edge: 56 less the left-out row makes 54 the last row inside.
  EXPECT_TRUE(shape.contains(QPoint(30, 54)));
  EXPECT_FALSE(shape.contains(QPoint(30, 55)));
  EXPECT_FALSE(shape.contains(QPoint(5, 5))) << "corner cut";
  EXPECT_FALSE(shape.contains(QPoint(4, 30)));
  EXPECT_EQ(DeleteObject(round), TRUE);
  // A deleted handle converts to an empty region.
  EXPECT_TRUE(RegionToQRegion(round).isEmpty());
  DeleteObject(rect);
}

}  // namespace
}  // namespace rt
