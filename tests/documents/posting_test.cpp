// The posting engine on a shop's tables: what each type writes, that every voucher balances, the
// party found by its code, kits, the new year's tables and the backups.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/accounting_units.h"
#include "accounting/chart/voucher_line.h"
#include "documents/doc_numbering.h"
#include "documents/drafts.h"
#include "documents/kit_texts.h"
#include "documents/line_arithmetic.h"
#include "documents/posting/party_step.h"
#include "documents/posting/stock_update.h"
#include "documents/posting/stored_document.h"
#include "documents/posting/voucher_makers.h"
#include "goods/goods_entry.h"
#include "goods/goods_tables.h"
#include "goods/head_keys.h"
#include "key_renames.h"
#include "posting_fixture.h"
#include "runtime/text/gbk.h"
#include "runtime/text/text.h"
#include "stock/warehouse_changes.h"

namespace {

using documents_test::Voucher;
using tarvin::PostingDocument;
using tarvin::PostingResult;
namespace doc_type = tarvin::doc_type;

class PostingTest : public documents_test::PostingFixture {
 protected:
  // A line of `quantity` × M001 in the cell it names, as line entry left it while the item's heads
  // were `rows` × `columns` and the cell stood at (`row`, `column`).
  static void SetMatrixLine(tarvin::DocLine& line, const char* colour, const char* size, const char* rows,
                            const char* columns, const char* row, const char* column, const char* quantity) {
    namespace c = tarvin::line_col;
    line[c::kGoodsCode] = "M001";
    line[c::kFlags] = kMatrix;
    line[c::kColour] = colour;
    line[c::kSize] = size;
    line[c::kRowTitles] = rows;
    line[c::kColumnTitles] = columns;
    line[c::kRow] = row;
    line[c::kColumn] = column;
    line[c::kBaseQuantity] = quantity;
  }
  // 红 deleted from M001 while lines held it, as an older build's goods editor stored it (the editor
  // now refuses a head that a pending line or stock holds): 蓝 and 绿 move up a row. Posting still
  // meets such items in a shop's data.
  void RedDeletedByAnOlderBuild() {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Goods(), ""));
    ASSERT_TRUE(table.First() && table.Find(rt::TableFilter().Equals("商品编号", "M001")));
    ASSERT_TRUE(table.Write({{"表头", "蓝!绿&1!2!3!4"},
                             {"内容", "S!M!L!XL! &S!M!L!XL! &!!!! "},
                             {"K401数量", "0!0!0!0!0&5!5!5!5!20&5!5!5!5!20"},
                             {"合计数量", "0!0!0!0!0&5!5!5!5!20&5!5!5!5!20"}}));
  }
  static int Rows(const std::string& path) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, ""));
    return table.RecordCount();
  }
  // The item's stock values in every field that holds them, as an older build might have left them.
  void SetGoodsStock(const std::string& code, const std::string& quantity, const std::string& amount) {
    rt::TableFile goods;
    ASSERT_TRUE(goods.Open(Goods(), ""));
    ASSERT_TRUE(goods.Find(rt::TableFilter().Equals("商品编号", rt::Value(code))));
    ASSERT_TRUE(goods.Write({{"K401数量", rt::Value(quantity)},
                             {"K401金额", rt::Value(amount)},
                             {"合计数量", rt::Value(quantity)},
                             {"合计金额", rt::Value(amount)}}));
  }
  void SetSupplierBalance(const std::string& balance) {
    rt::TableFile suppliers;
    ASSERT_TRUE(suppliers.Open(Suppliers(), ""));
    ASSERT_TRUE(suppliers.Find(rt::TableFilter().Equals("单位编号", rt::Value("900001"))));
    ASSERT_TRUE(suppliers.Write("挂账金额", rt::Value(balance)));
  }
  void ExpectBalanced() {
    for (const auto& [number, imbalance] : Imbalances())
      EXPECT_NEAR(imbalance, 0, 1e-7) << "voucher " << number;
  }
  // A retail sale of `kits` of the kit T001 at `discount`, with its kit texts: priced, costed and
  // rated from its components as line entry expands a kit, its figures made by the line arithmetic.
  PostingDocument KitSale(const char* kits, const char* discount, const char* stock_text,
                          const char* line_text) {
    PostingDocument d = Document(doc_type::kRetail);
    tarvin::DocLine& kit = d.lines[0];
    namespace c = tarvin::line_col;
    kit[c::kGoodsCode] = "T001";
    kit[c::kFlags] = kKit;
    kit[c::kQuantity] = kits;
    kit[c::kFactor] = "1";
    kit[c::kDiscount] = discount;
    double price = 0, cost = 0, commission = 0;
    for (const tarvin::KitLineComponent& part : tarvin::ParseKitLineText(line_text)) {
      price += part.price_amount;
      commission += part.price_amount * part.rate;
    }
    for (const tarvin::KitStockComponent& part : tarvin::ParseKitStockText(stock_text))
      cost += part.cost_amount;
    kit[c::kBasePrice] = kit[c::kPrice] = rt::NumberToText(price);
    kit[c::kBaseCost] = rt::NumberToText(cost);
    kit[c::kRate] = rt::NumberToText(price > 0 ? tarvin::RoundFigure(commission / price, 2) : 0);
    kit[c::kStockAmount] = stock_text;
    kit[c::kTotalAmount] = line_text;
    EXPECT_TRUE(tarvin::RecomputeLine(kit, c::kQuantity, {tarvin::DocumentMode::kSales, d.type, ""}));
    d.subtotal = kit[c::kAmount];
    d.profit = kit[c::kProfit];
    d.commission = kit[c::kCommission];
    d.content = tarvin::SerializeDocLines(d.lines);
    const double paid = rt::TextToNumber(d.subtotal);
    d.amounts = {paid, paid, 0, 0, 0, 0};
    return d;
  }
};

