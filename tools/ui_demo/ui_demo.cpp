// The UI library working as one real window: the operator login window (LoginWindow), built from the
// system windows' library instance on a window host with a skin, square corners and no caption row.
//
//   ui_demo                      shows the window until it is closed
//   ui_demo --screenshot FILE    types a password, hovers "登录" and saves a PNG of the window
//
// The program ships no skin or banner yet, so both are gradients drawn here with GDI+.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/app/app.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/login_window.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace {

using namespace tarvin::ui;

constexpr int kWidth = tarvin::LoginWindow::kWidth;
constexpr int kHeight = tarvin::LoginWindow::kHeight;

// A vertical gradient drawn with GDI+, handed over as the bytes of a 32-bit BMP file because the
// host and the picture take their images as file bytes.
std::string GradientImage(int width, int height, rt::ARGB top, rt::ARGB bottom, const char16_t* text) {
  rt::GpBitmap bitmap = 0;
  rt::GdipCreateBitmapFromScan0(width, height, 0, rt::PixelFormat32bppARGB, nullptr, &bitmap);
  rt::GpGraphics graphics = 0;
  rt::GdipGetImageGraphicsContext(bitmap, &graphics);
  const rt::RectF all{0, 0, static_cast<float>(width), static_cast<float>(height)};
  rt::GpLineGradient gradient = 0;
  rt::GdipCreateLineBrushFromRect(&all, top, bottom, rt::LinearGradientModeVertical, rt::WrapModeTileFlipXY,
                                  &gradient);
  rt::GdipFillRectangle(graphics, gradient, all.x, all.y, all.width, all.height);
  rt::GdipDeleteBrush(gradient);
  if (text != nullptr) {
    rt::GpFontFamily family = 0;
    rt::GpFont font = 0;
    rt::GpStringFormat format = 0;
    rt::GpSolidFill brush = 0;
    rt::GdipCreateFontFamilyFromName(u"微软雅黑", 0, &family);
    rt::GdipCreateFont(family, 30, 1, rt::UnitPixel, &font);
    rt::GdipStringFormatGetGenericTypographic(&format);
    rt::GdipSetStringFormatAlign(format, rt::StringAlignmentCenter);
    rt::GdipCreateSolidFill(0xFFFFFFFF, &brush);
    rt::GdipSetTextRenderingHint(graphics, rt::TextRenderingHintAntiAlias);
    const rt::RectF line{0, height / 2.0f - 20, static_cast<float>(width), 40};
    rt::GdipDrawString(graphics, text, static_cast<int>(std::char_traits<char16_t>::length(text)), font,
                       &line, format, brush);
    rt::GdipDeleteBrush(brush);
    rt::GdipDeleteStringFormat(format);
    rt::GdipDeleteFont(font);
    rt::GdipDeleteFontFamily(family);
  }
  rt::GdipDeleteGraphics(graphics);

  const auto put32 = [](std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto put16 = [](std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  const std::uint32_t pixels = static_cast<std::uint32_t>(width) * height * 4;
  std::string bmp = "BM";
  put32(bmp, 54 + pixels);
  put32(bmp, 0);
  put32(bmp, 54);
  put32(bmp, 40);
  put32(bmp, static_cast<std::uint32_t>(width));
  put32(bmp, static_cast<std::uint32_t>(-height));  // top-down rows
  put16(bmp, 1);
  put16(bmp, 32);
  for (int i = 0; i < 6; ++i) put32(bmp, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rt::ARGB c = 0;
      rt::GdipBitmapGetPixel(bitmap, x, y, &c);
      put32(bmp, c);  // BGRA in file order
    }
  }
  rt::GdipDisposeImage(bitmap);
  return bmp;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
  }
  rt::EnsureApplication();
  SystemUi system;
  system.Start();

  tarvin::LoginWindow login(system);
  const tarvin::LoginWindowLook look{
      .skin = GradientImage(kWidth, kHeight, 0xFFE8F0FA, 0xFF9DB8D8, nullptr),
      .banner = GradientImage(468, 88, 0xFF2B5876, 0xFF4E4376, u"Tarvin 服装鞋帽全面管理")};
  if (!login.Create(look)) return 1;
  const rt::HWND window = login.Handle();
  login.on_command = [&](tarvin::LoginCommand command) {
    if (command == tarvin::LoginCommand::kLogin)
      ShowMessageBox(system.Ui(), window, "欢迎", {.kind = kBoxConfirm});
    if (command == tarvin::LoginCommand::kLeave) rt::PostMessageA(window, rt::WM_CLOSE, 0, 0);
  };
  rt::ShowWindow(window, rt::SW_SHOWNORMAL);
  rt::SetFocus(window);
  rt::test::ProcessPendingEvents();

  if (screenshot.empty()) {
    rt::MSG msg;
    while (rt::IsWindow(window) && rt::GetMessageA(&msg, 0, 0, 0)) {
      rt::TranslateMessage(&msg);
      rt::DispatchMessageA(&msg);
    }
    return 0;
  }
  // Type into the password box (keys and an input method) through the real input path, then rest the pointer
  // on "登录".
  rt::test::Mouse(window, rt::test::MouseAction::kClick, 360, 174);
  rt::test::TypeText(window, "abc123");
  rt::test::CommitInputMethodText(window, "中");
  rt::test::Mouse(window, rt::test::MouseAction::kMove, 260, 220);
  rt::test::RunEventsUntil([] { return false; }, 600);  // let the element fades finish
  if (!rt::test::SaveWindowPng(window, rt::Utf8ToGbk(screenshot))) {
    std::fprintf(stderr, "ui_demo: cannot write %s\n", screenshot.c_str());
    return 1;
  }
  std::printf("ui_demo: saved %s (%dx%d)\n", screenshot.c_str(), kWidth, kHeight);

  // Then the buttons through the same input path: "登录" shows the welcome box, "退出" closes.
  bool welcomed = false;
  rt::test::ModalScript script(
      [](const std::string& report) { std::fprintf(stderr, "ui_demo: %s\n", report.c_str()); });
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop&) -> std::optional<int> {
    welcomed =
        !system.Ui().message_boxes.empty() && system.Ui().message_boxes.back()->label.SetText() == "欢迎";
    return 1;
  });
  rt::test::Mouse(window, rt::test::MouseAction::kClick, 260, 220);
  rt::test::ProcessPendingEvents();
  rt::test::Mouse(window, rt::test::MouseAction::kClick, 420, 220);
  const bool closed = rt::test::RunEventsUntil([&] { return !rt::IsWindow(window); }, 3000);
  std::printf("ui_demo: %s, %s\n", welcomed ? "login showed the welcome box" : "login showed no welcome box",
              closed ? "exit closed the window" : "exit left the window open");
  return welcomed && closed ? 0 : 1;
}
