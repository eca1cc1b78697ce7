#include "goods/goods_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvin;

TEST(GoodsTextsTest, ItemsOfPackedTexts) {
  const struct {
    const char* text;
    int n;
    const char* separator;
    const char* item;
  } cases[] = {
      {"红!黄&1!2", 1, "&", "红!黄"},
      {"红!黄&1!2", 2, "&", "1!2"},
      {"红!黄&1!2", 3, "&", ""},
      {"&", 1, "&", ""},
      {"&", 2, "&", ""},
      {"", 1, "!", ""},
      {"a!!c", 2, "!", ""},
      {"a!!c", 3, "!", "c"},
      {"a!b", 0, "!", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitTextItem(c.text, c.n, c.separator), c.item) << c.text << " " << c.n;
}

TEST(GoodsTextsTest, SplittingDropsOnlyATrailingEmptyPiece) {
  EXPECT_EQ(SplitPieces("a!b!", "!"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitPieces("a!b! ", "!"), (std::vector<std::string>{"a", "b", " "}));
  EXPECT_EQ(SplitPieces("!!", "!"), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(SplitPieces("", "!").empty());
}

TEST(GoodsTextsTest, JoinedArraysKeepALastEmptyItem) {
  EXPECT_EQ(JoinTextArray({"a", "b", ""}, "!"), "a!b! ");
  EXPECT_EQ(JoinTextArray({""}, "!"), "");
  EXPECT_EQ(JoinTextArray({}, "!"), "");
  EXPECT_EQ(JoinTextArray({"98", "180", "0"}, ","), "98,180,0");
  // Read back, the space keeps the empty item in its place.
  EXPECT_EQ(SplitPieces(JoinTextArray({"a", "b", ""}, "!"), "!").size(), 3u);
}

TEST(GoodsTextsTest, MidTextCountsBytes) {
  EXPECT_EQ(MidText("0|2|1|0", 3, 1), "2");
  EXPECT_EQ(MidText("服装", 3, 2), "装");
  EXPECT_EQ(MidText("0|2", 5, 1), "");
  EXPECT_EQ(MidText("abc", 2, 0), "");
}

TEST(GoodsTextsTest, BaseUnitIsTheFirstUnitOfFactorOne) {
  const struct {
    const char* units;
    const char* base;
  } cases[] = {
      {"件!1&箱!12", "件"},
      {"箱!12&件!1", "件"},
      {"件", "件"},
      {"箱!12&盒!6", ""},
      {"", ""},
      {"箱!12&件!1.00000001", "件"},
      // A factor of 0 reads as a name alone.
      {"箱!12&条!0&件!1", "条"},
  };
  for (const auto& c : cases) EXPECT_EQ(BaseUnitOf(c.units, "&", "!"), c.base) << c.units;
}

TEST(GoodsTextsTest, UnitNamesJoinWithSlashes) {
  EXPECT_EQ(JoinUnitNames("件!1&箱!12", "&", "!"), "件/箱");
  EXPECT_EQ(JoinUnitNames("件", "&", "!"), "件");
  EXPECT_EQ(JoinUnitNames("", "&", "!"), "");
}

TEST(GoodsTextsTest, QuickCodesFollowTheProgramsOneRule) {
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"服装", "fz"},
      {"安", "a"},
      {"嗯", "n"},
      {"中山装", "zsz"},
      {"XL衬衫", "xlcs"},
      {"Polo衫", "polos"},
      {"ab1", "ab1"},
      {"", ""},
      {"--", ""},
      // Read character by character, so an odd byte count loses nothing.
      {"服a", "fa"},
      {"T恤", "tx"},
      // Broken GBK: a stray lead byte gives nothing.
      {"\x81", ""},
      {"A\x81", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuickCodeOf(c.name), c.code) << c.name;
}

TEST(GoodsTextsTest, SeparatorsInUserTextAreFound) {
  EXPECT_EQ(SeparatorIn("红色", PackedTextKind::kMatrixCell), "");
  EXPECT_EQ(SeparatorIn("S!M", PackedTextKind::kMatrixCell), "!");
  EXPECT_EQ(SeparatorIn("黑&白", PackedTextKind::kMatrixCell), "&");
  EXPECT_EQ(SeparatorIn("说明※图片", PackedTextKind::kMatrixCell), "");
  EXPECT_EQ(SeparatorIn("说明※图片", PackedTextKind::kDetail), "※");
  // A separator byte inside a double-byte character (繼 ends in "^", 纜 in "|") is no separator.
  EXPECT_EQ(SeparatorIn("繼承款", {"^"}), "");
  EXPECT_EQ(SeparatorIn("纜", {"|"}), "");
  EXPECT_EQ(SeparatorIn("美|元", {"|"}), "|");
}

// A goods code and name go into every sold line and a kit's texts: each is refused, naming the
// field, when it holds a separator of any of them or is longer than its field, as the goods table
// declares where they go.
TEST(GoodsTextsTest, ACodeOrNameIsRefusedForTheSeparatorsOfWhereItGoes) {
  const struct {
    std::string code, name, fault;
  } cases[] = {
      {"A001", "衬衫", ""},
      {"T/01", "衬衫/长袖", ""},  // the statistics finder keeps code and name apart
      {"A*1", "衬衫", "商品编号“A*1”中不能有分隔符“*”，请修改"},
      // A plain item's code is its 总条码, a text of rows and cells.
      {"A&1", "衬衫", "商品编号“A&1”中不能有分隔符“&”，请修改"},
      {"A!1", "衬衫", "商品编号“A!1”中不能有分隔符“!”，请修改"},
      {"A001", "特价$衬衫", "商品名称“特价$衬衫”中不能有分隔符“$”，请修改"},
      {"A001", "特价￥衬衫", "商品名称“特价￥衬衫”中不能有分隔符“￥”，请修改"},
      {"A001", "西裤^长", "商品名称“西裤^长”中不能有分隔符“^”，请修改"},
      {"A001", "繼承款", ""},
      {std::string(21, '1'), "衬衫", "商品编号不能超过20个字节，请修改"},
      {"A001", std::string(41, 'a'), "商品名称不能超过40个字节，请修改"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GoodsCodeNameFault(c.code, c.name), c.fault) << c.code << " " << c.name;
}

}  // namespace
