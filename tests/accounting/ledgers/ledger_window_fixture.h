#pragma once
// The ledger windows on the fixture's unit: the clock on 20 March 2024, the accounting instance of
// the UI library started, and message boxes answered by the script: the instance's boxes noted by
// text, the run time's standard boxes seen by the script.
#include <memory>
#include <optional>

#include "ledger_fixture.h"
#include "runtime/print/page_model.h"
#include "runtime/report/page_texts.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace ledgers_test {

class LedgerWindowFixture : public LedgerFixture {
 protected:
  LedgerWindowFixture() {
    clock = rt::DateTime::FromParts(2024, 3, 20, 10, 0);
    rt::SetClockForTest(clock);
    accounting_ui.Start();
  }
  ~LedgerWindowFixture() override { rt::SetClockForTest(std::nullopt); }

  template <typename W>
  std::unique_ptr<W> Open() {
    auto window = std::make_unique<W>(accounting_ui, module);
    EXPECT_TRUE(window->Create());
    return window;
  }
  // Answers the next `boxes` boxes of the instance, noting what each said.
  void Answer(int boxes) {
    for (int i = 0; i < boxes; ++i) {
      script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop&) -> std::optional<int> {
        tarvin::ui::MessageBoxState& box = *accounting_ui.Ui().message_boxes.back();
        texts_.push_back(box.label.SetText());
        rt::PostMessageA(box.window, rt::WM_CLOSE, 0, 0);
        return std::nullopt;
      });
    }
  }
  const std::vector<std::string>& BoxTexts() const { return texts_; }

  // The texts of the rows that begin with `first` on the page, in order.
  static std::vector<std::vector<std::string>> RowsStartingWith(const rt::print::Page& page,
                                                                const std::string& first) {
    std::vector<std::vector<std::string>> rows;
    for (const rt::print::TextItem* text : report_test::TextsOf(page))
      if (text->text == first) rows.push_back(report_test::RowOf(page, *text));
    return rows;
  }

  tarvin::ui::AccountingUi accounting_ui;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};

 private:
  std::vector<std::string> texts_;
};

}  // namespace ledgers_test
