// The administration windows' looks from their table, where no test of the window writes them:
// the data transfer window, opened as its entry opens it, its labels read from the live window and
// its tab strip from the pixels it shows.
#include <gtest/gtest.h>

#include "admin/transfer_window.h"
#include "support/look_table.h"
#include "whole_data_fixture.h"

namespace {

using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;
using look_table::TabLook;
using look_table::TabRow;

class AdminLookSweep : public admin_test::WholeDataTest {};

// The heading white at 200, 16 pixels bold; the two page captions black at 200, 11 pixels. The
// strip is made with every colour left out: its own defaults, a black caption at 250 on each tab,
// white at 60 over the body and each tab, a black line at 90 round the body.
TEST_F(AdminLookSweep, TheTransferWindowLooksAsItsTableSays) {
  admin.OpenTransferWindow();
  tarvin::TransferWindow* window = admin.OpenedTransferWindow();
  ASSERT_NE(window, nullptr);
  const rt::HWND handle = window->form.Handle();
  std::vector<LookRow> rows = {{Part::kLabel, "数据转移", Look::kTextColour, At(0xFFFFFF, 200)},
                               {Part::kLabel, "数据转移", Look::kFontSize, 16},
                               {Part::kLabel, "数据转移", Look::kFontStyle, 1}};
  for (const char* caption : {"导入数据位置：", "导出数据位置："}) {
    rows.push_back({Part::kLabel, caption, Look::kTextColour, At(0, 200)});
    rows.push_back({Part::kLabel, caption, Look::kFontSize, 11});
  }
  for (const std::string& difference : look_table::LookDifferences(handle, rows)) ADD_FAILURE() << difference;

  std::vector<TabRow> tabs = {{"", TabLook::kBody, At(0xFFFFFF, 60)}, {"", TabLook::kBorder, At(0, 90)}};
  for (const char* tab : {"数据导入", "数据导出"}) {
    tabs.push_back({tab, TabLook::kFill, At(0xFFFFFF, 60)});
    tabs.push_back({tab, TabLook::kText, At(0, 250)});
  }
  for (const std::string& difference : look_table::TabStripLookDifferences(window->host, handle, tabs))
    ADD_FAILURE() << difference;
}

}  // namespace
