/*
 * Loads keys from real files in temporary folders and checks both what lands in memory and what
 * stays on disk. LoadKeyList makes or reads keys.ini and fills an item list and a key text;
 * DecipherKeyItem needs the two together to give a password. The fixture tests start from a fresh
 * folder and go on to damage, trim or block the file, or to load it from several processes at
 * once. The last test deciphers hand-made items without a file.
 */
#include "core/key_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {

using tarvin::DecipherKeyItem;
using tarvin::KeyList;
using tarvin::LoadKeyList;

class KeySettingsTest : public ::testing::Test {
 protected:
  std::string KeyFile() const { return folder.File("keys.ini"); }
  testing_support::TempFolder folder;
  KeyList items;
  std::string key_text;
};

TEST_F(KeySettingsTest, FirstStartMakesAPrivateKeyFileWhoseItemsDecipherToPasswords) {
  ASSERT_TRUE(LoadKeyList(folder.path(), items, key_text));
  const auto permissions = std::filesystem::status(rt::ToOsPath(KeyFile())).permissions();
  // Masking with perms::all leaves the nine read, write and execute bits, so this demands exactly
  // 0600: a bit for group or others fails it, and so does a missing owner bit.
  EXPECT_EQ(permissions & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // This has to stop the test on failure, since the loop indexes items 0 to 3 and would read past
  // the end of a shorter list.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_FALSE(key_text.empty());
  for (int item = 0; item < 4; ++item) {
    const std::string password(DecipherKeyItem(items, key_text, item).View());
    EXPECT_GE(password.size(), 16u) << item;
    // The items themselves are enciphered: the password is nowhere in memory or in the file.
    EXPECT_NE(items[static_cast<std::size_t>(item)], password);
    EXPECT_EQ(folder.Read("keys.ini").find(password), std::string::npos);
  }
  EXPECT_NE(DecipherKeyItem(items, key_text, 0).View(), DecipherKeyItem(items, key_text, 1).View());
}

TEST_F(KeySettingsTest, LaterStartsReadTheSameKeysAndOtherInstallationsHaveTheirOwn) {
  ASSERT_TRUE(LoadKeyList(folder.path(), items, key_text));
  KeyList again;
  std::string again_text;
  ASSERT_TRUE(LoadKeyList(folder.path(), again, again_text));
  EXPECT_EQ(again, items);
  EXPECT_EQ(again_text, key_text);

  testing_support::TempFolder other;
  KeyList others;
  std::string other_text;
  ASSERT_TRUE(LoadKeyList(other.path(), others, other_text));
  EXPECT_NE(other_text, key_text);
  // Compares passwords, not items: the items could differ merely by being enciphered under
  // different key texts.
  EXPECT_NE(DecipherKeyItem(others, other_text, 1).View(), DecipherKeyItem(items, key_text, 1).View());
}

TEST_F(KeySettingsTest, DamagedKeyFileIsReportedAndNeverReplaced) {
  ASSERT_TRUE(LoadKeyList(folder.path(), items, key_text));
  const std::string original = folder.Read("keys.ini");
  const std::string damaged[] = {
      original.substr(0, original.find("Item2")),         // an item missing
      rt::ReplaceAll(original, "Item1=", "Item1=zz"),     // not hexadecimal
      rt::ReplaceAll(original, "KeyText=", "KeyText=x"),  // another key text
  };
  for (const std::string& bytes : damaged) {
    folder.Write("keys.ini", bytes);
    EXPECT_FALSE(LoadKeyList(folder.path(), items, key_text));
    // In the first round the list still holds the keys loaded above, so this shows them being
    // cleared. A failed load leaves four empty items, not an empty list.
    EXPECT_EQ(items, KeyList(4));
    EXPECT_EQ(key_text, "");
    EXPECT_EQ(folder.Read("keys.ini"), bytes);
  }
}

TEST_F(KeySettingsTest, TheDefaultOperatorPasswordIsASettingThatAnOlderKeyFileGains) {
  ASSERT_TRUE(LoadKeyList(folder.path(), items, key_text));
  EXPECT_EQ(tarvin::DefaultOperatorPassword(folder.path()), "123");
  // A key file from before the setting: it gets the item and keeps every other line as it was.
  const std::string made = folder.Read("keys.ini");
  const std::string older = made.substr(0, made.find("[operators]"));
  folder.Write("keys.ini", older);
  ASSERT_TRUE(LoadKeyList(folder.path(), items, key_text));
  // The prefix match shows that the old bytes stay as they were, with the regained section added
  // after them.
  EXPECT_TRUE(rt::StartsWith(folder.Read("keys.ini"), older));
  EXPECT_EQ(tarvin::DefaultOperatorPassword(folder.path()), "123");
  // The shop's own value is kept.
  folder.Write("keys.ini", older + "[operators]\r\nDefaultPassword=852\r\n");
  ASSERT_TRUE(LoadKeyList(folder.path(), items, key_text));
  EXPECT_EQ(tarvin::DefaultOperatorPassword(folder.path()), "852");
}

TEST_F(KeySettingsTest, AKeyFileThatCannotBeMadeLeavesTheKeysEmpty) {
  EXPECT_FALSE(LoadKeyList(folder.File("no such folder"), items, key_text));
  EXPECT_EQ(items, KeyList(4));
  EXPECT_EQ(key_text, "");
}

TEST_F(KeySettingsTest, AFolderOrAFifoNamedLikeTheKeyFileIsReportedWithoutHanging) {
  ASSERT_TRUE(rt::CreateFolder(KeyFile()));
  testing_support::TempFolder other;
  ASSERT_EQ(mkfifo(rt::ToOsPath(other.File("keys.ini")).c_str(), 0600), 0);
  // Opening a FIFO to read can block until a writer comes, so the loads run in a child process and
  // not in the test's own.
  const int result = testing_support::RunInChild(
      [&] {
        KeyList list;
        std::string text;
        return !LoadKeyList(folder.path(), list, text) && !LoadKeyList(other.path(), list, text) ? 0 : 1;
      },
      10);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(rt::IsDirectoryPath(KeyFile()));
}

TEST_F(KeySettingsTest, ProcessesStartingTogetherAllRunWithTheKeysOnDisk) {
  // Each child loads the keys of a folder without keys.ini, then checks them against the file.
  const std::vector<int> results = testing_support::RunChildrenTogether(6, [&](int) {
    KeyList list;
    std::string text;
    if (!LoadKeyList(folder.path(), list, text)) return 1;
    KeyList again;
    std::string again_text;
    if (!LoadKeyList(folder.path(), again, again_text)) return 2;
    // 3 means a process holds keys other than those on disk, as would happen if two processes each
    // made a set and the later file replaced the earlier one.
    return again == list && again_text == text ? 0 : 3;
  });
  EXPECT_EQ(results, std::vector<int>(6, 0));
  // A working file left behind by one of the six processes would show up here.
  EXPECT_EQ(rt::ListFiles(folder.path()), std::vector<std::string>{"keys.ini"});
}

TEST(DecipherKeyItemTest, WrongKeyOrMissingItemGivesAnEmptyPassword) {
  const KeyList items = {rt::EncipherData("settings", "key"), rt::EncipherData("tables", "key"), "", ""};
  EXPECT_EQ(DecipherKeyItem(items, "key", 0).View(), "settings");
  EXPECT_EQ(DecipherKeyItem(items, "key", 1).View(), "tables");
  EXPECT_EQ(DecipherKeyItem(items, "other key", 1).View(), "");
  EXPECT_EQ(DecipherKeyItem(items, "key", 2).View(), "");
  // 4 is one past the last position and -1 lies before the first, so both ends of the range are
  // covered.
  EXPECT_EQ(DecipherKeyItem(items, "key", 4).View(), "");
  EXPECT_EQ(DecipherKeyItem(items, "key", -1).View(), "");
}

}  // namespace
