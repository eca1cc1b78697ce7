// The document window's looks from its table: the window is opened as the main panel opens it, and
// each cell of its header and bottom grids is compared with its row. The checkout, preferences and
// settings windows have no looks of their own: they are drawn as the run time draws its controls.
#include <gtest/gtest.h>

#include "support/look_table.h"
#include "window_fixture.h"

namespace {

using look_table::Cell;
using look_table::Cells;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;
using tarvin::DocumentMode;

constexpr std::int64_t kRed = 0x0000FF;  // RGB(255, 0, 0) in the grid's 0xBBGGRR

// discount: the colour of the document discount (1,3), red where it may be typed, else black.
std::vector<LookRow> DocumentWindowLooks(std::int64_t discount) {
  std::vector<LookRow> rows = {
      // The header's value columns in RGB(192, 96, 0).
      Cells("基本表", {0, 1, 2, 1}, Look::kTextColour, 0x0060C0),
      Cells("基本表", {0, 3, 2, 3}, Look::kTextColour, 0x0060C0),
      Cells("基本表", {0, 5, 2, 5}, Look::kTextColour, 0x0060C0),
      // The reconciliation hint RGB(0, 136, 255), the hot-key legend RGB(96, 96, 96).
      Cell("窗底表", 2, 1, Look::kTextColour, 0xFF8800),
      Cell("窗底表", 3, 2, Look::kTextColour, 0x606060),
      // The cells that may be typed in red: freight, remark, and the discount where it may be.
      Cell("窗底表", 0, 5, Look::kTextColour, kRed),
      Cell("窗底表", 3, 1, Look::kTextColour, kRed),
      Cell("窗底表", 1, 3, Look::kTextColour, discount),
  };
  // Total and subtotal: red 黑体 20.
  for (int c : {1, 3}) {
    rows.push_back(Cell("窗底表", 0, c, Look::kTextColour, kRed));
    rows.push_back(Cell("窗底表", 0, c, Look::kFontSize, 20));
    rows.push_back(look_table::FontName(Part::kGridCells, "窗底表", "黑体", {0, c, 0, c}));
  }
  return rows;
}

class DocumentLookSweep : public documents_test::WindowFixture {};

TEST_F(DocumentLookSweep, EveryGridCellLooksAsItsTableRowSays) {
  const struct {
    const char* window;
    DocumentMode mode;
    const char* price_strategy;  // 价格控制 价格策略: "2" locks the discount
    std::int64_t discount;
  } windows[] = {
      {"sales", DocumentMode::kSales, "3", kRed},
      {"sales, discount locked", DocumentMode::kSales, "2", 0x000000},
      {"purchase", DocumentMode::kPurchase, "3", kRed},
      {"stock", DocumentMode::kStock, "3", kRed},
  };
  for (const auto& each : windows) {
    SCOPED_TRACE(each.window);
    SetSetting("价格控制", "价格策略", each.price_strategy);
    tarvin::DocumentWindow& window = Open(each.mode);
    look_table::ExpectNoDifferences(
        look_table::LookDifferences(window.商品单据.Handle(), DocumentWindowLooks(each.discount)));
  }
}

}  // namespace
