#include "accounting/chart/multi_column_structure.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/voucher_writers.h"
#include "accounting/vouchers/line_allocation.h"
#include "chart_fixture.h"

namespace {

using tarvin::BuildMultiColumnStructure;
using tarvin::StructureStep;

class StructureTest : public chart_test::ChartFixture {
 protected:
  StructureTest() {
    AddAccount("销售费用", "真", 1);
    AddAccount("管理费用", "真", 3);
    // Schemes as 多栏账簿费用分摊 saves them.
    EXPECT_EQ(tarvin::SaveAllocationScheme(module, "销售费用", "方案一", {{"B", 100}}).message, "完成");
    EXPECT_EQ(tarvin::SaveAllocationScheme(module, "管理费用", "方案一", {{"工资", 100}}).message, "完成");
    module.SetCurrentFundDirection("真");
  }

  // The detail fields (the eleventh on) of a structure file.
  std::vector<std::string> DetailFields(const std::string& suffix) {
    std::vector<std::string> names = Texts("销售费用" + suffix).front();
    return {names.begin() + 10, names.end()};
  }
  // A voucher of May 2025 whose allocated line of 运费 30 the allocation window split into `shares`.
  void AddAllocated(int number, const std::vector<std::pair<std::string, double>>& shares) {
    vouchers.AllocatedLine({2025, 5, number}, 1, "销售费用", 30, 0, "真", "运费", shares);
  }
  accounting_test::WindowVouchers vouchers{module, "现金", "真"};

