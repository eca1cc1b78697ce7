#pragma once
// One field of a whole table as texts: the name lists the windows offer (roster names, commission
// people, warehouses, parties).
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_select.h"

namespace tarvin {

// The texts of one field of every record, in record order; empty when the table does not open.
std::vector<std::string> ReadFieldTexts(std::string_view path, std::string_view password, rt::FieldRef field);

}  // namespace tarvin
