#pragma once
// The lists the document window loads from other areas' tables: warehouses, sales regions, the
// party names of its list, and the business associations. Each routine opens its table, reads it
// in record order and closes it; a table that cannot be opened gives an empty list.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/field_texts.h"
#include "runtime/table/table_select.h"

namespace tarvin {

// cksz.edb: rows of (编号 as text, 仓库名称) in record order; nothing when the table is missing or
// cannot be read (the engine's error says why), which is no shop without warehouses.
using WarehouseRow = std::array<std::string, 2>;
using WarehouseTable = std::vector<WarehouseRow>;
std::optional<WarehouseTable> LoadWarehouseTable(std::string_view path, std::string_view password);
// True when a row's code (column 0) equals the code; an empty code is none.
bool IsWarehouseCode(const WarehouseTable& warehouses, std::string_view code);
// The name of the warehouse under the code: the one name a warehouse is shown, printed and booked
// by. Nothing when no row holds the code.
std::optional<std::string> WarehouseNameOf(const WarehouseTable& warehouses, std::string_view code);

// The business associations of tck\glyg.edb (附加对象名称, 相关提成人) and the reduction factor of
// tck\fcbl.edb (降低 of its first record).
using AssociationPair = std::array<std::string, 2>;
struct AssociationData {
  std::string reduction;
  std::vector<AssociationPair> pairs;
};
AssociationData LoadAssociationData(std::string_view commission_folder, std::string_view password);

}  // namespace tarvin
