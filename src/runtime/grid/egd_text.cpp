/*
 * Turns GBK text into escaped UTF-8 and back, hashes a byte string, and converts bytes to and from
 * Base64. Both text directions share one set of tables, built on first use from the converters:
 * escaping reads the forward tables, unescaping the reverse one. Escaping puts '?' where a GBK
 * form has no single UTF-16 unit. Unescaping and Base64 decoding return false on malformed input
 * and may leave partial output behind, so callers must drop the output then.
 */
#include "runtime/grid/egd_text.h"

#include <array>
#include <memory>
#include <vector>

#include "runtime/text/gbk.h"

namespace rt::grid {
namespace {

// Code units of GBK byte pairs (lead 0x81-0xFE, any second byte) and of the single bytes, as the
// run time's converter gives them; '?' where it gives something other than one unit.
struct GbkTables {
  std::vector<std::uint16_t> pairs;  // (lead - 0x81) * 256 + second
  std::array<std::uint16_t, 256> singles{};
  std::vector<std::uint16_t> reverse;  // code unit -> GBK (a byte below 0x100), 0 when none

  GbkTables() : pairs(126 * 256), reverse(65536, 0) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      singles[b] = IsGbkLeadByte(static_cast<unsigned char>(b)) ? u'?' : Unit(std::string_view(&c, 1));
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int second = 0; second < 256; ++second) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(second)};
        pairs[(lead - 0x81) * 256 + second] = Unit(std::string_view(pair, 2));
      }
    }
    // Single bytes claim first, then the pairs in ascending order; only a unit claimed twice costs
    // a call to the reverse converter.
    for (int b = 0x80; b < 256; ++b) {
      if (!IsGbkLeadByte(static_cast<unsigned char>(b)) && singles[b] != u'?') Claim(singles[b], b);
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int second = 0x40; second < 256; ++second) {
        const std::uint16_t unit = pairs[(lead - 0x81) * 256 + second];
        if (unit != u'?') Claim(unit, lead << 8 | second);
      }
    }
    // Runs last, so an ASCII unit maps to its own byte even if a pair claimed it above; '?' also
    // gets its entry here, as the loops skip it.
    for (int b = 0; b < 0x80; ++b) reverse[b] = static_cast<std::uint16_t>(b);
  }

  static std::uint16_t Unit(std::string_view gbk) {
    const std::u16string units = GbkToUtf16(gbk);
    return units.size() == 1 ? static_cast<std::uint16_t>(units[0]) : u'?';
  }

  // Where two GBK forms give one character, the converter's own choice wins.
  void Claim(std::uint16_t unit, int gbk) {
    if (reverse[unit] == 0) {
      reverse[unit] = static_cast<std::uint16_t>(gbk);
      return;
    }
    const char16_t u = unit;
    const std::string back = Utf16ToGbk(std::u16string_view(&u, 1));
    // An answer of any other length leaves the first claim in place.
    if (back.size() == 2) {
      reverse[unit] = static_cast<std::uint16_t>(static_cast<unsigned char>(back[0]) << 8 |
                                                 static_cast<unsigned char>(back[1]));
    } else if (back.size() == 1) {
      reverse[unit] = static_cast<unsigned char>(back[0]);
    }
  }
};

// The first call pays for 32,256 pair conversions; the language lets one thread build the static
// while others wait.
const GbkTables& Tables() {
  static const GbkTables tables;
  return tables;
}

// Writes one 16-bit unit as one to three bytes and returns the new end. Unit 0x4E2D takes the last
// branch and gives E4 B8 AD.
char* PutUtf8(char* d, std::uint32_t unit) {
  if (unit < 0x80) {
    *d++ = static_cast<char>(unit);
  } else if (unit < 0x800) {
    *d++ = static_cast<char>(0xC0 | unit >> 6);
    *d++ = static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    *d++ = static_cast<char>(0xE0 | unit >> 12);
    *d++ = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
    *d++ = static_cast<char>(0x80 | (unit & 0x3F));
  }
  return d;
}

void AppendGbk(std::string& out, std::uint16_t gbk) {
  if (gbk >= 0x100) out += static_cast<char>(gbk >> 8);
  out += static_cast<char>(gbk & 0xFF);
}

}  // namespace

