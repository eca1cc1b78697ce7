#pragma once
// The settings windows' saves: a table's records replaced by the grid's rows in one write group,
// so a failure leaves the table as it was and the window can say so truthfully.
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"

namespace tarvin {

// Asked before the nth append (0-based); false makes it fail as a full disk would. Empty in the
// program; tests fail appends with it.
using AppendProbe = std::function<bool(int)>;

// Opens the table, removes every record and appends `records` in order, committed at once; false,
// with every change rolled back, when any step fails.
bool ReplaceAllRecords(std::string_view path, std::string_view password,
                       const std::vector<std::vector<rt::Value>>& records, const AppendProbe& probe = {});

}  // namespace tarvin
