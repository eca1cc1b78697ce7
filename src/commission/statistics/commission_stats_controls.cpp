/*
 * Builds, places and resets the controls the statistics windows have in common, and holds the
 * period a run works on. TakePeriod puts the checked dates and the table paths into start_, end_
 * and paths_. NameListedPeriod later turns those dates into period_text_, and PrintGrid prints
 * that text instead of reading the date boxes again. SetThreeColumns empties the grid, so it has
 * to come before a run appends its rows.
 */
#include "commission/statistics/commission_stats_controls.h"

#include "core/entry_fields.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_format.h"

namespace tarvin {

void CommissionStatsControls::CreateControls(rt::HWND form, std::string_view heading,
                                             const BoxPlaces& places) {
  标签4.Create(form, "标签4", 0, 0, 800, 32, heading);
  对账操作框.Create(form, "对账操作框", -3, 36, 800, 80);
  // The panel must exist before its handle is taken. Controls made on it are placed relative to
  // its corner and move with it.
  const rt::HWND panel = 对账操作框.Handle();
  选择框1.Create(panel, "选择框1", 3, 12, 80, 20, "1、统计时间");
  标签1.Create(panel, "标签1", 86, 16, 64, 20, "开始时间：");
  日期框1.Create(panel, "日期框1", 150, 13, 125, 22);
  标签2.Create(panel, "标签2", 86, 48, 64, 20, "结束时间：");
  日期框2.Create(panel, "日期框2", 150, 45, 125, 22);
  选择框3.Create(panel, "选择框3", places.method_label_left, places.top, 75, 20, places.method_caption);
  方法框.Create(panel, "方法框", places.method_left, places.top, 123, 20);
  选择框2.Create(panel, "选择框2", places.person_label_left, places.top, 88, 20, places.person_caption);
  提成人框.Create(panel, "提成人框", places.person_left, places.top, 123, 20);
  打印按钮.Create(panel, "打印按钮", 731, 5, 56, 27, "打印");
  统计.Create(panel, "统计", 731, 32, 56, 27, "统计");
  提成统计表.Create(form, "提成统计表", 0, 120, 792, 440);
  rt::GridSetFixedColumns(提成统计表.Grid(), 0);
  MarkListingShownOnly();
}

// The order of the moves matters: the panel's new width gives the buttons' left edge, and the
// moved 统计 gives the person box its right limit. At a width of 1024 the panel becomes 1008 wide,
// buttons 56 wide go to 1008 - 56 - 8 = 944, and a person box at 603 becomes 944 - 603 - 4 = 337
// wide.
void CommissionStatsControls::LayOutControls(int width, int height) {
  标签4.Move(0, 标签4.Top(), width, 标签4.Height());
  对账操作框.Move(8, 对账操作框.Top(), width - 16, 对账操作框.Height());
  提成统计表.Move(8, 提成统计表.Top(), width - 16, height - 提成统计表.Top() - 8);
  const int left = 对账操作框.Width() - 打印按钮.Width() - 8;
  打印按钮.Move(left, 打印按钮.Top());
  统计.Move(left, 统计.Top());
  提成人框.Move(提成人框.Left(), 提成人框.Top(), 统计.Left() - 提成人框.Left() - 4, 提成人框.Height());
}

void CommissionStatsControls::SetThreeColumns(std::string_view first, std::string_view second,
                                              std::string_view third) {
  const rt::GridHandle grid = 提成统计表.Grid();
  // Clearing the grid and setting one row below leave just the heading row, so the rows a run
  // appends start at row 1.
  rt::GridClear(grid);
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetColumnCount(grid, 3);
  rt::GridSetRowCount(grid, 1);
  rt::GridSetCellText(grid, 0, 0, first);
  rt::GridSetCellText(grid, 0, 1, second);
  rt::GridSetCellText(grid, 0, 2, third);
  SetThreeColumnWidths();
  rt::GridSetAlignment(grid, 0, 0, 0, 2, 2);
  MarkListingShownOnly();
}

void CommissionStatsControls::MarkListingShownOnly() {
  for (int column = 0; column < rt::GridColumnCount(提成统计表.Grid()); ++column)
    MarkColumnFieldless(提成统计表, column, kShownOnly);
}

void CommissionStatsControls::SetThreeColumnWidths() {
  const rt::GridHandle grid = 提成统计表.Grid();
  const int width = 提成统计表.Width();
  // Integer arithmetic, so the multiplication comes first: a width of 792 gives 158, 118 and 118,
  // while 15 / 100 by itself would be 0.
  rt::GridSetColumnWidth(grid, 0, width * 20 / 100);
  rt::GridSetColumnWidth(grid, 1, width * 15 / 100);
  rt::GridSetColumnWidth(grid, 2, width * 15 / 100);
}

// Switching back on enables the box but does not bring back the earlier choice; a person has to be
// picked again before a run that needs one.
void CommissionStatsControls::SetPersonBoxOff(bool off) {
  if (off) {
    提成人框.SetListIndex(-1);
    提成人框.SetText("");
  }
  提成人框.SetEnabled(!off);
}

bool CommissionStatsControls::TakePeriod(const SubApplicationModule& module) {
  // Without the time of day, a period that starts and ends on one date is accepted whatever times
  // the boxes hold.
  const rt::DateTime start = 日期框1.Value().DatePart();
  const rt::DateTime end = 日期框2.Value().DatePart();
  if (!CheckCommissionPeriod(start, end)) return false;
  start_ = start;
  end_ = end;
  // The start's year is enough to choose the tables, since the check above has refused a period
  // over a year end.
  paths_ = MakeCommissionStatsPaths(module, start.Year());
  return true;
}

void CommissionStatsControls::NameListedPeriod() { period_text_ = CommissionPeriodText(start_, end_); }

void CommissionStatsControls::PrintGrid(const SubApplicationModule& module, dialogs::TablePrint& print,
                                        const std::string& title, int orientation, rt::HWND form,
                                        int further) const {
  print.TablePrintOpen(title, "", "统计时间：" + period_text_, "", "", orientation, form, 提成统计表.Grid(),
                       further, rt::JoinPath(module.Context().commission_folder, "zovo.ini"), "提成统计表");
}

}  // namespace tarvin
