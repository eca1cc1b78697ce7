// The program's start-up run headless by tools/startup_shots on a fresh folder: what the login
// window and the maximised main panel show.
#include <gtest/gtest.h>

#include <string>

#include "demo_shot.h"

namespace {

using namespace demo_test;

class StartupShotsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static testing_support::TempFolder folder;
    const std::string os = rt::ToOsPath(folder.path());
    // A runtime folder of its own, so the program's single-instance lock meets no other test's.
    const std::string command = "mkdir -p '" + os + "/run' && XDG_RUNTIME_DIR='" + os +
                                "/run' QT_QPA_PLATFORM=offscreen '" STARTUP_SHOTS_PROGRAM "' --data '" + os +
                                "/program' --login '" + os + "/login.png' --panel '" + os + "/panel.png'";
    run_ = new DemoRun(RunCommand(command));
    login_ = new Shot(folder.File("login.png"));
    panel_ = new Shot(folder.File("panel.png"));
  }

  static inline DemoRun* run_ = nullptr;
  static inline Shot* login_ = nullptr;
  static inline Shot* panel_ = nullptr;
};

bool White(rt::ARGB c) { return Red(c) > 225 && Green(c) > 225 && Blue(c) > 225; }

TEST_F(StartupShotsTest, AFreshFolderStartsLogsInWithANewPasswordAndCloses) {
  EXPECT_EQ(run_->status, 0) << run_->output;
  EXPECT_NE(run_->output.find("logged in with a new password and closed"), std::string::npos) << run_->output;
}

TEST_F(StartupShotsTest, TheLoginWindowShowsTheListsFilledInAndTheTypedPasswordAsMasks) {
  ASSERT_TRUE(login_->Loaded());
  EXPECT_EQ(login_->Width(), 490u);
  EXPECT_EQ(login_->Height(), 286u);
  // "123": three masks in the password box at 312, 163.
  EXPECT_EQ(login_->ColumnRuns(314, 165, 124, 18, Reddish), 3);
  // The group and name lists show their chosen item: dark text on the white lists.
  EXPECT_GT(login_->ColumnRuns(314, 114, 90, 18, Dark), 2);
  EXPECT_GT(login_->ColumnRuns(314, 140, 90, 18, Dark), 2);
  // The banner, below the caption text: white lettering on its dark ground.
  EXPECT_GT(login_->ColumnRuns(12, 30, 468, 80, White), 3);
}

TEST_F(StartupShotsTest, TheMainPanelFillsTheWorkAreaWithTilesCaptionButtonsAndTheOperator) {
  ASSERT_TRUE(panel_->Loaded());
  EXPECT_EQ(panel_->Width(), 1024u);
  EXPECT_EQ(panel_->Height(), 600u);
  // Seven group tiles across the top, each an icon over a white caption.
  const auto colourful = [](rt::ARGB c) {
    const int high = std::max({Red(c), Green(c), Blue(c)});
    const int low = std::min({Red(c), Green(c), Blue(c)});
    return high - low > 90;
  };
  for (int g = 0; g < 7; ++g) {
    EXPECT_GT(panel_->ColumnRuns(232 + g * 80 + 10, 95, 60, 50, colourful), 0) << g;
    EXPECT_GT(panel_->ColumnRuns(232 + g * 80, 155, 80, 20, White), 0) << g;
  }
  // The caption buttons at the top right and the operator at the bottom left.
  EXPECT_GT(panel_->ColumnRuns(840, 2, 180, 20, White), 4);
  EXPECT_GT(panel_->ColumnRuns(20, 562, 160, 18, Dark), 6);
}

}  // namespace
