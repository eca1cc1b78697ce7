// A stock list whose block per goods item holds a sub-report of that item's cells, fetched once
// per main row with the goods code as its parameter.
#include <gtest/gtest.h>

#include <map>

#include "runtime/report/fixture_reports.h"
#include "runtime/report/page_texts.h"

namespace {

using namespace rt::report;
using report_test::FindText;
using report_test::RowOf;
using Texts = std::vector<std::string>;

class StockList : public testing::Test {
 protected:
  // Both fixtures must be loaded before the sub-report is attached, since the control and the
  // parameters are looked up by name in them. The control is given only the address of sub_, so
  // both reports live side by side in the fixture class.
  void SetUp() override {
    report_test::LoadFixture(main_, "stock_main.grf");
    report_test::LoadFixture(sub_, "stock_sub.grf");
    main_.ControlByName("子表")->SubReport = &sub_;
    main_.ConnectEvents(ReportEvents{[this] {
                                       main_.ParameterByName("主标题").SetText("商品库存表");
                                       // The sub-report has no first handler of its own; its two
                                       // column titles are set here, along with the main title.
                                       sub_.ParameterByName("参数a").SetText("颜色");
                                       sub_.ParameterByName("参数b").SetText("尺码");
                                     },
                                     [this] { FetchMain(); }});
    sub_.ConnectEvents(ReportEvents{nullptr, [this] { FetchSub(); }});
  }

  void FetchMain() {
    Recordset& records = main_.Grid()->Recordset;
    for (const auto& [code, name, quantity, amount] : goods_) {
      records.Append();
      main_.FieldByName("商品编号").SetText(code);
      main_.FieldByName("商品名称").SetText(name);
      main_.FieldByName("库存数量").SetText(quantity);
      main_.FieldByName("库存金额").SetText(amount);
      // This is how the main row reaches its sub-report: the goods code is put in the parameter
      // before the row is posted, and FetchSub reads it back as the key into cells_.
      sub_.ParameterByName("商品编号").SetText(code);
      records.Post();
    }
  }

  void FetchSub() {
    ++sub_fetches_;
    const std::string code = sub_.ParameterByName("商品编号").AsText();
    // A code without an entry gets an empty list from operator[], so no rows are posted for it.
    // Each cell needs four texts: colour, size, quantity and amount.
    for (const Texts& cell : cells_[code]) {
      sub_.Grid()->Recordset.Append();
      sub_.FieldByName("参数1").SetText(cell[0]);
      sub_.FieldByName("参数2").SetText(cell[1]);
      sub_.FieldByName("库存数量").SetText(cell[2]);
      sub_.FieldByName("库存金额").SetText(cell[3]);
      sub_.Grid()->Recordset.Post();
    }
  }

  Report main_, sub_;
  // Code, name, quantity and amount, in the order FetchMain unpacks them.
  std::vector<std::tuple<std::string, std::string, std::string, std::string>> goods_;
  std::map<std::string, std::vector<Texts>> cells_;
  int sub_fetches_ = 0;
};

TEST_F(StockList, EachGoodsItemListsItsOwnCellsWithTheirTotal) {
  goods_ = {{"A001", "夹克", "6", "300"}, {"B002", "长裤", "0", "0"}};
  cells_["A001"] = {{"红色", "L", "2", "100"}, {"红色", "XL", "1", "50"}, {"蓝色", "L", "3", "150"}};
  cells_["B002"] = {{"综合", "综合", "", ""}};
  const rt::print::Document document = main_.Generate();
  // One fetch for each of the two goods items; laying out the page must not fetch again.
  EXPECT_EQ(sub_fetches_, 2);
  ASSERT_EQ(document.pages.size(), 1u);
  const rt::print::Page& page = document.pages[0];
  const auto* jacket = FindText(page, "夹克");
  const auto* trousers = FindText(page, "长裤");
  ASSERT_TRUE(jacket && trousers);
  // The average price of the main row: 300 / 6; none for an item without stock.
  EXPECT_EQ(RowOf(page, *jacket), (Texts{"A001", "夹克", "6", "300.00", "50.00"}));
  EXPECT_EQ(RowOf(page, *trousers), (Texts{"B002", "长裤", "0", "0.00"}));
  std::vector<Texts> totals;
  for (const rt::print::TextItem* text : report_test::TextsOf(page))
    if (text->text == "合计") totals.push_back(RowOf(page, *text));
  // The jacket's cells add up to 2 + 1 + 3 = 6 and 100 + 50 + 150 = 300, with an average of 300 /
  // 6 = 50. The trousers' only cell has empty quantity and amount, which total 0 and leave no
  // average to show.
  EXPECT_EQ(totals, (std::vector<Texts>{{"合计", "6", "300.00", "50.00"}, {"合计", "0", "0.00"}}));
  // The cells stand between their item and the next one; 红色 shows once for its two rows.
  const auto* blue = FindText(page, "蓝色");
  const auto* plain = FindText(page, "综合");
  ASSERT_TRUE(blue && plain);
  // y grows down the page, so the expected order is jacket, its blue cell, trousers, then the
  // trousers' 综合 cell.
  EXPECT_GT(blue->box.y, jacket->box.y);
  EXPECT_LT(blue->box.y, trousers->box.y);
  EXPECT_GT(plain->box.y, trousers->box.y);
  EXPECT_EQ(report_test::CountText(page, "红色"), 1);
  // Once as a column title in each of the two sub-reports.
  EXPECT_EQ(report_test::CountText(page, "颜色"), 2);
}

TEST_F(StockList, AnItemWithManyCellsRunsOnToTheNextPage) {
  goods_ = {{"A001", "夹克", "80", "4000"}};
  for (int i = 0; i < 80; ++i) {
    std::string size = "S";
    size += std::to_string(i);
    // 80 cells of 1 and 50 agree with the main row's 80 and 4000. The sizes run from S0 to S79,
    // all under one colour.
    cells_["A001"].push_back({"红色", size, "1", "50"});
  }
  const rt::print::Document document = main_.Generate();
  ASSERT_GE(document.pages.size(), 2u);
  int rows = 0;
  for (const rt::print::Page& page : document.pages)
    for (const rt::print::TextItem* text : report_test::TextsOf(page)) rows += text->text.rfind("S", 0) == 0;
  // Only the sizes start with S, so an exact 80 means that no row is lost or printed twice where
  // the pages break.
  EXPECT_EQ(rows, 80);
  // The titles of the cells repeat on the page they continue on.
  EXPECT_NE(FindText(document.pages[1], "颜色"), nullptr);
  EXPECT_NE(FindText(document.pages.back(), "合计"), nullptr);
}

}  // namespace
