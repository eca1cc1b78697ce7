#pragma once
// The settings windows' saves: a table's records replaced by the grid's rows in one write group,
// so a failure leaves the table as it was and the window can say so truthfully.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "dialogs/typed_cells.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// Asked before the nth append (0-based); false makes it fail as a full disk would. Empty in the
// program; tests fail appends with it.
using AppendProbe = std::function<bool(int)>;

// The first cell of the grid's rows from `first_row` whose text is longer than the table's field
// it goes into (column j into field j + 1, GBK bytes) or than its column declares, or holds a
// separator of a place its column declares the text goes next (an association object in a sale's
// 综合), with the message that names the field; none when every text may be stored or the table
// cannot be read (its write then fails on its own).
std::optional<dialogs::CellRefusal> FirstRefusedCell(std::string_view path, std::string_view password,
                                                     rt::GridHandle grid, int first_row);

// Opens the table, removes every record and appends `records` in order, committed at once; false,
// with every change rolled back, when any step fails.
bool ReplaceAllRecords(std::string_view path, std::string_view password,
                       const std::vector<std::vector<rt::Value>>& records, const AppendProbe& probe = {});

}  // namespace tarvin
