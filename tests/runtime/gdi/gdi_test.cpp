/*
 * Drives the GDI replacement through its handle functions and checks the resulting pixels, return
 * values and handle states. Most drawing tests build on Buffer, which ties a memory DC to a bitmap
 * whose pixels can be written directly through a pointer and read back either way. Colours in
 * those pixels are 32-bit ARGB with the channels premultiplied by alpha. Handle tests follow the
 * rule that a bitmap must be deselected before it can be deleted, and that a deleted handle is
 * refused from then on.
 */
#include "runtime/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/files/files.h"
#include "runtime/gdi/gdi_snapshot.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

// A memory DC with a w x h top-down DIB selected, as the window host makes its buffers.
struct Buffer {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
  std::uint32_t* bits = nullptr;
  int width = 0;

  // Depth and compression are not set, so the header's own defaults have to describe a 32-bit
  // BI_RGB bitmap, as CreateDIBSection refuses other kinds.
  Buffer(int w, int h) : width(w) {
    dc = CreateCompatibleDC(0);
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    // A negative height puts the top row first in memory, which lets At find a pixel at y * width
    // + x.
    info.bmiHeader.biHeight = -h;
    void* memory = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, 0, 0);
    bits = static_cast<std::uint32_t*>(memory);
    previous = SelectObject(dc, bitmap);
  }
  // The order matters: DeleteObject fails on a bitmap that is still selected, so the earlier one
  // goes back into the DC first.
  ~Buffer() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void Fill(ARGB premultiplied) {
    for (int i = 0; i < width * height(); ++i) bits[i] = premultiplied;
  }
  // Asked from the bitmap, which reports a positive height even though biHeight was negative. Fill
  // needs that for its loop bound.
  int height() const {
    BITMAP description;
    GetObjectA(bitmap, sizeof(description), &description);
    return description.bmHeight;
  }
  // There is no range check, so x and y must lie inside the bitmap.
  ARGB At(int x, int y) const { return bits[y * width + x]; }
};

