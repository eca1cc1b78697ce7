// The controls demo run headless: the form with every control renders, and driving it works.
#include <gtest/gtest.h>

#include <string>

#include "demo_shot.h"

namespace {

using namespace demo_test;

class ControlsDemoTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static testing_support::TempFolder folder;
    const std::string png = folder.File("controls.png");
    run_ = new DemoRun(RunDemo(CONTROLS_DEMO_PROGRAM, rt::ToOsPath(png)));
    shot_ = new Shot(png);
  }
  static inline DemoRun* run_ = nullptr;
  static inline Shot* shot_ = nullptr;
};

TEST_F(ControlsDemoTest, RunsHeadlessAndItsDrivenStepsWork) {
  ASSERT_EQ(run_->status, 0) << run_->output;
  EXPECT_NE(run_->output.find("combo refilled on drop-down: yes"), std::string::npos) << run_->output;
  EXPECT_NE(run_->output.find("tree item chosen by mouse: yes"), std::string::npos) << run_->output;
  EXPECT_NE(run_->output.find("message box answered: 7"), std::string::npos) << run_->output;
  EXPECT_NE(run_->output.find("grid formula follows an edit: yes"), std::string::npos) << run_->output;
  EXPECT_NE(run_->output.find("grid tick toggled: yes"), std::string::npos) << run_->output;
}

TEST_F(ControlsDemoTest, TheScreenshotShowsAFilledGrid) {
  ASSERT_TRUE(shot_->Loaded());
  // The title 数量 centred over its three merged header cells, on the header colour.
  EXPECT_GE(shot_->ColumnRuns(253, 462, 210, 14, Dark), 2);
  EXPECT_EQ(shot_->ColumnRuns(253, 462, 80, 14, Dark), 0);
  const rt::ARGB header = shot_->Pixel(260, 470);
  EXPECT_LT(Red(header), 250);
  EXPECT_GT(Red(header), 200);
  // Lines under the header: the sub-titles and the formula column's totals (42 in the first line,
  // 124 in the totals row).
  EXPECT_GE(shot_->ColumnRuns(393, 502, 70, 14, Dark), 2);
  EXPECT_GE(shot_->ColumnRuns(393, 622, 70, 14, Dark), 3);
  // One ticked box (the fourth line), the others empty.
  auto ink = [&](int x, int y) {
    int dark = 0;
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy) dark += Dark(shot_->Pixel(x + dx, y + dy));
    return dark;
  };
  EXPECT_GT(ink(683, 569), 3);
  EXPECT_EQ(ink(683, 509), 0);
}

TEST_F(ControlsDemoTest, TheScreenshotShowsTheFormsControls) {
  ASSERT_TRUE(shot_->Loaded());
  EXPECT_EQ(shot_->Width(), 780u);
  EXPECT_EQ(shot_->Height(), 750u);
  // The title label's Chinese glyphs, dark blue on the form.
  EXPECT_GE(shot_->ColumnRuns(12, 58, 150, 20, Dark), 6);
  // One mask per character of the password box's "secret".
  EXPECT_EQ(shot_->ColumnRuns(90, 170, 100, 14, Dark), 6);
  // The selected tree item is highlighted in the selection colour.
  const rt::ARGB selected = shot_->Pixel(540, 129);
  EXPECT_GT(Blue(selected), Red(selected) + 60);
  // The picture box shows its picture (orange at the top left), the progress bar its value.
  const rt::ARGB picture = shot_->Pixel(602, 310);
  EXPECT_GT(Red(picture), 200);
  EXPECT_LT(Blue(picture), 120);
  const rt::ARGB filled = shot_->Pixel(100, 690);
  const rt::ARGB empty = shot_->Pixel(700, 690);
  EXPECT_GT(Blue(filled), Red(filled) + 60);
  EXPECT_GT(Red(empty) + Green(empty) + Blue(empty), 600);
}

}  // namespace
