// The ledger windows' looks from their table: each window is opened as the accounting entry opens
// it, and each element's look on the live window is compared with its row. The auxiliary reports'
// table is with their own tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "accounting/ledgers/general_ledger_window.h"
#include "accounting/ledgers/multi_column_ledger_window.h"
#include "accounting/ledgers/multi_column_page_setup_window.h"
#include "accounting/ledgers/three_column_ledger_window.h"
#include "dialogs/page_setup_text.h"
#include "ledger_window_fixture.h"
#include "support/look_table.h"

namespace ledgers_test {
namespace {

using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class LedgerLookSweep : public LedgerWindowFixture {};

// An accounting window's title: 黑体, white at alpha 200.
std::vector<LookRow> TitleLooks(const std::string& title) {
  return {{Part::kLabel, title, Look::kTextColour, At(0xFFFFFF, 200)},
          look_table::FontName(Part::kLabel, title, "黑体")};
}

TEST_F(LedgerLookSweep, EveryLedgerElementLooksAsItsTableRowSays) {
  std::unique_ptr<tarvin::GeneralLedgerWindow> general;
  std::unique_ptr<tarvin::ThreeColumnLedgerWindow> three_column;
  std::unique_ptr<tarvin::MultiColumnLedgerWindow> multi_column;
  struct WindowLooks {
    const char* window;
    std::function<rt::HWND()> open;
    std::vector<LookRow> rows;
  };
  // The general ledger's account list draws in 黑体.
  std::vector<LookRow> general_rows = TitleLooks("    Tarvin软件总分类账");
  general_rows.push_back(look_table::FontName(Part::kList, "1", "黑体"));
  const WindowLooks windows[] = {
      {"总分类账",
       [&] {
         general = Open<tarvin::GeneralLedgerWindow>();
         return general->form.Handle();
       },
       general_rows},
      {"三栏明细账",
       [&] {
         three_column = Open<tarvin::ThreeColumnLedgerWindow>();
         return three_column->form.Handle();
       },
       TitleLooks("    Tarvin软件三栏明细账")},
      {"多栏明细账",
       [&] {
         multi_column = Open<tarvin::MultiColumnLedgerWindow>();
         return multi_column->form.Handle();
       },
       TitleLooks("    Tarvin软件多栏明细账")},
  };
  for (const WindowLooks& window : windows) {
    SCOPED_TRACE(window.window);
    const rt::HWND handle = window.open();
    ASSERT_NE(handle, 0);
    look_table::ExpectNoDifferences(look_table::LookDifferences(handle, window.rows));
  }
}

// 纸宽 and 纸高 take typing on white for a custom paper only; a named paper's sizes are read-only
// on light grey.
TEST_F(LedgerLookSweep, ThePaperSizeBoxesAreGreyForANamedPaperAndWhiteForACustomOne) {
  tarvin::MultiColumnPageSetupWindow window(accounting_ui, Table("zovo.ini"),
                                            std::string(tarvin::kMultiColumnPageSection),
                                            std::string(tarvin::kMultiColumnPageDefault));
  ASSERT_TRUE(window.Create());
  const auto choose = [&window](const std::string& paper) {
    int index = -1;
    for (int i = 0; i < window.纸张.Count(); ++i)
      if (window.纸张.ItemText(i) == paper) index = i;
    if (index < 0) index = window.纸张.AddItem(paper);
    window.纸张.SetListIndex(index);
    window.ChoosePaper();
  };
  const auto boxes = [](std::int64_t back) {
    return std::vector<LookRow>{{Part::kControl, "纸宽", Look::kBackground, back},
                                {Part::kControl, "纸高", Look::kBackground, back}};
  };
  const struct {
    std::string paper;
    std::int64_t back;
  } papers[] = {{"A4", 0xECECEC}, {std::string(tarvin::dialogs::kCustomPaper), 0xFFFFFF}, {"A5", 0xECECEC}};
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.paper);
    choose(paper.paper);
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.打印设置.Handle(), boxes(paper.back)));
  }
}

}  // namespace
}  // namespace ledgers_test
