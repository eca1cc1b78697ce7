// Timers, paint surfaces, layered presentation and window shapes.
#include <gtest/gtest.h>

#include <set>

#include "runtime/gdi/gdi.h"
#include "runtime/gdi/gdi_snapshot.h"
#include "runtime/win/message_log.h"
#include "support/temp_folder.h"

namespace {

using namespace rt;
using win_test::MessageLog;

TEST(Timers, TimersArriveWithTheCallersIdentifiersUntilKilled) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 50, 50);
  const std::uint32_t element_timer = 2 | (3u << 16);  // window index 2, element index 3
  EXPECT_EQ(SetTimer(hwnd, element_timer, 10, 0), element_timer);
  EXPECT_EQ(SetTimer(hwnd, 444660, 10, 0), 444660u);
  EXPECT_EQ(TimerInterval(hwnd, element_timer), 10u);
  EXPECT_EQ(TimerInterval(hwnd, element_timer + 1), 0u);
  auto ids = [&] {
    std::set<WPARAM> seen;
    for (const auto& entry : log.Of(WM_TIMER)) seen.insert(entry.wparam);
    return seen;
  };
  ASSERT_TRUE(test::RunEventsUntil([&] { return ids().size() == 2; }));
  EXPECT_EQ(ids(), (std::set<WPARAM>{element_timer, 444660}));

  EXPECT_TRUE(KillTimer(hwnd, 444660));
  EXPECT_FALSE(KillTimer(hwnd, 444660));
  EXPECT_EQ(TimerInterval(hwnd, 444660), 0u) << "killed";
  log.Clear();
  ASSERT_TRUE(test::RunEventsUntil([&] { return log.Count(WM_TIMER) >= 3; }));
  EXPECT_EQ(ids(), (std::set<WPARAM>{element_timer}));

  // A destroyed window's timers stop with it.
  DestroyWindow(hwnd);
  log.Clear();
  test::RunEventsUntil([] { return false; }, 60);
  EXPECT_EQ(log.Count(WM_TIMER), 0u);
  EXPECT_FALSE(KillTimer(hwnd, element_timer));
}

// A memory DC holding a w x h DIB filled with one premultiplied pixel value.
HDC FilledDC(int w, int h, std::uint32_t pixel) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  void* bits = nullptr;
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0);
  SelectObject(dc, bitmap);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < w * h; ++i) pixels[i] = pixel;
  return dc;
}

TEST(Painting, DrawingThroughAKeptWindowDCShowsAndPaintIsAnsweredFromIt) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 40, 30);
  const HDC window_dc = GetDC(hwnd);
  ASSERT_NE(window_dc, 0u);
  const HDC red = FilledDC(40, 30, 0xFFFF0000);
  EXPECT_TRUE(BitBlt(window_dc, 0, 0, 20, 30, red, 0, 0, SRCCOPY));
  // The new window needs painting: that goes to the procedure (the test's default paints nothing).
  log.Clear();
  EXPECT_EQ(test::WindowPixel(hwnd, 5, 5), 0xFFFF0000u);
  EXPECT_GE(log.Count(WM_PAINT), 1u);
  EXPECT_EQ(test::WindowPixel(hwnd, 30, 5) & 0xFFFFFF, 0u);  // nothing drawn there: the screen's black
  EXPECT_EQ(test::WindowPixel(hwnd, 30, 5) >> 24, 0xFFu);    // a window that is not layered is opaque

  // Once painted, drawing through the kept DC shows without WM_PAINT, so a procedure that answers
  // WM_PAINT from its own buffer never paints over it (element fades draw this way).
  const HDC blue = FilledDC(40, 30, 0xFF0000FF);
  log.Clear();
  EXPECT_TRUE(BitBlt(window_dc, 20, 0, 20, 30, blue, 0, 0, SRCCOPY));
  EXPECT_EQ(test::WindowPixel(hwnd, 30, 5), 0xFF0000FFu);
  EXPECT_EQ(log.Count(WM_PAINT), 0u);

  // After an invalidation, WM_PAINT with BeginPaint/EndPaint draws on the same surface.
  const HDC green = FilledDC(40, 30, 0xFF00FF00);
  log.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* result) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(h, &paint);
    BitBlt(dc, 20, 0, 20, 30, green, 0, 0, SRCCOPY);
    EndPaint(h, &paint);
    *result = 0;
    return true;
  };
  EXPECT_TRUE(InvalidateRect(hwnd, nullptr, TRUE));
  EXPECT_EQ(test::WindowPixel(hwnd, 30, 5), 0xFF00FF00u);
  EXPECT_EQ(test::WindowPixel(hwnd, 5, 5), 0xFFFF0000u);
  EXPECT_EQ(ReleaseDC(hwnd, window_dc), 1);
  EXPECT_EQ(ReleaseDC(hwnd, window_dc), 0);
}

