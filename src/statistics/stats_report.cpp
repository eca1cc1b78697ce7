/*
 * Copies a statistics detail grid into a report as text: one function fills the heading parameters
 * from the grid's top two rows, the other appends one report record per detail row. Figures are
 * taken as the cells hold them, with nothing recalculated.
 */
#include "statistics/stats_report.h"

#include <array>
#include <string>

#include "runtime/grid/grid.h"

namespace tarvin {

void SetStatsReportParameters(rt::report::Report& report, std::string_view vertical_caption,
                              std::string_view horizontal_caption, std::string_view main_title,
                              rt::GridHandle detail) {
  report.ParameterByName("参数a").SetText(vertical_caption);
  report.ParameterByName("参数b").SetText(horizontal_caption);
  report.ParameterByName("主标题").SetText(main_title);
  report.ParameterByName("时段").SetText(rt::GridCellText(detail, 0, 0));
  report.ParameterByName("范围").SetText(rt::GridCellText(detail, 1, 0) + "  " +
                                         rt::GridCellText(detail, 1, 1));
}

// Appends nothing when the report has no detail grid.
void FetchStatsReportRecords(rt::report::Report& report, rt::GridHandle detail) {
  rt::report::DetailGrid* grid = report.Grid();
  if (grid == nullptr) return;
  struct Binding {
    std::string_view field;
    int column;
  };
  // Columns count from 0 in the detail grid, so a change to its column layout must be matched
  // here; code and name sit behind the figures.
  constexpr std::array<Binding, 10> kBindings = {{{"商品编号", 11},
                                                  {"商品名称", 12},
                                                  {"参数1", 3},
                                                  {"参数2", 4},
                                                  {"数量", 5},
                                                  {"单位", 6},
                                                  {"均价", 7},
                                                  {"金额", 8},
                                                  {"成本", 9},
                                                  {"利润", 10}}};
  std::array<rt::report::FieldHandle, kBindings.size()> fields;
  for (std::size_t i = 0; i < kBindings.size(); ++i) fields[i] = report.FieldByName(kBindings[i].field);
  // Rows 0 to 2 and the grid's last row stay out: with 10 rows, rows 3 to 8 become records, and
  // with 4 or fewer none do.
  const int last_record = rt::GridRowCount(detail) - 2;
  for (int row = 3; row <= last_record; ++row) {
    grid->Recordset.Append();
    // The field handles are looked up once and write to the record just appended, so the values
    // must be set before Post.
    for (std::size_t i = 0; i < kBindings.size(); ++i) {
      fields[i].SetText(rt::GridCellText(detail, row, kBindings[i].column));
    }
    grid->Recordset.Post();
  }
}

}  // namespace tarvin
