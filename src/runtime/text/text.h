#pragma once
// Byte-wise text routines of the run time. Positions count bytes of GBK text from 1, as the
// system's algorithms do; a position or length outside the text is clipped, never an error.
// Searches match only at character boundaries, so a trail byte never starts a match.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

std::string Left(std::string_view s, std::ptrdiff_t n);
std::string Right(std::string_view s, std::ptrdiff_t n);
// Bytes from 1-based `start`, at most `n` of them (all that follow when n < 0).
std::string Mid(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t n = -1);

// 1-based byte position of the first `what` at or after 1-based `from`; 0 when absent.
std::size_t FindText(std::string_view s, std::string_view what, std::size_t from = 1,
                     bool ignore_case = false);
// 1-based byte position of the last `what`; 0 when absent.
std::size_t FindTextReverse(std::string_view s, std::string_view what);

// Every occurrence of `from` replaced by `to` (an empty `from` changes nothing).
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Replace `n` bytes at 1-based `start` by `with`.
std::string ReplaceBytes(std::string_view s, std::ptrdiff_t start, std::ptrdiff_t n, std::string_view with);

// Spaces are ASCII blanks and the full-width blank "　".
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);
bool IsBlank(std::string_view s);

// ASCII letters only; the trail bytes of double-byte characters are never touched.
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

std::string Repeat(std::string_view s, std::size_t times);

// Split at every `sep`. An empty text gives no items; empty items between separators are kept.
std::vector<std::string> Split(std::string_view s, std::string_view sep);
std::string Join(const std::vector<std::string>& items, std::string_view sep);

// The two-level list text: items separated by "&", parts of an item by "!".
using ListText = std::vector<std::vector<std::string>>;
ListText SplitListText(std::string_view s, std::string_view item_sep = "&", std::string_view part_sep = "!");
std::string JoinListText(const ListText& list, std::string_view item_sep = "&",
                         std::string_view part_sep = "!");

bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);

}  // namespace rt
