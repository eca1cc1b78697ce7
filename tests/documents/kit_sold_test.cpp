// A kit line as it was sold: its parts store its amount and commission, whatever price was typed on
// it, and come back with their kit; a loose piece brought back is of the loose sales of its goods.
// Kits are composed in the kit window, their lines expanded by line entry's routine and priced by
// the line arithmetic under 价格策略 "3", and posted as the document window posts them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "documents/kit_texts.h"
#include "documents/line_arithmetic.h"
#include "documents/line_entry/kit_expand.h"
#include "runtime/ini/ini.h"
#include "stock_edges_fixture.h"
#include "support/stored_goods.h"

namespace {

using documents_test::March;
using tarvin::PostingDocument;
namespace doc_type = tarvin::doc_type;
namespace col = tarvin::line_col;

class KitSoldTest : public documents_test::StockEdgesFixture {
 protected:
  KitSoldTest() {
    EXPECT_TRUE(rt::WriteIniItem(rt::JoinPath(context.commission_folder, "tc.ini"), "tcfa", "xzfa", "2"));
  }

  // A scarf listed at 30 (rate 0.1) and a belt at 40 (rate 0.2), each code with `suffix`, and the
  // kit `kit` of `scarves` scarves and a belt, composed in the kit window.
  void AddScarfBeltKit(const std::string& suffix, const std::string& kit, int scarves) {
    AddGoods({{"商品编号", "SCARF" + suffix}, {"扩展方式", kPlain}, {"价格", "30"}});
    AddGoods({{"商品编号", "BELT" + suffix}, {"扩展方式", kPlain}, {"价格", "40"}});
    AddRate("SCARF" + suffix, "0.1/0.1");
    AddRate("BELT" + suffix, "0.2/0.2");
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsItem(goods, {.code = kit, .name = "礼盒", .units = "套", .kit = true});
    testing_support::ComposeKit(
        goods, kit, "SCARF" + suffix + "*1*1*" + std::to_string(scarves) + "*^BELT" + suffix + "*1*1*1*");
  }

  // The rates of each region typed into the row the goods editor gave the item, as the rate
  // window writes them.
  void AddRate(const std::string& code, const std::string& rates) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(rt::JoinPath(context.commission_folder, "tcb.edb"), ""));
    ASSERT_TRUE(table.First() && table.Find(rt::TableFilter().Equals("商品编号", code))) << code;
    ASSERT_TRUE(table.Write({{"提成比例", rt::Value(rates)}, {"方式", rt::Value(false)}}));
  }

  // `kits` of `kit` as a line of `d`: looked up as line entry looks a kit up (its components
  // expanded at the warehouse's costs and rated for the customer's region), then, under 价格策略 "3",
  // its 单价 typed over the list price when `typed` is given.
  tarvin::DocLine EnteredKit(const PostingDocument& d, const std::string& kit, double kits,
                             std::optional<double> typed = {}) {
    tarvin::DocLine line(col::kCount);
    line[col::kGoodsCode] = line[col::kActualCode] = kit;
    line[col::kName] = GoodsField(kit, "商品名称");
    line[col::kFlags] = GoodsField(kit, "扩展方式");
    line[col::kStockQuantity] = GoodsField(kit, "合计数量");
    line[col::kQuantity] = rt::NumberToText(kits);
    line[col::kUnit] = line[col::kBaseUnit] = "套";
    line[col::kFactor] = "1";
    line[col::kDiscount] = "1";
    line[col::kCategory] = "服装";
    tarvin::ReadResult read = tarvin::ReadResult::Loaded();
    const std::optional<tarvin::KitExpansion> k = tarvin::ExpandKitComponents(
        line[col::kStockQuantity],
        {Goods(), context.commission_folder, d.warehouse_code, d.staff, {&regions_, d.region, "", ""}}, "",
        read);
    EXPECT_TRUE(read && k) << kit;
    if (!k) return line;
    line[col::kStockAmount] = k->stock_text;
    line[col::kBasePrice] = line[col::kPrice] = k->price;
    line[col::kBaseCost] = k->cost;
    line[col::kRate] = k->rate;
    line[col::kTotalAmount] = k->line_text;
    const tarvin::LinePricing pricing{tarvin::DocumentMode::kSales, d.type, "3"};
    EXPECT_TRUE(tarvin::RecomputeLine(line, col::kQuantity, pricing));
    if (typed) {
      line[col::kPrice] = rt::NumberToText(*typed);
      EXPECT_TRUE(tarvin::RecomputeLine(line, col::kPrice, pricing));
    }
    return line;
  }

  // A document of `type` of these lines for the customer, who collects points (10 yuan a point),
  // posted with its commission the lines' sum, as the window hands it over.
  PostingDocument PostLines(int type, const std::vector<tarvin::DocLine>& lines) {
    PostingDocument d = Dated(type);
    d.points_flag = "可";
    d.points_first = March(1).ToDateText();
    d.points_last = March(31).ToDateText();
    d.points_rule = {"10", "1", "1", "100"};
    Settle(d, lines);
    double commission = 0;
    for (const tarvin::DocLine& line : lines) commission += rt::TextToNumber(line[col::kCommission]);
    d.commission = rt::NumberToText(tarvin::Cents(commission));
    EXPECT_TRUE(Post(d).ok) << d.number;
    return d;
  }
  PostingDocument PostKit(int type, const std::string& kit, double kits, std::optional<double> typed = {}) {
    return PostLines(type, {EnteredKit(Dated(type), kit, kits, typed)});
  }
  PostingDocument PostLoose(int type, const std::string& code, double pieces) {
    return PostLines(type, {CostedLine(Dated(type), code, pieces, std::nullopt)});
  }

  // What the stored lines of a document say of one goods item.
  struct Stored {
    double pieces = 0, amount = 0, cost = 0, commission = 0;
    friend bool operator==(const Stored&, const Stored&) = default;
  };
  friend std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "{" << s.pieces << ", " << s.amount << ", " << s.cost << ", " << s.commission << "}";
  }
  // Of the documents numbered `numbers`, each goods item's stored pieces, 金额, cost (金额 − 利润) and
  // 提成金额, the customer returns' taken away.
  std::map<std::string, Stored> StoredNet(const std::vector<std::string>& numbers) {
    std::map<std::string, Stored> net;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(YearLines(tarvin::DocumentMode::kSales), ""));
    for (bool more = table.First(); more; more = table.Next()) {
      if (std::find(numbers.begin(), numbers.end(), table.ReadText("单据号")) == numbers.end()) continue;
      const double sign = table.ReadInt("单据类别") == doc_type::kCustomerReturn ? -1 : 1;
      Stored& s = net[table.ReadText("编号")];
      const double amount = table.ReadNumber("金额");
      s.pieces = tarvin::RoundQuantity(s.pieces + sign * table.ReadNumber("数量"));
      s.amount = tarvin::Cents(s.amount + sign * amount);
      s.cost = tarvin::Cents(s.cost + sign * (amount - table.ReadNumber("利润")));
      s.commission = tarvin::Cents(s.commission + sign * table.ReadNumber("提成金额"));
    }
    return net;
  }
  double CostOfSales() { return Booked("营业成本", ""); }
  double Points() {
    return rt::TextToNumber(PartyField(rt::JoinPath(context.customer_folder, "khsz.edb"), "800001", "积分"));
  }

  std::vector<std::string> regions_{"东区", "南区"};
};

