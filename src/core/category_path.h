#pragma once
// Category and class paths: the titles from the top of a tree down to an item, joined by "\"
// (categories, the goods record's 分类) or "/" (colour and size classes, spcm.edb's 一). The one
// category test of the system lives here: every goods window and document line entry asks it.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_select.h"

namespace tarvin {

inline constexpr std::string_view kCategorySeparator = "\\";
inline constexpr std::string_view kClassSeparator = "/";
// The longest category path kept whole: a stored document line's 大类名称 holds its goods' path,
// by which statistics find it under every category above it, so no category gets a longer one.
inline constexpr int kCategoryPathLength = 120;

// Whether an item filed under `category` lies in the category (or class) of `path`: it is that
// path, or begins with the path followed by the separator. A sibling whose title merely begins
// with the last title (服装\男士服装2 under 服装\男士服装) is not in it. An empty path holds every
// item. Texts compare as GBK bytes.
bool IsInCategory(std::string_view category, std::string_view path,
                  std::string_view separator = kCategorySeparator);

// Adds the same test as an engine filter term on the field (AND-ed with the filter's others), so
// large tables are narrowed inside the engine with bound parameters.
rt::TableFilter& AddCategoryTerm(rt::TableFilter& filter, rt::FieldRef field, std::string_view path,
                                 std::string_view separator = kCategorySeparator);

// The titles of a path. Separators are found between characters only: a GBK character whose trail
// byte is 0x5C ("\") stays whole. An empty path has no titles.
std::vector<std::string> PathTitles(std::string_view path, std::string_view separator = kCategorySeparator);
// The last title of a path (the whole text when it has no separator).
std::string LastPathTitle(std::string_view path, std::string_view separator = kCategorySeparator);

}  // namespace tarvin
