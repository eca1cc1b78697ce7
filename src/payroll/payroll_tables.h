#pragma once
// The payroll tables the data set ships: gzk\gzzt, one account set per record, and gzk\gzjl, one
// month of one account set per record.
#include <vector>

#include "core/key_holders.h"
#include "core/table_schema.h"
#include "runtime/table/table_value.h"

namespace tarvin {

// 帐套, 年, 月, 数据, 表头, 分割号, 应发, 应扣: all texts; 数据 and 表头 of any length, composed of
// "!"-lists joined by "&".
const std::vector<rt::FieldDesc>& PayrollMonthFields();
// 帐套, 姓名, 加方, 减方, 编号, 总账科目, 明细科目: all texts; the lists of any length, joined by "!".
const std::vector<rt::FieldDesc>& PayrollAccountSetFields();

// The template's one set "示例帐套" and one empty month of it, which first run re-dates.
void RegisterPayrollTables(TableSchemaRegistry& registry);

// Employees' names in payroll: a set's 姓名 list (with their 档案编号 item for item in 编号) keeps an
// employee from a delete until 帐套设计 takes her out of the set; a saved month's 表头 names its
// rows, history that follows a rename (every saved month is posted into a voucher) and keeps
// nobody. Both follow a rename, so her months stay hers under her new name.
inline constexpr std::string_view kAccountSetWayForward = "请先在帐套设计中将其移出该帐套";
void RegisterPayrollKeyHolders(KeyHolderRegistry& registry);

}  // namespace tarvin
