#pragma once
// The cause a failure text of the files layer or the table engine gives, for a message that names
// its file as every message does (ShownFileName), never by the machine path those texts carry.
#include <string>
#include <string_view>

namespace tarvin {

// "无法写入文件：<path>（<cause>）" gives <cause> (one without a cause nothing); any other text as it
// stands.
std::string FailureCause(std::string_view said);

}  // namespace tarvin
