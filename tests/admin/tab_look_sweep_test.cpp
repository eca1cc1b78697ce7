// The data transfer window's tab strip from its table, read from the pixels it shows (its labels
// are rows of the administration look sweep).
#include <gtest/gtest.h>

#include "admin/transfer_window.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "support/look_table.h"

namespace {

using look_table::At;
using look_table::TabLook;
using look_table::TabRow;

class AdminTabLookSweep : public admin_test::RealInstallTest {};

// The strip is made with every colour left out: its own defaults, a black caption at 250 on each
// tab, white at 60 over the body and each tab, a black line at 90 round the body. The window opens
// on the skin its settings name, and the strip is read again on each shipped skin (a shop may name
// any of them), where its white fills show over the darker parts.
TEST_F(AdminTabLookSweep, TheTransferWindowsTabStripLooksAsItsTableSays) {
  tarvin::TransferWindow* window = &Transfers(shop);
  const rt::HWND handle = window->form.Handle();
  std::vector<TabRow> tabs = {{"", TabLook::kBody, At(0xFFFFFF, 60)}, {"", TabLook::kBorder, At(0, 90)}};
  for (const char* tab : {"数据导入", "数据导出"}) {
    tabs.push_back({tab, TabLook::kFill, At(0xFFFFFF, 60)});
    tabs.push_back({tab, TabLook::kText, At(0, 250)});
  }
  look_table::ExpectNoDifferences(look_table::TabStripLookDifferences(window->host, handle, tabs));
  for (int skin = 1; skin <= 6; ++skin) {
    SCOPED_TRACE("skin " + std::to_string(skin));
    std::string bytes;
    ASSERT_TRUE(rt::ReadFileBytes(shop.File("skin\\bk\\" + std::to_string(skin) + ".jpg"), bytes));
    window->host.SetBackground({.skin = bytes});
    look_table::ExpectNoDifferences(look_table::TabStripLookDifferences(window->host, handle, tabs));
  }
}

}  // namespace
