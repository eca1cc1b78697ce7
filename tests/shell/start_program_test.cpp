#include "shell/start_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/single_instance.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

// Each test has its own runtime folder, so the single-instance locks of tests running at the same
// time, and of a real copy of the program, never meet.
class StartProgramTest : public ::testing::Test {
 protected:
  StartProgramTest() {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old != nullptr) old_runtime_dir_ = old;
    had_runtime_dir_ = old != nullptr;
    setenv("XDG_RUNTIME_DIR", rt::ToOsPath(runtime_dir_.path()).c_str(), 1);
  }
  ~StartProgramTest() override {
    if (had_runtime_dir_)
      setenv("XDG_RUNTIME_DIR", old_runtime_dir_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }

  int Start(const testing_support::TempFolder& folder) {
    std::string program = rt::ToOsPath(folder.path());
    char name[] = "tarvin";
    char quit[] = "--quit-after-start";
    char data[] = "--data";
    char* argv[] = {name, quit, data, program.data(), nullptr};
    return tarvin::StartProgram(4, argv);
  }

 private:
  testing_support::TempFolder runtime_dir_;
  std::string old_runtime_dir_;
  bool had_runtime_dir_ = false;
};

TEST_F(StartProgramTest, FirstStartMakesTheInstallationKeysAndEndsWithExitCodeZero) {
  testing_support::TempFolder folder;
  EXPECT_EQ(Start(folder), 0);
  EXPECT_TRUE(rt::FileExists(folder.File("keys.ini")));
  // The run released its single-instance event.
  EXPECT_EQ(rt::OpenEventA(rt::EVENT_ALL_ACCESS, rt::FALSE, std::string(tarvin::kProductTitle).c_str()), 0u);
}

TEST_F(StartProgramTest, DamagedKeysAreReportedAndTheProgramEndsWithoutReplacingThem) {
  testing_support::TempFolder folder;
  const std::string damaged = "[keys]\r\nKeyText=abc\r\nItem0=not hex\r\n";
  folder.Write("keys.ini", damaged);
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  EXPECT_EQ(Start(folder), 1);
  EXPECT_EQ(script.Pending(), 0) << "the message box was shown";
  EXPECT_EQ(folder.Read("keys.ini"), damaged);
}

TEST_F(StartProgramTest, ASecondCopyEndsBeforeMakingAnythingInTheProgramFolder) {
  rt::HANDLE32 running = 0;
  ASSERT_EQ(tarvin::EnsureSingleInstance(tarvin::kProductTitle, running), 0);
  ASSERT_NE(running, 0u);
  testing_support::TempFolder folder;
  EXPECT_EQ(Start(folder), 0);
  EXPECT_TRUE(rt::ListFiles(folder.path()).empty());
  EXPECT_TRUE(rt::ListFolders(folder.path()).empty());
  rt::CloseHandle(running);
}

TEST_F(StartProgramTest, OfCopiesStartingTogetherExactlyOneRuns) {
  testing_support::TempFolder folder;
  const std::string arrived = rt::ToOsPath(folder.File("arrived"));
  const std::vector<int> results = testing_support::RunChildrenTogether(4, [&](int) {
    rt::HANDLE32 event = 0;
    const int second = tarvin::EnsureSingleInstance(tarvin::kProductTitle, event);
    testing_support::MeetAll(arrived, 4);  // a copy that runs keeps running while the others look
    return second == 0 && event != 0 ? 1 : 0;
  });
  int running = 0;
  for (int r : results) running += r;
  EXPECT_EQ(running, 1);
}

TEST(StartProgramOptions, UnknownOptionEndsAtOnceWithExitCodeTwo) {
  char name[] = "tarvin";
  char bad[] = "--no-such-option";
  char* argv[] = {name, bad, nullptr};
  EXPECT_EQ(tarvin::StartProgram(2, argv), 2);
}

}  // namespace