// Three gift boxes listed at 100 (2 scarves at 30 and a belt at 40) typed at 80 under 价格策略 "3":
// the line comes to 240 with 33.6 of commission at the box's rate of 0.14 ((60 × 0.1 + 40 × 0.2) ÷
// 100), and its parts store that: the scarves 240 × 60/100 = 144 with 33.6 × 6/14 = 14.4, the belt
// 96 with 19.2, as statistics by goods and commission read them. The same boxes brought back at 80
// store the same, so the sale and its return net to nothing.
TEST_F(KitSoldTest, AKitSoldAtATypedPriceStoresItsPartsAtThatPrice) {
  AddScarfBeltKit("", "BOX", 2);
  Buy("SCARF", 6, 20);
  Buy("BELT", 3, 25);
  const PostingDocument sale = PostKit(doc_type::kRetail, "BOX", 3, 80);
  ASSERT_EQ(sale.lines.size(), 1u);
  EXPECT_EQ(sale.lines[0][col::kAmount], "240");
  EXPECT_EQ(sale.lines[0][col::kRate], "0.14");
  EXPECT_EQ(sale.lines[0][col::kCommission], "33.6");
  const std::map<std::string, Stored> sold = StoredNet({sale.number});
  EXPECT_EQ(sold,
            (std::map<std::string, Stored>{{"BELT", {3, 96, 75, 19.2}}, {"SCARF", {6, 144, 120, 14.4}}}));
  EXPECT_EQ(Column(YearHeaders(tarvin::DocumentMode::kSales), "金额"), std::vector<std::string>{"240"});

  day_ = 2;
  const PostingDocument back = PostKit(doc_type::kCustomerReturn, "BOX", 3, 80);
  EXPECT_EQ(back.lines[0][col::kAmount], "240");
  const std::map<std::string, Stored> returned = StoredNet({back.number});
  EXPECT_EQ(returned, (std::map<std::string, Stored>{{"BELT", {-3, -96, -75, -19.2}},
                                                     {"SCARF", {-6, -144, -120, -14.4}}}));
  EXPECT_EQ(StoredNet({sale.number, back.number}),
            (std::map<std::string, Stored>{{"BELT", {}}, {"SCARF", {}}}))
      << "a sale and all that comes back from it net to nothing";
  EXPECT_EQ(GoodsField("SCARF", "K401金额"), "120");
  EXPECT_EQ(GoodsField("BELT", "K401金额"), "75");
  ExpectBalanced();
}

