/*
 * Checks the texts of a settings grid against a table's fields, and rewrites a whole table from a
 * list of records. The two functions share no state: the check reads the field list and the grid,
 * while the replacement sees just the values handed to it and checks no lengths. A caller that
 * wants long texts refused must therefore run the check first.
 */
#include "commission/settings/table_replace.h"

#include "core/entry_fields.h"
#include "core/text_limits.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/table/table.h"

namespace tarvin {

std::optional<dialogs::CellRefusal> FirstRefusedCell(std::string_view path, std::string_view password,
                                                     rt::GridHandle grid, int first_row) {
  rt::TableFile table;
  if (!table.Open(path, password)) return std::nullopt;
  const std::vector<rt::FieldDesc> fields = table.Fields();
  table.Close();
  for (int row = first_row; row < rt::GridRowCount(grid); ++row) {
    for (int column = 0; column < rt::GridColumnCount(grid); ++column) {
      const std::string text = rt::GridCellText(grid, row, column);
      if (const std::optional<TextLimit> limit = FirstTooLong(fields, {{column + 1, text}}))
        return dialogs::CellRefusal{row, column, TooLongMessage(*limit)};
      // A column declared narrower than its field (the text reaches other tables too) holds its
      // limit against texts put there by other means than typing, such as an import.
      const std::size_t field = static_cast<std::size_t>(column);
      const int declared = rt::GridColumnMaxLength(grid, column);
      if (field >= fields.size() || declared <= 0) continue;
      if (const std::optional<TextLimit> limit = TooLong(fields[field].name, text, declared))
        return dialogs::CellRefusal{row, column, TooLongMessage(*limit)};
      if (std::string fault = EntryTextFault(rt::GridColumnFieldBinding(grid, column), text); !fault.empty())
        return dialogs::CellRefusal{row, column, std::move(fault)};
    }
  }
  return std::nullopt;
}

bool ReplaceAllRecords(std::string_view path, std::string_view password,
                       const std::vector<std::vector<rt::Value>>& records, const AppendProbe& probe) {
  rt::TableFile table;
  if (!table.Open(path, password) || !table.Begin()) return false;
  bool ok = table.RemoveAll();
  // Testing `ok` first stops the loop at the first failure. A probe that refuses record 2 leaves
  // records 0 and 1 appended, and the rollback below takes them back together with the removal. An
  // empty list skips the loop and commits an emptied table.
  for (std::size_t i = 0; ok && i < records.size(); ++i)
    ok = (!probe || probe(static_cast<int>(i))) && table.Append(records[i]);
  if (ok && table.Commit()) return true;
  // Also reached when the commit itself fails.
  table.Rollback();
  return false;
}

}  // namespace tarvin
