#include "accounting/chart/voucher_line.h"

#include <gtest/gtest.h>

#include "accounting/chart/accounting_tables.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace {

TEST(VoucherLineTest, LinesGoInFieldOrderAndNumbersCountPerYearAndMonth) {
  testing_support::TempFolder folder;
  const std::string path = rt::JoinPath(folder.path(), "pz.edb");
  ASSERT_TRUE(rt::CreateTable(path, tarvin::VoucherLineFields()));
  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(path, ""));
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3), 1);  // an empty table
  tarvin::VoucherLineRecord line;
  line.年 = 2024;
  line.月 = 3;
  line.日 = 7;
  line.号 = 4;
  line.行次 = 1;
  line.摘要 = "储值卡充值";
  line.总账科目 = line.核算科目 = "现金";
  line.借方金额 = 50;
  line.方向 = "真";
  line.制单 = "张会计";
  line.单据编号 = "CZ8000012437t1";
  ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, line));
  EXPECT_EQ(vouchers.ReadText("颜色"), "假");
  EXPECT_EQ(vouchers.ReadText("核算科目"), "现金");
  EXPECT_EQ(vouchers.ReadText("单据编号"), "CZ8000012437t1");
  EXPECT_FALSE(vouchers.ReadLogical("系统生成"));
  // Another year's March and an opening line (号 0) count for nothing.
  line.年 = 2023;
  line.号 = 9;
  ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, line));
  line.年 = 2024;
  line.月 = 4;
  line.号 = 0;
  ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, line));
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 3), 5);
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2023, 3), 10);
  EXPECT_EQ(tarvin::NextVoucherNumber(vouchers, 2024, 4), 1);
}

}  // namespace
