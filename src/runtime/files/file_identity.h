#pragma once
// Which file a path names now: device and inode as text ("" when missing). A file renamed into
// place (a restore) shows a new identity even when its size and time match the old one.
#include <string>
#include <string_view>

namespace rt {

std::string FileIdentity(std::string_view path);

}  // namespace rt