// Needs room for three bytes per input byte: a pair or a high single byte gives at most three, an
// escape two. No terminator is written.
char* EscapeUtf8Into(char* d, std::string_view gbk) {
  const GbkTables* tables = nullptr;  // fetched at the first byte that needs them
  const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
  const auto* end = p + gbk.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b >= 0x20 && b < 0x80 && b != '\\') {
      *d++ = static_cast<char>(b);
      ++p;
      continue;
    }
    if (b < 0x80) {
      // Control characters other than tab, line feed and carriage return have no escape and go out
      // as they are.
      const char escape = b == '\\' ? '\\' : b == '\t' ? 't' : b == '\n' ? 'n' : b == '\r' ? 'r' : 0;
      if (escape) *d++ = '\\';
      *d++ = escape ? escape : static_cast<char>(b);
      ++p;
      continue;
    }
    if (!tables) tables = &Tables();
    // A lead byte takes whatever byte follows, even a tab or backslash, as its second half. A lead
    // byte that ends the text has no partner and comes out as '?' from the singles.
    if (IsGbkLeadByte(b) && p + 1 < end) {
      d = PutUtf8(d, tables->pairs[(b - 0x81) * 256 + p[1]]);
      p += 2;
    } else {
      d = PutUtf8(d, tables->singles[b]);
      ++p;
    }
  }
  return d;
}

void AppendEscapedUtf8(std::string& out, std::string_view gbk) {
  const std::size_t old = out.size();
  // Grows to the worst case and cuts back below. The resize may move the buffer, so `gbk` must not
  // point into `out`.
  out.resize(old + kMaxEscapedBytesPerByte * gbk.size());
  char* end = EscapeUtf8Into(out.data() + old, gbk);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

// Expects one field already split from its line, since a raw tab or line feed would be copied as
// text. A well-formed character without a GBK form becomes one '?', not a failure.
bool AppendUnescapedGbk(std::string& out, std::string_view field) {
  const GbkTables& t = Tables();
  const auto* p = reinterpret_cast<const unsigned char*>(field.data());
  const auto* end = p + field.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b == '\\') {
      if (p + 1 == end) return false;
      switch (p[1]) {
        case '\\':
          out += '\\';
          break;
        case 't':
          out += '\t';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        default:
          return false;
      }
      p += 2;
      continue;
    }
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++p;
      continue;
    }
    std::uint32_t unit = 0;
    int length = 0;
    if ((b & 0xE0) == 0xC0) {
      unit = b & 0x1F, length = 2;
    } else if ((b & 0xF0) == 0xE0) {
      unit = b & 0x0F, length = 3;
    } else if ((b & 0xF8) == 0xF0) {
      unit = b & 0x07, length = 4;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the field's end
    // fails instead of reading past it.
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      unit = unit << 6 | (p[i] & 0x3F);
    }
    p += length;
    // The range test keeps four-byte characters out of the 65,536-entry table.
    const std::uint16_t gbk = unit < 0x10000 ? t.reverse[unit] : 0;
    AppendGbk(out, gbk != 0 ? gbk : static_cast<std::uint16_t>('?'));
  }
  return true;
}

std::uint64_t BodyChecksum(std::string_view body) {
  // Eight bytes at a time with a multiply-rotate mix: fast, and any flipped or lost byte shows.
  constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;
  // The length is part of the seed. A 19-byte body then goes in as two words and three single
  // bytes.
  std::uint64_t h = 0xCBF29CE484222325ull ^ body.size();
  std::size_t i = 0;
  for (; i + 8 <= body.size(); i += 8) {
    // Little-endian words, so the checksum does not depend on the machine.
    std::uint64_t word = 0;
    for (int k = 7; k >= 0; --k) word = word << 8 | static_cast<unsigned char>(body[i + k]);
    // Xor, multiplying by an odd number and the shift-xor can each be undone, so two bodies of
    // equal length that differ in one word cannot end with the same sum.
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  for (; i < body.size(); ++i) h = (h ^ static_cast<unsigned char>(body[i])) * kPrime;
  h ^= h >> 32;
  return h;
}

std::string Base64Encode(std::string_view bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 |
                            static_cast<unsigned char>(bytes[i + 1]) << 8 |
                            static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kDigits[v >> shift & 0x3F];
  }
  if (i < bytes.size()) {
    // One or two bytes remain, and '=' fills the group to four digits: the single byte 0x4D gives
    // "TQ==".
    std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18 & 0x3F];
    out += kDigits[v >> 12 & 0x3F];
    out += i + 1 < bytes.size() ? kDigits[v >> 6 & 0x3F] : '=';
    out += '=';
  }
  return out;
}

// Accepts only whole groups of four, without line breaks or spaces; empty text gives empty bytes
// and true. `text` must not view `bytes`, which is cleared first.
bool Base64Decode(std::string_view text, std::string& bytes) {
  if (text.size() % 4 != 0) return false;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only in the last group; an '=' elsewhere, or before a digit as in "TQ=A",
    // reaches `value` and fails.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = k >= 4 - pad ? 0 : value(text[i + k]);
      if (d < 0) return false;
      v = v << 6 | static_cast<std::uint32_t>(d);
    }
    bytes += static_cast<char>(v >> 16);
    if (pad < 2) bytes += static_cast<char>(v >> 8 & 0xFF);
    if (pad < 1) bytes += static_cast<char>(v & 0xFF);
  }
  return true;
}

}  // namespace rt::grid
