#pragma once
// One field of a whole table as texts: the name lists the windows offer (roster names, commission
// people, warehouses, parties).
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "runtime/table/table_select.h"

namespace tarvin {

// The texts of one field of every record, in record order. Failed, with no texts, when the table
// cannot be read: a list shown empty would offer no names as if there were none.
ReadResult ReadFieldTexts(std::string_view path, std::string_view password, rt::FieldRef field,
                          std::vector<std::string>& texts);

}  // namespace tarvin
