/*
 * Draws through the GDI+ functions and inspects single pixels, either on a Canvas, which is a
 * plain bitmap, or on a BackBuffer, which goes through a GDI device context. Tests create pens,
 * brushes and paths as handles, draw with them, sample the result and delete them again. Pixel
 * centres lie on whole coordinates, and many of the expected values and the odd-looking fill
 * origins of -1 follow from that. GDI+ has to be started before anything is created, which
 * constructing a Canvas does.
 */
#include <gtest/gtest.h>

#include "canvas.h"
#include "runtime/gdi/gdi.h"
#include "runtime/gdi/gdi_snapshot.h"

namespace rt {
namespace {

using testing_gdiplus::Box;
using testing_gdiplus::Canvas;
using testing_gdiplus::MakeFont;

// The caller owns the returned handle and passes it to GdipDeletePen; a failed creation is
// reported as a test failure and yields whatever handle was left.
GpPen Pen(ARGB color, float width = 1) {
  GpPen pen = 0;
  EXPECT_EQ(GdipCreatePen1(color, width, UnitWorld, &pen), Ok);
  return pen;
}

// The caller owns this one too and releases it with GdipDeleteBrush.
GpSolidFill Solid(ARGB color) {
  GpSolidFill brush = 0;
  EXPECT_EQ(GdipCreateSolidFill(color, &brush), Ok);
  return brush;
}

// A buffer as the window host makes one: memory DC, bottom-up 32-bit DIB, graphics on the DC.
struct BackBuffer {
  HDC dc = CreateCompatibleDC(0);
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
  GpGraphics graphics = 0;
  BackBuffer(int w, int h) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    // A positive height makes the rows bottom-up in memory. The tests read through ReadDCPixel,
    // which takes device coordinates, so they don't depend on the row order.
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(w * h * 4);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, 0, 0);
    previous = SelectObject(dc, bitmap);
    EXPECT_EQ(GdipCreateFromHDC(dc, &graphics), Ok);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
  }
  // Teardown runs from the user to the used: the graphics draws on the DC, and the bitmap can't be
  // deleted until it is out of the DC.
  ~BackBuffer() {
    GdipDeleteGraphics(graphics);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

TEST(GdiplusGraphics, GraphicsOnADcDrawsPremultipliedPixelsIntoItsBitmap) {
  // Never drawn on; it is here because its constructor starts GDI+, which BackBuffer needs and
  // does not do itself. It must therefore be declared first.
  Canvas start(1, 1);
  BackBuffer buffer(10, 10);
  const GpSolidFill brush = Solid(0x80FF0000);
  ASSERT_EQ(GdipFillRectangle(buffer.graphics, brush, 2, 2, 5, 5), Ok);
  // Pixel centres sit on whole coordinates: (2, 2, 5, 5) covers pixels 3..6 fully and half of
  // the pixels on its edges.
  EXPECT_EQ(ReadDCPixel(buffer.dc, 4, 4), 0x80800000u) << "red at alpha 128, premultiplied";
  EXPECT_EQ(ReadDCPixel(buffer.dc, 8, 4), 0u);
  // Half coverage of alpha 128 gives 64, with a tolerance of 2 for rounding in the antialiasing.
  EXPECT_NEAR(static_cast<int>(ReadDCPixel(buffer.dc, 2, 4) >> 24), 64, 2) << "half-covered edge";

  // Clearing to transparent white leaves alpha 0 everywhere, as the layered frame needs.
  ASSERT_EQ(GdipGraphicsClear(buffer.graphics, 0x00FFFFFF), Ok);
  EXPECT_EQ(ReadDCPixel(buffer.dc, 4, 4) >> 24, 0u);
  GdipDeleteBrush(brush);
}

TEST(GdiplusGraphics, OneWidePensOnWholeCoordinatesDrawCrispLines) {
  Canvas canvas(12, 12);
  const GpPen pen = Pen(0xFF000000);
  ASSERT_EQ(GdipDrawLine(canvas.graphics(), pen, 1, 5, 9, 5), Ok);
  // A pen of width 1 at y 5 covers 4.5 to 5.5, which is exactly pixel row 5. Its neighbours stay
  // at 0 even with antialiasing on.
  EXPECT_EQ(canvas.Alpha(5, 5), 255);
  EXPECT_EQ(canvas.Alpha(5, 4), 0);
  EXPECT_EQ(canvas.Alpha(5, 6), 0);
  canvas.Clear();
  // A frame (x, y, w - 1, h - 1) stays inside the element's w x h pixels.
  ASSERT_EQ(GdipDrawRectangle(canvas.graphics(), pen, 2, 2, 7, 7), Ok);
  const Box ink = canvas.Ink();
  EXPECT_EQ(ink.left, 2);
  EXPECT_EQ(ink.top, 2);
  // 2 + 7 = 9: the right and bottom lines are drawn on the far coordinate, so the frame is 8
  // pixels wide.
  EXPECT_EQ(ink.right, 9);
  EXPECT_EQ(ink.bottom, 9);
  EXPECT_EQ(canvas.Alpha(2, 5), 255);
  EXPECT_EQ(canvas.Alpha(5, 5), 0);
  GdipDeletePen(pen);
}

TEST(GdiplusGraphics, DashedPenLeavesGaps) {
  Canvas canvas(40, 5);
  const GpPen pen = Pen(0xFF000000);
  ASSERT_EQ(GdipSetPenDashStyle(pen, DashStyleDash), Ok);
  GdipDrawLine(canvas.graphics(), pen, 0, 2, 39, 2);
  int gaps = 0;
  // Counts pixels below half alpha, leaving out the first and last columns, where the line's ends
  // could be partly covered.
  for (int x = 1; x < 39; ++x) gaps += canvas.Alpha(x, 2) < 128 ? 1 : 0;
  EXPECT_GE(gaps, 5);
  EXPECT_EQ(GdipSetPenDashStyle(pen, static_cast<DashStyle>(9)), InvalidParameter);
  GdipDeletePen(pen);
}

TEST(GdiplusGraphics, ExcludeClipProtectsTheInsideFromClear) {
  // The shadow band of a layered window: clear everything outside the frame.
  Canvas canvas(20, 20);
  const GpSolidFill brush = Solid(0xFF00FF00);
  // Starting at -1 keeps the fill's half-covered edge off the canvas. A fill from 0 would leave
  // row 0 and column 0 at half strength.
  GdipFillRectangle(canvas.graphics(), brush, -1, -1, 30, 30);
  ASSERT_EQ(GdipSetClipRect(canvas.graphics(), 5, 5, 10, 10, CombineModeExclude), Ok);
  ASSERT_EQ(GdipGraphicsClear(canvas.graphics(), 0x00FFFFFF), Ok);
  EXPECT_EQ(canvas.Alpha(4, 10), 0);
  // The excluded rectangle protects pixels 5 to 14, so the samples sit on both sides of its first
  // and last columns.
  EXPECT_EQ(canvas.Alpha(5, 10), 255);
  EXPECT_EQ(canvas.Alpha(14, 14), 255);
  EXPECT_EQ(canvas.Alpha(15, 14), 0);
  ASSERT_EQ(GdipResetClip(canvas.graphics()), Ok);
  ASSERT_EQ(GdipSetClipRect(canvas.graphics(), 0, 0, 3, 3, CombineModeReplace), Ok);
  GdipFillRectangle(canvas.graphics(), brush, -1, -1, 30, 30);
  EXPECT_EQ(canvas.Alpha(2, 2), 255);
  EXPECT_EQ(canvas.Alpha(3, 3), 0) << "replace: only the new rectangle";
  GdipDeleteBrush(brush);
}

TEST(GdiplusGraphics, RoundedPathOfArcsLeavesTheCornersOpen) {
  Canvas canvas(30, 20);
  GpPath path = 0;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  const float x = 0, y = 0, w = 30, h = 20, d = 10;
  // Angles run clockwise from the right-hand side, so 180 with a sweep of 90 goes from the left
  // edge to the top. GDI+ joins each arc to the one before with a straight line, and closing the
  // figure adds the left side.
  GdipAddPathArc(path, x, y, d, d, 180, 90);
  // The extra -1 keeps the shape on the canvas: 30 - 10 - 1 = 19, and an arc box of 10 from there
  // ends at 29, the last column.
  GdipAddPathArc(path, x + w - d - 1, y, d, d, 270, 90);
  GdipAddPathArc(path, x + w - d - 1, y + h - d - 1, d, d, 0, 90);
  GdipAddPathArc(path, x, y + h - d - 1, d, d, 90, 90);
  ASSERT_EQ(GdipClosePathFigure(path), Ok);
  const GpSolidFill brush = Solid(0xFF000000);
  ASSERT_EQ(GdipFillPath(canvas.graphics(), brush, path), Ok);
  EXPECT_EQ(canvas.Alpha(0, 0), 0);
  EXPECT_EQ(canvas.Alpha(29, 19), 0);
  EXPECT_EQ(canvas.Alpha(15, 10), 255);
  EXPECT_EQ(canvas.Alpha(15, 1), 255);
  // The same path as a clip.
  canvas.Clear();
  ASSERT_EQ(GdipSetClipPath(canvas.graphics(), path, CombineModeReplace), Ok);
  // The fill is larger than the canvas, so whatever stays empty was held back by the clip path
  // alone.
  GdipFillRectangle(canvas.graphics(), brush, -1, -1, 40, 40);
  EXPECT_EQ(canvas.Alpha(0, 0), 0);
  EXPECT_EQ(canvas.Alpha(15, 10), 255);
  GdipDeleteBrush(brush);
  GdipDeletePath(path);
}

TEST(GdiplusGraphics, LinearGradientRunsFromFirstToSecondColourInEachDirection) {
  const RectF rect{0, 0, 20, 20};
  struct Case {
    LinearGradientMode mode;
    int x1, y1, x2, y2;  // a pixel near colour 1, one near colour 2
  };
  for (const Case& c :
       {Case{LinearGradientModeHorizontal, 0, 10, 19, 10}, Case{LinearGradientModeVertical, 10, 0, 10, 19},
        Case{LinearGradientModeForwardDiagonal, 0, 0, 19, 19},
        Case{LinearGradientModeBackwardDiagonal, 19, 0, 0, 19}}) {
    Canvas canvas(20, 20);
    GpLineGradient brush = 0;
    ASSERT_EQ(GdipCreateLineBrushFromRect(&rect, 0xFFFF0000, 0xFF0000FF, c.mode, WrapModeTileFlipXY, &brush),
              Ok);
    // Filled beyond the gradient's rectangle so that the canvas edges, where the samples lie, are
    // fully covered.
    GdipFillRectangle(canvas.graphics(), brush, -1, -1, 22, 22);
    const ARGB near1 = canvas.At(c.x1, c.y1);
    const ARGB near2 = canvas.At(c.x2, c.y2);
    // Red is in bits 16 to 23 and blue in the low byte. The bounds of 200 and 55 leave room
    // because the samples are close to the ends of the gradient, not exactly on them.
    EXPECT_GT((near1 >> 16) & 0xFF, 200u) << c.mode;
    EXPECT_LT(near1 & 0xFF, 55u) << c.mode;
    EXPECT_GT(near2 & 0xFF, 200u) << c.mode;
    EXPECT_LT((near2 >> 16) & 0xFF, 55u) << c.mode;
    GdipDeleteBrush(brush);
  }
}

TEST(GdiplusGraphics, PolygonsFillAndOutline) {
  Canvas canvas(12, 12);
  // The slanted side is the line x + y = 11, so (3, 3) lies inside with a sum of 6 and (9, 9)
  // outside with 18.
  const PointF triangle[] = {{1, 1}, {10, 1}, {1, 10}};
  const GpSolidFill brush = Solid(0xFF000000);
  ASSERT_EQ(GdipFillPolygon(canvas.graphics(), brush, triangle, 3, FillModeAlternate), Ok);
  EXPECT_EQ(canvas.Alpha(3, 3), 255);
  EXPECT_EQ(canvas.Alpha(9, 9), 0);
  canvas.Clear();
  const GpPen pen = Pen(0xFF000000);
  ASSERT_EQ(GdipDrawPolygon(canvas.graphics(), pen, triangle, 3), Ok);
  EXPECT_EQ(canvas.Alpha(5, 1), 255);
  EXPECT_EQ(canvas.Alpha(3, 3), 0);
  ASSERT_EQ(GdipDrawArc(canvas.graphics(), pen, 0, 0, 10, 10, 180, 90), Ok);
  // A null point array is refused even though the count says 3.
  EXPECT_EQ(GdipFillPolygon(canvas.graphics(), brush, nullptr, 3, FillModeAlternate), InvalidParameter);
  GdipDeletePen(pen);
  GdipDeleteBrush(brush);
}

TEST(GdiplusHandles, DeletedAndForeignHandlesAreRefused) {
  Canvas canvas(4, 4);
  const GpPen pen = Pen(0xFF000000);
  const GpSolidFill brush = Solid(0xFF000000);
  GpFont font = 0;
  {
    // The holder deletes its font at the end of this block, leaving a stale handle value in
    // `font`.
    const auto held = MakeFont(u"宋体", 12);
    font = held;
  }
  GpStringFormat format = 0;
  GdipStringFormatGetGenericTypographic(&format);
  GpGraphics graphics = 0;
  GdipGetImageGraphicsContext(canvas.image(), &graphics);
  GpImage image = 0;
  GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &image);
  ASSERT_EQ(GdipDeletePen(pen), Ok);
  ASSERT_EQ(GdipDeleteBrush(brush), Ok);
  ASSERT_EQ(GdipDeleteStringFormat(format), Ok);
  ASSERT_EQ(GdipDeleteGraphics(graphics), Ok);
  ASSERT_EQ(GdipDisposeImage(image), Ok);

  const GpGraphics g = canvas.graphics();
  const RectF layout{0, 0, 4, 4};
  RectF bounds;
  UINT size = 0;
  EXPECT_EQ(GdipDeletePen(pen), InvalidParameter);
  EXPECT_EQ(GdipDeleteFont(font), InvalidParameter);
  EXPECT_EQ(GdipDrawLine(g, pen, 0, 0, 1, 1), InvalidParameter);
  EXPECT_EQ(GdipDrawLine(g, brush, 0, 0, 1, 1), InvalidParameter) << "a brush is no pen";
  EXPECT_EQ(GdipFillRectangle(g, brush, 0, 0, 1, 1), InvalidParameter);
  // Here the brush is new and valid; the deleted graphics is what gets refused.
  EXPECT_EQ(GdipFillRectangle(graphics, Solid(0xFF000000), 0, 0, 1, 1), InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g, u"a", 1, font, &layout, 0, &bounds, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(GdipSetStringFormatAlign(format, StringAlignmentCenter), InvalidParameter);
  EXPECT_EQ(GdipGetImageWidth(image, &size), InvalidParameter);
  EXPECT_EQ(GdipDrawImageRect(g, image, 0, 0, 1, 1), InvalidParameter);
  EXPECT_EQ(GdipDeleteGraphics(graphics), InvalidParameter);
  EXPECT_EQ(GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias), InvalidParameter);
  // This value was not handed out as a DC by the test, so a number that merely looks like a handle
  // must fail as well.
  EXPECT_EQ(GdipCreateFromHDC(0x20FFFFFF, &graphics), InvalidParameter);
  // A graphics whose image was disposed stays harmless.
  GpImage target = 0;
  GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &target);
  GpGraphics orphan = 0;
  // The graphics is made before its image is disposed, since one can't be obtained from a dead
  // image.
  GdipGetImageGraphicsContext(target, &orphan);
  GdipDisposeImage(target);
  EXPECT_EQ(GdipGraphicsClear(orphan, 0xFFFFFFFF), Ok);
  GdipDeleteGraphics(orphan);
}

}  // namespace
}  // namespace rt
