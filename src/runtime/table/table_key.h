#pragma once
// Table passwords to SQLCipher keys (internal).
#include <string>
#include <string_view>

namespace rt::table_detail {

// The raw key text "x'<64 hex digits>'" that SQLCipher takes without running its own key
// derivation, or "" for the empty password (a plain file). Derived once per password per process.
const std::string& KeyForPassword(std::string_view password);

}  // namespace rt::table_detail
