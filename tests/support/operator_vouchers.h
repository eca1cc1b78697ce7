#pragma once
// A voucher an operator made by hand, as the voucher window saves it. Header only, for test programs
// that link the voucher library.
#include <string>
#include <vector>

#include "accounting/vouchers/voucher_changes.h"

namespace testing_support {

// A voucher of 5 from 银行存款 into 现金 on day 1 of its month in the module's unit, saved as the
// voucher window saves one made by `maker` (制单 the operator logged in there).
inline bool SaveHandMadeVoucher(const tarvin::AccountingModule& books, const tarvin::VoucherKey& key,
                                const std::string& maker) {
  std::vector<tarvin::VoucherLineRecord> rows(2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].日 = 1;
    rows[i].行次 = static_cast<int>(i) + 1;
    rows[i].颜色 = "假";
    rows[i].摘要 = "备用金";
    rows[i].总账科目 = rows[i].核算科目 = i == 0 ? "现金" : "银行存款";
    rows[i].借方金额 = i == 0 ? 5 : 0;
    rows[i].贷方金额 = i == 0 ? 0 : 5;
    rows[i].方向 = "真";
    rows[i].制单 = maker;
  }
  tarvin::VoucherPaths paths(books);
  return tarvin::WriteVoucher(books, paths, {key, rows}, std::nullopt).ok;
}

}  // namespace testing_support
