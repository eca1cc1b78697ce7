#pragma once
// The table-file viewer of the report editor: any table file shown in the editor's grid, the field
// names as row 0 and the records below, each column typed after its field. The file is never
// written: it is read from a copy in the program folder's lsk.
#include "accounting/chart/accounting_entry.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table.h"
#include "runtime/win/win_types.h"

namespace tarvin {

// Asks for a table file ("*.edb"); opens it without a password, else asks for one with masked
// input. False, the grid unchanged, when no file is chosen, the question is cancelled or the table
// does not open ("打开数据库失败").
bool OpenTableFileInGrid(const AccountingModule& module, rt::GridHandle grid, rt::HWND owner);

// Fills the grid from the open table: fixed rows 1 and fixed columns 0, record count + 1 rows and a
// column per field. Numbers, texts, logicals, date-times and bytes give columns of kinds 2, 1, 5,
// 3 and 6 under their names; memo and routine fields leave their column empty.
void FillGridFromTable(rt::GridHandle grid, rt::TableFile& table);

}  // namespace tarvin
