// The UI library demo run headless: what its screenshot shows and what its buttons did.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "runtime/files/files.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/text/gbk.h"
#include "support/temp_folder.h"

namespace {

struct DemoRun {
  int status = -1;
  std::string output;
};

DemoRun StartDemo(const std::string& os_png) {
  DemoRun run;
  const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + UI_DEMO_PROGRAM +
                              "' --screenshot '" + os_png + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  run.status = pclose(pipe);
  return run;
}

class UiDemoTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static testing_support::TempFolder folder;
    const std::string png = folder.File("login.png");
    run_ = new DemoRun(StartDemo(rt::ToOsPath(png)));
    std::uint32_t token = 0;
    rt::GdiplusStartupInput input;
    rt::GdiplusStartup(&token, &input, nullptr);
    rt::GdipLoadImageFromFile(rt::GbkToUtf16(png).c_str(), &shot_);
  }

  static rt::ARGB Pixel(int x, int y) {
    rt::ARGB colour = 0;
    rt::GdipBitmapGetPixel(shot_, x, y, &colour);
    return colour;
  }
  static int Red(rt::ARGB c) { return (c >> 16) & 0xFF; }
  static int Green(rt::ARGB c) { return (c >> 8) & 0xFF; }
  static int Blue(rt::ARGB c) { return c & 0xFF; }
  static bool Dark(rt::ARGB c) { return Red(c) + Green(c) + Blue(c) < 240; }
  static bool Reddish(rt::ARGB c) { return Red(c) > Green(c) + 90 && Red(c) > Blue(c) + 90; }
  // Runs of neighbouring columns of a rectangle that hold a pixel the test accepts.
  template <typename Accept>
  static int ColumnRuns(int left, int top, int width, int height, Accept accept) {
    int runs = 0;
    bool inside = false;
    for (int x = left; x < left + width; ++x) {
      bool hit = false;
      for (int y = top; y < top + height && !hit; ++y) hit = accept(Pixel(x, y));
      if (hit && !inside) ++runs;
      inside = hit;
    }
    return runs;
  }

  static inline DemoRun* run_ = nullptr;
  static inline rt::GpImage shot_ = 0;
};

TEST_F(UiDemoTest, RunsHeadlessAndItsButtonsWelcomeAndClose) {
  ASSERT_EQ(run_->status, 0) << run_->output;
  EXPECT_NE(run_->output.find("login showed the welcome box, exit closed the window"), std::string::npos)
      << run_->output;
}

TEST_F(UiDemoTest, ScreenshotHasTheWindowSize) {
  ASSERT_NE(shot_, 0u);
  rt::UINT width = 0, height = 0;
  rt::GdipGetImageWidth(shot_, &width);
  rt::GdipGetImageHeight(shot_, &height);
  EXPECT_EQ(width, 490u);
  EXPECT_EQ(height, 286u);
}

TEST_F(UiDemoTest, PasswordBoxShowsOneAsteriskPerTypedByte) {
  ASSERT_NE(shot_, 0u);
  // The box at 312, 163, 128 × 22 holds "abc123中" typed through the window's input: eight bytes.
  EXPECT_EQ(ColumnRuns(314, 165, 124, 18, Reddish), 8);
  EXPECT_FALSE(Reddish(Pixel(430, 174)));  // white after the last one
}

TEST_F(UiDemoTest, ButtonFacesStandOutAndTheHoveredOneIsLit) {
  ASSERT_NE(shot_, 0u);
  const rt::ARGB skin = Pixel(222, 220);         // left of "登录"
  const rt::ARGB hovered = Pixel(234, 212);      // "登录" face, pointer over it
  const rt::ARGB plain = Pixel(390, 212);        // "退出" face
  const rt::ARGB plain_other = Pixel(312, 212);  // "修改密码" face
  EXPECT_NE(plain & 0xFFFFFF, skin & 0xFFFFFF);
  EXPECT_EQ(plain, plain_other);
  EXPECT_NE(hovered, plain);
  // Each caption is drawn: dark pixels in the middle of every face.
  for (int left : {228, 306, 384}) EXPECT_GT(ColumnRuns(left + 10, 212, 56, 16, Dark), 0) << left;
}

TEST_F(UiDemoTest, ChineseTextOfLabelsBannerAndCheckBoxIsDrawn) {
  ASSERT_NE(shot_, 0u);
  // "分  组：", "姓  名：", "密  码：": two characters and the colon, each a separate run.
  // Rows above the underline, which joins them.
  for (int top : {112, 138, 164}) EXPECT_GE(ColumnRuns(240, top + 2, 60, 13, Dark), 3) << top;
  // The welcome line and the check box caption (eleven characters): many glyphs in a row.
  EXPECT_GT(ColumnRuns(20, 236, 200, 18, Dark), 15);
  EXPECT_GT(ColumnRuns(40, 262, 300, 18, Dark), 10);
  // The banner's white title over its dark gradient.
  const auto white = [](rt::ARGB c) { return Red(c) > 230 && Green(c) > 230 && Blue(c) > 230; };
  EXPECT_GT(ColumnRuns(12, 40, 468, 40, white), 8);
  EXPECT_LT(Red(Pixel(20, 24)) + Green(Pixel(20, 24)) + Blue(Pixel(20, 24)), 300);
}

}  // namespace
