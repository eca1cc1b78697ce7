#pragma once
// What a message keeps of a reason the files layer gives.
#include <string>
#include <string_view>

namespace tarvin {

// The cause in a reason the files layer gives after naming its file or folder by its machine path
// ("无法写入文件：<path>（<cause>）" gives the cause, "无法读取文件：<path>" none); any other reason whole.
// A message names the file itself, as ShownFileName does.
std::string FileCause(std::string_view said);

}  // namespace tarvin
