/*
 * Checks that the scheme comes from xzfa under [tcfa] in the folder's tc.ini, and without that
 * file from the caller's default, else empty.
 */
#include "core/commission_mode.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(CommissionModeTest, ReadsTheSchemeOrTheCallersDefault) {
  testing_support::TempFolder folder;
  EXPECT_EQ(tarvin::ReadCommissionMode(folder.path()), "");
  EXPECT_EQ(tarvin::ReadCommissionMode(folder.path(), "2"), "2");
  folder.Write("tc.ini", "[tcfa]\r\nxzfa=3\r\n");
  EXPECT_EQ(tarvin::ReadCommissionMode(folder.path(), "2"), "3");
}

}  // namespace
