#pragma once
// Totals of the collected lines that the run keeps beside sjk.edb, so that 全部商品, 所有单位 and a
// category view read a few thousand grouped rows instead of the year's lines: per 单位名
// (sjkdw.edb) and per 大类名称 and 编号 (sjksp.edb), each row in the order of its key's first line
// with that line's texts. The run groups them from the year table in one pass, the sources in list
// order as the lines are collected, and stores the sums as doubles, so a view built on them shows
// exactly what grouping sjk.edb shows. Whoever starts a new run removes them first; a view that
// finds them missing groups sjk.edb itself.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/table/table_group.h"
#include "statistics/stats_tables.h"

namespace tarvin {

// False when a totals table is still there afterwards.
bool RemoveStatsTotals(const StatsTablePaths& paths);
// Removes both; "无法删除 lsk\sjkdw.edb" naming the first still there, empty when both are gone.
std::string RemoveStatsTotalsSaid(const StatsTablePaths& paths);

// The run's two groupings, in this order: per 单位名 (sums 金额, 利润); per 大类名称 and 编号 (first
// 名称, 单位, 实际编号; sums 数量, 金额, 利润).
const std::vector<rt::GroupSumSpec>& StatsTotalsSpecs();
// The place of the grouping by goods item among them.
inline constexpr std::size_t kGoodsTotals = 1;

// Each sum of the two groupings (StatsTotalsSpecs' order) to its cent, 数量 to its decimals: what
// is stored and shown is the figure, not the binary noise of adding a year of lines.
void RoundStatsTotals(std::vector<std::vector<rt::GroupSumRow>>& groupings);

// Writes the rows of the two groupings into sjkdw.edb and sjksp.edb, keys, first fields and sums,
// each field described as in `line_fields` (the year table's). Empty when written, else why
// ("无法写入 lsk\sjksp.edb（…）"), with neither left behind.
std::string WriteStatsTotals(const std::vector<std::vector<rt::GroupSumRow>>& groupings,
                             const StatsTablePaths& paths, std::string_view password,
                             const std::vector<rt::FieldDesc>& line_fields);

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
// The run's grouping by goods item (StatsTotalsSpecs' second) as CategoryGoodsTotals reads it back
// for all categories once written: 大类名称 left out, each row its record's number and a count of
// 1; nullopt where CategoryGoodsTotals gives it (a goods item under two categories).
std::optional<std::vector<rt::GroupSumRow>> AllGoodsTotalsOf(std::vector<rt::GroupSumRow> goods);

}  // namespace tarvin
