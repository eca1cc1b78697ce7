// What the rights window saves of one operator group: the record it builds from its grids, the
// checks that refuse a record the login could not live with, and the save as one write group.
#include "admin/operator_groups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "admin/rights_vocabulary.h"
#include "admin_fixture.h"
#include "goods/goods_tables.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "support/child_process.h"
#include "support/operator_records.h"

namespace {

using namespace tarvin;

class OperatorGroupsTest : public admin_test::AdminTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rt::CreateFolder(folder.File("tzrb")));
    ASSERT_TRUE(rt::CreateFolder(folder.File("lsk")));
    ASSERT_TRUE(rt::CreateTable(context.operator_table_path, OperatorTableFields()));
    {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(context.operator_table_path, ""));
      ASSERT_TRUE(table.ChangePassword(TablePassword(context).View()));
    }
    const GrantedRights all = AllRightsOfMode(11);
    // 备用 holds what an older build left there: a save keeps the table's first record's.
    OperatorGroupRecord admin{"管理员", "yyy", "", all.names, all.flags, "备用字节", ""};
    ASSERT_TRUE(SetOperatorPassword(admin, "yyy", "123"));
    Append(admin);
  }
  void Append(const OperatorGroupRecord& record) {
    rt::TableFile table;
    ASSERT_TRUE(Open(table, "tzrb\\pswd.edb"));
    ASSERT_TRUE(AppendOperatorGroupRecord(table, record));
  }
  std::vector<OperatorGroupRecord> Stored() {
    std::vector<OperatorGroupRecord> records;
    rt::TableFile table;
    if (!Open(table, "tzrb\\pswd.edb")) return records;
    for (bool more = table.First(); more; more = table.Next())
      records.push_back(ReadOperatorGroupRecord(table));
    return records;
  }
  // The mode-11 rows with the given operations ticked.
  static std::vector<RightsRow> Granting(const std::vector<std::string>& operations) {
    return testing_support::RightsGranting(operations);
  }
  // Runs `attempt` in a child while another holds pswd.edb in an unfinished write until the attempt
  // has given up: {0, 1} when the attempt failed as it should.
  std::vector<int> WhileAnotherProcessHoldsTheTable(const std::function<bool()>& attempt) {
    const std::string meeting = rt::ToOsPath(folder.File("meet"));
    const std::string tried = rt::ToOsPath(folder.File("tried"));
    return testing_support::RunChildrenTogether(2, [&](int child) {
      if (child == 0) {
        rt::TableFile holder;
        if (!Open(holder, "tzrb\\pswd.edb") || !holder.Begin() || !holder.AppendBlank()) return 2;
        testing_support::MeetAll(meeting, 2);
        testing_support::MeetAll(tried, 2);
        return 0;
      }
      testing_support::MeetAll(meeting, 2);
      const bool failed = attempt();
      testing_support::MeetAll(tried, 2);
      return failed ? 1 : 3;
    });
  }
  GroupSaveResult Save(const std::string& group, const std::vector<OperatorRow>& rows,
                       const std::vector<RightsRow>& rights) {
    return SaveOperatorGroup(context, group, rows, rights, 11);
  }
};

