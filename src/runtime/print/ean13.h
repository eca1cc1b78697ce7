#pragma once
// EAN-13 barcodes: the check digit and the bar pattern.
#include <optional>
#include <string>
#include <string_view>

namespace rt::print {

// The 13 digits to print for a code: 12 digits get their check digit appended, 13 digits are
// taken when their check digit is right. Anything else (other lengths, other characters, a
// wrong check digit) is no EAN-13 and gives nothing, so callers print it as text.
std::optional<std::string> Ean13Digits(std::string_view code);

// The 95 modules of a valid 13-digit code ('1' bar, '0' space): guard, six left digits coded by
// the first digit's parity pattern, centre guard, six right digits, guard.
std::string Ean13Modules(std::string_view digits13);

}  // namespace rt::print