TEST_F(PostingTest, EachTypeWritesItsLedgerStockVouchersAndStoredRecords) {
  struct Case {
    int type;
    std::string ledger;
    std::string main_stock, second_stock, total_stock;  // K401数量, K402数量, 合计数量 after 3 × A001
    std::vector<int> lines_per_voucher;                 // vouchers 1, 2, …
  };
  const Case cases[] = {
      {doc_type::kRetail, "spdzd", "7", "1", "8", {2, 2}},
      {doc_type::kWholesale, "spdzd", "7", "1", "8", {2, 2}},
      {doc_type::kCustomerReturn, "gjdzd", "13", "1", "14", {2, 2}},
      {doc_type::kPurchase, "gjdzd", "13", "1", "14", {2}},
      {doc_type::kReplenishment, "", "10", "1", "11", {}},
      {doc_type::kStockIn, "gjdzd", "13", "1", "14", {2}},
      // The refund of 150 for goods worth 60 at the stock's average: 90 to the cost of goods.
      {doc_type::kStockInReturn, "spdzd", "7", "1", "8", {3}},
      {doc_type::kTransfer, "", "7", "4", "11", {2}},
      {doc_type::kLoss, "", "7", "1", "8", {2}},
      {doc_type::kOverflow, "", "10", "4", "14", {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    // Each case starts from the same stock and an empty voucher table.
    SetStockQuantities("A001", {"10", "1"});
    rt::TableFile vouchers;
    ASSERT_TRUE(vouchers.Open(Vouchers(), ""));
    ASSERT_TRUE(vouchers.RemoveAll());
    vouchers.Close();
    const int incoming = Rows(Ledger("spdzd")), outgoing = Rows(Ledger("gjdzd"));

    const PostingDocument d = Document(c.type);
    const PostingResult result = Post(d);
    ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : rt::GbkToUtf8(result.messages[0].text));
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(Rows(Ledger("spdzd")) - incoming, c.ledger == "spdzd" ? 1 : 0);
    EXPECT_EQ(Rows(Ledger("gjdzd")) - outgoing, c.ledger == "gjdzd" ? 1 : 0);
    EXPECT_EQ(GoodsField("A001", "K401数量"), c.main_stock);
    EXPECT_EQ(GoodsField("A001", "K402数量"), c.second_stock);
    EXPECT_EQ(GoodsField("A001", "合计数量"), c.total_stock);
    std::vector<int> lines_per_voucher;
    for (const Voucher& v : VoucherLines()) {
      if (v.number > static_cast<int>(lines_per_voucher.size())) lines_per_voucher.resize(v.number);
      EXPECT_EQ(v.line, ++lines_per_voucher[v.number - 1]) << "行次 counts within the voucher";
    }
    EXPECT_EQ(lines_per_voucher, c.lines_per_voucher);
    ExpectBalanced();
    const std::vector<std::string> stored = Column(YearHeaders(d.mode), "单据号");
    EXPECT_EQ(std::count(stored.begin(), stored.end(), d.number), 1);
    EXPECT_FALSE(tarvin::FindDraft(Drafts(d.mode), "", d.number));
    EXPECT_EQ(Column(YearLines(d.mode), "单据类别").back(), std::to_string(c.type));
  }
}

TEST_F(PostingTest, VouchersBalanceWithDepositsFreightGiftsAndReturns) {
  struct Case {
    std::string name;
    int type;
    std::string freight, deposit;
    tarvin::CheckoutAmounts amounts;  // 应收+定金, 现收, 挂账, 储卡, 积分, 赠送
  };
  const Case cases[] = {
      {"an order of 500 with 100 deposit", doc_type::kWholesale, "", "100", {500, 400, 0, 0, 0, 0}},
      {"a sale paid every way, with freight", doc_type::kRetail, "20", "", {170, 100, 50, 10, 5, 5}},
      {"a customer return with freight", doc_type::kCustomerReturn, "10", "", {160, 150, 0, 0, 0, 10}},
      {"a purchase order with deposit and gift", doc_type::kPurchase, "10", "50", {160, 100, 0, 0, 0, 10}},
      {"a purchase on account", doc_type::kStockIn, "", "", {150, 0, 150, 0, 0, 0}},
      {"a supplier return with freight", doc_type::kStockInReturn, "10", "", {160, 150, 0, 0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostingDocument d = Document(c.type);
    d.subtotal = c.type == doc_type::kWholesale ? "500" : "150";
    d.freight = c.freight;
    d.deposit = c.deposit;
    d.amounts = c.amounts;
    // The customer collects points (1000, worth 50), so checkout let some of the sale be paid so.
    d.points_flag = "可";
    d.points_rule = {"100", "1", "5", "100"};
    if (c.type == doc_type::kCustomerReturn) ShowReturnedPoints(d);
    ASSERT_TRUE(Post(d).ok);
    ExpectBalanced();
  }
  // The order's deposit is booked with its cash: 现金 takes 400 + 100.
  const std::vector<Voucher> lines = VoucherLines();
  EXPECT_EQ(lines[0].account, "现金");
  EXPECT_DOUBLE_EQ(lines[0].debit, 500);
}

// The chart defines an account's side; with 其他应付款 as a debit account the trial balance listed
// collected freight among the assets.
TEST_F(PostingTest, APostedLineTakesItsAccountsSideFromTheChart) {
  PostingDocument sale = Document(doc_type::kRetail);
  sale.freight = "20";
  sale.amounts = {170, 170, 0, 0, 0, 0};
  // A chart without the accounts: the makers' own sides, 其他应付款 a liability.
  ASSERT_TRUE(Post(sale).ok);
  for (const Voucher& v : VoucherLines()) {
    if (v.account == "其他应付款") EXPECT_EQ(v.direction, "假");
  }
  // The chart the first run makes from cspz.ini, with one account the shop turned around.
  std::map<std::string, std::string> sides;
  {
    rt::TableFile chart;
    ASSERT_TRUE(chart.Open(rt::JoinPath(context.accounting_folder, "zzkm.edb"), ""));
    for (std::vector<rt::Value> account :
         tarvin::ConfigGeneralAccounts(rt::JoinPath(testing_support::AssetsFolder(), "cspz.ini"))) {
      if (account[0].ToText() == "营业成本") account[1] = rt::Value("假");
      sides[account[0].ToText()] = account[1].ToText();
      ASSERT_TRUE(chart.Append(account));
    }
  }
  ASSERT_EQ(sides["其他应付款"], "假");
  const std::size_t before = VoucherLines().size();
  sale = Document(doc_type::kRetail);
  sale.freight = "20";
  sale.amounts = {170, 170, 0, 0, 0, 0};
  ASSERT_TRUE(Post(sale).ok);
  const std::vector<Voucher> lines = VoucherLines();
  ASSERT_GT(lines.size(), before);
  for (std::size_t i = before; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].direction, sides[lines[i].account]) << lines[i].account;
}

// A fractional quantity: what leaves the goods table and the cost voucher's 存货 are the same
// cent-rounded line cost (1.333 × 7.77, the average of 10 pieces worth 77.7, = 10.35741 → 10.36).
TEST_F(PostingTest, TheStockStepAndTheCostVoucherTakeTheSameRoundedLineCost) {
  AddGoods({{"商品编号", "F001"}, {"扩展方式", kPlain}, {"K401数量", "10"}, {"K401金额", "77.7"}});
  PostingDocument d = Document(doc_type::kRetail);
  d.lines[0] = Line("F001");
  d.lines[0][tarvin::line_col::kBaseQuantity] = "1.333";
  d.lines[0][tarvin::line_col::kBaseCost] = "7.77";
  d.stock_cost = "10.35";  // whatever the window's box says
  ASSERT_TRUE(Post(d).ok);
  EXPECT_EQ(GoodsField("F001", "K401金额"), "67.34");
  EXPECT_EQ(GoodsField("F001", "合计金额"), "67.34");
  bool found = false;
  for (const Voucher& v : VoucherLines()) {
    if (v.account != "存货") continue;
    found = true;
    EXPECT_DOUBLE_EQ(v.credit, 10.36);
  }
  EXPECT_TRUE(found);
  ExpectBalanced();
}

TEST_F(PostingTest, PurchaseLinesCarryTheirSummariesAndTheGiftAsANegativeDebit) {
  PostingDocument d = Document(doc_type::kPurchase);
  d.amounts = {150, 145, 0, 0, 0, 5};
  ASSERT_TRUE(Post(d).ok);
  const std::vector<Voucher> lines = VoucherLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].summary, "主仓库-备注");
  EXPECT_EQ(lines[0].detail, "主仓库");
  EXPECT_EQ(lines[2].summary, "采购免单抵扣，备注");
  EXPECT_DOUBLE_EQ(lines[2].debit, -5);
  rt::TableFile table;
  ASSERT_TRUE(table.Open(Vouchers(), ""));
  ASSERT_TRUE(table.First());
  EXPECT_EQ(table.ReadText("颜色"), "假");
  EXPECT_TRUE(table.ReadLogical("系统生成"));
  EXPECT_EQ(table.ReadText("制单"), "操作员");
  EXPECT_EQ(table.ReadText("对账信息"), "对账提示");
  EXPECT_EQ(table.ReadText("单据编号"), d.number);
}

