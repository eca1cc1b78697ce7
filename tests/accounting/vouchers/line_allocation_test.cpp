/*
 * Checks how an amount on a voucher line is split over the columns of a multi-column account. The
 * first tests call plain functions with tables of cases: the signed amount, the refusals, the
 * scheme total and the rounding of shares. The later ones use the voucher fixture's tables to
 * save, list and read back named percentage schemes, and to fill the working table from a stored
 * voucher. Amounts are compared exactly, so a result must equal the written decimal.
 */
#include "accounting/vouchers/line_allocation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/read_result.h"
#include "voucher_fixture.h"

namespace vouchers_test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(LineAllocation, TheAmountIsPositiveInTheAccountsOwnDirection) {
  struct Case {
    double debit, credit;
    const char* direction;
    double amount;
  };
  // For 真 the amount is debit minus credit and for 假 credit minus debit, so a credit of 100 gives
  // -100 under 真 and 100 under 假.
  const Case cases[] = {{100, 0, "真", 100}, {0, 100, "真", -100}, {0, 100, "假", 100}, {100, 0, "假", -100}};
  for (const Case& c : cases) {
    tarvin::LineAllocationHandOff hand_off;
    hand_off.借方金额 = c.debit;
    hand_off.贷方金额 = c.credit;
    hand_off.方向 = c.direction;
    EXPECT_EQ(tarvin::AllocationAmount(hand_off), c.amount)
        << c.debit << " " << c.credit << " " << c.direction;
  }
}

TEST(LineAllocation, ALineIsRefusedForItsAmountsItsMakerOrAMissingStructure) {
  struct Case {
    double debit, credit;
    bool system_made, structure;
    const char* text;
    const char* title;
  };
  // Each refused row breaks one condition, so a wrong text points at one check. 0.00000005 counts
  // as no amount, and the titles differ by a colon that must be kept.
  const Case cases[] = {
      {0.00000005, 0, false, true, "请填写分摊金额", "提示："},
      {10, 5, false, true, "借贷方同时存在数据怎么分摊的了？", "提示："},
      {10, 0, true, true, "系统自制凭证，不能修改", "提示"},
      {0, 10, false, false, "尚未创建多栏科目", "提示："},
      {0, 10, false, true, "", ""},
  };
  for (const Case& c : cases) {
    const auto refusal = tarvin::CheckLineAllocation(c.debit, c.credit, c.system_made, c.structure);
    EXPECT_EQ(refusal ? refusal->text : "", c.text);
    EXPECT_EQ(refusal ? refusal->title : "", c.title);
  }
}

