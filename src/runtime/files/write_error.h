#pragma once
// Inside runtime/files: the reason of a failed write, kept for FileLastError().
#include <string>
#include <string_view>

namespace rt {

// "无法写入文件：<path>（<reason of errno `error`>）".
void SetWriteError(std::string_view path, int error);
// "无法创建文件夹：<path>（<reason>）".
void SetFolderError(std::string_view path, std::string_view reason);
// The reason of errno `error` as the user reads it ("磁盘空间不足").
std::string OsErrorReason(int error);

}  // namespace rt