// The summary is composed from the remark (100 bytes), after the warehouse on some lines: a
// voucher line keeps the start its 摘要 (60 bytes) holds, and the document is posted.
TEST_F(PostingTest, AVoucherLineKeepsTheStartOfASummaryComposedFromALongRemark) {
  PostingDocument d = Document(doc_type::kPurchase);
  d.amounts = {150, 145, 0, 0, 0, 5};
  d.remark = rt::Repeat("备", 49) + "x";
  ASSERT_TRUE(Post(d).ok);
  const std::vector<Voucher> lines = VoucherLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].summary, "主仓库-" + rt::Repeat("备", 26));  // 59 bytes: the next 备 would cross 60
  EXPECT_EQ(lines[2].summary, "采购免单抵扣，" + rt::Repeat("备", 23));
}

TEST_F(PostingTest, TheNextPostingOfTheMonthTakesTheNextVoucherNumbers) {
  EXPECT_EQ(Post(Document(doc_type::kRetail)).voucher_number, 1);
  EXPECT_EQ(Post(Document(doc_type::kRetail)).voucher_number, 3) << "a sale writes N and N + 1";
  EXPECT_EQ(Post(Document(doc_type::kLoss)).voucher_number, 5);
}

TEST_F(PostingTest, AMonthWithoutTheNumbersATypeTakesRefusesItsPostingWithThatReason) {
  MakeYearTables();
  struct Case {
    const char* name;
    int type;
    int stored;  // the month's highest 号 before the posting
    int first;   // N of the posting; 0 when refused
  };
  // A sale takes N and N + 1, a loss N alone.
  const Case cases[] = {
      {"a sale after a typed number at the bound", doc_type::kRetail, tarvin::kLargestTypedVoucherNumber,
       tarvin::kLargestTypedVoucherNumber + 1},
      {"a sale with room for its first voucher only", doc_type::kRetail, 2147483646, 0},
      {"a loss taking the last number", doc_type::kLoss, 2147483646, 2147483647},
      {"a loss after the last number", doc_type::kLoss, 2147483647, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      rt::TableFile vouchers;
      ASSERT_TRUE(vouchers.Open(Vouchers(), ""));
      ASSERT_TRUE(vouchers.RemoveAll());
      tarvin::VoucherLineRecord old;
      old.年 = 2025;
      old.月 = 3;
      old.号 = c.stored;
      ASSERT_TRUE(tarvin::WriteVoucherLine(vouchers, {}, old));
    }
    const PostingDocument d = Sample(c.type);  // its draft is stored as it is made
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    if (c.first == 0) {
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.messages, (std::vector<tarvin::PostingMessage>{{"本月凭证号已达上限，无法再编号"}}));
      EXPECT_TRUE(TableBytes() == before);
    } else {
      EXPECT_TRUE(result.ok);
      EXPECT_EQ(result.voucher_number, c.first);
    }
  }
}

TEST_F(PostingTest, ThePartyIsFoundByItsCodeWhateverItsPlaceInTheList) {
  // A retail customer chosen by quick search is known only by its code in 查询表 (0,1); the list
  // loses a record after the choice, so 张小 is no longer third.
  rt::TableFile customers;
  ASSERT_TRUE(customers.Open(Customers(), ""));
  ASSERT_TRUE(customers.Goto(2));
  ASSERT_TRUE(customers.MarkDeleted() && customers.Purge());
  customers.Close();
  PostingDocument d = Document(doc_type::kRetail);
  d.party = "张小";
  d.party_code = "800003";
  d.amounts = {150, 100, 30, 20, 0, 0};
  ASSERT_TRUE(Post(d).ok);
  EXPECT_EQ(PartyField(Customers(), "800003", "挂账金额"), "30");
  EXPECT_EQ(PartyField(Customers(), "800003", "储值金额"), "68.5");
  EXPECT_EQ(PartyField(Customers(), "800003", "上次单据号"), d.number);
  EXPECT_EQ(PartyField(Customers(), "800001", "挂账金额"), "100");

  PostingDocument purchase = Document(doc_type::kPurchase);
  purchase.amounts = {150, 0, 150, 0, 0, 0};
  ASSERT_TRUE(Post(purchase).ok);
  EXPECT_EQ(PartyField(Suppliers(), "900001", "挂账金额"), "450.5");
  PostingDocument back = Document(doc_type::kStockInReturn);
  back.amounts = {150, 0, 150, 0, 0, 0};
  ASSERT_TRUE(Post(back).ok);
  EXPECT_EQ(PartyField(Suppliers(), "900001", "挂账金额"), "300.5");
}

TEST_F(PostingTest, AWalkInDocumentPostsInCashAndTouchesNoPartyRecord) {
  MakeYearTables();
  for (const int type : {doc_type::kRetail, doc_type::kPurchase}) {
    for (const std::string code : {"默认", ""}) {
      SCOPED_TRACE(std::to_string(type) + " " + code);
      PostingDocument d = Document(type);
      d.party = "默认";
      d.party_code = code;
      d.amounts = {150, 200, 0, 0, 0, 50};
      std::string customers, suppliers;
      rt::ReadFileBytes(Customers(), customers);
      rt::ReadFileBytes(Suppliers(), suppliers);
      const PostingResult result = Post(d);
      ASSERT_TRUE(result.ok);
      EXPECT_TRUE(result.messages.empty());
      std::string after;
      EXPECT_TRUE(rt::ReadFileBytes(Customers(), after) && after == customers);
      EXPECT_TRUE(rt::ReadFileBytes(Suppliers(), after) && after == suppliers);
      rt::TableFile ledger;
      ASSERT_TRUE(ledger.Open(Ledger(type == doc_type::kRetail ? "spdzd" : "gjdzd"), ""));
      ASSERT_TRUE(ledger.Goto(ledger.RecordCount()));
      EXPECT_EQ(ledger.ReadText("单据编号"), d.number);
      EXPECT_EQ(ledger.ReadText("单位名称"), "默认");
      EXPECT_EQ(ledger.ReadNumber("现收金额"), 200);
      EXPECT_FALSE(ledger.ReadLogical("收款"));  // only a shift handover books 收款
      EXPECT_TRUE(result.voucher_number > 0 || tarvin::VoucherRulesOf(type).empty());
    }
  }
}

