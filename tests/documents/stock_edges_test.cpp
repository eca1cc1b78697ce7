// The value at the edges of a stock: goods that empty it take its whole value (no cent stays on no
// goods, the last sale costs what was paid), and goods a customer brings back to an empty stock
// come at the cost a sale took them out at. Each document is bought, costed and posted as the
// shop's windows do: purchases through the posting engine, lines costed at the warehouse's average
// by line entry's routine.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "documents/line_entry/line_cells.h"
#include "documents/posting/stock_update.h"
#include "posting_fixture.h"
#include "runtime/text/number_text.h"

namespace {

using documents_test::Voucher;
using tarvin::PostingDocument;
namespace doc_type = tarvin::doc_type;
namespace col = tarvin::line_col;

// A colour × size cell, or none for plain goods.
struct Cell {
  const char* colour;
  const char* size;
  const char* row;
  const char* column;
  const char* flags = "2|1|0|0|0|0|0|0";  // amounts kept per cell
};

class StockEdgesTest : public documents_test::PostingFixture {
 protected:
  StockEdgesTest() { MakeYearTables(); }

  static constexpr const char* kPerCell = "2|1|0|0|0|0|0|0";
  // Documents are dated 30 December 2024 instead of 1 March 2025.
  bool last_year_ = false;

  PostingDocument Dated(int type) {
    PostingDocument d = Document(type);
    if (last_year_) {
      d.boxes = {"2024", "12", "30"};
      d.date = rt::DateTime::FromParts(2024, 12, 30);
    }
    return d;
  }

  // A plain item, or a 红!蓝 × S!M item with those flags, with no stock.
  void AddItem(const std::string& code, bool cells = false, const char* flags = kPerCell) {
    if (cells)
      AddGoods(testing_support::WithHeads({{"商品编号", code}, {"扩展方式", flags}}, "红!蓝&S!M"));
    else
      AddGoods({{"商品编号", code}, {"扩展方式", kPlain}});
  }

  // `quantity` × `code` (its cell for colour × size goods) as a line of `d`.
  static tarvin::DocLine LineOf(const std::string& code, double quantity, const std::optional<Cell>& cell) {
    tarvin::DocLine line = Line(code, quantity);
    line[col::kFactor] = "1";
    if (cell) {
      line[col::kFlags] = cell->flags;
      line[col::kColour] = cell->colour;
      line[col::kSize] = cell->size;
      line[col::kRowTitles] = "红!蓝";
      line[col::kColumnTitles] = "S!M";
      line[col::kRow] = cell->row;
      line[col::kColumn] = cell->column;
    }
    return line;
  }

  // The document with these lines, its totals and checkout's cash as the window hands them over.
  static void Settle(PostingDocument& d, const std::vector<tarvin::DocLine>& lines) {
    d.lines = lines;
    double amount = 0, profit = 0;
    for (const tarvin::DocLine& line : lines) {
      amount += rt::TextToNumber(line[col::kAmount]);
      profit += rt::TextToNumber(line[col::kProfit]);
    }
    d.subtotal = rt::NumberToText(tarvin::Cents(amount));
    d.profit = rt::NumberToText(tarvin::Cents(profit));
    d.stock_cost = rt::NumberToText(tarvin::LinesStockCost(lines));
    d.content = tarvin::SerializeDocLines(d.lines);
    if (tarvin::HasPartySteps(d.type)) {
      const double paid = tarvin::Cents(amount);
      d.amounts = {paid, paid, 0, 0, 0, 0};
    }
  }

  // A purchase of `quantity` × `code` at `price` into 主仓库, posted.
  void Buy(const std::string& code, double quantity, double price, const std::optional<Cell>& cell = {}) {
    PostingDocument d = Dated(doc_type::kPurchase);
    tarvin::DocLine line = LineOf(code, quantity, cell);
    line[col::kPrice] = line[col::kBasePrice] = rt::NumberToText(price);
    line[col::kAmount] = rt::NumberToText(tarvin::Cents(quantity * price));
    Settle(d, {line});
    ASSERT_TRUE(Post(d).ok);
  }

  // 基本成本 as line entry costs a line: the average of what the warehouse holds of the item (its
  // cell's, for amounts kept per cell), 0 where it holds none.
  std::string LineEntryCost(const tarvin::DocLine& line, const std::string& warehouse_code) {
    const std::string flags = line[col::kFlags];
    const std::string k = "K" + warehouse_code;
    return tarvin::BaseCostText(tarvin::FlagAt(flags, 1), tarvin::FlagAt(flags, 3),
                                GoodsField(line[col::kGoodsCode], k + "数量"),
                                GoodsField(line[col::kGoodsCode], k + "金额"), rt::TextToInt(line[col::kRow]),
                                rt::TextToInt(line[col::kColumn]));
  }

