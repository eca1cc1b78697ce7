#pragma once
// Inside runtime/files: the reason of a failed write, kept for FileLastError().
#include <string_view>

namespace rt {

// "无法写入文件：<path>（<reason of errno `error`>）".
void SetWriteError(std::string_view path, int error);

}  // namespace rt
