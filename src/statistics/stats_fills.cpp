#include "statistics/stats_fills.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr double kNearZero = 1e-7;

struct Totals {
  double quantity = 0;
  double amount = 0;
  double cost = 0;
  double profit = 0;
};

std::optional<std::vector<rt::GroupSumRow>> GroupedLines(std::string_view path, std::string_view password,
                                                         std::string key, bool with_profit,
                                                         std::vector<std::string> first_fields,
                                                         const rt::TableFilter& filter = {}) {
  rt::TableFile table;
  if (!table.Open(path, password)) return std::nullopt;
  rt::GroupSumSpec spec;
  spec.keys = {std::move(key)};
  spec.sums = {{"数量", {}}, {"金额", {}}};
  if (with_profit) spec.sums.push_back({"利润", {}});
  spec.first_fields = std::move(first_fields);
  return table.GroupSums(spec, filter);
}

// Quantity, amount, 均价, cost and profit into columns 5, 7, 8, 9 and 10 of a row.
void WriteSums(rt::GridHandle grid, int row, double quantity, double amount, double profit, Totals& totals) {
  const double cost = amount - profit;
  rt::GridSetCellText(grid, row, 5, rt::NumberToText(quantity));
  rt::GridSetCellText(grid, row, 8, rt::NumberToText(amount));
  rt::GridSetCellText(grid, row, 9, rt::NumberToText(cost));
  rt::GridSetCellText(grid, row, 10, rt::NumberToText(profit));
  // 均价 is taken from the texts just written, as the grid shows them.
  rt::GridSetCellText(grid, row, 7,
                      AveragePriceText(rt::TextToNumber(rt::GridCellText(grid, row, 5)),
                                       rt::TextToNumber(rt::GridCellText(grid, row, 8))));
  totals.quantity += quantity;
  totals.amount += amount;
  totals.cost += cost;
  totals.profit += profit;
}

void WriteTotalRow(rt::GridHandle grid, int label_column, const Totals& totals) {
  const int row = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, row, label_column, "累计");
  rt::GridSetCellText(grid, row, 5, rt::NumberToText(totals.quantity));
  rt::GridSetCellText(grid, row, 8, rt::NumberToText(totals.amount));
  rt::GridSetCellText(grid, row, 9, rt::NumberToText(totals.cost));
  rt::GridSetCellText(grid, row, 10, rt::NumberToText(totals.profit));
  rt::GridSetFontStyle(grid, row, 0, row, rt::GridColumnCount(grid) - 1, 1);
}

std::string Text(const rt::Value& value) { return value.ToText(); }

}  // namespace

std::string AveragePriceText(double quantity, double amount) {
  if (quantity <= kNearZero) return {};
  return rt::NumberToText(rt::RoundHalfAway(amount / quantity, 2));
}

std::string DetailPeriodLine(rt::DateTime start, rt::DateTime end) {
  return "时间：" + start.ToDateText() + "——" + end.ToDateText();
}

std::string DetailRangeLine(std::string_view object, std::string_view scope) {
  return "范围：" + std::string(object) + "      对象：" + std::string(scope);
}

void SetGoodsGridWidths(rt::GridHandle grid, int grid_width, int columns) {
  static constexpr std::array<int, 12> kPercent = {5, 17, 24, 0, 0, 8, 8, 8, 10, 8, 8, 0};
  for (int c = 0; c < std::min(columns, 12); ++c) {
    rt::GridSetColumnWidth(grid, c, grid_width * kPercent[static_cast<std::size_t>(c)] / 100);
  }
}

void SetGoodsGridTitles(rt::GridHandle grid, int columns, const MatrixAxisCaptions& captions) {
  const std::array<std::string_view, 12> titles = {
      "序号", "商品编号", "商品名称", captions.vertical, captions.horizontal, "数量", "单位", "均价",
      "金额", "成本",     "利润",     "实际编号"};
  for (int c = 0; c < std::min(columns, 12); ++c)
    rt::GridSetCellText(grid, 0, c, titles[static_cast<std::size_t>(c)]);
}

void StatsGoodsGridFill(rt::GridHandle grid, int grid_width, std::string_view lines,
                        std::string_view password, StatisticsMode mode, const MatrixAxisCaptions& captions,
                        const rt::TableFilter& filter) {
  StatsGoodsGridFill(grid, grid_width,
                     GroupedLines(lines, password, "编号", mode == StatisticsMode::kSales,
                                  {"名称", "单位", "实际编号"}, filter)
                         .value_or(std::vector<rt::GroupSumRow>{}),
                     mode, captions);
}

