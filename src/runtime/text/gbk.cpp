/*
 * Converts between GBK and UTF-8 with iconv, and reaches UTF-16 by way of UTF-8, coding and
 * decoding surrogate pairs by hand. A conversion borrows a converter from the pool of its
 * direction for the length of the call. Run stops at a unit it cannot convert; the caller writes
 * "?", steps over the unit and runs again until the input is used up. The boundary, cut and count
 * functions walk GBK bytes from the front, since a trail byte can have the value of a lead byte
 * and does not show alone which it is.
 */
#include "runtime/text/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace rt {
namespace {

// One converter per direction and thread; iconv_open is too slow to repeat per call.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    // iconv_open reports failure as -1, which is no descriptor to close.
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts one run; returns false when the input starts with an invalid or unmappable unit.
  // `in` and `in_left` advance past what was converted.
  bool Run(const char*& in, std::size_t& in_left, std::string& out) {
    // Puts the descriptor back in its initial state, as it may come from an earlier call or from a
    // run that stopped at a bad unit.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    while (in_left > 0) {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      std::size_t r = iconv(cd_, const_cast<char**>(&in), &in_left, &dst, &dst_left);
      // Appended before the result is checked: iconv may have converted good text ahead of the
      // unit it stopped at.
      out.append(buffer, dst - buffer);
      if (r == static_cast<std::size_t>(-1)) {
        // The buffer is full but the input is fine; the next round starts with an empty buffer.
        // The other errors, an invalid or a cut-off sequence, leave `in` at its first byte for the
        // caller to skip.
        if (errno == E2BIG) continue;
        return false;
      }
    }
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    // With no input, iconv writes whatever closing bytes the target encoding needs to end in its
    // initial state.
    iconv(cd_, nullptr, nullptr, &dst, &dst_left);
    out.append(buffer, dst - buffer);
    return true;
  }

 private:
  iconv_t cd_;
};

// Converters are lent from a pool per direction: iconv_open is too slow to repeat per call, a
// converter must not be shared by two threads at once, and the pools are never destroyed because
// paths are still converted by other objects' destructors at exit. The pool holds at most as many
// converters as threads ever converted at the same time.
class ConverterPool {
 public:
  ConverterPool(const char* to, const char* from) : to_(to), from_(from) {}
  Converter* Take() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!idle_.empty()) {
        Converter* c = idle_.back();
        idle_.pop_back();
        return c;
      }
    }
    // Made after the lock is released, so a slow iconv_open does not hold up other threads.
    return new Converter(to_, from_);
  }
  void Give(Converter* c) {
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(c);
  }

 private:
  // Only the pointers are kept, so the names must outlive the pool; string literals do.
  const char* to_;
  const char* from_;
  std::mutex mutex_;
  std::vector<Converter*> idle_;
};

// Gives the converter back on every way out of a conversion, an exception included. It is not
// copyable because two copies would give back one converter twice, and two threads could then take
// it.
class LentConverter {
 public:
  explicit LentConverter(ConverterPool& pool) : pool_(pool), converter_(pool.Take()) {}
  ~LentConverter() { pool_.Give(converter_); }
  LentConverter(const LentConverter&) = delete;
  LentConverter& operator=(const LentConverter&) = delete;
  Converter& operator*() { return *converter_; }

 private:
  ConverterPool& pool_;
  Converter* converter_;
};

ConverterPool& GbkToUtf8Pool() {
  static auto* pool = new ConverterPool("UTF-8", "GBK");
  return *pool;
}
ConverterPool& Utf8ToGbkPool() {
  static auto* pool = new ConverterPool("GBK", "UTF-8");
  return *pool;
}

// Length by the lead byte's top bits: 0xE4 & 0xF0 is 0xE0, so 3. A continuation byte or other
// non-lead gives 1, never 0, so loops that step by it always move on.
std::size_t Utf8SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  // Two GBK bytes usually become three UTF-8 bytes, hence the factor of 3 / 2; the string still
  // grows if needed.
  out.reserve(gbk.size() * 3 / 2);
  const char* in = gbk.data();
  std::size_t left = gbk.size();
  LentConverter converter(GbkToUtf8Pool());
  // Run returns false only with input left, so in[0] can be read. For 0x81 0x30 the second byte is
  // no trail byte: one "?" is written and the "0" is converted by the next run.
  while (!(*converter).Run(in, left, out)) {
    // Skip the unit that failed: two bytes for a lead and a trail byte (a character GBK leaves
    // unassigned), else the one bad byte, so a stray lead byte never takes the byte after it.
    const bool pair = left >= 2 && IsGbkLeadByte(static_cast<unsigned char>(in[0])) &&
                      IsGbkTrailByte(static_cast<unsigned char>(in[1]));
    const std::size_t skip = pair ? 2 : 1;
    out += '?';
    in += skip;
    left -= skip;
  }
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const char* in = utf8.data();
  std::size_t left = utf8.size();
  LentConverter converter(Utf8ToGbkPool());
  while (!(*converter).Run(in, left, out)) {
    std::size_t skip = Utf8SequenceLength(static_cast<unsigned char>(*in));
    // A sequence cut off by the end of the text claims more bytes than remain; without the limit
    // `left` would wrap around.
    if (skip > left) skip = left;
    out += '?';
    in += skip;
    left -= skip;
  }
  return out;
}

