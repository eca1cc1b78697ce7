/*
 * Checks the rules for the texts and field lists that make up a goods record, without opening a
 * table. The field list starts with fixed fields and grows by a quantity and amount pair for each
 * warehouse, so a warehouse's place in the list decides where its fields stand. The other tests
 * cover the packed texts kept in single fields: extension flags, units and matrix headers. They
 * parse and format these texts and pin down what happens to short, blank or incomplete ones.
 */
#include "goods/goods_record.h"

#include <gtest/gtest.h>

namespace {

using namespace tarvin;

// Keeps the order of the fields, because the tests compare positions as well as names.
std::vector<std::string> Names(const std::vector<rt::FieldDesc>& fields) {
  std::vector<std::string> names;
  for (const auto& field : fields) names.push_back(field.name);
  return names;
}

TEST(GoodsRecordTest, TheFieldListHoldsTheSeventeenFieldsThenTheDefaultWarehousesPair) {
  const std::vector<rt::FieldDesc> fields = BuildGoodsFieldList();
  EXPECT_EQ(Names(fields),
            (std::vector<std::string>{"分类", "提成比例", "商品编号", "商品名称", "助记码", "库存上限",
                                      "库存下限", "扩展方式", "综合", "合计数量", "合计金额", "价格",
                                      "总条码", "图片", "单位", "表头", "内容", "K401数量", "K401金额"}));
  // Indexes count from 0 here: 2 is 商品编号, 8 is 综合, 16 is 内容, and 18 is the amount of the default
  // warehouse.
  EXPECT_EQ(fields[2].type, rt::FieldType::Text);
  EXPECT_EQ(fields[2].length, 20);
  EXPECT_EQ(fields[3].length, 40);
  EXPECT_EQ(fields[4].length, 10);
  EXPECT_EQ(fields[5].type, rt::FieldType::Integer);
  EXPECT_EQ(fields[8].type, rt::FieldType::Bytes);
  EXPECT_EQ(fields[16].type, rt::FieldType::Memo);
  EXPECT_EQ(fields[18].type, rt::FieldType::Memo);
}

// The list already holds the pair of 401, so naming 401 first adds nothing for it. The other pairs
// keep the order given, 403 before 402, and are not sorted by code.
TEST(GoodsRecordTest, PairsFollowTheWarehousesAfterTheFirst) {
  std::vector<rt::FieldDesc> fields = BuildGoodsFieldList();
  ASSERT_TRUE(AddStockColumnPairs(fields, {"401", "403", "402"}));
  const std::vector<std::string> names = Names(fields);
  EXPECT_EQ(
      std::vector<std::string>(names.begin() + 17, names.end()),
      (std::vector<std::string>{"K401数量", "K401金额", "K403数量", "K403金额", "K402数量", "K402金额"}));
  // Each pair stands where its warehouse's place says.
  const std::vector<std::string> codes = {"401", "403", "402"};
  for (int i = 1; i <= 3; ++i) {
    // Places and positions count from 1, so names are read at the position less one. Place 1 gives
    // positions 18 and 19, place 3 gives 22 and 23.
    const std::optional<StockColumnPair> pair = StockColumnPairOf(codes[i - 1], i);
    ASSERT_TRUE(pair);
    EXPECT_EQ(names[pair->quantity_position - 1], pair->quantity);
    EXPECT_EQ(names[pair->amount_position - 1], pair->amount);
  }
}

TEST(GoodsRecordTest, PairsAreRefusedWhenTheyCouldNotMatchTheWarehouses) {
  const std::vector<std::vector<std::string>> refused = {
      {"402", "401"},         // the default warehouse is not first
      {"401", "40a"},         // not a code
      {"401", "500"},         // out of range
      {"401", "402", "402"},  // a pair twice
      {"401", "K1数量"},
  };
  // A refusal must leave the list at its 19 fields. For 401, 402, 402 this means that even the
  // first, valid 402 pair is not left behind.
  for (const auto& codes : refused) {
    std::vector<rt::FieldDesc> fields = BuildGoodsFieldList();
    EXPECT_FALSE(AddStockColumnPairs(fields, codes)) << codes[1];
    EXPECT_EQ(fields.size(), 19u);
  }
  std::vector<rt::FieldDesc> fields = BuildGoodsFieldList();
  EXPECT_TRUE(AddStockColumnPairs(fields, {}));
  EXPECT_EQ(fields.size(), 19u);
}

TEST(GoodsRecordTest, WarehouseCodesAreWholeNumbersFrom401To499) {
  const struct {
    const char* text;
    std::optional<int> code;
  } cases[] = {
      {"401", 401},          {" 499 ", 499},          {"400", std::nullopt},
      {"500", std::nullopt}, {"401.5", std::nullopt}, {"", std::nullopt},
      {"4O1", std::nullopt}, {"-401", std::nullopt},  {"0401", std::nullopt},
  };
  // Spaces around a code are dropped, but a leading zero, a fraction, a sign or the letter O in
  // place of the digit refuses it.
  for (const auto& c : cases) EXPECT_EQ(WarehouseCodeOf(c.text), c.code) << c.text;
  // Place 2 comes after 17 fixed fields and one pair, so its quantity is at 17 + 2 + 1 = 20.
  EXPECT_EQ(StockColumnPairOf("402", 2), (StockColumnPair{"K402数量", "K402金额", 20, 21}));
  EXPECT_FALSE(StockColumnPairOf("402", 0));
  EXPECT_FALSE(StockColumnPairOf("数量", 1));
}

TEST(GoodsRecordTest, ExtensionFlagsReadAndWriteTheirCharacters) {
  const ExtensionFlags plain;
  EXPECT_EQ(plain.Text(), "0|0|0|0|0|0|0|0");
  EXPECT_FALSE(plain.IsMatrix());

  ExtensionFlags flags = ExtensionFlags::Parse("2|1|0|1|0|1|0|0");
  EXPECT_TRUE(flags.IsMatrix());
  EXPECT_TRUE(flags.AmountsPerCell());
  EXPECT_FALSE(flags.PricesPerCell());
  EXPECT_TRUE(flags.CodesPerCell());
  EXPECT_TRUE(flags.SeveralUnits());
  EXPECT_FALSE(flags.IsKit());
  // Flags are numbered from 1, so 8 is the last character.
  flags.SetFlag(8, '1');
  EXPECT_EQ(flags.Text(), "2|1|0|1|0|1|0|1");

  // Flag 1 "1" is a matrix goods item too; only "1" sets flags 2 to 8.
  EXPECT_TRUE(ExtensionFlags::Parse("1|0|0|0|0|0|0|0").IsMatrix());
  EXPECT_FALSE(ExtensionFlags::Parse("0|2|2|2|2|2|2|2").AmountsPerCell());
  // A short text leaves the missing flags unset.
  const ExtensionFlags short_text = ExtensionFlags::Parse("0|1");
  // A missing flag reads as a zero character, not as '0', but it is written as '0', so the text
  // always has eight flags.
  EXPECT_EQ(short_text.Flag(3), '\0');
  EXPECT_EQ(short_text.Text(), "0|1|0|0|0|0|0|0");
  EXPECT_EQ(ExtensionFlags::Parse(plain.Text()), plain);
}

// A single unit is written as its name alone, so its factor "1" reads back as an empty text. With
// several units, an item lacking its name or its factor is dropped.
TEST(GoodsRecordTest, UnitsTextsHoldANameAloneOrNameFactorItems) {
  EXPECT_EQ(ParseUnitsText("件!1&箱!12"), (std::vector<UnitOfMeasure>{{"件", "1"}, {"箱", "12"}}));
  EXPECT_EQ(ParseUnitsText("件"), (std::vector<UnitOfMeasure>{{"件", ""}}));
  EXPECT_EQ(FormatUnitsText({{"件", "1"}}), "件");
  EXPECT_EQ(FormatUnitsText({{"件", "1"}, {"箱", "12"}}), "件!1&箱!12");
  EXPECT_EQ(FormatUnitsText({{"件", "1"}, {"", "6"}, {"箱", ""}, {"包", "10"}}), "件!1&包!10");
  EXPECT_EQ(FormatUnitsText({}), "");
}

// Row items stand before the "&" and column positions after it, with "!" between entries. Without
// row items the text is a bare "&", even for three columns, and with them at least one column is
// written. A blank item becomes a space to hold its place.
TEST(GoodsRecordTest, MatrixHeadersCountRowItemsAndColumnPositions) {
  const MatrixHeader header = ParseMatrixHeader("红!黄&1!2");
  EXPECT_EQ(header.row_items, (std::vector<std::string>{"红", "黄"}));
  EXPECT_EQ(header.ColumnCount(), 2);
  EXPECT_EQ(ParseMatrixHeader("&").RowCount(), 0);
  EXPECT_EQ(ParseMatrixHeader("&").ColumnCount(), 0);
  EXPECT_EQ(ParseMatrixHeader("").ColumnCount(), 0);
  EXPECT_EQ(FormatMatrixHeader({"红", "黄"}, 2), "红!黄&1!2");
  EXPECT_EQ(FormatMatrixHeader({"红"}, 0), "红&1");
  EXPECT_EQ(FormatMatrixHeader({}, 3), "&");
  EXPECT_EQ(FormatMatrixHeader({"红", ""}, 1), "红! &1");
}

}  // namespace