TEST_F(OperatorGroupsTest, TwoOperatorsAreSavedAsHashesAndASecondSaveKeepsOneRecordAndTheHashes) {
  ASSERT_EQ(Save("营业员", {{"甲", "111", "", ""}, {"乙", "222", "", ""}}, Granting({"商品销售", "级别设置"}))
                .outcome,
            GroupSaveOutcome::kSaved);
  std::vector<OperatorGroupRecord> records = Stored();
  ASSERT_EQ(records.size(), 2u);
  const OperatorGroupRecord saved = records[1];
  EXPECT_EQ(saved.group, "营业员");
  EXPECT_EQ(saved.names, "甲|乙");
  // Never the passwords themselves (a random salt may hold their digits anywhere).
  for (const std::string& item : rt::Split(saved.passwords, "|")) {
    EXPECT_NE(item, "111");
    EXPECT_NE(item, "222");
  }
  EXPECT_TRUE(VerifyOperatorPassword(saved, "甲", "111"));
  EXPECT_TRUE(VerifyOperatorPassword(saved, "乙", "222"));
  EXPECT_EQ(saved.spare, "备用字节") << "备用 comes from the table's first record";
  const RightsList rights = RightsOfRecord(saved);
  EXPECT_EQ(rights.names.size(), 46u);
  EXPECT_EQ(rights.names.front(), "营业管理");
  for (std::size_t i = 0; i < rights.names.size(); ++i)
    EXPECT_EQ(rights.flags[i], rights.names[i] == "商品销售" || rights.names[i] == "级别设置")
        << rights.names[i];

  // Shown again: masks over the hashes; one password retyped, the other cell untouched.
  std::vector<OperatorRow> rows = OperatorRowsOf(saved);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].password_cell, kPasswordMask);
  rows[1].password_cell = "333";
  ASSERT_EQ(Save("营业员", rows, Granting({})).outcome, GroupSaveOutcome::kSaved);
  records = Stored();
  ASSERT_EQ(records.size(), 2u) << "saving a group twice leaves one record for it";
  EXPECT_TRUE(VerifyOperatorPassword(records[1], "甲", "111"));
  EXPECT_TRUE(VerifyOperatorPassword(records[1], "乙", "333"));
  EXPECT_TRUE(rt::FileExists(folder.File("lsk\\lsqx.edb"))) << "the copy taken before the save";
}

TEST_F(OperatorGroupsTest, RecordsTheLoginCouldNotUseAreRefusedAndNothingIsWritten) {
  const std::vector<OperatorGroupRecord> before = Stored();
  const struct {
    std::vector<OperatorRow> rows;
    std::string message;
  } cases[] = {
      {{{"", "1", "", ""}}, "姓名不能为空"},
      {{{"甲", "", "", ""}}, "请给操作员甲设置密码"},
      {{{"甲", std::string(kPasswordMask), "", ""}, {"乙", "", "", ""}}, "请给操作员乙设置密码"},
      {{{"甲|乙", "1", "", ""}}, "“甲|乙”中不能有分隔符“|”，请修改"},
      // A name goes whole into the documents' 综合, whose items are joined by "$".
      {{{"甲$乙", "1", "", ""}}, "“甲$乙”中不能有分隔符“$”，请修改"},
      {{{"甲", "1|2", "", ""}}, "密码中不能有“|”"},
      {{{"甲", "1", "", ""}, {"甲", "2", "", ""}}, "同一分组中姓名不能重复：甲"},
      // 21 bytes: every 制单 and 收款人 holds 20, so his vouchers would carry another name.
      {{{"甲", "1", "", ""}, {"张" + std::string(19, 'a'), "2", "", ""}}, "姓名不能超过20个字节，请修改"},
  };
  for (const auto& c : cases) {
    const GroupSaveResult result = Save("营业员", c.rows, Granting({}));
    EXPECT_EQ(result.outcome, GroupSaveOutcome::kRefused) << c.message;
    EXPECT_EQ(result.message, c.message);
  }
  EXPECT_EQ(Save("", {{"甲", "1", "", ""}}, Granting({})).message, "请选择分组");
  // The copy before the save cannot be taken: nothing is saved.
  ASSERT_TRUE(rt::RemoveFile(folder.File("lsk\\lsqx.edb")));
  ASSERT_TRUE(rt::CreateFolder(folder.File("lsk\\lsqx.edb")));
  const GroupSaveResult blocked = Save("营业员", {{"甲", "1", "", ""}}, Granting({}));
  EXPECT_EQ(blocked.outcome, GroupSaveOutcome::kBackupFailed);
  EXPECT_EQ(blocked.message, "备份文件失败，数据不能保存");
  EXPECT_EQ(Stored(), before);
}

