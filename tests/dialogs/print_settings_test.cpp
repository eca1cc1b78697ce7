// The print-settings window driven as an operator would: the page boxes, the paper table, the
// column widths acting on the grid, and what 保存 stores.
#include "dialogs/print_settings.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_controls.h"
#include "dialogs_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/window.h"
#include "support/look_table.h"
#include "support/typed_inputs.h"

namespace {

using namespace tarvin::dialogs;
using dialogs_test::DialogsTest;
using dialogs_test::In;
using tarvin::FigureKind;
namespace test = rt::test;

// Drives the window through scripted steps and checks three results: the boxes while it is open,
// the grid's column widths as they change, and the settings file after 保存. A test first seeds the
// file or the lists if it needs to, then queues ExpectWindow and one answer for each message box,
// and only then calls Open, which runs them all. The caller's width list is shared with the
// window, which rewrites it, so later openings in a test start from what the earlier ones left.
class PrintSettingsTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    Shape(3, 2);
    // Shape made both columns 80 wide; these widths agree with the list handed to the window, so
    // the scaling figures start from the same numbers in both.
    rt::GridSetColumnWidth(g, 0, 100);
    rt::GridSetColumnWidth(g, 1, 50);
    Show();
  }
  // Returns only after the script has closed the window. The flag 1 takes the width controls away.
  void Open(int no_grid_flag = 0) {
    settings.PrintSettingsOpen(Ini(), "库存总表", "库存表", defaults, widths, {Window(), g}, no_grid_flag);
  }
  // The fallback "(none)" tells a key never written from one stored empty.
  std::string Stored(std::string_view key) { return rt::ReadIniItem(Ini(), "库存总表", key, "(none)"); }

  PrintSettings settings;
  std::vector<std::string> defaults{"80", "60"};
  // One text for each column, in grid order; the window changes this list in place.
  std::vector<std::string> widths{"100", "50"};
};

std::string SettingsShows(rt::HWND window, std::string_view name) {
  return test::ControlText(In(window, name));
}

// The boxes' texts as the operator sees them, in the order 左 右 上 下 眉 脚 方向 纸张 纸宽 纸高.
std::vector<std::string> PageBoxes(rt::HWND window) {
  std::vector<std::string> texts;
  for (const char* name : {"左", "右", "上", "下", "眉", "脚", "方向", "纸张", "纸宽", "纸高"})
    texts.push_back(test::ControlText(In(window, name)));
  return texts;
}

TEST_F(PrintSettingsTest, OpensWithTheDefaultPageSetupAndGreyReadOnlySizeBoxes) {
  ExpectWindow([](rt::HWND window) {
    EXPECT_EQ(PageBoxes(window),
              (std::vector<std::string>{"20", "20", "15", "15", "8", "5", "纵向", "A4", "21.0", "29.7"}));
    for (const char* size : {"纸宽", "纸高"}) {
      EXPECT_TRUE(test::ControlReadOnly(In(window, size)));
      EXPECT_EQ(test::ControlBackColour(In(window, size)), 0xECECECu);
    }
    EXPECT_EQ(SettingsShows(window, "眉1"), "");
  });
  Open();
  EXPECT_EQ(Stored("边距文本"), "(none)");  // 退出 saves nothing
}

// The size boxes from their table: grey while a named paper gives the size, white for 自定义.
TEST_F(PrintSettingsTest, TheSizeBoxesLookAsTheirTableRowsSayForEachPaper) {
  const auto size_boxes = [](std::int64_t background) {
    return std::vector<look_table::LookRow>{
        {look_table::Part::kControl, "纸宽", look_table::Look::kBackground, background},
        {look_table::Part::kControl, "纸高", look_table::Look::kBackground, background}};
  };
  ExpectWindow([&](rt::HWND window) {
    const struct {
      const char* paper;  // -1: as opened
      int item;
      std::int64_t background;
    } papers[] = {{"as opened", -1, 0xECECEC}, {"自定义", 5, 0xFFFFFF}, {"A4", 1, 0xECECEC}};
    for (const auto& paper : papers) {
      SCOPED_TRACE(paper.paper);
      // Item -1 chooses nothing, so the first row checks the window as opened. The closing A4 row
      // shows that the grey comes back after 自定义.
      if (paper.item >= 0) ASSERT_TRUE(test::ChooseComboItem(In(window, "纸张"), paper.item));
      look_table::ExpectNoDifferences(look_table::LookDifferences(window, size_boxes(paper.background)));
    }
  });
  Open();
}

