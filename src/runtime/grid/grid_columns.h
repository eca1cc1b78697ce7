#pragma once
// Column kinds of the grid control (see grid.h for the conventions) and the grid's one shared
// list, which list and drop-down columns offer and which callers refill before each edit.
#include <string>
#include <string_view>

#include "runtime/grid/grid_types.h"
#include "runtime/text/field_declaration.h"

namespace rt {

// Kind 1-8 (kGridColumn… in grid_types.h); 0 outside the grid.
int GridColumnKind(GridHandle grid, int column);
bool GridSetColumnKind(GridHandle grid, int column, int kind);
// Decimal places of a number or currency column (0-10; 2 by default).
int GridColumnDecimals(GridHandle grid, int column);
bool GridSetColumnDecimals(GridHandle grid, int column, int decimals);
// Date format of a date column: 1 2024-05-01, 2 2024/05/01, 3 2024.05.01, 4 5/1/2024,
// 5 05/01/2024, 6 05/01/24, 7 May 01, 2024, 8 2024年5月1日.
int GridColumnDateFormat(GridHandle grid, int column);
bool GridSetColumnDateFormat(GridHandle grid, int column, int format);
// Currency prefix of a currency column: 8 ￥ (default), 1 $, 2 €, 3 ￡, 4 the given text.
int GridColumnCurrencyKind(GridHandle grid, int column);
std::string GridColumnCurrencyPrefix(GridHandle grid, int column);
bool GridSetColumnCurrency(GridHandle grid, int column, int kind, std::string_view custom_prefix = {});
// Picture display of a picture column: 1 stretch, 2 centre, 3 top left, 4 fit keeping the shape,
// 5 tile.
int GridColumnPictureMode(GridHandle grid, int column);
bool GridSetColumnPictureMode(GridHandle grid, int column, int mode);

// What an edit of a text or list column may hold: a cell editor takes no more than `bytes` GBK
// bytes (0: no limit), a paste keeping what fits in whole characters; a text the program sets is
// kept whole. The binding names the table fields the column's text reaches, or why it reaches
// none, as the window declares it (core/entry_fields.h): the cell editor refuses the separators of
// a composed field among them as they are typed, and a check reads it beside the limit.
int GridColumnMaxLength(GridHandle grid, int column);
bool GridSetColumnMaxLength(GridHandle grid, int column, int bytes);
FieldDeclaration GridColumnFieldBinding(GridHandle grid, int column);
bool GridSetColumnFieldBinding(GridHandle grid, int column, const FieldDeclaration& binding);
// The same for one cell, beating its column's: a card grid whose every cell shows another field.
// GridCellMaxLength is the limit the cell's editor takes (the cell's own, else the column's);
// GridCellFieldBinding is the cell's own declaration, none when its column's applies.
int GridCellMaxLength(GridHandle grid, int row, int column);
bool GridSetCellMaxLength(GridHandle grid, int row, int column, int bytes);
FieldDeclaration GridCellFieldBinding(GridHandle grid, int row, int column);
bool GridSetCellFieldBinding(GridHandle grid, int row, int column, const FieldDeclaration& binding);

// The shared list.
bool GridClearList(GridHandle grid);
bool GridAddListItem(GridHandle grid, std::string_view item);
int GridListCount(GridHandle grid);
std::string GridListItem(GridHandle grid, int index);

}  // namespace rt