TEST(LineAllocation, ASchemeTotalsItsWholePartsToExactlyAHundred) {
  struct Case {
    std::vector<double> percentages;
    bool passes;
  };
  // 50.5 and 49.5 add up to 100 yet are refused: without their fractions they give 50 + 49 = 99.
  // Negative parts are let through, as in 120 - 20, while an empty scheme totals 0 and fails.
  const Case cases[] = {{{50, 30, 20}, true}, {{33.3, 33.3, 33.4}, false}, {{50.5, 49.5}, false},
                        {{120, -20}, true},   {{100, 0, 0}, true},         {{}, false},
                        {{99.9, 0.1}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(tarvin::SchemeTotalPasses(c.percentages), c.passes) << c.percentages.size();
}

TEST(LineAllocation, SharesAlwaysAddUpToTheAmount) {
  struct Case {
    double amount;
    std::vector<double> percentages;
    std::vector<double> shares;
  };
  // For 0.10 the shares round to 0.03 each, 0.09 in all, and the missing 0.01 goes to the first.
  // For 0.05 both halves round to 0.03, so the first gives back 0.01.
  const Case cases[] = {
      {100, {50, 30, 20}, {50, 30, 20}},
      {0.10, {33, 33, 34}, {0.04, 0.03, 0.03}},
      {-0.10, {33, 33, 34}, {-0.04, -0.03, -0.03}},
      {100, {0, 100}, {0, 100}},
      {100, {50, 0}, {100, 0}},        // a scheme without a column's row leaves the rest to the first
      {0.05, {50, 50}, {0.02, 0.03}},  // halves away from zero, then the excess comes off
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tarvin::SharesByScheme(c.amount, c.percentages), c.shares) << c.amount;
  }
  // Typed shares: an excess larger than every share comes out of the columns from the left.
  std::vector<double> typed = {40, 40, 40};
  // The shares total 120 against 10, so 110 must go: 40 from the first, 40 from the second and 30
  // from the third, which keeps 10.
  tarvin::CorrectAllocationDifference(typed, 10);
  EXPECT_THAT(typed, ElementsAre(0, 0, 10));
  std::vector<double> empty = {0, 0};
  tarvin::CorrectAllocationDifference(empty, 100);
  EXPECT_THAT(empty, ElementsAre(100, 0));
  std::vector<double> negative = {-40, -40};
  // Negative shares shrink towards zero: -80 is 30 beyond -50, and the first column alone can take
  // that, going from -40 to -10.
  tarvin::CorrectAllocationDifference(negative, -50);
  EXPECT_THAT(negative, ElementsAre(-10, -40));
}

class SchemeTest : public VoucherFixture {
 protected:
  SchemeTest() { MakeTable(module.UnitTable("fpfa.edb"), tarvin::AllocationSchemeFields()); }
  tarvin::SchemeSaveResult Save(const std::string& name, double wages, double rent,
                                const tarvin::SchemeSaveProbe& probe = {}) {
    return tarvin::SaveAllocationScheme(module, "管理费用", name, {{"工资", wages}, {"房租", rent}}, probe);
  }
};

TEST_F(SchemeTest, SchemesAreListedOnceInByteOrderAndReplacedByName) {
  EXPECT_EQ(Save("B", 50, 50).message, "完成");
  EXPECT_EQ(Save("A", 100, 0).message, "完成");
  EXPECT_EQ(tarvin::SaveAllocationScheme(module, "营业费用", "C", {{"x", 100}}).message, "完成");
  // Saving B again replaces its 50/50 rows. C belongs to another account and must stay out of the
  // list below.
  EXPECT_EQ(Save("B", 70, 30).message, "完成");
  EXPECT_THAT(tarvin::AllocationSchemeNames(module, "管理费用"), ::testing::Optional(ElementsAre("A", "B")));
  EXPECT_THAT(tarvin::AllocationSchemeNames(module, "管理费用", false),
              ::testing::Optional(ElementsAre("A", "B")));
  EXPECT_THAT(tarvin::ReadAllocationScheme(module, "管理费用", "B"),
              ::testing::Optional(ElementsAre(Pair("工资", 70), Pair("房租", 30))));
  EXPECT_THAT(tarvin::ReadAllocationScheme(module, "管理费用", "A"),
              ::testing::Optional(ElementsAre(Pair("工资", 100), Pair("房租", 0))));

  EXPECT_EQ(Save("", 50, 50).message, "请填写一个便于识别的方案名称");
  EXPECT_EQ(Save("A", 50.5, 49.5).message, "分配比例相加要等于100");
  // As written, a failed append lost the old scheme and still said 完成.
  const tarvin::SchemeSaveResult failed = Save("B", 10, 90, {.fail_append = true});
  // rfind from position 0 tests the start of the text; the cause between the file name and the
  // ending is left open.
  EXPECT_EQ(failed.message.rfind("无法写入 " + tarvin::ShownFileName(module.UnitTable("fpfa.edb")), 0), 0u)
      << failed.message;
  EXPECT_TRUE(failed.message.ends_with("，保存失败")) << failed.message;
  EXPECT_THAT(tarvin::ReadAllocationScheme(module, "管理费用", "B"),
              ::testing::Optional(ElementsAre(Pair("工资", 70), Pair("房租", 30))));
}

TEST_F(SchemeTest, TheWorkingTableTakesTheVouchersStoredRowsOnce) {
  const tarvin::VoucherKey key{2024, 3, 4};
  Store(key, {MultiColumn(1, 80), Plain(2, "现金", 0, 80)});
  tarvin::LineAllocationHandOff hand_off;
  hand_off.年 = 2024;
  hand_off.月 = 3;
  hand_off.号 = 4;
  hand_off.AllocationAccount = "管理费用";
  // The folder is removed first, so the preparation has to work without one.
  rt::RemoveFolderTree(paths.ftk);
  ASSERT_TRUE(tarvin::PrepareWorkingAllocation(module, paths, hand_off));
  const std::string working = paths.WorkingAllocation("管理费用");
  EXPECT_EQ(Rows(working, {"号", "行次", "房租"}), (std::vector<std::vector<double>>{{4, 1, 80}}));
  // A second line of the account finds the table as the first left it.
  rt::TableFile table;
  ASSERT_TRUE(module.OpenAccountingTable(working, table));
  ASSERT_TRUE(table.Write("房租", rt::Value(20.0)));
  table.Close();
  // A second copy from the stored rows would bring back 80 and lose the 20 just written.
  ASSERT_TRUE(tarvin::PrepareWorkingAllocation(module, paths, hand_off));
  EXPECT_EQ(Rows(working, {"号", "行次", "房租"}), (std::vector<std::vector<double>>{{4, 1, 20}}));
}

}  // namespace
}  // namespace vouchers_test
