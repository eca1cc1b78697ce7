#pragma once
// Table passwords to SQLCipher keys (internal).
#include <string>
#include <string_view>

namespace rt::table_detail {

// The raw key text "x'<64 hex digits>'" that SQLCipher takes without running its own key
// derivation, or "" for the empty password (a plain file). The table password is random bytes
// from the key settings, so one HKDF-SHA256 step makes the key.
const std::string& KeyForPassword(std::string_view password);
// The key older tables were made with (PBKDF2-HMAC-SHA512, 210,000 rounds): slow, so it is only
// derived when a table does not open with the current key, once per password per process.
const std::string& LegacyKeyForPassword(std::string_view password);

// Cipher page sizes: tables the engine makes, and tables made before it used larger pages.
constexpr int kPageSize = 4096;
constexpr int kLegacyPageSize = 1024;

}  // namespace rt::table_detail
