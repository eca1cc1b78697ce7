#include "shell/start_program.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/files/files.h"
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

TEST(StartProgramTest, UnknownOptionEndsAtOnceWithExitCodeTwo) {
  char name[] = "tarvin";
  char bad[] = "--no-such-option";
  char* argv[] = {name, bad, nullptr};
  EXPECT_EQ(tarvin::StartProgram(2, argv), 2);
}

}  // namespace
