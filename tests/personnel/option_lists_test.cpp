// The option lists: the tree walked into one key per field, and a save that confirms only when
// every write succeeded.
#include "personnel/option_lists.h"

#include <gtest/gtest.h>

#include "personnel/roster_query.h"
#include "personnel_fixture.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace {

using namespace tarvin;

// Builds a small tree of option titles, saves it through SaveOptionLists, then reads both results
// back: the settings file, with one key per top-level title, and the options table, with one
// record per tree item. SetUp gives each test the same four titles, and Paths names the files a
// save works with. The failing cases check that a refused save reports an error, and two of them
// also check what the table holds afterwards.
class OptionListsTest : public personnel_test::PersonnelTreeFixture {
 protected:
  void SetUp() override {
    PersonnelTreeFixture::SetUp();
    const int sex = tree.AddItem(-1, "性别");
    tree.AddItem(sex, "男");
    tree.AddItem(sex, "女");
    // 民族 has no children and stands between filled titles, so a walk that skips empty titles would
    // show.
    tree.AddItem(-1, "民族");
    const int title = tree.AddItem(-1, "职称");
    tree.AddItem(title, "研发主管");
    const int home = tree.AddItem(-1, "户口所在地");
    tree.AddItem(home, "本市");
  }
  OptionListPaths Paths() const {
    return {module.OptionsPath(), module.ScratchFile("ggfl.dat"), module.SettingsFile()};
  }
};

TEST_F(OptionListsTest, EveryFieldIsWrittenTheLastAndTheEmptyOnesToo) {
  // Children are joined with "&" in tree order; a title without children still gets its key, with
  // an empty text.
  EXPECT_EQ(OptionListEntries(tree),
            (std::vector<std::pair<std::string, std::string>>{
                {"性别", "男&女"}, {"民族", ""}, {"职称", "研发主管"}, {"户口所在地", "本市"}}));
  std::string error;
  ASSERT_TRUE(SaveOptionLists(Paths(), Password(), tree, error)) << error;
  EXPECT_EQ(ReadOptionList(module.SettingsFile(), "性别"), (std::vector<std::string>{"男", "女"}));
  EXPECT_EQ(ReadOptionList(module.SettingsFile(), "户口所在地"), (std::vector<std::string>{"本市"}));
  EXPECT_EQ(ReadOptionList(module.SettingsFile(), "职称"), (std::vector<std::string>{"研发主管"}));
  EXPECT_EQ(Column(module.OptionsPath(), "标题"),
            (std::vector<std::string>{"性别", "男", "女", "民族", "职称", "研发主管", "户口所在地", "本市"}));
  // Level 1 is a title and 2 its child, matched by position with the titles above: 民族 and 职称 are
  // neighbouring 1s because 民族 is empty.
  EXPECT_EQ(Column(module.OptionsPath(), "层次"),
            (std::vector<std::string>{"1", "2", "2", "1", "1", "2", "1", "2"}));
}

TEST_F(OptionListsTest, AValueHoldingTheSeparatorIsRefusedBeforeAnyWrite) {
  // Parent 0 is 性别, the first item added. Joined with "&", "R&D" would read back as two values.
  tree.AddItem(0, "R&D");
  std::string error;
  EXPECT_EQ(OptionListEntries(tree, &error), std::nullopt);
  EXPECT_FALSE(SaveOptionLists(Paths(), Password(), tree, error));
  EXPECT_EQ(error, "“R&D”中不能有分隔符“&”，请修改");
  EXPECT_EQ(ReadOptionList(module.SettingsFile(), "性别"), std::vector<std::string>{});
  EXPECT_EQ(Column(module.OptionsPath(), "标题"), std::vector<std::string>{});
}

TEST_F(OptionListsTest, ASettingsFileThatCannotBeWrittenIsNoSuccess) {
  // A folder standing at the settings file's path makes the write fail.
  ASSERT_TRUE(rt::CreateFolder(module.SettingsFile()));
  std::string error;
  EXPECT_FALSE(SaveOptionLists(Paths(), Password(), tree, error));
  EXPECT_FALSE(error.empty());
}

// A save the settings file refuses leaves the tree table as the last save left it, so the window
// and the readers never disagree.
TEST_F(OptionListsTest, ASaveTheSettingsFileRefusesLeavesTheTreeTableAsItWas) {
  std::string error;
  ASSERT_TRUE(SaveOptionLists(Paths(), Password(), tree, error)) << error;
  const std::vector<std::string> saved = Column(module.OptionsPath(), "标题");
  // 籍贯 stays in the tree through both rounds, so a table written by a refused save would differ
  // from the saved titles.
  const int kept = tree.AddItem(-1, "籍贯");
  tree.AddItem(kept, "本省");
  // The "=" round comes first because it needs the settings file still in place; the second round
  // replaces that file with a folder.
  for (const bool unstorable_key : {true, false}) {
    const int bad = unstorable_key ? tree.AddItem(-1, "学历=学位") : -1;
    if (!unstorable_key) {
      ASSERT_TRUE(rt::RemoveFile(module.SettingsFile()));
      ASSERT_TRUE(rt::CreateFolder(module.SettingsFile()));
    }
    error.clear();
    EXPECT_FALSE(SaveOptionLists(Paths(), Password(), tree, error)) << unstorable_key;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Column(module.OptionsPath(), "标题"), saved) << unstorable_key;
    // Without this the bad key would still be in the tree, and the second round could fail for the
    // first one's reason.
    if (bad >= 0) tree.DeleteItem(bad);
  }
}

}  // namespace
