#pragma once
// The views over the collected lines: sorted copies of sjk.edb narrowed inside the engine, the
// unit ranking, the units of the party table and the two axis lists of a goods' matrix header.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table_group.h"
#include "runtime/table/table_select.h"
#include "statistics/stats_state.h"
#include "statistics/stats_tables.h"

namespace tarvin {

// Writes the sjk.edb records the filter accepts, in ascending order of `key` (equal keys in record
// order), into `target` with the eleven copy fields. False when sjk.edb cannot be read or the
// target written.
bool CopySortedLines(const StatsTablePaths& paths, std::string_view password, const rt::TableFilter& filter,
                     std::string_view key, std::string_view target);

// The lines of a category and of the categories below it (大类名称, whole titles only).
rt::TableFilter CategoryLines(std::string_view category_path);
rt::TableFilter LinesWhere(std::string_view field, std::string_view value);

// 销售统计表 as the unit ranking of a table of collected lines (sjk.edb): one row per 单位名 in
// ascending GBK byte order with its amount, cost and profit (5 columns in sales mode, 3 in purchase
// mode), then 累计. One grouped query over the table; nothing is copied.
void UnitRankingFill(rt::GridHandle grid, int grid_width, std::string_view lines, std::string_view password,
                     StatisticsMode mode);
// The same from grouped rows (keys {单位名}, sums {金额, 利润}); nullopt gives the 累计 row alone, as
// an unreadable table does.
void UnitRankingFill(rt::GridHandle grid, int grid_width, std::optional<std::vector<rt::GroupSumRow>> units,
                     StatisticsMode mode);

// "默认", then 单位名称 of every record of the party table in record order; none when there is no
// party table. A table that is there but cannot be read gives no items and says why.
ReadResult UnitTreeItems(std::string_view party_table, std::string_view password,
                         std::vector<std::string>& items);

// Axis 1 or 2 of a matrix header (the items at "&"), spaces removed, split at "!"; "综合" alone
// when it has none.
std::vector<std::string> AxisItems(std::string_view header, int axis);

}  // namespace tarvin
