// The UI library working as one real window: the operator login window's layout, built from the
// system windows' library instance on a window host with a caption, caption buttons and a skin.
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
#include "ui/core/module_routines.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace {

using namespace tarvin::ui;

constexpr int kWidth = 490;
constexpr int kHeight = 286;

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

// The login window's elements, from the system instance's objects, in the order the login window
// creates them (which is also the Tab order).
void BuildLoginLayout(UiInstanceObjects& system, rt::HWND window) {
  const UiButtonOptions button;
  system.buttons[0]->Create(window, "登录", 228, 206, 76, 28, button);
  system.buttons[1]->Create(window, "修改密码", 306, 206, 76, 28, button);
  system.buttons[2]->Create(window, "退出", 384, 206, 76, 28, button);
  system.edit_boxes[0]->Create(window, "", 312, 163, 128, 22,
                               {.input_mode = kEditPassword,
                                .text_colour = ColorToArgb(0x000080, 200),
                                .background = ColorToArgb(0xFFFFFF, 255),
                                .font_size = 18.0f,
                                .font_style = 1});
  system.labels[0]->Create(window, "欢迎使用Tarvin服装行业管理软件", 20, 230, 200, 30,
                           {.text_colour = 0xC8000000});
  const UiLabelOptions caption{.font_size = 14.0f, .font_style = 1 | 4};
  system.labels[1]->Create(window, "分  组：", 240, 112, 60, 22, caption);
  system.labels[2]->Create(window, "姓  名：", 240, 138, 60, 22, caption);
  system.labels[3]->Create(window, "密  码：", 240, 164, 60, 22, caption);
  // The group and name lists are the run time's ordinary drop-down lists, which do not exist yet:
  // plain framed boxes stand in their places.
  const UiLabelOptions list_place{.gradient_mode = 0,
                                  .background1 = ColorToArgb(0xFFFFFF),
                                  .background2 = ColorToArgb(0xFFFFFF),
                                  .frame = 1};
  system.labels[4]->Create(window, "", 312, 112, 128, 22, list_place);
  system.labels[5]->Create(window, "", 312, 138, 128, 22, list_place);
  const std::string banner = GradientImage(468, 88, 0xFF2B5876, 0xFF4E4376, u"Tarvin 服装鞋帽全面管理");
  system.pictures[0]->Create(window, 12, 16, 468, 88, banner);
  system.check_boxes[0]->Create(window, "修改密码时隐藏密码内容  默认用户名：yyy 密码：123", 20, kHeight - 28,
                                kWidth - 40, 22, 0, {.text_colour = 0xF0000000});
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

  const rt::HWND window =
      rt::CreateWindowExA(0, "Zu_ZiraviDI", "操作员登录", rt::WS_POPUP | rt::WS_MINIMIZEBOX, 160, 120, kWidth,
                          kHeight, 0, 0, 0, nullptr);
  if (!window) return 1;
  WindowHost& host = *system.hosts[0];
  const std::string skin = GradientImage(kWidth, kHeight, 0xFFE8F0FA, 0xFF9DB8D8, nullptr);
  host.Attach(window, {.skin = skin, .theme_colour = 0xFFFFFF});
  host.OnClick([&](std::int32_t, std::int32_t key) {
    if (key == system.buttons[0]->Key()) ShowMessageBox(system.Ui(), window, "欢迎", {.kind = kBoxConfirm});
    if (key == system.buttons[2]->Key()) rt::PostMessageA(window, rt::WM_CLOSE, 0, 0);
  });
  BuildLoginLayout(system, window);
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
