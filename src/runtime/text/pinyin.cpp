/*
 * Builds quick codes from GBK names by looking up each double-byte character in the flat initials
 * table. Both bytes must pass IsDoubleByteCode before IndexOf is called, because IndexOf checks no
 * range itself.
 */
#include "runtime/text/pinyin.h"

#include "runtime/text/pinyin_table.h"

namespace rt {
namespace {

using pinyin_table::IndexOf;
using pinyin_table::IsDoubleByteCode;

void AppendAsciiAlnum(unsigned char b, std::string& out) {
  if (b >= 'A' && b <= 'Z') {
    out += static_cast<char>(b + ('a' - 'A'));
  } else if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
    out += static_cast<char>(b);
  }
}

}  // namespace

char PinyinInitial(std::string_view s) {
  if (s.size() < 2) return '\0';
  const auto lead = static_cast<unsigned char>(s[0]);
  const auto trail = static_cast<unsigned char>(s[1]);
  return IsDoubleByteCode(lead, trail) ? pinyin_table::InitialsBytes()[IndexOf(lead, trail)] : '\0';
}

std::string QuickCodeOf(std::string_view name) {
  const std::string_view initials = pinyin_table::InitialsBytes();
  std::string code;
  code.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const auto first = static_cast<unsigned char>(name[i]);
    // The 0 at the end of the name is no trail byte, so a final lone lead byte takes the one-byte
    // branch.
    const auto second = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (IsDoubleByteCode(first, second)) {
      // A 0 entry adds nothing, but both bytes are still consumed.
      if (const char initial = initials[IndexOf(first, second)]) code += initial;
      i += 2;
    } else {
      AppendAsciiAlnum(first, code);
      ++i;
    }
  }
  return code;
}

}  // namespace rt
