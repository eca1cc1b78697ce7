// The voucher windows' looks from their table, for the windows whose tables are not with their own
// tests (the voucher window's and 科目汇总表's are): each window is opened as the voucher window
// opens it, and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/vouchers/voucher_print_windows.h"
#include "support/look_table.h"
#include "voucher_window_fixture.h"

namespace vouchers_test {
namespace {

using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class VoucherLookSweep : public VoucherWindowFixture {};

// 纸宽 and 纸高 take typing on white for a custom paper only; a named paper's sizes are read-only
// on light grey.
TEST_F(VoucherLookSweep, ThePrintSettingsPaperSizeBoxesAreGreyForANamedPaperAndWhiteForACustomOne) {
  tarvin::VoucherPrintSettingsWindow window(accounting_ui, module);
  ASSERT_TRUE(window.Create());
  const auto boxes = [](std::int64_t back) {
    return std::vector<LookRow>{{Part::kControl, "纸宽", Look::kBackground, back},
                                {Part::kControl, "纸高", Look::kBackground, back}};
  };
  const struct {
    const char* paper;
    std::int64_t back;
  } papers[] = {{"A4", 0xECECEC}, {"自定义", 0xFFFFFF}, {"A5", 0xECECEC}};
  for (const auto& paper : papers) {
    SCOPED_TRACE(paper.paper);
    window.纸张.SetText(paper.paper);
    window.OnVoucherPaperChosen();
    look_table::ExpectNoDifferences(look_table::LookDifferences(window.form.Handle(), boxes(paper.back)));
  }
}

}  // namespace
}  // namespace vouchers_test
