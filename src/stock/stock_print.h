#pragma once
// Warehouse data printing (window 20, 仓库数据打印) apart from its window: the operator's choices,
// their checks, the print scratch table lsk\ggckdyk.edb filled with the goods to print, and the
// main and sub report with the events that fill them from it. Stock lists, labels and price lists
// are built from the templates compiled into the program; matrix goods give one row (or label)
// per cell in use.
#include <string>
#include <string_view>

#include "core/read_result.h"
#include "core/report_template.h"
#include "goods/goods_entry.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"
#include "stock/stock_templates.h"
#include "stock/stock_view.h"

namespace tarvin {

enum class StockPrintMode { kStock = 1, kLabels = 2, kPrices = 3 };

// The items of 选择仓库框 and 方法列表框, by index.
inline constexpr const char* kWarehouseOptions[] = {"不分仓库合计数", "指定单一仓库数", "所有仓库列表数"};
inline constexpr const char* kGoodsRanges[] = {"当前商品", "指定商品", "指定分类", "全部商品"};

struct StockPrintChoices {
  int warehouse_option = -1;  // 选择仓库框, -1 none
  int warehouse = -1;         // 仓库列表框: index into the warehouse list, -1 none
  int range = -1;             // 方法列表框, -1 none
  std::string current_code;   // 当前商品: column 0 of the stock navigator's current row
  std::string chosen_code;    // 指定商品: the code of the chosen name
  CategoryTest in_category;   // 指定分类: the goods windows' category test (empty: every category)
  bool axes_swapped = false;  // [仓库] 颜色尺码排序 is not "1"
};

// The message a button shows before any report work, or empty: "没有选取仓库选项",
// "没有选取商品范围", "请选择仓库" (stock lists), "没有选取商品范围" (labels, prices).
std::string CheckStockPrintChoices(StockPrintMode mode, const StockPrintChoices& choices);

// Refills ggckdyk.edb with the goods of the range, in goods-table order (指定分类 leaves kits
// out). No range does nothing; the reason when the table cannot be opened, emptied or filled (a
// print of it would show no goods as if there were none).
ReadResult BuildPrintScratch(GoodsModule& module, const StockPrintChoices& choices);

// The main report and its sub report with their events. Every preview builds afresh: the main
// report's initialisation fills the scratch table and loads the templates of the mode, the fetch
// events post the records.
class StockPrintJob {
 public:
  explicit StockPrintJob(GoodsModule& module);
  StockPrintJob(const StockPrintJob&) = delete;
  StockPrintJob& operator=(const StockPrintJob&) = delete;

  // Loads the all-warehouses sub template and the stock main template (the window's creation);
  // false when either cannot be loaded (the window then closes).
  bool Prepare();
  void SetChoices(StockPrintChoices choices) { choices_ = std::move(choices); }
  void SetMode(StockPrintMode mode) { mode_ = mode; }
  StockPrintMode Mode() const { return mode_; }
  // A sub template failed during an initialisation: the window closes.
  bool CloseRequested() const { return close_requested_; }
  // Why a template of Prepare or of the last build did not load, or the last build's goods could
  // not be put into the scratch table (loaded when all went).
  const TemplateLoad& Failure() const { return failure_; }

  rt::report::Report& Main() { return main_; }
  rt::report::Report& Sub() { return sub_; }

 private:
  bool Load(rt::report::Report& report, StockTemplate which);
  void AttachSub();
  // The two axis captions, exchanged when the axes are swapped, so each stays over its values.
  void SetCaptions(rt::report::Report& report, std::string_view first, std::string_view second,
                   std::string_view suffix);
  void OnMainReportInitialize();
  void OnMainReportFetch();
  void OnSubReportFetch();
  void AppendLabels(const rt::TableFile& goods);
  // The price a label or the price list shows for the record (cell (i, j) from 0 of a matrix item,
  // i < 0 for the whole item): its own, or a kit's as line entry sells it.
  std::string PriceOf(const rt::TableFile& goods, int i, int j);
  void AppendStockCells(const rt::TableFile& goods, const StockColumnPair* pair,
                        const std::string& warehouse);
  void AppendPriceCells(const rt::TableFile& goods);

  GoodsModule& module_;
  rt::report::Report main_;
  rt::report::Report sub_;
  StockPrintChoices choices_;
  StockPrintMode mode_ = StockPrintMode::kStock;
  bool close_requested_ = false;
  TemplateLoad failure_ = TemplateLoad::Loaded();
};

}  // namespace tarvin
