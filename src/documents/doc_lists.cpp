/*
 * Loads warehouses and business associations into memory and looks warehouses up by code. Both
 * lookups share one linear search, so a code is valid exactly when it has a name, and the first
 * row wins among duplicates.
 */
#include "documents/doc_lists.h"

#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

bool IsWarehouseCode(const WarehouseTable& warehouses, std::string_view code) {
  return WarehouseNameOf(warehouses, code).has_value();
}

std::optional<std::string> WarehouseNameOf(const WarehouseTable& warehouses, std::string_view code) {
  if (code.empty()) return std::nullopt;
  for (const WarehouseRow& row : warehouses)
    if (row[0] == code) return row[1];
  return std::nullopt;
}

std::optional<WarehouseTable> LoadWarehouseTable(std::string_view path, std::string_view password) {
  rt::TableFile table;
  if (!table.Open(path, password)) return std::nullopt;
  // The order of the names fixes the positions: values[0] is the code, values[1] the name.
  const std::optional<std::vector<rt::FieldRow>> read = table.ReadFields({"编号", "仓库名称"});
  if (!read) return std::nullopt;
  WarehouseTable rows;
  for (const rt::FieldRow& row : *read) rows.push_back({row.values[0].ToText(), row.values[1].ToText()});
  return rows;
}

// The two tables are read independently: if one does not open, its part stays empty and the other
// is still loaded.
AssociationData LoadAssociationData(std::string_view commission_folder, std::string_view password) {
  AssociationData data;
  rt::TableFile table;
  if (table.Open(rt::JoinPath(commission_folder, "fcbl.edb"), password) && table.First())
    data.reduction = table.ReadText("降低");
  if (table.Open(rt::JoinPath(commission_folder, "glyg.edb"), password))
    for (bool more = table.First(); more; more = table.Next())
      data.pairs.push_back({table.ReadText(1), table.ReadText(2)});
  return data;
}

}  // namespace tarvin
