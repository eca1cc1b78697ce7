#include "accounting/chart/account_chart.h"

#include <gtest/gtest.h>

#include <functional>

#include "chart_fixture.h"

namespace {

using tarvin::ChartOutcome;
using tarvin::ChartWriteStep;

class AccountChartTest : public chart_test::ChartFixture {
 protected:
  AccountChartTest() {
    AddAccount("银行存款", "真", 2);
    AddAccount("现金", "真", 1);
    AddAccount("应收账款", "真", 2);
    AddAccount("其他应收款", "真", 2);
    AddDetail("slkm.edb", "银行存款", "工商银行");
    AddDetail("slkm.edb", "银行存款", "农业银行");
    AddDetail("slkm.edb", "应收账款", "顾客甲");
    AddDetail("slkm.edb", "其他应收款", "工商银行");
    module.SetCurrentFundDirection("真");
  }
};

TEST_F(AccountChartTest, RefusalsComeInTheWindowsOrderAndChangeNothing) {
  const struct {
    const char* what;
    std::function<ChartOutcome(const tarvin::AccountingModule&)> command;
    const char* direction;
    std::string message;
  } cases[] = {
      {"三栏 beside 多栏", [](auto& m) { return AddThreeColumnDetail(m, "银行存款", "建设银行", true); },
       "真", "存在多栏时不能添加三栏"},
      {"no account", [](auto& m) { return AddThreeColumnDetail(m, "", "建设银行", false); }, "真",
       "请选择总账科目名称"},
      {"no fund type", [](auto& m) { return AddThreeColumnDetail(m, "银行存款", "建设银行", false); }, "",
       "请选择资金类型"},
      {"duplicate before empty",
       [](auto& m) { return AddThreeColumnDetail(m, "银行存款", "工商银行", false); }, "真",
       "名称重复，请修改"},
      {"empty name", [](auto& m) { return AddThreeColumnDetail(m, "银行存款", "", false); }, "真",
       "请填写明细科目名称"},
      {"party add", [](auto& m) { return AddThreeColumnDetail(m, "应收账款", "顾客乙", false); }, "真",
       std::string(tarvin::kPartyDetailMessage)},
      {"rename, no account", [](auto& m) { return RenameThreeColumnDetail(m, "", "工商银行", "建设银行"); },
       "真", "请选择总账科目名称"},
      {"rename, no fund type",
       [](auto& m) { return RenameThreeColumnDetail(m, "银行存款", "工商银行", "建设银行"); }, "",
       "请选择资金类型"},
      {"rename to empty", [](auto& m) { return RenameThreeColumnDetail(m, "银行存款", "工商银行", ""); },
       "真", "请填写明细科目名称"},
      {"rename a party's", [](auto& m) { return RenameThreeColumnDetail(m, "应收账款", "顾客甲", "顾客乙"); },
       "真", std::string(tarvin::kPartyDetailMessage)},
      {"rename onto a sibling",
       [](auto& m) { return RenameThreeColumnDetail(m, "银行存款", "工商银行", "农业银行"); }, "真",
       "名称重复，请修改"},
      {"rename a gone detail",
       [](auto& m) { return RenameThreeColumnDetail(m, "银行存款", "中国银行", "建设银行"); }, "真",
       "记录不存在"},
      {"delete a party's", [](auto& m) { return DeleteThreeColumnDetail(m, "应收账款", "顾客甲"); }, "真",
       std::string(tarvin::kPartyDetailMessage)},
      {"多栏 beside 三栏", [](auto& m) { return AddMultiColumnDetail(m, "管理费用", "邮费", true); }, "真",
       "存在三栏时不能添加多栏"},
      {"多栏, no account", [](auto& m) { return AddMultiColumnDetail(m, "", "邮费", false); }, "真",
       "请选择总账科目名称"},
      {"多栏 duplicate", [](auto& m) { return AddMultiColumnDetail(m, "管理费用", "工资", false); }, "真",
       "名称重复，请修改"},
      {"多栏 empty name", [](auto& m) { return AddMultiColumnDetail(m, "管理费用", "", false); }, "真",
       "请填写明细科目名称"},
  };
  const auto before = Unit();
  for (const auto& c : cases) {
    module.SetCurrentFundDirection(c.direction);
    const ChartOutcome outcome = c.command(module);
    EXPECT_FALSE(outcome.done) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
    EXPECT_EQ(Unit(), before) << c.what;
  }
}

TEST_F(AccountChartTest, AddingTheFirstDetailMakesAPlainAccountThreeColumn) {
  const ChartOutcome added = AddThreeColumnDetail(module, "现金", "零钱", false);
  EXPECT_TRUE(added.done);
  EXPECT_EQ(added.kind, 2);
  EXPECT_EQ(Kind("现金"), 2);
  EXPECT_EQ(Texts("slkm.edb").back(), (std::vector<std::string>{"", "", "现金", "零钱", "0", "真"}));
}

TEST_F(AccountChartTest, RenameTouchesOnlyItsAccountsLinesAndBalances) {
  AddLine(2024, "银行存款", "工商银行");
  AddLine(2025, "银行存款", "工商银行");
  AddLine(2025, "其他应收款", "工商银行");
  AddLine(2025, "银行存款", "农业银行");
  {
    rt::TableFile balances;
    ASSERT_TRUE(balances.Open(Table("mxbb.edb"), password));
    ASSERT_TRUE(balances.Append({2025, 1, "银行存款", "工商银行", 10, 0, 10, "真"}));
    ASSERT_TRUE(balances.Append({2025, 1, "其他应收款", "工商银行", 10, 0, 10, "真"}));
  }
  module.SetCurrentFundDirection("假");
  ASSERT_TRUE(RenameThreeColumnDetail(module, "银行存款", "工商银行", "中国工商银行").done);

  std::vector<std::string> lines;
  for (const auto& row : Texts("pz.edb")) lines.push_back(row[8] + "\\" + row[9]);
  EXPECT_EQ(lines, (std::vector<std::string>{"核算科目\\明细科目", "银行存款\\中国工商银行",
                                             "银行存款\\中国工商银行", "其他应收款\\工商银行",
                                             "银行存款\\农业银行"}));
  const auto balances = Texts("mxbb.edb");
  EXPECT_EQ(balances[1][3], "中国工商银行");
  EXPECT_EQ(balances[2][3], "工商银行");
  const auto details = Texts("slkm.edb");
  EXPECT_EQ(details[1], (std::vector<std::string>{"", "", "银行存款", "中国工商银行", "0", "假"}));
  EXPECT_EQ(details[4][3], "工商银行");
}

TEST_F(AccountChartTest, DeleteIsRefusedByALineOfAnyYearAndTheLastDetailEndsTheKind) {
  AddLine(2019, "银行存款", "工商银行");
  const auto before = Unit();
  const ChartOutcome refused = DeleteThreeColumnDetail(module, "银行存款", "工商银行");
  EXPECT_EQ(refused.message, "发现该科目已制作凭证，不能删除");
  EXPECT_EQ(Unit(), before);

  const ChartOutcome first = DeleteThreeColumnDetail(module, "银行存款", "农业银行");
  EXPECT_TRUE(first.done);
  EXPECT_EQ(first.kind, 0);
  EXPECT_EQ(Kind("银行存款"), 2);
  // 其他应收款's detail of the same name is not 银行存款's, and no line uses it.
  AddAccount("预付账款", "真", 2);
  AddDetail("slkm.edb", "预付账款", "工商银行");
  const ChartOutcome last = DeleteThreeColumnDetail(module, "预付账款", "工商银行");
  EXPECT_TRUE(last.done);
  EXPECT_EQ(last.kind, 1);
  EXPECT_EQ(Kind("预付账款"), 1);
  std::vector<std::string> left;
  for (const auto& row : Texts("slkm.edb")) left.push_back(row[2] + "\\" + row[3]);
  EXPECT_EQ(left, (std::vector<std::string>{"总账科目\\明细科目", "银行存款\\工商银行", "应收账款\\顾客甲",
                                            "其他应收款\\工商银行"}));
}

TEST_F(AccountChartTest, AFailedWriteOrOpenLeavesEveryTableAsItWas) {
  AddLine(2025, "银行存款", "工商银行");
  {
    rt::TableFile balances;
    ASSERT_TRUE(balances.Open(Table("mxbb.edb"), password));
    ASSERT_TRUE(balances.Append({2025, 1, "银行存款", "工商银行", 10, 0, 10, "真"}));
  }
  AddAccount("预付账款", "真", 2);
  AddDetail("slkm.edb", "预付账款", "押金");  // its last detail: a delete also writes 属性
  const auto before = Unit();
  for (ChartWriteStep step :
       {ChartWriteStep::kDetails, ChartWriteStep::kVouchers, ChartWriteStep::kDetailBalances}) {
    const ChartOutcome failed = RenameThreeColumnDetail(module, "银行存款", "工商银行", "建设银行", step);
    EXPECT_FALSE(failed.done);
    EXPECT_EQ(failed.icon, 16);
    EXPECT_EQ(Unit(), before) << static_cast<int>(step);
  }
  for (ChartWriteStep step : {ChartWriteStep::kDetails, ChartWriteStep::kGeneral}) {
    EXPECT_EQ(AddThreeColumnDetail(module, "现金", "零钱", false, step).message, "添加失败");
    EXPECT_EQ(DeleteThreeColumnDetail(module, "预付账款", "押金", step).icon, 16);
  }
  EXPECT_EQ(Unit(), before);

  // A unit whose voucher table does not open: the rename stops before any write.
  ASSERT_TRUE(rt::WriteFileBytes(module.VoucherTablePath(), "not a table"));
  const auto details = Texts("slkm.edb");
  const auto accounts = Texts("zzkm.edb");
  EXPECT_FALSE(RenameThreeColumnDetail(module, "银行存款", "工商银行", "建设银行").done);
  EXPECT_FALSE(DeleteThreeColumnDetail(module, "银行存款", "农业银行").done);
  EXPECT_EQ(Texts("slkm.edb"), details);
  EXPECT_EQ(Texts("zzkm.edb"), accounts);
}

}  // namespace
