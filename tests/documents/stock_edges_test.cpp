// The value at the edges of a stock: goods that empty it take its whole value (no cent stays on no
// goods, the last sale costs what was paid), and goods a customer brings back come at the cost the
// sale they are of took them out at, and take back the points it earned. Each document is bought,
// costed and posted as the shop's windows do: purchases through the posting engine, lines costed
// at the warehouse's average by line entry's routine.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "documents/doc_workflow.h"
#include "documents/drafts.h"
#include "stock_edges_fixture.h"

namespace {

using documents_test::Cell;
using documents_test::March;
using tarvin::PostingDocument;
namespace doc_type = tarvin::doc_type;
namespace col = tarvin::line_col;

using StockEdgesTest = documents_test::StockEdgesFixture;

// 1 scarf at 10 and 2 at 11: 3 pieces worth 32, costed by line entry at 10.67 each. Whatever takes
// the last of them out takes 32, the stock is left with nothing at all, and the books move 32.
TEST_F(StockEdgesTest, GoodsThatEmptyAStockTakeItsWholeValue) {
  const struct {
    const char* what;
    int type;
    const char* account;  // where the value goes, besides 存货 / 主仓库
    const char* detail;
  } cases[] = {
      {"sold", doc_type::kRetail, "营业成本", "原材料"},
      {"moved", doc_type::kTransfer, "存货", "二号仓"},
      {"lost", doc_type::kLoss, "营业成本", "原材料"},
      {"returned to the supplier", doc_type::kStockInReturn, "营业成本", "原材料"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "S00" + std::to_string(++n);
    AddItem(code);
    const double stock_booked = Booked("存货", "主仓库");
    Buy(code, 1, 10);
    Buy(code, 2, 11);
    const PostingDocument d = Move(c.type, code, 3);
    EXPECT_EQ(d.lines[0][col::kBaseCost], "10.67");
    EXPECT_EQ(GoodsField(code, "K401数量"), "0");
    EXPECT_EQ(GoodsField(code, "K401金额"), "0");
    EXPECT_EQ(Booked("存货", "主仓库") - stock_booked, 0) << "the warehouse's 存货 detail follows its value";
    if (c.type == doc_type::kTransfer) {
      EXPECT_EQ(GoodsField(code, "K402金额"), "32");
      EXPECT_EQ(Booked("存货", "二号仓", d.number), 32);
    } else if (c.type == doc_type::kStockInReturn) {
      // The supplier refunds 32.01 for goods worth 32: the cent is a gain on the cost of goods.
      EXPECT_EQ(GoodsField(code, "合计金额"), "0");
      EXPECT_EQ(Booked(c.account, c.detail, d.number), -0.01);
    } else {
      EXPECT_EQ(GoodsField(code, "合计金额"), "0");
      EXPECT_EQ(Booked(c.account, c.detail, d.number), 32) << "the last pieces cost what was paid";
    }
    if (c.type == doc_type::kRetail) EXPECT_EQ(StoredProfit(d.number), 150 - 32);
  }
  ExpectBalanced();
}

// Sold in two sales, the second takes what the first left: 32 − 10.67.
TEST_F(StockEdgesTest, TheSaleThatTakesTheLastPiecesTakesWhatIsLeft) {
  AddItem("S001");
  Buy("S001", 1, 10);
  Buy("S001", 2, 11);
  const PostingDocument first = Move(doc_type::kRetail, "S001", 1);
  const PostingDocument last = Move(doc_type::kRetail, "S001", 2);
  EXPECT_EQ(Booked("营业成本", "原材料", first.number), 10.67);
  EXPECT_EQ(Booked("营业成本", "原材料", last.number), 21.33);
  EXPECT_EQ(GoodsField("S001", "K401金额"), "0");
  EXPECT_EQ(Booked("存货", "主仓库"), 0);
  ExpectBalanced();
}

// A document typed while the stock's average is 10.51 (6 pieces worth 63.05: 1 bought at 13.05, 5
// at 10) and posted after 6 more were bought at 16 (12 pieces worth 159.05, 13.25 a piece) takes
// its 2 pieces out at 13.25, not at the 10.51 its line was costed at: an order settled at 结账, a
// draft executed days later, a transfer, a loss, a kit and a supplier return all move 26.50 (not
// 21.02), leave the stock worth 132.55 (not 138.03), and a sale stores its profit as 100 − 26.50 =
// 73.50, in its lines, its header and the line text it keeps. The supplier refunds the 21.02 typed:
// the 5.48 the goods were worth more is a cost of goods.
TEST_F(StockEdgesTest, GoodsTypedBeforeTheAverageMovedLeaveAtTheAverageAtPosting) {
  const struct {
    const char* what;
    int type;
    bool kit;
    const char* account;  // where the value goes, besides 存货 / 主仓库
    const char* detail;
    double booked;  // what it books there
  } cases[] = {
      {"an order settled at 结账 (a wholesale as executed)", doc_type::kWholesale, false, "营业成本",
       "原材料", 26.5},
      {"a retail draft executed later", doc_type::kRetail, false, "营业成本", "原材料", 26.5},
      {"a kit of the goods sold from a draft", doc_type::kRetail, true, "营业成本", "原材料", 26.5},
      {"a transfer executed later", doc_type::kTransfer, false, "存货", "二号仓", 26.5},
      {"a loss executed later", doc_type::kLoss, false, "营业成本", "原材料", 26.5},
      {"a supplier return executed later", doc_type::kStockInReturn, false, "营业成本", "原材料", 5.48},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "P00" + std::to_string(++n);
    AddItem(code);
    Buy(code, 1, 13.05);
    Buy(code, 5, 10);
    PostingDocument typed = Dated(c.type);
    const tarvin::DocLine line = c.kit ? KitLine(typed, 2, code) : CostedLine(typed, code, 2, std::nullopt);
    EXPECT_EQ(line[col::kBaseCost], "10.51") << "line entry's cost when the line is typed";
    Settle(typed, {line});
    Buy(code, 6, 16);
    ASSERT_EQ(GoodsField(code, "K401金额"), "159.05");
    ASSERT_TRUE(Post(typed).ok);
    EXPECT_EQ(GoodsField(code, "K401数量"), "10");
    EXPECT_EQ(GoodsField(code, "K401金额"), "132.55");
    EXPECT_EQ(Booked(c.account, c.detail, typed.number), c.booked);
    EXPECT_EQ(Booked("存货", "主仓库", typed.number), -26.5);
    if (c.type == doc_type::kTransfer) EXPECT_EQ(GoodsField(code, "K402金额"), "26.5");
    if (c.type == doc_type::kStockInReturn) continue;  // its 金额 is the refund
    rt::TableFile headers, lines;
    ASSERT_TRUE(headers.Open(YearHeaders(typed.mode), ""));
    ASSERT_TRUE(headers.Find(rt::TableFilter().Equals("单据号", rt::Value(typed.number))));
    const std::vector<tarvin::DocLine> kept = tarvin::ParseDocContent(headers.ReadText("内容"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0][col::kBaseCost], "13.25") << "the line keeps the cost posting booked";
    if (typed.mode != tarvin::DocumentMode::kSales) {
      // A transfer or loss is priced at cost: its stored line and 金额 are what it moved.
      ASSERT_TRUE(lines.Open(YearLines(typed.mode), ""));
      ASSERT_TRUE(lines.Find(rt::TableFilter().Equals("单据号", rt::Value(typed.number))));
      EXPECT_EQ(lines.ReadNumber("单价"), 13.25);
      EXPECT_EQ(lines.ReadNumber("金额"), 26.5);
      EXPECT_EQ(headers.ReadNumber("金额"), 26.5);
      EXPECT_EQ(kept[0][col::kAmount], "26.5");
      continue;
    }
    EXPECT_EQ(StoredProfit(typed.number), 73.5);
    EXPECT_EQ(headers.ReadNumber("利润"), 73.5);
    EXPECT_EQ(kept[0][col::kProfit], "73.5");
  }
  ExpectBalanced();
}

// The tester's order on the document window: 2 pieces ordered by 张三服饰 while the stock's average
// is 10.51, its draft stored with the line as line entry costed it, 6 more bought at 16, then the
// order opened from 预定查询 and settled in the real checkout's 结帐. The pieces leave at 13.25:
// 26.50 to 营业成本 (not 21.02), the stock left worth 132.55 (not 138.03).
TEST_F(StockEdgesTest, AnOrderSettledAtCheckoutTakesItsPiecesAtTheAverageOfThatMoment) {
  AddItem("O001");
  Buy("O001", 1, 13.05);
  Buy("O001", 5, 10);
  const std::string number = tarvin::AutomaticDocNumber(tarvin::DocTypeCode(doc_type::kCustomerOrder),
                                                        tarvin::DateBoxesOf(March(1)), "1");
  PostingDocument order;  // the order's lines are of 主仓库, costed there
  order.warehouse_code = "401";
  const tarvin::DocLine line = CostedLine(order, "O001", 2, std::nullopt);
  ASSERT_EQ(line[col::kBaseCost], "10.51");
  const tarvin::DocHeader header{.type_index = "2",
                                 .party = "张三服饰",
                                 .party_code = "800001",
                                 .warehouse = "主仓库",
                                 .maker = "张三",
                                 .discount = "1",
                                 .warehouse_code = "401",
                                 .date = March(1).ToDateText()};
  tarvin::DraftValues values{March(1), tarvin::BuildDocHeaderText(header), "张三服饰", true, March(10), 0};
  const std::string drafts = Drafts(tarvin::DocumentMode::kSales);
  ASSERT_TRUE(tarvin::AddDraftRecord(drafts, "", number, values));
  ASSERT_EQ(tarvin::SaveDraft(drafts, "", number, number, values, tarvin::SerializeDocLines({line})),
            tarvin::DraftWrite::kWritten);
  tarvin::StateChange in_force;
  in_force.number = number;
  in_force.state = tarvin::approval::kOrderInForce;
  in_force.expiry = March(10);
  ASSERT_TRUE(tarvin::WriteApprovalState(drafts, "", in_force));
  Buy("O001", 6, 16);
  ASSERT_EQ(GoodsField("O001", "K401金额"), "159.05");

  tarvin::DocumentWindow& w = Open(tarvin::DocumentMode::kSales);
  w.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(w.期内表格.Handle(), 1, 1));
  ASSERT_EQ(w.正在编辑单据框.Text(), number);
  w.ExecuteDocument();
  const rt::HWND checkout = rt::test::FindForm("结账");
  ASSERT_NE(checkout, 0u) << rt::test::SeenTexts(script).size();
  rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
  rt::test::ProcessPendingEvents();
  ASSERT_TRUE(State().handover.PostingStepOk());
  EXPECT_EQ(GoodsField("O001", "K401数量"), "10");
  EXPECT_EQ(GoodsField("O001", "K401金额"), "132.55");
  EXPECT_EQ(Booked("营业成本", "原材料", number), 26.5);
  EXPECT_EQ(StoredProfit(number), 100 - 26.5);
  EXPECT_TRUE(surprises.empty());
  ExpectBalanced();
}

// An item kept by colour × size with one value per warehouse empties with its last piece of any
// cell: two lines of one sale taking every piece take the whole 32 between them.
TEST_F(StockEdgesTest, AColourAndSizeItemWithOneValueEmptiesWithItsLastPiece) {
  const char* one_value = "2|0|0|0|0|0|0|0";
  AddItem("W001", true, one_value);
  const Cell red_s{"红", "S", "1", "1", one_value}, red_m{"红", "M", "1", "2", one_value};
  Buy("W001", 1, 10, red_s);
  Buy("W001", 2, 11, red_m);
  PostingDocument d = Document(doc_type::kRetail);
  Settle(d, {CostedLine(d, "W001", 1, red_s), CostedLine(d, "W001", 2, red_m)});
  EXPECT_EQ(d.lines[1][col::kBaseCost], "10.67");
  ASSERT_TRUE(Post(d).ok);
  EXPECT_EQ(GoodsField("W001", "K401金额"), "0");
  EXPECT_EQ(Booked("营业成本", "原材料", d.number), 32);
  EXPECT_EQ(Booked("存货", "主仓库"), 0);
  ExpectBalanced();
}

// A kit sale taking a component's last pieces takes their whole value, and a kit brought back to
// the emptied stock brings the component at the cost its sale took out.
TEST_F(StockEdgesTest, AKitTakesAComponentsWholeValueAndBringsItBackAtItsSaleCost) {
  AddItem("S001");
  Buy("S001", 1, 10);
  Buy("S001", 2, 11);
  const PostingDocument sale = Kit(doc_type::kRetail, 3);
  EXPECT_EQ(sale.lines[0][col::kBaseCost], "10.67");
  EXPECT_EQ(GoodsField("S001", "K401金额"), "0");
  EXPECT_EQ(Booked("营业成本", "原材料", sale.number), 32);
  EXPECT_EQ(StoredProfit(sale.number), 150 - 32);
  const PostingDocument back = Kit(doc_type::kCustomerReturn, 1);
  EXPECT_EQ(GoodsField("S001", "K401数量"), "1");
  EXPECT_EQ(GoodsField("S001", "K401金额"), "10.67");
  EXPECT_EQ(Booked("营业成本", "原材料", back.number), -10.67);
  EXPECT_EQ(Booked("存货", "主仓库"), 10.67);
  ExpectBalanced();
}

// 2 caps at 20 each, both sold: one brought back comes at the 20 it went out at, whether the stock
// is sold out, still holds one, or is another warehouse's that never held the item; a colour ×
// size cell sold out while its neighbour holds pieces comes back at its own cell's sale cost.
TEST_F(StockEdgesTest, AReturnComesBackAtTheCostItWentOutAt) {
  const struct {
    const char* what;
    double sold;  // of the 2 bought
    std::optional<Cell> cell;
    const char* into;  // the return's warehouse
  } cases[] = {
      {"sold out", 2, std::nullopt, "401"},
      {"one left", 1, std::nullopt, "401"},
      {"sold out, to a warehouse that never held it", 2, std::nullopt, "402"},
      {"cell sold out", 2, Cell{"红", "S", "1", "1"}, "401"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "H00" + std::to_string(++n);
    AddItem(code, c.cell.has_value());
    Buy(code, 2, 20, c.cell);
    if (c.cell) Buy(code, 1, 30, Cell{"红", "M", "1", "2"});  // the neighbour cell holds one at 30
    Move(doc_type::kRetail, code, c.sold, c.cell);
    const double cost_before = Booked("营业成本", "原材料");
    const PostingDocument back = Move(doc_type::kCustomerReturn, code, 1, c.cell, c.into);
    EXPECT_DOUBLE_EQ(Booked("营业成本", "原材料") - cost_before, -20)
        << "the cost of the sale comes back off";
    const std::string k = std::string("K") + c.into;
    if (c.cell) {
      EXPECT_EQ(GoodsField(code, k + "数量"), "1!1!2&!!0&1!1!2");
      EXPECT_EQ(GoodsField(code, k + "金额"), "20!30!50&!!0&20!30!50");
    } else {
      EXPECT_EQ(GoodsField(code, k + "数量"), c.sold == 1 ? "2" : "1");
      EXPECT_EQ(GoodsField(code, k + "金额"), c.sold == 1 ? "40" : "20");
    }
    EXPECT_EQ(StoredProfit(back.number), 50 - 20) << "the return's profit is its amount less the cost back";
  }
  ExpectBalanced();
}

// Caps sold out in December and one brought back in January: it comes at last year's sale cost.
TEST_F(StockEdgesTest, AReturnInTheNewYearComesBackAtLastYearsSaleCost) {
  AddItem("H001");
  years_back_ = 1;
  Buy("H001", 2, 20);
  Move(doc_type::kRetail, "H001", 2);
  years_back_ = 0;
  const PostingDocument back = Move(doc_type::kCustomerReturn, "H001", 1);
  EXPECT_EQ(GoodsField("H001", "K401数量"), "1");
  EXPECT_EQ(GoodsField("H001", "K401金额"), "20");
  EXPECT_EQ(Booked("营业成本", "原材料", back.number), -20);
  ExpectBalanced();
}

// 3 scarves worth 32 sold at once; one brought back to the empty stock comes at a third of the 32.
TEST_F(StockEdgesTest, APieceBackFromASaleThatEmptiedTheStockComesAtItsShareOfTheValue) {
  AddItem("S001");
  Buy("S001", 1, 10);
  Buy("S001", 2, 11);
  Move(doc_type::kRetail, "S001", 3);
  Move(doc_type::kCustomerReturn, "S001", 1);
  EXPECT_EQ(GoodsField("S001", "K401数量"), "1");
  EXPECT_EQ(GoodsField("S001", "K401金额"), "10.67");
  EXPECT_EQ(Booked("存货", "主仓库"), 10.67);
  EXPECT_DOUBLE_EQ(Booked("营业成本", "原材料"), 21.33);
  ExpectBalanced();
}

// A return is of the latest stored sale of its goods to its party (its cell, for goods kept by cell),
// in its warehouse first, this year first: it comes back at that sale's cost whatever the stock
// holds now, and at the stock's average only when no such sale is kept. Each case plays its
// documents and brings 1 piece back; `cost` is what it must bring, `average` what the stock's
// average would have brought.
TEST_F(StockEdgesTest, AReturnComesBackAtTheCostOfItsPartysLatestSale) {
  using Party = std::pair<std::string, std::string>;
  const Party zhang{"张三服饰", "800001"}, li{"李四商行", "800002"}, walk_in{"默认", "默认"};
  const Cell red_s{"红", "S", "1", "1"}, red_m{"红", "M", "1", "2"};
  const struct {
    const char* what;
    std::function<PostingDocument(const std::string& code)> play;
    double cost;
    double average;
  } cases[] = {
      {"the stock holds pieces bought dearer since",  // 3 at 9.99, 1 sold, 3 at 11
       [&](const std::string& code) {
         AddItem(code);
         Buy(code, 3, 9.99);
         Move(doc_type::kRetail, code, 1);
         Buy(code, 3, 11);
         return Move(doc_type::kCustomerReturn, code, 1);
       },
       9.99, 10.6},
      {"the stock is sold out",
       [&](const std::string& code) {
         AddItem(code);
         Buy(code, 2, 20);
         Move(doc_type::kRetail, code, 2);
         return Move(doc_type::kCustomerReturn, code, 1);
       },
       20, 0},
      {"into another warehouse, whose stock costs more",
       [&](const std::string& code) {
         AddItem(code);
         Buy(code, 2, 20);
         Move(doc_type::kRetail, code, 1);
         Buy(code, 1, 30, std::nullopt, "402");
         return Move(doc_type::kCustomerReturn, code, 1, std::nullopt, "402");
       },
       20, 30},
      {"the sale was last year's",
       [&](const std::string& code) {
         AddItem(code);
         years_back_ = 1;
         Buy(code, 2, 20);
         Move(doc_type::kRetail, code, 1);
         years_back_ = 0;
         Buy(code, 1, 30);
         return Move(doc_type::kCustomerReturn, code, 1);
       },
       20, 25},
      {"the sale was two years before, a sale of last year to another customer",
       [&](const std::string& code) {
         AddItem(code);
         years_back_ = 2;
         Buy(code, 2, 20);
         Move(doc_type::kRetail, code, 2);
         years_back_ = 1;
         Buy(code, 1, 30);
         customer_ = li;
         Move(doc_type::kRetail, code, 1);
         customer_.reset();
         years_back_ = 0;
         return Move(doc_type::kCustomerReturn, code, 1);
       },
       20, 0},
      {"another customer bought later, dearer",
       [&](const std::string& code) {
         AddItem(code);
         Buy(code, 1, 20);
         customer_ = zhang;
         Move(doc_type::kRetail, code, 1);
         Buy(code, 1, 30);
         customer_ = li;
         Move(doc_type::kRetail, code, 1);
         Buy(code, 1, 40);
         customer_ = zhang;
         return Move(doc_type::kCustomerReturn, code, 1);
       },
       20, 40},
      {"a walk-in return is of the latest walk-in sale",
       [&](const std::string& code) {
         AddItem(code);
         Buy(code, 1, 20);
         customer_ = walk_in;
         Move(doc_type::kRetail, code, 1);
         Buy(code, 1, 30);
         customer_ = zhang;
         Move(doc_type::kRetail, code, 1);
         Buy(code, 1, 40);
         customer_ = walk_in;
         return Move(doc_type::kCustomerReturn, code, 1);
       },
       20, 40},
      {"no sale to the customer is kept: the average",
       [&](const std::string& code) {
         AddItem(code);
         Buy(code, 2, 20);
         customer_ = li;
         Move(doc_type::kRetail, code, 1);
         Buy(code, 1, 26);
         customer_ = zhang;
         return Move(doc_type::kCustomerReturn, code, 1);
       },
       23, 23},
      {"a sale dated after the return is not the one it is of",
       [&](const std::string& code) {
         AddItem(code);
         Buy(code, 1, 20);
         Move(doc_type::kRetail, code, 1);
         Buy(code, 1, 30);
         day_ = 5;
         Move(doc_type::kRetail, code, 1);
         day_ = 3;
         Buy(code, 1, 40);
         return Move(doc_type::kCustomerReturn, code, 1);
       },
       20, 40},
      {"a colour × size cell, its neighbour sold later",  // 红S: 2 at 20, 1 sold, 1 at 26
       [&](const std::string& code) {
         AddItem(code, true);
         Buy(code, 2, 20, red_s);
         Move(doc_type::kRetail, code, 1, red_s);
         Buy(code, 1, 26, red_s);
         Buy(code, 1, 30, red_m);
         Move(doc_type::kRetail, code, 1, red_m);
         return Move(doc_type::kCustomerReturn, code, 1, red_s);
       },
       20, 23},
      {"a kit's component",  // S001: 2 at 10, 1 kit sold, 1 at 16
       [&](const std::string&) {
         AddItem("S001");
         Buy("S001", 2, 10);
         Kit(doc_type::kRetail, 1);
         Buy("S001", 1, 16);
         return Kit(doc_type::kCustomerReturn, 1);
       },
       10, 13},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    customer_.reset();
    day_ = 1;
    const std::string code = "R00" + std::to_string(++n);
    const PostingDocument back = c.play(code);
    if (c.average > 0) EXPECT_EQ(back.lines[0][col::kBaseCost], rt::NumberToText(c.average));
    EXPECT_EQ(Booked("营业成本", "原材料", back.number), -c.cost) << "the sale's cost comes back off";
    EXPECT_EQ(Booked("存货", "", back.number), c.cost);
    EXPECT_EQ(StoredProfit(back.number), 50 - c.cost)
        << "the return's profit is its amount less the cost back";
  }
  ExpectBalanced();
}

// A kit brought back is of the party's latest sale of the kit: its component comes back at the cost
// that sale's kit line took it out at, whatever was sold of the component alone since, and
// whichever line of that sale's document is the kit's. Each case plays its documents from 主仓库
// and brings 1 kit (1 component) back; `cost` is what it must bring, `alone` what the component's
// own latest sale would have brought.
TEST_F(StockEdgesTest, AKitComesBackAtTheCostOfItsPartysLatestKitSale) {
  const std::pair<std::string, std::string> walk_in{"默认", "默认"};
  // 4 pieces worth 10.01 (2.50 each by line entry) sold in one sale: 3 kits, then `last`, which
  // takes the last piece and the 2.51 left.
  const auto sell_four_worth_10_01 = [&](const std::string& code,
                                         const std::function<tarvin::DocLine(const PostingDocument&)>& last) {
    Buy(code, 3, 2.5);
    Buy(code, 1, 2.51);
    const PostingDocument d = Dated(doc_type::kRetail);
    Sell(doc_type::kRetail, {KitLine(d, 3, code), last(d)});
  };
  const struct {
    const char* what;
    std::function<void(const std::string& code)> play;
    double cost;
    double alone;
  } cases[] = {
      {"the component bought cheaper and sold out alone since, walk-in",
       [&](const std::string& code) {
         customer_ = walk_in;
         Buy(code, 1, 20);
         Kit(doc_type::kRetail, 1, code);
         Buy(code, 3, 10);
         Move(doc_type::kRetail, code, 3);
       },
       20, 10},
      {"the component sold alone since, the stock holding pieces bought cheaper",
       [&](const std::string& code) {
         Buy(code, 2, 20);
         Kit(doc_type::kRetail, 1, code);
         Buy(code, 2, 10);
         Move(doc_type::kRetail, code, 1);
       },
       20, 13.33},
      {"two kit sales at different costs, the component sold alone since",
       [&](const std::string& code) {
         Buy(code, 1, 10);
         Kit(doc_type::kRetail, 1, code);
         Buy(code, 1, 20);
         Kit(doc_type::kRetail, 1, code);
         Buy(code, 1, 30);
         Move(doc_type::kRetail, code, 1);
       },
       20, 30},
      {"the kit sale emptied the component's stock",  // 3 worth 32 out in 3 kits
       [&](const std::string& code) {
         Buy(code, 1, 10);
         Buy(code, 2, 11);
         Kit(doc_type::kRetail, 3, code);
         Buy(code, 1, 40);
         Move(doc_type::kRetail, code, 1);
       },
       10.67, 40},
      {"one sale: the kit, then the component alone emptying the stock",
       [&](const std::string& code) {
         sell_four_worth_10_01(
             code, [&](const PostingDocument& d) { return CostedLine(d, code, 1, std::nullopt); });
       },
       2.5, 2.51},
      {"one sale of two kit lines, the later emptying the stock",
       [&](const std::string& code) {
         sell_four_worth_10_01(code, [&](const PostingDocument& d) { return KitLine(d, 1, code); });
       },
       2.51, 2.51},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    customer_.reset();
    const std::string code = "K00" + std::to_string(++n);
    AddItem(code);
    c.play(code);
    const PostingDocument back = Kit(doc_type::kCustomerReturn, 1, code);
    EXPECT_EQ(Booked("营业成本", "原材料", back.number), -c.cost) << "the kit sale's cost comes back off";
    EXPECT_EQ(Booked("存货", "", back.number), c.cost);
    EXPECT_EQ(StoredProfit(back.number), 50 - c.cost);
    if (c.alone != c.cost) {
      // The component brought back alone is of its own latest sale.
      const PostingDocument alone = Move(doc_type::kCustomerReturn, code, 1);
      EXPECT_EQ(Booked("存货", "", alone.number), c.alone);
    }
  }
  ExpectBalanced();
}

// A return takes back the points the sale it is of earned on its goods: that sale's date decides,
// inside the level's points period or not, whatever the return's own date; pieces of no sale kept
// earned nothing and take nothing back. A sale of 1 × 50 earns 5 points (10 yuan: 1).
TEST_F(StockEdgesTest, AReturnTakesBackThePointsItsSaleEarned) {
  const struct {
    const char* what;
    int sale_day;  // of March; 0: no sale to the customer
    int return_day;
    double taken_back;
  } cases[] = {
      {"sale and return inside the period", 2, 3, 5},
      {"a return after the period of a sale inside it", 2, 12, 5},
      {"a return inside the period of a sale before it began", 1, 3, 0},
      {"a return after the period of a sale after it", 11, 12, 0},
      {"no sale kept, the return inside the period", 0, 3, 0},
      {"no sale kept, the return after the period", 0, 12, 0},
  };
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "P00" + std::to_string(++n);
    AddItem(code);
    Buy(code, 2, 20);
    // The customer collects points from 2 to 10 March by 10 yuan: 1 point.
    const auto collecting = [](PostingDocument& d) {
      d.points_flag = "可";
      d.points_first = March(2).ToDateText();
      d.points_last = March(10).ToDateText();
      d.points_rule = {"10", "1", "1", "100"};
    };
    if (c.sale_day != 0) {
      day_ = c.sale_day;
      PostingDocument sale = Dated(doc_type::kWholesale);
      collecting(sale);
      Settle(sale, {CostedLine(sale, code, 1, std::nullopt)});
      ASSERT_TRUE(Post(sale).ok);
    }
    day_ = c.return_day;
    PostingDocument back = Dated(doc_type::kCustomerReturn);
    collecting(back);
    Settle(back, {CostedLine(back, code, 1, std::nullopt)});
    const double before = rt::TextToNumber(PartyField(customers, "800001", "积分"));
    ASSERT_TRUE(Post(back).ok);
    EXPECT_EQ(before - rt::TextToNumber(PartyField(customers, "800001", "积分")), c.taken_back);
  }
}

// A kit brought back takes back the points its kit sale earned: a kit sold inside the points period
// and its component sold alone after it, the kit brought back after the period takes back the 5
// points the kit sale earned.
TEST_F(StockEdgesTest, AKitReturnTakesBackThePointsItsKitSaleEarned) {
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  AddItem("K001");
  Buy("K001", 2, 20);
  const auto collecting = [](PostingDocument& d) {
    d.points_flag = "可";
    d.points_first = March(2).ToDateText();
    d.points_last = March(10).ToDateText();
    d.points_rule = {"10", "1", "1", "100"};
  };
  const auto post = [&](int type, int day, bool kit) {
    day_ = day;
    PostingDocument d = Dated(type);
    collecting(d);
    Settle(d, {kit ? KitLine(d, 1, "K001") : CostedLine(d, "K001", 1, std::nullopt)});
    ASSERT_TRUE(Post(d).ok);
  };
  post(doc_type::kWholesale, 2, true);
  post(doc_type::kWholesale, 11, false);
  const double before = rt::TextToNumber(PartyField(customers, "800001", "积分"));
  post(doc_type::kCustomerReturn, 12, true);
  EXPECT_EQ(before - rt::TextToNumber(PartyField(customers, "800001", "积分")), 5);
}

// 10 pieces worth 200, 11 sold (at 20 each: the stock stands at −1 worth −20), then 1 or 3 pieces
// come in. The piece that fills the hole takes its −20, so the stock is left with nothing at 0
// pieces and with 2 × the incoming cost at 2; what they came at beyond that corrects the oversold
// piece's cost, in the incoming document's own voucher. So 存货 is the goods table's value and
// 营业成本 is what was bought less what is left, whatever came in. Returns come back at their sale's
// cost: the customer's one piece (or kit) was bought and sold at 50 before the 10, the oversale was
// a walk-in's, and pieces beyond her sale come at the last purchase's 20.
TEST_F(StockEdgesTest, GoodsComingIntoAnOversoldStockLeaveNoValueOnNoPieces) {
  enum class In { kPurchase, kStockIn, kOverflow, kTransfer, kReturn, kKitReturn };
  const struct {
    const char* what;
    In in;
    double left_of_three;  // the value 3 pieces in leave on the 2 pieces left
    double bought_each;    // bought for the case, per piece coming in
  } kinds[] = {
      {"purchase", In::kPurchase, 100, 50},
      {"stock-in", In::kStockIn, 100, 50},
      {"overflow", In::kOverflow, 100, 0},
      {"transfer in from 二号仓", In::kTransfer, 100, 50},
      {"customer return", In::kReturn, 60, 0},  // 50 + 2 × 20 in: 2/3 of 90 left
      // A kit's parts come in one after another: its sale's piece (at 50) fills the hole, the 2 beyond
      // its sale stay at their 20 each.
      {"kit brought back", In::kKitReturn, 40, 0},
  };
  const std::optional<Cell> kPlainItem, kCell = Cell{"红", "S", "1", "1"};
  const auto first_cell = [](const std::string& text) { return text.substr(0, text.find('!')); };
  int n = 0;
  for (const auto& kind : kinds)
    for (const double pieces : {1.0, 3.0})
      for (const std::optional<Cell>& cell : {kPlainItem, kCell}) {
        if (cell && kind.in == In::kKitReturn) continue;  // the kit's component is a plain item
        SCOPED_TRACE(std::string(kind.what) + " of " + rt::NumberToText(pieces) + (cell ? ", one cell" : ""));
        const std::string code = "Q" + std::to_string(++n);
        AddItem(code, cell.has_value());
        const double stock_before = Booked("存货", ""), cost_before = Booked("营业成本", "原材料");
        const bool returned = kind.in == In::kReturn || kind.in == In::kKitReturn;
        if (returned) {
          Buy(code, 1, 50, cell);
          if (kind.in == In::kKitReturn)
            Kit(doc_type::kRetail, 1, code);
          else
            Move(doc_type::kRetail, code, 1, cell);
          customer_ = {"默认", "默认"};
        }
        Buy(code, 10, 20, cell);
        Move(doc_type::kRetail, code, 11, cell);
        customer_.reset();
        PostingDocument d = Dated(doc_type::kPurchase);
        switch (kind.in) {
          case In::kPurchase:
            Buy(code, pieces, 50, cell);
            break;
          case In::kStockIn:
          case In::kOverflow: {
            d = Dated(kind.in == In::kStockIn ? doc_type::kStockIn : doc_type::kOverflow);
            if (kind.in == In::kOverflow) {
              d.party = "主仓库";
              d.counterpart_code = "401";
            }
            tarvin::DocLine line = LineOf(code, pieces, cell);
            line[col::kPrice] = line[col::kBasePrice] = "50";
            line[col::kAmount] = rt::NumberToText(50 * pieces);
            Settle(d, {line});
            ASSERT_TRUE(Post(d).ok);
            break;
          }
          case In::kTransfer:
            Buy(code, pieces, 50, cell, "402");
            d = Dated(doc_type::kTransfer);
            InWarehouse(d, "402");
            d.party = "主仓库";
            d.counterpart_code = "401";
            Settle(d, {CostedLine(d, code, pieces, cell)});
            ASSERT_TRUE(Post(d).ok);
            break;
          case In::kReturn:
            Move(doc_type::kCustomerReturn, code, pieces, cell);
            break;
          case In::kKitReturn:
            Kit(doc_type::kCustomerReturn, pieces, code);
            break;
        }
        const double left = pieces == 1 ? 0 : kind.left_of_three;
        const double bought = 200 + (returned ? 50 : 0) + kind.bought_each * pieces;
        const std::string quantity = GoodsField(code, "K401数量"), value = GoodsField(code, "K401金额");
        EXPECT_EQ(cell ? first_cell(quantity) : quantity, rt::NumberToText(pieces - 1));
        EXPECT_EQ(cell ? first_cell(value) : value, rt::NumberToText(left)) << "no value on no pieces";
        EXPECT_EQ(first_cell(GoodsField(code, "合计金额")), rt::NumberToText(left));
        if (kind.in == In::kTransfer) EXPECT_EQ(first_cell(GoodsField(code, "K402金额")), "0");
        EXPECT_EQ(Booked("存货", "") - stock_before, left) << "存货 is the goods table's value";
        EXPECT_EQ(Booked("营业成本", "原材料") - cost_before, bought - left)
            << "the cost of goods is what was bought less what is left";
      }
  ExpectBalanced();
}

TEST(StockValueRules, ArrivingValues) {
  using tarvin::StockHeld;
  const struct {
    const char* what;
    StockHeld held;
    double quantity, value;
    double added;  // to the stock's value
  } cases[] = {
      {"onto a stock that holds pieces", {3, 30}, 1, 50, 50},
      {"onto an empty stock", {0, 0}, 2, 100, 100},
      {"filling the hole exactly", {-1, -20}, 1, 50, 20},
      {"filling the hole and more", {-1, -20}, 3, 150, 120},
      {"into a hole deeper than the pieces", {-5, -100}, 2, 100, 40},
      {"onto a value left on no pieces", {0, 5}, 1, 50, 45},
      {"at an uneven cost per piece", {-1, -20}, 3, 100, 86.67},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tarvin::ValueArriving(c.held, c.quantity, c.value), c.added);
  }
}

TEST(StockValueRules, LeavingValues) {
  using tarvin::StockHeld;
  // Leaving: the priced value, or the whole value of a stock emptied.
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{3, 32}, 3, 32.01), 32);
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{3, 32}, 2, 21.34), 21.34);
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{3, 32}, 4, 42.68), 42.68) << "more than it holds: not emptied";
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{0, 0}, 1, 10), 10);
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{1.333, 10}, 1.333, 13.33), 10);
}

}  // namespace
