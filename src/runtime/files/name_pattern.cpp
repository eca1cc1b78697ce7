#include "runtime/files/name_pattern.h"

#include <cctype>

#include "runtime/files/files.h"

namespace rt {

namespace {

// Bytes of the character at `i`: two for a GBK lead byte followed by a trail byte.
std::size_t CharLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  return lead >= 0x81 && lead <= 0xFE && i + 1 < s.size() ? 2 : 1;
}

bool SameChar(std::string_view name, std::size_t n, std::string_view pattern, std::size_t p,
              std::size_t length) {
  if (CharLength(pattern, p) != length) return false;
  if (length == 1)
    return std::tolower(static_cast<unsigned char>(name[n])) ==
           std::tolower(static_cast<unsigned char>(pattern[p]));
  return name.compare(n, length, pattern, p, length) == 0;
}

bool OnlyWildcards(std::string_view pattern, std::size_t p) {
  for (; p < pattern.size(); ++p)
    if (pattern[p] != '*' && pattern[p] != '?' && pattern[p] != '.') return false;
  return true;
}

bool Match(std::string_view name, std::size_t n, std::string_view pattern, std::size_t p) {
  if (p == pattern.size()) return n == name.size();
  const char c = pattern[p];
  if (c == '*') {
    // Before a dot, "*" stops at the name's last dot (the whole name when it has none).
    std::size_t limit = name.size();
    if (p + 1 < pattern.size() && pattern[p + 1] == '.') {
      const std::size_t last_dot = name.rfind('.');
      if (last_dot != std::string_view::npos && last_dot >= n) limit = last_dot;
    }
    for (std::size_t at = n;; at += CharLength(name, at)) {
      if (Match(name, at, pattern, p + 1)) return true;
      if (at >= limit) return false;
    }
  }
  const bool name_ended = n >= name.size();
  if (c == '?') {
    // None at the end of the name or before its dot.
    if ((name_ended || name[n] == '.') && Match(name, n, pattern, p + 1)) return true;
    return !name_ended && Match(name, n + CharLength(name, n), pattern, p + 1);
  }
  if (c == '.' && name_ended) return OnlyWildcards(pattern, p + 1);
  if (name_ended) return false;
  const std::size_t length = CharLength(name, n);
  return SameChar(name, n, pattern, p, length) && Match(name, n + length, pattern, p + length);
}

}  // namespace

bool WindowsNameMatches(std::string_view name, std::string_view pattern) {
  return Match(name, 0, pattern, 0);
}

std::vector<std::string> MatchingFiles(std::string_view folder, std::string_view pattern) {
  std::vector<std::string> files;
  for (std::string& file : ListFiles(folder))
    if (WindowsNameMatches(file, pattern)) files.push_back(std::move(file));
  return files;
}

}  // namespace rt