TEST_F(PrintSettingsTest, ChoosingAPaperFillsItsSizeInTheChosenOrientation) {
  ExpectWindow([](rt::HWND window) {
    // Chosen before the paper, because the size is filled in at the moment a paper is picked: A3
    // lying down is 42.0 × 29.7.
    ASSERT_TRUE(test::ChooseComboItem(In(window, "方向"), 1));
    ASSERT_TRUE(test::ChooseComboItem(In(window, "纸张"), 0));  // A3
    EXPECT_EQ(SettingsShows(window, "纸宽"), "42.0");
    EXPECT_EQ(SettingsShows(window, "纸高"), "29.7");
    ASSERT_TRUE(test::ChooseComboItem(In(window, "方向"), 0));  // the size follows only a new choice
    EXPECT_EQ(SettingsShows(window, "纸宽"), "42.0");
    ASSERT_TRUE(test::ChooseComboItem(In(window, "纸张"), 1));  // A4
    EXPECT_EQ(SettingsShows(window, "纸宽"), "21.0");
    EXPECT_EQ(SettingsShows(window, "纸高"), "29.7");
  });
  Open();
}

TEST_F(PrintSettingsTest, CustomPaperTakesTheSizeStoredAtOpeningEvenAfterRestoringTheDefaults) {
  // The orientation 1.9 opens as 横向, just as 1 would.
  ASSERT_TRUE(rt::WriteIniItem(Ini(), "库存总表", "边距文本", "10,10,10,10,5,5,1.9,自定义,20,15"));
  ExpectWindow([](rt::HWND window) {
    EXPECT_EQ(PageBoxes(window),
              (std::vector<std::string>{"10", "10", "10", "10", "5", "5", "横向", "自定义", "20", "15"}));
    test::Click(In(window, "默认"));
    EXPECT_EQ(PageBoxes(window),
              (std::vector<std::string>{"20", "20", "15", "15", "8", "5", "纵向", "A4", "21.0", "29.7"}));
    ASSERT_TRUE(test::ChooseComboItem(In(window, "纸张"), 5));  // 自定义
    // The boxes held 21.0 and 29.7 a moment ago; 自定义 brings back the 20 × 15 read at opening,
    // which 默认 did not wipe out.
    EXPECT_EQ(SettingsShows(window, "纸宽"), "20");
    EXPECT_EQ(SettingsShows(window, "纸高"), "15");
    EXPECT_FALSE(test::ControlReadOnly(In(window, "纸宽")));
    EXPECT_EQ(test::ControlBackColour(In(window, "纸宽")), 0xFFFFFFu);
    // Each digit goes behind the present text, so the width 20 becomes 203 and the left margin 20
    // becomes 205.
    for (const auto& [box, digit] : {std::pair{"纸宽", "3"}, std::pair{"左", "5"}}) {
      test::PressKey(In(window, box), rt::VK_END);
      test::Type(In(window, box), digit);
    }
    test::Click(In(window, "保存"));
  });
  test::ExpectMessageBoxClick(script, "确定");
  Open();
  EXPECT_EQ(Stored("边距文本"), "205,20,15,15,8,5,0,自定义,203,15");
  EXPECT_EQ(script.Seen().at(1).text, "完成");
  EXPECT_EQ(script.Seen().at(1).icon, rt::kBoxInformation);
}

TEST_F(PrintSettingsTest, ThePercentageScalesTheScaledWidthsAgainAtEveryChange) {
  ExpectWindow([this](rt::HWND window) {
    test::Type(In(window, "眉1"), "1");
    // Widths are cut to whole pixels: 100 becomes 101, and 50 becomes 50.5, kept as 50.
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 101);
    EXPECT_EQ(rt::GridColumnWidth(g, 1), 50);
    test::Type(In(window, "眉1"), "0");
    // The box now reads 10, which is applied to the scaled widths and not to the first ones: 101 ×
    // 1.1 = 111.1 gives 111, and 50 × 1.1 gives 55.
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 111);
    EXPECT_EQ(rt::GridColumnWidth(g, 1), 55);
    test::Click(In(window, "保存"));
  });
  test::ExpectMessageBoxClick(script, "确定");
  Open();
  EXPECT_EQ(Stored("设置列宽"), "111,55");
  EXPECT_EQ(Stored("边距文本"), "20,20,15,15,8,5,0,A4,21.0,29.7");
  EXPECT_EQ(widths, (std::vector<std::string>{"111", "55"}));  // the caller's list follows its grid
}

