#pragma once
// The grid routines of the party windows: a grid filled from a table, the "打印字段" flags that
// hide columns, and a column kept as wide as its widest text. Column widths travel as lists of
// texts, one item per column; an empty item or "0" hides the column. A text's display width is
// its length in GBK bytes × 7.5 pixels, cut to a whole number.
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "parties/parties_entry.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table.h"

namespace tarvin {

using WidthList = std::vector<std::string>;

// floor(bytes × 7.5)
int TextDisplayWidth(std::string_view text);

// Writes a party record into a grid row as the party windows show it, every field into its column
// (hidden ones too: a row's commands, and the change signals, find the party by its 单位编号 in
// column 0 whatever columns are shown): an empty date as an empty text, money to the cent, and a
// `masked_field` (from 1) that holds a text as "******".
class PartyRowWriter {
 public:
  PartyRowWriter(const rt::TableFile& table, int masked_field = 0);
  // The record at the table's cursor into `row`; each field's text length as read (the masked one
  // as shown) widens `longest` when given. Gives the number of fields written.
  std::size_t Write(const rt::TableFile& table, rt::GridHandle grid, int row,
                    std::vector<std::size_t>* longest = nullptr) const;

 private:
  int masked_field_;
  std::vector<bool> is_date_;
  std::vector<bool> is_money_;
};

// Cuts the grid to its title row (formatted as a header), then appends one row per record with
// every field as text (an empty date as an empty text) in columns 0 …; each column is sized to its
// longest text, title included, and the widths are returned. A `masked_field` (from 1) that holds
// a text shows "******" and is sized as shown. The grid needs as many columns as the table has
// fields. Failed, the grid holding its title row, when the table cannot be read.
ReadResult TableToGrid(const CustomerModule& module, std::string_view table_path, rt::GridHandle grid,
                       WidthList& widths, int masked_field = 0);

// Reads [section] 打印字段 (a comma list, `default_text` when missing) and sets the width of
// column i − 1 to 0 wherever item i is "0".
void ApplyPrintFields(rt::GridHandle grid, std::string_view settings_file, std::string_view section,
                      std::string_view default_text);

// Keeps a column as wide as its widest text before `text` is written into (row, column): mode 1
// for a new row (never narrows), mode 0 for an existing row (may narrow to the longest remaining
// text or the title). Item column + 1 of `widths` follows; a hidden column stays hidden.
void FitColumnWidth(rt::GridHandle grid, int column, int row, std::string_view text, WidthList& widths,
                    int mode);

}  // namespace tarvin
