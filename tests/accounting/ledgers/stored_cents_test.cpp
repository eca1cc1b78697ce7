// Amounts an older build stored below the cent (33.333 typed into the voucher window before it
// refused a third decimal) read as their cents in every reader of the books, so the ledger's lines,
// its month close, the next month's 上月结转, the trial balances and the year-end rows agree.
#include <gtest/gtest.h>

#include "accounting/ledgers/auxiliary_books.h"
#include "accounting/ledgers/ledger_books.h"
#include "accounting/ledgers/year_end.h"
#include "ledger_fixture.h"
#include "runtime/text/number_text.h"
#include "support/table_texts.h"

namespace ledgers_test {
namespace {

class StoredCents : public LedgerFixture {
 protected:
  // March: 管理费用 33.333 + 33.333 + 33.334 paid from the bank's 100, one voucher as the older
  // build stored it (the window now refuses a third decimal), written through the engine.
  StoredCents() {
    int row = 0;
    for (const double amount : {33.333, 33.333, 33.334})
      StoredLine(2025, 3, 10, 1, "管理费用", "", amount, 0, "真", ++row);
    StoredLine(2025, 3, 10, 1, "银行存款", "", 0, 100, "真", ++row);
  }

  const tarvin::TrialBalanceRow* Row(const tarvin::TrialBalanceSide& side, const std::string& account) {
    for (const tarvin::TrialBalanceRow& row : side.rows)
      if (row.account == account) return &row;
    return nullptr;
  }
};

TEST_F(StoredCents, TheLedgerItsCloseTheNextMonthAndTheTrialBalancesAgree) {
  using tarvin::LedgerSource;
  const tarvin::LedgerAccount expenses{"管理费用", "", "真"};
  const tarvin::LedgerBook march =
      tarvin::ReadLedgerBook(module, LedgerSource::kVoucherLines, {"2025", "3", "3"}, expenses);
  ASSERT_TRUE(march.lines && march.opening);
  ASSERT_EQ(march.lines->size(), 3u);
  double close = 0;
  for (std::size_t i = 0; i < march.lines->size(); ++i) {
    EXPECT_EQ((*march.lines)[i][5], "33.33") << i;
    close += rt::TextToNumber((*march.lines)[i][5]);
  }
  EXPECT_DOUBLE_EQ(close, 99.99);

  // April's 上月结转, read by the pass and by the routine apart.
  const tarvin::LedgerBook april =
      tarvin::ReadLedgerBook(module, LedgerSource::kVoucherLines, {"2025", "4", "4"}, expenses);
  ASSERT_TRUE(april.opening);
  EXPECT_EQ(april.opening->debit, 99.99);
  EXPECT_EQ(april.opening->balance, 99.99);
  const auto opening =
      tarvin::ComputeOpeningSums(module, LedgerSource::kVoucherLines, {"2025", "4", "4"}, expenses);
  ASSERT_TRUE(opening);
  EXPECT_EQ(opening->debit, 99.99);

  for (const tarvin::TrialBalanceKind kind :
       {tarvin::TrialBalanceKind::kMonth, tarvin::TrialBalanceKind::kYear,
        tarvin::TrialBalanceKind::kYearToDate}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const auto balance = tarvin::ComputeTrialBalance(module, kind, 2025, 3);
    ASSERT_TRUE(balance);
    const tarvin::TrialBalanceRow* row = Row(balance->asset, "管理费用");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->debit, 99.99);
    EXPECT_EQ(row->balance, 99.99);
    EXPECT_EQ(balance->asset.total.debit, 99.99);
    EXPECT_EQ(balance->asset.total.credit, 100);
  }
}

TEST_F(StoredCents, TheYearEndRowsCarryTheCentsTheLedgerShows) {
  ASSERT_EQ(tarvin::CarryForwardBalances(module, 2025, 3).outcome, tarvin::YearEndResult::Outcome::kDone);
  const auto rows = testing_support::ReadTableTexts(Table("bb.edb"), password);
  bool found = false;
  for (const std::vector<std::string>& row : rows) {
    // 年, 月, 总账科目, 借方金额, 贷方金额, 余额, 方向
    if (row.size() < 7 || row[2] != "管理费用") continue;
    found = true;
    EXPECT_EQ(row[0], "2025");
    EXPECT_EQ(row[1], "3");
    EXPECT_EQ(row[3], "99.99");
    EXPECT_EQ(row[5], "99.99");
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace ledgers_test