  double Share(int record, const std::string& detail) {
    rt::TableFile lines;
    EXPECT_TRUE(lines.Open(Table("销售费用fzpz.edb"), password));
    EXPECT_TRUE(lines.Goto(record));
    return lines.ReadNumber(detail);
  }
};

TEST_F(StructureTest, BuildsKeepEveryLineUnderItsDetailsName) {
  // An empty list gives the ten fixed fields alone.
  ASSERT_TRUE(BuildMultiColumnStructure(module, "销售费用", {}).done);
  EXPECT_TRUE(DetailFields("fzpz.edb").empty());
  EXPECT_EQ(Kind("销售费用"), 3);
  tarvin::ChartOutcome built = BuildMultiColumnStructure(module, "销售费用", {"B", "", "C"});
  ASSERT_TRUE(built.done) << built.error;
  EXPECT_EQ(built.message, "销售费用账户创建成功");
  EXPECT_EQ(DetailFields("fzpzmb.edb"), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(DetailFields("fzpz.edb"), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(Texts("销售费用fzpz.edb").size(), 1u);
  EXPECT_EQ(Kind("销售费用"), 3);
  // The account's schemes go, another account's stay.
  EXPECT_EQ(Texts("fpfa.edb").size(), 2u);
  EXPECT_EQ(Texts("fpfa.edb")[1][0], "管理费用");

  // B holds nothing, so it may go; C keeps its amounts and D comes in at 0.
  AddAllocated(1, {{"B", 0}, {"C", 30}});
  AddAllocated(2, {{"C", 30}});
  ASSERT_TRUE(BuildMultiColumnStructure(module, "销售费用", {"C", "D"}).done);
  EXPECT_EQ(DetailFields("fzpz.edb"), (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(Share(1, "C"), 30);
  EXPECT_EQ(Share(1, "D"), 0);
  EXPECT_EQ(Share(2, "C"), 30);

  ASSERT_TRUE(BuildMultiColumnStructure(module, "销售费用", {"D", "C"}).done);
  EXPECT_EQ(DetailFields("fzpzmb.edb"), (std::vector<std::string>{"D", "C"}));
  EXPECT_EQ(Share(1, "C"), 30);
  EXPECT_EQ(Texts("销售费用fzpzmb.edb").size(), 1u);
  EXPECT_EQ(Texts("销售费用fzpz.edb").size(), 3u);
  std::vector<std::string> details;
  ASSERT_TRUE(tarvin::ReadDetailNames(module, "dlkm.edb", "销售费用", details));
  EXPECT_EQ(details, (std::vector<std::string>{"D", "C"}));
  // No temporary file stays behind.
  for (const std::string& file : rt::ListFiles(context.accounting_folder))
    EXPECT_EQ(file.find('~'), std::string::npos) << file;
}

// 超级按钮3 takes 房租 off while nothing is booked in it; its column stays until the next 创建, and a
// line split onto it is saved. 创建 would drop the column with the 100 the voucher line still books:
// it is refused, naming the column and the way forward, and every table stays as it was.
TEST_F(StructureTest, ABuildThatWouldDropAColumnHoldingAnAmountIsRefused) {
  ASSERT_TRUE(tarvin::DeleteMultiColumnDetail(module, "管理费用", "房租").done);
  vouchers.AllocatedLine({2025, 5, 1}, 1, "管理费用", 100, 0, "真", "房租", {{"房租", 100}});
  std::vector<std::string> listed;
  ASSERT_TRUE(tarvin::ReadDetailNames(module, "dlkm.edb", "管理费用", listed));
  ASSERT_EQ(std::find(listed.begin(), listed.end(), "房租"), listed.end());
  const auto before = Unit();
  const tarvin::ChartOutcome refused = BuildMultiColumnStructure(module, "管理费用", listed);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.message,
            "管理费用的多栏明细科目“房租”已不在列表中，但已有分摊金额，创建会丢失这些金额\n" +
                std::string(tarvin::kDroppedColumnWayForward));
  EXPECT_TRUE(refused.error.empty());
  EXPECT_EQ(Unit(), before);
  rt::TableFile lines;
  ASSERT_TRUE(lines.Open(Table("管理费用fzpz.edb"), password));
  ASSERT_TRUE(lines.Goto(1));
  EXPECT_EQ(lines.ReadNumber("房租"), 100);
}

// An account's details are of one kind: 创建 of an account with 三栏 details (a bank's, a customer's)
// is refused as adding a 多栏 detail is, whatever the list shows; so is an account whose details are
// a record's names, before it has any.
TEST_F(StructureTest, AnAccountWithThreeColumnDetailsIsNotBuiltMultiColumn) {
  AddAccount("银行存款", "真", 2);
  AddDetail("slkm.edb", "银行存款", "工商银行");
  AddAccount("应收账款", "真", 2);
  AddDetail("slkm.edb", "应收账款", "顾客甲");
  AddAccount("应付账款", "假", 1);
  const std::string three_column =
      "存在三栏时不能创建多栏\n" + std::string(tarvin::kThreeColumnDetailsWayForward);
  const struct {
    const char* account;
    std::string message;
  } cases[] = {{"银行存款", three_column},
               {"应收账款", three_column},
               {"应付账款", std::string(tarvin::kPartyDetailMessage)}};
  for (const auto& c : cases) {
    const auto before = Unit();
    const tarvin::ChartOutcome refused = BuildMultiColumnStructure(module, c.account, {});
    EXPECT_FALSE(refused.done) << c.account;
    EXPECT_EQ(refused.message, c.message) << c.account;
    EXPECT_EQ(Unit(), before) << c.account;
    EXPECT_FALSE(rt::FileExists(Table(std::string(c.account) + "fzpzmb.edb"))) << c.account;
  }
  // The way forward: the bank's 三栏 detail deleted, the account is built 多栏.
  ASSERT_TRUE(tarvin::DeleteThreeColumnDetail(module, "银行存款", "工商银行").done);
  EXPECT_TRUE(BuildMultiColumnStructure(module, "银行存款", {"工商银行"}).done);
  EXPECT_EQ(Kind("银行存款"), 3);
}

TEST_F(StructureTest, AFailedStepLeavesAllFiveTablesAsTheyWere) {
  ASSERT_TRUE(BuildMultiColumnStructure(module, "销售费用", {"B", "C"}).done);
  AddAllocated(1, {{"B", 10}, {"C", 20}});
  ASSERT_EQ(tarvin::SaveAllocationScheme(module, "销售费用", "方案二", {{"C", 100}}).message, "完成");
  const auto before = Unit();
  for (StructureStep step :
       {StructureStep::kCreateStructure, StructureStep::kCarryLines, StructureStep::kChartTables,
        StructureStep::kPlaceStructure, StructureStep::kPlaceLines, StructureStep::kCommit}) {
    const tarvin::ChartOutcome failed = BuildMultiColumnStructure(module, "销售费用", {"B", "C", "D"}, step);
    EXPECT_FALSE(failed.done);
    EXPECT_TRUE(failed.message.ends_with("，销售费用创建失败")) << rt::GbkToUtf8(failed.message);
    EXPECT_EQ(failed.icon, 16);
    EXPECT_EQ(Unit(), before) << static_cast<int>(step);
  }
  // A first build that fails leaves no structure file: its existence means "built".
  AddAccount("财务费用", "真", 1);
  for (StructureStep step : {StructureStep::kPlaceLines, StructureStep::kCommit}) {
    EXPECT_FALSE(BuildMultiColumnStructure(module, "财务费用", {"利息"}, step).done);
    EXPECT_FALSE(rt::FileExists(Table("财务费用fzpzmb.edb")));
    EXPECT_FALSE(rt::FileExists(Table("财务费用fzpz.edb")));
  }
}

TEST_F(StructureTest, NamesThatCannotNameAFileNeverReachAPath) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"销售费用", true}, {"a\\b", false},  {"a/b", false},   {"..\\zzkm", false}, {"费用..", false},
      {" 费用", false},   {"费用.", false}, {".费用", false}, {"a:b", false},      {"a*b", false},
      {"a?b", false},     {"a\"b", false},  {"a<b", false},   {"a>b", false},      {"a|b", false},
      {"", false},        {"淺水", true},  // 淺 ends in the byte 0x5C, which is no separator inside it
  };
  for (const auto& c : cases) EXPECT_EQ(tarvin::FileNameFault(c.name).empty(), c.safe) << c.name;

  // The editor refuses such a name; an older or damaged chart may hold it.
  AddUncheckedAccount("..\\zzkm", "真", 1);
  const auto before = Unit();
  const tarvin::ChartOutcome refused = BuildMultiColumnStructure(module, "..\\zzkm", {"B"});
  EXPECT_FALSE(refused.error.empty());
  EXPECT_EQ(refused.message, refused.error + "，..\\zzkm创建失败");
  EXPECT_EQ(Unit(), before);
  EXPECT_EQ(BuildMultiColumnStructure(module, "", {"B"}).message, "请选择总账科目名称");
}

}  // namespace
