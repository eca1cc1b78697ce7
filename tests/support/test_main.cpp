#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Every test is headless, even when run by hand outside CTest.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
