// The details the program books by a fixed name are the chart's built-in details, which 科目设置
// neither renames nor deletes: every fixed detail of the posting rules, and the one a payroll set
// without its own account books. A posting rule added with a new fixed detail fails here until the
// detail is built in.
#include <gtest/gtest.h>

#include <string>

#include "accounting/chart/account_chart.h"
#include "accounting/chart_writers.h"
#include "accounting/ledgers/ledger_fixture.h"
#include "documents/posting/voucher_makers.h"
#include "payroll_month.h"

namespace {

TEST(BuiltInDetails, EveryFixedDetailOfThePostingRulesIsBuiltIn) {
  int fixed = 0;
  for (int type = 0; type <= 64; ++type) {
    for (const tarvin::VoucherLineRule& rule : tarvin::VoucherRulesOf(type)) {
      // {P} and {W} are a party's and a warehouse's names, which their own windows keep.
      if (rule.detail.empty() || rule.detail.find('{') != std::string_view::npos) continue;
      ++fixed;
      EXPECT_TRUE(tarvin::IsBuiltInDetail(rule.account, rule.detail))
          << type << " " << rule.account << "\\" << rule.detail;
    }
  }
  EXPECT_GT(fixed, 0);
}

class PayrollDetailTest : public ledgers_test::LedgerFixture {};

TEST_F(PayrollDetailTest, APayrollWithoutItsOwnAccountBooksABuiltInDetail) {
  accounting_test::AddAccount(module, "管理费用", "真", tarvin::kMultiColumnAccount);
  const tarvin::PayrollMonthSave payroll =
      books_test::PayrollMonth(module, program.path(), password, 2025, 400);
  ASSERT_EQ(tarvin::SavePayrollMonthRecord(payroll, password), tarvin::PayrollSaveOutcome::kSaved);
  rt::TableFile vouchers;
  ASSERT_TRUE(module.OpenAccountingTable(module.VoucherTablePath(), vouchers));
  int detailed = 0;
  for (bool more = vouchers.First(); more; more = vouchers.Next()) {
    if (vouchers.ReadText("明细科目").empty()) continue;
    ++detailed;
    EXPECT_TRUE(tarvin::IsBuiltInDetail(vouchers.ReadText("核算科目"), vouchers.ReadText("明细科目")))
        << vouchers.ReadText("核算科目") << "\\" << vouchers.ReadText("明细科目");
  }
  EXPECT_EQ(detailed, 1);
}

}  // namespace
