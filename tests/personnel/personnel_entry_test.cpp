// The module's table opening with the personnel password and the roster's display columns.
#include "personnel/personnel_entry.h"

#include <gtest/gtest.h>

#include "personnel_fixture.h"
#include "runtime/ini/ini.h"

namespace {

using namespace tarvin;

class PersonnelEntryTest : public personnel_test::PersonnelFixture {};

TEST_F(PersonnelEntryTest, TablesOpenWithThePasswordAndAFailureSaysWhyWithoutIt) {
  rt::TableFile table;
  std::string error;
  for (const std::string& path : {module.RosterPath(), module.DepartmentsPath(), module.OptionsPath()}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(module.OpenPersonnelTable(path, table, &error)) << error;
  }
  EXPECT_EQ(table.FieldCount(), 6);
  context.key_list[kTablePasswordItem] = rt::EncipherData("别的密码", context.key_text);
  EXPECT_FALSE(module.OpenPersonnelTable(module.RosterPath(), table, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find("别的密码"), std::string::npos);
  EXPECT_EQ(error.find("表密码"), std::string::npos);
}

TEST_F(PersonnelEntryTest, MissingColumnsAreDerivedFromTheRosterAndWritten) {
  std::string error;
  ASSERT_TRUE(module.LoadRosterColumns(&error)) << error;
  ASSERT_EQ(module.RosterColumns().size(), 34u);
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
  ASSERT_TRUE(module.LoadRosterColumns(&error));
  EXPECT_EQ(module.RosterColumns().size(), 11u);
}

}  // namespace
