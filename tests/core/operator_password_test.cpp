/*
 * Checks logging in and changing a password on operator group records held in memory, where names
 * and passwords are parallel lists joined by "|" and the place of a name picks its password item.
 * The tests build a record, call the verify or set function and look at the answer and the record,
 * so no table file is involved. Stored items are hashes from rt::HashPassword; the last tests
 * cover refused changes and a password list shorter than the name list.
 */
#include <gtest/gtest.h>

#include "core/operator_table.h"
#include "runtime/cipher/cipher.h"
#include "runtime/text/text.h"

namespace {

using tarvin::OperatorGroupRecord;
using tarvin::SetOperatorPassword;
using tarvin::VerifyOperatorPassword;

// 管理员 with the operators yyy, 张三 and yyy again (a doubled name, as the table allows).
OperatorGroupRecord Administrators() {
  OperatorGroupRecord record;
  record.group = "管理员";
  record.names = "yyy|张三|yyy";
  // The hashes stand in the order of the names, so "other" is the item of the second yyy, at the
  // third place.
  record.passwords = rt::HashPassword("123") + "|" + rt::HashPassword("zs") + "|" + rt::HashPassword("other");
  return record;
}

TEST(OperatorPasswordTest, EachOperatorLogsInWithHisOwnPasswordOnly) {
  const OperatorGroupRecord record = Administrators();
  EXPECT_TRUE(VerifyOperatorPassword(record, "yyy", "123"));
  EXPECT_TRUE(VerifyOperatorPassword(record, "张三", "zs"));
  EXPECT_FALSE(VerifyOperatorPassword(record, "张三", "123"));
  EXPECT_FALSE(VerifyOperatorPassword(record, "yyy", "12"));
  EXPECT_FALSE(VerifyOperatorPassword(record, "yyy", ""));
  // A doubled name is the first of them.
  EXPECT_FALSE(VerifyOperatorPassword(record, "yyy", "other"));
  EXPECT_FALSE(VerifyOperatorPassword(record, "李四", "123"));
}

TEST(OperatorPasswordTest, MissingOrClearTextItemsNeverMatch) {
  OperatorGroupRecord record = Administrators();
  record.passwords = rt::HashPassword("123");  // fewer items than names
  EXPECT_FALSE(VerifyOperatorPassword(record, "张三", ""));
  record.passwords = "123|zs|other";  // passwords as typed are never accepted
  EXPECT_FALSE(VerifyOperatorPassword(record, "yyy", "123"));
}

TEST(OperatorPasswordTest, ChangedPasswordIsStoredAsAHashInItsOwnPlace) {
  OperatorGroupRecord record = Administrators();
  const std::vector<std::string> before = rt::Split(record.passwords, "|");
  // A search by bytes for "|" would hit inside this character, yet the password must be accepted,
  // while the real separator in "a|b" is refused in the next test.
  ASSERT_TRUE(SetOperatorPassword(record, "张三", "新密码亅"));  // its second byte is "|"
  const std::vector<std::string> after = rt::Split(record.passwords, "|");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_TRUE(rt::IsPasswordHash(after[1]));
  EXPECT_EQ(rt::FindText(record.passwords, "新密码"), 0u);
  EXPECT_TRUE(VerifyOperatorPassword(record, "张三", "新密码亅"));
  EXPECT_FALSE(VerifyOperatorPassword(record, "张三", "zs"));
}

TEST(OperatorPasswordTest, PasswordThatCouldNotBeStoredOrNobodyToStoreItForIsRefused) {
  OperatorGroupRecord record = Administrators();
  // The whole record is compared, so a refused change may not alter a field on its way out.
  const OperatorGroupRecord unchanged = record;
  EXPECT_FALSE(SetOperatorPassword(record, "张三", "a|b"));
  EXPECT_FALSE(SetOperatorPassword(record, "张三", ""));
  EXPECT_FALSE(SetOperatorPassword(record, "李四", "abc"));
  EXPECT_EQ(record, unchanged);
}

TEST(OperatorPasswordTest, OperatorWithoutAPasswordItemGetsOneAtHisPlace) {
  OperatorGroupRecord record;
  record.names = "yyy|张三";
  // One item for two names: 张三 stands second and has none, so setting his password must add a
  // second item and keep the first.
  record.passwords = rt::HashPassword("123");
  ASSERT_TRUE(SetOperatorPassword(record, "张三", "zs"));
  EXPECT_TRUE(VerifyOperatorPassword(record, "yyy", "123"));
  EXPECT_TRUE(VerifyOperatorPassword(record, "张三", "zs"));
}

}  // namespace