// "|" is looked for by GBK character: 珅 and 東 end in the byte of "|" and are plain names.
TEST_F(OperatorGroupsTest, NamesAndPasswordsWhoseCharactersEndInTheByteOfABarAreSaved) {
  const GroupSaveResult result =
      Save("营业员", {{"王珅", "東123", "", ""}, {"東方", "珅", "", ""}}, Granting({"商品销售"}));
  ASSERT_EQ(result.outcome, GroupSaveOutcome::kSaved) << result.message;
  const OperatorGroupRecord saved = Stored().back();
  EXPECT_EQ(OperatorRowsOf(saved).size(), 2u);
  EXPECT_EQ(saved.names, "王珅|東方");
  EXPECT_TRUE(VerifyOperatorPassword(saved, "王珅", "東123"));
  EXPECT_TRUE(VerifyOperatorPassword(saved, "東方", "珅"));
}

TEST_F(OperatorGroupsTest, ASaveThatLeavesNoOperatorWithAdministrationIsRefused) {
  const std::vector<OperatorRow> admin = OperatorRowsOf(Stored()[0]);
  GroupSaveResult result = Save("管理员", admin, Granting({"商品销售"}));
  EXPECT_EQ(result.outcome, GroupSaveOutcome::kRefused);
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Save("管理员", {}, Granting({"管理员权"})).outcome, GroupSaveOutcome::kRefused)
      << "the right without an operator helps no one";
  // Once another group holds the right, the first may give it up.
  ASSERT_EQ(Save("店长", {{"丙", "9", "", ""}}, Granting({"管理员权"})).outcome, GroupSaveOutcome::kSaved);
  result = Save("管理员", admin, Granting({"商品销售"}));
  EXPECT_EQ(result.outcome, GroupSaveOutcome::kSaved) << result.message;
  EXPECT_TRUE(VerifyOperatorPassword(Stored().back(), "yyy", "123")) << "the untouched password kept";
}

TEST_F(OperatorGroupsTest, TheOperatorLoggedInIsNeitherDeletedNorRenamedUntilAnotherLogsIn) {
  context.operator_name = "yyy";
  std::vector<OperatorRow> both = OperatorRowsOf(Stored()[0]);
  both.push_back({"zzz", "456", "", ""});
  ASSERT_EQ(Save("管理员", both, Granting({"管理员权"})).outcome, GroupSaveOutcome::kSaved);
  const std::vector<OperatorGroupRecord> before = Stored();
  const std::vector<OperatorRow> kept = OperatorRowsOf(before[0]);
  ASSERT_EQ(kept.size(), 2u);
  std::vector<OperatorRow> renamed = kept;
  renamed[0].name = "yyy2";
  // Deleted or renamed: either way the session would go on selling under a name no group holds.
  for (const std::vector<OperatorRow>& rows : {std::vector<OperatorRow>{kept[1]}, renamed}) {
    const GroupSaveResult result = Save("管理员", rows, Granting({"管理员权"}));
    EXPECT_EQ(result.outcome, GroupSaveOutcome::kRefused);
    EXPECT_NE(result.message.find("请用“重新登陆”以其他操作员登录后再保存"), std::string::npos)
        << result.message;
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].names, before[0].names);
    EXPECT_EQ(Stored()[0].passwords, before[0].passwords);
  }
  // Logged in again as zzz, yyy goes.
  context.operator_name = "zzz";
  const GroupSaveResult result = Save("管理员", {kept[1]}, Granting({"管理员权"}));
  ASSERT_EQ(result.outcome, GroupSaveOutcome::kSaved) << result.message;
  EXPECT_EQ(Stored()[0].names, "zzz");
  EXPECT_TRUE(VerifyOperatorPassword(Stored()[0], "zzz", "456"));
}

