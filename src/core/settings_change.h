#pragma once
// What a settings page saves: its items gathered, then written to one settings file as one change,
// so the file holds all of them or none, and a refusal keeps the writer's reason for the page to
// show. Every page that saves several items goes through it.
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_file.h"

namespace tarvin {

class SettingsChange {
 public:
  // A plain INI file through the run time's INI commands (zovo.ini, cspz.ini and the like): every
  // value is written, empty ones too.
  static SettingsChange Plain(std::string path);
  // An enciphered settings file (tzrb.ini) through WriteIniValues with the settings password, which
  // must outlive this object. An empty or blank value is left out: the file keeps what it had.
  static SettingsChange Enciphered(std::string path, std::string_view password);

  // Adds an item; nothing is written yet. A key set twice takes its last value.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Writes every item in one replace of the file. False, the file as it was, when an item cannot be
  // stored or the file cannot be written; Reason() then says why.
  bool Commit();
  // The writer's reason for the last failed Commit (never empty after one).
  const std::string& Reason() const { return reason_; }

 private:
  SettingsChange(std::string path, std::string_view password, bool enciphered)
      : path_(std::move(path)), password_(password), enciphered_(enciphered) {}

  std::string path_;
  std::string_view password_;
  bool enciphered_ = false;
  std::vector<SettingsItem> items_;
  std::string reason_;
};

}  // namespace tarvin
