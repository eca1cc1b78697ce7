// A walk over the voucher window: every box a person types into declares the fields its text
// reaches, and takes no more than the narrowest of them holds.
#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "accounting/vouchers/voucher_print_windows.h"
#include "support/entry_walk.h"
#include "voucher_window_fixture.h"

namespace {

class VoucherEntriesTest : public vouchers_test::VoucherWindowFixture {
 protected:
  VoucherEntriesTest() { tarvin::RegisterAccountingTables(registry); }
  tarvin::TableSchemaRegistry registry;
};

TEST_F(VoucherEntriesTest, EveryBoxOfTheVoucherWindowTakesNoMoreThanItsFieldHolds) {
  const std::unique_ptr<vouchers_test::W> window = Open();
  entry_walk::ExpectEntriesDeclared(window->form.Handle(), "凭证", registry);
}

TEST_F(VoucherEntriesTest, ThePrintWindowsBoxesAreFiguresOrSettings) {
  tarvin::VoucherPrintSettingsWindow settings(accounting_ui, module);
  ASSERT_TRUE(settings.Create());
  entry_walk::ExpectEntriesDeclared(settings.form.Handle(), "打印设置", registry);
  tarvin::VoucherPrintWindow print(accounting_ui, module);
  ASSERT_TRUE(print.Create());
  entry_walk::ExpectEntriesDeclared(print.form.Handle(), "凭证打印", registry);
}

}  // namespace
