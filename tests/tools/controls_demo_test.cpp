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
}

TEST_F(ControlsDemoTest, TheScreenshotShowsTheFormsControls) {
  ASSERT_TRUE(shot_->Loaded());
  EXPECT_EQ(shot_->Width(), 780u);
  EXPECT_EQ(shot_->Height(), 540u);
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
  const rt::ARGB filled = shot_->Pixel(100, 480);
  const rt::ARGB empty = shot_->Pixel(700, 480);
  EXPECT_GT(Blue(filled), Red(filled) + 60);
  EXPECT_GT(Red(empty) + Green(empty) + Blue(empty), 600);
}

}  // namespace