TEST(Layered, PerPixelAlphaImagesShowAsGivenAndConstantAlphaScalesThem) {
  MessageLog log;
  const HWND hwnd = log.Create(10, 10, 60, 40, WS_EX_LAYERED);
  const HDC half_red = FilledDC(60, 40, 0x80800000);  // red at alpha 128, premultiplied
  const POINT origin{0, 0};
  const SIZE size{60, 40};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_EQ(test::WindowPixel(hwnd, 5, 5), 0u);  // a layered window shows nothing until given an image
  ASSERT_TRUE(UpdateLayeredWindow(hwnd, 0, nullptr, &size, half_red, &origin, 0, &blend, ULW_ALPHA));
  EXPECT_EQ(test::WindowPixel(hwnd, 5, 5), 0x80800000u);
  blend.SourceConstantAlpha = 128;
  ASSERT_TRUE(UpdateLayeredWindow(hwnd, 0, nullptr, &size, half_red, &origin, 0, &blend, ULW_ALPHA));
  EXPECT_EQ(test::WindowPixel(hwnd, 5, 5), 0x40400000u);

  // The image's size and position become the window's.
  const POINT place{100, 120};
  const SIZE smaller{30, 20};
  ASSERT_TRUE(UpdateLayeredWindow(hwnd, 0, &place, &smaller, half_red, &origin, 0, &blend, ULW_ALPHA));
  RECT rect;
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect, (RECT{100, 120, 130, 140}));
}

TEST(Layered, TheLayeredStyleComesAndGoesAtRunTime) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 20, 20);
  const HDC window_dc = GetDC(hwnd);
  const HDC blue = FilledDC(20, 20, 0xFF0000FF);
  BitBlt(window_dc, 0, 0, 20, 20, blue, 0, 0, SRCCOPY);
  const SIZE size{20, 20};
  const POINT origin{0, 0};
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const HDC clear = FilledDC(20, 20, 0x00000000);
  EXPECT_FALSE(UpdateLayeredWindow(hwnd, 0, nullptr, &size, clear, &origin, 0, &blend, ULW_ALPHA));

  SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  ASSERT_TRUE(UpdateLayeredWindow(hwnd, 0, nullptr, &size, clear, &origin, 0, &blend, ULW_ALPHA));
  EXPECT_EQ(test::WindowPixel(hwnd, 3, 3), 0u);

  // Constant alpha over the window's own painting.
  ASSERT_TRUE(SetLayeredWindowAttributes(hwnd, 0, 51, LWA_ALPHA));
  EXPECT_EQ(test::WindowPixel(hwnd, 3, 3), 0x33000033u);

  SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) & ~WS_EX_LAYERED);
  EXPECT_EQ(test::WindowPixel(hwnd, 3, 3), 0xFF0000FFu);
  EXPECT_FALSE(SetLayeredWindowAttributes(hwnd, 0, 51, LWA_ALPHA));
}

TEST(Regions, ARoundedRegionCutsTheCornersAndSavesAsPng) {
  MessageLog log;
  const HWND hwnd = log.Create(0, 0, 100, 60);
  const HDC window_dc = GetDC(hwnd);
  const HDC white = FilledDC(100, 60, 0xFFFFFFFF);
  BitBlt(window_dc, 0, 0, 100, 60, white, 0, 0, SRCCOPY);
  ASSERT_EQ(SetWindowRgn(hwnd, CreateRoundRectRgn(5, 5, 96, 56, 20, 20), TRUE), 1);
  EXPECT_EQ(test::WindowPixel(hwnd, 6, 6), 0u);             // cut corner
  EXPECT_EQ(test::WindowPixel(hwnd, 2, 30), 0u);            // outside the inset
  EXPECT_EQ(test::WindowPixel(hwnd, 50, 30), 0xFFFFFFFFu);  // inside

  testing_support::TempFolder folder;
  EXPECT_TRUE(test::SaveWindowPng(hwnd, folder.File("shot.png")));
  EXPECT_EQ(folder.Read("shot.png").substr(1, 3), "PNG");
  EXPECT_EQ(test::WindowImageSize(hwnd), (SIZE{100, 60}));
}

}  // namespace
