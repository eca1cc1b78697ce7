#include "payroll/payroll_commission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/doc_types.h"
#include "documents/posting/stored_document.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "support/stored_documents.h"
#include "support/temp_folder.h"

namespace {

using namespace tarvin;

// The sales as posting stores them (StoreDocument), each sale or return a document of one line: a
// retail sale's number begins with LS, a customer return's with XT, whose 金额 and 提成金额 are
// stored positive; 提成人 is the document's staff and 关联人 its associate.
class PayrollCommissionTest : public ::testing::Test {
 protected:
  PayrollCommissionTest() { EXPECT_TRUE(rt::CreateTable(folder.File("lszdt.edb"), DraftTableFields())); }

  // The year table the payroll reads; the sales go into it whatever their date, so a test can put
  // another year's line beside the month's (no posting does: crafted).
  std::string Lines() const { return folder.File("spltw.edb"); }
  void Line(int type, int year, int month, double amount, const char* person, double stored,
            const char* shared) {
    PostingDocument d;
    d.type = type;
    d.date = rt::DateTime::FromParts(year, month, 15);
    d.boxes = DateBoxesOf(d.date);
    d.number = DocTypeCode(type) + std::to_string(++documents_made_);
    d.staff = person;
    d.association = shared;
    d.warehouse = "总仓";
    d.maker = "操作员";
    d.discount = "1";
    d.subtotal = rt::NumberToText(amount);
    d.commission = rt::NumberToText(stored);
    d.amounts = {amount, amount, 0, 0, 0, 0};
    // A piece per 100, so a return takes back its pieces' share of the sale's commission.
    DocLine line = testing_support::PlainDocLine("A001", "衬衫", amount / 100, amount);
    line[line_col::kCommission] = rt::NumberToText(stored);
    d.lines = {line};
    testing_support::StoreExecutedDocuments(folder.path(), "", "", {d});
  }
  void Sale(int year, int month, double amount, const char* person, double stored, const char* shared = "") {
    Line(doc_type::kRetail, year, month, amount, person, stored, shared);
  }
  void Return(int year, int month, double amount, const char* person, double stored,
              const char* shared = "") {
    Line(doc_type::kCustomerReturn, year, month, amount, person, stored, shared);
  }
  std::vector<std::string> Fill(const CommissionScheme& scheme, CommissionMonth month,
                                const std::vector<std::string>& names) {
    const auto texts = EmployeeCommissions(Lines(), "", scheme, month, names);
    return texts ? *texts : std::vector<std::string>{"(nothing)"};
  }

  testing_support::TempFolder folder;
  int documents_made_ = 0;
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
    // The year's tables as the first run makes them, empty.
    rt::RemoveFile(Lines());
    rt::RemoveFile(folder.File("spltt.edb"));
    ASSERT_TRUE(EnsureYearDocumentTables(folder.path(), "", ""));
    if (c.sales > 0) Sale(2025, 4, c.sales, "张三", 0);
    EXPECT_EQ(Fill(scheme, {2025, 4}, {"张三"}), std::vector<std::string>{c.expected});
  }
}

TEST_F(PayrollCommissionTest, SharedSalesAreReducedAndOnlyTheirMonthAndPersonCount) {
  Sale(2025, 4, 2000, "张三", 11);
  Sale(2025, 4, 2000, "张三", 22, "李四");
  Sale(2025, 5, 9000, "张三", 33);  // another month
  Sale(2024, 4, 9000, "张三", 44);  // the same month of another year (crafted, see Lines)
  Sale(2025, 4, 500, "王五", 5);
  const CommissionScheme banded{"1", {{3000, 6000, 0.05}}, 0.8};
  EXPECT_EQ(Fill(banded, {2025, 4}, {"张三", "赵六"}), (std::vector<std::string>{"180", ""}));
  const CommissionScheme stored{"2", {}, 0};
  EXPECT_EQ(Fill(stored, {2025, 4}, {"张三", "王五", "赵六"}), (std::vector<std::string>{"33", "5", "0"}));
}

// Sold 100 with 5 commission and taken back: nothing to pay, whichever way commission is paid.
TEST_F(PayrollCommissionTest, AReturnTakesBackItsSaleAndItsCommission) {
  Sale(2025, 4, 100, "张三", 5);
  Return(2025, 4, 100, "张三", 5);
  Sale(2025, 4, 4000, "李四", 40);
  Return(2025, 4, 1000, "李四", 10);
  Sale(2025, 4, 2000, "王五", 20, "赵六");
  Return(2025, 4, 500, "王五", 5, "赵六");
  const CommissionScheme stored{"2", {}, 0};
  EXPECT_EQ(Fill(stored, {2025, 4}, {"张三", "李四", "王五"}), (std::vector<std::string>{"0", "30", "15"}));
  // Banded on the net sales: 李四 3000 at 0.05, 王五 1500 shared at 0.05 × 0.8.
  const CommissionScheme banded{"1", {{0, 6000, 0.05}}, 0.8};
  EXPECT_EQ(Fill(banded, {2025, 4}, {"张三", "李四", "王五"}), (std::vector<std::string>{"", "150", "60"}));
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
