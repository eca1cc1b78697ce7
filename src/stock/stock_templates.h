#pragma once
// The seven report templates of warehouse data printing, built into the program from
// assets/grf/stock (our .grf text, UTF-8) and handed to a report with LoadReportTemplate.
#include <string_view>

namespace tarvin {

enum class StockTemplate {
  kStockMain,              // stock list, a block per goods item with the sub-report 子表
  kStockTotal,             // stock list summed over all warehouses, no sub-report
  kStockOneWarehouseSub,   // one warehouse's cells of a goods item
  kStockAllWarehousesSub,  // every warehouse's cells, a group and total per warehouse
  kLabels,                 // four labels across with EAN-13 and price
  kPriceMain,              // price list, a block per goods item with 子表
  kPriceSub,               // the prices of a goods item's cells
};

std::string_view StockTemplateText(StockTemplate which);

}  // namespace tarvin