std::u16string GbkToUtf16(std::string_view gbk) {
  const std::string utf8 = GbkToUtf8(gbk);
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = Utf8SequenceLength(b);
    // Keeps the payload bits of the lead byte, then takes six from each continuation byte. E4 BD
    // A0 gives 4, then 0x13D, then 0x4F60.
    char32_t cp = n == 1 ? b : (n == 2 ? b & 0x1F : (n == 3 ? b & 0x0F : b & 0x07));
    for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    // Code points past 0xFFFF take two units: 0x1F600 less 0x10000 is 0xF600, giving 0xD83D and
    // 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  std::string utf8;
  // One unit takes at most three UTF-8 bytes, and a pair takes four for its two units, so this is
  // enough.
  utf8.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // Joins the halves, ten bits each: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra ++i steps over the second half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // Half a pair on its own is no character and has no valid UTF-8 form.
      cp = U'?';
    }
    if (cp < 0x80) {
      utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
      utf8 += static_cast<char>(0xC0 | (cp >> 6));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (cp >> 12));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (cp >> 18));
      utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return Utf8ToGbk(utf8);
}

std::size_t GbkCharLength(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return 0;
  // Whatever byte follows a lead byte counts as its second half, without a check of the trail
  // range. Only a position at or past the end gives 0, so loops must stop there or they would not
  // advance.
  return (IsGbkLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) ? 2 : 1;
}

bool IsGbkBoundary(std::string_view s, std::size_t pos) {
  if (pos > s.size()) return false;
  std::size_t i = 0;
  while (i < pos) i += GbkCharLength(s, i);
  // The walk steps past `pos` when it lies inside a character: with "A" and one double-byte
  // character, i goes 0, 1, 3, so 2 is no boundary but 3, the end, is.
  return i == pos;
}

bool EndsWithLoneLeadByte(std::string_view s) {
  std::size_t i = 0;
  std::size_t last = 0;
  while (i < s.size()) {
    last = GbkCharLength(s, i);
    i += last;
  }
  // A lead byte has length 1 only when nothing follows it. For empty text `last` stays 0, which
  // keeps back() from being called.
  return last == 1 && IsGbkLeadByte(static_cast<unsigned char>(s.back()));
}

std::string CutGbk(std::string_view s, std::size_t max_bytes) {
  if (s.size() <= max_bytes) return std::string(s);
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t n = GbkCharLength(s, i);
    // With "A", a double-byte character and a limit of 2, i stops at 1 because 1 + 2 passes the
    // limit. The result is empty when even the first character does not fit.
    if (i + n > max_bytes) break;
    i += n;
  }
  return std::string(s.substr(0, i));
}

std::size_t GbkCharCount(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += GbkCharLength(s, i)) ++count;
  return count;
}

std::u16string FirstCharacterOutsideGbk(std::u16string_view utf16) {
  // A character GBK lacks comes back from the round trip as "?" and differs from the original,
  // while a real "?" comes back equal.
  const auto holds = [](std::u16string_view text) { return GbkToUtf16(Utf16ToGbk(text)) == text; };
  // One round trip of the whole text settles the usual case; only a text that fails is tried
  // character by character.
  if (holds(utf16)) return {};
  for (std::size_t i = 0; i < utf16.size();) {
    const bool pair = utf16[i] >= 0xD800 && utf16[i] <= 0xDBFF && i + 1 < utf16.size() &&
                      utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
    // A pair is tested whole, since each half alone would fail. An unpaired half is tested as one
    // unit and reported.
    const std::u16string_view character = utf16.substr(i, pair ? 2 : 1);
    if (!holds(character)) return std::u16string(character);
    i += character.size();
  }
  return {};
}

}  // namespace rt
