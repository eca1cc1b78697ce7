#pragma once
// The personnel folder of personnel_fixture.h with the personnel instance started; every box of the
// instance is answered through the script and its text kept.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "personnel/personnel_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/ini/ini.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace personnel_test {

class SettingWindowsFixture : public PersonnelTreeFixture {
 protected:
  SettingWindowsFixture() { personnel_ui.Start(); }

  // The next personnel box: its text and icon are kept, and it is answered.
  void AnswerBox(int answer = tarvin::ui::kAnswerConfirm) {
    script.Expect(rt::ModalKind::kMessageLoop, [this, answer](const rt::ModalLoop&) -> std::optional<int> {
      tarvin::ui::MessageBoxState& box = *personnel_ui.Ui().message_boxes.back();
      boxes.push_back(box.label.SetText());
      rt::DestroyWindow(box.window);
      return answer;
    });
  }
  void AnswerBoxes(int count) {
    for (int k = 0; k < count; ++k) AnswerBox();
  }

  // What the last box said; empty when none showed.
  std::string LastBox() const { return boxes.empty() ? std::string() : boxes.back(); }

  std::string Setting(std::string_view section, std::string_view key) const {
    return rt::ReadIniItem(module.SettingsFile(), section, key, "<missing>");
  }

  tarvin::ui::PersonnelUi personnel_ui;
  std::vector<std::string> boxes;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

}  // namespace personnel_test
