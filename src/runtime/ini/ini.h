#pragma once
// The run time's plain INI commands, for zovo.ini, bl.ini, cspz.ini, updata.ini and the like.
// Section and key names match ignoring ASCII letter case; blanks around keys and values are
// dropped. Files are GBK; LF and CR LF line ends are both read, and a write keeps the file's own
// line ends, every other line and their order, and replaces the file atomically.
// A bare file name (no "\" or "/") is looked up in the system folder.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// `fallback` when the file, the section or the key is missing.
std::string ReadIniItem(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback = "");
// Creates the file, the section and the key as needed. False when the file cannot be written or
// the section or key name is empty.
bool WriteIniItem(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value);

// Names of the sections of a file, and of the keys of one section, in file order.
std::vector<std::string> ReadIniSections(std::string_view file);
std::vector<std::string> ReadIniKeys(std::string_view file, std::string_view section);

// The path a bare settings-file name stands for.
std::string ResolveSettingsPath(std::string_view file);

}  // namespace rt
