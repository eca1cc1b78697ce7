/*
 * Checks what is loaded for a customer or supplier from small tables written for each test. The
 * fixture stores four customers, two levels and one points rule. A load then picks a customer by
 * record number and name, joins the level and the rule to it, and returns grid cells beside
 * separate fields such as the discount. Tests that need other terms rewrite the level or rule
 * table and load again, so the order of those calls matters. The last test covers suppliers and
 * the search by quick code.
 */
#include "documents/party_info.h"

#include <gtest/gtest.h>

#include <map>

#include "documents_fixture.h"

namespace {

using documents_test::Customer;
using documents_test::Level;
using tarvin::GridCellText;

class PartyInfoTest : public documents_test::DocumentsFixture {
 protected:
  void SetUp() override {
    documents_test::CustomerRecord zhang = Customer("800001", "张三服饰", "金卡", "南区", "zsfs", 1000, 100);
    zhang[5] = "K，001";    // a "，" in a shown value
    zhang[2] = "王，经理";  // and in a field that does not show
    // Record numbers follow this order, 1 to 4, and the tests pass them to the loads. 李四 has a
    // level with no record in the level table, 张小 has a level whose discount is empty, and 赵六 has
    // a good level but no points.
    MakeCustomers({zhang, Customer("800002", "李四", "无此级", "北区", "ls"),
                   Customer("800003", "张小", "普通", "东区", "zsx"),
                   Customer("800004", "赵六", "金卡", "", "zl")});
    MakeLevels({Level("普通", std::nullopt, 1, "否"), Level("金卡", 0.9, 0.8, "可")});
    MakePointsRule(100, 1, 5, 100);
  }

  using Record = documents_test::Record;

