#pragma once
// The roster window over the personnel fixture's program folder, with the personnel instance of
// the UI library started and the clock on 15 May 2024. Boxes are answered by the script and
// noted with their buttons.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "personnel/roster_query.h"
#include "personnel/roster_query_window.h"
#include "personnel/roster_window.h"
#include "personnel_fixture.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace personnel_test {

// One box as it showed: its text and its buttons' captions, left to right.
struct SeenBox {
  std::string text;
  std::vector<std::string> buttons;
  friend bool operator==(const SeenBox&, const SeenBox&) = default;
};

class RosterWindowFixture : public PersonnelFixture {
 protected:
  RosterWindowFixture() {
    rt::SetClockForTest(rt::DateTime::FromParts(2024, 5, 15, 9, 0));
    personnel_ui.Start();
    module.SetUi(&personnel_ui);
  }
  ~RosterWindowFixture() override {
    // The windows go before the instance they are drawn with.
    module.CloseRoster();
    rt::SetClockForTest(std::nullopt);
  }

  tarvin::RosterWindow& OpenRoster() {
    module.OpenPersonnelRecords();
    tarvin::RosterWindow* roster = module.Roster();
    EXPECT_NE(roster, nullptr);
    return *roster;
  }

  // The roster showing the query result of one text field's value (mode 2).
  void ShowQuery(tarvin::RosterWindow& roster, const std::string& field, const std::string& value) {
    tarvin::RosterQuery query;
    query.field = field;
    query.value = value;
    std::string description, error;
    ASSERT_TRUE(tarvin::RunRosterQuery(module.RosterPath(), roster.QueryResultTable(), Password(), query,
                                       description, error))
        << error;
    roster.SetQueryDescription(description);
    roster.SetMode(tarvin::RosterMode::kQueryResult);
    roster.RefreshRoster();
  }

  // The roster showing the query result of one text field's value, asked in its 查询 window.
  void QueryThroughWindow(tarvin::RosterWindow& roster, const std::string& field, const std::string& value) {
    roster.RosterCommand(6);
    tarvin::RosterQueryWindow* query = roster.Query();
    ASSERT_NE(query, nullptr);
    query->组合框1.SetListIndex(query->组合框1.FindItem(field));
    query->组合框3.SetText(value);
    query->QueryByText();
    ASSERT_EQ(roster.Mode(), tarvin::RosterMode::kQueryResult);
  }

  // Answers the next box with its 确认 button, or by closing it.
  void Answer(int boxes = 1, bool confirm = true) {
    for (int i = 0; i < boxes; ++i) {
      script.Expect(rt::ModalKind::kMessageLoop, [this, confirm](const rt::ModalLoop&) -> std::optional<int> {
        tarvin::ui::MessageBoxState& box = *personnel_ui.Ui().message_boxes.back();
        SeenBox seen{box.label.SetText(), {}};
        for (int slot = 2; slot >= 0; --slot)
          if (box.buttons[slot] && box.buttons[slot]->IsRegistered())
            seen.buttons.push_back(box.buttons[slot]->Text());
        boxes_.push_back(seen);
        if (!confirm) {
          rt::PostMessageA(box.window, rt::WM_CLOSE, 0, 0);
        } else {
          const auto& button = *std::find_if(box.buttons.begin(), box.buttons.end(), [](const auto& b) {
            return b && b->Tag() == std::to_string(tarvin::ui::kAnswerConfirm);
          });
          const rt::RectF r = button->GetRect();
          rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                          static_cast<int>(r.y + r.height / 2));
        }
        return std::nullopt;
      });
    }
  }
  const std::vector<SeenBox>& Boxes() const { return boxes_; }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const SeenBox& box : boxes_) texts.push_back(box.text);
    return texts;
  }

  tarvin::ui::PersonnelUi personnel_ui;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};

 private:
  std::vector<SeenBox> boxes_;
};

}  // namespace personnel_test
