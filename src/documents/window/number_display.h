#pragma once
// Which columns a 38-column line grid shows and how wide, by the number display mode of the mode
// folder's zovo.ini ([编号显示方式] 编号显示: "1" the goods number, anything else the article number)
// and by the area and price strategy. The document window's 物流高级表 and line entry's 单据编辑表
// both use it.
#include <string>
#include <string_view>

#include "core/shared_context.h"
#include "runtime/grid/grid.h"

namespace tarvin {

class DocumentsModule;

struct NumberDisplaySettings {
  std::string zovo_path;
  bool sales = false;           // a sales document
  std::string price_strategy;   // "2" fixes price and discount: the discount column is hidden
  MatrixAxisCaptions captions;  // header cells (0,3) and (0,4)
};

// Hides every column, then gives the shown ones trunc(width × p / 100), sets the matrix captions
// into the header and formats the header row as headings. `width` is the grid control's width.
void ApplyNumberDisplayMode(rt::GridHandle grid, int width, const NumberDisplaySettings& settings);
// The same with the module's zovo.ini, area, price strategy and axis captions.
void ApplyNumberDisplayMode(const DocumentsModule& module, rt::GridHandle grid, int width);

}  // namespace tarvin
