#pragma once
// The main settings file's shipped defaults (tzrb.ini): the value each document setting has when
// its key is missing, written at first run so a fresh install proposes numbers, executes purchases
// and shows its column headings. A file that cannot be read still gives every read empty.
#include <span>
#include <string_view>

namespace tarvin {

struct SettingDefault {
  std::string_view section;
  std::string_view key;
  std::string_view value;
};

// Every key of the main settings file with a stated default.
std::span<const SettingDefault> MainSettingsDefaults();

// Writes each default whose key the file lacks, leaving every key already there as it is. False
// when a key could not be written.
bool WriteMissingMainSettings(std::string_view file, std::string_view password);

}  // namespace tarvin
