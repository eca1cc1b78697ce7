// "导入可核算单位" through its entry, with a stand-in for the rights window's 单位表.
#include "admin/unit_import_window.h"

#include <gtest/gtest.h>

#include <utility>

#include "admin/unit_windows.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/win/window.h"
#include "units_fixture.h"

namespace admin_test {
namespace {

class UnitImportWindowTest : public UnitsTest {
 protected:
  UnitTable rows;
};

TEST_F(UnitImportWindowTest, TheListsHoldEveryUnitAndTicksAddOnlyUnitsTheOperatorLacks) {
  rows.rows = {{"总店", "1001"}};
  tarvin::UnitImportWindow window(system, admin, rows);
  ASSERT_TRUE(window.Create());
  ASSERT_EQ(window.选择列表框1.Count(), 2);
  EXPECT_EQ(window.选择列表框1.ItemText(1), "分店");
  EXPECT_EQ(window.列表框1.ItemText(1), "1002");
  EXPECT_FALSE(window.列表框1.Visible());
  window.选择列表框1.SetTicked(0, true);
  window.选择列表框1.SetTicked(1, true);
  window.添加钮.Click();
  EXPECT_EQ(rows.rows,
            (std::vector<std::pair<std::string, std::string>>{{"总店", "1001"}, {"分店", "1002"}}));
  EXPECT_EQ(rows.collections, 1);
  EXPECT_FALSE(rt::IsWindow(window.Handle())) << "导入 closes the window";
}

TEST_F(UnitImportWindowTest, NoTickStillCollectsAndClosesThroughTheEntry) {
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "导入可核算单位");
    rt::test::Click(rt::test::FindControl(loop.window, "添加钮"));
    return std::nullopt;
  });
  tarvin::OpenUnitImportWindow(system, admin, rows);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(rows.rows.empty());
  EXPECT_EQ(rows.collections, 1);
}

// A unit list that cannot be read is no shop without units: the window says which file, and its
// empty list keeps it open and collects nothing.
TEST_F(UnitImportWindowTest, AnUnreadUnitListIsSaidAndKeepsTheWindowOpenCollectingNothing) {
  ASSERT_TRUE(rt::RemoveFile(folder.File("tzrb\\hsdw.edb")));
  moves->TakeFaults();  // the test's own doing, not a command's
  tarvin::UnitImportWindow window(system, admin, rows);
  ExpectBox();
  ASSERT_TRUE(window.Create());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts.back().find("hsdw.edb"), std::string::npos) << texts.back();
  EXPECT_NE(texts.back().find("核算单位不能列出"), std::string::npos) << texts.back();
  window.添加钮.Click();
  EXPECT_TRUE(rt::IsWindow(window.Handle()));
  EXPECT_EQ(rows.collections, 0);
}

}  // namespace
}  // namespace admin_test