TEST_F(OperatorGroupsTest, FlagsAreAppliedByNameSoAnotherVocabularyGrantsTheSameOperations) {
  // Written under another order, with an operation this vocabulary lacks.
  const OperatorGroupRecord record{"营业员",    "", "", "核心权限|级别设置|旧操作|商品销售|营业管理",
                                   "0|1|1|0|1", "", ""};
  std::vector<RightsRow> rows = RightsRowsForMode(11);
  ApplyGroupRights(rows, record);
  for (const RightsRow& row : rows) EXPECT_EQ(row.granted, row.name == "级别设置") << row.name;
}

TEST_F(OperatorGroupsTest, AGroupPathLongerThanTheFieldIsRefusedNotCut) {
  const std::vector<OperatorGroupRecord> before = Stored();
  const std::string group = "一二三四五\\六七八九十\\甲乙丙丁戊";
  ASSERT_GT(group.size(), 30u);
  const GroupSaveResult result = Save(group, {{"甲", "1", "", ""}}, Granting({}));
  EXPECT_EQ(result.outcome, GroupSaveOutcome::kRefused);
  EXPECT_EQ(Stored(), before);
}

// A write that cannot be made (another process holds the table for longer than the engine waits)
// says the engine's reason before "添加失败", and leaves every record of the table as it was.
TEST_F(OperatorGroupsTest, AFailedWriteSaysSoAndLeavesTheTableAsItWas) {
  ASSERT_EQ(Save("营业员", {{"甲", "1", "", ""}}, Granting({})).outcome, GroupSaveOutcome::kSaved);
  const std::vector<OperatorGroupRecord> before = Stored();
  EXPECT_EQ(WhileAnotherProcessHoldsTheTable([this] {
              const GroupSaveResult result = Save("营业员", {{"乙", "2", "", ""}}, Granting({}));
              const std::string& said = result.message;
              return result.outcome == GroupSaveOutcome::kFailed &&
                     said.size() > std::string_view("，添加失败").size() && said.ends_with("，添加失败");
            }),
            (std::vector<int>{0, 1}));
  EXPECT_EQ(Stored(), before);
}

// pswd.edb that is no longer a table: the save says which table cannot be read and why, both when
// it only rewrites the group and when it drops an operator through the key holders, and writes
// nothing.
TEST_F(OperatorGroupsTest, AnUnreadableTableIsNamedWithItsReason) {
  ASSERT_EQ(Save("营业员", {{"甲", "1", "", ""}, {"乙", "2", "", ""}}, Granting({})).outcome,
            GroupSaveOutcome::kSaved);
  const std::filesystem::path table = rt::ToOsPath(context.operator_table_path);
  std::filesystem::resize_file(table, std::filesystem::file_size(table) / 2);
  const auto bytes = [this] {
    std::string read;
    rt::ReadFileBytes(context.operator_table_path, read);
    return read;
  };
  const std::string cut = bytes();
  for (const std::vector<OperatorRow>& rows :
       {std::vector<OperatorRow>{{"甲", "1", "", ""}, {"乙", "2", "", ""}, {"丙", "3", "", ""}},
        std::vector<OperatorRow>{{"甲", "1", "", ""}}}) {
    SCOPED_TRACE(rows.size());
    const GroupSaveResult result = Save("营业员", rows, Granting({}));
    EXPECT_EQ(result.outcome, GroupSaveOutcome::kFailed);
    EXPECT_EQ(result.message.rfind("无法读取 tzrb\\pswd.edb（", 0), 0u) << result.message;
    EXPECT_TRUE(result.message.ends_with("，添加失败")) << result.message;
    EXPECT_EQ(bytes(), cut);
  }
}

