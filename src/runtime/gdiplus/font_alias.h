#pragma once
// The one table of the font names the system asks for and the installed families that stand in
// for them. GDI+ fonts and printed pages both resolve names through it.
#include <string>
#include <string_view>

namespace rt {

// The installed family for `name` (宋体, 黑体, 微软雅黑, Tahoma, 仿宋, 楷体_GB2312, 楷体 through the
// table, any other name when a family of that name is installed; case-insensitive, and a name
// stored without its spaces finds the family with them), or an empty text when none is.
std::u16string ResolveFontFamily(std::u16string_view name);

}  // namespace rt