// A draft keeps its maker: one made by 张三 and settled today by the cashier logged in
// ("操作员") books the money that cashier took, so the shift handover, which totals each cashier's
// takings by 收款人, finds it in the right drawer. The document itself keeps its maker.
TEST_F(PostingTest, TheLedgerRowBooksTheMoneyToTheCashierWhoSettlesTheDocument) {
  MakeYearTables();
  for (const int type : {doc_type::kRetail, doc_type::kPurchase, doc_type::kStockInReturn}) {
    SCOPED_TRACE(type);
    PostingDocument d = Document(type);
    ASSERT_EQ(d.maker, "张三");
    ASSERT_TRUE(Post(d).ok);
    rt::TableFile ledger;
    ASSERT_TRUE(ledger.Open(Ledger(tarvin::LedgerOfType(type)), ""));
    ASSERT_TRUE(ledger.Goto(ledger.RecordCount()));
    EXPECT_EQ(ledger.ReadText("单据编号"), d.number);
    EXPECT_EQ(ledger.ReadText("收款人"), "操作员");
    const std::vector<std::string> summaries = Column(YearHeaders(d.mode), "综合");
    ASSERT_FALSE(summaries.empty());
    EXPECT_EQ(rt::Split(summaries.back(), "$").at(1), "张三") << "the document keeps its maker";
  }
}

TEST_F(PostingTest, AWalkInDocumentOnAccountCardOrPointsIsRefusedBeforeAnythingIsWritten) {
  MakeYearTables();
  struct Case {
    int type;
    tarvin::CheckoutAmounts amounts;
    std::string_view message;
  };
  const Case cases[] = {
      {doc_type::kRetail, {150, 100, 50, 0, 0, 0}, tarvin::kChooseCustomerFirst},
      {doc_type::kRetail, {150, 130, 0, 20, 0, 0}, tarvin::kChooseCustomerFirst},
      {doc_type::kRetail, {150, 145, 0, 0, 5, 0}, tarvin::kChooseCustomerFirst},
      {doc_type::kCustomerReturn, {150, 0, 150, 0, 0, 0}, tarvin::kChooseCustomerFirst},
      {doc_type::kPurchase, {150, 0, 150, 0, 0, 0}, tarvin::kChooseSupplierFirst},
      {doc_type::kStockInReturn, {150, 100, 50, 0, 0, 0}, tarvin::kChooseSupplierFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    PostingDocument d = Document(c.type);
    d.party = "默认";
    d.party_code = "默认";
    d.amounts = c.amounts;
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messages, (std::vector<tarvin::PostingMessage>{{std::string(c.message)}}));
    EXPECT_EQ(TableBytes(), before);
  }
}

// Another window executed or deleted the pending document since this one showed it: its draft is
// gone, nothing is posted a second time and the refusal names the document.
TEST_F(PostingTest, ADocumentNoLongerPendingIsNotPostedAgainAndIsNamed) {
  MakeYearTables();
  for (int type : {doc_type::kRetail, doc_type::kPurchase, doc_type::kTransfer}) {
    SCOPED_TRACE(type);
    const PostingDocument d = Sample(type);
    {
      rt::TableFile drafts;
      ASSERT_TRUE(drafts.Open(Drafts(d.mode), ""));
      ASSERT_TRUE(tarvin::GoToNumber(drafts, d.number));
      ASSERT_TRUE(drafts.MarkDeleted() && drafts.Purge());
    }
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages[0].text, tarvin::NoLongerPendingText(d.number));
    EXPECT_EQ(TableBytes(), before);
  }
}

TEST_F(PostingTest, APartyThatIsGoneFailsThePartyStep) {
  MakeYearTables();
  PostingDocument d = Document(doc_type::kRetail);
  d.party_code = "899999";
  const std::vector<std::string> before = TableBytes();
  const PostingResult result = Post(d);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages, (std::vector<tarvin::PostingMessage>{{std::string(tarvin::kPartyStepFailed)}}));
  EXPECT_EQ(TableBytes(), before);
}

TEST_F(PostingTest, APartyRecordThatNoLongerCarriesTheSettledDocumentRefusesItAndNothingIsWritten) {
  // Checkout settled on the party as it was when chosen; the record changed before the posting.
  MakeYearTables();
  struct Case {
    std::string name;
    int type;
    std::string table, code, field, stored;  // what the record holds now
    tarvin::CheckoutAmounts amounts;
    std::string message;  // empty: the posting goes through
  };
  const std::string again(tarvin::kChooseAgain);
  const Case cases[] = {
      {"a customer renamed since",
       doc_type::kRetail,
       Customers(),
       "800001",
       "单位名称",
       "张三服饰店",
       {150, 150, 0, 0, 0, 0},
       std::string(tarvin::kPartyRenamed) + "“张三服饰店”" + again},
      {"a supplier renamed since",
       doc_type::kPurchase,
       Suppliers(),
       "900001",
       "单位名称",
       "甲厂新号",
       {150, 0, 150, 0, 0, 0},
       std::string(tarvin::kPartyRenamed) + "“甲厂新号”" + again},
      {"a card lowered since",
       doc_type::kRetail,
       Customers(),
       "800001",
       "储值金额",
       "10",
       {150, 130, 0, 20, 0, 0},
       std::string(tarvin::kCardShort) + "10元" + again},
      {"a card that holds just enough",
       doc_type::kRetail,
       Customers(),
       "800001",
       "储值金额",
       "20",
       {150, 130, 0, 20, 0, 0},
       ""},
      // 1000 points at 100 points for 5 yuan are worth 50.
      {"points spent since",
       doc_type::kRetail,
       Customers(),
       "800001",
       "积分",
       "800",
       {150, 100, 0, 0, 50, 0},
       std::string(tarvin::kPointsShort) + "40元" + again},
      {"points that pay just enough",
       doc_type::kRetail,
       Customers(),
       "800001",
       "积分",
       "1000",
       {150, 100, 0, 0, 50, 0},
       ""},
      // A balance worth 1.195 yuan pays 1.19: the cent above is never paid with points
      // she does not hold.
      {"points short of the cent they are rounded to",
       doc_type::kRetail,
       Customers(),
       "800001",
       "积分",
       "23.9",
       {150, 148.8, 0, 0, 1.2, 0},
       std::string(tarvin::kPointsShort) + "1.19元" + again},
      {"points that pay down to the cent",
       doc_type::kRetail,
       Customers(),
       "800001",
       "积分",
       "23.9",
       {150, 148.81, 0, 0, 1.19, 0},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tarvin::PartyKind kind =
        c.table == Customers() ? tarvin::PartyKind::kCustomers : tarvin::PartyKind::kSuppliers;
    if (c.field == "单位名称") {
      documents_test::RenamePartyAsItsWindow(context, kind, c.table, c.code, c.stored);
    } else {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(c.table, ""));
      ASSERT_TRUE(table.Find(rt::TableFilter().Equals("单位编号", rt::Value(c.code))));
      ASSERT_TRUE(table.Write(c.field, rt::Value(c.stored)));
    }
    PostingDocument d = Document(c.type);
    d.amounts = c.amounts;
    d.points_flag = "可";
    d.points_rule = {"100", "1", "5", "100"};
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    if (c.message.empty()) {
      EXPECT_TRUE(result.ok);
    } else {
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.messages, (std::vector<tarvin::PostingMessage>{{c.message}}));
      EXPECT_EQ(TableBytes(), before);
    }
    // The next case starts from the shop's own names.
    if (c.field == "单位名称")
      documents_test::RenamePartyAsItsWindow(context, kind, c.table, c.code,
                                             c.table == Customers() ? "张三服饰" : "甲厂");
  }
}

