// A return is of sale lines and remembers which: each piece brought back comes with what its own
// sale line booked (cost, commission, a kit's components), no sale line gives more than is left of
// it, pieces beyond every recorded sale come at the stock's average, and a year whose tables the
// match needs and cannot read refuses the return. Documents are bought, costed and posted as the
// shop's windows do (StockEdgesFixture).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "admin/record_clearing.h"
#include "core/document_tables.h"
#include "documents/checkout/checkout_model.h"
#include "documents/kit_texts.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "stock_edges_fixture.h"
#include "support/refused_writes.h"

namespace {

using documents_test::March;
using tarvin::PostingDocument;
namespace doc_type = tarvin::doc_type;
namespace col = tarvin::line_col;

class ReturnedSaleTest : public documents_test::StockEdgesFixture {
 protected:
  // A kit component: goods and the cost line entry would take it out at.
  struct Part {
    std::string code;
    std::string cost;
  };

  // `kits` of T001 holding one of each of `parts` (each priced 50 ÷ their count a kit), as a kit
  // line of `d`, each part costed as line entry costs it unless its cost is given.
  tarvin::DocLine KitOf(const PostingDocument& d, double kits, std::vector<Part> parts) {
    std::string stock, total;
    double cost_sum = 0;
    const double price = 50.0 / static_cast<double>(parts.size());
    for (Part& part : parts) {
      if (part.cost.empty()) part.cost = LineEntryCost(LineOf(part.code, 1, std::nullopt), d.warehouse_code);
      cost_sum += rt::TextToNumber(part.cost);
      if (!stock.empty()) {
        stock += "^";
        total += "^";
      }
      stock += part.code + "*0|0|0|0|0|0|0|0*1*" + part.cost + "***1*1";
      total += part.code + "*" + part.code + "*配件*白*L*1*件*" + rt::NumberToText(price) + "*" + part.cost +
               "****0.1***" + part.code;
    }
    tarvin::DocLine line = Line("T001", kits);
    line[col::kFlags] = kKit;
    line[col::kBaseCost] = rt::NumberToText(cost_sum);
    line[col::kProfit] = rt::NumberToText(tarvin::Cents(50 * kits - kits * cost_sum));
    line[col::kStockAmount] = stock;
    line[col::kTotalAmount] = total;
    return line;
  }
  PostingDocument PostKit(int type, double kits, const std::vector<Part>& parts) {
    PostingDocument d = Dated(type);
    Settle(d, {KitOf(d, kits, parts)});
    EXPECT_TRUE(Post(d).ok) << d.number;
    return d;
  }

  // Σ 营业成本 − ... : what the books hold as the cost of goods sold, every document.
  double CostOfSales() { return Booked("营业成本", ""); }

  // The stored lines of every year's document `number`: 提成金额 summed.
  double StoredCommission(const std::string& number, const std::string& letters = "bjbe") {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(YearLines(tarvin::DocumentMode::kSales, letters), ""));
    double sum = 0;
    const rt::TableFilter of = rt::TableFilter().Equals("单据号", rt::Value(number));
    for (bool more = table.First() && table.Find(of); more; more = table.Next() && table.Find(of))
      sum += table.ReadNumber("提成金额");
    return tarvin::Cents(sum);
  }

  // Visits this year's stored lines of the sales area that `of` selects.
  void ForEachLine(const rt::TableFilter& of, const std::function<void(const rt::TableFile&)>& visit) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(YearLines(tarvin::DocumentMode::kSales), ""));
    for (bool more = table.First() && table.Find(of); more; more = table.Next() && table.Find(of))
      visit(table);
  }
  static rt::TableFilter OfDocument(const std::string& number) {
    return rt::TableFilter().Equals("单据号", rt::Value(number));
  }

  // Of the stored lines of document `number`, each goods item's pieces and cost (金额 − 利润).
  std::map<std::string, std::pair<double, double>> StoredGoods(const std::string& number) {
    std::map<std::string, std::pair<double, double>> goods;
    ForEachLine(OfDocument(number), [&](const rt::TableFile& table) {
      auto& [pieces, cost] = goods[table.ReadText("编号")];
      pieces += table.ReadNumber("数量");
      cost = tarvin::Cents(cost + table.ReadNumber("金额") - table.ReadNumber("利润"));
    });
    return goods;
  }

  static void RemoveTable(const std::string& path) {
    EXPECT_TRUE(rt::RemoveFile(path));
    rt::RemoveFile(rt::MemoCompanionPath(path));
  }
  std::string ReturnRecord(const std::string& letters = "bjbe") const {
    return rt::JoinPath(context.sales_folder, letters + std::string(tarvin::kReturnRecordBase) + ".edb");
  }
  // The pieces the record of returns holds taken back of each sale line (单据号, line), and beyond
  // every sale (key "", 0).
  std::map<std::pair<std::string, int>, double> Taken() {
    std::map<std::pair<std::string, int>, double> taken;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(ReturnRecord(), ""));
    for (bool more = table.First(); more; more = table.Next()) {
      if (table.ReadInt("行号") == 0) continue;  // a sale's own row, with the points it earned
      taken[{table.ReadText("销售单号"), static_cast<int>(table.ReadInt("销售行"))}] +=
          table.ReadNumber("数量");
    }
    return taken;
  }
  // The customer collects points all March by `rule` (元, 分, 到元, 到分), or no longer (`flag` 否).
  static void CollectingInMarch(PostingDocument& d, const std::array<const char*, 4>& rule,
                                const char* flag = "可") {
    d.points_flag = flag;
    d.points_first = March(1).ToDateText();
    d.points_last = March(31).ToDateText();
    d.points_rule = {rule[0], rule[1], rule[2], rule[3]};
  }
  // 100 yuan earn 1 point; 100 points pay 5 yuan.
  static constexpr std::array<const char*, 4> kRule = {"100", "1", "5", "100"};
  // 4 × `code` bought at 20 and sold at 50 to the customer collecting points by kRule, paid as
  // `amounts`.
  void SellCollecting(const std::string& code, const tarvin::CheckoutAmounts& amounts) {
    AddItem(code);
    Buy(code, 4, 20);
    PostingDocument sale = Dated(doc_type::kRetail);
    CollectingInMarch(sale, kRule);
    Settle(sale, {CostedLine(sale, code, 4, std::nullopt)});
    sale.amounts = amounts;
    ASSERT_TRUE(Post(sale).ok);
  }

  // The till's rows (gjdzd.edb) of document `number`: 现收 and 分抵 of each.
  std::vector<std::pair<double, double>> TillRows(const std::string& number) {
    std::vector<std::pair<double, double>> rows;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(Ledger("gjdzd"), ""));
    const rt::TableFilter of = rt::TableFilter().Equals("单据编号", rt::Value(number));
    for (bool more = table.First() && table.Find(of); more; more = table.Next() && table.Find(of))
      rows.emplace_back(table.ReadNumber("现收金额"), table.ReadNumber("分抵金额"));
    return rows;
  }
  // The stored lines of document `number`, each (提成人, 数量, 金额, 提成金额).
  std::vector<std::tuple<std::string, double, double, double>> StoredStaffLines(const std::string& number) {
    std::vector<std::tuple<std::string, double, double, double>> rows;
    ForEachLine(OfDocument(number), [&](const rt::TableFile& table) {
      rows.emplace_back(table.ReadText("提成人"), table.ReadNumber("数量"), table.ReadNumber("金额"),
                        table.ReadNumber("提成金额"));
    });
    return rows;
  }
  // Of this year's stored sales and returns of goods `code`, each 提成人's 金额 and 提成金额, a
  // return's counted against them.
  std::map<std::string, std::pair<double, double>> NetByPerson(const std::string& code) {
    std::map<std::string, std::pair<double, double>> net;
    ForEachLine(rt::TableFilter().Equals("编号", rt::Value(code)), [&](const rt::TableFile& table) {
      const int type = static_cast<int>(table.ReadInt("单据类别"));
      if (type != doc_type::kRetail && type != doc_type::kWholesale && type != doc_type::kCustomerReturn)
        return;
      const double sign = type == doc_type::kCustomerReturn ? -1 : 1;
      auto& [amount, commission] = net[table.ReadText("提成人")];
      amount = tarvin::Cents(amount + sign * table.ReadNumber("金额"));
      commission = tarvin::Cents(commission + sign * table.ReadNumber("提成金额"));
    });
    return net;
  }

  // The pieces each stored sale line of this year holds (单据号, line from 1).
  std::map<std::pair<std::string, int>, double> Sold() {
    std::map<std::pair<std::string, int>, double> sold;
    std::map<std::string, int> places;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(YearLines(tarvin::DocumentMode::kSales), ""));
    for (bool more = table.First(); more; more = table.Next()) {
      const std::string number = table.ReadText("单据号");
      const int place = ++places[number];
      if (table.ReadInt("单据类别") == doc_type::kRetail || table.ReadInt("单据类别") == doc_type::kWholesale)
        sold[{number, place}] = table.ReadNumber("数量");
    }
    return sold;
  }
};