  // A document of `type` taking `quantity` × `code` out of 主仓库 (a customer return: bringing it
  // back into the warehouse of `warehouse_code`), its line costed as line entry costs it, sales at
  // 50 a piece, the rest at cost; posted.
  PostingDocument Move(int type, const std::string& code, double quantity,
                       const std::optional<Cell>& cell = {}, const std::string& warehouse_code = "401") {
    PostingDocument d = Dated(type);
    if (warehouse_code == "402") {
      d.warehouse = "二号仓";
      d.warehouse_code = "402";
    }
    Settle(d, {CostedLine(d, code, quantity, cell)});
    EXPECT_TRUE(Post(d).ok) << d.number;
    return d;
  }
  // `quantity` × `code` on `d`, costed as line entry costs it.
  tarvin::DocLine CostedLine(const PostingDocument& d, const std::string& code, double quantity,
                             const std::optional<Cell>& cell) {
    tarvin::DocLine line = LineOf(code, quantity, cell);
    const std::string cost = LineEntryCost(line, d.warehouse_code);
    line[col::kBaseCost] = cost;
    if (d.mode == tarvin::DocumentMode::kSales) {
      line[col::kProfit] = rt::NumberToText(
          tarvin::Cents(rt::TextToNumber(line[col::kAmount]) - quantity * rt::TextToNumber(cost)));
    } else {
      line[col::kPrice] = line[col::kBasePrice] = cost;
      line[col::kAmount] = rt::NumberToText(tarvin::Cents(quantity * rt::TextToNumber(cost)));
      line[col::kProfit].clear();
    }
    return line;
  }

  // Σ debit − Σ credit of the voucher lines on account / detail (any detail when empty) written for
  // the document numbered `number` (every document when empty).
  double Booked(const std::string& account, const std::string& detail, const std::string& number = {}) {
    double sum = 0;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(Vouchers(), ""));
    for (bool more = table.First(); more; more = table.Next()) {
      if (table.ReadText("总账科目") != account) continue;
      if (!detail.empty() && table.ReadText("明细科目") != detail) continue;
      if (!number.empty() && table.ReadText("单据编号") != number) continue;
      sum += table.ReadNumber("借方金额") - table.ReadNumber("贷方金额");
    }
    return tarvin::Cents(sum);
  }
  // The stored line's 利润 of the document numbered `number` (its first line).
  double StoredProfit(const std::string& number) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(YearLines(tarvin::DocumentMode::kSales), ""));
    EXPECT_TRUE(table.Find(rt::TableFilter().Equals("单据号", rt::Value(number))));
    return table.ReadNumber("利润");
  }
  void ExpectBalanced() {
    for (const auto& [number, imbalance] : Imbalances())
      EXPECT_NEAR(imbalance, 0, 1e-7) << "voucher " << number;
  }
};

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
  // `kits` of T001, one S001 each, the component costed by line entry at `cost`.
  const auto kit = [&](int type, double kits, const std::string& cost) {
    PostingDocument d = Document(type);
    tarvin::DocLine line = Line("T001", kits);
    line[col::kFlags] = kKit;
    line[col::kBaseCost] = cost;
    line[col::kProfit] = rt::NumberToText(tarvin::Cents(50 * kits - kits * rt::TextToNumber(cost)));
    line[col::kStockAmount] = "S001*0|0|0|0|0|0|0|0*1*" + cost + "***1*1";
    line[col::kTotalAmount] = "S001*S01*围巾*白*L*1*条*50*" + cost + "****0.1***HS";
    Settle(d, {line});
    EXPECT_TRUE(Post(d).ok) << d.number;
    return d;
  };
  const PostingDocument sale = kit(doc_type::kRetail, 3, "10.67");
  EXPECT_EQ(GoodsField("S001", "K401金额"), "0");
  EXPECT_EQ(Booked("营业成本", "原材料", sale.number), 32);
  EXPECT_EQ(StoredProfit(sale.number), 150 - 32);
  const PostingDocument back = kit(doc_type::kCustomerReturn, 1, "0");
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
  last_year_ = true;
  Buy("H001", 2, 20);
  Move(doc_type::kRetail, "H001", 2);
  last_year_ = false;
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

TEST(StockValueRules, LeavingAndReturningValues) {
  using tarvin::StockHeld;
  // Leaving: the priced value, or the whole value of a stock emptied.
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{3, 32}, 3, 32.01), 32);
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{3, 32}, 2, 21.34), 21.34);
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{3, 32}, 4, 42.68), 42.68) << "more than it holds: not emptied";
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{0, 0}, 1, 10), 10);
  EXPECT_EQ(tarvin::ValueLeaving(StockHeld{1.333, 10}, 1.333, 13.33), 10);
  // Returning: the priced value while the stock holds pieces, else at the last sale's cost.
  EXPECT_EQ(tarvin::ValueReturning(StockHeld{1, 20}, 1, 20, 25.0), 20);
  EXPECT_EQ(tarvin::ValueReturning(StockHeld{0, 0}, 1, 0, 20.0), 20);
  EXPECT_EQ(tarvin::ValueReturning(StockHeld{0, 0}, 1, 0, 32.0 / 3), 10.67);
  EXPECT_EQ(tarvin::ValueReturning(StockHeld{0, 0}, 2, 0, std::nullopt), 0)
      << "no sale known: the line's cost";
  EXPECT_EQ(tarvin::ValueReturning(StockHeld{-1, -20}, 1, 20, 30.0), 20)
      << "an oversold stock has an average";
}

}  // namespace
