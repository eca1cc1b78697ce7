// The direct print's stored settings reaching the grid, and the goods window that edits them.
#include "dialogs/grid_print_setup.h"

#include <gtest/gtest.h>

#include "dialogs/print_services.h"
#include "dialogs_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/gdiplus/font_alias.h"
#include "runtime/grid/grid_print.h"
#include "runtime/ini/ini.h"
#include "runtime/text/gbk.h"

namespace {

using namespace tarvin::dialogs;
using dialogs_test::DialogsTest;
using dialogs_test::In;
namespace test = rt::test;

// Checks two sides of the same stored texts: ApplyGridPrintSetup reads seven margins and a title
// with its font from a settings section, puts them on the grid and opens a preview, and the goods
// window writes those texts. Tests of the printout seed the file first and then inspect the grid
// or the preview's page. Tests of the window script its steps and the boxes that follow, open it,
// and then read the file, the grid and the caller's width list.
std::string Shows(rt::HWND window, std::string_view name) { return test::ControlText(In(window, name)); }

class GridPrintSetupTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // The base set-up creates the grid, so shape and texts can only follow it.
    Shape(4, 3);
    Row(0, {"货号", "名称", "数量"});
    Row(1, {"SP01", "衬衫", "3"});
    Show();
  }
  std::vector<int> Margins() {
    std::vector<int> margins;
    // Margins are numbered from 1, in the order in which 边距文本 lists them: number 1 is its first
    // item and number 7 its last.
    for (int k = 1; k <= 7; ++k) margins.push_back(rt::GridPrintMargin(g, k));
    return margins;
  }
  // The fallback "(none)" tells a key that was never written from one stored with an empty text.
  std::string Stored(std::string_view key) { return rt::ReadIniItem(Ini(), "商品录入a", key, "(none)"); }
  // The window is modal, so this returns only once it is closed; ExpectWindow must have scripted
  // its steps beforehand.
  void OpenWindow() {
    services.title_print_settings.TitlePrintSettingsOpen(Ini(), "商品录入a", "仓库商品设置表-上衣", defaults,
                                                         widths, {Window(), g});
  }

  GoodsPrintServices services;
  std::vector<std::string> defaults{"60", "120", "50"};
  std::vector<std::string> widths{"85", "80", "80"};
};

TEST_F(GridPrintSetupTest, StoredTextsOrTheDefaultsReachTheGridAndItsPreviewOpens) {
  const struct {
    const char* margins;  // nullptr: nothing stored
    const char* title;
    std::vector<int> expected_margins;
    const char* expected_title;
    const char* expected_font;
  } cases[] = {
      {nullptr, nullptr, {80, 30, 80, 20, 60, 60, 30}, "销售提成表", "黑体"},
      {"10,10", ",黑体,14", {10, 10, 0, 0, 0, 0, 0}, "", "黑体"},
      {"1,2,3,4,5,6,7,8,9", "上衣,裤装,宋体,20", {1, 2, 3, 4, 5, 6, 7}, "上衣,裤装", "宋体"},
  };
  // The order matters: the first case needs a file without the section, and the later ones write
  // into it. "10,10" leaves the five margins it does not name at 0 instead of their defaults, and
  // the nine-item text loses its 8 and 9. A title may hold commas itself, since the font and size
  // are the last two items: "上衣,裤装,宋体,20" has the title "上衣,裤装".
  for (const auto& c : cases) {
    if (c.margins) {
      ASSERT_TRUE(rt::WriteIniItem(Ini(), "销售提成表", "边距文本", c.margins));
      ASSERT_TRUE(rt::WriteIniItem(Ini(), "销售提成表", "标题二项", c.title));
    }
    // Previews stay open until TearDown, so each case counts from those already there.
    const std::size_t previews = rt::print::PreviewWindows().size();
    ApplyGridPrintSetup({Window(), g}, "销售提成表", Ini(), "销售提成表");
    EXPECT_EQ(Margins(), c.expected_margins);
    EXPECT_EQ(rt::GridPrintTitle(g), c.expected_title);
    EXPECT_EQ(rt::print::PreviewWindows().size(), previews + 1);
    EXPECT_EQ(rt::GridPrintOption(g, rt::kGridPrintPageNumbers), 1);
    EXPECT_EQ(rt::GridPrintOption(g, rt::kGridPrintFit), 2);
    EXPECT_EQ(rt::GridPrintOption(g, rt::kGridPrintOrientation), 1);
  }
  // No settings file: the defaults, whatever the file holds; the title's font and size show on
  // the page as the grid prints them.
  ApplyGridPrintSetup({Window(), g}, "核算单位汇总表");
  // The section written above holds 1 to 7 by now, so getting the defaults shows that this call
  // did not read it.
  EXPECT_EQ(Margins(), (std::vector<int>{80, 30, 80, 20, 60, 60, 30}));
  const rt::print::Document& shown = *rt::print::PreviewDocument(rt::print::PreviewWindows().back());
  bool found = false;
  for (const auto& item : shown.pages.at(0).items)
    if (const auto* text = std::get_if<rt::print::TextItem>(&item); text && text->text == "核算单位汇总表") {
      found = true;
      EXPECT_EQ(text->font.name, "黑体");
      EXPECT_DOUBLE_EQ(text->font.points, 24);
    }
  EXPECT_TRUE(found);
}

