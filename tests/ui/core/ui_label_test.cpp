/*
 * Draws labels in a test window and judges them by what comes out. The layout tests create the
 * label first and then take one PNG snapshot, where the bounding box of the dark pixels tells
 * where the text landed. Later tests read colours back from the label or the screen, and the last
 * one checks that a copied element goes on using its original's font handle.
 */
#include "ui/core/ui_label.h"

#include <gtest/gtest.h>

#include "runtime/win/testing/win_testing.h"
#include "support/temp_folder.h"
#include "test_window.h"
#include "ui/core/drawing.h"
#include "ui/core/ui_button.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using ui_test::TestWindow;

using ui_test::kWhite;

// The pixels of a window as a PNG renders them, read back from the file.
class RenderedPng {
 public:
  explicit RenderedPng(const TestWindow& window) {
    const std::string path = folder_.File("window.png");
    EXPECT_TRUE(rt::test::SaveWindowPng(window.hwnd(), path));
    image_.LoadFromFile(path);
  }
  rt::ARGB Pixel(int x, int y) const { return image_.GetPixel(x, y); }
  int width() const { return static_cast<int>(image_.Width()); }
  int height() const { return static_cast<int>(image_.Height()); }

 private:
  testing_support::TempFolder folder_;
  GdipImage image_;
};

// Looks at the red channel alone, so the yellow and white backgrounds used here (red 0xFF) are not
// ink while black text is. A pure blue pixel would count as ink.
bool IsInk(rt::ARGB pixel) { return ((pixel >> 16) & 0xFF) < 0x80; }

// The ink of the dark pixels inside a rectangle of the rendered window.
ui_test::InkBox DarkInk(const RenderedPng& png, const rt::RECT& r) {
  // The box starts inside out so that the first dark pixel sets all four sides. Right and bottom
  // end up as the last dark pixel itself, and a right still at -1 means none was found.
  ui_test::InkBox box{r.right, r.bottom, -1, -1};
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (!IsInk(png.Pixel(x, y))) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box.right < 0 ? ui_test::InkBox{} : box;
}

using UiLabelTest = ui_test::StartedUiTest;

TEST_F(UiLabelTest, ALabelDrawsItsGradientAndTextInsideItsRectangle) {
  TestWindow window(ui, 240, 80, kWhite);
  UiLabel label(ui);
  // Both gradient colours are the same yellow, so the sampled pixel does not depend on its place
  // in the gradient.
  ASSERT_EQ(label.Create(window.hwnd(), "商品名称", 20, 10, 200, 40,
                         {.gradient_mode = 1, .background1 = 0xFFFFFF00, .background2 = 0xFFFFFF00}),
            1);
  const RenderedPng png(window);
  EXPECT_EQ(png.Pixel(21, 11), 0xFFFFFF00u) << "the background fills the label";
  EXPECT_EQ(png.Pixel(10, 30), 0xFFFFFFFFu) << "outside the label the window is untouched";
  const ui_test::InkBox text = DarkInk(png, {20, 10, 220, 50});
  ASSERT_FALSE(text.empty());
  EXPECT_GE(text.left, 22) << "the text sits 2 pixels in";
  EXPECT_LT(text.left, 26) << "near alignment";
  // The label runs from y 10 to 50, so its middle is 30.
  EXPECT_NEAR((text.top + text.bottom) / 2.0, 30, 3) << "centred down by default";
}

TEST_F(UiLabelTest, WrappingFlagsBreakLinesFromTheTopWhileTheDefaultKeepsOneClippedLine) {
  const std::string text = "一二三四五六七八九十一二三四五六七八九十";
  TestWindow window(ui, 240, 140, kWhite);
  UiLabel wrapped(ui), single(ui);
  wrapped.Create(window.hwnd(), text, 10, 10, 100, 60,
                 {.alignment = 0, .format_flags = rt::StringFormatFlagsMeasureTrailingSpaces});
  single.Create(window.hwnd(), text, 10, 80, 100, 40);
  const RenderedPng png(window);

  const ui_test::InkBox lines = DarkInk(png, {10, 10, 110, 70});
  EXPECT_LT(lines.top, 16) << "starts at the top";
  EXPECT_GT(lines.bottom - lines.top, 20) << "more than one line";
  EXPECT_LE(lines.right, 108);

  // The search area is wider than the label (x 10 to 110), so text that escaped the clipping would
  // be found. The label's middle is 80 + 20 = 100.
  const ui_test::InkBox line = DarkInk(png, {0, 75, 240, 125});
  EXPECT_LT(line.bottom - line.top, 16) << "one line";
  EXPECT_NEAR((line.top + line.bottom) / 2.0, 100, 3);
  EXPECT_LE(line.right, 108) << "clipped at the label's inset box";
}