TEST(GdiDeviceContexts, DibSectionBitsAreWhatTheDcDrawsWith) {
  Buffer buffer(4, 3);
  ASSERT_NE(buffer.bits, nullptr);
  EXPECT_EQ(buffer.At(2, 2), 0u) << "a new DIB is zero-filled";
  // Row 1, column 2 of a 4-pixel-wide bitmap is index 6. Writing through the pointer and reading
  // through the DC shows that both use the same memory.
  buffer.bits[1 * 4 + 2] = 0xFF336699;
  EXPECT_EQ(ReadDCPixel(buffer.dc, 2, 1), 0xFF336699u);
  // GetPixel returns a COLORREF, which carries no alpha and orders its channels differently from
  // ARGB, so the expected value is built with Rgb.
  EXPECT_EQ(GetPixel(buffer.dc, 2, 1), Rgb(0x33, 0x66, 0x99));
  EXPECT_EQ(GetPixel(buffer.dc, 4, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(buffer.dc, -1, 0), CLR_INVALID);

  BITMAP description;
  ASSERT_EQ(GetObjectA(buffer.bitmap, sizeof(description), &description), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(description.bmWidth, 4);
  EXPECT_EQ(description.bmHeight, 3);
  EXPECT_EQ(description.bmBitsPixel, 32);
  // Four pixels of four bytes each make a 16-byte row.
  EXPECT_EQ(description.bmWidthBytes, 16);
}

TEST(GdiDeviceContexts, CreateDibSectionRefusesWhatIsNot32BitRgb) {
  const HDC dc = CreateCompatibleDC(0);
  struct Case {
    std::int32_t width, height;
    std::uint16_t bits;
    std::uint32_t compression;
  };
  // Each case breaks one condition: an empty width or height, a depth of 24, a compression other
  // than BI_RGB, a negative width, and a size of 40,000,000,000 bytes, which no 32-bit count can
  // hold. A negative height is absent because it is valid and means top-down.
  for (const Case& c : {Case{0, 4, 32, BI_RGB}, Case{4, 0, 32, BI_RGB}, Case{4, 4, 24, BI_RGB},
                        Case{4, 4, 32, 3}, Case{-4, 4, 32, BI_RGB}, Case{100000, 100000, 32, BI_RGB}}) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = c.width;
    info.bmiHeader.biHeight = c.height;
    info.bmiHeader.biBitCount = c.bits;
    info.bmiHeader.biCompression = c.compression;
    // Starting from a non-null value proves that a failed call resets the caller's pointer.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0), 0u) << c.width << "x" << c.height;
    EXPECT_EQ(bits, nullptr);
  }
  DeleteDC(dc);
}

TEST(GdiDeviceContexts, BitBltCopiesTheOverlapAndSkipsWhatLiesOutside) {
  Buffer from(4, 4);
  Buffer to(4, 4);
  // Each source pixel carries its own index in the low byte, so a copied pixel tells where it came
  // from.
  for (int i = 0; i < 16; ++i) from.bits[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  to.Fill(0xFFFFFFFF);
  // Source block starts one pixel left of the source and ends past the destination's edge.
  ASSERT_EQ(BitBlt(to.dc, 2, 1, 3, 2, from.dc, -1, 0, SRCCOPY), TRUE);
  EXPECT_EQ(to.At(2, 1), 0xFFFFFFFFu) << "nothing came from outside the source";
  // Destination column 2 would need source column -1, and column 4 is past the edge. That leaves
  // column 3, fed from source column 0, with rows 1 and 2 fed from source rows 0 and 1.
  EXPECT_EQ(to.At(3, 1), from.At(0, 0));
  EXPECT_EQ(to.At(3, 2), from.At(0, 1));
  EXPECT_EQ(to.At(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(to.At(3, 3), 0xFFFFFFFFu);

  // Overlapping copy within one buffer reads the source as it was.
  ASSERT_EQ(BitBlt(from.dc, 1, 0, 3, 1, from.dc, 0, 0, SRCCOPY), TRUE);
  // Copying left to right in place would smear pixel 0 over columns 1 to 3. The expected 0, 1, 2
  // needs the source row to be read before it is overwritten, or copied from the right.
  EXPECT_EQ(from.At(1, 0), 0xFF000000u);
  EXPECT_EQ(from.At(2, 0), 0xFF000001u);
  EXPECT_EQ(from.At(3, 0), 0xFF000002u);
}

TEST(GdiAlphaBlend, BlendsPremultipliedPixelsAsWindowsDoes) {
  struct Case {
    const char* name;
    ARGB source, destination;
    std::uint8_t constant, format;
    ARGB expected;
  };
  // With AC_SRC_ALPHA the source is scaled by constant / 255 and the destination by 255 minus the
  // scaled source alpha. Half-transparent red leaves 255 - 128 = 127 (0x7F) of the blue; a
  // constant of 51 is one fifth, giving red 51 (0x33) and blue 204 (0xCC). Without the flag the
  // source alpha is ignored as a weight, and all four channels, alpha included, mix by the
  // constant alone.
  const Case cases[] = {
      {"opaque source, full strength", 0xFFFF0000, 0xFF0000FF, 255, AC_SRC_ALPHA, 0xFFFF0000},
      {"half-transparent red over blue", 0x80800000, 0xFF0000FF, 255, AC_SRC_ALPHA, 0xFF80007F},
      {"transparent source keeps destination", 0x00000000, 0xFF0000FF, 255, AC_SRC_ALPHA, 0xFF0000FF},
      {"constant alpha scales premultiplied source", 0xFFFF0000, 0xFF0000FF, 51, AC_SRC_ALPHA, 0xFF3300CC},
      {"no source alpha: every channel mixes", 0x00000000, 0xFF0000FF, 255, 0, 0x00000000},
      {"no source alpha at 1/5", 0xFFFF0000, 0x00000000, 51, 0, 0x33330000},
      {"constant alpha 0 changes nothing", 0xFFFF0000, 0xFF0000FF, 0, 0, 0xFF0000FF},
  };
  for (const Case& c : cases) {
    Buffer from(2, 2);
    Buffer to(2, 2);
    from.Fill(c.source);
    to.Fill(c.destination);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, c.constant, c.format};
    ASSERT_EQ(AlphaBlend(to.dc, 0, 0, 2, 2, from.dc, 0, 0, 2, 2, blend), TRUE) << c.name;
    EXPECT_EQ(to.At(1, 1), c.expected) << c.name << std::hex << " got " << to.At(1, 1);
  }
}

TEST(GdiAlphaBlend, StretchesAndRefusesASourceOutsideItsSurface) {
  Buffer from(1, 1);
  Buffer to(4, 4);
  from.Fill(0xFF00FF00);
  const BLENDFUNCTION full{AC_SRC_OVER, 0, 255, 0};
  ASSERT_EQ(AlphaBlend(to.dc, 1, 1, 3, 3, from.dc, 0, 0, 1, 1, full), TRUE);
  EXPECT_EQ(to.At(0, 0), 0u);
  // The single source pixel is spread over columns and rows 1 to 3, so both opposite corners of
  // that block must show it.
  EXPECT_EQ(to.At(1, 1), 0xFF00FF00u);
  EXPECT_EQ(to.At(3, 3), 0xFF00FF00u);

  // The source is 1 x 1, so a 2 x 2 source block reaches outside it. Unlike BitBlt, which skips
  // such pixels, AlphaBlend refuses the call.
  EXPECT_EQ(AlphaBlend(to.dc, 0, 0, 2, 2, from.dc, 0, 0, 2, 2, full), FALSE);
  EXPECT_EQ(AlphaBlend(to.dc, 0, 0, -1, 2, from.dc, 0, 0, 1, 1, full), FALSE);
  // A destination partly off the surface is cut, not refused.
  EXPECT_EQ(AlphaBlend(to.dc, 3, 3, 4, 4, from.dc, 0, 0, 1, 1, full), TRUE);
}

TEST(GdiLines, LineToDrawsFromTheCurrentPositionLeavingOutTheEndPoint) {
  Buffer buffer(6, 7);
  // Starts at a value the DC cannot report by chance, so reading (0, 0) proves that the old
  // position was written.
  POINT previous{-1, -1};
  ASSERT_EQ(MoveToEx(buffer.dc, 2, 1, &previous), TRUE);
  EXPECT_EQ(previous, (POINT{0, 0}));
  ASSERT_EQ(LineTo(buffer.dc, 2, 5), TRUE);
  for (int y = 0; y < 7; ++y) {
    // The line runs from y 1 to y 5 without its end, so rows 1 to 4 are painted, in opaque black
    // from the default pen.
    EXPECT_EQ(buffer.At(2, y), (y >= 1 && y <= 4) ? 0xFF000000u : 0u) << "y " << y;
  }
  EXPECT_EQ(buffer.At(1, 2), 0u);
  // The position moved to the end point: the next line continues from there.
  ASSERT_EQ(LineTo(buffer.dc, 4, 5), TRUE);
  // The first line left this pixel out as its end point. The second draws it as its start, so
  // joined lines have no hole.
  EXPECT_EQ(buffer.At(2, 5), 0xFF000000u);
  EXPECT_EQ(buffer.At(3, 5), 0xFF000000u);
  EXPECT_EQ(buffer.At(4, 5), 0u);
}

TEST(GdiObjects, SelectedBitmapIsNotDeletedAndNotSharedBetweenDcs) {
  const HDC first = CreateCompatibleDC(0);
  const HDC second = CreateCompatibleDC(first);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  // The bits pointer is optional; a null is accepted when the caller won't touch the pixels
  // directly.
  const HBITMAP bitmap = CreateDIBSection(first, &info, DIB_RGB_COLORS, nullptr, 0, 0);
  const HGDIOBJ stock = SelectObject(first, bitmap);
  ASSERT_NE(stock, 0u) << "a new memory DC holds a default bitmap";
  EXPECT_EQ(SelectObject(second, bitmap), 0u) << "already selected into another DC";
  EXPECT_EQ(DeleteObject(bitmap), FALSE) << "still selected";
  // Putting the default bitmap back releases this one, which is what lets the DeleteObject below
  // succeed after the refusal above.
  EXPECT_EQ(SelectObject(first, stock), bitmap);
  EXPECT_EQ(DeleteObject(stock), TRUE) << "the default bitmap survives a delete";
  EXPECT_EQ(DeleteObject(bitmap), TRUE);
  EXPECT_EQ(DeleteDC(first), TRUE);
  EXPECT_EQ(DeleteDC(second), TRUE);
}

TEST(GdiObjects, StaleAndForeignHandlesAreRefused) {
  const HDC dc = CreateCompatibleDC(0);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, 0, 0);
  const HRGN region = CreateRectRgn(0, 0, 2, 2);
  ASSERT_EQ(DeleteDC(dc), TRUE);
  ASSERT_EQ(DeleteObject(bitmap), TRUE);

  // Created after the deletions, so the old handles must stay invalid even if this DC takes over
  // the freed storage.
  const HDC live = CreateCompatibleDC(0);
  EXPECT_EQ(DeleteDC(dc), FALSE);
  EXPECT_EQ(DeleteObject(bitmap), FALSE);
  EXPECT_EQ(SelectObject(live, bitmap), 0u);
  EXPECT_EQ(SelectObject(dc, region), 0u);
  EXPECT_EQ(SelectObject(live, region), 0u) << "a region is no bitmap";
  EXPECT_EQ(CreateCompatibleDC(dc), 0u);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(BitBlt(live, 0, 0, 1, 1, dc, 0, 0, SRCCOPY), FALSE);
  // The region is still alive here; it is refused for its kind, not for being stale.
  EXPECT_EQ(AlphaBlend(live, 0, 0, 1, 1, region, 0, 0, 1, 1, BLENDFUNCTION{}), FALSE);
  EXPECT_EQ(MoveToEx(dc, 0, 0, nullptr), FALSE);
  EXPECT_EQ(LineTo(0x12345678, 1, 1), FALSE);
  BITMAP description;
  EXPECT_EQ(GetObjectA(bitmap, sizeof(description), &description), 0);
  ICONINFO icon;
  EXPECT_EQ(GetIconInfo(bitmap, &icon), FALSE);
  EXPECT_EQ(DestroyIcon(0), FALSE);
  EXPECT_EQ(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR), 0u);
  // The refusals above must not have harmed the region: its first delete still works, and the
  // second finds a stale handle.
  EXPECT_EQ(DeleteObject(region), TRUE);
  EXPECT_EQ(DeleteObject(region), FALSE);
  // A memory DC with only its default bitmap draws nothing and reads nothing.
  EXPECT_EQ(GetPixel(live, 0, 0), CLR_INVALID);
  DeleteDC(live);
}

TEST(GdiObjects, CopyImageMakesAnIndependentBitmap) {
  Buffer buffer(3, 2);
  buffer.Fill(0xFF112233);
  const HBITMAP copy = static_cast<HBITMAP>(CopyImage(buffer.bitmap, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  ASSERT_NE(copy, 0u);
  // Clearing the original after the copy would show through if the two shared pixels. Passing 0 x
  // 0 to CopyImage kept the original size, so (2, 1) is still the last pixel.
  buffer.Fill(0);
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, copy);
  EXPECT_EQ(ReadDCPixel(dc, 2, 1), 0xFF112233u);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(copy);
}

TEST(GdiSnapshot, SavesWhatTheDcHoldsAsPng) {
  testing_support::TempFolder folder;
  Buffer buffer(3, 2);
  buffer.Fill(0x80800000);
  const std::string path = folder.File("dc.png");
  ASSERT_TRUE(SaveDCAsPng(buffer.dc, path));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  // A PNG file opens with a signature whose first byte is not text, so the letters are at offsets
  // 1 to 3.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_FALSE(SaveDCAsPng(0, folder.File("none.png")));
}

}  // namespace
}  // namespace rt
