#pragma once
// The payroll tables the data set ships: gzk\gzjl, one month of one account set per record.
#include <vector>

#include "core/table_schema.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// 帐套, 年, 月, 数据, 表头, 分割号, 应发, 应扣: all texts; 数据 and 表头 of any length.
const std::vector<rt::FieldDesc>& PayrollMonthFields();

void RegisterPayrollTables(TableSchemaRegistry& registry);

}  // namespace tarvin
