#pragma once
// The operators a shift handover offers and checks, read from pswd.edb, whose records each hold a
// group's operators as "|" lists.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/operator_table.h"

namespace tarvin {

// Every 姓名 item of every record, once each, in first appearance. Empty when the table does not
// open.
std::vector<std::string> OperatorNameList(std::string_view pswd_path, std::string_view password);

// The first record whose 姓名 items hold `name`; nullopt when none does or the table does not open.
std::optional<OperatorGroupRecord> OperatorRecordOf(std::string_view pswd_path, std::string_view password,
                                                    std::string_view name);

}  // namespace tarvin
