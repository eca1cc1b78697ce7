/*
 * Gathers items in memory and passes them in one call to the enciphered or the plain INI writer,
 * as the factory function chose.
 */
#include "core/settings_change.h"

#include "runtime/ini/ini.h"
#include "runtime/text/text.h"

namespace tarvin {

SettingsChange SettingsChange::Plain(std::string path) { return SettingsChange(std::move(path), {}, false); }

SettingsChange SettingsChange::Enciphered(std::string path, std::string_view password) {
  return SettingsChange(std::move(path), password, true);
}

void SettingsChange::Set(std::string_view section, std::string_view key, std::string_view value) {
  // WriteIniValues refuses the whole batch over one blank value, so blanks are dropped here.
  if (enciphered_ && rt::IsBlank(value)) return;
  items_.push_back({std::string(section), std::string(key), std::string(value)});
}

bool SettingsChange::Commit() {
  // items_ is kept after a commit, so a second call writes the same items again.
  reason_.clear();
  bool written = false;
  if (enciphered_) {
    written = WriteIniValues(path_, password_, items_, &reason_);
  } else {
    written = rt::WriteIniItems(path_, items_);
    if (!written) reason_ = rt::IniLastError();
  }
  if (!written && reason_.empty()) reason_ = "设置文件无法写入";
  return written;
}

}  // namespace tarvin
