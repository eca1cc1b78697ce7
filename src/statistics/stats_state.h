#pragma once
// What the sales and purchase statistics windows share: the mode and document sources an entry
// opened the report window with, and the view values the navigator, the runs and the grid fills
// set and read. The report window owns one and lends it to its navigator; nothing else keeps them.
#include <string>
#include <vector>

namespace tarvin {

enum class StatisticsMode { kSales = 1, kPurchase = 2 };

// One source of documents: the two-letter prefix of its document numbers and its name.
struct DocumentSource {
  std::string code;  // LS, PF, XT, CG, RT
  std::string name;  // 零售, 批发, 退货, 采购
  friend bool operator==(const DocumentSource&, const DocumentSource&) = default;
};

// The sources of a mode in list order; the last one is always the returns source.
std::vector<DocumentSource> DocumentSourceList(StatisticsMode mode);

struct StatsViewState {
  StatisticsMode mode = StatisticsMode::kSales;
  std::vector<DocumentSource> sources;
  std::string document_folder;  // the sales or the purchase documents folder
  // Set by each run: "商品" + the ticked source names + "综合统计表", and the period line.
  std::string report_title;
  std::string report_period_text;
  // Set by the views and the finder; the detail fills and printing read them.
  std::string report_object_text;
  std::string report_scope_text;
  // 1 while the goods grid is in front, 2 while the detail grid is.
  int report_view_level = 1;
  // The category path the category view last chose.
  std::string category_prefix;
  // The cell codes of the goods item the finder last found (rows "&", cells "!"), one row per item
  // of the first axis and one cell per item of the second; or, for goods without cells, their one
  // whole-item code, which addresses no cell.
  std::vector<std::vector<std::string>> cell_code_matrix;
  bool whole_item_code = false;
};

// The state an entry of this mode starts the report window with.
StatsViewState MakeStatsViewState(StatisticsMode mode, std::string document_folder);

}  // namespace tarvin