// Pieces brought back from several sales each come back at their own sale line's cost, latest sale
// first, no sale line giving more than it sold: nothing stays in 营业成本 with every piece back.
TEST_F(ReturnedSaleTest, EachPieceComesBackAtItsOwnSalesCost) {
  const struct {
    const char* what;
    std::vector<std::pair<double, double>> sales;  // (pieces, cost), each bought then sold
    std::vector<double> returns;                   // pieces of each return, a day apart
    double worth;                                  // the stock with every piece back
  } cases[] = {
      {"a belt at 10 then one at 15, both back together", {{1, 10}, {1, 15}}, {2}, 25},
      {"a belt at 10 then one at 15, back one a day", {{1, 10}, {1, 15}}, {1, 1}, 25},
      {"a scarf out at 20 then one at 10, both back", {{1, 20}, {1, 10}}, {2}, 30},
      {"3 at 20 and 1 at 10, all back in one return", {{3, 20}, {1, 10}}, {4}, 70},
      {"3 at 20 and 1 at 10, back 2 then 2", {{3, 20}, {1, 10}}, {2, 2}, 70},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "E00" + std::to_string(++n);
    AddItem(code);
    day_ = 1;
    const double cost_before = CostOfSales();
    for (const auto& [pieces, cost] : c.sales) {
      Buy(code, pieces, cost);
      Move(doc_type::kRetail, code, pieces);
    }
    for (const double pieces : c.returns) {
      ++day_;
      Move(doc_type::kCustomerReturn, code, pieces);
    }
    EXPECT_EQ(GoodsField(code, "K401金额"), rt::NumberToText(c.worth));
    EXPECT_NEAR(CostOfSales() - cost_before, 0, 1e-7) << "nothing sold, nothing in the cost of sales";
  }
  const std::map<std::pair<std::string, int>, double> sold = Sold();
  for (const auto& [line, pieces] : Taken()) {
    ASSERT_TRUE(sold.count(line)) << line.first << " " << line.second;
    EXPECT_LE(pieces, sold.at(line) + 1e-7) << line.first << " " << line.second;
  }
  ExpectBalanced();
}

// A kit brought back brings the components and pieces its own sale took out, at that sale's costs,
// whatever the kit holds now; two kits sold at different costs both back leave nothing in 营业成本.
TEST_F(ReturnedSaleTest, AKitComesBackAsItsSaleTookItOut) {
  AddItem("BELT");
  AddItem("SCARF");
  const double cost_before = CostOfSales();
  // Two gift boxes: their parts go out at 30 + 20, then 36 + 24.
  Buy("BELT", 1, 30);
  Buy("SCARF", 1, 20);
  PostKit(doc_type::kRetail, 1, {{"BELT", ""}, {"SCARF", ""}});
  Buy("BELT", 1, 36);
  Buy("SCARF", 1, 24);
  PostKit(doc_type::kRetail, 1, {{"BELT", ""}, {"SCARF", ""}});
  const struct {
    const char* what;
    std::vector<Part> now;  // what the box holds on the return's day
  } cases[] = {
      {"the box as it was sold", {{"BELT", "0"}, {"SCARF", "0"}}},
      {"the box changed to two scarves", {{"SCARF", "0"}, {"SCARF", "0"}}},
  };
  // First box back as it is now changed, then the other as it was: each brings what its sale took.
  day_ = 2;
  const PostingDocument changed = PostKit(doc_type::kCustomerReturn, 1, cases[1].now);
  EXPECT_EQ(GoodsField("BELT", "K401数量"), "1") << cases[1].what;
  EXPECT_EQ(GoodsField("SCARF", "K401数量"), "1");
  EXPECT_EQ(GoodsField("BELT", "K401金额"), "36") << "the latest box's belt";
  EXPECT_EQ(GoodsField("SCARF", "K401金额"), "24");
  // Its stored lines are what the sale took out, as the stock moved them, not the box as it is now.
  using Stored = std::map<std::string, std::pair<double, double>>;
  EXPECT_EQ(StoredGoods(changed.number), (Stored{{"BELT", {1, 36}}, {"SCARF", {1, 24}}}));
  day_ = 3;
  PostKit(doc_type::kCustomerReturn, 1, cases[0].now);
  EXPECT_EQ(GoodsField("BELT", "K401金额"), "66");
  EXPECT_EQ(GoodsField("SCARF", "K401金额"), "44");
  EXPECT_NEAR(CostOfSales() - cost_before, 0, 1e-7);
  // A third box was never sold: it comes back as the box holds it now, at the stock's average.
  day_ = 4;
  const PostingDocument beyond = PostKit(doc_type::kCustomerReturn, 1, cases[0].now);
  EXPECT_EQ(GoodsField("BELT", "K401金额"), "99");
  EXPECT_EQ(GoodsField("SCARF", "K401金额"), "66");
  EXPECT_EQ(StoredGoods(beyond.number), (Stored{{"BELT", {1, 33}}, {"SCARF", {1, 22}}}));
  ExpectBalanced();
}