// Where an operator record's 分组 goes when the group tree is saved: the nearest item at or above
// it, by whole titles.
TEST(FollowGroupPath, TheNearestItemAboveTheGroupGivesItsPathByWholeTitles) {
  using Changes = std::vector<dialogs::TreePathChange>;
  const Changes renamed_parent = {
      {"营业员", "店员"}, {"营业员\\早班", "店员\\早班"}, {"营业员二", "营业员二"}};
  const Changes renamed_both = {{"营业员", "店员"}, {"营业员\\早班", "店员\\晨班"}};
  const Changes deleted = {{"营业员", ""}, {"营业员\\早班", ""}, {"管理员", "管理员"}};
  const Changes one_path_kept = {{"甲", "乙"}, {"甲", "甲"}};
  const Changes one_path_moved = {{"甲", ""}, {"甲", "丙"}, {"甲", "丁"}};
  const Changes swapped = {{"甲", "乙"}, {"乙", "甲"}};
  const struct {
    const Changes* changes;
    std::string group;
    std::optional<std::string> now;
  } cases[] = {
      {&renamed_parent, "营业员", "店员"},
      {&renamed_parent, "营业员\\早班", "店员\\早班"},
      {&renamed_parent, "营业员\\夜班", "店员\\夜班"},  // no item of its own: its parent's
      {&renamed_parent, "营业员二", "营业员二"},        // begins alike, another group
      {&renamed_parent, "营业", "营业"},
      {&renamed_parent, "管理员", "管理员"},  // no item of the tree at or above it
      {&renamed_both, "营业员\\早班\\甲", "店员\\晨班\\甲"},
      {&deleted, "营业员\\早班", std::nullopt},
      {&deleted, "营业员\\夜班", std::nullopt},
      {&deleted, "管理员", "管理员"},
      // Two items of one path: one that keeps it keeps the group; else the first saved one takes it.
      {&one_path_kept, "甲", "甲"},
      {&one_path_moved, "甲", "丙"},
      // Titles swapped in one save: each group goes with its item.
      {&swapped, "甲", "乙"},
      {&swapped, "乙", "甲"},
  };
  for (const auto& c : cases) EXPECT_EQ(FollowGroupPath(c.group, *c.changes), c.now) << c.group;
}

class GroupTreeSaveTest : public OperatorGroupsTest {
 protected:
  void SetUp() override {
    OperatorGroupsTest::SetUp();
    ASSERT_TRUE(rt::CreateTable(folder.File("tzrb\\ztfl.edb"), GroupTreeFields()));
    {
      rt::TableFile tree;
      ASSERT_TRUE(tree.Open(folder.File("tzrb\\ztfl.edb"), ""));
      ASSERT_TRUE(tree.ChangePassword(TablePassword(context).View()));
    }
    WriteTree({"管理员", "营业员", "早班", "营业员二", "空组"});
    // Each group's record as the rights window's 保存 writes it: a hashed password, the mode's rights.
    ASSERT_EQ(Save("营业员\\早班", {{"甲", "111", "", ""}}, Granting({"商品销售"})).outcome,
              GroupSaveOutcome::kSaved);
    ASSERT_EQ(Save("营业员二", {{"乙", "222", "", ""}}, Granting({})).outcome, GroupSaveOutcome::kSaved);
    ASSERT_EQ(Save("空组", {}, Granting({})).outcome, GroupSaveOutcome::kSaved);
  }
  // The tree table's records: one per title (depths do not matter here).
  std::function<bool(rt::TableFile&)> TreeOf(std::vector<std::string> titles) {
    return [titles](rt::TableFile& table) {
      bool written = table.RemoveAll();
      for (const std::string& title : titles) written = written && table.Append({title, 0, 0, 0, 0, 1});
      return written;
    };
  }
  void WriteTree(const std::vector<std::string>& titles) {
    rt::TableFile table;
    ASSERT_TRUE(Open(table, "tzrb\\ztfl.edb"));
    ASSERT_TRUE(TreeOf(titles)(table));
  }
  std::vector<std::string> Groups() {
    std::vector<std::string> groups;
    for (const OperatorGroupRecord& record : Stored()) groups.push_back(record.group);
    return groups;
  }
  bool SaveTree(const std::vector<dialogs::TreePathChange>& changes, const std::vector<std::string>& titles,
                std::string& reason) {
    return SaveGroupTreeWithOperators(context, changes, TreeOf(titles), reason);
  }
};

