#include "core/rights.h"

#include <gtest/gtest.h>

#include "core/operator_table.h"

namespace {

using tarvin::HasRight;
using tarvin::OperatorGroupRecord;
using tarvin::RightsList;
using tarvin::RightsOfRecord;

OperatorGroupRecord WithRights(std::string operations, std::string rights) {
  OperatorGroupRecord record;
  record.group = "营业员";
  record.operations = std::move(operations);
  record.rights = std::move(rights);
  return record;
}

TEST(RightsTest, RecordGivesItsOperationsWithFlagOneOnlyForExactlyOne) {
  EXPECT_EQ(RightsOfRecord(WithRights("商品销售|商品采购", "1|0")),
            (RightsList{{"商品销售", "商品采购"}, {1, 0}}));
  // Anything but the exact text "1" is no right, a blank before the digit included.
  EXPECT_EQ(RightsOfRecord(WithRights("a|b|c|d", " 1|1 |2|1")),
            (RightsList{{"a", "b", "c", "d"}, {0, 0, 0, 1}}));
  EXPECT_EQ(RightsOfRecord(WithRights("", "")), RightsList{});
}

TEST(RightsTest, FlagListsOfAnotherLengthStillGiveOneFlagPerName) {
  // A short 权限 list leaves the last names without a right, never reading past its end.
  EXPECT_EQ(RightsOfRecord(WithRights("营业管理|商品销售|商品采购", "0|1")),
            (RightsList{{"营业管理", "商品销售", "商品采购"}, {0, 1, 0}}));
  EXPECT_EQ(RightsOfRecord(WithRights("商品销售", "1|1|1")), (RightsList{{"商品销售"}, {1}}));
}

TEST(RightsTest, HasRightTakesTheFirstExactNameAndRefusesAbsentOnes) {
  const RightsList rights{{"商品销售", "数据备份", "商品销售", "管理员权"}, {1, 0, 0, 1}};
  EXPECT_TRUE(HasRight(rights, "商品销售"));
  EXPECT_FALSE(HasRight(rights, "数据备份"));
  EXPECT_TRUE(HasRight(rights, "管理员权"));
  EXPECT_FALSE(HasRight(rights, "商品"));
  EXPECT_FALSE(HasRight(rights, "商品销售 "));
  EXPECT_FALSE(HasRight(RightsList{}, "商品销售"));
  // Names handed back without flags (a shorter flag array) are no right.
  EXPECT_FALSE(HasRight(RightsList{{"商品销售", "商品采购"}, {1}}, "商品采购"));
}

}  // namespace
