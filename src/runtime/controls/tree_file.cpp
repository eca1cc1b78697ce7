// Tree files: a tree box's item list as bytes.
#include "runtime/controls/tree_file.h"

#include <cstring>

namespace rt {
namespace {

// The five numbers that follow a title's zero byte, 20 bytes together.
constexpr std::size_t kNumbersSize = 5 * 4;

// Works on the unsigned form so that the shifts are well defined for negative values. 258 is
// written as 02 01 00 00 and -1 as FF FF FF FF.
void PutInt(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// The caller makes sure that four bytes are there. The cast to unsigned char keeps a byte such as
// 0xFF from spreading its sign into the higher bits.
std::int32_t GetInt(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

// The first place is tested before the last. Three items get 3, 2, 0.
std::int32_t TreeFilePositionCode(std::size_t index, std::size_t count) {
  if (index == 0) return 3;
  return index + 1 == count ? 0 : 2;
}

std::string EncodeTreeFile(const std::vector<TreeFileItem>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TreeFileItem& item = items[i];
    out.append(item.title);
    out.push_back('\0');
    PutInt(out, item.picture);
    PutInt(out, item.selected_picture);
    PutInt(out, item.value);
    PutInt(out, TreeFilePositionCode(i, items.size()));
    PutInt(out, item.level);
  }
  return out;
}

bool DecodeTreeFile(std::string_view bytes, std::vector<TreeFileItem>* items) {
  std::vector<TreeFileItem> read;
  std::size_t at = 0;
  // Starting at 0 lets the first entry pass only with level 1.
  int previous_level = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\0', at);
    // The zero byte was found inside the bytes, so the subtraction cannot wrap. A title of two
    // bytes needs an entry of 23.
    if (end == std::string_view::npos || bytes.size() - end - 1 < kNumbersSize) return false;
    TreeFileItem item;
    item.title = std::string(bytes.substr(at, end - at));
    const std::size_t numbers = end + 1;
    item.picture = GetInt(bytes, numbers);
    item.selected_picture = GetInt(bytes, numbers + 4);
    item.value = GetInt(bytes, numbers + 8);
    item.position_code = GetInt(bytes, numbers + 12);
    item.level = GetInt(bytes, numbers + 16);
    // The structure comes from the levels alone, so they must describe a tree.
    if (item.level < 1 || item.level > previous_level + 1 || item.level > kMaxTreeFileLevel) return false;
    previous_level = item.level;
    read.push_back(std::move(item));
    at = numbers + kNumbersSize;
  }
  // Handed over only once every entry has passed; with a null `items` the call just checks the
  // bytes.
  if (items) *items = std::move(read);
  return true;
}

}  // namespace rt
