// The option-list window driven headless: the seed from the scheme, the tree commands and their
// hints, 刷新, the keys a save writes (a value holding their "&" refused) and F1.
#include "personnel/setting_windows/option_list_window.h"

#include <gtest/gtest.h>

#include "core/read_result.h"
#include "personnel/roster_query.h"
#include "runtime/controls/dialogs.h"
#include "setting_windows_fixture.h"
#include "support/table_texts.h"
#include "support/write_limits.h"

namespace {

using tarvin::OptionListWindow;

class OptionListWindowTest : public personnel_test::SettingWindowsFixture {
 protected:
  OptionListWindow& Open() {
    window = std::make_unique<OptionListWindow>(personnel_ui, module);
    EXPECT_TRUE(window->Create(form.Handle()));
    window->form.Show();
    rt::test::ProcessPendingEvents();
    return *window;
  }
  rt::TreeBox& Tree() { return window->树型框1; }
  int ItemOf(const std::string& title) {
    for (int k = 0; k < Tree().Count(); ++k)
      if (Tree().Title(k) == title) return k;
    return -1;
  }
  // Adds a value under a field as the + button and an edit of its title would.
  void AddValue(const std::string& field, const std::string& value) {
    Tree().SetSelection(ItemOf(field));
    window->AddOptionValue();
    Tree().SetTitle(Tree().Selection(), value);
  }
  std::vector<std::string> TopLevel() {
    std::vector<std::string> titles;
    for (int k = 0; k < Tree().Count(); ++k)
      if (Tree().Parent(k) < 0) titles.push_back(Tree().Title(k));
    return titles;
  }

