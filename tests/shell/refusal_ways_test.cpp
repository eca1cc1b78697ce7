// Refusals outside the key holders' changes that say their way forward: each is met on a real
// first-run folder, its way forward is done through the routines the windows call, and the refused
// action then goes through.
#include <gtest/gtest.h>

#include <string>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/vouchers/voucher_changes.h"
#include "accounting/vouchers/voucher_fixture.h"
#include "runtime/text/clock.h"
#include "shop_day_fixture.h"

namespace {

class RefusalWays : public shell_test::ShopDayTest {};

// A first-level account a saved voucher books is refused with the system's text and its way
// forward; the voucher deleted as the voucher window deletes it, the account goes.
TEST_F(RefusalWays, AFirstLevelAccountAVoucherUsesGoesOnceTheVoucherIsDeleted) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const tarvin::AccountingModule module(Context());
  const tarvin::ChartOutcome added = tarvin::AddFirstLevelAccount(module, {"扫查费用", "真", "sc", "5901"});
  ASSERT_TRUE(added.done) << rt::GbkToUtf8(added.message);
  tarvin::VoucherPaths paths(module);
  const rt::DateTime today = rt::Today();
  const tarvin::VoucherKey key{today.Year(), today.Month(), 1};
  ASSERT_TRUE(tarvin::WriteVoucher(
                  module, paths,
                  {key, {vouchers_test::Plain(1, "扫查费用", 8, 0), vouchers_test::Plain(2, "现金", 0, 8)}},
                  std::nullopt)
                  .ok);

  const tarvin::ChartOutcome refused = tarvin::DeleteFirstLevelAccount(module, "扫查费用");
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message, "发现该科目已制作凭证且借贷方金额不为0，不能删除\n" +
                                 std::string(tarvin::kVoucherLinesWayForward));
  ASSERT_TRUE(tarvin::DeleteStoredVoucher(module, paths, key).ok);
  const tarvin::ChartOutcome deleted = tarvin::DeleteFirstLevelAccount(module, "扫查费用");
  EXPECT_TRUE(deleted.done) << rt::GbkToUtf8(deleted.message);
}

}  // namespace
