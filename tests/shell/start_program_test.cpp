#include "shell/start_program.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/files/files.h"
#include "runtime/win/testing/win_testing.h"
#include "support/temp_folder.h"

namespace {

TEST(StartProgramTest, FirstStartMakesTheInstallationKeysAndEndsWithExitCodeZero) {
  testing_support::TempFolder folder;
  std::string program = rt::ToOsPath(folder.path());
  char name[] = "tarvin";
  char quit[] = "--quit-after-start";
  char data[] = "--data";
  char* argv[] = {name, quit, data, program.data(), nullptr};
  EXPECT_EQ(tarvin::StartProgram(4, argv), 0);
  EXPECT_TRUE(rt::FileExists(folder.File("keys.ini")));
}

TEST(StartProgramTest, DamagedKeysAreReportedAndTheProgramEndsWithoutReplacingThem) {
  testing_support::TempFolder folder;
  const std::string damaged = "[keys]\r\nKeyText=abc\r\nItem0=not hex\r\n";
  folder.Write("keys.ini", damaged);
  std::string program = rt::ToOsPath(folder.path());
  char name[] = "tarvin";
  char quit[] = "--quit-after-start";
  char data[] = "--data";
  char* argv[] = {name, quit, data, program.data(), nullptr};
  rt::test::ModalScript script([](const std::string& report) { ADD_FAILURE() << report; });
  script.Answer(rt::ModalKind::kMessageLoop, 1);
  EXPECT_EQ(tarvin::StartProgram(4, argv), 1);
  EXPECT_EQ(script.Pending(), 0) << "the message box was shown";
  EXPECT_EQ(folder.Read("keys.ini"), damaged);
}

TEST(StartProgramTest, UnknownOptionEndsAtOnceWithExitCodeTwo) {
  char name[] = "tarvin";
  char bad[] = "--no-such-option";
  char* argv[] = {name, bad, nullptr};
  EXPECT_EQ(tarvin::StartProgram(2, argv), 2);
}

}  // namespace
