// A goods code the executed documents hold stays their item's: a deleted item leaves its code to
// its history, and no other item is given it, by the editor's 保存 or by a 修改 onto it. A sold
// item is neither deleted nor given a new code: its pieces may come back, and the return finds it
// by the code its sale was posted with.
#include "goods/goods_history.h"

#include <gtest/gtest.h>

#include "documents/drafts.h"
#include "goods/category_refile.h"
#include "goods/goods_changes.h"
#include "goods/goods_lookup.h"
#include "goods/goods_tables.h"
#include "posting_fixture.h"
#include "runtime/text/gbk.h"
#include "stock/warehouse_changes.h"

namespace {

using documents_test::PostingFixture;
using tarvin::GoodsWriteOutcome;
using tarvin::PostingDocument;

class GoodsHistoryTest : public PostingFixture {
 protected:
  GoodsHistoryTest() {
    MakeYearTables();
    tarvin::RegisterGoodsKeyHolders(context.key_holders);
    tarvin::RegisterStockKeyHolders(context.key_holders);
    tarvin::RegisterDocumentKeyHolders(context.key_holders);
  }
  // Posts a document of the type with the lines, as the document window hands it over.
  testing::AssertionResult PostLines(int type, std::vector<tarvin::DocLine> lines) {
    PostingDocument document = Document(type);
    document.lines = std::move(lines);
    document.content = tarvin::SerializeDocLines(document.lines);
    const tarvin::PostingResult posted = Post(document);
    if (posted.ok) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << (posted.messages.empty() ? "" : rt::GbkToUtf8(posted.messages[0].text));
  }
  static tarvin::GoodsEntry Plain(const std::string& code, const std::string& name) {
    return {.category = "服装", .code = code, .name = name, .flags = kPlain, .units = "件", .header = "&"};
  }
};

TEST_F(GoodsHistoryTest, ACodeItsDocumentsHoldIsNotGivenToAnotherItem) {
  // All ten pieces of C001 lost: the item holds no stock and goes; its loss keeps its code.
  ASSERT_TRUE(PostLines(tarvin::doc_type::kLoss, {Line("C001", 10)}));
  tarvin::GoodsModule goods{context};
  goods.GoodsModuleEntry(99, 0);
  const tarvin::GoodsWriteResult deleted = tarvin::DeleteGoodsItem(goods, "C001");
  ASSERT_EQ(deleted.outcome, GoodsWriteOutcome::kDone) << rt::GbkToUtf8(deleted.refusal);

  const std::string refusal = "编号“C001”已用于历史单据，不能给其他商品使用\n请另取一个编号";
  // A new item under the code.
  const tarvin::GoodsWriteResult added = tarvin::AddGoodsItem(goods, Plain("C001", "新袜"), {.plain = true});
  EXPECT_EQ(added.outcome, GoodsWriteOutcome::kDuplicate);
  EXPECT_EQ(added.refusal, refusal) << rt::GbkToUtf8(added.refusal);
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(tarvin::FindGoodsByCode(*table, "C001"), 0) << "the new item is stored under the sold one's code";
  // Another item renamed onto it.
  ASSERT_NE(tarvin::FindGoodsByCode(*table, "B001"), 0);
  const tarvin::GoodsEntry stored = tarvin::ReadGoodsEntry(*table);
  tarvin::GoodsEntry renamed = stored;
  renamed.code = "C001";
  const tarvin::GoodsWriteResult rewritten =
      tarvin::RewriteGoodsItem(goods, "B001", stored, renamed, {.plain = true});
  EXPECT_EQ(rewritten.outcome, GoodsWriteOutcome::kHeld);
  EXPECT_EQ(rewritten.refusal, refusal) << rt::GbkToUtf8(rewritten.refusal);
  EXPECT_EQ(GoodsField("B001", "商品编号"), "B001");

  // The way forward: another code is taken.
  EXPECT_EQ(tarvin::AddGoodsItem(goods, Plain("C002", "新袜"), {.plain = true}).outcome,
            GoodsWriteOutcome::kDone);
  const auto in_history = [&](std::string_view code) {
    return tarvin::GoodsCodeInHistory(context, code).held;
  };
  EXPECT_EQ(tarvin::FreeGoodsCode(*table, "C001", 1, in_history), "")
      << "automatic numbering offers the sold code";
  EXPECT_EQ(tarvin::FreeGoodsCode(*table, "C003", 1, in_history), "C003");
}

// A sold item's pieces may come back at any time, matched to its sale or beyond every sale, and
// the return finds the item by the code its sale was posted with, which no new item may take: the
// delete and a new code are refused while a sale names it, as a line of its own, as a kit's
// component (one taken out of the kit since the sale among them) or as the kit itself (whose stored
// lines name only its components), each with its way forward; the return then posts, bringing the
// pieces back.
TEST_F(GoodsHistoryTest, ASoldItemIsKeptUnderItsCodeForTheReturnsOfItsSales) {
  // `kits` of T001 as line entry fills them: each 1 × `code` at cost 10, price 50.
  const auto kit_line = [](const std::string& code, double kits) {
    tarvin::DocLine line = Line("T001", kits);
    line[tarvin::line_col::kFlags] = kKit;
    line[tarvin::line_col::kBaseCost] = "10";
    line[tarvin::line_col::kProfit] = rt::NumberToText(40 * kits);
    line[tarvin::line_col::kStockAmount] = code + "*" + kPlain + "*1*10***1*1";
    line[tarvin::line_col::kTotalAmount] = code + "*" + code + "*配件*白*L*1*件*50*10****0.1***" + code;
    return line;
  };
  const struct {
    const char* what;
    std::string sold;  // the goods whose pieces the sale takes out: 10 of warehouse 401
    std::string item;  // the item deleted and given a new code
    bool kit;
    const char* left;  // pieces of `sold` left after the sale
    const char* back;  // and after one comes back
  } cases[] = {
      {"a line of its own", "C001", "C001", false, "0", "1"},
      // T001's composition in the goods table names nothing: B001 is out of the kit since the sale.
      {"a kit's component", "B001", "B001", true, "0", "1"},
      {"the kit itself", "A001", "T001", true, "1", "2"},
  };
  const std::string deleting =
      "该商品已有销售，顾客退货时仍须按其编号入库，不能删除\n如不再销售，请在商品录入中勾选“停售”后修改";
  const std::string recoding =
      "该商品已有销售，顾客退货时仍须按其编号入库，不能修改编号\n如需新编号，请新增一个商品，并在本商品勾选“"
      "停售”后修改";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(PostLines(tarvin::doc_type::kRetail, {c.kit ? kit_line(c.sold, 10) : Line(c.sold, 10)}));
    EXPECT_EQ(GoodsField(c.sold, "合计数量"), c.left);
    EXPECT_TRUE(tarvin::GoodsCodeInHistory(context, c.item).held) << "no new item is kept from the code";
    {
      tarvin::GoodsModule goods{context};
      goods.GoodsModuleEntry(99, 0);
      const tarvin::GoodsWriteResult deleted = tarvin::DeleteGoodsItem(goods, c.item);
      EXPECT_EQ(deleted.outcome, GoodsWriteOutcome::kHeld);
      EXPECT_EQ(deleted.refusal, deleting) << rt::GbkToUtf8(deleted.refusal);
      rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
      ASSERT_NE(table, nullptr);
      ASSERT_NE(tarvin::FindGoodsByCode(*table, c.item), 0);
      const tarvin::GoodsEntry stored = tarvin::ReadGoodsEntry(*table);
      tarvin::GoodsEntry recoded = stored;
      recoded.code = "X" + c.item;
      const tarvin::GoodsWriteResult rewritten = tarvin::RewriteGoodsItem(
          goods, c.item, stored, recoded, {.kit = c.item == "T001", .plain = c.item != "T001"});
      EXPECT_EQ(rewritten.outcome, GoodsWriteOutcome::kHeld);
      EXPECT_EQ(rewritten.refusal, recoding) << rt::GbkToUtf8(rewritten.refusal);
      goods.CloseAllTables();
    }
    EXPECT_EQ(GoodsField(c.item, "商品编号"), c.item) << "the sold item is deleted or given a new code";
    // The customer brings one back: it comes in at its sale's cost.
    EXPECT_TRUE(
        PostLines(tarvin::doc_type::kCustomerReturn, {c.kit ? kit_line(c.sold, 1) : Line(c.sold, 1)}));
    EXPECT_EQ(GoodsField(c.sold, "合计数量"), c.back);
  }
}

