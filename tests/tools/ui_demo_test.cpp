// The UI library demo run headless: what its screenshot shows and what its buttons did.
#include <gtest/gtest.h>

#include <string>

#include "demo_shot.h"

namespace {

using namespace demo_test;

class UiDemoTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static testing_support::TempFolder folder;
    const std::string png = folder.File("login.png");
    run_ = new DemoRun(RunDemo(UI_DEMO_PROGRAM, rt::ToOsPath(png)));
    shot_ = new Shot(png);
  }

  static rt::ARGB Pixel(int x, int y) { return shot_->Pixel(x, y); }
  template <typename Accept>
  static int ColumnRuns(int left, int top, int width, int height, Accept accept) {
    return shot_->ColumnRuns(left, top, width, height, accept);
  }

  static inline DemoRun* run_ = nullptr;
  static inline Shot* shot_ = nullptr;
};

TEST_F(UiDemoTest, RunsHeadlessAndItsButtonsWelcomeAndClose) {
  ASSERT_EQ(run_->status, 0) << run_->output;
  EXPECT_NE(run_->output.find("login showed the welcome box, exit closed the window"), std::string::npos)
      << run_->output;
}

TEST_F(UiDemoTest, ScreenshotHasTheWindowSize) {
  ASSERT_TRUE(shot_->Loaded());
  EXPECT_EQ(shot_->Width(), 490u);
  EXPECT_EQ(shot_->Height(), 286u);
}

TEST_F(UiDemoTest, PasswordBoxShowsOneAsteriskPerTypedByte) {
  ASSERT_TRUE(shot_->Loaded());
  // The box at 312, 163, 128 × 22 holds "abc123中" typed through the window's input: eight bytes.
  EXPECT_EQ(ColumnRuns(314, 165, 124, 18, Reddish), 8);
  EXPECT_FALSE(Reddish(Pixel(430, 174)));  // white after the last one
}

TEST_F(UiDemoTest, ButtonFacesStandOutAndTheHoveredOneIsLit) {
  ASSERT_TRUE(shot_->Loaded());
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
  ASSERT_TRUE(shot_->Loaded());
  // "分  组：", "姓  名：", "密  码：": two characters and the colon, each a separate run.
  // Rows above the underline, which joins them.
  for (int top : {112, 138, 164}) EXPECT_GE(ColumnRuns(240, top + 2, 60, 13, Dark), 3) << top;
  // The welcome line and the check box caption (eleven characters): many glyphs in a row.
  EXPECT_GT(ColumnRuns(20, 236, 200, 18, Dark), 15);
  EXPECT_GT(ColumnRuns(40, 262, 300, 18, Dark), 10);
  // The banner's white title over its dark gradient.
  const auto white = [](rt::ARGB c) { return Red(c) > 230 && Green(c) > 230 && Blue(c) > 230; };
  EXPECT_GT(ColumnRuns(12, 40, 468, 40, white), 8);
  // The banner starts below the caption text.
  EXPECT_LT(Red(Pixel(20, 34)) + Green(Pixel(20, 34)) + Blue(Pixel(20, 34)), 300);
}

}  // namespace
