#include "core/text_limits.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLimitsTest, OneBoxFitsOrNamesItsLimitInBytes) {
  EXPECT_FALSE(tarvin::TooLong("档案编号", "0123456789", 10));
  const auto over = tarvin::TooLong("档案编号", "01234567890", 10);
  ASSERT_TRUE(over);
  EXPECT_EQ(tarvin::TooLongMessage(*over), "档案编号不能超过10个字节，请修改");
  // GBK bytes, not characters: six characters of two bytes are 12 bytes.
  EXPECT_TRUE(tarvin::TooLong("名称", "一二三四五六", 10));
  EXPECT_FALSE(tarvin::TooLong("名称", "一二三四五", 10));
}

}  // namespace
