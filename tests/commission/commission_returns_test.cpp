// 提成综合统计 by document beside the posting engine: a customer return takes the commission back
// from the people whose sales earned it, whoever takes the return, so its listing puts the return's
// money and commission under them, as the listing by line and payroll count it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/commission_entry.h"
#include "commission/commission_tables.h"
#include "commission/statistics/commission_statistics_window.h"
#include "commission_writers.h"
#include "dialogs/print_services.h"
#include "documents/stock_edges_fixture.h"
#include "personnel/personnel_tables.h"
#include "runtime/grid/grid.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using tarvin::PostingDocument;
namespace doc_type = tarvin::doc_type;
using documents_test::March;

class CommissionReturnsTest : public documents_test::StockEdgesFixture {
 protected:
  CommissionReturnsTest() {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterCommissionTables(registry);
    tarvin::RegisterPersonnelTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "", &error)) << error;
  }
  // A document of the type numbered with its code, as the document window numbers it.
  PostingDocument Numbered(int type, const std::string& number) {
    PostingDocument d = Dated(type);
    d.number = d.editing = number;
    EXPECT_TRUE(tarvin::AddDraftRecord(Drafts(d.mode), "", d.number, documents_test::Draft(d.date, d.party)));
    return d;
  }
  // 2 pieces sold by 王五 (commission 10) and 1 by 李四 (5), then 4 brought back by 赵六: the
  // return takes 5 back from 李四 and 10 from 王五, and the piece beyond both sales comes back
  // under 赵六 with no commission.
  void SellAndTakeBack() {
    // Posting takes a 经手人 the roster holds.
    commission_writers::AddEmployees(module, {"王五", "李四", "赵六"});
    AddItem("K101");
    Buy("K101", 3, 20);
    int n = 0;
    for (const auto& [staff, pieces] : {std::pair<const char*, double>{"王五", 2}, {"李四", 1}}) {
      day_ = ++n;
      PostingDocument sale = Numbered(doc_type::kRetail, "LS030" + std::to_string(n) + "001");
      sale.staff = staff;
      Settle(sale, {CostedLine(sale, "K101", pieces, std::nullopt)});
      sale.commission = rt::NumberToText(5 * pieces);
      ASSERT_TRUE(Post(sale).ok);
    }
    day_ = 3;
    PostingDocument back = Numbered(doc_type::kCustomerReturn, "XT0303001");
    back.staff = "赵六";
    Settle(back, {CostedLine(back, "K101", 4, std::nullopt)});
    ASSERT_TRUE(Post(back).ok);
  }
  Rows Listed(const std::string& person) {
    tarvin::CommissionStatisticsWindow window(module, print);
    EXPECT_TRUE(window.Create());
    window.日期框1.SetValue(March(1));
    window.日期框2.SetValue(March(31));
    window.单选框1.SetValue(true);
    window.方法框.SetListIndex(0);  // 按单据统计
    if (person.empty()) {
      window.提成人框.SetListIndex(0);
    } else {
      window.提成人框.SetListIndex(-1);
      window.提成人框.SetText(person);
    }
    window.CommissionStatisticsRun();
    Rows rows;
    const rt::GridHandle grid = window.提成统计表.Grid();
    for (int r = 2; r < rt::GridRowCount(grid); ++r) {
      rows.emplace_back();
      for (int c : {0, 2, 6}) rows.back().push_back(rt::GridCellText(grid, r, c));
    }
    return rows;
  }

  tarvin::CommissionModule module{context};
  tarvin::dialogs::PrintServices print;
};

TEST_F(CommissionReturnsTest, AReturnIsListedByDocumentUnderWhoseCommissionItTakesBack) {
  SellAndTakeBack();
  if (HasFatalFailure()) return;
  // Each document's number, 销售金额 and 提成金额 under its people: every seller's sales and
  // commission net to nothing, the piece beyond them stays with whoever took the return.
  EXPECT_EQ(Listed(""), (Rows{{"王五", "", ""},
                              {"LS0301001", "100", "10"},
                              {"XT0303001", "-100", "-10"},
                              {"累计", "0", "0"},
                              {"李四", "", ""},
                              {"LS0302001", "50", "5"},
                              {"XT0303001", "-50", "-5"},
                              {"累计", "0", "0"},
                              {"赵六", "", ""},
                              {"XT0303001", "-50", "0"},
                              {"累计", "-50", "0"}}));
  EXPECT_EQ(Listed("李四"), (Rows{{"LS0302001", "50", "5"}, {"XT0303001", "-50", "-5"}, {"累计", "0", "0"}}));
  EXPECT_EQ(Listed("赵六"), (Rows{{"XT0303001", "-50", "0"}, {"累计", "-50", "0"}}));
}

}  // namespace