TEST_F(PostingTest, KitComponentsAreStoredAndTakenOutPerComponent) {
  const PostingDocument d =
      KitSale("3", "0.9", "B001*0|0|0|0|0|0|0|0*2*20***1*1^C001*0|0|0|0|0|0|0|0*1*5***1*1",
              "B001*B01*扣子*白*L*2*个*60*20****0.1***HB^C001*C01*拉链*黑*M*1*条*40*5****0.2***HC");
  const PostingResult result = Post(d);
  ASSERT_TRUE(result.ok);
  // The kit's rate, (60 × 0.1 + 40 × 0.2) ÷ 100, × the discount.
  EXPECT_EQ(result.kit_rates, (std::vector<std::pair<int, std::string>>{{1, "0.13"}}));
  EXPECT_EQ(GoodsField("B001", "K401数量"), "4");
  EXPECT_EQ(GoodsField("B001", "K401金额"), "40");
  EXPECT_EQ(GoodsField("C001", "K401数量"), "7");
  EXPECT_EQ(GoodsField("T001", "K401数量"), "") << "the kit's own record is not changed";
  // Two component records, none for the kit: Q = 2 × 3, 单价 = 60 ÷ 2, 金额 = 6 × 30 × 0.9.
  EXPECT_EQ(Column(YearLines(d.mode), "编号"), (std::vector<std::string>{"B001", "C001"}));
  EXPECT_EQ(Column(YearLines(d.mode), "数量"), (std::vector<std::string>{"6", "3"}));
  EXPECT_EQ(Column(YearLines(d.mode), "单价"), (std::vector<std::string>{"30", "40"}));
  EXPECT_EQ(Column(YearLines(d.mode), "金额"), (std::vector<std::string>{"162", "108"}));
  EXPECT_EQ(Column(YearLines(d.mode), "利润"), (std::vector<std::string>{"102", "93"}));
  EXPECT_EQ(Column(YearLines(d.mode), "提成比例"), (std::vector<std::string>{"0.09", "0.18"}));
  EXPECT_EQ(Column(YearLines(d.mode), "提成金额"), (std::vector<std::string>{"16.2", "21.6"}));
  EXPECT_EQ(Column(YearLines(d.mode), "货号"), (std::vector<std::string>{"HB", "HC"}));
}

// 1.5 a kit × 3 kits takes 4.5 out of the warehouse: the stored component line says 4.5 too, and
// its 金额, profit and commission are those of 4.5 (not of 4, cut to a whole number: 108 for 121.5).
TEST_F(PostingTest, AKitComponentStoresTheQuantityThatLeftTheWarehouse) {
  const PostingDocument d =
      KitSale("3", "1", "B001*0|0|0|0|0|0|0|0*1.5*15***1*1", "B001*B01*扣子*白*L*1.5*个*40.5*15****0.1***HB");
  const PostingResult result = Post(d);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(GoodsField("B001", "K401数量"), "5.5");
  EXPECT_EQ(Column(YearLines(d.mode), "数量"), std::vector<std::string>{"4.5"});
  EXPECT_EQ(Column(YearLines(d.mode), "单价"), std::vector<std::string>{"27"});
  EXPECT_EQ(Column(YearLines(d.mode), "金额"), std::vector<std::string>{"121.5"});
  EXPECT_EQ(Column(YearLines(d.mode), "利润"), std::vector<std::string>{"76.5"});
  EXPECT_EQ(Column(YearLines(d.mode), "提成金额"), std::vector<std::string>{"12.15"});
}

// A line's 大类名称 is its goods' whole category path, which may run five levels deep: the
// stored line keeps it whole, so statistics find the line under every category above it.
TEST_F(PostingTest, ALineOfADeepCategoryIsStoredWithItsWholePath) {
  PostingDocument d = Document(doc_type::kRetail);
  const std::string path = "服装\\男士服装\\男士衬衫\\长袖正装衬衫\\白色系列";
  ASSERT_GT(path.size(), 40u);
  d.lines[0][tarvin::line_col::kCategory] = path;
  const PostingResult result = Post(d);
  ASSERT_TRUE(result.ok) << (result.messages.empty() ? "" : rt::GbkToUtf8(result.messages.front().text));
  EXPECT_EQ(Column(YearLines(d.mode), "大类名称"), std::vector<std::string>{path});
}