// The percentage box keeps every key; a text that is no whole number scales nothing. With the
// keys it used to drop, "1e5" was 15 and scaled the columns twice.
TEST_F(PrintSettingsTest, ThePercentageScalesOnlyByAWholeNumber) {
  ExpectWindow([this](rt::HWND window) {
    test::Type(In(window, "眉1"), "1e5");
    EXPECT_EQ(SettingsShows(window, "眉1"), "1e5");
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 101);  // the "1" only
    EXPECT_EQ(rt::GridColumnWidth(g, 1), 50);
    test::PressKey(In(window, "眉1"), rt::VK_BACK);
    test::PressKey(In(window, "眉1"), rt::VK_BACK);  // "1" again: 1 % more
    // Deleting back to a readable figure is a change like any other: 101 × 1.01 = 102.01 gives
    // 102, while 50 is cut back to 50 again.
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 102);
    test::Type(In(window, "眉1"), "０，");  // 10 %, then "1０，" reads as no figure
    EXPECT_EQ(SettingsShows(window, "眉1"), "1０，");
    // The full-width zero counts as a digit, so "1０" is 10 %: 102 × 1.1 = 112.2 gives 112. The
    // comma after it scales nothing.
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 112);
    EXPECT_EQ(rt::GridColumnWidth(g, 1), 55);
    // The arrows step from the figure the box reads, and leave a text that reads as none.
    test::PressKey(In(window, "眉1"), rt::VK_UP);
    EXPECT_EQ(SettingsShows(window, "眉1"), "1０，");
    test::PressKey(In(window, "眉1"), rt::VK_BACK);
    test::PressKey(In(window, "眉1"), rt::VK_UP);
    // "1０" reads as 10 and steps to 11, written back in plain digits.
    EXPECT_EQ(SettingsShows(window, "眉1"), "11");
  });
  Open();
}

TEST_F(PrintSettingsTest, MinusOneHundredHidesTheColumnsUntilTheDefaultsComeBack) {
  rt::GridSetColumnWidth(g, 1, 0);  // hidden from the start: keeps its entry
  ExpectWindow([this](rt::HWND window) {
    // Typed key by key, so -1 and -10 shrink the column before -100 brings it to 0.
    test::Type(In(window, "眉1"), "-100");
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 0);
    test::PressKey(In(window, "眉1"), rt::VK_UP);  // -99: hidden columns stay hidden
    // Any percentage of a width of 0 is 0, so only 默认1 can bring the column back.
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 0);
    EXPECT_EQ(rt::GridColumnWidth(g, 1), 0);
    test::Click(In(window, "默认1"));
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 80);
    EXPECT_EQ(rt::GridColumnWidth(g, 1), 60);
  });
  Open();
  EXPECT_EQ(widths, defaults);
  // 保存 was never pressed; the restore changes the grid and the caller's list, not the file.
  EXPECT_EQ(Stored("设置列宽"), "(none)");

  widths = {"70", "50"};  // an opening without the restore leaves the list as it was
  ExpectWindow([](rt::HWND) {});
  Open();
  EXPECT_EQ(widths, (std::vector<std::string>{"70", "50"}));
}

TEST_F(PrintSettingsTest, ShortListsAndNoGridTouchNothingOutOfRange) {
  rt::GridSetColumnCount(g, 3);
  rt::GridSetColumnWidth(g, 2, 40);
  // One entry for three columns: the columns without an entry must keep their 50 and 40.
  widths = {"100"};
  defaults = {};
  ExpectWindow([this](rt::HWND window) {
    test::Type(In(window, "眉1"), "50");
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 157);  // 100 × 1.05, then × 1.5
    EXPECT_EQ(rt::GridColumnWidth(g, 1), 50);
    EXPECT_EQ(rt::GridColumnWidth(g, 2), 40);
    test::Click(In(window, "默认1"));  // no defaults for any column
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 157);
    test::Click(In(window, "保存"));
  });
  test::ExpectMessageBoxClick(script, "确定");
  Open();
  // Empty and not "(none)": the key was written, from a list that 默认1 had replaced with the empty
  // defaults.
  EXPECT_EQ(Stored("设置列宽"), "");
  EXPECT_TRUE(widths.empty());

  // The flag 1, no grid, or a grid without widths lists: the width controls would change
  // nothing, so they are not offered, and 保存 writes no 设置列宽 (nothing would read it).
  widths = {"100", ""};
  defaults = {"80", "60"};
  // Seeded so that a write of the widths, even an empty one, would show.
  ASSERT_TRUE(rt::WriteIniItem(Ini(), "库存总表", "设置列宽", "kept"));
  ExpectWindow([this](rt::HWND window) {
    EXPECT_FALSE(rt::IsWindowEnabled(In(window, "眉1")));
    EXPECT_FALSE(rt::IsWindowEnabled(In(window, "默认1")));
    // A click on the disabled button must do nothing, although defaults for two columns exist.
    test::Click(In(window, "默认1"));
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 157);
    test::Click(In(window, "保存"));
  });
  test::ExpectMessageBoxClick(script, "确定");
  Open(1);
  EXPECT_EQ(Stored("设置列宽"), "kept");
  EXPECT_EQ(widths, (std::vector<std::string>{"100", ""}));

  std::vector<std::string> none;
  // First no grid at all, then a grid whose width list is empty.
  for (const GridRef grid : {GridRef{}, GridRef{Window(), g}}) {
    ExpectWindow([](rt::HWND window) {
      EXPECT_FALSE(rt::IsWindowEnabled(In(window, "眉1")));
      test::Click(In(window, "保存"));
    });
    test::ExpectMessageBoxClick(script, "确定");
    // Uses a section of its own, since 库存总表 already holds 设置列宽 and could not show that the key
    // stays missing.
    settings.PrintSettingsOpen(Ini(), "花名册", "边距文本", {}, none, grid, 0);
    EXPECT_EQ(rt::ReadIniItem(Ini(), "花名册", "设置列宽", "(none)"), "(none)");
    EXPECT_NE(rt::ReadIniItem(Ini(), "花名册", "边距文本", "(none)"), "(none)");
  }
}

