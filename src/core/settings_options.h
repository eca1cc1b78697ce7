#pragma once
// Saved is applied: every option a settings window saves is declared beside its window, with the
// control that holds it, the button that saves it and what reads it. The settings-options sweep
// (tests/shell/settings_options_sweep_test.cpp) presses every save of the window and fails on a
// key it writes that no declaration names; then it saves each declared option through its
// control with another value and runs its reader, failing on an option that changes nothing. An
// option no behaviour reads is not offered.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

struct SettingsOption {
  // The window's title: "综合设置"; a window several others open is named with its opener first:
  // "公司客户 打印设置".
  std::string window;
  // The settings file below the program folder, as its writer names it ("tzrb.ini").
  std::string file;
  std::string section;
  std::string key;
  // The control that holds it and the button that saves it, by their names in the window.
  std::string control;
  std::string save;
  // The value the sweep gives the control: the index of a combo box's item to choose ("1"), the
  // items of a tick list to tick or untick ("0,2"), a cell of a grid's first row (its column, "="
  // and the text typed), a box's text; a check box is clicked and a radio button chosen.
  std::string value;
  // What reads it, as the sweep names the behaviour it runs: "商品单据 仓储单据的执行".
  std::string reader;
  // Another control of the same save given its value first, where the option only shows beside
  // it ("小票纸张=3": the custom paper's width): "control=value", empty when none.
  std::string given = {};
};

class SettingsOptionRegistry {
 public:
  void Declare(SettingsOption option) { options_.push_back(std::move(option)); }
  const std::vector<SettingsOption>& Options() const { return options_; }
  // The declaration of a key the window writes; none when it has none.
  const SettingsOption* Find(std::string_view window, std::string_view section, std::string_view key) const;

 private:
  std::vector<SettingsOption> options_;
};

}  // namespace tarvin
