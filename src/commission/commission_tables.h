#pragma once
// The commission tables the data set ships: tck\zetc (sales-total bands), tck\fcbl (attachment
// ratios and bands), tck\glyg (customers' associated persons) and rsk\tcyg (commission people).
// tck\tcb belongs to the goods tables.
#include <vector>

#include "core/table_schema.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// 起点, 终点, 提成比例: doubles, read by position as well as by name.
const std::vector<rt::FieldDesc>& SalesTotalBandFields();

void RegisterCommissionTables(TableSchemaRegistry& registry);

}  // namespace tarvin