TEST_F(PrintSettingsTest, ABoundedBoxReadsEveryTypedFormAndGivesBackItsFigure) {
  rt::EditBox box;
  ASSERT_TRUE(box.Create(Window(), "边距", 10, 320, 80, 20));
  for (const testing_support::TypedInput& input : testing_support::kTypedInputs) {
    for (const FigureKind kind : {FigureKind::kMeasure, FigureKind::kWholeNumber}) {
      SCOPED_TRACE(input.text);
      box.SetText(input.text);
      // The shared table of inputs gives two readings of each text, one as a quantity and one as a
      // whole number; an empty reading means the text must be refused for that kind.
      const std::optional<double> wanted = kind == FigureKind::kMeasure ? input.quantity : input.whole;
      const bool taken = wanted && *wanted <= 3000;
      // Scripted only for a refusal and ahead of the call, because the message box opens inside
      // ReadBoundedBoxes.
      if (!taken) test::ExpectMessageBoxClick(script, "确定");
      const auto read = ReadBoundedBoxes({{&box, "左", kind, 0, 3000}});
      ASSERT_EQ(read.has_value(), taken);
      if (taken) {
        // What comes back is the figure written anew, not the text as typed.
        EXPECT_EQ(*read, std::vector<std::string>{rt::NumberToText(*wanted)});
      } else {
        EXPECT_EQ(script.Seen().back().text, kind == FigureKind::kMeasure ? "左：请输入0到3000之间的数字"
                                                                          : "左：请输入0到3000之间的整数");
        // After the message the focus is in the refused box, ready for a correction.
        EXPECT_TRUE(box.HasFocus());
      }
    }
  }
  box.SetText(" ");
  // Blank is no figure but is no error either, so no message box is scripted here.
  EXPECT_EQ(ReadBoundedBoxes({{&box, "左", FigureKind::kQuantity, 0, 3000}}), std::vector<std::string>{""})
      << "a blank box stays blank";
}

