#pragma once
// A shop for the tests of stock at its edges and of goods brought back: items bought, sold, moved
// and brought back through the posting engine, each line costed at the warehouse's average by line
// entry's routine, as the shop's windows do.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "documents/line_entry/line_cells.h"
#include "documents/posting/stock_update.h"
#include "posting_fixture.h"
#include "runtime/text/number_text.h"

namespace documents_test {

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

class StockEdgesFixture : public PostingFixture {
 protected:
  StockEdgesFixture() { MakeYearTables(); }

  static constexpr const char* kPerCell = "2|1|0|0|0|0|0|0";
  // Documents are dated 30 December this many years before 2025 instead of 1 March 2025.
  int years_back_ = 0;
  // Documents are dated this day of March 2025 instead of the 1st.
  int day_ = 1;
  // The sales documents' customer (name, 单位编号) instead of the fixture's 张三服饰; "默认" both for
  // a walk-in, as the document window leaves one.
  std::optional<std::pair<std::string, std::string>> customer_;

  PostingDocument Dated(int type) {
    PostingDocument d = Document(type);
    if (years_back_ > 0) {
      d.date = rt::DateTime::FromParts(2025 - years_back_, 12, 30);
      d.boxes = tarvin::DateBoxesOf(d.date);
    } else if (day_ != 1) {
      d.date = March(day_);
      d.boxes = tarvin::DateBoxesOf(d.date);
    }
    if (customer_ && d.mode == tarvin::DocumentMode::kSales) std::tie(d.party, d.party_code) = *customer_;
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

  // The document with these lines, its totals and checkout's cash as the window hands them over (a
  // customer return's points box holding what its sales took in points).
  void Settle(PostingDocument& d, const std::vector<tarvin::DocLine>& lines) {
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
    if (d.type == doc_type::kCustomerReturn) ShowReturnedPoints(d);
  }

  // A purchase of `quantity` × `code` at `price` into 主仓库 (or the warehouse of `warehouse_code`),
  // posted.
  void Buy(const std::string& code, double quantity, double price, const std::optional<Cell>& cell = {},
           const std::string& warehouse_code = "401") {
    PostingDocument d = Dated(doc_type::kPurchase);
    InWarehouse(d, warehouse_code);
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
    InWarehouse(d, warehouse_code);
    Settle(d, {CostedLine(d, code, quantity, cell)});
    EXPECT_TRUE(Post(d).ok) << d.number;
    return d;
  }
  static void InWarehouse(PostingDocument& d, const std::string& warehouse_code) {
    if (warehouse_code != "402") return;
    d.warehouse = "二号仓";
    d.warehouse_code = "402";
  }
  // `kits` of T001, one `component` each, as a document of `type` from 主仓库, the component costed
  // as line entry costs it; posted.
  PostingDocument Kit(int type, double kits, const std::string& component = "S001") {
    PostingDocument d = Dated(type);
    Settle(d, {KitLine(d, kits, component)});
    EXPECT_TRUE(Post(d).ok) << d.number;
    return d;
  }
  // `kits` of T001, one `component` each, as a kit line of `d`, costed as line entry costs it.
  tarvin::DocLine KitLine(const PostingDocument& d, double kits, const std::string& component = "S001") {
    const std::string cost = LineEntryCost(LineOf(component, 1, std::nullopt), d.warehouse_code);
    tarvin::DocLine line = Line("T001", kits);
    line[col::kFlags] = kKit;
    line[col::kBaseCost] = cost;
    line[col::kProfit] = rt::NumberToText(tarvin::Cents(50 * kits - kits * rt::TextToNumber(cost)));
    line[col::kStockAmount] = component + "*0|0|0|0|0|0|0|0*1*" + cost + "***1*1";
    line[col::kTotalAmount] = component + "*S01*围巾*白*L*1*条*50*" + cost + "****0.1***HS";
    return line;
  }
  // A sale of `type` of these lines from 主仓库, posted.
  PostingDocument Sell(int type, const std::vector<tarvin::DocLine>& lines) {
    PostingDocument d = Dated(type);
    Settle(d, lines);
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

}  // namespace documents_test
