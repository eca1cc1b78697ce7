#pragma once
// The tree file: a tree box's whole item list as bytes, one entry per item in list order (every
// item followed by its subtree), with no header, count or trailer:
//
//   title (GBK bytes) | 0x00 | picture | selected picture | value | position code | level
//
// each number 32-bit little-endian signed. The position code is 3 for the first item, 0 for the
// last and 2 for every other item (3 when there is one item); readers ignore it. Levels start at
// 1 and an item is at most one level deeper than the item before it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct TreeFileItem {
  std::string title;
  std::int32_t picture = 0;
  std::int32_t selected_picture = 0;
  std::int32_t value = 0;
  std::int32_t position_code = 0;
  std::int32_t level = 1;
};

// The deepest level a reader accepts. The tree control walks levels recursively, and no shop's
// categories come near this; a deeper file is damaged.
inline constexpr std::int32_t kMaxTreeFileLevel = 256;

// The position code of item k of a list of `count` items.
std::int32_t TreeFilePositionCode(std::size_t index, std::size_t count);

// The bytes of a list; each entry's position code is computed from its place.
std::string EncodeTreeFile(const std::vector<TreeFileItem>& items);

// Reads a tree file. False, `items` untouched, when the bytes are damaged: an entry cut short,
// a title without its zero byte, a level below 1 or above kMaxTreeFileLevel, a first level other
// than 1, or an item more than one level deeper than the one before it. Empty bytes give an empty
// list.
bool DecodeTreeFile(std::string_view bytes, std::vector<TreeFileItem>* items);

}  // namespace rt
