/*
 * Opens the report editor on test books and plays the user for the message boxes it raises. A test
 * calls Answer before the action that brings up a box; the scripted step then adds the box's text
 * to said and dismisses it. What the script reports through its callback collects in surprises,
 * which tests expect to stay empty.
 */
#pragma once
// The report editor on a unit's books, with its library's message boxes answered and noted.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounting/reports/books_fixture.h"
#include "accounting/reports/windows/report_editor_window.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/core/ui_message_box.h"

namespace reports_test {

using tarvin::ReportEditorWindow;

class EditorFixture : public reports_test::BooksFixture {
 protected:
  // Runs before a derived fixture's constructor body, which may therefore call Open.
  EditorFixture() { accounting_ui.Start(); }

  std::unique_ptr<ReportEditorWindow> Open() {
    auto window = std::make_unique<ReportEditorWindow>(accounting_ui, module);
    EXPECT_TRUE(window->Create());
    return window;
  }
  // Answers the next box of the library with 确认, noting its text; with `close` the box is
  // closed instead.
  void Answer(bool close = false) {
    script.Expect(rt::ModalKind::kMessageLoop, [this, close](const rt::ModalLoop&) -> std::optional<int> {
      tarvin::ui::MessageBoxState& box = *accounting_ui.Ui().message_boxes.back();
      said.push_back(box.label.SetText());
      if (close) {
        rt::test::KeyPress(box.window, rt::VK_ESCAPE);
        return std::nullopt;
      }
      // Clicks the middle of the first button.
      const rt::RectF r = box.buttons[0]->GetRect();
      rt::test::Mouse(box.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                      static_cast<int>(r.y + r.height / 2));
      return std::nullopt;
    });
  }
  static std::vector<std::string> Names(ReportEditorWindow& w) {
    std::vector<std::string> names;
    // Rows count from 1 up to and including RowCount here, while Column below starts at row 0 and
    // so returns the heading too.
    for (int row = 1; row <= w.报表标题.RowCount(); ++row) names.push_back(w.报表标题.CellText(row, 1));
    return names;
  }
  static std::vector<std::string> Column(rt::GridHandle grid, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < rt::GridRowCount(grid); ++row)
      texts.push_back(rt::GridCellText(grid, row, column));
    return texts;
  }
  std::string GridFile(const std::string& name) {
    return rt::JoinPath(module.ProgramArea("grf"), name + ".egd");
  }

  tarvin::ui::AccountingUi accounting_ui;
  std::vector<std::string> surprises;
  std::vector<std::string> said;
  // Declared after surprises, so the callback's target outlives the script.
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

}  // namespace reports_test
