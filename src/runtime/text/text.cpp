/*
 * Cuts, searches, rewrites, splits and joins GBK byte strings, keeping no state between calls.
 * Searching, replacing and splitting walk the text from its first byte, one character at a time by
 * GbkCharLength, and test each boundary with MatchesAt. Left, Right, Mid and ReplaceBytes count
 * plain bytes and do not look at character boundaries. The list functions apply Split and Join
 * twice, first for items and then for parts.
 */
#include "runtime/text/text.h"

#include <algorithm>

#include "runtime/text/gbk.h"

namespace rt {
namespace {

constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// `i` must be a character boundary: the case-blind branch upper-cases the substring as a text of
// its own, so starting on a trail byte would misread the characters after it.
bool MatchesAt(std::string_view s, std::size_t i, std::string_view what, bool ignore_case) {
  if (i + what.size() > s.size()) return false;
  if (!ignore_case) return s.compare(i, what.size(), what) == 0;
  // Upper-case both sides the GBK-aware way so that trail bytes stay as they are.
  return ToUpper(s.substr(i, what.size())) == ToUpper(what);
}

}  // namespace

std::string Left(std::string_view s, std::ptrdiff_t n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string Right(std::string_view s, std::ptrdiff_t n) {
  if (n <= 0) return {};
  // Clipping to the size keeps the subtraction below from wrapping: Right("abc", 5) gives k = 3
  // and the whole text.
  const auto k = std::min(static_cast<std::size_t>(n), s.size());
  return std::string(s.substr(s.size() - k));
}

std::string Mid(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t n) {
  // Raising `start` does not shorten `n`: Mid("abcd", -2, 2) gives "ab".
  if (start < 1) start = 1;
  const auto from = static_cast<std::size_t>(start - 1);
  // substr throws when its offset is past the end, so such a start has to return here.
  if (from >= s.size() || n == 0) return {};
  return std::string(s.substr(from, n < 0 ? std::string_view::npos : static_cast<std::size_t>(n)));
}

std::size_t FindText(std::string_view s, std::string_view what, std::size_t from, bool ignore_case) {
  if (from < 1) from = 1;
  if (what.empty() || from - 1 >= s.size()) return 0;
  for (std::size_t i = 0; i < s.size(); i += GbkCharLength(s, i)) {
    // The walk begins at byte 0 even for a later `from`, since boundaries are only known from the
    // start. With a double-byte character at positions 1 and 2 and `from` = 2, the first place
    // tried is 3.
    if (i + 1 < from) continue;
    if (MatchesAt(s, i, what, ignore_case)) return i + 1;
  }
  return 0;
}

std::size_t FindTextReverse(std::string_view s, std::string_view what) {
  std::size_t found = 0;
  if (what.empty()) return 0;
  // Going forward and keeping the latest hit respects boundaries, which a backward scan could not
  // tell. Matches may overlap: "aa" in "aaa" is found at 2.
  for (std::size_t i = 0; i < s.size(); i += GbkCharLength(s, i))
    if (MatchesAt(s, i, what, false)) found = i + 1;
  return found;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (MatchesAt(s, i, from, false)) {
      out += to;
      // Skipping the match means neither it nor the inserted text is searched again: "aa" to "b"
      // turns "aaa" into "ba".
      i += from.size();
    } else {
      const std::size_t n = GbkCharLength(s, i);
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string ReplaceBytes(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t n, std::string_view with) {
  if (start < 1) start = 1;
  const auto from = std::min(static_cast<std::size_t>(start - 1), s.size());
  // A negative `n` removes nothing, so `with` is only inserted; a start past the end appends it.
  // ReplaceBytes("abcd", 2, 2, "X") gives "aXd".
  const auto count = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), s.size() - from);
  std::string out(s.substr(0, from));
  out += with;
  out += s.substr(from + count);
  return out;
}

std::string TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      ++i;
    } else if (s.substr(i, 2) == kFullWidthSpace) {
      i += 2;
    } else {
      break;
    }
  }
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  // Walk forward so that a trail byte 0xA1 of another character is never taken for a blank.
  std::size_t end = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = GbkCharLength(s, i);
    const std::string_view ch = s.substr(i, n);
    i += n;
    // `end` follows the last character that is not blank, so inner blanks stay and an all-blank
    // text leaves it at 0.
    if (!(ch == " " || ch == "\t" || ch == kFullWidthSpace)) end = i;
  }
  return std::string(s.substr(0, end));
}

std::string Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

std::string ToUpper(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t n = GbkCharLength(out, i);
    // GBK trail bytes can have the values of ASCII letters, so only one-byte characters may
    // change.
    if (n == 1) out[i] = UpperAscii(out[i]);
    i += n;
  }
  return out;
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t n = GbkCharLength(out, i);
    if (n == 1) out[i] = LowerAscii(out[i]);
    i += n;
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpper(a) == ToUpper(b);
}

std::string Repeat(std::string_view s, std::size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += s;
  return out;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> items;
  if (s.empty()) return items;
  if (sep.empty()) {
    items.emplace_back(s);
    return items;
  }
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (MatchesAt(s, i, sep, false)) {
      items.emplace_back(s.substr(start, i - start));
      i += sep.size();
      start = i;
    } else {
      i += GbkCharLength(s, i);
    }
  }
  // The rest is added even when empty, so "a&" split at "&" gives "a" and "".
  items.emplace_back(s.substr(start));
  return items;
}

std::string Join(const std::vector<std::string>& items, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += sep;
    out += items[i];
  }
  return out;
}

ListText SplitListText(std::string_view s, std::string_view item_sep, std::string_view part_sep) {
  ListText list;
  // An empty item becomes an empty part list: "a!b&&c" gives {a, b}, {}, {c}, and JoinListText
  // restores the same text.
  for (const std::string& item : Split(s, item_sep)) list.push_back(Split(item, part_sep));
  return list;
}

std::string JoinListText(const ListText& list, std::string_view item_sep, std::string_view part_sep) {
  std::vector<std::string> items;
  items.reserve(list.size());
  for (const auto& parts : list) items.push_back(Join(parts, part_sep));
  return Join(items, item_sep);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap for a suffix longer than the
  // text.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace rt
