/*
 * Prepares a screen, an operator table and a data folder in the constructor, before a test creates
 * any window. StartLoggedIn then creates the form and runs the start-up with a scripted login,
 * after which the element helpers can measure and click what is shown. MakeEveryTable is a
 * separate step that a test calls itself when it needs real tables.
 */
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include "admin/rights_vocabulary.h"
#include "core/table_schema.h"
#include "goods/goods_entry.h"
#include "goods/goods_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_tables.h"
#include "shell/testing/shell_testing.h"
#include "support/entered_goods.h"

namespace shell_test {

MainWindowTest::MainWindowTest() {
  // The rectangles expected in main_window_test.cpp are worked out for this size, so changing it
  // breaks them.
  SetScreen(1024, 600);
  // StartLoggedIn's defaults rely on this row: group item 0, name item 0, password "abc".
  WriteOperators({Group("管理员", {{"yyy", "abc"}}, AllRights())});
  folder.Write("tzrb\\tzrb.edb", "");
}

std::vector<std::string> MainWindowTest::AllRights() {
  return rt::Split(tarvin::AllRightsOfMode(11).names, "|");
}

bool MainWindowTest::StartLoggedIn(int group, int name, const std::string& password) {
  if (!main.CreateForm()) return false;
  // Queued before Start, which runs the login's message loop and returns only afterwards.
  // Capturing by copy keeps the arguments valid whenever the handler runs.
  script.Expect(rt::ModalKind::kMessageLoop, [=](const rt::ModalLoop& loop) -> std::optional<int> {
    tarvin::testing::LogIn(loop.window, group, name, password);
    return std::nullopt;
  });
  return main.Start();
}

std::vector<int> MainWindowTest::RectOf(tarvin::ui::UiElement& element) {
  return {element.Left(), element.Top(), element.Width(), element.Height()};
}

void MainWindowTest::ClickElement(tarvin::ui::UiElement& element) {
  // Integer halves: a tile at 232, 90 sized 80 by 92 is clicked at 272, 136.
  rt::test::Mouse(main.Handle(), rt::test::MouseAction::kClick, element.Left() + element.Width() / 2,
                  element.Top() + element.Height() / 2);
}

std::int32_t MainWindowTest::CaptionButtonKey(std::int32_t code) {
  for (const auto& button : main.host.caption_buttons)
    if (button->Code() == code) return button->Key();
  // No button matched; callers must check for 0 before using the key.
  return 0;
}

// A failed ASSERT leaves only this function, so the calling test must check for fatal failures
// itself.
void MainWindowTest::MakeEveryTable() {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterProgramTables(registry);
  // The group tree's item as the first run writes it (its picture cells blank).
  registry.Register(
      {"tzrb\\ztfl", tarvin::GroupTreeFields(), {{"管理员", rt::Value(), rt::Value(), 1, 3, 1}}});
  // Runs once both registrations are in, as it works from the registry's contents.
  ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), tarvin::TablePassword(Context()).View()));
  // The purchase area's drafts, which first run copies from the sales area's.
  ASSERT_TRUE(rt::CreateFolder(Context().purchase_folder));
  ASSERT_TRUE(rt::CopyTableFiles(rt::JoinPath(Context().sales_folder, "lszdt.edb"),
                                 rt::JoinPath(Context().purchase_folder, "lszdt.edb")));
  // The shop's warehouse as the warehouse window adds it.
  tarvin::GoodsModule goods(Context());
  bool warehouse_made = false;
  testing_support::EnterGoodsWithWarehouse(goods, warehouse_made);
}

}  // namespace shell_test