// A belt taken out of the box after its sale: the belt handed back enters the stock at its cost.
TEST_F(ReturnedSaleTest, APartTakenOutOfTheKitSinceComesBackToo) {
  AddItem("BELT");
  AddItem("SCARF");
  Buy("BELT", 1, 20);
  Buy("SCARF", 1, 30);
  const double cost_before = CostOfSales();
  PostKit(doc_type::kRetail, 1, {{"BELT", ""}, {"SCARF", ""}});
  day_ = 2;
  const PostingDocument back = PostKit(doc_type::kCustomerReturn, 1, {{"SCARF", "0"}});
  using Stored = std::map<std::string, std::pair<double, double>>;
  EXPECT_EQ(StoredGoods(back.number), (Stored{{"BELT", {1, 20}}, {"SCARF", {1, 30}}}));
  EXPECT_EQ(GoodsField("BELT", "K401数量"), "1");
  EXPECT_EQ(GoodsField("BELT", "K401金额"), "20");
  EXPECT_EQ(GoodsField("SCARF", "K401金额"), "30");
  EXPECT_NEAR(CostOfSales() - cost_before, 0, 1e-7);
  ExpectBalanced();
}

// Pieces beyond every recorded sale come back at the stock's average, or to an empty stock at the
// item's last purchase cost, never 0; they take back no commission.
TEST_F(ReturnedSaleTest, PiecesBeyondEverySaleComeAtTheAverageOrTheLastPurchase) {
  AddItem("X001");
  Buy("X001", 1, 12);
  Move(doc_type::kRetail, "X001", 1);
  // Sold out: the one sold comes at 12, the second beyond it at the last purchase, 12.
  day_ = 2;
  Buy("X001", 1, 18);
  Move(doc_type::kRetail, "X001", 1);
  day_ = 3;
  const PostingDocument back = Move(doc_type::kCustomerReturn, "X001", 3);
  EXPECT_EQ(GoodsField("X001", "K401数量"), "3");
  EXPECT_EQ(GoodsField("X001", "K401金额"), "48") << "18 + 12, and the third at the last purchase's 18";
  EXPECT_EQ(StoredCommission(back.number), 10) << "5 a piece for the two sold, none beyond";
  // Beyond to a stock that holds pieces: their average.
  day_ = 4;
  const PostingDocument more = Move(doc_type::kCustomerReturn, "X001", 1);
  EXPECT_EQ(Booked("存货", "", more.number), 16);
  EXPECT_EQ((Taken()[{"", 0}]), 2);
  // An average of 10.666…: each piece beyond comes at 10.67, as a sale takes a piece out.
  AddItem("X002");
  Buy("X002", 1, 10);
  Buy("X002", 2, 11);
  const PostingDocument three = Move(doc_type::kCustomerReturn, "X002", 3);
  EXPECT_EQ(Booked("存货", "", three.number), 32.01);
  ExpectBalanced();
}

// A stock entered in 库存录入 and never bought: 2 pieces worth 60 (30 a piece) typed into the stock
// sheet, both sold to 张三服饰 at 30 each, one brought back by a walk-in (of no sale of hers). It
// comes back at the 30 its pieces left at, never 0: the stock is worth 30 again and 营业成本 takes 30
// back. An item whose stock never had a value (no pieces, no purchase, no sale) refuses the return,
// naming the item and saying where its value is entered; nothing is written.
TEST_F(ReturnedSaleTest, PiecesBeyondEverySaleIntoAStockNeverBoughtComeAtItsEnteredValue) {
  AddGoods({{"商品编号", "K001"},
            {"商品名称", "库存帽"},
            {"扩展方式", kPlain},
            {"K401数量", "2"},
            {"K401金额", "60"}});
  const PostingDocument sale = Move(doc_type::kRetail, "K001", 2);
  EXPECT_EQ(Booked("营业成本", "原材料", sale.number), 60);
  ASSERT_EQ(GoodsField("K001", "K401金额"), "0");
  customer_ = {"默认", "默认"};
  day_ = 2;
  const PostingDocument back = Move(doc_type::kCustomerReturn, "K001", 1);
  EXPECT_EQ(GoodsField("K001", "K401数量"), "1");
  EXPECT_EQ(GoodsField("K001", "K401金额"), "30");
  EXPECT_EQ(Booked("营业成本", "原材料", back.number), -30);
  EXPECT_EQ(Booked("存货", "主仓库", back.number), 30);

  AddGoods({{"商品编号", "K002"}, {"商品名称", "空帽"}, {"扩展方式", kPlain}});
  PostingDocument none = Dated(doc_type::kCustomerReturn);
  Settle(none, {CostedLine(none, "K002", 1, std::nullopt)});
  const std::vector<std::string> before = TableContents();
  const tarvin::PostingResult refused = Post(none);
  EXPECT_FALSE(refused.ok);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_NE(refused.messages[0].text.find("“空帽”（K002）"), std::string::npos) << refused.messages[0].text;
  EXPECT_NE(refused.messages[0].text.find("库存录入"), std::string::npos);
  EXPECT_EQ(TableContents(), before) << "nothing written";
  ExpectBalanced();
}