TEST_F(PrintSettingsTest, MarginsAndACustomPaperAreFiguresWithinThePage) {
  // A custom paper of 300 × 250 cm: margins up to 3000 mm across and 2500 mm down.
  const std::string stored = "20,20,15,15,8,5,0,自定义,300,250";
  // Margins are in millimetres and the paper in centimetres, so a width of 300 bounds 左 at 3000
  // and a height of 250 bounds 上, 眉 and 脚 at 2500. The bounds themselves are taken, as 3000 shows.
  // Taken figures are stored tidied: ".8" as 0.8 and "120.50" as 120.5.
  const dialogs_test::TypedMarginCase cases[] = {
      // Stored as typed once, each a margin no page has.
      {"上", "-15", "上：请输入0到2500之间的数字", ""},
      {"上", "9999915", "上：请输入0到2500之间的数字", ""},
      {"左", "3000000000", "左：请输入0到3000之间的数字", ""},
      {"左", "3001", "左：请输入0到3000之间的数字", ""},
      {"眉", "-2020", "页眉：请输入0到2500之间的数字", ""},
      {"脚", "2501", "页脚：请输入0到2500之间的数字", ""},
      {"纸宽", "301", "宽度：请输入1到300之间的数字", ""},
      {"纸高", "0", "高度：请输入1到300之间的数字", ""},
      {"左", "3000", "", "3000,20,15,15,8,5,0,自定义,300,250"},
      {"眉", ".8", "", "20,20,15,15,0.8,5,0,自定义,300,250"},
      {"纸宽", "120.50", "", "20,20,15,15,8,5,0,自定义,120.5,250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    // Restored for each case, because a taken one overwrites it and a refused one must leave
    // exactly this text.
    ASSERT_TRUE(rt::WriteIniItem(Ini(), "库存总表", "边距文本", stored));
    ExpectWindow([&](rt::HWND window) {
      ASSERT_TRUE(test::ChooseComboItem(In(window, "纸张"), 5));  // 自定义, as stored
      dialogs_test::Retype(In(window, c.box), c.typed);
      // Makes sure the box itself dropped no key, so that the refusal comes from 保存.
      ASSERT_EQ(SettingsShows(window, c.box), c.typed);
      test::Click(In(window, "保存"));
    });
    test::ExpectMessageBoxClick(script, "确定");
    Open();
    EXPECT_EQ(script.Seen().back().text, *c.said ? c.said : "完成");
    EXPECT_EQ(Stored("边距文本"), *c.said ? stored : std::string(c.kept));
  }
  // On a chosen A4 the margins keep within 210 × 297 mm.
  ExpectWindow([&](rt::HWND window) {
    ASSERT_TRUE(test::ChooseComboItem(In(window, "纸张"), 1));  // A4
    // A refused save leaves the window open, so both values go through one opening: 211 exceeds
    // the 21.0 cm of A4, 210 just fits.
    dialogs_test::Retype(In(window, "左"), "211");
    test::Click(In(window, "保存"));
    dialogs_test::Retype(In(window, "左"), "210");
    test::Click(In(window, "保存"));
  });
  // One answer for the refusal and one for 完成, in the order they appear.
  test::ExpectMessageBoxClick(script, "确定");
  test::ExpectMessageBoxClick(script, "确定");
  Open();
  const auto& seen = script.Seen();
  // Counted from the end, since Seen() still holds the loops of all the cases above; the last one
  // is 完成.
  EXPECT_EQ(seen.at(seen.size() - 2).text, "左：请输入0到210之间的数字");
  EXPECT_EQ(Stored("边距文本"), "210,20,15,15,8,5,0,A4,21.0,29.7");
}

// The page text joins its items with ",": a paper named with one would reopen as another paper
// and a size taken from the rest of its name.
TEST_F(PrintSettingsTest, APaperNamedWithACommaIsRefusedWithItsReason) {
  ExpectWindow([](rt::HWND window) {
    // The paper box takes typed text as well as its list items, which is how a comma can get into
    // the name.
    dialogs_test::Retype(In(window, "纸张"), "A4,横");
    ASSERT_EQ(SettingsShows(window, "纸张"), "A4,横");
    test::Click(In(window, "保存"));
  });
  test::ExpectMessageBoxClick(script, "确定");
  Open();
  EXPECT_EQ(script.Seen().back().text, "“A4,横”中不能有分隔符“,”，请修改");
  EXPECT_EQ(Stored("边距文本"), "(none)");
}

TEST_F(PrintSettingsTest, RestoringTheDefaultsThenSavingStoresTheDefaultText) {
  // Each of the ten items differs from its default, so one that 默认 failed to restore would show in
  // the stored text.
  ASSERT_TRUE(rt::WriteIniItem(Ini(), "库存总表", "边距文本", "1,2,3,4,5,6,1,B5,17.6,25.0"));
  ExpectWindow([](rt::HWND window) {
    test::Click(In(window, "默认"));
    test::Click(In(window, "保存"));
  });
  test::ExpectMessageBoxClick(script, "确定");
  Open();
  EXPECT_EQ(Stored("边距文本"), "20,20,15,15,8,5,0,A4,21.0,29.7");
}

TEST_F(PrintSettingsTest, AReadOnlySettingsFileSaysWhy) {
  // The file has to exist with some content before it is made read-only, and that content is what
  // the failed save is compared with.
  ASSERT_TRUE(rt::WriteIniItem(Ini(), "库存总表", "设置列宽", "1,2"));
  const std::string before = MakeIniReadOnly();
  ExpectWindow([](rt::HWND window) { test::Click(In(window, "保存")); });
  test::ExpectMessageBoxClick(script, "确定");
  Open();
  // The whole message is compared, with the path of the file in it.
  EXPECT_EQ(script.Seen().at(1).text, "无法写入文件：" + Ini() + "（文件是只读的）") << "the writer's reason";
  EXPECT_EQ(script.Seen().at(1).icon, rt::kBoxCritical);
  EXPECT_EQ(folder.Read("zovo.ini"), before);
}

}  // namespace