TEST_F(UiLabelTest, AnEmptyLabelDrawsOnlyItsBackgroundAndFrame) {
  TestWindow window(ui, 120, 60, kWhite);
  UiLabel label(ui);
  label.Create(window.hwnd(), "", 10, 10, 100, 40, {.frame = kFramePlain});
  const RenderedPng png(window);
  EXPECT_NEAR(static_cast<int>(png.Pixel(10, 30) & 0xFF), 0x64, 2) << "the frame";
  // Leaves out two pixels on each side so that the frame cannot count as ink.
  EXPECT_EQ(DarkInk(png, {12, 12, 108, 48}).empty(), true);
}

TEST_F(UiLabelTest, AutoContrastTurnsTheTextWhiteOverADarkBackgroundAndBlackOverALightOne) {
  TestWindow window(ui, 200, 60, 0x201010);
  UiLabel label(ui);
  label.AutoContrast(1);
  label.Create(window.hwnd(), "库存", 10, 10, 180, 40, {.text_colour = 0x80000000});
  EXPECT_EQ(label.text_colour(), 0x80FFFFFFu) << "white, keeping the alpha";

  // Repaints what lies behind the label in light grey; after the redraw the same label has gone
  // from white to black, still with alpha 0x80.
  rt::GdipGraphicsClear(window.record().background_graphics, ColorToArgb(0xF0F0F0, 255));
  label.Redraw();
  EXPECT_EQ(label.text_colour(), 0x80000000u);
}

TEST_F(UiLabelTest, SettersRedrawButAutoContrastDoesNot) {
  TestWindow window(ui, 200, 60, kWhite);
  UiLabel label(ui);
  label.Create(window.hwnd(), "一", 10, 10, 180, 40);
  EXPECT_EQ(label.SetText(std::string("二")), "二");
  EXPECT_EQ(label.GradientMode(0), 0);
  EXPECT_EQ(label.BackgroundColour1(0xFF0000FF), 0xFF0000FFu);
  EXPECT_EQ(label.BackgroundColour2(0xFF0000FF), 0xFF0000FFu);
  // The test never calls Redraw, so the blue can only have reached the screen through the setters.
  EXPECT_EQ(window.Screen(15, 15) & 0xFFFFFF, 0x0000FFu) << "the new background is on the screen";
  EXPECT_EQ(label.AutoContrast(), 0);
}

}  // namespace

namespace {

using namespace tarvin::ui;

// Tests a font handle by asking GDI+ for its family. The family handle obtained this way is the
// caller's to delete.
bool FontAlive(rt::GpFont font) {
  rt::GpFontFamily family = 0;
  const bool alive = rt::GdipGetFamily(font, &family) == rt::Ok;
  rt::GdipDeleteFontFamily(family);
  return alive;
}

TEST_F(UiLabelTest, ACopyKeepsTheOwnFontTheRemovedOriginalLetGoOf) {
  ui_test::TestWindow window(ui, 200, 80, 0xFFFFFF);
  UiLabel label(ui);
  UiButton button(ui);
  label.Create(window.hwnd(), "标签", 10, 10, 80, 24, {.font_size = 16.0f});
  button.Create(window.hwnd(), "按钮", 100, 10, 80, 24, {.font_size = 16.0f});
  for (UiElement* original : std::initializer_list<UiElement*>{&label, &button}) {
    const rt::GpFont font = original->font();
    // The shared UI font would outlive the original anyway, so the check below means something
    // only for a font of the element's own.
    ASSERT_NE(font, ui.ui_font);
    const std::unique_ptr<UiElement> copy = original->Copy();
    original->Remove();
    EXPECT_EQ(copy->font(), font);
    EXPECT_TRUE(FontAlive(font)) << "the copy still draws with it";
  }
}

}  // namespace