// The category editor's delete of a top-level category takes its goods along: one of them sold is
// kept for the returns of its sale as its own delete keeps it, and the delete, refused naming the
// item with the way forward, deletes nothing, the other goods of the category included. The
// customer's return of a piece then posts on the item.
TEST_F(GoodsHistoryTest, ACategoryDeleteKeepsEveryGoodsOfItWhenOneWasSold) {
  // One piece each of S001 and S003 in stock; S002, never bought, in 鞋's sub-category.
  for (const auto& [code, category] : {std::pair{"S001", "鞋"}, std::pair{"S003", "帽"}})
    AddGoods({{"分类", category},
              {"商品编号", code},
              {"扩展方式", kPlain},
              {"K401数量", "1"},
              {"K401金额", "20"},
              {"合计数量", "1"},
              {"合计金额", "20"}});
  AddGoods({{"分类", "鞋\\童鞋"}, {"商品编号", "S002"}, {"扩展方式", kPlain}});
  ASSERT_TRUE(PostLines(tarvin::doc_type::kRetail, {Line("S001", 1)}));
  ASSERT_TRUE(PostLines(tarvin::doc_type::kRetail, {Line("S003", 1)}));
  ASSERT_EQ(GoodsField("S001", "合计数量"), "0");
  tarvin::GoodsModule goods{context};
  goods.GoodsModuleEntry(99, 0);
  const tarvin::CategoryWriteResult shoes = tarvin::DeleteGoodsOfCategory(goods, "鞋");
  EXPECT_FALSE(shoes.done);
  EXPECT_EQ(
      shoes.table_error,
      "商品“S001”已有销售，顾客退货时仍须按其编号入库，不能随分类删除\n请先用“调整分类”将其移到其他分类，"
      "再删除本分类；如不再销售，请在商品录入中勾选“停售”")
      << rt::GbkToUtf8(shoes.table_error);
  goods.CloseAllTables();
  EXPECT_EQ(GoodsField("S001", "商品编号"), "S001");
  EXPECT_EQ(GoodsField("S002", "商品编号"), "S002") << "a refused delete deletes nothing";
  // The way forward: the sold item moved to another category (调整分类), the category goes.
  ASSERT_TRUE(tarvin::RepairGoodsCategory(goods, {"S001"}, "帽").done);
  const tarvin::CategoryWriteResult moved_away = tarvin::DeleteGoodsOfCategory(goods, "鞋");
  EXPECT_TRUE(moved_away.done) << rt::GbkToUtf8(moved_away.table_error);
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(tarvin::FindGoodsByCode(*table, "S002"), 0) << "the category's unsold goods go with it";
  goods.CloseAllTables();
  EXPECT_EQ(GoodsField("S001", "分类"), "帽");
  // The customer brings one back: it comes in on the item.
  EXPECT_TRUE(PostLines(tarvin::doc_type::kCustomerReturn, {Line("S001", 1)}));
  EXPECT_EQ(GoodsField("S001", "合计数量"), "1");
}

// An item never sold takes a new code, its other documents keeping the old one.
TEST_F(GoodsHistoryTest, AnItemNeverSoldTakesANewCode) {
  ASSERT_TRUE(PostLines(tarvin::doc_type::kLoss, {Line("C001", 1)}));
  tarvin::GoodsModule goods{context};
  goods.GoodsModuleEntry(99, 0);
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(tarvin::FindGoodsByCode(*table, "C001"), 0);
  const tarvin::GoodsEntry stored = tarvin::ReadGoodsEntry(*table);
  tarvin::GoodsEntry recoded = stored;
  recoded.code = "C009";
  const tarvin::GoodsWriteResult rewritten =
      tarvin::RewriteGoodsItem(goods, "C001", stored, recoded, {.plain = true});
  EXPECT_EQ(rewritten.outcome, GoodsWriteOutcome::kDone) << rt::GbkToUtf8(rewritten.refusal);
  goods.CloseAllTables();
  EXPECT_EQ(GoodsField("C009", "商品编号"), "C009");
}

}  // namespace