// A loose piece brought back is of the customer's loose sales of its goods, never the part of a kit
// sold beside them; the kit comes back with its parts. A part brought back alone, when no loose sale
// of its goods is left, is of the kit's part line at that part's share of the kit as sold. Either
// way, all brought back, the stock is worth what it was bought at, 营业成本, the commission and the
// points net to nothing. A scarf loose at 50 (rate 0.1: 5), the box (a scarf and a belt, listed at
// 70, rate 11/70 to 0.16: 11.2, the scarf 3.05 and the belt 8.15).
TEST_F(KitSoldTest, ALoosePieceComesBackOfLooseSalesAndAKitPartWithItsKit) {
  enum Kind { kBuy, kSellLoose, kSellBox, kReturnLoose, kReturnBox };
  struct Step {
    Kind kind;
    bool scarf;     // the goods of a purchase or loose line: the scarf, else the belt
    double pieces;  // bought, sold or brought back
    double value;   // a purchase's price; what a return brings into the stock
  };
  const struct {
    const char* what;
    std::vector<Step> steps;  // a day each
    const char* scarves;      // pieces, all back
    double scarves_worth, belts_worth;
  } cases[] = {
      {"a loose scarf, then a box: the scarf back, then the box",
       {{kBuy, true, 1, 20},
        {kSellLoose, true, 1, 0},
        {kBuy, true, 1, 10},
        {kBuy, false, 1, 30},
        {kSellBox, true, 1, 0},
        {kReturnLoose, true, 1, 20},
        {kReturnBox, true, 1, 40}},
       "2",
       30,
       30},
      {"a loose scarf, then a box: two scarves back, then the belt",
       {{kBuy, true, 1, 20},
        {kSellLoose, true, 1, 0},
        {kBuy, true, 1, 10},
        {kBuy, false, 1, 30},
        {kSellBox, true, 1, 0},
        {kReturnLoose, true, 2, 30},
        {kReturnLoose, false, 1, 30}},
       "2",
       30,
       30},
      {"a box alone: its scarf back alone, then its belt",
       {{kBuy, true, 1, 10},
        {kBuy, false, 1, 30},
        {kSellBox, true, 1, 0},
        {kReturnLoose, true, 1, 10},
        {kReturnLoose, false, 1, 30}},
       "1",
       10,
       30},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string suffix = std::to_string(++n);
    const std::string kit = "GIFT" + suffix;
    AddScarfBeltKit(suffix, kit, 1);
    const double cost_before = CostOfSales();
    const double points_before = Points();
    std::vector<std::string> numbers;
    day_ = 1;
    for (const Step& step : c.steps) {
      const std::string goods = (step.scarf ? "SCARF" : "BELT") + suffix;
      PostingDocument d;
      switch (step.kind) {
        case kBuy:
          Buy(goods, step.pieces, step.value);
          continue;
        case kSellLoose:
        case kReturnLoose:
          d = PostLoose(step.kind == kSellLoose ? doc_type::kRetail : doc_type::kCustomerReturn, goods,
                        step.pieces);
          break;
        case kSellBox:
        case kReturnBox:
          d = PostKit(step.kind == kSellBox ? doc_type::kRetail : doc_type::kCustomerReturn, kit,
                      step.pieces);
          break;
      }
      numbers.push_back(d.number);
      if (step.kind == kReturnLoose || step.kind == kReturnBox)
        EXPECT_EQ(Booked("存货", "", d.number), step.value) << "the return of day " << day_;
      ++day_;
    }
    EXPECT_EQ(GoodsField("SCARF" + suffix, "K401数量"), c.scarves);
    EXPECT_EQ(GoodsField("BELT" + suffix, "K401数量"), "1");
    EXPECT_EQ(rt::TextToNumber(GoodsField("SCARF" + suffix, "K401金额")), c.scarves_worth);
    EXPECT_EQ(rt::TextToNumber(GoodsField("BELT" + suffix, "K401金额")), c.belts_worth);
    EXPECT_NEAR(CostOfSales() - cost_before, 0, 1e-7);
    for (const auto& [goods, net] : StoredNet(numbers)) {
      EXPECT_EQ(net.pieces, 0) << goods;
      EXPECT_EQ(net.cost, 0) << goods;
      EXPECT_EQ(net.commission, 0) << goods;
    }
    EXPECT_NEAR(Points(), points_before, 1e-7);
  }
  ExpectBalanced();
}

}  // namespace
