// The column-visibility window driven headless: the flags it shows and the 字段名 a save writes.
#include "personnel/setting_windows/roster_column_visibility_window.h"

#include <gtest/gtest.h>

#include "setting_windows_fixture.h"

namespace {

using tarvin::RosterColumnVisibilityWindow;

// Drives the column-visibility window through its own controls and checks both places a save
// reaches: the column text in the settings file and the module's columns in memory. The tests call
// Open first, since the other helpers that touch the window dereference a pointer that is null
// until then.
class RosterColumnVisibilityTest : public personnel_test::SettingWindowsFixture {
 protected:
  RosterColumnVisibilityWindow& Open() {
    window = std::make_unique<RosterColumnVisibilityWindow>(personnel_ui, module);
    EXPECT_TRUE(window->Create(form.Handle()));
    window->form.Show();
    rt::test::ProcessPendingEvents();
    return *window;
  }
  std::vector<std::string> Ticked() const {
    std::vector<std::string> names;
    for (int k = 0; k < window->选择列表框.Count(); ++k)
      if (window->选择列表框.Ticked(k)) names.push_back(window->选择列表框.ItemText(k));
    return names;
  }
  std::string Columns() const { return Setting(tarvin::kRosterSection, tarvin::kColumnsKey); }

  std::unique_ptr<RosterColumnVisibilityWindow> window;
};

TEST_F(RosterColumnVisibilityTest, ShowsTheDesignersFlagsAndAnUntickHidesOnlyThatColumn) {
  const std::string designed = tarvin::RosterColumnsText(tarvin::DefaultRosterScheme());
  // Written before Open, because without this key the window derives its flags from hmc instead.
  rt::WriteIniItem(module.SettingsFile(), tarvin::kRosterSection, tarvin::kColumnsKey, designed);
  Open();
  ASSERT_EQ(window->选择列表框.Count(), 34);
  EXPECT_EQ(window->选择列表框.ItemText(0), "档案编号");
  EXPECT_EQ(window->选择列表框.ItemText(33), "应收款");
  EXPECT_EQ(Ticked().size(), 27u);
  EXPECT_EQ(Ticked().back(), "户口所在地");

  const int height = window->选择列表框.FindItem("身高");
  window->选择列表框.SetTicked(height, false);
  window->保存按钮.Click();
  std::string expected = designed;
  // Eight is a byte count: in GBK the two characters of 身高 take four bytes and "!6!1" four more.
  // Only the closing flag differs, so the rest of the text must match byte for byte.
  expected.replace(expected.find("身高!6!1"), 8, "身高!6!0");
  EXPECT_EQ(Columns(), expected);
  // The list's index serves as the column's index too, and element 2 of a column is its shown
  // flag.
  EXPECT_EQ(module.RosterColumns()[static_cast<std::size_t>(height)][2], "0");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RosterColumnVisibilityTest, SelectAllClearsDefaultAndUntickingItHidesEveryColumn) {
  Open();  // no 字段名 yet: derived from hmc, the first 14 fields shown
  EXPECT_EQ(Ticked().size(), 14u);
  window->默认选择框.SetValue(1);
  window->全部选择框.SetValue(1);
  window->SelectAllClicked();
  EXPECT_EQ(window->默认选择框.Value(), 0);
  EXPECT_EQ(Ticked().size(), 34u);
  window->全部选择框.SetValue(0);
  window->SelectAllClicked();
  EXPECT_TRUE(Ticked().empty());
  window->保存按钮.Click();
  for (const auto& row : module.RosterColumns()) EXPECT_EQ(row[2], "0") << row[0];
  // This finds a shown entry only when another follows it; a last entry with no "&" after it is
  // covered by the loop above.
  EXPECT_EQ(Columns().find("!1&"), std::string::npos);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(RosterColumnVisibilityTest, AFailedWriteSaysSoAndKeepsTheColumnsInMemory) {
  Open();
  const auto before = module.RosterColumns();
  window->选择列表框.SetTicked(0, false);
  ASSERT_TRUE(rt::RemoveFile(module.SettingsFile()));
  // A folder now holds the settings file's path, so the save cannot write there. It is put there
  // after Open, which leaves the window's own loading undisturbed.
  ASSERT_TRUE(rt::CreateFolder(module.SettingsFile()));
  AnswerBoxes(1);
  window->保存按钮.Click();
  ASSERT_EQ(boxes.size(), 1u);
  // One box: the settings file and why, then the word.
  EXPECT_NE(boxes[0].find(rt::FileNamePart(module.SettingsFile())), std::string::npos) << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("，保存失败！")) << boxes[0];
  // The untick of column 0 must not reach memory when the write fails, or the module would
  // disagree with what is stored.
  EXPECT_EQ(module.RosterColumns(), before);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
