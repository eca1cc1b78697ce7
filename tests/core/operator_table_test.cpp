/*
 * Loads group rights from a real table file in a temporary folder and checks which record they
 * come from. The fixture makes the table without a password, appends four records and then sets
 * the table password, which is handed to LoadGroupRights enciphered in the shared context.
 * RightsOf puts a group and a record number in the login state, loads and returns the rights. The
 * number decides as long as that record still belongs to the group; otherwise the group's first
 * record does.
 */
#include "core/operator_table.h"

#include <gtest/gtest.h>

#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using tarvin::LoadGroupRights;
using tarvin::LoginModuleState;
using tarvin::OperatorGroupRecord;
using tarvin::RightsList;

// The braces fill the record by field order, leaving the last two fields empty. One hash is enough
// even for two names, as no test here checks a password.
OperatorGroupRecord Group(const char* group, const char* names, const char* operations, const char* rights) {
  return {group, names, rt::HashPassword("123"), operations, rights, "", ""};
}

// A real pswd.edb under the table password, as the first-run set-up and the rights window leave it:
// two records share the group 营业员.
class OperatorTableTest : public ::testing::Test {
 protected:
  OperatorTableTest() {
    rt::CreateFolder(folder.File("tzrb"));
    // Must come before the table is made: context.operator_table_path is used below and nothing
    // else in the constructor fills it.
    tarvin::SetFolderValues(context, folder.path());
    context.key_text = "key";
    // Enciphered under key_text, so a change of key_text alone is enough to spoil the table
    // password, as the last test does.
    context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData("table-pw", "key");
    EXPECT_TRUE(rt::CreateTable(context.operator_table_path, tarvin::OperatorTableFields()));
    rt::TableFile table;
    EXPECT_TRUE(table.Open(context.operator_table_path, ""));
    for (const OperatorGroupRecord& record : {
             Group("管理员", "yyy", "营业管理|商品销售|商品采购", "0|1|1"),
             Group("营业员", "张三|李四", "商品销售|商品采购", "1|0"),
             Group("营业员", "王五", "商品销售|商品采购", "0|1"),
             Group("分店\\营业员", "赵六", "商品销售", "1"),
         }) {
      EXPECT_TRUE(tarvin::AppendOperatorGroupRecord(table, record));
    }
    // Comes last because the appends above use a handle opened with the empty password.
    EXPECT_TRUE(table.ChangePassword("table-pw"));
  }

  RightsList RightsOf(const char* group, int record) {
    state.group = group;
    state.group_record = record;
    // Leftover rights from before show that loading replaces them, and clears them when no record
    // or table is found.
    state.rights = {{"stale"}, {1}};
    LoadGroupRights(state, context);
    return state.rights;
  }

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  LoginModuleState state;
};

TEST_F(OperatorTableTest, RecordKeepsItsSevenFieldsThroughTheTableFile) {
  // The length 3 is given because the text starts with a zero byte, at which a plain literal would
  // end.
  const OperatorGroupRecord record{"分店\\营业员",      "张三|李四", rt::HashPassword("密码"),
                                   "商品销售|数据备份", "1|0",       std::string("\0\x01\xff", 3),
                                   "xdcllddtp!5215|"};
  rt::TableFile table;
  ASSERT_TRUE(table.Open(context.operator_table_path, "table-pw"));
  ASSERT_EQ(table.FieldCount(), 7);
  EXPECT_EQ(table.FieldName(1), "分组");
  EXPECT_EQ(table.FieldName(7), "单位");
  ASSERT_TRUE(tarvin::AppendOperatorGroupRecord(table, record));
  table.Close();
  ASSERT_TRUE(table.Open(context.operator_table_path, "table-pw"));
  // The fixture appended four records, so the new one is number 5.
  ASSERT_TRUE(table.Goto(5));
  EXPECT_EQ(tarvin::ReadOperatorGroupRecord(table), record);
}

TEST_F(OperatorTableTest, LoginGetsTheRightsOfTheVeryRecordThatLetItIn) {
  // Records 2 and 3 share the group and the operations but have opposite flags, so the flags tell
  // which one was read.
  EXPECT_EQ(RightsOf("营业员", 2), (RightsList{{"商品销售", "商品采购"}, {1, 0}}));
  EXPECT_EQ(RightsOf("营业员", 3), (RightsList{{"商品销售", "商品采购"}, {0, 1}}));
  EXPECT_EQ(RightsOf("管理员", 1), (RightsList{{"营业管理", "商品销售", "商品采购"}, {0, 1, 1}}));
  // Knowing only the group, the first record of it counts.
  EXPECT_EQ(RightsOf("营业员", 0), (RightsList{{"商品销售", "商品采购"}, {1, 0}}));
  EXPECT_EQ(RightsOf("分店\\营业员", 0), (RightsList{{"商品销售"}, {1}}));
}

TEST_F(OperatorTableTest, RememberedRecordThatLeftTheGroupGivesWayToTheGroupsFirstRecord) {
  // The rights window made record 1 another group's, or the record is gone: the operator keeps the
  // rights of the group, not none.
  EXPECT_EQ(RightsOf("营业员", 1), (RightsList{{"商品销售", "商品采购"}, {1, 0}}));
  // The table has four records, so 9 lies past its end.
  EXPECT_EQ(RightsOf("营业员", 9), (RightsList{{"商品销售", "商品采购"}, {1, 0}}));
}

TEST_F(OperatorTableTest, NoRecordOfTheGroupLeavesNoRights) {
  // 营业 is the beginning of 营业员, which must not count as a match.
  EXPECT_EQ(RightsOf("营业", 0), RightsList{});
  EXPECT_EQ(RightsOf("营业", 2), RightsList{});
}

TEST_F(OperatorTableTest, TableThatDoesNotOpenLeavesNoRights) {
  context.key_text = "another key";
  EXPECT_EQ(RightsOf("营业员", 2), RightsList{});
  context.key_text = "key";
  context.operator_table_path = folder.File("tzrb\\missing.edb");
  EXPECT_EQ(RightsOf("营业员", 2), RightsList{});
}

}  // namespace
