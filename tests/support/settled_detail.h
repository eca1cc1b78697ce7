#pragma once
// A detail account whose voucher lines net to 0: a party paid up or a warehouse emptied, its lines
// kept in the books as history once the record goes. Needs the accounting chart library.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "accounting/chart/voucher_line.h"
#include "runtime/table/table.h"

namespace testing_support {

// Two posted lines of `account`\`detail` in pz.edb at `vouchers`, as the posting writer appends
// them: `amount` in on the debit side, then out on the credit side.
inline void BookSettledDetail(const std::string& vouchers, std::string_view password,
                              const std::string& account, const std::string& detail, double amount) {
  rt::TableFile lines;
  ASSERT_TRUE(lines.Open(vouchers, password)) << vouchers;
  for (int day : {1, 2}) {
    tarvin::VoucherLineRecord line;
    line.年 = 2025;
    line.月 = 3;
    line.日 = day;
    line.号 = day;
    line.摘要 = day == 1 ? "入账" : "结清";
    line.总账科目 = line.核算科目 = account;
    line.明细科目 = detail;
    (day == 1 ? line.借方金额 : line.贷方金额) = amount;
    line.方向 = "真";
    ASSERT_TRUE(tarvin::WriteVoucherLine(lines, line));
  }
}

}  // namespace testing_support