TEST_F(PostingTest, StockStepFailuresNameTheirCause) {
  MakeYearTables();
  struct Case {
    std::string name;
    int type;
    std::string code, flags, kit_stock;
    std::vector<tarvin::PostingMessage> messages;
  };
  const std::string stock_failed(tarvin::kStockStepFailed);
  const Case cases[] = {
      {"unknown goods", doc_type::kRetail, "Z999", kPlain, "", {{"编号不存在"}, {stock_failed}}},
      {"unknown goods on a replenishment",
       doc_type::kReplenishment,
       "Z999",
       kPlain,
       "",
       {{"编号不存在"}, {stock_failed}}},
      {"a kit without components",
       doc_type::kRetail,
       "T001",
       kKit,
       "",
       {{"套餐计算失败", 16}, {stock_failed}}},
      {"a kit with an unknown component",
       doc_type::kRetail,
       "T001",
       kKit,
       "Z999*0|0|0|0|0|0|0|0*1*1***1*1",
       {{"编号不存在"}, {stock_failed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostingDocument d = Document(c.type);
    d.lines[0][tarvin::line_col::kGoodsCode] = c.code;
    d.lines[0][tarvin::line_col::kFlags] = c.flags;
    d.lines[0][tarvin::line_col::kStockAmount] = c.kit_stock;
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messages, c.messages);
    EXPECT_EQ(TableBytes(), before);
  }
}

// A colour or size names a matrix row or column: a line keeps it whole in its 20-byte field, and
// one that would be cut (an item stored before its editor checked the length) stops the posting.
TEST_F(PostingTest, ALineKeepsItsColourWholeOrThePostingIsRefused) {
  MakeYearTables();
  const std::string twenty = "红" + std::string(18, 'r');
  PostingDocument d = Document(doc_type::kRetail);
  d.lines[0][tarvin::line_col::kColour] = twenty;
  d.lines[0][tarvin::line_col::kSize] = "XL" + std::string(18, 's');
  ASSERT_TRUE(Post(d).ok);
  {
    rt::TableFile lines;
    ASSERT_TRUE(lines.Open(YearLines(tarvin::DocumentMode::kSales), ""));
    ASSERT_TRUE(lines.Goto(lines.RecordCount()));
    EXPECT_EQ(lines.ReadText("颜色"), twenty);
    EXPECT_EQ(lines.ReadText("尺码"), "XL" + std::string(18, 's'));
  }
  // Longer texts, a unit from older data too, are refused with the field and its width.
  const struct {
    int column;
    std::string text;
    std::string said;
  } cases[] = {
      {tarvin::line_col::kColour, twenty + "r", "“颜色”最多20个字节"},
      {tarvin::line_col::kBaseUnit, std::string(11, 'u'), "“单位”最多10个字节"},
      {tarvin::line_col::kBaseUnit, std::string(9, 'u') + "件", "“单位”最多10个字节"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PostingDocument longer = Document(doc_type::kRetail);
    longer.lines[0][c.column] = c.text;
    const std::vector<std::string> before = TableBytes();
    const tarvin::PostingResult result = Post(longer);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages.front().text, c.said);
    EXPECT_EQ(TableBytes(), before);
  }
}

TEST_F(PostingTest, AMatrixLineChangesOneCellItsRowTotalAndTheColumnTotals) {
  PostingDocument d = Document(doc_type::kRetail);
  SetMatrixLine(d.lines[0], "绿", "L", "红!蓝!绿", "S!M!L!XL", "3", "3", "2");
  ASSERT_TRUE(Post(d).ok);
  EXPECT_EQ(GoodsField("M001", "K401数量"), "1!2!3!4!10&0!0!0!0!0&5!5!3!5!18&6!7!6!9!28");
  EXPECT_EQ(GoodsField("M001", "合计数量"), "1!2!3!4!10&0!0!0!0!0&5!5!3!5!18&6!7!6!9!28");
  // 2 of 30 pieces worth 300 leave at their average, 10.
  EXPECT_EQ(GoodsField("M001", "K401金额"), "280") << "amounts not kept per cell move as a number";
}

TEST_F(PostingTest, ALineEnteredBeforeItsGoodsGainedAColourOrSizePostsOnItsCellAndNoCellIsLost) {
  // The line was entered while M001 had fewer colours or sizes: its cell is found by its titles in
  // the item as it is now, and the stock of the heads added since stays.
  MakeYearTables();
  const std::pair<const char*, const char*> shapes[] = {{"红!蓝", "S!M!L!XL"}, {"红!蓝!绿", "S!M!L"}};
  for (const auto& [rows, columns] : shapes) {
    SCOPED_TRACE(std::string(rows) + " " + columns);
    PostingDocument d = Document(doc_type::kPurchase);
    SetMatrixLine(d.lines[0], "蓝", "M", rows, columns, "2", "2", "1");
    ASSERT_TRUE(Post(d).ok);
  }
  EXPECT_EQ(GoodsField("M001", "K401数量"), "1!2!3!4!10&0!2!0!0!2&5!5!5!5!20&6!9!8!9!32");
}

// A colour deleted after the line was entered moves every colour after it up a row: the line's
// place now names another colour, whose pieces it would take. Its titles find its cell, or it is
// refused, naming the line and the title it no longer finds.
TEST_F(PostingTest, ALineNeverPostsOnAnotherColourThanItsOwn) {
  MakeYearTables();
  RedDeletedByAnOlderBuild();
  const auto sale = [&](const char* colour, const char* size, const char* row, const char* column) {
    PostingDocument d = Document(doc_type::kRetail);
    SetMatrixLine(d.lines[0], colour, size, "红!蓝!绿", "S!M!L!XL", row, column, "1");
    d.lines.insert(d.lines.begin(), Line("A001", 1));
    return d;
  };
  const struct {
    const char* colour;
    const char* size;
    const char* said;
  } refused[] = {
      {"红", "S", "第2行商品“M001”已没有颜色“红”，请删除该行后重新录入"},
      {"绿", "XXL", "第2行商品“M001”的颜色“绿”已没有尺码“XXL”，请删除该行后重新录入"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.said);
    const PostingDocument d = sale(r.colour, r.size, "1", "1");
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messages, (std::vector<tarvin::PostingMessage>{{r.said}}));
    EXPECT_EQ(TableBytes(), before);
  }
  // 绿/M was entered at row 3: it takes 绿's piece, now in row 2, and none of 蓝's.
  ASSERT_TRUE(Post(sale("绿", "M", "3", "2")).ok);
  EXPECT_EQ(GoodsField("M001", "K401数量"), "0!0!0!0!0&5!4!5!5!19&5!4!5!5!19");
}

// A kit component names its cell by its colour and size as a line does: a colour deleted after the
// kit line was entered moves the colours after it up a row, and the component's old place would
// take (or put back) another colour's pieces. It is found by its titles, or refused, naming the
// kit line and the title it no longer finds.
TEST_F(PostingTest, AKitComponentNeverPostsOnAnotherColourThanItsOwn) {
  MakeYearTables();
  RedDeletedByAnOlderBuild();
  // One kit of one M001 in the cell entered at (row, column) while 红 was the first colour.
  const auto kit = [&](int type, const std::string& colour, const char* row) {
    PostingDocument d =
        KitSale("1", "1", ("M001*" + std::string(kMatrix) + "*1*20*" + colour + "*M*" + row + "*2").c_str(),
                ("M001*M001" + std::string(row) + "2*衬衫*" + colour + "*M*1*件*50*20****0.1***HM").c_str());
    d.type = type;
    return d;
  };
  {
    const PostingDocument d = kit(doc_type::kRetail, "红", "1");
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messages, (std::vector<tarvin::PostingMessage>{
                                   {"第1行套件“T001”的商品“M001”已没有颜色“红”，请删除该行后重新录入"}}));
    EXPECT_EQ(TableBytes(), before);
  }
  // 绿/M, entered in row 3, leaves from 绿's row, now the second.
  const PostingResult sold = Post(kit(doc_type::kRetail, "绿", "3"));
  ASSERT_TRUE(sold.ok) << (sold.messages.empty() ? "" : rt::GbkToUtf8(sold.messages.front().text));
  EXPECT_EQ(GoodsField("M001", "K401数量"), "0!0!0!0!0&5!4!5!5!19&5!4!5!5!19");
  // 蓝/M, entered in row 2 (now 绿's), comes back into 蓝's row: brought back by a customer who
  // bought no kit, it is beyond every sale, as the kit line holds it.
  PostingDocument back = kit(doc_type::kCustomerReturn, "蓝", "2");
  back.party = "李四商行";
  back.party_code = "800002";
  ASSERT_TRUE(Post(back).ok);
  EXPECT_EQ(GoodsField("M001", "K401数量"), "0!1!0!0!1&5!4!5!5!19&5!5!5!5!20");
}

