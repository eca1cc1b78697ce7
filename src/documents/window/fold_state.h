#pragma once
// A side panel's fold state in <run dir>\cspz.ini [收拉]: "1" (the default when the key is missing)
// shown, anything else folded. The document window keeps its panel under 营业, line entry its goods
// panel under 明细. A window's layout reads the state on every resize; a click saves it.
#include <optional>
#include <string>
#include <string_view>

namespace tarvin {

class PanelFoldState {
 public:
  explicit PanelFoldState(std::string_view key) : key_(key) {}

  // The state the panel takes: the one a failed save left on screen, else the file's.
  bool Shown(std::string_view cspz) const;
  // Writes "1" or "0". False, with the writer's reason in rt::IniLastError(), when the file cannot
  // take it: the window keeps the state it shows (Shown gives it) until a later save succeeds,
  // so a resize does not undo the click the file could not record.
  bool Save(std::string_view cspz, bool shown);

 private:
  std::string key_;
  std::optional<bool> unsaved_;
};

}  // namespace tarvin
