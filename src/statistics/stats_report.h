#pragma once
// The detail report of the statistics window: its built-in template and the binding of the detail
// grid 明细统计表 to it. Rows 0 and 1 of the grid carry the period and range lines, row 2 the
// titles, rows 3 … n − 2 the records and the last row the total.
#include <string_view>

#include "runtime/grid/grid_types.h"
#include "runtime/report/report.h"

namespace tarvin {

// The template text (our .grf): fields 参数1, 参数2, 数量, 金额, 单位, 均价, 成本, 利润, 仓库,
// 商品编号, 商品名称; a group per 商品编号 with its 小计, 参数1 merged, 合计 at the end.
std::string_view StatsReportTemplate();

// The report's parameters at its initialisation: the two axis captions, the main title, 时段 from
// cell (0, 0) and 范围 from cell (1, 0) + two spaces + cell (1, 1).
void SetStatsReportParameters(rt::report::Report& report, std::string_view vertical_caption,
                              std::string_view horizontal_caption, std::string_view main_title,
                              rt::GridHandle detail);

// One record per data row of the detail grid. 商品编号 and 商品名称 come from the hidden columns 11
// and 12, filled on every row, so each goods item makes one group with its name.
void FetchStatsReportRecords(rt::report::Report& report, rt::GridHandle detail);

}  // namespace tarvin
