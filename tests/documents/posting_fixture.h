#pragma once
// A shop's program folder ready for posting: the window fixture's customers, suppliers and
// warehouses, the two ledgers, the accounting unit's tables, and a goods table with three stock
// pairs holding a plain item (A001), a 3 × 4 colour × size item (M001) and the plain components of
// a kit (B001, C001). Document(type) builds what the document window would hand to posting for a
// document of that type: one line of 3 × A001 at cost 20 and price 50, its draft stored, the
// checkout's amounts paid in cash.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "core/reconciliation.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "documents/posting/stored_document.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "runtime/text/number_text.h"
#include "support/stored_goods.h"
#include "window_fixture.h"

namespace documents_test {

using tarvin::DocumentMode;
using tarvin::PostingDocument;

// One voucher line as posting wrote it.
struct Voucher {
  int number = 0;
  int line = 0;
  std::string account, detail, direction, summary;
  double debit = 0, credit = 0;
};

class PostingFixture : public WindowFixture {
 protected:
  PostingFixture() {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    tarvin::RegisterReconciliationTables(registry);
    tarvin::RegisterAccountingTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "", &error)) << error;
    std::vector<rt::FieldDesc> fields = tarvin::BuildGoodsFieldList();
    EXPECT_TRUE(tarvin::AddStockColumnPairs(fields, {"401", "402", "403"}));
    EXPECT_TRUE(tarvin::CreateGoodsTable(Goods(), "", fields));
    AddGoods({{"商品编号", "A001"},
              {"扩展方式", kPlain},
              {"K401数量", "10"},
              {"K401金额", "200"},
              {"K402数量", "1"},
              {"K402金额", "20"},
              {"合计数量", "11"},
              {"合计金额", "220"}});
    AddGoods({{"商品编号", "M001"},
              {"扩展方式", kMatrix},
              {"表头", "红!蓝!绿&1!2!3!4"},
              {"内容", "S!M!L!XL! &S!M!L!XL! &S!M!L!XL! &!!!! "},
              {"K401数量", "1!2!3!4!10&0!0!0!0!0&5!5!5!5!20&6!7!8!9!30"},
              {"K401金额", "300"},
              {"合计数量", "1!2!3!4!10&0!0!0!0!0&5!5!5!5!20&6!7!8!9!30"},
              {"合计金额", "300"}});
    AddGoods({{"商品编号", "B001"},
              {"扩展方式", kPlain},
              {"K401数量", "10"},
              {"K401金额", "100"},
              {"合计数量", "10"},
              {"合计金额", "100"}});
    AddGoods({{"商品编号", "C001"},
              {"扩展方式", kPlain},
              {"K401数量", "10"},
              {"K401金额", "50"},
              {"合计数量", "10"},
              {"合计金额", "50"}});
    AddGoods({{"商品编号", "T001"}, {"扩展方式", kKit}});
  }

  static constexpr const char* kPlain = "0|0|0|0|0|0|0|0";
  static constexpr const char* kMatrix = "2|0|0|0|0|0|0|0";
  static constexpr const char* kKit = "0|0|0|0|0|0|0|1";

  std::string Goods() const { return rt::JoinPath(context.goods_folder, "spkc.edb"); }
  std::string Vouchers() const { return rt::JoinPath(context.accounting_folder, "pz.edb"); }
  std::string Ledger(std::string_view name) const {
    return tarvin::ReconciliationLedgerPath(folder.path(), name);
  }
  std::string Area(DocumentMode mode) const {
    return mode == DocumentMode::kSales ? context.sales_folder : context.purchase_folder;
  }
  std::string YearHeaders(DocumentMode mode, const std::string& letters = "bjbe") const {
    return rt::JoinPath(Area(mode), letters + "spltt.edb");
  }
  std::string YearLines(DocumentMode mode, const std::string& letters = "bjbe") const {
    return rt::JoinPath(Area(mode), letters + "spltw.edb");
  }
  std::string Drafts(DocumentMode mode) const { return rt::JoinPath(Area(mode), "lszdt.edb"); }

  tarvin::PostingFolders Folders(DocumentMode mode) const {
    return {folder.path(),        context.customer_folder,   SupplierFolder(),
            context.goods_folder, context.accounting_folder, Area(mode)};
  }

  // A goods record with these fields as the goods windows store it: the goods editor's 保存, then
  // the stock sheet's of each warehouse named for its figures (StoreGoodsFields).
  void AddGoods(const testing_support::GoodsFieldTexts& fields) {
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    testing_support::StoreGoodsFields(goods, fields);
  }

  // The plain item's quantities in the first warehouses, typed into each one's stock sheet and
  // saved as its 保存 does (the amounts as they stand).
  void SetStockQuantities(const std::string& code, const std::vector<std::string>& quantities) {
    tarvin::GoodsModule goods(context);
    goods.GoodsModuleEntry(99, 0);
    for (std::size_t w = 0; w < quantities.size(); ++w)
      testing_support::SaveStockSheetCells(goods, code, static_cast<int>(w) + 1,
                                           {{tarvin::matrix_column::kQuantity, quantities[w]}});
  }

  static DocumentMode ModeOf(int type) {
    return type <= 4 ? DocumentMode::kSales : type <= 7 ? DocumentMode::kPurchase : DocumentMode::kStock;
  }

  // A line of `quantity` × `code` (basic unit) at cost 20 and price 50.
  static tarvin::DocLine Line(const std::string& code, double quantity = 3) {
    tarvin::DocLine line(tarvin::line_col::kCount);
    namespace c = tarvin::line_col;
    line[c::kArticleCode] = "HH-" + code;
    line[c::kGoodsCode] = code;
    line[c::kName] = "衬衫";
    line[c::kColour] = "白";
    line[c::kSize] = "L";
    line[c::kQuantity] = rt::NumberToText(quantity);
    line[c::kDiscount] = "1";
    line[c::kAmount] = rt::NumberToText(50 * quantity);
    line[c::kProfit] = rt::NumberToText(30 * quantity);
    line[c::kCategory] = "服装";
    line[c::kFlags] = kPlain;
    line[c::kActualCode] = code;
    line[c::kRow] = "1";
    line[c::kColumn] = "1";
    line[c::kBaseQuantity] = rt::NumberToText(quantity);
    line[c::kBaseUnit] = "件";
    line[c::kBasePrice] = "50";
    line[c::kBaseCost] = "20";
    line[c::kRate] = "0.1";
    line[c::kCommission] = rt::NumberToText(5 * quantity);
    return line;
  }

  // A document of the type as the window hands it over, its draft stored in the area.
  PostingDocument Document(int type, const std::string& number = "") {
    PostingDocument d;
    d.type = type;
    d.mode = ModeOf(type);
    d.boxes = {"2025", "03", "01"};
    d.date = March(1);
    d.number =
        number.empty() ? "DOC" + std::to_string(type) + "-" + std::to_string(++documents_made_) : number;
    d.editing = d.number;
    d.staff = "王五";
    d.warehouse = "主仓库";
    d.warehouse_code = "401";
    d.maker = "张三";
    d.hint = "对账提示";
    d.posting_hint = "正式提示";
    d.remark = "备注";
    d.discount = "1";
    if (d.mode == DocumentMode::kSales) {
      d.party = "张三服饰";
      d.party_code = "800001";
      d.phone = "13800000000";
      d.region = "南区";
    } else if (tarvin::HasPartySteps(type)) {
      d.party = "甲厂";
      d.party_code = "900001";
    } else if (type == tarvin::doc_type::kTransfer || type == tarvin::doc_type::kOverflow) {
      d.party = "二号仓";
      d.counterpart_code = "402";
    }
    d.lines = {Line("A001")};
    d.subtotal = "150";
    d.profit = "90";
    d.commission = "15";
    d.stock_cost = "60";
    d.content = tarvin::SerializeDocLines(d.lines);
    if (tarvin::HasPartySteps(type)) d.amounts = {150, 150, 0, 0, 0, 0};
    EXPECT_TRUE(tarvin::AddDraftRecord(Drafts(d.mode), "", d.number, Draft(d.date, d.party)));
    return d;
  }

  // The document's header on the open window as a user fills it for 1 March: number, party,
  // warehouse, the party's code in 查询表 and the number being edited.
  void ShowHeader(tarvin::DocumentWindow& w, const PostingDocument& d) {
    w.SetHeaderCell(0, 5, March(1).ToDateText());
    w.ResetDocumentWindow();
    w.SetHeaderCell(0, 3, d.number);
    w.SetHeaderCell(1, 1, d.party);
    w.SetHeaderCell(2, 1, d.warehouse);
    w.SetQueryCell(0, 1, d.party_code);
    w.正在编辑单据框.SetText(d.number);
  }

  // A customer return's amounts as checkout hands them over: what posting gives back as points
  // (ReturnPointsBack) in the points box, out of the cash and then the credit, as its default split
  // leaves them.
  void ShowReturnedPoints(PostingDocument& d) {
    tarvin::CheckoutAmounts& a = d.amounts;
    const double points = tarvin::Cents(
        std::min(tarvin::ReturnPointsBack(d, Folders(d.mode), ""), a.points + a.cash + a.credit));
    const double more = tarvin::Cents(points - a.points);
    const double from_cash = std::min(more, a.cash);
    a.points = points;
    a.cash = tarvin::Cents(a.cash - from_cash);
    a.credit = tarvin::Cents(a.credit - (more - from_cash));
  }

  tarvin::PostingResult Post(const PostingDocument& d, const tarvin::PostingProbe& probe = {}) {
    return tarvin::PostDocumentTables(d, Folders(d.mode), "", "操作员", probe);
  }

  // A retail sale of two lines with credit and card, a purchase on account with a deposit, or a
  // transfer: the documents the fault and kill tests post.
  PostingDocument Sample(int type) {
    PostingDocument d = Document(type);
    if (type == tarvin::doc_type::kRetail) {
      d.lines.push_back(Line("B001", 2));
      d.amounts = {150, 100, 30, 20, 0, 0};
    }
    if (type == tarvin::doc_type::kPurchase) {
      d.deposit = "20";
      d.amounts = {150, 0, 130, 0, 0, 0};
    }
    return d;
  }

  // A field of the goods record with that number.
  std::string GoodsField(const std::string& code, const std::string& field) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(Goods(), ""));
    EXPECT_TRUE(table.Find(rt::TableFilter().Equals("商品编号", rt::Value(code))));
    return table.ReadText(field);
  }
  // A field of the record with that 单位编号 in khsz.edb or gysz.edb.
  std::string PartyField(const std::string& table_path, const std::string& code, const std::string& field) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(table_path, ""));
    EXPECT_TRUE(table.Find(rt::TableFilter().Equals("单位编号", rt::Value(code))));
    return table.ReadText(field);
  }

  std::vector<Voucher> VoucherLines() {
    std::vector<Voucher> lines;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(Vouchers(), ""));
    for (bool more = table.First(); more; more = table.Next())
      lines.push_back({static_cast<int>(table.ReadInt("号")), static_cast<int>(table.ReadInt("行次")),
                       table.ReadText("总账科目"), table.ReadText("明细科目"), table.ReadText("方向"),
                       table.ReadText("摘要"), table.ReadNumber("借方金额"), table.ReadNumber("贷方金额")});
    return lines;
  }
  // Σ debit − Σ credit of each voucher number.
  std::map<int, double> Imbalances() {
    std::map<int, double> sums;
    for (const Voucher& v : VoucherLines()) sums[v.number] += v.debit - v.credit;
    return sums;
  }

  // Every table a posting of either area may write, for before/after comparisons.
  std::vector<std::string> PostingTables() const {
    return {Customers(),
            Suppliers(),
            Ledger("spdzd"),
            Ledger("gjdzd"),
            Goods(),
            Vouchers(),
            Drafts(DocumentMode::kSales),
            Drafts(DocumentMode::kPurchase),
            YearHeaders(DocumentMode::kSales),
            YearLines(DocumentMode::kSales),
            YearHeaders(DocumentMode::kPurchase),
            YearLines(DocumentMode::kPurchase)};
  }
  // The bytes of those tables (absent ones as empty texts).
  std::vector<std::string> TableBytes() const {
    std::vector<std::string> bytes;
    for (const std::string& path : PostingTables()) rt::ReadFileBytes(path, bytes.emplace_back());
    return bytes;
  }
  // Every record's texts of those tables, opening each (which plays back a killed write's journal).
  std::vector<std::string> TableContents() const {
    std::vector<std::string> contents;
    for (const std::string& path : PostingTables()) {
      std::string& text = contents.emplace_back();
      rt::TableFile table;
      if (!table.Open(path, "")) continue;
      for (bool more = table.First(); more; more = table.Next()) {
        for (int f = 1; f <= table.FieldCount(); ++f) text += table.ReadText(f) + "|";
        text += "\n";
      }
    }
    return contents;
  }

  // The year tables of both areas exist, so the before/after pictures compare like with like.
  void MakeYearTables() {
    for (DocumentMode mode : {DocumentMode::kSales, DocumentMode::kPurchase})
      ASSERT_TRUE(tarvin::EnsureYearDocumentTables(Area(mode), "bjbe", ""));
  }

 private:
  int documents_made_ = 0;
};

}  // namespace documents_test
