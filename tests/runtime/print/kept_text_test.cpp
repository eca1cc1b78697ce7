// Texts drawn from kept layouts look exactly as Qt's drawText draws them each time.
#include <gtest/gtest.h>

#include <array>

#include "runtime/app/app.h"
#include "runtime/print/direct_text.h"
#include "runtime/print/output.h"
#include "support/png_image.h"
#include "support/temp_folder.h"

namespace {

using namespace rt::print;

struct TextCase {
  const char* text;
  double width, height;
  HAlign halign;
  VAlign valign;
  double points;
  bool bold = false;
  bool shrink = false;
  double spacing = 0;
  bool wrap = false;
  bool underline = false;
  Color color = kBlack;
};

// Each case twice, in two places of the page, so the second drawing comes from the kept layout,
// framed by lines as a grid's cells are.
Document TextPage(const std::vector<TextCase>& cases) {
  Document document;
  Page page;
  double y = 50;
  for (const TextCase& c : cases) {
    for (double x : {50.0, 1037.3}) {
      TextItem item;
      item.box = Rect{x + (y > 1500 ? 3.7 : 0), y, c.width, c.height};
      item.text = c.text;
      item.font.points = c.points;
      item.font.bold = c.bold;
      item.font.underline = c.underline;
      item.halign = c.halign;
      item.valign = c.valign;
      item.shrink_to_fit = c.shrink;
      item.spacing = c.spacing;
      item.word_wrap = c.wrap;
      item.color = c.color;
      const Rect& b = item.box;
      for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{b.x, b.y, b.Right(), b.y},
                                           {b.x, b.Bottom(), b.Right(), b.Bottom()},
                                           {b.x, b.y, b.x, b.Bottom()},
                                           {b.Right(), b.y, b.Right(), b.Bottom()}})
        page.items.push_back(LineItem{x1, y1, x2, y2, kBlack});
      page.items.push_back(item);
    }
    y += std::max(c.height, 60.0) + 13.1;
  }
  document.pages.push_back(page);
  return document;
}

// Differing pixels between the sheet drawn with kept layouts and drawn by drawText each time.
int DifferingPixels(const Document& document, double dpi, int* inked) {
  testing_support::TempFolder folder;
  std::vector<std::string> kept, direct;
  EXPECT_TRUE(SavePngs(document, folder.File("kept.png"), dpi, &kept));
  {
    const DirectTextDrawing direct_drawing;
    EXPECT_TRUE(SavePngs(document, folder.File("direct.png"), dpi, &direct));
  }
  if (kept.size() != 1 || direct.size() != 1) return -1;
  const testing_support::PngImage a(kept[0]), b(direct[0]);
  if (a.IsNull() || b.IsNull() || a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int differing = 0;
  *inked = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) ++differing;
      if (b.Gray(x, y) < 128) ++*inked;
    }
  }
  return differing;
}

TEST(KeptText, EveryTextLooksAsDrawTextDrawsItWhereverItsBoxStands) {
  using H = HAlign;
  using V = VAlign;
  const std::vector<TextCase> cases = {
      {"现金日记账", 800, 120, H::kCenter, V::kMiddle, 20, true},
      {"2025年01月", 300, 60, H::kLeft, V::kMiddle, 10.5},
      {"记-123", 154.4, 60, H::kCenter, V::kMiddle, 10.5},
      {"提取备用金", 476.3, 60, H::kLeft, V::kTop, 10.5},
      {"1,234,567.89", 300.8, 60, H::kRight, V::kMiddle, 10.5},
      {"-0.05", 300.8, 60, H::kRight, V::kBottom, 9},
      {"借", 80, 60, H::kCenter, V::kMiddle, 10.5},
      {"￥12 345.00", 330, 60, H::kRight, V::kMiddle, 10.5},
      {"合计 本月", 400, 60, H::kCenter, V::kBottom, 12, false, false, 80},
      // Too wide for its box: drawText clips it, shrinking makes it fit.
      {"一个放不下的很长的摘要文字", 200, 60, H::kLeft, V::kMiddle, 10.5},
      {"一个放不下的很长的摘要文字", 200, 60, H::kRight, V::kMiddle, 10.5, false, true},
      {"分行的\r\n两行文字", 300, 120, H::kCenter, V::kMiddle, 10.5},
      {"自动折行的一段较长的文字内容", 250, 160, H::kLeft, V::kTop, 10.5, false, false, 0, true},
      {"下划线", 300, 60, H::kLeft, V::kMiddle, 10.5, false, false, 0, false, true},
      {" 前后空格 ", 300, 60, H::kRight, V::kMiddle, 10.5},
      // Wrapped texts that keep to one line, and one that breaks.
      {"销售收款446", 460.25, 79.4, H::kLeft, V::kMiddle, 10.5, false, false, 0, true},
      {"销售收款7", 460.25, 79.4, H::kRight, V::kBottom, 10.5, false, false, 0, true},
      {"销售收款销售收款销售收款", 160, 120, H::kCenter, V::kMiddle, 10.5, false, false, 0, true},
      {"红字冲销", 300, 60, H::kCenter, V::kMiddle, 10.5, false, false, 0, false, false, 0xFF0000},
  };
  const Document document = TextPage(cases);
  for (double dpi : {96.0, 300.0}) {
    SCOPED_TRACE(dpi);
    int inked = 0;
    EXPECT_EQ(DifferingPixels(document, dpi, &inked), 0);
    EXPECT_GT(inked, 100);  // the texts were drawn at all
  }
}

// The program may end its application and start another in one process (as the tests do): layouts
// kept under the first, with its font engines, must not be drawn under the second.
TEST(KeptText, AnApplicationStartedAgainDrawsTheSameTextsFromLayoutsOfItsOwn) {
  const Document document = TextPage({{"现金日记账", 800, 120, HAlign::kCenter, VAlign::kMiddle, 20, true},
                                      {"1,234,567.89", 300.8, 60, HAlign::kRight, VAlign::kMiddle, 10.5}});
  testing_support::TempFolder folder;
  std::vector<std::string> before, after;
  ASSERT_TRUE(SavePngs(document, folder.File("before.png"), 96, &before));
  rt::ShutdownProcess();
  ASSERT_TRUE(SavePngs(document, folder.File("after.png"), 96, &after));
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  const testing_support::PngImage a(before[0]), b(after[0]);
  ASSERT_FALSE(a.IsNull());
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.Pixel(x, y) != b.Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

}  // namespace