// A pending kit line's component names its cell by its colour and size, as a line does: the goods
// editor's head guard finds it, so that colour is kept while the kit line waits.
TEST_F(PostingTest, APendingKitComponentHoldsTheColourItNames) {
  PostingDocument d = KitSale("1", "1", ("M001*" + std::string(kMatrix) + "*1*20*蓝*M*2*2").c_str(),
                              "M001*M00122*衬衫*蓝*M*1*件*50*20****0.1***HM");
  ASSERT_EQ(tarvin::WriteDraftContent(Drafts(d.mode), "", d.number, tarvin::SerializeDocLines(d.lines)),
            tarvin::DraftWrite::kWritten);
  const auto held = [&](const char* colour) {
    return tarvin::FirstHeldCell(context, "M001",
                                 [colour](const tarvin::CellTitles& cell) { return cell.colour == colour; });
  };
  const std::optional<tarvin::HeldCell> blue = held("蓝");
  ASSERT_TRUE(blue.has_value());
  EXPECT_EQ(blue->cell, (tarvin::CellTitles{"蓝", "M"}));
  EXPECT_EQ(blue->phrase, "在未执行的单据“" + d.number + "”中");
  EXPECT_FALSE(held("绿").has_value());
}

// A warehouse is booked by its name (存货\<name>, 仓库名, and the other warehouse of a transfer):
// one renamed in the warehouse window after the document chose it would be booked under a name
// the books no longer hold. The document is refused, saying the new name, and nothing is written;
// chosen again, it posts under the new name.
TEST_F(PostingTest, AWarehouseRenamedAfterTheDocumentChoseItIsChosenAgain) {
  MakeYearTables();
  // The warehouse's holders, the books' 存货 details among them, as the program declares them.
  tarvin::RegisterGoodsKeyHolders(context.key_holders);
  tarvin::RegisterStockKeyHolders(context.key_holders);
  tarvin::RegisterAccountingKeyHolders(context.key_holders);
  tarvin::GoodsModule goods{context};
  goods.GoodsModuleEntry(99, 0);
  const tarvin::WarehouseChangeResult r = tarvin::RenameWarehouse(goods, "401", "总仓", "");
  ASSERT_EQ(r.outcome, tarvin::WarehouseOutcome::kRenamed) << rt::GbkToUtf8(r.refusal);
  ASSERT_EQ(tarvin::RenameWarehouse(goods, "402", "北库", "").outcome, tarvin::WarehouseOutcome::kRenamed);
  const struct {
    int type;
    std::string said;
  } cases[] = {
      {doc_type::kRetail, "仓库名称已改为“总仓”，请重新选择仓库后再结帐"},
      {doc_type::kTransfer, "仓库名称已改为“总仓”，请重新选择仓库后再结帐"},
      // An overflow books the warehouse of its party slot alone.
      {doc_type::kOverflow, "仓库名称已改为“北库”，请重新选择仓库后再结帐"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const PostingDocument d = Document(c.type);
    const std::vector<std::string> before = TableBytes();
    const PostingResult result = Post(d);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messages, (std::vector<tarvin::PostingMessage>{{c.said}}));
    EXPECT_EQ(TableBytes(), before);
  }
  // The transfer's receiving warehouse is a warehouse chosen too.
  PostingDocument transfer = Document(doc_type::kTransfer);
  transfer.warehouse = "总仓";
  EXPECT_EQ(Post(transfer).messages,
            (std::vector<tarvin::PostingMessage>{{"仓库名称已改为“北库”，请重新选择仓库后再结帐"}}));
  transfer.party = "北库";
  ASSERT_TRUE(Post(transfer).ok);
  PostingDocument overflow = Document(doc_type::kOverflow);
  overflow.party = "北库";
  ASSERT_TRUE(Post(overflow).ok);
  const std::vector<Voucher> lines = VoucherLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].detail, "北库");
  EXPECT_EQ(lines[1].detail, "总仓");
  EXPECT_EQ(lines[2].detail, "北库");
}

