#pragma once
// The installation's keys: the KeyText and the four enciphered KeyList items live in the key
// settings file keys.ini of the program folder, never in the code, so every installation has its
// own. The file is made on first start with fresh random keys and is readable by its owner only.
// Nothing here logs, shows or puts a key in an error text.
#include <string>
#include <string_view>

#include "core/shared_context.h"

namespace tarvin {

inline constexpr std::string_view kKeySettingsFileName = "keys.ini";

// Fills the KeyList and the KeyText from the key settings file, creating the file first when it
// is missing from a folder without a data set. False, with four empty items and an empty KeyText,
// when the file cannot be made, is missing beside a data set or an existing one is damaged; such
// a file is never made or replaced, since the data its keys unlock would be lost.
bool LoadKeyList(std::string_view program_folder, KeyList& key_list, std::string& key_text);

// True when the key settings file is missing while the folder holds a data set (tzrb\pswd.edb or
// spk\spkc.edb): new keys would lock the shop out of its own data.
bool KeysMissingBesideData(std::string_view program_folder);

// The password first-run set-up gives the default administrator, a setting of the key file
// ([operators] DefaultPassword). LoadKeyList adds it, as "123", to a key file that lacks it,
// touching no other item; a file without it reads as "123" too. The first login with it must
// set a new one.
inline constexpr std::string_view kDefaultOperatorPassword = "123";
std::string DefaultOperatorPassword(std::string_view program_folder);

}  // namespace tarvin
