#pragma once
// The month grid 工资表: one row per employee between two header rows and the 累计 row, one column
// per pay item between the name column and 合计. A is the number of addition items; the grid keeps
// the A and items it was laid out with, so a month saved under an older layout keeps it.
//
// Every cell holds text. What a person types into a pay cell is read strictly as an amount and
// kept as money text (cents, no separators), so a cell never holds "!" or "&" (the separators of
// the stored month) nor a figure that reads back otherwise; stored cells are read with
// rt::TextToNumber (empty or non-numeric is 0). Sums are double, written after rounding to cents.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/grid/grid_types.h"

namespace tarvin {

// The list-text split the payroll texts use: a final empty part is dropped ("a!b!" is two parts).
std::vector<std::string> SplitPayrollList(std::string_view text, std::string_view separator);

// What a layout gave the grid: its addition count and its item names (additions first).
struct PayrollLayout {
  int additions = 0;
  std::vector<std::string> items;
};

// An empty month for these names and items ("!"-lists); the 合计 cells stay empty.
PayrollLayout LayoutEmptyPayrollGrid(rt::GridHandle grid, std::string_view names, std::string_view items,
                                     int additions);
// A saved month: data rows ("&" of "!"-lists) cut or padded to the names plus 累计, each row cut
// or padded to the items plus 合计.
PayrollLayout LayoutSavedPayrollGrid(rt::GridHandle grid, std::string_view names, std::string_view items,
                                     std::string_view data, int additions);
// Makes the names, 累计 and 合计 read-only (rows added since the layout too) and live column sums,
// as each build ends.
void FinishPayrollGrid(rt::GridHandle grid);
void ClearPayrollColumnSums(rt::GridHandle grid);
void SetPayrollColumnSums(rt::GridHandle grid);
// Recalculates the grid's live sums and writes row `row`'s figures as their cents: the sums add
// doubles, and what a 累计 row shows, a save stores and the voucher books is the cent.
void RecalculateToCents(rt::GridHandle grid, int row);

// Whether (row, column) is an employee's pay-item cell: what 自动填数 and 删除行 act on.
bool IsEmployeeRow(rt::GridHandle grid, int row);
bool IsPayItemColumn(rt::GridHandle grid, int column);

// A pay cell's text as typed, read as an amount: the text the cell keeps (blank stays blank,
// "1,200" becomes "1200"), or none with `refusal` naming the employee and the item
// ("张三的奖金：金额格式错误，请重新输入").
std::optional<std::string> ReadPayCellText(rt::GridHandle grid, int row, int column, std::string_view typed,
                                           std::string& refusal);
// Every pay cell read as typed amounts before a save: cells in another form of a figure are
// rewritten as money and their rows' 合计 recalculated; the first cell that is no figure is
// returned (nothing is rewritten then).
struct PayCellRefusal {
  int row = 0;
  int column = 0;
  std::string message;
};
std::optional<PayCellRefusal> NormalisePayCells(rt::GridHandle grid, int additions);

// The row's 合计: its additions less its deductions.
void RecalcPayrollRow(rt::GridHandle grid, int row, int additions);

// The status values: 工资人数, 应发金额, 应扣金额, 实发金额.
struct PayrollTotals {
  int employees = 0;
  double additions = 0;
  double deductions = 0;
  std::string net;  // the 累计 row's 合计 text
};
PayrollTotals ReadPayrollTotals(rt::GridHandle grid, int additions);

// 数据: rows 2 … R−1, columns 1 … C−1; a row or the whole text ending in its separator gets a blank.
std::string PayrollGridToText(rt::GridHandle grid, std::string_view row_separator = "&",
                              std::string_view cell_separator = "!");
// 表头: the employee names "!"-joined, "&", then the items "!"-joined; none, with `refusal` naming
// the name or item, when one holds "!" or "&" (it would read back as other employees or items).
std::optional<std::string> PayrollHeaderText(rt::GridHandle grid, const PayrollLayout& layout,
                                             std::string* refusal = nullptr);
// The employees' names, in grid order.
std::vector<std::string> PayrollNames(rt::GridHandle grid);

}  // namespace tarvin
