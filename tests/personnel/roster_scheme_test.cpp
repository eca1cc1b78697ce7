// The roster's field scheme as stored, the table layout and display columns made from it, the
// checks a save makes, and the two-dimensional texts they are kept in.
#include "personnel/roster_scheme.h"

#include <gtest/gtest.h>

#include "core/composed_text.h"
#include "core/text_grid.h"
#include "personnel_fixture.h"
#include "runtime/ini/ini.h"

namespace {

using namespace tarvin;
using personnel_test::PersonnelFixture;

// The last two arguments of SplitText2D are highest indexes, not counts: 2 for cells gives rows
// three wide, and 2 for rows gives three rows. A row argument of 0 takes the rows the text has.
// Short rows are filled with empty cells, surplus cells are dropped, and a trailing row separator
// starts no new row, though a leading one leaves an empty first row.
TEST(TextGrid, SplitsAndJoinsTheSchemeAndColumnTexts) {
  struct Case {
    const char* text;
    int rows;
    int cells;
    TextGrid grid;
  };
  const std::vector<Case> cases = {
      {"a!1&b!2&", 0, 2, {{"a", "1", ""}, {"b", "2", ""}}},
      {"", 0, 3, {{"", "", "", ""}}},
      {"a!1!x!y", 2, 1, {{"a", "1"}, {"", ""}, {"", ""}}},
      // A row whose fourth cell is empty ends in "!" and a blank, and reads back the same.
      {"身高!6!1! &体重!6!0", 0, 2, {{"身高", "6", "1"}, {"体重", "6", "0"}}},
      // A first row without cells takes the widest row's width.
      {"&a!b", 0, 0, {{"", ""}, {"a", "b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitText2D(c.text, "&", "!", c.rows, c.cells), c.grid);
  }
  const TextGrid columns = {{"身高", "6", "1", ""}, {"体重", "6", "0", ""}};
  // An empty last cell is written as one blank, so the row still shows four cells when it is
  // split.
  EXPECT_EQ(JoinText2D(columns, "&", "!"), "身高!6!1! &体重!6!0! ");
  EXPECT_EQ(SplitText2D(JoinText2D(columns, "&", "!"), "&", "!", 0, 3)[1][2], "0");
}

// 34 is 25 table fields, 4 clauses and 5 fixed fields. 档案编号 and 姓名 take places 0 and 1, the table
// fields 2 to 26, 部门 and 照片 27 and 28, the clauses 29 to 32 and 应收款 33, so the checks below sit at
// the borders between these groups.
TEST(RosterScheme, TheDefaultSchemeGivesThirtyFourFieldsAndTheirColumns) {
  const RosterFieldScheme scheme = DefaultRosterScheme();
  ASSERT_EQ(scheme.fields.size(), 25u);
  ASSERT_EQ(scheme.clauses.size(), 4u);
  const std::vector<rt::FieldDesc> fields = RosterFields(scheme);
  ASSERT_EQ(fields.size(), 34u);
  EXPECT_EQ(fields[0].name, "档案编号");
  EXPECT_EQ(fields[7].name, "出生年月");
  EXPECT_EQ(fields[7].type, rt::FieldType::DateTime);
  EXPECT_EQ(fields[27].name, "部门");
  EXPECT_EQ(fields[29].name, "个人简历");
  EXPECT_EQ(fields[33].name, "应收款");

  // The designer's 字段名: dates 18 wide, table fields shown, the rest hidden.
  const TextGrid designed = SplitText2D(RosterColumnsText(scheme), "&", "!", 0, 2);
  ASSERT_EQ(designed.size(), 34u);
  EXPECT_EQ(designed[7], (std::vector<std::string>{"出生年月", "18", "1"}));
  EXPECT_EQ(designed[26], (std::vector<std::string>{"户口所在地", "16", "1"}));
  EXPECT_EQ(designed[27], (std::vector<std::string>{"部门", "18", "0"}));
  EXPECT_EQ(designed[33], (std::vector<std::string>{"应收款", "10", "0"}));
  // Derived from the table: the first 14 fields (档案编号 to 体重) shown, the rest hidden.
  const TextGrid derived = SplitText2D(DeriveColumnsText(fields), "&", "!", 0, 2);
  ASSERT_EQ(derived.size(), 34u);
  EXPECT_EQ(derived[13], (std::vector<std::string>{"体重", "6", "1"}));
  EXPECT_EQ(derived[14], (std::vector<std::string>{"入本单位时间", "18", "0"}));
  EXPECT_EQ(derived[27], (std::vector<std::string>{"部门", "18", "0"}));

  // A date row typed with length 14 keeps it in 表格字段 only.
  RosterFieldScheme one;
  one.fields = {{"生日", true, "14", ""}};
  // The typed 14 survives here, while the display columns use 18 for the same date row. With no
  // clauses, the five fixed fields still surround 生日.
  EXPECT_EQ(TableFieldsText(one), "生日!8!14");
  EXPECT_EQ(RosterColumnsText(one), "档案编号!10!1&姓名!20!1&生日!18!1&部门!18!0&照片!18!0&应收款!10!0");
}

class StoredSchemeTest : public PersonnelFixture {};

// A missing key and an empty one differ: missing gives the defaults, while an empty text counts as
// a stored scheme and splits into one blank row.
TEST_F(StoredSchemeTest, MissingKeysGiveTheDefaultsAndAnEmptyKeyOneBlankRow) {
  EXPECT_EQ(ReadRosterScheme(module.SettingsFile()).fields.size(), 25u);
  EXPECT_EQ(ReadRosterScheme(module.SettingsFile()).clauses.size(), 4u);
  ASSERT_TRUE(rt::WriteIniItem(module.SettingsFile(), kRosterSection, kTableFieldsKey, ""));
  ASSERT_TRUE(rt::WriteIniItem(module.SettingsFile(), kRosterSection, kClauseFieldsKey, "简历&家庭"));
  const RosterFieldScheme scheme = ReadRosterScheme(module.SettingsFile());
  ASSERT_EQ(scheme.fields.size(), 1u);
  EXPECT_EQ(scheme.fields[0].name, "");
  EXPECT_FALSE(scheme.fields[0].is_date);
  EXPECT_EQ(scheme.fields[0].length, "");
  ASSERT_EQ(scheme.clauses.size(), 2u);
  // A clause read from the settings names itself as its source. A rename changes the name alone,
  // and the source is what still ties the clause to its old values in a rebuild.
  EXPECT_EQ(scheme.clauses[1].source, "家庭");
}

TEST(RosterScheme, ASaveRefusesMissingTakenAndSeparatorNames) {
  struct Case {
    const char* what;
    std::vector<RosterTableField> fields;
    std::vector<RosterClause> clauses;
    std::string message;
  };
  // Names must differ across table fields, clauses and fixed fields together, because they become
  // columns of one table. An accepted scheme gives an empty message.
  const std::vector<Case> cases = {
      {"fine", {{"岗位", false, "10", ""}, {"生日", true, "8", ""}}, {{"简历", ""}}, ""},
      {"an empty name", {{"", false, "10", ""}}, {}, std::string(kNameMissingText)},
      {"a blank name", {}, {{"  ", ""}}, std::string(kNameMissingText)},
      {"a fixed field", {{"姓名", false, "10", ""}}, {}, std::string(kNameTakenText)},
      {"two rows alike",
       {{"岗位", false, "10", ""}, {"岗位", false, "6", ""}},
       {},
       std::string(kNameTakenText)},
      {"a row and a clause alike", {{"简历", false, "10", ""}}, {{"简历", ""}}, std::string(kNameTakenText)},
      {"a clause named 部门", {}, {{"部门", ""}}, std::string(kNameTakenText)},
      {"a \"!\"", {{"岗!位", false, "10", ""}}, {}, "“岗!位”中不能有分隔符“!”，请修改"},
      {"an \"&\"", {}, {{"简&历", ""}}, "“简&历”中不能有分隔符“&”，请修改"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckRosterScheme({c.fields, c.clauses}), c.message);
  }
}

TEST(Separators, WholeCharactersAreTested) {
  struct Case {
    std::string text;
    std::string separators;
    std::string found;  // empty: none
  };
  // The second byte of a GBK character can equal an ASCII separator, so a search by bytes would
  // refuse 亅 for "|" and 淺 for the backslash. The text has to be walked character by character.
  const std::vector<Case> cases = {
      {"张三", "!&|", ""},        {"张!三", "!&|", "!"}, {"张&三", "!&|", "&"},
      {"10|01", "!&|", "|"},      {"亅", "!&|", ""},  // trail byte 0x7C
      {"淺色", "\\", ""},                             // trail byte 0x5C
      {"销售\\一组", "\\", "\\"}, {"", "!&", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tarvin::SeparatorFault(c.text, c.separators),
              c.found.empty() ? std::string() : tarvin::SeparatorRefusal(c.text, c.found));
  }
}

}  // namespace