// The window stores the title's font without its spaces, as every text it writes; the printout
// still finds the family the operator chose ("DejaVu Serif" saved as DejaVuSerif).
TEST_F(GridPrintSetupTest, AFontStoredWithoutItsSpacesPrintsInThatFont) {
  // Spaces and letter case both give way in the match, as "dejavusansmono" shows, and a name
  // stored with its spaces still resolves.
  const struct {
    const char* stored;
    const char16_t* family;
  } cases[] = {
      {"上衣,DejaVuSerif,20", u"DejaVu Serif"},
      {"上衣,dejavusansmono,20", u"DejaVu Sans Mono"},
      {"上衣,WenQuanYiMicroHei,20", u"WenQuanYi Micro Hei"},
      {"上衣,DejaVu Serif,20", u"DejaVu Serif"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(rt::WriteIniItem(Ini(), "商品录入a", "标题二项", c.stored));
    ApplyGridPrintSetup({Window(), g}, "上衣", Ini(), "商品录入a");
    const rt::print::Document& shown = *rt::print::PreviewDocument(rt::print::PreviewWindows().back());
    const rt::print::TextItem* title = nullptr;
    for (const auto& item : shown.pages.at(0).items)
      if (const auto* text = std::get_if<rt::print::TextItem>(&item); text && text->text == "上衣")
        title = text;
    // Stops the test before the pointer is used when no item of the page carries the title.
    ASSERT_NE(title, nullptr) << c.stored;
    // The page keeps the name as stored, in GBK; the resolver takes UTF-16 and returns the
    // family's own spelling.
    EXPECT_EQ(rt::ResolveFontFamily(rt::GbkToUtf16(title->font.name)), c.family) << c.stored;
  }
  // A name no family bears, with or without spaces, stays unknown.
  EXPECT_EQ(rt::ResolveFontFamily(u"DejaVuSerifX"), u"");
  // A blank name has nothing left to match once spaces are ignored, and must not pass for some
  // family.
  EXPECT_EQ(rt::ResolveFontFamily(u"   "), u"");
}

TEST_F(GridPrintSetupTest, TheWindowOpensEmptyAndSavesWhatItsBoxesHold) {
  ExpectWindow([](rt::HWND window) {
    for (const char* box : {"上", "下", "左", "右", "眉", "脚", "间隔", "修改标题", "眉1"})
      EXPECT_EQ(Shows(window, box), "") << box;
    EXPECT_EQ(Shows(window, "字体编辑框"), "黑体,14");
    test::Click(In(window, "保存"));
  });
  test::ExpectMessageBoxClick(script, "确定");
  OpenWindow();
  // Six commas part seven empty items, so the key exists but names no margin.
  EXPECT_EQ(Stored("边距文本"), ",,,,,,");
  EXPECT_EQ(Stored("标题二项"), ",黑体,14");
  // The widths stay the caller's: the print reads none from its section.
  EXPECT_EQ(Stored("设置列宽"), "(none)");
  // Seen() keeps the modal loops in the order they opened: 0 is the settings window, 1 the message
  // box raised by 保存.
  EXPECT_EQ(script.Seen().at(1).text, "完成");

  // A later print uses seven zero margins and an empty title.
  ApplyGridPrintSetup({Window(), g}, "仓库商品设置表-上衣", Ini(), "商品录入a");
  // Empty items count as 0; the defaults 80, 30 and so on come only when the key is missing.
  EXPECT_EQ(Margins(), std::vector<int>(7, 0));
  EXPECT_EQ(rt::GridPrintTitle(g), "");
}

TEST_F(GridPrintSetupTest, MarginsAreWholePointsWithinTheLargestPage) {
  const std::string stored = "80,30,80,20,60,60,30";
  const dialogs_test::TypedMarginCase cases[] = {
      {"左", "3000000000", "左：请输入0到8503之间的整数", ""},
      {"左", "-15", "左：请输入0到8503之间的整数", ""},
      {"间隔", "8504", "表头与表格间隔：请输入0到8503之间的整数", ""},
      {"间隔", "8503", "", "80,30,80,20,60,60,8503"},
      {"左", "0", "", "0,30,80,20,60,60,30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    // Written anew for each case, because a taken case replaces the text and a refused one must be
    // seen to leave it as it was.
    ASSERT_TRUE(rt::WriteIniItem(Ini(), "商品录入a", "边距文本", stored));
    ExpectWindow([&](rt::HWND window) {
      // The window opens with empty boxes, so 默认 supplies the six margins the case does not type.
      test::Click(In(window, "默认"));
      dialogs_test::Retype(In(window, c.box), c.typed);
      // The box lets the text through unchanged, which leaves the refusal to 保存.
      ASSERT_EQ(Shows(window, c.box), c.typed);
      test::Click(In(window, "保存"));
    });
    test::ExpectMessageBoxClick(script, "确定");
    OpenWindow();
    EXPECT_EQ(script.Seen().back().text, *c.said ? c.said : "完成");
    EXPECT_EQ(Stored("边距文本"), *c.said ? stored : std::string(c.kept));
  }
}

TEST_F(GridPrintSetupTest, DefaultsFillTheBoxesAndSpacesAreNotStored) {
  ExpectWindow([](rt::HWND window) {
    test::Click(In(window, "默认"));
    EXPECT_EQ(Shows(window, "左"), "80");
    EXPECT_EQ(Shows(window, "间隔"), "30");
    EXPECT_EQ(Shows(window, "修改标题"), "仓库商品设置表-上衣");
    EXPECT_EQ(Shows(window, "字体编辑框"), "黑体,24");
    // Moves the caret behind the preset title, so the typed text is appended to it.
    test::PressKey(In(window, "修改标题"), rt::VK_END);
    test::Type(In(window, "修改标题"), " 春 季");
    test::Click(In(window, "保存"));
  });
  test::ExpectMessageBoxClick(script, "确定");
  OpenWindow();
  EXPECT_EQ(Stored("边距文本"), "80,30,80,20,60,60,30");
  EXPECT_EQ(Stored("标题二项"), "仓库商品设置表-上衣春季,黑体,24");
}

TEST_F(GridPrintSetupTest, ACancelledFontDialogGivesThePresetBack) {
  ExpectWindow([](rt::HWND window) {
    test::Click(In(window, "按钮3"));
    // The font dialog runs inside the click, so it has already been cancelled when this line reads
    // the box.
    EXPECT_EQ(Shows(window, "字体编辑框"), "黑体,14");
  });
  test::ExpectDialogCancel(script);
  OpenWindow();
  EXPECT_EQ(script.Seen().at(1).kind, rt::ModalKind::kDialog);
}

TEST_F(GridPrintSetupTest, ScalingAndRestoringWidthsActOnTheGridAndTheSharedFlag) {
  rt::GridSetColumnWidth(g, 2, 0);  // hidden: keeps its width and its entry
  ExpectWindow([this](rt::HWND window) {
    test::Type(In(window, "眉1"), "10");  // 1 % (85.85 → 85), then 10 % on top of it (93.5 → 93)
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 93);
    // The scaling starts from the caller's list, which is why column 0 begins at 85 and not at the
    // grid's 80. Column 1 goes from 80 to 80.8, cut to 80, and then to 88.
    EXPECT_EQ(rt::GridColumnWidth(g, 1), 88);
    EXPECT_EQ(rt::GridColumnWidth(g, 2), 0);
    test::Click(In(window, "保存"));
    test::Click(In(window, "默认1"));
    EXPECT_EQ(rt::GridColumnWidth(g, 0), 60);
    // Restoring gives the hidden column its default width too, so it shows again.
    EXPECT_EQ(rt::GridColumnWidth(g, 2), 50);
  });
  test::ExpectMessageBoxClick(script, "确定");
  OpenWindow();
  EXPECT_EQ(Stored("设置列宽"), "(none)");
  EXPECT_EQ(widths, defaults);
  // The title window was opened, yet the flag is read from the plain print settings: both share
  // it.
  EXPECT_EQ(services.print_settings.WidthsResetFlag(), 1);

  // An opening without the restore clears the flag and leaves the caller's list as it was.
  widths = {"70", "70", "70"};
  ExpectWindow([](rt::HWND) {});
  OpenWindow();
  EXPECT_EQ(widths, (std::vector<std::string>{"70", "70", "70"}));
  EXPECT_EQ(services.print_settings.WidthsResetFlag(), 0);
}

TEST_F(GridPrintSetupTest, AFailedWriteShowsItsReasonWithTheErrorIcon) {
  ASSERT_TRUE(rt::WriteIniItem(Ini(), "商品录入a", "边距文本", "1,1,1,1,1,1,1"));
  // Comes after the write above, which needs the file writable; the returned content is what the
  // failed save must leave.
  const std::string before = MakeIniReadOnly();
  ExpectWindow([](rt::HWND window) { test::Click(In(window, "保存")); });
  test::ExpectMessageBoxClick(script, "确定");
  OpenWindow();
  const rt::ModalLoop& box = script.Seen().at(1);
  EXPECT_NE(box.text.find("只读"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("zovo.ini"), std::string::npos) << box.text;
  EXPECT_EQ(box.icon, rt::kBoxCritical);
  EXPECT_EQ(folder.Read("zovo.ini"), before);
}

}  // namespace
