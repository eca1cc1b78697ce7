#pragma once
// The finance window opened as 营业结算 opens it, on the fixture's shop, with the finance instance
// of the UI library started; message boxes are answered by the script and noted as text and icon.
#include <memory>

#include "finance_docs/finance_doc_window.h"
#include "finance_docs/finance_docs_entry.h"
#include "finance_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/instances/ui_instances.h"

namespace finance_test {

struct Box {
  std::string text;
  int icon = 0;
  friend bool operator==(const Box&, const Box&) = default;
};
inline void PrintTo(const Box& box, std::ostream* out) { *out << box.text << " (icon " << box.icon << ")"; }

class FinanceWindowFixture : public FinanceFixture {
 protected:
  FinanceWindowFixture() {
    finance_ui.Start();
    module.SetUi(&finance_ui);
  }
  ~FinanceWindowFixture() override { module.CloseWindow(); }

  // Opens the window afresh, as after the user closed it; `boxes` boxes of its load are answered.
  tarvin::FinanceDocWindow& Open(tarvin::FinanceDocMode mode = tarvin::FinanceDocMode::kBusiness,
                                 int boxes = 0) {
    module.CloseWindow();
    for (int i = 0; i < boxes; ++i) AnswerBox();
    module.OpenFinanceDocuments(mode);
    EXPECT_NE(module.Window(), nullptr);
    return *module.Window();
  }
  void AnswerBox() { script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk); }
  std::vector<Box> Boxes() const {
    std::vector<Box> boxes;
    for (const rt::ModalLoop& loop : script.Seen()) boxes.push_back({loop.text, loop.icon});
    return boxes;
  }
  // Chooses the type as the user does: the item of the type box.
  void ChooseType(tarvin::FinanceDocWindow& w, int index) {
    w.单据类型选择框.SetListIndex(index);
    w.SelectFinanceDocType(index);
  }

  tarvin::ui::FinanceDocumentsUi finance_ui;
  tarvin::FinanceDocumentsModule module{context};
};

}  // namespace finance_test
