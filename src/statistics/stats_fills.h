#pragma once
// The fills of the report window's two grids from the views' scratch tables: one row per key in
// the order of its first record, with that record's texts and the key's sums from one grouped
// query inside the engine, then a 累计 row. Numbers go in as the run time's number texts.
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_context.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table_group.h"
#include "runtime/table/table_select.h"
#include "runtime/text/date_time.h"
#include "statistics/stats_detail_cells.h"
#include "statistics/stats_state.h"

namespace tarvin {

// Which parameter goes into detail column 3 (blank where it repeats) and which into column 4.
enum class ParameterOrder { kColourFirst, kSizeFirst, kNone };

// 均价: amount ÷ quantity rounded half away to cents when the quantity is above 1e-7; else empty.
std::string AveragePriceText(double quantity, double amount);

// The detail grid's title rows.
std::string DetailPeriodLine(rt::DateTime start, rt::DateTime end);            // 时间：a——b
std::string DetailRangeLine(std::string_view object, std::string_view scope);  // 范围：…      对象：…

// The goods grid's first `columns` widths (shares of `grid_width`) and row-0 titles: 序号, 商品编号,
// 商品名称, the two axis captions (hidden), 数量, 单位, 均价, 金额, 成本, 利润, 实际编号 (hidden).
void SetGoodsGridWidths(rt::GridHandle grid, int grid_width, int columns);
void SetGoodsGridTitles(rt::GridHandle grid, int columns, const MatrixAxisCaptions& captions);

// 销售统计表 from the lines of a table the filter accepts (yjsjk.edb, or sjk.edb narrowed), one row
// per 编号 in ascending GBK byte order: 12 columns in sales mode, 9 in purchase mode (no cost,
// profit or 实际编号 there). Widths are shares of `grid_width`.
void StatsGoodsGridFill(rt::GridHandle grid, int grid_width, std::string_view lines,
                        std::string_view password, StatisticsMode mode, const MatrixAxisCaptions& captions,
                        const rt::TableFilter& filter = {});
// The same from grouped rows: keys {编号}, first {名称, 单位, 实际编号}, sums {数量, 金额} and, in
// sales mode, 利润.
void StatsGoodsGridFill(rt::GridHandle grid, int grid_width, const std::vector<rt::GroupSumRow>& rows,
                        StatisticsMode mode, const MatrixAxisCaptions& captions);

// 明细统计表 from mssjk.edb, one row per cell (编号 with 实际编号) under the two title rows and the
// caption row, in ascending 编号 bytes and within a goods item in the order of the cells' first
// lines, whatever the order of the table. The name and the first parameter are written only when
// they differ from the last ones written, over the whole fill; columns 11 and 12 carry 编号 and 名称
// on every row.
void StatsDetailGridFill(rt::GridHandle grid, std::string_view mssjk, std::string_view password,
                         ParameterOrder order, std::string_view period_line, std::string_view range_line);
// The same from cells grouped where the lines were collected (StatsDetailCells).
void StatsDetailGridFill(rt::GridHandle grid, const StatsDetailCells& cells, ParameterOrder order,
                         std::string_view period_line, std::string_view range_line);

}  // namespace tarvin
