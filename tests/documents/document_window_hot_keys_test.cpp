#include <gtest/gtest.h>

#include "documents/settings/doc_preferences.h"
#include "runtime/ini/ini.h"
#include "workflow_fixture.h"

namespace {

using tarvin::DocumentMode;

class DocumentWindowHotKeysTest : public documents_test::WorkflowFixture {
 protected:
  // A key pressed in the document window's type list, as the user would.
  void Press(int vk) {
    rt::test::ProcessPendingEvents();
    window->单据类型框.SetFocus();
    rt::test::KeyPress(window->单据类型框.Handle(), vk, 0);
    rt::test::ProcessPendingEvents();
  }
  std::string Zovo() { return rt::JoinPath(context.sales_folder, "zovo.ini"); }
};

TEST_F(DocumentWindowHotKeysTest, TheLegendNamesEachActionWithItsKeyAndShortSettingsLeaveGaps) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  EXPECT_EQ(w.BottomCell(3, 2),
            "快捷键：  单据类别/F1  客户名称/F2  对应仓库/F3  提成员工/F4  业务附加/F5  商品明细/F6  结账/F7 "
            " 打印/F8");
  ASSERT_TRUE(rt::WriteIniItem(Zovo(), "商品单据快捷", "物流名", "A/B"));
  w.DocHotKeyCaptions();
  EXPECT_EQ(w.BottomCell(3, 2),
            "快捷键：  单据类别/A  客户名称/B  对应仓库/  提成员工/  业务附加/  商品明细/  结账/  打印/");
}

TEST_F(DocumentWindowHotKeysTest, KeysDriveTheWindowAndAreDeadWhileLineEntryOrCheckoutHoldsThem) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  Press(119);  // F8 打印
  EXPECT_EQ(calls, (std::vector<std::string>{"print:2"}));
  EnterDocument(0);
  // Line entry takes the keys while it is open and hands them back when it closes.
  documents->Hooks().open_line_entry = [this](tarvin::DocumentWindow& window) {
    Press(119);
    calls.push_back("line entry");
    EnterLines(window, {CompleteLine()});
  };
  Press(117);  // F6 商品明细
  EXPECT_EQ(calls, (std::vector<std::string>{"print:2", "line entry"}));
  Press(118);  // F7 结账
  EXPECT_EQ(calls.back(), "checkout:1");
  Press(119);
  Press(117);
  EXPECT_EQ(calls.size(), 3u) << "dead while checkout is open";
  w.CheckoutClosed(true);
  Press(112);  // F1 单据类别
  EXPECT_FALSE(w.商品单据.Menu().Enabled("小票打印"));
  EXPECT_TRUE(surprises.empty());
}

// The preferences take the keys while they are open; a line entry opened and closed meanwhile
// hands the keys back, and the preferences' close must not register them a second time over
// that, which would leave every key dead.
TEST_F(DocumentWindowHotKeysTest, KeysWorkAfterThePreferencesCloseOverALineEntry) {
  tarvin::DocumentWindow& w = OpenRecorded(DocumentMode::kSales);
  documents->Hooks().open_preferences = [this](tarvin::DocumentWindow&) {
    calls.push_back("preferences");
    tarvin::OpenDocPreferences(*documents);
  };
  EnterDocument(0);
  ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kSettings));
  ASSERT_EQ(calls.back(), "preferences");
  ASSERT_TRUE(documents->PreferencesWindow() && documents->PreferencesWindow()->IsOpen());
  ASSERT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
  documents->PreferencesWindow()->打印设置.Close();
  rt::test::ProcessPendingEvents();
  ASSERT_FALSE(documents->PreferencesWindow()->IsOpen());
  calls.clear();
  Press(119);  // F8 打印
  EXPECT_EQ(calls, (std::vector<std::string>{"print:1"}));
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