  // Keys the cells by (row, column), so write order does not matter and a second write to a
  // position would replace the first. A cell written as empty text stays distinct from one never
  // written: at() finds the former, while count() gives 0 for the latter.
  static std::map<std::pair<int, int>, std::string> Cells(const tarvin::CustomerInfo& info) {
    std::map<std::pair<int, int>, std::string> cells;
    for (const GridCellText& cell : info.cells) cells[{cell.row, cell.column}] = cell.text;
    return cells;
  }
};

TEST_F(PartyInfoTest, ACustomerFillsTheInformationGridFieldByField) {
  const tarvin::CustomerInfo info = tarvin::LoadCustomerInfo(context.customer_folder, "", 1, "张三服饰", "");
  // (1,9) is derived: 1000 points at 5 yuan per 100 points make 50. The level supplies the
  // discount 0.9 in (2,5), and its ratio 0.8 is returned outside the grid as attachment_ratio.
  const std::map<std::pair<int, int>, std::string> expected = {
      {{0, 1}, "800001"},
      {{0, 3}, "金卡"},
      {{0, 5}, "PF250301t3"},
      {{0, 7}, "K，001"},
      {{0, 9}, "1000"},
      {{1, 1}, "88.5"},
      {{1, 3}, "13800000000"},
      {{1, 5}, "南区"},
      {{1, 7}, "100"},
      {{1, 9}, "50"},
      {{2, 1}, "否"},
      {{2, 3}, "可"},
      {{2, 5}, "0.9"},
      {{2, 7}, "可"},
      {{2, 9}, "5000"},
      {{0, 11}, "可"},
      {{1, 11}, "2025年1月1日"},
      {{2, 11}, "2025年12月31日"},
  };
  EXPECT_EQ(Cells(info), expected);
  EXPECT_EQ(info.attachment_ratio, "0.8");
  ASSERT_TRUE(info.points_rule.has_value());
  EXPECT_EQ(*info.points_rule, (std::array<std::string, 4>{"100", "1", "5", "100"}));
  EXPECT_EQ(info.last_document, "PF250301t3");
  EXPECT_EQ(info.balance, "100");
  EXPECT_EQ(info.discount, "0.9");
}

TEST_F(PartyInfoTest, LevelDecidesDiscountAndPoints) {
  const tarvin::CustomerInfo missing = tarvin::LoadCustomerInfo(context.customer_folder, "", 2, "李四", "");
  EXPECT_EQ(Cells(missing).at({2, 5}), "") << "a level no record bears leaves the level cells empty";
  EXPECT_EQ(Cells(missing).at({0, 11}), "");
  EXPECT_EQ(Cells(missing).count({1, 9}), 0u) << "no points";
  EXPECT_FALSE(missing.points_rule.has_value());
  EXPECT_EQ(missing.discount, "1");
  EXPECT_EQ(missing.attachment_ratio, "1");

  const tarvin::CustomerInfo empty = tarvin::LoadCustomerInfo(context.customer_folder, "", 3, "张小", "");
  EXPECT_EQ(empty.discount, "1") << "an empty level discount";

  // With the customer's own name as the last argument, the level discount is multiplied by 2 minus
  // the ratio: 0.9 * 1.2 = 1.08, which is capped at 1. With an empty last argument the same
  // customer gets a plain 0.9.
  EXPECT_EQ(tarvin::LoadCustomerInfo(context.customer_folder, "", 1, "张三服饰", "张三服饰").discount, "1")
      << "0.9 raised by 2 - 0.8 passes 1";
  MakeLevels({Level("金卡", 0.6, 0.5, "可")});
  // Below the cap the raise shows in full: 0.6 * (2 - 0.5) = 0.9.
  EXPECT_EQ(tarvin::LoadCustomerInfo(context.customer_folder, "", 1, "张三服饰", "张三服饰").discount, "0.9");
  // A ratio of 0 or above 1 is replaced by 1, which makes the factor 2 - 1 = 1 and leaves the
  // discount at 0.6.
  for (double ratio : {0.0, 1.5}) {
    MakeLevels({Level("金卡", 0.6, ratio, "可")});
    const tarvin::CustomerInfo info =
        tarvin::LoadCustomerInfo(context.customer_folder, "", 1, "张三服饰", "张三服饰");
    EXPECT_EQ(info.attachment_ratio, "1") << ratio;
    EXPECT_EQ(info.discount, "0.6") << ratio;
  }
  // A level discount that is zero, negative or above 1 counts as no discount, so the price factor
  // falls back to 1.
  for (double discount : {0.0, 1.2, -0.5}) {
    MakeLevels({Level("金卡", discount, 1, "可")});
    EXPECT_EQ(tarvin::LoadCustomerInfo(context.customer_folder, "", 1, "张三服饰", "").discount, "1")
        << discount;
  }
}

TEST_F(PartyInfoTest, PointsAsCashNeedPointsAndARedemptionStep) {
  EXPECT_EQ(Cells(tarvin::LoadCustomerInfo(context.customer_folder, "", 4, "赵六", "")).at({1, 9}), "0")
      << "no points";
  // The redeemed points are the divisor when points are turned into cash, so a rule with 0 there
  // has to give "0" even for a customer holding 1000 points.
  MakePointsRule(100, 1, 5, 0);
  const tarvin::CustomerInfo info = tarvin::LoadCustomerInfo(context.customer_folder, "", 1, "张三服饰", "");
  EXPECT_EQ(Cells(info).at({1, 9}), "0") << "a rule that redeems 0 points";
}

// Checkout takes (1,9) as what the points may pay: never a cent more than the points held are
// worth, or the posting takes points she does not hold.
TEST_F(PartyInfoTest, PointsAsCashAreWhatThePointsHeldPayDownToTheCent) {
  // The worth is points * redeem_cash / redeem_points, cut to whole cents. Rounding to nearest
  // would turn 1.195 into 1.20, while a bare floor would turn 0.29 into 0.28, because 0.29 * 100
  // in doubles falls just short of 29. The cases hold the code between these two errors.
  const struct {
    double points, redeem_points, redeem_cash;
    const char* cash;
  } cases[] = {
      {23.99, 100, 1, "0.23"},                      // 0.2399
      {23.9, 100, 5, "1.19"},                       // worth 1.195 yuan: rounded down to 1.19
      {0.01, 100, 5, "0"},                          // 0.0005
      {5.8, 100, 5, "0.29"},                        // 0.29, held by binary just below
      {1000, 100, 5, "50"},    {10, 7, 3, "4.28"},  // 4.2857...
  };
  int record = 4;  // after the fixture's customers
  for (const auto& c : cases) {
    const std::string name = "金卡客户" + std::to_string(++record);
    MakeCustomers({Customer("80001" + std::to_string(record), name, "金卡", "南区",
                            "jk" + std::to_string(record), c.points)});
    // The rule takes the cash before the points, the reverse of the order in the case table.
    MakePointsRule(100, 1, c.redeem_cash, c.redeem_points);
    const tarvin::CustomerInfo info = tarvin::LoadCustomerInfo(context.customer_folder, "", record, name, "");
    EXPECT_EQ(Cells(info).at({1, 9}), c.cash)
        << c.points << " points at " << c.redeem_points << " for " << c.redeem_cash;
  }
}

TEST_F(PartyInfoTest, LabelsStandBesideTheirValues) {
  std::map<std::pair<int, int>, std::string> labels;
  tarvin::CellWrites cells;
  ASSERT_TRUE(tarvin::CustomerInfoLabels(context.customer_folder, "", cells));
  for (const GridCellText& cell : cells) labels[{cell.row, cell.column}] = cell.text;
  // One label for each of the 18 value cells the first test expects. Each label checked below sits
  // one column left of its value, as (0,8) does for the points in (0,9).
  EXPECT_EQ(labels.size(), 18u);
  EXPECT_EQ(labels.at({0, 0}), "单位编号：");
  EXPECT_EQ(labels.at({0, 8}), "积分：");
  EXPECT_EQ(labels.at({1, 6}), "挂账金额：");
  EXPECT_EQ(labels.at({1, 8}), "可抵现金：");
  EXPECT_EQ(labels.at({2, 4}), "折扣：");
  EXPECT_EQ(labels.at({0, 10}), "可否积分：");
  EXPECT_EQ(labels.at({2, 10}), "积分截止日：");  // the level table's own field name
}

TEST_F(PartyInfoTest, SuppliersAndTheQuickSearch) {
  // This must run before MakeSuppliers creates the table, since an absent table and an empty one
  // are separate paths to the same empty result.
  EXPECT_FALSE(tarvin::LoadSupplierInfo(Suppliers(), "", 1).has_value()) << "no table";
  MakeSuppliers({});
  EXPECT_FALSE(tarvin::LoadSupplierInfo(Suppliers(), "", 1).has_value()) << "no record";
  MakeSuppliers({{"900001", "甲厂", "jc", "钱", "021-1", "CG250301t1", "300.5", "", ""},
                 {"900002", "乙厂", "yc", "孙", "021-2", "CG250302t4", "0", "", ""}});
  const std::optional<tarvin::SupplierInfo> info = tarvin::LoadSupplierInfo(Suppliers(), "", 2);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->phone, "021-2");
  EXPECT_EQ(info->last_document, "CG250302t4");
  EXPECT_EQ(info->balance, "0");
  EXPECT_EQ(info->code, "900002");

  // Of the codes zsfs, ls, zsx and zl, only the two beginning with zs match. Names and record
  // numbers are parallel lists in table order, so an entry's record can be handed to a load
  // together with its name.
  const tarvin::PartyMatches zs = tarvin::SearchPartiesByQuickCode(Customers(), "", "zs");
  EXPECT_EQ(zs.names, (std::vector<std::string>{"张三服饰", "张小"}));
  EXPECT_EQ(zs.records, (std::vector<int>{1, 3}));
  EXPECT_TRUE(tarvin::SearchPartiesByQuickCode(Customers(), "", "zsfsx").names.empty())
      << "a quick code shorter than the text never matches";
  EXPECT_TRUE(tarvin::SearchPartiesByQuickCode(Customers(), "", "ZS").names.empty()) << "bytes, case counts";
  EXPECT_EQ(tarvin::SearchPartiesByQuickCode(Suppliers(), "", "y").records, (std::vector<int>{2}));
}

}  // namespace
