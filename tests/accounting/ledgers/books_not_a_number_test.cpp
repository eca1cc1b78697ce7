// Voucher lines holding infinite amounts (another program's, or an older one's: the engine writes
// none) reach no book: the year-end refuses with the engine's reason instead of carrying them, or
// adding +inf and -inf up to nothing, and writes no balance.
#include <gtest/gtest.h>

#include <limits>

#include "accounting/ledgers/year_end.h"
#include "core/read_result.h"
#include "ledger_fixture.h"
#include "runtime/text/gbk.h"
#include "support/crafted_numbers.h"
#include "support/table_texts.h"

namespace ledgers_test {
namespace {

using BooksNotANumber = LedgerFixture;

TEST_F(BooksNotANumber, TheYearEndRefusesInfiniteAmountsNamingThemAndWritesNothing) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  Balance(2009, 12, "现金", 1000, 200);
  Line(2010, 1, 1, 1, "现金", "", 300, 0);
  Line(2010, 1, 1, 2, "现金", "", 100, 0);
  Line(2010, 1, 1, 3, "现金", "", 200, 0);
  testing_support::StoreNumberAsAnotherProgram(module.VoucherTablePath(), password, "借方金额", 2, kInf);
  testing_support::StoreNumberAsAnotherProgram(module.VoucherTablePath(), password, "借方金额", 3, -kInf);
  const auto balances = testing_support::ReadTableTexts(Table("bb.edb"), password);
  const auto details = testing_support::ReadTableTexts(Table("mxbb.edb"), password);

  const tarvin::YearEndResult result = tarvin::CarryForwardBalances(module, 2010, 1);
  EXPECT_EQ(result.outcome, tarvin::YearEndResult::Outcome::kFailed);
  // The voucher table is named with the engine's reason.
  EXPECT_EQ(result.message.rfind(std::string(tarvin::kYearEndFailed) + "无法读取 " +
                                     tarvin::ShownFileName(module.VoucherTablePath()) +
                                     "（“借方金额”不是有效的数字（第",
                                 0),
            0u)
      << rt::GbkToUtf8(result.message);
  EXPECT_EQ(testing_support::ReadTableTexts(Table("bb.edb"), password), balances);
  EXPECT_EQ(testing_support::ReadTableTexts(Table("mxbb.edb"), password), details);
}

}  // namespace
}  // namespace ledgers_test
