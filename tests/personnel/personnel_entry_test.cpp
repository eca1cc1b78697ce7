// The module's table opening with the personnel password and the roster's display columns.
#include "personnel/personnel_entry.h"

#include <gtest/gtest.h>

#include "personnel_fixture.h"
#include "runtime/ini/ini.h"

namespace {

using namespace tarvin;

// Checks how the personnel module opens its tables with the context's password, and how it keeps
// the roster's display columns both in memory and as one text in the settings file. The column
// tests change that text through the module, by loading, rebuilding or setting visibility, and
// compare RosterColumns with it. Each test starts from the fixture's freshly made tables.
class PersonnelEntryTest : public personnel_test::PersonnelFixture {};

TEST_F(PersonnelEntryTest, TablesOpenWithThePasswordAndAFailureSaysWhyWithoutIt) {
  rt::TableFile table;
  std::string error;
  for (const std::string& path : {module.RosterPath(), module.DepartmentsPath(), module.OptionsPath()}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(module.OpenPersonnelTable(path, table, &error)) << error;
  }
  // The variable now holds the last path opened, the options table.
  EXPECT_EQ(table.FieldCount(), 6);
  // The tables were made with the fixture's password, so swapping the context's entry makes the
  // next open fail.
  context.key_list[kTablePasswordItem] = rt::EncipherData("别的密码", context.key_text);
  EXPECT_FALSE(module.OpenPersonnelTable(module.RosterPath(), table, &error));
  EXPECT_FALSE(error.empty());
  // Neither the password tried nor the real one may appear in the message.
  EXPECT_EQ(error.find("别的密码"), std::string::npos);
  EXPECT_EQ(error.find("表密码"), std::string::npos);
}

TEST_F(PersonnelEntryTest, MissingColumnsAreDerivedFromTheRosterAndWritten) {
  std::string error;
  ASSERT_TRUE(module.LoadRosterColumns(&error)) << error;
  ASSERT_EQ(module.RosterColumns().size(), 34u);
  // A row holds name, width and shown flag, the flag being "0" for a hidden column.
  EXPECT_EQ(module.RosterColumns()[13], (std::vector<std::string>{"体重", "6", "1"}));
  EXPECT_EQ(module.RosterColumns()[14][2], "0");
  const std::string written = rt::ReadIniItem(module.SettingsFile(), kRosterSection, kColumnsKey);
  EXPECT_EQ(written, DeriveColumnsText(RosterFields(DefaultRosterScheme())));

  // The designer's save keeps the columns it wrote.
  RosterFieldScheme scheme = DefaultRosterScheme();
  scheme.fields.resize(2);
  ASSERT_TRUE(module.RebuildRoster(scheme, error)) << error;
  ASSERT_EQ(module.RosterColumns().size(), 11u);
  EXPECT_EQ(module.RosterColumns()[3], (std::vector<std::string>{"文化程度", "10", "1"}));
  // Loading again must find the 11 written columns, not derive the default 34 anew.
  ASSERT_TRUE(module.LoadRosterColumns(&error));
  EXPECT_EQ(module.RosterColumns().size(), 11u);
}

TEST_F(PersonnelEntryTest, ColumnVisibilityChangesOnlyTheFlagsAndOnlyWhenWritten) {
  std::string error;
  ASSERT_TRUE(module.LoadRosterColumns(&error)) << error;
  std::vector<bool> shown;
  // One flag per column in column order, taken from the current state so that only index 12 is set
  // by hand.
  for (const auto& row : module.RosterColumns()) shown.push_back(row[2] != "0");
  shown[12] = false;  // 身高
  ASSERT_TRUE(module.SaveColumnVisibility(shown, &error)) << error;
  const std::string written = rt::ReadIniItem(module.SettingsFile(), kRosterSection, kColumnsKey);
  // "!" parts a column's three values and "&" parts the columns: 身高 now ends in 0, while its
  // neighbour 体重 keeps width 6 and flag 1.
  EXPECT_NE(written.find("&身高!6!0&体重!6!1&"), std::string::npos);
  EXPECT_EQ(module.RosterColumns()[12], (std::vector<std::string>{"身高", "6", "0"}));

  // A settings file that cannot be written keeps the flags in memory as they were.
  rt::RemoveFile(module.SettingsFile());
  ASSERT_TRUE(rt::CreateFolder(module.SettingsFile()));
  EXPECT_FALSE(module.SaveColumnVisibility(std::vector<bool>(shown.size(), false), &error));
  EXPECT_FALSE(error.empty());
  // The refused save asked to hide every column, so a first flag still at "1" shows memory was not
  // changed ahead of the write.
  EXPECT_EQ(module.RosterColumns()[0][2], "1");
}

}  // namespace
