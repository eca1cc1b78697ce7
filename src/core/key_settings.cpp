/*
 * Loads the installation's keys from an INI file, making that file on a first start. LoadKeyList
 * checks for existing data first, creates the file only if there is none, then reads it back
 * through ReadKeySettings, so a newly made file passes the same checks as an old one. Nothing is
 * cached here: each call reads the disk again.
 */
#include "core/key_settings.h"

#include "runtime/cipher/cipher.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace tarvin {
namespace {

constexpr std::string_view kSection = "keys";
constexpr std::string_view kKeyTextEntry = "KeyText";
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kPasswordBytes = 24;
constexpr std::string_view kOperatorsSection = "operators";
constexpr std::string_view kDefaultPasswordEntry = "DefaultPassword";

// Entries count from 0, so the first item is Item0; writer and reader both build the name here and
// so stay in step.
std::string ItemEntry(std::size_t item) { return "Item" + std::to_string(item); }

// Random keys as printable text, so they pass through INI files and the table engine unchanged.
std::string RandomText(std::size_t bytes) { return rt::ToHex(rt::RandomBytes(bytes)); }

// Made exclusively: of processes starting together exactly one creates the file and every
// other reads that one, so no process runs with keys that are on no disk.
rt::NewFileResult CreateKeySettings(const std::string& path) {
  // The hex text itself, 64 characters for 32 bytes, is the cipher key; it is not turned back into
  // bytes.
  const std::string key_text = RandomText(kKeyBytes);
  std::string content;
  auto line = [&content](std::string_view a, std::string_view b, std::string_view c) {
    content.append(a).append(b).append(c).append("\r\n");
  };
  line("[", kSection, "]");
  line(kKeyTextEntry, "=", key_text);
  for (std::size_t item = 0; item < kKeyListSize; ++item)
    line(ItemEntry(item), "=", rt::ToHex(rt::EncipherData(RandomText(kPasswordBytes), key_text)));
  line("[", kOperatorsSection, "]");
  line(kDefaultPasswordEntry, "=", kDefaultOperatorPassword);
  return rt::CreateNewFile(path, content, true);
}

// A missing entry and one that is not valid hex both give false.
bool ReadHexEntry(const std::string& path, std::string_view entry, std::string& bytes) {
  const std::string hex = rt::ReadIniItem(path, kSection, entry);
  return !hex.empty() && rt::FromHex(hex, bytes);
}

// Expects key_list to have kKeyListSize items already. On false, key_list and key_text may be
// partly filled, and the caller clears them.
bool ReadKeySettings(const std::string& path, KeyList& key_list, std::string& key_text) {
  key_text = rt::ReadIniItem(path, kSection, kKeyTextEntry);
  if (key_text.empty()) return false;
  for (std::size_t item = 0; item < kKeyListSize; ++item) {
    std::string plain;
    // The items are handed out still enciphered. Deciphering only tests that each one fits
    // key_text, and the plain text is dropped.
    if (!ReadHexEntry(path, ItemEntry(item), key_list[item]) ||
        !rt::DecipherData(key_list[item], key_text, plain))
      return false;
  }
  return true;
}

}  // namespace

bool LoadKeyList(std::string_view program_folder, KeyList& key_list, std::string& key_text) {
  const std::string path = rt::JoinPath(program_folder, kKeySettingsFileName);
  key_list.assign(kKeyListSize, std::string());
  key_text.clear();
  // Must come before the creation below, which would otherwise put new keys beside old data.
  if (KeysMissingBesideData(program_folder)) return false;
  // Only kFailed stops here; if another process made the file first, its keys are read below.
  if (!rt::FileExists(path) && CreateKeySettings(path) == rt::NewFileResult::kFailed) return false;
  if (ReadKeySettings(path, key_list, key_text)) {
    // An older key file gets the setting; a failed write only leaves the default in force.
    if (rt::ReadIniItem(path, kOperatorsSection, kDefaultPasswordEntry).empty())
      rt::WriteIniItem(path, kOperatorsSection, kDefaultPasswordEntry, kDefaultOperatorPassword);
    return true;
  }
  key_list.assign(kKeyListSize, std::string());
  key_text.clear();
  return false;
}

bool KeysMissingBesideData(std::string_view program_folder) {
  if (rt::FileExists(rt::JoinPath(program_folder, kKeySettingsFileName))) return false;
  // Either file alone is enough to count as data.
  for (const char* data_file : {"tzrb\\pswd.edb", "spk\\spkc.edb"})
    if (rt::FileExists(rt::JoinPath(program_folder, data_file))) return true;
  return false;
}

std::string DefaultOperatorPassword(std::string_view program_folder) {
  const std::string path = rt::JoinPath(program_folder, kKeySettingsFileName);
  return rt::ReadIniItem(path, kOperatorsSection, kDefaultPasswordEntry, kDefaultOperatorPassword);
}

}  // namespace tarvin