  std::unique_ptr<OptionListWindow> window;
};

TEST_F(OptionListWindowTest, AnEmptyTableIsSeededWithTheSchemesFieldsAndSavedListsReachTheReaders) {
  Open();
  const std::vector<std::string> fields = TopLevel();
  ASSERT_EQ(fields.size(), 25u);
  EXPECT_EQ(fields.front(), "在职职位");
  EXPECT_EQ(fields.back(), "户口所在地");
  AddValue("性别", "男");
  AddValue("性别", "女");
  AddValue("户口所在地", "本市");
  AnswerBox();
  window->按钮2.Click();
  EXPECT_EQ(boxes, std::vector<std::string>{"保存完成！"});
  EXPECT_EQ(Setting(tarvin::kOptionSection, "性别"), "男&女");
  EXPECT_EQ(Setting(tarvin::kOptionSection, "户口所在地"), "本市");
  EXPECT_EQ(Setting(tarvin::kOptionSection, "民族"), "");
  // The tree comes back from rssz.edb as it was saved.
  window.reset();
  Open();
  EXPECT_EQ(Tree().Count(), 28);
  EXPECT_EQ(Tree().Title(ItemOf("性别") + 2), "女");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OptionListWindowTest, CommandsOnFieldsAndValues) {
  Open();
  AddValue("性别", "男");
  const struct {
    std::string selected;  // empty: none
    void (OptionListWindow::*command)();
    const char* message;  // nullptr: none
    int count_after;
  } cases[] = {
      {"性别", &OptionListWindow::RemoveOptionValue, nullptr, 26},
      {"男", &OptionListWindow::DeleteOptionField, "请选择一级分类", 26},
      {"", &OptionListWindow::DeleteOptionField, "请选择删除对象", 26},
      {"男", &OptionListWindow::RemoveOptionValue, nullptr, 25},
      {"民族", &OptionListWindow::DeleteOptionField, nullptr, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    Tree().SetSelection(c.selected.empty() ? -1 : ItemOf(c.selected));
    if (c.message != nullptr) AnswerBox();
    (window.get()->*c.command)();
    if (c.message != nullptr) EXPECT_EQ(boxes.back(), c.message);
    EXPECT_EQ(Tree().Count(), c.count_after);
  }
  // 刷新 brings the deleted field back at the end; after deleting everything, all of them.
  window->按钮5.Click();
  EXPECT_EQ(TopLevel().back(), "民族");
  while (Tree().Count() > 0) {
    Tree().SetSelection(0);
    window->DeleteOptionField();
  }
  window->按钮5.Click();
  EXPECT_EQ(TopLevel().size(), 25u);
  EXPECT_TRUE(surprises.empty());
}

// A field's title goes into rssz's 标题 (40 bytes); a value also into the card's field it is
// offered for (籍贯 holds 10).
TEST_F(OptionListWindowTest, ATitleTypedInPlaceStopsAtTheWidthOfWhereItGoes) {
  Open();
  const struct {
    std::string under;  // empty: a new field at the top
    std::string kept;
  } cases[] = {
      {"籍贯", "内蒙古自治"},
      {"", "内蒙古自治区呼和浩特市赛罕区大学西街道办"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.under);
    Tree().SetSelection(c.under.empty() ? -1 : ItemOf(c.under));
    window->AddOptionValue();
    const int added = Tree().Selection();
    const rt::HWND tree = Tree().Handle();
    for (int k = 0; k < 3; ++k) rt::test::KeyPress(tree, rt::VK_BACK);  // 新项目
    // 42 bytes: typing stops at the width, whole characters.
    rt::test::TypeText(tree, "内蒙古自治区呼和浩特市赛罕区大学西街道办事处");
    rt::test::KeyPress(tree, rt::VK_RETURN);
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Tree().Title(added), c.kept);
  }
  EXPECT_TRUE(surprises.empty());
}

// Values are joined with "&" in the field's key: one holding it would read back as two.
TEST_F(OptionListWindowTest, AValueHoldingTheListsSeparatorIsRefusedAndNothingIsWritten) {
  Open();
  // Typed in place, the "&" is refused as it is typed.
  Tree().SetSelection(ItemOf("婚况"));
  window->AddOptionValue();
  const int typed = Tree().Selection();
  for (int k = 0; k < 3; ++k) rt::test::KeyPress(Tree().Handle(), rt::VK_BACK);  // 新项目
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  rt::test::TypeText(Tree().Handle(), "已婚&未育");
  rt::test::KeyPress(Tree().Handle(), rt::VK_RETURN);
  rt::test::ProcessPendingEvents();
  ASSERT_FALSE(script.Seen().empty());
  EXPECT_EQ(script.Seen().back().text, "标题中不能有分隔符“&”");
  EXPECT_EQ(Tree().Title(typed), "已婚未育");
  Tree().DeleteItem(typed);
  // Set otherwise, it is refused at the save.
  AddValue("婚况", "未婚");
  AnswerBox();
  window->按钮2.Click();
  const testing_support::TableTexts before =
      testing_support::ReadTableTexts(module.OptionsPath(), Password());
  AddValue("婚况", "已婚&未育");
  boxes.clear();
  AnswerBox();
  window->按钮2.Click();
  EXPECT_EQ(boxes, std::vector<std::string>{"“已婚&未育”中不能有分隔符“&”，请修改"});
  EXPECT_EQ(Setting(tarvin::kOptionSection, "婚况"), "未婚");
  EXPECT_EQ(testing_support::ReadTableTexts(module.OptionsPath(), Password()), before);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OptionListWindowTest, ATableWhoseLevelsFormNoTreeIsSaidDamagedAndNeverWrittenOver) {
  {
    // A damaged table no window writes: its levels skip one, so its rows are appended by hand.
    rt::TableFile options;
    ASSERT_TRUE(options.Open(module.OptionsPath(), Password()));
    ASSERT_TRUE(options.Append({"性别", 0, 0, 1, 3, 1}));
    ASSERT_TRUE(options.Append({"男", 0, 0, 2, 2, 2}));
    ASSERT_TRUE(options.Append({"民族", 0, 0, 3, 2, 1}));
    ASSERT_TRUE(options.Append({"汉", 0, 0, 4, 0, 3}));  // two levels below 民族
  }
  const testing_support::TableTexts before =
      testing_support::ReadTableTexts(module.OptionsPath(), Password());
  AnswerBox();
  Open();
  EXPECT_EQ(boxes, std::vector<std::string>{"分类数据已损坏"});
  // 刷新 and 保存 wrote the scheme's bare fields over the three records.
  AnswerBoxes(3);
  window->AddOptionValue();
  window->按钮5.Click();
  window->按钮2.Click();
  EXPECT_EQ(boxes, std::vector<std::string>(4, "分类数据已损坏"));
  EXPECT_EQ(Tree().Count(), 0);
  EXPECT_EQ(testing_support::ReadTableTexts(module.OptionsPath(), Password()), before);
  EXPECT_EQ(Setting(tarvin::kOptionSection, "性别"), "<missing>");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OptionListWindowTest, ASaveWhoseWritesFailSaysSoAndNotThatItIsDone) {
  Open();
  AddValue("性别", "男");
  // The settings file cannot be written: a folder stands in its place.
  ASSERT_TRUE(rt::CreateFolder(module.SettingsFile()));
  AnswerBoxes(1);
  window->按钮2.Click();
  ASSERT_EQ(boxes.size(), 1u);
  // One box: the settings file and why, then the word.
  EXPECT_NE(boxes[0].find(rt::FileNamePart(module.SettingsFile())), std::string::npos) << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("，保存失败！")) << boxes[0];
  EXPECT_TRUE(surprises.empty());
}

// An empty table whose seed cannot be written (the disk refuses it) is named with why.
TEST_F(OptionListWindowTest, ASeedThatCannotBeWrittenNamesTheTableAndWhy) {
  AnswerBoxes(1);
  {
    const testing_support::FileSizeLimit full(1024);
    window = std::make_unique<OptionListWindow>(personnel_ui, module);
    window->Create(form.Handle());
  }
  ASSERT_EQ(boxes.size(), 1u);
  const std::string named = "无法写入 " + tarvin::ShownFileName(module.OptionsPath()) + "（";
  EXPECT_EQ(boxes[0].rfind(named, 0), 0u) << boxes[0];
  EXPECT_GT(boxes[0].size(), named.size() + 3) << boxes[0];
  EXPECT_TRUE(surprises.empty());
}

TEST_F(OptionListWindowTest, F1AsksForTheManualAtTopic66) {
  Open();
  rt::test::KeyPress(window->树型框1.Handle(), rt::VK_F1);
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(context.help.Recorded(), (std::vector<tarvin::HelpRequest>{{"Tarvin软件说明书", 66}}));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
