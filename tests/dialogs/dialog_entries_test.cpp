// A walk over the two print-settings windows: every box a person types into keeps its text in the
// settings file, reaches no table field, and says so.
#include <gtest/gtest.h>

#include "core/table_schema.h"
#include "dialogs/print_services.h"
#include "dialogs_fixture.h"
#include "support/entry_walk.h"
#include "support/said_stored_walk.h"

namespace {

using dialogs_test::In;

class DialogEntriesTest : public dialogs_test::DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    Shape(3, 2);
    Show();
  }
  void WalkPrintSettingsWindows();

  tarvin::TableSchemaRegistry registry;  // no table: these windows write settings only
  std::vector<std::string> defaults{"80", "60"};
  std::vector<std::string> widths{"100", "50"};
};

TEST_F(DialogEntriesTest, EveryBoxOfBothPrintSettingsWindowsSaysWhyItReachesNoField) {
  WalkPrintSettingsWindows();
}

// What each walked window says it took is stored (in the caller's settings file), or its save says
// why not.
TEST_F(DialogEntriesTest, EveryWalkedWindowStoresWhatItSaysItTook) {
  said_stored::WalkOptions options{folder.path(), ""};
  options.kept_in = {{"打印设置", "zovo.ini", "the page set-up and column widths of the caller's table"}};
  // The width percent scales the columns as it changes and the widths are saved; a text that reads
  // as no figure is refused by 保存, naming the box.
  said_stored::SweepWalk(options, [this] { WalkPrintSettingsWindows(); });
}

void DialogEntriesTest::WalkPrintSettingsWindows() {
  // 打印设置 as it opens, then with a custom paper, whose size boxes take typing.
  ExpectWindow([this](rt::HWND window) {
    entry_walk::ExpectEntriesDeclared(window, "打印设置", registry);
    ASSERT_TRUE(rt::test::ChooseComboItem(In(window, "纸张"), 5));  // 自定义
    ASSERT_FALSE(rt::test::ControlReadOnly(In(window, "纸宽")));
    entry_walk::ExpectEntriesDeclared(window, "打印设置/自定义", registry);
  });
  tarvin::dialogs::GoodsPrintServices services;
  services.print_settings.PrintSettingsOpen(Ini(), "库存总表", "库存表", defaults, widths, {Window(), g}, 0);

  ExpectWindow(
      [this](rt::HWND window) { entry_walk::ExpectEntriesDeclared(window, "打印设置(标题)", registry); });
  services.title_print_settings.TitlePrintSettingsOpen(Ini(), "库存总表", "库存表", defaults, widths,
                                                       {Window(), g});
}

}  // namespace
