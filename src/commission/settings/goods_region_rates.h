#pragma once
// The rate lists of tck\tcb.edb (one item per sales region, in fqsz.edb's record order, joined by
// "/") as the rates window shows and writes them, and the window's saves. A save first writes the
// grid's rows into the scratch table the grid shows, then changes tcb.edb in place in one write
// group: the goods windows write tcb.edb too, and a failure must leave every rate saved before.
#include <string>
#include <string_view>
#include <vector>

#include "commission/settings/table_replace.h"
#include "runtime/grid/grid_types.h"

namespace tarvin {

struct GoodsRateRow {
  std::string rates;      // 提成比例
  bool per_cell = false;  // 方式
};

// The goods grid's rows before the first goods row.
inline constexpr int kGoodsRateHeaderRows = 2;

// The region cells of a goods row. Per-cell rates (方式 true): every non-empty item up to the
// region count at its place. One rate per region: the items when there are exactly as many as
// regions, else every cell empty (regions were added or removed since the list was written).
std::vector<std::string> RegionCellsOf(std::string_view rate_list, int regions, bool per_cell);

// The list written for a row's region cells. Per-cell rates join plainly. One rate per region: an
// empty last cell of more than one region takes " / " in place of the last "/", so the readers
// keep its place ("0.01/0.02 / "); one empty region gives "".
std::string JoinRegionRates(const std::vector<std::string>& cells, bool per_cell);

// FillGoodsRates: the goods grid cut back to its two header rows, then one row per record of the
// table: 分类 … 内容 in columns 0 to 5, the region cells from column 6, the 扩展 tick in column
// regions + 6 and, for per-cell rates, the list in column regions + 7 and the row's cells up to
// the last region read-only. False when the table cannot be read (the grid then has no rows).
bool FillGoodsRateGrid(rt::GridHandle grid, std::string_view table, std::string_view password, int regions);

// The rows of the goods grid as the save writes them: each row's region cells joined by the rule
// above, per-cell when its 扩展 is ticked.
std::vector<GoodsRateRow> GoodsRateRowsOf(rt::GridHandle grid, int regions);

// Writes row k into record k of the scratch table (提成比例 and 方式), all in one write group;
// false, with the table as it was, when a record is missing or a write fails.
bool WriteRatesToScratch(std::string_view scratch, std::string_view password,
                         const std::vector<GoodsRateRow>& rows);

// Kind 1: every record of tcb.edb replaced by the scratch table's. Kind 2: the records of the
// category (AddCategoryTerm on 分类: the path and its sub-categories, never a sibling whose title
// merely begins the same) deleted and purged, and the scratch table's records appended at the end.
// Each is one write group on tcb.edb; `probe` (asked with 0 before the commit) lets tests fail it.
// False, with tcb.edb as it was, on any failure.
bool ReplaceAllGoodsRates(std::string_view tcb, std::string_view scratch, std::string_view password,
                          const AppendProbe& probe = {});
bool ReplaceCategoryGoodsRates(std::string_view tcb, std::string_view scratch, std::string_view password,
                               std::string_view category, const AppendProbe& probe = {});

// The goods of a category (as above) copied from tcb.edb into the scratch table, replacing it.
bool CopyCategoryGoodsRates(std::string_view tcb, std::string_view scratch, std::string_view password,
                            std::string_view category);

}  // namespace tarvin
