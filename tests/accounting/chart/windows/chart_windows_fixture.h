#pragma once
// The chart fixture with the accounting instance started and a script that confirms its boxes,
// noting their texts, and collects any loop no test expected.
#include <optional>
#include <string>
#include <vector>

#include "../chart_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace chart_test {

class ChartWindowsFixture : public ChartFixture {
 protected:
  ChartWindowsFixture() { accounting_ui.Start(); }

  // The next box of the accounting instance: its text is noted and it is confirmed.
  void AnswerBox() {
    script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop&) -> std::optional<int> {
      tarvin::ui::MessageBoxState& box = *accounting_ui.Ui().message_boxes.back();
      boxes.push_back(box.label.SetText());
      rt::DestroyWindow(box.window);
      return rt::kAnswerOk;
    });
  }
  const std::vector<std::string>& BoxTexts() const { return boxes; }

  tarvin::ui::AccountingUi accounting_ui;
  std::vector<std::string> boxes;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

}  // namespace chart_test
