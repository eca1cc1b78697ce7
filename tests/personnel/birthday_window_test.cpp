/*
 * Opens the birthday reminder from a roster window, as a sub-window of it, and reads back its list
 * and date line. Employees are stored first, because the list is drawn from the roster. The name
 * of the birth field is kept in the settings file under 生日提示窗, so the later tests work through
 * that file and the window's own prompt. Answers to modal boxes are set up before the call that
 * raises them.
 */
#include "personnel/birthday_window.h"

#include <gtest/gtest.h>

#include "roster_window_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/ini/ini.h"

namespace {

using tarvin::BirthdayReminderWindow;
using tarvin::RosterWindow;

class BirthdayWindowTest : public personnel_test::RosterWindowFixture {
 protected:
  // An employee born that day, numbered in the order added, as the card's 保存 stores one.
  void Born(const std::string& name, int y, int m, int d) {
    AddEmployee({{"档案编号", std::to_string(++born_)},
                 {"姓名", name},
                 {"出生年月", tarvin::CardDateText(rt::DateTime::FromParts(y, m, d))}});
  }
  int born_ = 0;
  BirthdayReminderWindow* Open(RosterWindow& roster) {
    // Sub-window 5 is the birthday reminder; callers check the returned pointer for null before
    // reading from it.
    roster.OpenPersonnelSubWindow(5);
    return roster.Birthday();
  }
  static std::vector<std::vector<std::string>> Rows(BirthdayReminderWindow& window) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= window.list.RowCount(); ++r)
      rows.push_back({window.list.CellText(r, 1), window.list.CellText(r, 2)});
    return rows;
  }
};

TEST_F(BirthdayWindowTest, ListsTodaysBirthdaysWithTheirAge) {
  const struct {
    int month, day;
    std::vector<std::vector<std::string>> rows;
    const char* line;
  } cases[] = {
      {5, 15, {{"甲", "34"}}, "今天  2024年5月15日  共1人"},
      {2, 29, {{"乙", "24"}}, "今天  2024年2月29日  共1人"},
      {3, 1, {}, "今天  2024年3月1日  共0人"},
  };
  Born("甲", 1990, 5, 15);
  Born("乙", 2000, 2, 29);
  // 丙 is one day off 甲's date, so a match on month alone would show up as an extra row.
  Born("丙", 1980, 5, 16);
  for (const auto& c : cases) {
    // The clock is set before the roster opens and the roster is closed after each case, so no
    // window carries over to the next date. 甲 is 2024 - 1990 = 34; 乙, born on 29 February, is not
    // moved to 1 March in a leap year.
    rt::SetClockForTest(rt::DateTime::FromParts(2024, c.month, c.day, 9, 0));
    RosterWindow& roster = OpenRoster();
    BirthdayReminderWindow* window = Open(roster);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Rows(*window), c.rows) << c.line;
    EXPECT_EQ(window->date_line.SetText(), c.line);
    module.CloseRoster();
  }
  EXPECT_TRUE(surprises.empty());
}

TEST_F(BirthdayWindowTest, AnUnknownBirthFieldIsSaidAndTheSettingChangesIt) {
  Born("甲", 1990, 5, 15);
  rt::WriteIniItem(module.SettingsFile(), "生日提示窗", "出生年月", "生日");
  RosterWindow& roster = OpenRoster();
  Answer();
  BirthdayReminderWindow* window = Open(roster);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{std::string(tarvin::kBirthdayFieldUnknownText)}));
  EXPECT_EQ(window->list.RowCount(), 0);
  // Without a usable birth field the line gives the date alone, with no 共…人 count.
  EXPECT_EQ(window->date_line.SetText(), "今天    2024年5月15日");

  // Two modals come in turn: the prompt, typed into here, then the completion box that Answer
  // covers.
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "出生年月名称链接");
    rt::test::TypeText(loop.window, "出生年月");
    return rt::kAnswerOk;
  });
  Answer();
  window->SetBirthdayField();
  EXPECT_EQ(BoxTexts().back(), "设置完成，请重启本窗口");
  EXPECT_EQ(rt::ReadIniItem(module.SettingsFile(), "生日提示窗", "出生年月"), "出生年月");
  // The list follows at the next opening.
  window->form.Close();
  window = Open(roster);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Rows(*window), (std::vector<std::vector<std::string>>{{"甲", "34"}}));
}

TEST_F(BirthdayWindowTest, ABirthFieldTheRosterCannotReadIsRefusedAndNotSaved) {
  RosterWindow& roster = OpenRoster();
  BirthdayReminderWindow* window = Open(roster);
  ASSERT_NE(window, nullptr);
  const struct {
    const char* typed;
    const char* said;
  } cases[] = {
      {"生日", "花名册中没有名为“生日”的栏目，设置未保存"},
      {"应收款", "栏目“应收款”不是日期或文本栏目，不能记出生年月，设置未保存"},
  };
  for (const auto& c : cases) {
    script.Expect(rt::ModalKind::kMessageLoop, [&c](const rt::ModalLoop& loop) -> std::optional<int> {
      rt::test::TypeText(loop.window, c.typed);
      return rt::kAnswerOk;
    });
    Answer();
    window->SetBirthdayField();
    EXPECT_EQ(BoxTexts().back(), c.said) << c.typed;
    // The fallback "(unset)" shows that the item is still absent, which an empty value written by
    // mistake would not pass.
    EXPECT_EQ(rt::ReadIniItem(module.SettingsFile(), "生日提示窗", "出生年月", "(unset)"), "(unset)")
        << c.typed;
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