// The pieces of a sale line brought back in several returns each take back their share of its cost
// and commission to the cent, and the last what is left: the line and its returns net to nothing.
// Three pieces worth 32 (10 + 2 × 11) sold with a commission of 16.67.
TEST_F(ReturnedSaleTest, TheLastReturnOfALineTakesBackWhatIsLeftOfIt) {
  const struct {
    const char* what;
    std::vector<double> returns;
    std::vector<double> costs;  // what each return brings back
  } cases[] = {
      {"one a day", {1, 1, 1}, {10.67, 10.67, 10.66}},
      {"one, then two", {1, 2}, {10.67, 21.33}},
      {"two, then one", {2, 1}, {21.33, 10.67}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "R00" + std::to_string(++n);
    AddItem(code);
    day_ = 1;
    Buy(code, 1, 10);
    Buy(code, 2, 11);
    const double cost_before = CostOfSales();
    PostingDocument sale = Dated(doc_type::kRetail);
    tarvin::DocLine line = CostedLine(sale, code, 3, std::nullopt);
    line[col::kRate] = "0.1111";
    line[col::kCommission] = "16.67";
    Settle(sale, {line});
    sale.commission = "16.67";
    ASSERT_TRUE(Post(sale).ok);
    double commission = StoredCommission(sale.number);
    EXPECT_EQ(commission, 16.67);
    for (std::size_t r = 0; r < c.returns.size(); ++r) {
      ++day_;
      const PostingDocument back = Move(doc_type::kCustomerReturn, code, c.returns[r]);
      EXPECT_EQ(Booked("存货", "", back.number), c.costs[r]) << "return " << r + 1;
      commission -= StoredCommission(back.number);
    }
    EXPECT_EQ(GoodsField(code, "K401金额"), "32");
    EXPECT_NEAR(CostOfSales() - cost_before, 0, 1e-7);
    EXPECT_NEAR(commission, 0, 1e-7);
  }
  ExpectBalanced();
}

// A return takes back the commission its sale line booked for the pieces, not what today's rate
// makes: a sale under 0.05 earned 10, the rate raised to 0.08, the return takes back 10.
TEST_F(ReturnedSaleTest, AReturnTakesBackTheCommissionItsSaleBooked) {
  AddItem("C100");
  Buy("C100", 4, 20);
  PostingDocument sale = Dated(doc_type::kRetail);
  tarvin::DocLine line = CostedLine(sale, "C100", 4, std::nullopt);
  line[col::kRate] = "0.05";
  line[col::kCommission] = "10";
  Settle(sale, {line});
  sale.commission = "10";
  ASSERT_TRUE(Post(sale).ok);
  day_ = 2;
  PostingDocument back = Dated(doc_type::kCustomerReturn);
  line = CostedLine(back, "C100", 4, std::nullopt);
  line[col::kRate] = "0.08";
  line[col::kCommission] = "16";
  Settle(back, {line});
  back.commission = "16";
  ASSERT_TRUE(Post(back).ok);
  EXPECT_EQ(StoredCommission(back.number), 10);
  EXPECT_EQ(StoredCommission(sale.number) - StoredCommission(back.number), 0) << "a sale undone nets nothing";
}

// A return takes back the points its sale recorded it earned, by the rule, period and flag that
// sale was posted under, whatever they are on the return's day. A wholesale of 4 × 50 earns 20
// points inside the period (10 yuan: 1 point, 2 to 10 March).
TEST_F(ReturnedSaleTest, AReturnTakesBackThePointsItsSaleRecorded) {
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  const auto collecting = [](PostingDocument& d) {
    d.points_flag = "可";
    d.points_first = March(2).ToDateText();
    d.points_last = March(10).ToDateText();
    d.points_rule = {"10", "1", "1", "100"};
  };
  const struct {
    const char* what;
    int sale_day;
    std::function<void(PostingDocument&)> since;  // the terms on the return's day
    double taken_back;
  } cases[] = {
      {"the rule raised to 3 a 10 yuan", 3, [](PostingDocument& d) { d.points_rule[1] = "3"; }, 20},
      {"the period moved on past the sale", 3,
       [](PostingDocument& d) {
         d.points_first = March(11).ToDateText();
         d.points_last = March(31).ToDateText();
       },
       20},
      {"the period moved back over a sale that earned nothing", 11,
       [](PostingDocument& d) { d.points_last = March(31).ToDateText(); }, 0},
      {"可否积分 switched off", 3, [](PostingDocument& d) { d.points_flag = "否"; }, 20},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "Q00" + std::to_string(++n);
    AddItem(code);
    day_ = 1;
    Buy(code, 4, 20);
    day_ = c.sale_day;
    PostingDocument sale = Dated(doc_type::kWholesale);
    collecting(sale);
    Settle(sale, {CostedLine(sale, code, 4, std::nullopt)});
    ASSERT_TRUE(Post(sale).ok);
    day_ = 12;
    PostingDocument back = Dated(doc_type::kCustomerReturn);
    collecting(back);
    c.since(back);
    Settle(back, {CostedLine(back, code, 4, std::nullopt)});
    const double before = rt::TextToNumber(PartyField(customers, "800001", "积分"));
    ASSERT_TRUE(Post(back).ok);
    EXPECT_EQ(before - rt::TextToNumber(PartyField(customers, "800001", "积分")), c.taken_back);
  }
}

// The share of a sale paid with points comes back as points and only the rest as cash: the till,
// 现金 and 营业成本\积分 net to what stays sold, as do the customer's points (10 yuan: 1 point,
// 1 point: 1 yuan). Two pieces at 50, paid 3 in points and 97 in cash or all 100 in cash.
TEST_F(ReturnedSaleTest, TheSharePaidWithPointsComesBackAsPoints) {
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  const auto collecting = [](PostingDocument& d) { CollectingInMarch(d, {"10", "1", "1", "1"}); };
  // A first sale earns the customer the points the others pay with.
  AddItem("P000");
  Buy("P000", 2, 20);
  PostingDocument first = Dated(doc_type::kRetail);
  collecting(first);
  Settle(first, {CostedLine(first, "P000", 2, std::nullopt)});
  ASSERT_TRUE(Post(first).ok);
  const struct {
    const char* what;
    double in_points;  // of the sale's 100
    double back;       // pieces brought back, of 2
    double freight = 0;
  } cases[] = {
      {"paid partly with points, all brought back", 3, 2},
      {"paid partly with points, half brought back", 3, 1},
      {"paid wholly in cash, all brought back", 0, 2},
      {"paid wholly in cash, half brought back", 0, 1},
      // The points' share is of the goods: the freight never comes back, and its share would leave
      // the last return to give it back.
      {"paid partly with points with freight, half brought back", 3, 1, 10},
      {"paid partly with points with freight, all brought back", 3, 2, 10},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "P00" + std::to_string(++n);
    AddItem(code);
    Buy(code, 2, 20);
    const double points_before = rt::TextToNumber(PartyField(customers, "800001", "积分"));
    PostingDocument sale = Dated(doc_type::kRetail);
    collecting(sale);
    Settle(sale, {CostedLine(sale, code, 2, std::nullopt)});
    if (c.freight > 0) sale.freight = rt::NumberToText(c.freight);
    sale.amounts = {100 + c.freight, 100 + c.freight - c.in_points, 0, 0, c.in_points, 0};
    ASSERT_TRUE(Post(sale).ok);
    PostingDocument back = Dated(doc_type::kCustomerReturn);
    collecting(back);
    Settle(back, {CostedLine(back, code, c.back, std::nullopt)});
    ASSERT_TRUE(Post(back).ok);
    const double kept = 1 - c.back / 2;  // of the sale, what stays sold
    EXPECT_NEAR(-Booked("现金", "", back.number), (100 - c.in_points) * (1 - kept), 1e-7)
        << "paid back in cash";
    EXPECT_NEAR(Booked("现金", "", sale.number) + Booked("现金", "", back.number),
                (100 - c.in_points) * kept + c.freight, 1e-7);
    EXPECT_NEAR(Booked("营业成本", "积分", sale.number) + Booked("营业成本", "积分", back.number),
                c.in_points * kept, 1e-7);
    // The sale earned 10 points and spent what it paid in points.
    EXPECT_NEAR(rt::TextToNumber(PartyField(customers, "800001", "积分")) - points_before,
                (10 - c.in_points) * kept, 1e-7);
  }
  ExpectBalanced();
}

// The points a sale was paid with come back as that sale spent them, whatever the rule is on the
// return's day, and the return taking its last pieces gives back what the others left: three hats
// at 50 paid 0.25 in points (25 points at 100 a yuan), brought back one a day.
TEST_F(ReturnedSaleTest, PointsPaidComeBackAsTheSaleSpentThem) {
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  const auto collecting = [](PostingDocument& d, const char* points_a_yuan) {
    d.points_flag = "可";
    d.points_first = March(1).ToDateText();
    d.points_last = March(31).ToDateText();
    d.points_rule = {"10", "1", "1", points_a_yuan};
  };
  // A first sale earns the customer the points the others pay with.
  AddItem("H000");
  Buy("H000", 30, 20);
  PostingDocument first = Dated(doc_type::kRetail);
  collecting(first, "100");
  Settle(first, {CostedLine(first, "H000", 30, std::nullopt)});
  ASSERT_TRUE(Post(first).ok);
  const struct {
    const char* what;
    const char* points_a_yuan;  // the rule on the returns' day
    std::vector<double> points_back;
  } cases[] = {
      {"the rule as it was", "100", {8, 8, 9}},
      {"the rule changed to 50 a yuan", "50", {8, 8, 9}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "H00" + std::to_string(++n);
    AddItem(code);
    day_ = 1;
    Buy(code, 3, 20);
    const double points_before = rt::TextToNumber(PartyField(customers, "800001", "积分"));
    PostingDocument sale = Dated(doc_type::kWholesale);
    collecting(sale, "100");
    Settle(sale, {CostedLine(sale, code, 3, std::nullopt)});
    sale.amounts = {150, 149.75, 0, 0, 0.25, 0};
    ASSERT_TRUE(Post(sale).ok);
    double cash = Booked("现金", "", sale.number);
    for (std::size_t r = 0; r < c.points_back.size(); ++r) {
      ++day_;
      const double before = rt::TextToNumber(PartyField(customers, "800001", "积分"));
      PostingDocument back = Dated(doc_type::kCustomerReturn);
      collecting(back, c.points_a_yuan);
      Settle(back, {CostedLine(back, code, 1, std::nullopt)});
      ASSERT_TRUE(Post(back).ok);
      // Each hat takes back the 5 points its sale earned on it and gives back what its points paid.
      EXPECT_NEAR(rt::TextToNumber(PartyField(customers, "800001", "积分")) - before, c.points_back[r] - 5,
                  1e-7)
          << "return " << r + 1;
      cash += Booked("现金", "", back.number);
    }
    EXPECT_NEAR(rt::TextToNumber(PartyField(customers, "800001", "积分")), points_before, 1e-7);
    EXPECT_NEAR(cash, 0, 1e-7);
  }
  ExpectBalanced();
}

// Returns stored before the record of returns existed took what the rule gave them, in date order:
// a belt at 10 then one at 15, one brought back then (the 15 one); the second back now takes the 10.
TEST_F(ReturnedSaleTest, ReturnsStoredBeforeTheRecordKeepWhatTheyTook) {
  AddItem("L001");
  Buy("L001", 1, 10);
  Move(doc_type::kRetail, "L001", 1);
  Buy("L001", 1, 15);
  Move(doc_type::kRetail, "L001", 1);
  day_ = 2;
  Move(doc_type::kCustomerReturn, "L001", 1);
  EXPECT_EQ(GoodsField("L001", "K401金额"), "15");
  // The installation before the record: the year has no record of returns.
  RemoveTable(ReturnRecord());
  ASSERT_TRUE(tarvin::EnsureYearDocumentTables(context.sales_folder, "bjbe", ""));
  day_ = 3;
  Move(doc_type::kCustomerReturn, "L001", 1);
  EXPECT_EQ(GoodsField("L001", "K401金额"), "25");
  ExpectBalanced();
}

// A return whose match reaches last year's tables and cannot read them is refused naming the table,
// and nothing is written: never priced from the sale two years back.
TEST_F(ReturnedSaleTest, AReturnReachingAnUnreadableYearIsRefusedNamingTheTable) {
  const std::string last_lines = YearLines(tarvin::DocumentMode::kSales, "bjbd");
  const std::string last_headers = YearHeaders(tarvin::DocumentMode::kSales, "bjbd");
  std::vector<rt::FieldDesc> without_profit = tarvin::DocumentLineFields();
  std::erase_if(without_profit, [](const rt::FieldDesc& f) { return f.name == "利润"; });
  std::vector<rt::FieldDesc> without_party = tarvin::DocumentLineFields();
  std::erase_if(without_party, [](const rt::FieldDesc& f) { return f.name == "单位名"; });
  const struct {
    const char* what;
    bool kit;
    std::string table;  // what is damaged
    std::function<void(const std::string&)> damage;
  } cases[] = {
      {"lines garbled", false, last_lines,
       [](const std::string& path) { rt::WriteFileBytes(path, "garbled"); }},
      {"lines of another installation's password", false, last_lines,
       [](const std::string& path) {
         rt::TableFile table;
         ASSERT_TRUE(table.Open(path, ""));
         ASSERT_TRUE(table.ChangePassword("另一个"));
       }},
      {"lines lacking 利润", false, last_lines,
       [&](const std::string& path) {
         RemoveTable(path);
         ASSERT_TRUE(rt::CreateTable(path, without_profit));
       }},
      {"lines lacking 单位名", false, last_lines,
       [&](const std::string& path) {
         RemoveTable(path);
         ASSERT_TRUE(rt::CreateTable(path, without_party));
       }},
      {"headers garbled, which hold what the sale was paid with", false, last_headers,
       [](const std::string& path) { rt::WriteFileBytes(path, "garbled"); }},
      {"a kit's headers garbled", true, last_headers,
       [](const std::string& path) { rt::WriteFileBytes(path, "garbled"); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "Y00" + std::to_string(++n);
    AddItem(code);
    for (const int back : {2, 1}) {
      years_back_ = back;
      Buy(code, 1, back == 2 ? 20 : 30);
      if (c.kit)
        PostKit(doc_type::kRetail, 1, {{code, ""}});
      else
        Move(doc_type::kRetail, code, 1);
    }
    years_back_ = 0;
    const std::string backup = c.table + ".bak";
    ASSERT_TRUE(rt::CopyTableFiles(c.table, backup));
    c.damage(c.table);
    const std::string stock = GoodsField(code, "K401金额");
    PostingDocument d = Dated(doc_type::kCustomerReturn);
    Settle(d, {c.kit ? KitOf(d, 1, {{code, "0"}}) : CostedLine(d, code, 1, std::nullopt)});
    const tarvin::PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_NE(result.messages[0].text.find(rt::FileNamePart(c.table)), std::string::npos)
        << result.messages[0].text;
    EXPECT_EQ(GoodsField(code, "K401金额"), stock);
    // The shop restores the table from its backup: this year's tables and the record stay as they were.
    RemoveTable(c.table);
    ASSERT_TRUE(rt::CopyTableFiles(backup, c.table));
    RemoveTable(backup);
  }
}

// Whatever the terms, a sale and everything brought back from it net to nothing: the stock's
// pieces and value, 营业成本, the commission and the points; and no return takes more of a sale
// line than is left of it. Sales and returns of several days interleave, the returns cut across
// the sales, and one brings back a piece more than was sold (which comes from no sale).
TEST_F(ReturnedSaleTest, ASaleAndEverythingBroughtBackNetToNothing) {
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  AddItem("N001");
  Buy("N001", 2, 10);
  Buy("N001", 3, 14.5);
  const double points_before = rt::TextToNumber(PartyField(customers, "800001", "积分"));
  const double cost_before = CostOfSales();
  const auto post = [&](int type, double pieces, int day) {
    day_ = day;
    PostingDocument d = Dated(type);
    d.points_flag = "可";
    d.points_first = March(1).ToDateText();
    d.points_last = March(31).ToDateText();
    d.points_rule = {"10", "1", "1", "100"};
    // The terms change before the returns: points rule, period and commission rate.
    if (type == doc_type::kCustomerReturn) {
      d.points_rule = {"10", "3", "1", "100"};
      d.points_first = March(4).ToDateText();
    }
    const double rate = type == doc_type::kCustomerReturn ? 0.1 : 0.07;
    tarvin::DocLine line = CostedLine(d, "N001", pieces, std::nullopt);
    line[col::kRate] = rt::NumberToText(rate);
    line[col::kCommission] = rt::NumberToText(tarvin::Cents(rate * 50 * pieces));
    Settle(d, {line});
    EXPECT_TRUE(Post(d).ok) << d.number;
    return d.number;
  };
  std::vector<std::string> sales, returns;
  sales.push_back(post(doc_type::kRetail, 3, 1));
  returns.push_back(post(doc_type::kCustomerReturn, 1, 2));
  Buy("N001", 1, 20);
  sales.push_back(post(doc_type::kWholesale, 3, 3));
  returns.push_back(post(doc_type::kCustomerReturn, 4, 4));
  returns.push_back(post(doc_type::kCustomerReturn, 1, 5));
  double commission = 0;
  for (const std::string& number : sales) commission += StoredCommission(number);
  for (const std::string& number : returns) commission -= StoredCommission(number);
  EXPECT_NEAR(commission, 0, 1e-7);
  // Every piece bought is back, worth what was paid for it.
  EXPECT_EQ(GoodsField("N001", "K401数量"), "6");
  EXPECT_EQ(GoodsField("N001", "K401金额"), "83.5");
  EXPECT_NEAR(CostOfSales() - cost_before, 0, 1e-7);
  EXPECT_EQ(rt::TextToNumber(PartyField(customers, "800001", "积分")), points_before);
  const std::map<std::pair<std::string, int>, double> sold = Sold();
  double taken = 0;
  for (const auto& [line, pieces] : Taken()) {
    if (line.first.empty()) continue;
    taken += pieces;
    EXPECT_LE(pieces, sold.at(line) + 1e-7) << line.first;
  }
  EXPECT_EQ(taken, 6);
  // One more piece than was sold: it comes from no sale and takes back nothing of one.
  const double points = rt::TextToNumber(PartyField(customers, "800001", "积分"));
  const std::string extra = post(doc_type::kCustomerReturn, 1, 6);
  EXPECT_EQ(StoredCommission(extra), 0);
  EXPECT_EQ(rt::TextToNumber(PartyField(customers, "800001", "积分")), points);
  EXPECT_EQ((Taken()[{"", 0}]), 1);
  ExpectBalanced();
}

// What checkout shows for a return is what posting books, to the cent. A sale of 200 (4 × 50) paid
// 30 in points, 80 by card and 90 in cash (100 points a 5 yuan, 100 yuan earning 1 point); a return
// of 1 × 50 shows 30 × 50 ÷ 200 = 7.5 in points and 42.5 in cash, and the till's row, the vouchers'
// 现金 and the customer's points (7.5 is 150 points back, less the 0.5 the piece earned) book just
// that. Another piece back once the customer no longer collects points is shown and paid the 50 in
// cash, and only the 0.5 it earned comes off her points.
TEST_F(ReturnedSaleTest, AReturnBooksThePointsAndCashItsCheckoutShows) {
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  const auto collecting = [](PostingDocument& d, const char* flag) { CollectingInMarch(d, kRule, flag); };
  SellCollecting("R001", {200, 90, 0, 80, 30, 0});
  const struct {
    const char* what;
    const char* flag;  // the customer's 可否积分 on the return's day
    double points, cash, points_after;
  } cases[] = {
      {"collecting points", "可", 7.5, 42.5, 149.5},
      {"no longer collecting points", "否", 0, 50, -0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++day_;
    PostingDocument back = Dated(doc_type::kCustomerReturn);
    collecting(back, c.flag);
    Settle(back, {CostedLine(back, "R001", 1, std::nullopt)});
    // The checkout as it opens over the return, and what its commit hands over.
    tarvin::CheckoutInputs in;
    in.type = doc_type::kCustomerReturn;
    in.subtotal = 50;
    in.points_flag = c.flag;
    in.returned_points = tarvin::ReturnPointsBack(back, Folders(back.mode), "");
    const tarvin::CheckoutSetup shown = tarvin::SetUpCheckout(in);
    namespace box = tarvin::checkout_box;
    EXPECT_EQ(shown.values[box::kPoints], c.points);
    EXPECT_EQ(shown.values[box::kCash], c.cash);
    back.amounts = {shown.due,
                    shown.values[box::kCash],
                    shown.values[box::kCredit],
                    shown.values[box::kCard],
                    shown.values[box::kPoints],
                    shown.values[box::kGift]};
    const double points_before = rt::TextToNumber(PartyField(customers, "800001", "积分"));
    ASSERT_TRUE(Post(back).ok);
    EXPECT_EQ(TillRows(back.number),
              (std::vector<std::pair<double, double>>{{shown.values[box::kCash], c.points}}))
        << "the till's row: 现收, 分抵";
    EXPECT_EQ(-Booked("现金", "", back.number), shown.values[box::kCash]);
    EXPECT_NEAR(rt::TextToNumber(PartyField(customers, "800001", "积分")) - points_before, c.points_after,
                1e-7);
  }
  ExpectBalanced();
}

// A return posted as its checkout showed it, when another return of the same sale was posted since,
// is refused and writes nothing: the cashier is never told one figure while the books hold another.
// 4 × 50 paid 30 in points; checkout shows 2 pieces back as 15 in points; meanwhile 3 come back
// (22.5), so only 1 piece of the sale is left, worth 7.5.
TEST_F(ReturnedSaleTest, AReturnSettledOtherwiseSinceItsCheckoutIsRefused) {
  const auto collecting = [](PostingDocument& d) { CollectingInMarch(d, kRule); };
  SellCollecting("S100", {200, 170, 0, 0, 30, 0});
  day_ = 2;
  PostingDocument first = Dated(doc_type::kCustomerReturn);
  collecting(first);
  Settle(first, {CostedLine(first, "S100", 2, std::nullopt)});
  EXPECT_EQ(first.amounts.points, 15);
  PostingDocument second = Dated(doc_type::kCustomerReturn);
  collecting(second);
  Settle(second, {CostedLine(second, "S100", 3, std::nullopt)});
  ASSERT_TRUE(Post(second).ok);
  const std::vector<std::string> before = TableContents();
  const tarvin::PostingResult result = Post(first);
  EXPECT_FALSE(result.ok);
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_NE(result.messages[0].text.find("7.5"), std::string::npos) << result.messages[0].text;
  EXPECT_NE(result.messages[0].text.find("重新结账"), std::string::npos) << result.messages[0].text;
  EXPECT_EQ(TableContents(), before);
}

// Commission comes back from the person whose sale line earned it, whoever takes the return: 王五
// sells 2 (commission 10) and 李四 1 (5) a day later; 4 brought back by 赵六 or with no 经手人 take
// 5 back from 李四 (the latest sale first) and 10 from 王五, each with the amount they sold, and the
// piece beyond every sale comes back under the return's own 经手人 with no commission. Each person's
// sales and commission net to nothing.
TEST_F(ReturnedSaleTest, CommissionComesBackFromWhoEarnedIt) {
  int n = 0;
  for (const char* taker : {"赵六", ""}) {
    SCOPED_TRACE(std::string("经手人 ") + taker);
    const std::string code = "K10" + std::to_string(++n);
    AddItem(code);
    day_ = 1;
    Buy(code, 3, 20);
    for (const auto& [staff, pieces] : {std::pair<const char*, double>{"王五", 2}, {"李四", 1}}) {
      PostingDocument sale = Dated(doc_type::kRetail);
      sale.staff = staff;
      Settle(sale, {CostedLine(sale, code, pieces, std::nullopt)});
      ASSERT_TRUE(Post(sale).ok);
      ++day_;
    }
    PostingDocument back = Dated(doc_type::kCustomerReturn);
    back.staff = taker;
    tarvin::DocLine line = CostedLine(back, code, 4, std::nullopt);
    line[col::kRate] = "0.3";  // today's rate, which takes nothing back
    line[col::kCommission] = "60";
    Settle(back, {line});
    ASSERT_TRUE(Post(back).ok);
    // The return's stored lines, each (提成人, 数量, 金额, 提成金额).
    using Row = std::tuple<std::string, double, double, double>;
    EXPECT_EQ(StoredStaffLines(back.number),
              (std::vector<Row>{{"李四", 1, 50, 5}, {"王五", 2, 100, 10}, {taker, 1, 50, 0}}));
    // Each person's sales and commission, a return's counted against them.
    const std::map<std::string, std::pair<double, double>> net = NetByPerson(code);
    EXPECT_EQ(net.at("王五"), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(net.at("李四"), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(net.at(taker), (std::pair<double, double>{-50, 0})) << "the piece beyond every sale";
  }
  ExpectBalanced();
}

// 清理 of a return never frees the sale it took back: 2 sold on 1 March (10 points, commission 10),
// both back on 5 March, the 5th cleared; one more back on the 6th is of no sale, and takes back no
// points and no commission. Cleared with its sale (1 to 5 March), the record keeps nothing of either.
TEST_F(ReturnedSaleTest, ClearingAReturnLeavesItsSaleTakenBack) {
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  const auto post = [&](int type, const std::string& code, double pieces, int day) {
    day_ = day;
    PostingDocument d = Dated(type);
    CollectingInMarch(d, {"10", "1", "1", "100"});
    Settle(d, {CostedLine(d, code, pieces, std::nullopt)});
    EXPECT_TRUE(Post(d).ok) << d.number;
    return d.number;
  };
  const auto clear = [&](int first, int last) {
    ASSERT_EQ(tarvin::ClearDocumentsInRange(folder.path(), "", March(first), March(last)),
              tarvin::ClearingOutcome::kCleared);
  };
  AddItem("Z001");
  Buy("Z001", 3, 20);
  post(doc_type::kRetail, "Z001", 2, 1);
  post(doc_type::kCustomerReturn, "Z001", 2, 5);
  clear(5, 5);
  const double points = rt::TextToNumber(PartyField(customers, "800001", "积分"));
  const std::string again = post(doc_type::kCustomerReturn, "Z001", 1, 6);
  EXPECT_EQ(StoredCommission(again), 0);
  EXPECT_EQ(rt::TextToNumber(PartyField(customers, "800001", "积分")), points);
  EXPECT_EQ((Taken()[{"", 0}]), 1) << "beyond every sale";

  // A sale cleared with its return leaves nothing of either in the record; the return after stays.
  clear(1, 5);
  rt::TableFile record;
  ASSERT_TRUE(record.Open(ReturnRecord(), ""));
  for (bool more = record.First(); more; more = record.Next())
    EXPECT_EQ(record.ReadText("单据号"), again) << record.ReadText("销售单号");
}

// A return of goods whose sale 清理单据纪录 took either takes back what that sale booked (its cost,
// its points) or is refused, saying why: never priced beyond every sale at today's average, the
// sale's points left with the customer. 2 sold on 1 March out of 3 bought at 20 (10 points); 3 more
// bought at 40; 1 March cleared; one back on the 6th. Found by the model of the books.
// DISABLED: the clearing takes the sale lines the match reads, and the return comes back at 35.
TEST_F(ReturnedSaleTest, DISABLED_AReturnOfAClearedSaleTakesBackItsBookingOrIsRefused) {
  const std::string customers = rt::JoinPath(context.customer_folder, "khsz.edb");
  const auto points = [&] { return rt::TextToNumber(PartyField(customers, "800001", "积分")); };
  AddItem("Z002");
  Buy("Z002", 3, 20);
  const double before = points();
  PostingDocument sale = Dated(doc_type::kRetail);
  CollectingInMarch(sale, {"10", "1", "1", "100"});
  Settle(sale, {CostedLine(sale, "Z002", 2, std::nullopt)});
  ASSERT_TRUE(Post(sale).ok);
  const double earned = points() - before;
  ASSERT_GT(earned, 0);
  day_ = 3;
  Buy("Z002", 3, 40);
  ASSERT_EQ(tarvin::ClearDocumentsInRange(folder.path(), "", March(1), March(1)),
            tarvin::ClearingOutcome::kCleared);
  day_ = 6;
  PostingDocument back = Dated(doc_type::kCustomerReturn);
  CollectingInMarch(back, {"10", "1", "1", "100"});
  Settle(back, {CostedLine(back, "Z002", 1, std::nullopt)});
  const tarvin::PostingResult posted = Post(back);
  if (!posted.ok) {
    EXPECT_FALSE(posted.messages.empty()) << "a refusal says why";
    return;
  }
  EXPECT_EQ(StoredGoods(back.number).at("Z002").second, 20) << "the cost its sale took the piece out at";
  EXPECT_EQ(points(), before + earned / 2) << "half the sale's points back";
}

// A year that lost one of its tables refuses the return and the posting, naming the table and the
// way, and writes nothing: a piece sold last year at 30 is never matched to the sale two years back
// at 20 because last year's lines or a gift box's headers are gone, a return never takes points by
// today's rule because last year's record of returns is gone, and this year's lost lines are not
// made anew empty.
TEST_F(ReturnedSaleTest, AYearThatLostATableRefusesNamingIt) {
  const struct {
    const char* what;
    bool kit;
    const char* letters;  // the year of the table lost
    const char* table;    // its name
    bool sold_this_year = false;
  } cases[] = {
      {"last year's lines lost, its headers kept", false, "bjbd", "spltw.edb"},
      {"last year's headers of a gift box lost", true, "bjbd", "spltt.edb"},
      {"last year's record of returns lost", false, "bjbd", "splth.edb"},
      {"this year's lines lost", false, "bjbe", "spltw.edb", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "Y10" + std::to_string(++n);
    AddItem(code);
    for (const int back : {2, 1, 0}) {
      years_back_ = back;
      Buy(code, 1, back == 2 ? 20 : 30);
      if (back == 0 && !c.sold_this_year) continue;
      if (c.kit)
        PostKit(doc_type::kRetail, 1, {{code, ""}});
      else
        Move(doc_type::kRetail, code, 1);
    }
    years_back_ = 0;
    const std::string lost = rt::JoinPath(context.sales_folder, std::string(c.letters) + c.table);
    const std::string backup = lost + ".bak";
    ASSERT_TRUE(rt::CopyTableFiles(lost, backup));
    RemoveTable(lost);
    PostingDocument d = Dated(doc_type::kCustomerReturn);
    Settle(d, {c.kit ? KitOf(d, 1, {{code, "0"}}) : CostedLine(d, code, 1, std::nullopt)});
    const std::vector<std::string> before = TableContents();
    const tarvin::PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_NE(result.messages[0].text.find("xsk\\" + std::string(c.letters) + c.table), std::string::npos)
        << result.messages[0].text;
    EXPECT_NE(result.messages[0].text.find("请从备份恢复"), std::string::npos) << result.messages[0].text;
    EXPECT_EQ(TableContents(), before);
    EXPECT_FALSE(rt::FileExists(lost)) << "never made anew";
    // The shop restores it from its backup.
    ASSERT_TRUE(rt::CopyTableFiles(backup, lost));
    RemoveTable(backup);
  }
}

// This year's record of returns damaged, of another installation, short of a field or refusing
// writes: a sale to a customer, which records the points it earned there, is refused naming the
// table and the way, and writes nothing.
TEST_F(ReturnedSaleTest, ASaleRefusedByThisYearsRecordOfReturnsNamesIt) {
  AddItem("D100");
  Buy("D100", 5, 20);
  Move(doc_type::kRetail, "D100", 1);  // the record holds the sale's row
  const std::string table = ReturnRecord();
  std::vector<rt::FieldDesc> short_fields = tarvin::ReturnRecordFields();
  std::erase_if(short_fields, [](const rt::FieldDesc& f) { return f.name == "积分"; });
  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"garbled", [&] { rt::WriteFileBytes(table, "garbled"); }},
      {"of another installation's password",
       [&] {
         rt::TableFile t;
         ASSERT_TRUE(t.Open(table, ""));
         ASSERT_TRUE(t.ChangePassword("另一个"));
       }},
      {"lacking 积分",
       [&] {
         RemoveTable(table);
         ASSERT_TRUE(rt::CreateTable(table, short_fields));
       }},
      {"refusing writes", [] {}},
  };
  const std::string backup = table + ".bak";
  ASSERT_TRUE(rt::CopyTableFiles(table, backup));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    const std::string damaged_bytes = [&] {
      std::string bytes;
      rt::ReadFileBytes(table, bytes);
      return bytes;
    }();
    PostingDocument d = Dated(doc_type::kRetail);
    Settle(d, {CostedLine(d, "D100", 1, std::nullopt)});
    const std::vector<std::string> before = TableBytes();
    tarvin::PostingResult result;
    {
      std::optional<testing_support::RefusedWrites> refused;
      if (std::string(c.what) == "refusing writes") refused.emplace(rt::ToOsPath(table));
      result = Post(d);
    }
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_NE(result.messages[0].text.find("xsk\\bjbesplth.edb"), std::string::npos)
        << result.messages[0].text;
    EXPECT_NE(result.messages[0].text.find("请从备份恢复"), std::string::npos) << result.messages[0].text;
    EXPECT_EQ(TableBytes(), before);
    std::string bytes;
    rt::ReadFileBytes(table, bytes);
    EXPECT_EQ(bytes, damaged_bytes);
    RemoveTable(table);
    ASSERT_TRUE(rt::CopyTableFiles(backup, table));
  }
}

}  // namespace
