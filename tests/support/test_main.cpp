#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/files/manual_page.h"

int main(int argc, char** argv) {
  // Every test is headless, even when run by hand outside CTest.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // No test starts a browser; tests that look at the call install their own recorder.
  rt::SetManualPageOpenerForTest([](const std::string&) { return true; });
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
