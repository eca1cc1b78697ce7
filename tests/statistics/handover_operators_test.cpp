// The operators a handover offers and checks: pswd.edb holds one record per group with "|" lists.
#include "statistics/handover/handover_operators.h"

#include <gtest/gtest.h>

#include "runtime/table/table.h"
#include "support/operator_records.h"
#include "support/temp_folder.h"

namespace {

constexpr std::string_view kOperatorsPassword = "operators-key";

class HandoverOperatorsTest : public ::testing::Test {
 protected:
  // 甲 and 乙 stand in both groups with different passwords, so the tests can tell which record was
  // used. The empty password is replaced before any records are added.
  HandoverOperatorsTest() {
    EXPECT_TRUE(rt::CreateTable(path, tarvin::OperatorTableFields()));
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, "") && table.ChangePassword(kOperatorsPassword));
    Add(table, "收银", {{"甲", "pw-a"}, {"乙", "pw-b"}});
    Add(table, "经理", {{"乙", "other"}, {"丙", "pw-c"}, {"甲", "pw-x"}});
  }
  static void Add(rt::TableFile& table, const std::string& group,
                  const std::vector<std::pair<std::string, std::string>>& operators) {
    ASSERT_TRUE(
        tarvin::AppendOperatorGroupRecord(table, testing_support::OperatorGroupAsSaved(group, operators)));
  }

  testing_support::TempFolder folder;
  // Must stay below `folder`: members are initialised in declaration order and this one calls it.
  std::string path = folder.File("pswd.edb");
};

// Names keep the order of first appearance: 甲 and 乙 from the first group, then 丙. A table that
// cannot be opened gives an empty list.
TEST_F(HandoverOperatorsTest, EveryOperatorOfEveryGroupIsOfferedOnce) {
  EXPECT_EQ(tarvin::OperatorNameList(path, kOperatorsPassword), (std::vector<std::string>{"甲", "乙", "丙"}));
  EXPECT_TRUE(tarvin::OperatorNameList(path, "wrong").empty());
}

// 甲 with pw-x is found but refused, since that password belongs to his second record. A name
// containing the separator must not match a stretch of the stored list.
TEST_F(HandoverOperatorsTest, AnOperatorIsCheckedAgainstTheFirstRecordThatHoldsHim) {
  struct Case {
    const char* name;
    const char* typed;
    bool found;
    bool matches;
  };
  const Case cases[] = {
      {"乙", "pw-b", true, true},      {"乙", "other", true, false}, {"丙", "pw-c", true, true},
      {"甲", "pw-x", true, false},     {"丁", "pw-a", false, false}, {"", "", false, false},
      {"甲|乙", "pw-a", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.typed);
    const auto record = tarvin::OperatorRecordOf(path, kOperatorsPassword, c.name);
    ASSERT_EQ(record.has_value(), c.found);
    if (record) {
      EXPECT_EQ(tarvin::VerifyOperatorPassword(*record, c.name, c.typed), c.matches);
    }
  }
}

}  // namespace
