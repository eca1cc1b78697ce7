/*
 * Tests whether one path lies under another and splits paths into their titles. The membership
 * test compares bytes from the front, while splitting steps over whole characters; the last title
 * comes from that same split.
 */
#include "core/category_path.h"

#include <algorithm>

#include "runtime/text/gbk.h"

namespace tarvin {

bool IsInCategory(std::string_view category, std::string_view path, std::string_view separator) {
  if (path.empty() || category == path) return true;
  // The length check must come first, since substr throws when its start lies past the end of the
  // text.
  return category.size() >= path.size() + separator.size() && category.substr(0, path.size()) == path &&
         category.substr(path.size(), separator.size()) == separator;
}

rt::TableFilter& AddCategoryTerm(rt::TableFilter& filter, rt::FieldRef field, std::string_view path,
                                 std::string_view separator) {
  return filter.InPath(field, std::string(path), std::string(separator));
}

std::vector<std::string> PathTitles(std::string_view path, std::string_view separator) {
  std::vector<std::string> titles;
  if (path.empty()) return titles;
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < path.size()) {
    if (!separator.empty() && path.substr(pos, separator.size()) == separator) {
      titles.emplace_back(path.substr(start, pos - start));
      pos += separator.size();
      start = pos;
      continue;
    }
    // Steps at least one byte, so the loop ends even if the length comes back as 0.
    pos += std::max<std::size_t>(1, rt::GbkCharLength(path, pos));
  }
  // The rest is added even when empty: "A\" gives "A" and "".
  titles.emplace_back(path.substr(start));
  return titles;
}

std::string LastPathTitle(std::string_view path, std::string_view separator) {
  const std::vector<std::string> titles = PathTitles(path, separator);
  return titles.empty() ? std::string() : titles.back();
}

}  // namespace tarvin
