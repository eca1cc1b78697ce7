/*
 * Lays out a line grid: every width goes to zero, then one code column and columns 2 to 9 take
 * percentage shares of the given width, and the header row is dressed. The overload taking a
 * module only gathers the settings and passes them on.
 */
#include "documents/window/number_display.h"

#include <array>

#include "documents/doc_texts.h"
#include "documents/documents_entry.h"
#include "runtime/grid/grid_format.h"
#include "runtime/ini/ini.h"

namespace tarvin {

namespace {

// Percentages of columns 2 to 9 (商品名称 … 金额).
constexpr std::array<int, 8> kSalesShares = {18, 11, 11, 8, 8, 7, 10, 10};
// The 0 keeps column 8 hidden. With the 14 percent code column either row of shares adds up to 97.
constexpr std::array<int, 8> kOtherShares = {20, 12, 12, 9, 9, 9, 0, 12};

// Cuts the fraction off: 505 at 14 percent is 70.7 and gives 70.
int Share(int width, int percent) { return static_cast<int>(static_cast<double>(width) * percent / 100); }

}  // namespace

void ApplyNumberDisplayMode(rt::GridHandle grid, int width, const NumberDisplaySettings& settings) {
  const int columns = rt::GridColumnCount(grid);
  for (int c = 0; c < columns; ++c) rt::GridSetColumnWidth(grid, c, 0);
  const bool by_number = rt::ReadIniItem(settings.zovo_path, "编号显示方式", "编号显示", "2") == "1";
  rt::GridSetColumnWidth(grid, by_number ? line_col::kGoodsCode : line_col::kArticleCode, Share(width, 14));
  // Both conditions must hold, so a document that is not a sales document hides column 8 under any
  // price strategy.
  const bool with_discount = settings.sales && settings.price_strategy != "2";
  const std::array<int, 8>& shares = with_discount ? kSalesShares : kOtherShares;
  for (std::size_t i = 0; i < shares.size(); ++i)
    rt::GridSetColumnWidth(grid, static_cast<int>(i) + 2, Share(width, shares[i]));
  rt::GridSetCellText(grid, 0, 3, settings.captions.vertical);
  rt::GridSetCellText(grid, 0, 4, settings.captions.horizontal);
  // Without columns the last index would be -1.
  if (columns > 0) {
    rt::GridSetBackColour(grid, 0, 0, 0, columns - 1, rt::GridColourOf(grid, rt::GridColour::kHeader));
    rt::GridSetAlignment(grid, 0, 0, 0, columns - 1, 2);
  }
}

void ApplyNumberDisplayMode(const DocumentsModule& module, rt::GridHandle grid, int width) {
  const DocumentState& s = module.State();
  ApplyNumberDisplayMode(grid, width,
                         {module.ModeSettingsPath(), s.setup.Mode() == DocumentMode::kSales,
                          s.setup.Settings().price_strategy, module.Context().axis_captions});
}

}  // namespace tarvin
