// Opens a custom-drawn window through the window, GDI and GDI+ layers and saves what it shows.
//
//   demo_window [output.png]   (default: demo_window.png in the current folder)
//
// The window is layered: a rounded, translucent card with a gradient, a caption in Chinese and a
// button face that lights up while the pointer is over it, all drawn with GDI+ into a DIB and
// presented with UpdateLayeredWindow. Headless: QT_QPA_PLATFORM=offscreen demo_window shot.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/app/app.h"
#include "runtime/gdi/gdi.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"

namespace {

using namespace rt;

constexpr int kWidth = 360;
constexpr int kHeight = 200;
constexpr RectF kButton{240, 140, 96, 32};

struct Demo {
  HDC buffer = 0;
  bool hover = false;
};
Demo demo;

void FillRounded(GpGraphics graphics, GpBrush brush, RectF r, float d) {
  GpPath path = 0;
  GdipCreatePath(FillModeAlternate, &path);
  GdipAddPathArc(path, r.x, r.y, d, d, 180, 90);
  GdipAddPathArc(path, r.x + r.width - d, r.y, d, d, 270, 90);
  GdipAddPathArc(path, r.x + r.width - d, r.y + r.height - d, d, d, 0, 90);
  GdipAddPathArc(path, r.x, r.y + r.height - d, d, d, 90, 90);
  GdipClosePathFigure(path);
  GdipFillPath(graphics, brush, path);
  GdipDeletePath(path);
}

void DrawText(GpGraphics graphics, const char* gbk, float size, ARGB colour, RectF r, StringAlignment align) {
  GpFontFamily family = 0;
  GpFont font = 0;
  GpStringFormat format = 0;
  GpSolidFill brush = 0;
  GdipCreateFontFamilyFromName(u"微软雅黑", 0, &family);
  GdipCreateFont(family, size, 1, UnitPixel, &font);
  GdipStringFormatGetGenericTypographic(&format);
  GdipSetStringFormatAlign(format, align);
  GdipCreateSolidFill(colour, &brush);
  const std::u16string text = GbkToUtf16(gbk);
  GdipDrawString(graphics, text.c_str(), static_cast<int>(text.size()), font, &r, format, brush);
  GdipDeleteBrush(brush);
  GdipDeleteStringFormat(format);
  GdipDeleteFont(font);
  GdipDeleteFontFamily(family);
}

// Draws the whole card into the buffer and presents it with per-pixel alpha.
void Present(HWND hwnd) {
  GpGraphics graphics = 0;
  GdipCreateFromHDC(demo.buffer, &graphics);
  GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
  GdipGraphicsClear(graphics, 0x00000000);
  const RectF card{6, 6, kWidth - 12.0f, kHeight - 12.0f};
  GpLineGradient gradient = 0;
  GdipCreateLineBrushFromRect(&card, 0xF02B5876, 0xD04E4376, LinearGradientModeForwardDiagonal,
                              WrapModeTileFlipXY, &gradient);
  FillRounded(graphics, gradient, card, 18);
  GdipDeleteBrush(gradient);
  DrawText(graphics, "Tarvin服装鞋帽全面管理", 22, 0xFFFFFFFF, RectF{24, 30, 312, 40}, StringAlignmentNear);
  DrawText(graphics, "窗口层演示：分层窗口、圆角与逐像素透明", 13, 0xD0FFFFFF, RectF{24, 78, 312, 24},
           StringAlignmentNear);
  GpSolidFill face = 0;
  GdipCreateSolidFill(demo.hover ? 0xFFFFB300 : 0x60FFFFFF, &face);
  FillRounded(graphics, face, kButton, 10);
  GdipDeleteBrush(face);
  DrawText(graphics, "确认", 15, demo.hover ? 0xFF202020 : 0xFFFFFFFF,
           RectF{kButton.x, kButton.y + 6, kButton.width, 24}, StringAlignmentCenter);
  GdipDeleteGraphics(graphics);

  const SIZE size{kWidth, kHeight};
  const POINT origin{0, 0};
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(hwnd, 0, nullptr, &size, demo.buffer, &origin, 0, &blend, ULW_ALPHA);
}

LRESULT DemoProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      const float x = static_cast<float>(GetXParam(lparam)), y = static_cast<float>(GetYParam(lparam));
      const bool over =
          x >= kButton.x && x < kButton.x + kButton.width && y >= kButton.y && y < kButton.y + kButton.height;
      if (over != demo.hover) {
        demo.hover = over;
        Present(hwnd);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!demo.hover)
        SendMessageA(hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), 0);  // drag the card
      return 0;
    case WM_LBUTTONUP:
      if (demo.hover) PostMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      QuitMessageLoop(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string output = argc > 1 ? argv[1] : "demo_window.png";
  EnsureApplication();
  std::uint32_t token = 0;
  GdiplusStartupInput input;
  GdiplusStartup(&token, &input, nullptr);

  WNDCLASSEXA window_class;
  window_class.lpfnWndProc = WindowProcOf(&DemoProc);
  window_class.lpszClassName = "TarvinDemo";
  window_class.hCursor = IDC_ARROW;
  RegisterClassExA(&window_class);
  const HWND hwnd = CreateWindowExA(WS_EX_LAYERED, "TarvinDemo", "Tarvin 窗口演示", WS_POPUP, 120, 120,
                                    kWidth, kHeight, 0, 0, 0, nullptr);
  if (!hwnd) return 1;

  BITMAPINFO info;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  demo.buffer = CreateCompatibleDC(0);
  SelectObject(demo.buffer, CreateDIBSection(demo.buffer, &info, DIB_RGB_COLORS, nullptr, 0, 0));
  Present(hwnd);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Hover the button through the real input path, so the picture shows its lit face.
  test::Mouse(hwnd, test::MouseAction::kMove, 280, 150);

  if (!test::SaveWindowPng(hwnd, Utf8ToGbk(output))) {
    std::fprintf(stderr, "demo_window: cannot write %s\n", output.c_str());
    return 1;
  }
  std::printf("demo_window: saved %s (%dx%d)\n", output.c_str(), kWidth, kHeight);
  // On a real display the card stays until its button is clicked; headless it ends here.
  if (std::string(std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "") == "offscreen")
    return 0;
  return RunMessageLoop();
}
