#pragma once
// Totals of the collected lines that the run keeps beside sjk.edb, so that 所有单位 and a category
// view read a few thousand grouped rows instead of decrypting the year's lines once more: per
// 单位名 (sjkdw.edb) and per 大类名称 and 编号 (sjksp.edb), each row in the order of its key's first
// line with that line's texts. The sums are GroupSums over sjk.edb stored as doubles, so a view
// built on them shows exactly what grouping the lines shows. Whoever rewrites sjk.edb removes them
// first; a view that finds them missing groups sjk.edb itself.
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/table/table_group.h"
#include "statistics/stats_tables.h"

namespace tarvin {

void RemoveStatsTotals(const StatsTablePaths& paths);

// Both totals tables from one grouped pass each over sjk.edb. False, with neither left behind,
// when sjk.edb cannot be read or a table not written.
bool WriteStatsTotals(const StatsTablePaths& paths, std::string_view password);

// Per 单位名: keys {单位名}, sums {金额, 利润}, in first-line order. nullopt when sjkdw.edb is missing
// or unreadable.
std::optional<std::vector<rt::GroupSumRow>> UnitTotals(const StatsTablePaths& paths,
                                                       std::string_view password);

// The goods of a category and of those below it (whole titles, as CategoryLines): keys {编号},
// first {名称, 单位, 实际编号}, sums {数量, 金额, 利润}, in first-line order. nullopt when sjksp.edb
// is missing or unreadable, or when a goods item's lines lie under two of the accepted categories
// (their sums would be added in another order than the lines'); the caller groups sjk.edb then.
std::optional<std::vector<rt::GroupSumRow>> CategoryGoodsTotals(const StatsTablePaths& paths,
                                                                std::string_view password,
                                                                std::string_view category_path);

}  // namespace tarvin
