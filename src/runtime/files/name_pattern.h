#pragma once
// File-name patterns as the Windows file functions read them, not as a shell glob: "*" is any run
// of characters, dots included; "?" is one character, or none at the end of the name or before
// its dot; "*" before a dot stops at the name's last dot, and a "." that only wildcards follow
// also matches the end of the name, so "*.*"
// takes every name and "*.?" every name whose extension is empty or one character long. Letters
// compare ignoring ASCII case; a GBK double-byte character is one character.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

bool WindowsNameMatches(std::string_view name, std::string_view pattern);
// The files (not folders) of the folder (GBK path text) whose names match, in listing order.
std::vector<std::string> MatchingFiles(std::string_view folder, std::string_view pattern);

}  // namespace rt
