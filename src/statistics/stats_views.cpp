/*
 * Turns collected lines and the party table into what the statistics views list. CategoryLines and
 * LinesWhere only build filters; CopySortedLines passes such a filter to the table engine, which
 * sorts and writes the copy. The unit ranking works in two steps: one overload groups a table of
 * lines and hands the rows to the other, which fills the grid and can also take rows grouped
 * elsewhere. UnitTreeItems and AxisItems supply list entries, each with its own rule for when
 * there is nothing to list.
 */
#include "statistics/stats_views.h"

#include <algorithm>

#include "core/category_path.h"
#include "core/money.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

bool CopySortedLines(const StatsTablePaths& paths, std::string_view password, const rt::TableFilter& filter,
                     std::string_view key, std::string_view target) {
  rt::TableFile lines;
  if (!lines.Open(paths.sjk, password)) return false;
  return lines.SortTo(target, key, filter, StatsCopyFields(), password);
}

rt::TableFilter CategoryLines(std::string_view category_path) {
  rt::TableFilter filter;
  AddCategoryTerm(filter, "大类名称", category_path);
  return filter;
}

rt::TableFilter LinesWhere(std::string_view field, std::string_view value) {
  rt::TableFilter filter;
  filter.Equals(field, rt::Value(std::string(value)));
  return filter;
}

// `units` stays nullopt when the table does not open, and the other overload then shows the 累计 row
// alone.
void UnitRankingFill(rt::GridHandle grid, int grid_width, std::string_view lines, std::string_view password,
                     StatisticsMode mode) {
  std::optional<std::vector<rt::GroupSumRow>> units;
  rt::TableFile table;
  if (table.Open(lines, password)) {
    rt::GroupSumSpec spec;
    spec.keys = {"单位名"};
    // The order is a contract with the other overload, which reads sums[0] as the amount and
    // sums[1] as the profit.
    spec.sums = {{"金额", {}}, {"利润", {}}};
    units = table.GroupSums(spec);
  }
  UnitRankingFill(grid, grid_width, std::move(units), mode);
}

void UnitRankingFill(rt::GridHandle grid, int grid_width, std::optional<std::vector<rt::GroupSumRow>> units,
                     StatisticsMode mode) {
  const bool sales = mode == StatisticsMode::kSales;
  const int columns = sales ? 5 : 3;
  rt::GridSetColumnCount(grid, columns);
  static constexpr std::array<int, 5> kPercent = {5, 30, 10, 10, 10};
  static constexpr std::array<std::string_view, 5> kTitles = {"序号", "单位名称", "金额合计", "成本合计",
                                                              "利润合计"};
  for (int c = 0; c < columns; ++c) {
    // Widths are whole percentages of the grid's width, cut to an integer: at 800 the columns get
    // 40, 240, 80, 80 and 80.
    rt::GridSetColumnWidth(grid, c, grid_width * kPercent[static_cast<std::size_t>(c)] / 100);
    rt::GridSetCellText(grid, 0, c, kTitles[static_cast<std::size_t>(c)]);
  }
  double total_amount = 0;
  double total_cost = 0;
  double total_profit = 0;
  if (units) {
    // Grouped where the lines are, then ranked as a copy sorted by 单位名 would list them: keys
    // are unique, so ascending stored bytes (GBK) give that order without copying the lines.
    std::sort(units->begin(), units->end(), [](const rt::GroupSumRow& a, const rt::GroupSumRow& b) {
      return a.keys[0].ToText() < b.keys[0].ToText();
    });
    int n = 1;
    for (const rt::GroupSumRow& unit : *units) {
      const int row = rt::GridAppendRow(grid);
      // Amount and profit are rounded before the cost is taken from them, so each row adds up as
      // shown: 10.00 less 2.50 gives 7.50. The totals below add these rounded figures, not the raw
      // sums.
      const double amount = Cents(unit.sums[0]);
      const double profit = Cents(unit.sums[1]);
      const double cost = Cents(amount - profit);
      rt::GridSetCellText(grid, row, 0, rt::IntToText(n++));
      rt::GridSetCellText(grid, row, 1, unit.keys[0].ToText());
      rt::GridSetCellText(grid, row, 2, rt::NumberToText(amount));
      rt::GridSetCellText(grid, row, 3, rt::NumberToText(cost));
      rt::GridSetCellText(grid, row, 4, rt::NumberToText(profit));
      total_amount += amount;
      total_cost += cost;
      total_profit += profit;
    }
  }
  const int row = rt::GridAppendRow(grid);
  rt::GridSetCellText(grid, row, 1, "累计");
  rt::GridSetCellText(grid, row, 2, MoneyText(total_amount));
  rt::GridSetCellText(grid, row, 3, MoneyText(total_cost));
  rt::GridSetCellText(grid, row, 4, MoneyText(total_profit));
  rt::GridSetAlignment(grid, 0, 0, 0, columns - 1, 2);
  rt::GridSetFontStyle(grid, 0, 0, 0, columns - 1, 1);
}

ReadResult UnitTreeItems(std::string_view party_table, std::string_view password,
                         std::vector<std::string>& items) {
  items.clear();
  // A missing party table counts as a successful read with no items; only a table that exists and
  // cannot be read is reported.
  if (!rt::FileExists(party_table)) return ReadResult::Loaded();
  rt::TableFile table;
  std::optional<std::vector<rt::FieldRow>> names;
  if (table.Open(party_table, password)) names = table.ReadFields({"单位名称"});
  if (!names) return TableUnread(party_table);
  // Added only once the names are read, so a failed read leaves the list empty, without even "默认".
  items.push_back("默认");
  for (const rt::FieldRow& name : *names) items.push_back(name.values[0].ToText());
  return ReadResult::Loaded();
}

// `axis` counts from 1. For "红! 蓝&大!小", axis 1 gives 红 and 蓝, axis 2 gives 大 and 小, and axis 3 is
// out of range and gives 综合.
std::vector<std::string> AxisItems(std::string_view header, int axis) {
  const std::vector<std::string> axes = rt::Split(header, "&");
  std::string part =
      axis >= 1 && axis <= static_cast<int>(axes.size()) ? axes[static_cast<std::size_t>(axis - 1)] : "";
  part.erase(std::remove(part.begin(), part.end(), ' '), part.end());
  std::vector<std::string> items;
  if (!part.empty()) items = rt::Split(part, "!");
  if (items.empty()) items.push_back("综合");
  return items;
}

}  // namespace tarvin