void StatsGoodsGridFill(rt::GridHandle grid, int grid_width, std::vector<rt::GroupSumRow> rows,
                        StatisticsMode mode, const MatrixAxisCaptions& captions) {
  const bool sales = mode == StatisticsMode::kSales;
  const int columns = sales ? 12 : 9;
  rt::GridSetRowCount(grid, 1);
  rt::GridSetColumnCount(grid, columns);
  static constexpr std::array<int, 12> kPercent = {5, 17, 24, 0, 0, 8, 8, 8, 10, 8, 8, 0};
  const std::array<std::string_view, 12> titles = {
      "序号", "商品编号", "商品名称", captions.vertical, captions.horizontal, "数量", "单位", "均价",
      "金额", "成本",     "利润",     "实际编号"};
  for (int c = 0; c < columns; ++c) {
    rt::GridSetColumnWidth(grid, c, grid_width * kPercent[static_cast<std::size_t>(c)] / 100);
    rt::GridSetCellText(grid, 0, c, titles[static_cast<std::size_t>(c)]);
  }
  Totals totals;
  // A copy sorted by 编号 lists its keys in that order already; lines grouped where they were
  // collected are put in it here. Keys are unique, so the order is total.
  std::sort(rows.begin(), rows.end(), [](const rt::GroupSumRow& a, const rt::GroupSumRow& b) {
    return a.keys[0].ToText() < b.keys[0].ToText();
  });
  int n = 1;
  for (const rt::GroupSumRow& key : rows) {
    const int row = rt::GridAppendRow(grid);
    rt::GridSetCellText(grid, row, 0, rt::IntToText(n++));
    rt::GridSetCellText(grid, row, 1, Text(key.keys[0]));
    rt::GridSetCellText(grid, row, 2, Text(key.first[0]));
    rt::GridSetCellText(grid, row, 6, Text(key.first[1]));
    // Purchase grids have no columns 9 to 11; those writes change nothing there.
    rt::GridSetCellText(grid, row, 11, Text(key.first[2]));
    WriteSums(grid, row, key.sums[0], key.sums[1], sales ? key.sums[2] : 0.0, totals);
  }
  WriteTotalRow(grid, 1, totals);
  rt::GridSetAlignment(grid, 0, 0, 0, std::min(10, columns - 1), 2);
  rt::GridSetFontStyle(grid, 0, 0, 0, columns - 1, 1);
}

void StatsDetailGridFill(rt::GridHandle grid, std::string_view mssjk, std::string_view password,
                         ParameterOrder order, std::string_view period_line, std::string_view range_line) {
  rt::GridSetRowCount(grid, 3);
  Totals totals;
  std::string last_name;
  std::string last_first;
  const auto rows = GroupedLines(mssjk, password, "实际编号", true, {"名称", "颜色", "尺码", "单位", "编号"});
  for (const rt::GroupSumRow& key : rows.value_or(std::vector<rt::GroupSumRow>{})) {
    const int row = rt::GridAppendRow(grid);
    const std::string name = Text(key.first[0]);
    rt::GridSetCellText(grid, row, 0, rt::IntToText(row - 2));
    rt::GridSetCellText(grid, row, 1, Text(key.keys[0]));
    if (name != last_name) {
      rt::GridSetCellText(grid, row, 2, name);
      last_name = name;
    }
    if (order != ParameterOrder::kNone) {
      const bool colour_first = order == ParameterOrder::kColourFirst;
      const std::string first = Text(key.first[colour_first ? 1 : 2]);
      if (first != last_first) {
        rt::GridSetCellText(grid, row, 3, first);
        last_first = first;
      }
      rt::GridSetCellText(grid, row, 4, Text(key.first[colour_first ? 2 : 1]));
    }
    rt::GridSetCellText(grid, row, 6, Text(key.first[3]));
    WriteSums(grid, row, key.sums[0], key.sums[1], key.sums[2], totals);
    rt::GridSetCellText(grid, row, 11, Text(key.first[4]));
    rt::GridSetCellText(grid, row, 12, name);
  }
  rt::GridSetCellText(grid, 0, 0, period_line);
  rt::GridSetCellText(grid, 1, 0, range_line);
  WriteTotalRow(grid, 2, totals);
  rt::GridSetAlignment(grid, 2, 0, 2, 12, 2);
  rt::GridSetFontStyle(grid, 2, 0, 2, 12, 1);
}

}  // namespace tarvin