TEST_F(GroupTreeSaveTest, RenamesCarryTheOperatorsAndADeletedEmptyGroupTakesItsRecordAlong) {
  const std::string early_rights = Stored()[1].rights;
  std::string reason;
  ASSERT_TRUE(SaveTree({{"管理员", "店长"},
                        {"营业员", "店员"},
                        {"营业员\\早班", "店员\\早班"},
                        {"营业员二", "营业员二"},
                        {"空组", ""}},
                       {"店长", "店员", "早班", "营业员二"}, reason))
      << reason;
  EXPECT_EQ(Groups(), (std::vector<std::string>{"店长", "店员\\早班", "营业员二"}));
  EXPECT_EQ(Stored()[0].names, "yyy");
  EXPECT_TRUE(VerifyOperatorPassword(Stored()[0], "yyy", "123"));
  EXPECT_EQ(Stored()[0].spare, "备用字节");
  // The moved operators keep their passwords and rights.
  EXPECT_TRUE(VerifyOperatorPassword(Stored()[1], "甲", "111"));
  EXPECT_TRUE(VerifyOperatorPassword(Stored()[2], "乙", "222"));
  EXPECT_EQ(Stored()[1].rights, early_rights);
  EXPECT_EQ(Records("tzrb\\ztfl.edb").size(), 4u);
}

// A save that would strand operators or merge two groups' records is refused with its reason, and
// neither table changes.
TEST_F(GroupTreeSaveTest, ASaveThatWouldLoseOperatorsIsRefusedAndChangesNeitherTableUntilTheyAreDeleted) {
  const std::string long_title = "一二三四五六七八九十甲乙丙丁";  // 28 bytes; 早班 below it is too long
  const struct {
    std::vector<dialogs::TreePathChange> changes;
    std::string reason;
  } cases[] = {
      {{{"营业员", ""}, {"营业员\\早班", ""}},
       "分组“营业员\\早班”中还有操作员，请先删除其操作员，再删除分组"},
      {{{"管理员", ""}}, "分组“管理员”中还有操作员，请先删除其操作员，再删除分组"},
      {{{"营业员二", "管理员"}, {"管理员", "管理员"}}, "已有分组“管理员”，分组改名后不能与它同名"},
      {{{"营业员", long_title}}, "分组“" + long_title + "\\早班”的路径超过30个字节，不能保存"},
  };
  const auto tree_before = Records("tzrb\\ztfl.edb");
  const std::vector<OperatorGroupRecord> operators_before = Stored();
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_FALSE(SaveTree(c.changes, {"新树"}, reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(Records("tzrb\\ztfl.edb"), tree_before) << reason;
    EXPECT_EQ(Stored(), operators_before) << reason;
  }
  // The first one's way forward: 早班's operator deleted as the rights window's 保存 deletes him (the
  // group saved without him), the tree without the group saves.
  EXPECT_EQ(Save("营业员\\早班", {}, Granting({})).outcome, GroupSaveOutcome::kSaved);
  std::string reason;
  EXPECT_TRUE(SaveTree(cases[0].changes, {"新树"}, reason)) << rt::GbkToUtf8(reason);
}

// The engine's own failure (another process holds the operator table longer than it waits) is said,
// and the tree is not written without its operators.
TEST_F(GroupTreeSaveTest, AFailedWriteSaysWhyAndLeavesBothTablesAsTheyWere) {
  const auto tree_before = Records("tzrb\\ztfl.edb");
  const std::vector<OperatorGroupRecord> operators_before = Stored();
  EXPECT_EQ(WhileAnotherProcessHoldsTheTable([this] {
              std::string reason;
              return !SaveTree({{"管理员", "店长"}}, {"店长"}, reason) && !reason.empty();
            }),
            (std::vector<int>{0, 1}));
  EXPECT_EQ(Records("tzrb\\ztfl.edb"), tree_before);
  EXPECT_EQ(Stored(), operators_before);
}

}  // namespace
