// Public grid calls: column kinds, column and cell limits, and the shared list.
#include "runtime/grid/grid_columns.h"
#include "runtime/grid/grid_registry.h"

namespace rt {

using grid::Column;
using grid::GridModel;
using grid::WithGrid;

namespace {

// Reads a setting of a column inside the grid; `fallback` outside.
template <typename R, typename Read>
R ReadColumn(GridHandle grid, int column, R fallback, Read read) {
  return WithGrid(grid, fallback, [&](GridModel& g) {
    // The bounds test comes first, so ColumnAt is reached only with a valid index. With 3 columns,
    // 0 to 2 are read, while -1 and 3 give the fallback.
    return column >= 0 && column < g.ColumnCount() ? read(g.ColumnAt(column)) : fallback;
  });
}

// Runs `change` on one column and reports whether it ran. The setters below check their value
// before calling this, so a bad value or a column outside the grid leaves every column as it was.
template <typename Change>
bool ChangeColumn(GridHandle grid, int column, Change change) {
  return WithGrid(grid, false, [&](GridModel& g) {
    if (column < 0 || column >= g.ColumnCount()) return false;
    change(g.ColumnAt(column));
    return true;
  });
}

}  // namespace

int GridColumnKind(GridHandle grid, int column) {
  return ReadColumn(grid, column, 0, [](const Column& c) { return c.kind; });
}
bool GridSetColumnKind(GridHandle grid, int column, int kind) {
  // The test relies on the column kinds being consecutive numbers from kGridColumnText to
  // kGridColumnDropDown. A kind added past either end is refused until this range is widened.
  if (kind < kGridColumnText || kind > kGridColumnDropDown) return false;
  return ChangeColumn(grid, column, [&](Column& c) { c.kind = kind; });
}
int GridColumnMaxLength(GridHandle grid, int column) {
  return ReadColumn(grid, column, 0, [](const Column& c) { return c.max_length; });
}
bool GridSetColumnMaxLength(GridHandle grid, int column, int bytes) {
  // Zero passes and is stored; only negative lengths are refused.
  if (bytes < 0) return false;
  return ChangeColumn(grid, column, [&](Column& c) { c.max_length = bytes; });
}
FieldDeclaration GridColumnFieldBinding(GridHandle grid, int column) {
  return ReadColumn(grid, column, FieldDeclaration{}, [](const Column& c) { return c.field_binding; });
}
bool GridSetColumnFieldBinding(GridHandle grid, int column, const FieldDeclaration& binding) {
  return ChangeColumn(grid, column, [&](Column& c) { c.field_binding = binding; });
}
int GridCellMaxLength(GridHandle grid, int row, int column) {
  // InGrid is tested first, so EditLimit is asked only about cells that exist. The model works out
  // the limit; GridColumnMaxLength returns the column's stored figure instead.
  return WithGrid(grid, 0,
                  [&](GridModel& g) { return g.InGrid(row, column) ? g.EditLimit(row, column) : 0; });
}
bool GridSetCellMaxLength(GridHandle grid, int row, int column, int bytes) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetCellMaxLength(row, column, bytes); });
}
FieldDeclaration GridCellFieldBinding(GridHandle grid, int row, int column) {
  return WithGrid(grid, FieldDeclaration{}, [&](GridModel& g) {
    // Only the cell's own entry is consulted. A cell without one gives an empty declaration even
    // when its column has a binding, which GridColumnFieldBinding returns.
    const grid::CellEntry* own = g.CellEntryAt(row, column);
    return own != nullptr ? own->field_binding : FieldDeclaration{};
  });
}
bool GridSetCellFieldBinding(GridHandle grid, int row, int column, const FieldDeclaration& binding) {
  return WithGrid(grid, false, [&](GridModel& g) { return g.SetCellFieldBinding(row, column, binding); });
}
int GridColumnDecimals(GridHandle grid, int column) {
  return ReadColumn(grid, column, 0, [](const Column& c) { return c.decimals; });
}
bool GridSetColumnDecimals(GridHandle grid, int column, int decimals) {
  // Both ends are allowed: 0 and 10 are stored, -1 and 11 are refused.
  if (decimals < 0 || decimals > 10) return false;
  return ChangeColumn(grid, column, [&](Column& c) { c.decimals = decimals; });
}
int GridColumnDateFormat(GridHandle grid, int column) {
  return ReadColumn(grid, column, 0, [](const Column& c) { return c.date_format; });
}
bool GridSetColumnDateFormat(GridHandle grid, int column, int format) {
  if (format < 1 || format > 8) return false;
  return ChangeColumn(grid, column, [&](Column& c) { c.date_format = format; });
}
int GridColumnCurrencyKind(GridHandle grid, int column) {
  return ReadColumn(grid, column, 0, [](const Column& c) { return c.currency_kind; });
}
std::string GridColumnCurrencyPrefix(GridHandle grid, int column) {
  // The prefix is worked out from the column by CurrencyPrefix. Returning currency_prefix directly
  // would give an empty string for kinds other than 4, since the setter stores none for them.
  return ReadColumn(grid, column, std::string(), [](const Column& c) { return grid::CurrencyPrefix(c); });
}
bool GridSetColumnCurrency(GridHandle grid, int column, int kind, std::string_view custom_prefix) {
  // The accepted kinds have a gap: 1 to 4 and 8 pass, while 5, 6 and 7 are refused.
  if (!(kind >= 1 && kind <= 4) && kind != 8) return false;
  return ChangeColumn(grid, column, [&](Column& c) {
    c.currency_kind = kind;
    // The caller's prefix is kept for kind 4 alone. Other kinds erase it, so going from 4 to 1 and
    // back to 4 needs the prefix passed again.
    c.currency_prefix = kind == 4 ? std::string(custom_prefix) : std::string();
  });
}
int GridColumnPictureMode(GridHandle grid, int column) {
  return ReadColumn(grid, column, 0, [](const Column& c) { return c.picture_mode; });
}
bool GridSetColumnPictureMode(GridHandle grid, int column, int mode) {
  if (mode < 1 || mode > 5) return false;
  return ChangeColumn(grid, column, [&](Column& c) { c.picture_mode = mode; });
}

// The list belongs to the grid, not to a column, so clearing it affects whatever uses the list in
// that grid.
bool GridClearList(GridHandle grid) {
  return WithGrid(grid, false, [](GridModel& g) {
    g.List().clear();
    return true;
  });
}
bool GridAddListItem(GridHandle grid, std::string_view item) {
  return WithGrid(grid, false, [&](GridModel& g) {
    // Items go to the end with no check for duplicates, so a new item's index is the count before
    // the call.
    g.List().emplace_back(item);
    return true;
  });
}
int GridListCount(GridHandle grid) {
  return WithGrid(grid, 0, [](GridModel& g) { return static_cast<int>(g.List().size()); });
}
std::string GridListItem(GridHandle grid, int index) {
  return WithGrid(grid, std::string(), [&](GridModel& g) {
    // The size is cast to int so that the comparison stays signed. An index outside the list gives
    // an empty string, as an empty item does; GridListCount separates the two.
    return index >= 0 && index < static_cast<int>(g.List().size()) ? g.List()[index] : std::string();
  });
}

}  // namespace rt