// Sums and differences of amounts carry binary noise in doubles (87.67 + 20.64 + 19.94 − 124.93 is
// 3.3199999999999932): what the goods record and the supplier keep is the cent.
TEST_F(PostingTest, StockValuesAndSupplierBalancesOfNoisySumsAreStoredAsTheirCent) {
  namespace c = tarvin::line_col;
  struct Case {
    std::string name, code;
    std::vector<std::pair<std::string, std::string>> bought;  // quantity, amount
    std::vector<std::pair<std::string, std::string>> returned;
    std::string quantity, amount, owed;  // owed: the supplier's balance, when checked
  };
  const Case cases[] = {
      // The piece sent back leaves at the stock's average, 128.25 ÷ 3 = 42.75.
      {"bought at 87.67, 20.64 and 19.94, one returned at 124.93",
       "N001",
       {{"1", "87.67"}, {"1", "20.64"}, {"1", "19.94"}},
       {{"1", "124.93"}},
       "2",
       "85.5",
       "3.32"},
      {"0.1 + 0.2", "N002", {{"0.1", "0.1"}, {"0.2", "0.2"}}, {}, "0.3", "0.3", "0.3"},
      // On a piece: a value left on no pieces is written off when goods come in.
      {"a stored value an older build left with noise", "N003", {{"1", "0.01"}}, {}, "2", "3.33", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    AddGoods({{"商品编号", k.code}, {"扩展方式", kPlain}});
    if (k.code == "N003") SetGoodsStock(k.code, "1", "3.31999999999999");
    SetSupplierBalance("0");
    const auto post = [&](int type, const std::pair<std::string, std::string>& bought) {
      PostingDocument d = Document(type);
      d.lines = {Line(k.code, 1)};
      d.lines[0][c::kQuantity] = d.lines[0][c::kBaseQuantity] = bought.first;
      d.lines[0][c::kAmount] = d.subtotal = bought.second;
      const double amount = rt::TextToNumber(bought.second);
      d.amounts = {amount, 0, amount, 0, 0, 0};
      ASSERT_TRUE(Post(d).ok);
    };
    for (const auto& line : k.bought) post(doc_type::kPurchase, line);
    for (const auto& line : k.returned) post(doc_type::kStockInReturn, line);
    EXPECT_EQ(GoodsField(k.code, "K401数量"), k.quantity);
    EXPECT_EQ(GoodsField(k.code, "合计数量"), k.quantity);
    EXPECT_EQ(GoodsField(k.code, "K401金额"), k.amount);
    EXPECT_EQ(GoodsField(k.code, "合计金额"), k.amount);
    if (!k.owed.empty()) EXPECT_EQ(PartyField(Suppliers(), "900001", "挂账金额"), k.owed);
  }
}

// A card of 100 used up by sales of 19.99, 10.1 and 69.91 holds 0, not 1.4e-14; credit of 0.1 and
// 0.2 is 0.3 in the record, not 0.30000000000000004.
TEST_F(PostingTest, ACardUsedUpByThreeSalesHoldsNothingAndCreditAddsToTheCent) {
  {
    rt::TableFile customers;
    ASSERT_TRUE(customers.Open(Customers(), ""));
    ASSERT_TRUE(customers.Find(rt::TableFilter().Equals("单位编号", rt::Value("800001"))));
    ASSERT_TRUE(customers.Write({{"储值金额", rt::Value(100.0)}, {"挂账金额", rt::Value(0.0)}}));
  }
  const std::pair<double, double> sales[] = {{19.99, 0.1}, {10.1, 0.2}, {69.91, 0}};  // card, credit
  for (const auto& [card, credit] : sales) {
    PostingDocument d = Document(doc_type::kRetail);
    d.amounts = {card + credit, 0, credit, card, 0, 0};
    d.subtotal = rt::NumberToText(card + credit);
    ASSERT_TRUE(Post(d).ok);
  }
  rt::TableFile customers;
  ASSERT_TRUE(customers.Open(Customers(), ""));
  ASSERT_TRUE(customers.Find(rt::TableFilter().Equals("单位编号", rt::Value("800001"))));
  EXPECT_EQ(customers.ReadNumber("储值金额"), 0.0);
  EXPECT_EQ(customers.ReadText("储值金额"), "0");
  EXPECT_EQ(customers.ReadNumber("挂账金额"), 0.3);
}

TEST_F(PostingTest, TheFirstPostingOfANewYearMakesTheYearTables) {
  PostingDocument d = Document(doc_type::kRetail);
  d.boxes = {"2026", "01", "01"};
  d.date = rt::DateTime::FromParts(2026, 1, 1);
  ASSERT_FALSE(rt::FileExists(YearHeaders(d.mode, "bjbf")));
  ASSERT_TRUE(Post(d).ok);
  EXPECT_EQ(Column(YearHeaders(d.mode, "bjbf"), "单据号"), std::vector<std::string>{d.number});
  EXPECT_EQ(Column(YearLines(d.mode, "bjbf"), "编号"), std::vector<std::string>{"A001"});
}

TEST_F(PostingTest, TheStoredHeaderKeepsTheSummaryAndSettlementTexts) {
  PostingDocument sale = Document(doc_type::kRetail);
  sale.amounts = {150, 140, 0, 0, 0, 10};
  sale.freight = "12.5";
  ASSERT_TRUE(Post(sale).ok);
  PostingDocument transfer = Document(doc_type::kTransfer);
  transfer.association = "赵六";
  ASSERT_TRUE(Post(transfer).ok);
  EXPECT_EQ(Column(YearHeaders(sale.mode), "结算"), std::vector<std::string>{"150$140$0$0$0$10"});
  EXPECT_EQ(Column(YearHeaders(sale.mode), "综合"),
            std::vector<std::string>{"王五$张三$备注$正式提示$13800000000$1$800001$401$ "});
  EXPECT_EQ(Column(YearHeaders(sale.mode), "运费"), std::vector<std::string>{"12.5"});
  EXPECT_EQ(Column(YearHeaders(transfer.mode), "结算"), std::vector<std::string>{"0$0$0$0$0$0"});
  EXPECT_EQ(Column(YearHeaders(transfer.mode), "综合"),
            std::vector<std::string>{"王五$张三$备注$正式提示$$1$$401$赵六"});
}

// 综合 joins its items with "$": an item holding it, the operator's name too, would shift every
// item after it, so the posting is refused with the item named, by what it is, and nothing is
// written.
TEST_F(PostingTest, AnItemHoldingTheSummarysSeparatorIsRefusedAndNothingIsWritten) {
  PostingDocument plain = Document(doc_type::kRetail);
  plain.posting_hint = "提示￥";
  const std::string summary = "王五$张三$备注$提示￥$13800000000$1$800001$401$ ";
  EXPECT_EQ(tarvin::DocSummaryText(plain).value_or("?"), summary);
  ASSERT_TRUE(Post(plain).ok);
  const std::pair<std::string PostingDocument::*, std::string> items[] = {
      {&PostingDocument::remark, "备注"},
      {&PostingDocument::maker, "制单人"},
      {&PostingDocument::association, "关联人"},
      {&PostingDocument::phone, "联系电话"},
      {&PostingDocument::posting_hint, "提示信息"}};
  for (const auto& [item, label] : items) {
    PostingDocument sale = Document(doc_type::kRetail);
    sale.*item = "急$件";
    std::string refusal;
    EXPECT_EQ(tarvin::DocSummaryText(sale, &refusal), std::nullopt);
    EXPECT_EQ(refusal, label + "“急$件”中不能有分隔符“$”，请修改");
    const tarvin::PostingResult result = Post(sale);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages.front().text, refusal);
    EXPECT_EQ(Column(YearHeaders(sale.mode), "综合"), std::vector<std::string>{summary});
  }
}

TEST_F(PostingTest, BackupsAreLeftWhereTheSystemKeepsThem) {
  ASSERT_TRUE(Post(Document(doc_type::kRetail)).ok);
  ASSERT_TRUE(Post(Document(doc_type::kPurchase)).ok);
  for (const std::string name :
       {"khk\\khsz.edb", "gyk\\gysz.edb", "dzk\\spzdz.edb", "dzk\\gjzdz.edb", "spk\\spck.edb", "hsk\\pz.edb",
        "xsk\\lszdt.edb", "xsk\\bjbespltt.edb", "xsk\\bjbespltw.edb"})
    EXPECT_TRUE(rt::FileExists(rt::JoinPath(folder.path(), "bak\\" + name))) << rt::GbkToUtf8(name);
}

}  // namespace
