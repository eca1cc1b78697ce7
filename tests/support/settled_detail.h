#pragma once
// A detail account whose voucher lines net to 0: a party paid up or a warehouse emptied, its lines
// kept in the books as history once the record goes. Needs the accounting chart and voucher
// libraries.
#include <gtest/gtest.h>

#include <string>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/voucher_writers.h"
#include "runtime/table/table.h"

namespace testing_support {

// Two vouchers of `account`\`detail` saved through the voucher window's writer under the next free
// numbers of March 2025, each against 现金: `amount` in on the debit side on the 1st, out on the
// credit side on the 2nd.
inline void BookSettledDetail(const tarvin::AccountingModule& books, const std::string& account,
                              const std::string& detail, double amount) {
  int number = 0;
  {
    rt::TableFile lines;
    ASSERT_TRUE(books.OpenAccountingTable(books.VoucherTablePath(), lines));
    number = tarvin::NextVoucherNumber(lines, 2025, 3);
  }
  accounting_test::WindowVouchers vouchers(books, "现金", "真");
  vouchers.Line({2025, 3, number}, 1, account, detail, amount, 0, "真", "入账");
  vouchers.Line({2025, 3, number + 1}, 2, account, detail, 0, amount, "真", "结清");
}

}  // namespace testing_support
