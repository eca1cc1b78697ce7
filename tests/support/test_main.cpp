#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/files/manual_page.h"
#include "support/child_entry.h"

int main(int argc, char** argv) {
  // Every test is headless, even when run by hand outside CTest.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // No test starts a browser; tests that look at the call install their own recorder.
  rt::SetManualPageOpenerForTest([](const std::string&) { return true; });
  // A test that started the program again as a child of its own (child_entry.h).
  if (int code = 0; testing_support::RunChildEntryIfAsked(argc, argv, &code)) return code;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
