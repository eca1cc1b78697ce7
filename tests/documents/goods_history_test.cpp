// A goods code the executed documents hold stays their item's: a deleted item leaves its code to
// its history, and no other item is given it, by the editor's 保存 or by a 修改 onto it. A sold
// item is not deleted: its pieces may come back, and the return finds it by that code.
#include "goods/goods_history.h"

#include <gtest/gtest.h>

#include "documents/drafts.h"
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
  static tarvin::GoodsEntry Plain(const std::string& code, const std::string& name) {
    return {.category = "服装", .code = code, .name = name, .flags = kPlain, .units = "件", .header = "&"};
  }
};

TEST_F(GoodsHistoryTest, ACodeItsDocumentsHoldIsNotGivenToAnotherItem) {
  // All ten pieces of C001 lost: the item holds no stock and goes; its loss keeps its code.
  PostingDocument loss = Document(tarvin::doc_type::kLoss);
  loss.lines = {Line("C001", 10)};
  loss.content = tarvin::SerializeDocLines(loss.lines);
  const tarvin::PostingResult posted = Post(loss);
  ASSERT_TRUE(posted.ok) << (posted.messages.empty() ? "" : rt::GbkToUtf8(posted.messages[0].text));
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
// the return finds the item by its code, which no new item may take: the delete is refused while a
// sale names it, as a line of its own or as a kit's component (one taken out of the kit since the
// sale among them), with the way forward; the return then posts, bringing the pieces back.
TEST_F(GoodsHistoryTest, ASoldItemIsKeptForTheReturnsOfItsSales) {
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
    std::string code;
    double pieces;  // in stock, all sold
    bool kit;
  } cases[] = {
      {"a line of its own", "C001", 10, false},
      // T001's composition in the goods table names nothing: B001 is out of the kit since the sale.
      {"a kit's component", "B001", 10, true},
  };
  const std::string refusal =
      "该商品已有销售，顾客退货时仍须按其编号入库，不能删除\n如不再销售，请在商品录入中勾选“停售”后修改";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PostingDocument sale = Document(tarvin::doc_type::kRetail);
    sale.lines = {c.kit ? kit_line(c.code, c.pieces) : Line(c.code, c.pieces)};
    sale.content = tarvin::SerializeDocLines(sale.lines);
    const tarvin::PostingResult sold = Post(sale);
    ASSERT_TRUE(sold.ok) << (sold.messages.empty() ? "" : rt::GbkToUtf8(sold.messages[0].text));
    EXPECT_EQ(GoodsField(c.code, "合计数量"), "0");
    {
      tarvin::GoodsModule goods{context};
      goods.GoodsModuleEntry(99, 0);
      const tarvin::GoodsWriteResult deleted = tarvin::DeleteGoodsItem(goods, c.code);
      EXPECT_EQ(deleted.outcome, GoodsWriteOutcome::kHeld);
      EXPECT_EQ(deleted.refusal, refusal) << rt::GbkToUtf8(deleted.refusal);
      goods.CloseAllTables();
    }
    EXPECT_EQ(GoodsField(c.code, "商品编号"), c.code) << "the sold item is deleted";
    // The customer brings one back: it comes in at its sale's cost.
    PostingDocument back = Document(tarvin::doc_type::kCustomerReturn);
    back.lines = {c.kit ? kit_line(c.code, 1) : Line(c.code, 1)};
    back.content = tarvin::SerializeDocLines(back.lines);
    const tarvin::PostingResult returned = Post(back);
    EXPECT_TRUE(returned.ok) << (returned.messages.empty() ? "" : rt::GbkToUtf8(returned.messages[0].text));
    EXPECT_EQ(GoodsField(c.code, "合计数量"), "1");
  }
}

}  // namespace
