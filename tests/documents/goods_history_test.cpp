// A goods code the executed documents hold stays their item's: a deleted item leaves its code to
// its history, and no other item is given it, by the editor's 保存 or by a 修改 onto it.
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

TEST_F(GoodsHistoryTest, ACodeItsSalesHoldIsNotGivenToAnotherItem) {
  // All ten pieces of C001 sold: the item holds no stock and goes; its sale keeps its code.
  PostingDocument sale = Document(tarvin::doc_type::kRetail);
  sale.lines = {Line("C001", 10)};
  sale.content = tarvin::SerializeDocLines(sale.lines);
  const tarvin::PostingResult posted = Post(sale);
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

}  // namespace
