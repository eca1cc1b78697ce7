#pragma once
// Answers a custom-drawn message box of a UI library instance in a test script as a user would:
// the box's text and the icon it sounded are noted, and the button of the wanted answer is clicked
// (Esc when the box has none). Header only: the tests that use it link the UI library.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/win/modal_loop.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/core/ui_message_box.h"

namespace testing_support {

// What the boxes said and sounded, in order. `beeps_seen` starts at the beeps earlier tests of
// the process made, which are not this test's.
struct BoxLog {
  std::vector<std::string>& texts;
  std::vector<int>& icons;
  std::size_t& beeps_seen;
};

// The next loop of `script` is a box of `ui`, answered with `answer`, noted in `log`.
inline void ExpectLibraryBox(rt::test::ModalScript& script, tarvin::ui::UiLibraryInstance& ui, int answer,
                             BoxLog log) {
  script.Expect(
      rt::ModalKind::kMessageLoop, [&ui, answer, log](const rt::ModalLoop& loop) -> std::optional<int> {
        tarvin::ui::MessageBoxState* box = ui.message_boxes.empty() ? nullptr : ui.message_boxes.back().get();
        log.texts.push_back(box == nullptr ? "<no box>" : box->label.SetText());
        // A box with an icon beeps with its type as it opens.
        const std::vector<rt::UINT>& beeps = rt::BeepsForTest();
        log.icons.push_back(beeps.size() > log.beeps_seen ? static_cast<int>(beeps.back()) : 0);
        log.beeps_seen = beeps.size();
        if (box != nullptr) {
          for (const auto& button : box->buttons) {
            if (!button || button->Tag() != std::to_string(answer)) continue;
            rt::test::Mouse(loop.window, rt::test::MouseAction::kClick, button->Left() + button->Width() / 2,
                            button->Top() + button->Height() / 2);
            return std::nullopt;
          }
        }
        rt::test::KeyPress(loop.window, rt::VK_ESCAPE);
        return std::nullopt;
      });
}

}  // namespace testing_support
