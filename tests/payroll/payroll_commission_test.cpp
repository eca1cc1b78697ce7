#include "payroll/payroll_commission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using namespace tarvin;

const std::vector<rt::FieldDesc> kLineFields = {{"日期", rt::FieldType::DateTime, 8},
                                                {"金额", rt::FieldType::Double, 8},
                                                {"提成人", rt::FieldType::Text, 20},
                                                {"提成金额", rt::FieldType::Double, 8},
                                                {"关联人", rt::FieldType::Text, 20}};

class PayrollCommissionTest : public ::testing::Test {
 protected:
  PayrollCommissionTest() { EXPECT_TRUE(rt::CreateTable(Lines(), kLineFields)); }

  std::string Lines() const { return folder.File("spltw.edb"); }
  void Sale(int year, int month, double amount, const char* person, double stored, const char* shared = "") {
    rt::TableFile lines;
    ASSERT_TRUE(lines.Open(Lines(), ""));
    ASSERT_TRUE(lines.Append({rt::DateTime::FromParts(year, month, 15), amount, person, stored, shared}));
  }
  std::vector<std::string> Fill(const CommissionScheme& scheme, CommissionMonth month,
                                const std::vector<std::string>& names) {
    const auto texts = EmployeeCommissions(Lines(), "", scheme, month, names);
    return texts ? *texts : std::vector<std::string>{"(nothing)"};
  }

  testing_support::TempFolder folder;
};

TEST_F(PayrollCommissionTest, BandedCommissionAtTheBandEdges) {
  const CommissionScheme scheme{"1", {{0, 3000, 0.03}, {3000, 6000, 0.05}}, 0.8};
  struct Case {
    double sales;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {3000, "90"}, {3000.01, "150"}, {6000, "300"}, {6000.01, "0"}, {0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sales);
    rt::RemoveFile(Lines());
    ASSERT_TRUE(rt::CreateTable(Lines(), kLineFields));
    if (c.sales > 0) Sale(2025, 4, c.sales, "张三", 0);
    EXPECT_EQ(Fill(scheme, {2025, 4}, {"张三"}), std::vector<std::string>{c.expected});
  }
}

TEST_F(PayrollCommissionTest, SharedSalesAreReducedAndOnlyTheirMonthAndPersonCount) {
  Sale(2025, 4, 2000, "张三", 11);
  Sale(2025, 4, 2000, "张三", 22, "李四");
  Sale(2025, 5, 9000, "张三", 33);  // another month
  Sale(2024, 4, 9000, "张三", 44);  // the same month of another year
  Sale(2025, 4, 500, "王五", 5);
  const CommissionScheme banded{"1", {{3000, 6000, 0.05}}, 0.8};
  EXPECT_EQ(Fill(banded, {2025, 4}, {"张三", "赵六"}), (std::vector<std::string>{"180", ""}));
  const CommissionScheme stored{"2", {}, 0};
  EXPECT_EQ(Fill(stored, {2025, 4}, {"张三", "王五", "赵六"}), (std::vector<std::string>{"33", "5", "0"}));
}

TEST_F(PayrollCommissionTest, SwitchedOffOrMissingTableFillsNothing) {
  Sale(2025, 4, 2000, "张三", 11);
  for (const char* mode : {"3", "", "4"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Fill({mode, {}, 0}, {2025, 4}, {"张三"}), std::vector<std::string>{"(nothing)"});
  }
  EXPECT_FALSE(EmployeeCommissions(folder.File("none.edb"), "", {"2", {}, 0}, {2025, 4}, {"张三"}));
}

// A salesperson sells 10,000 in December at band rate 0.05: January's payroll pays 500.
TEST_F(PayrollCommissionTest, JanuaryPaysDecemberOfThePreviousYear) {
  const CommissionMonth period = CommissionMonthOf(2025, 1);
  EXPECT_EQ(period.year, 2024);
  EXPECT_EQ(period.month, 12);
  EXPECT_EQ(CommissionMonthOf(2025, 5).month, 4);
  Sale(2024, 12, 10000, "张三", 0);
  EXPECT_EQ(Fill({"1", {{0, 20000, 0.05}}, 0}, period, {"张三"}), std::vector<std::string>{"500"});
}

}  // namespace
