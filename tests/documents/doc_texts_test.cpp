/*
 * Checks the text forms in which a document's lines, its header and the commission rates are held.
 * Lines are joined by "$" and their cells by "￥", so a cell is found again only by its position,
 * and the tests write a text, read it back and compare. The line grid goes through the same
 * content text, with its title row left out. Header items are joined by "$" in the same way, and
 * the commission test picks one rate from a list by region.
 */
#include "documents/doc_texts.h"

#include <gtest/gtest.h>

#include "runtime/grid/grid.h"
#include "runtime/text/text.h"

namespace {

using tarvin::DocHeader;
using tarvin::DocLine;
namespace col = tarvin::line_col;

DocLine Line(std::initializer_list<std::pair<int, std::string>> cells) {
  // Starts from kCount empty cells, so a test names only the cells it cares about and the line
  // still has its full width.
  DocLine line(col::kCount);
  for (const auto& [c, text] : cells) line[static_cast<std::size_t>(c)] = text;
  return line;
}

TEST(DocTextsTest, ContentTextKeepsEveryCellInItsPlace) {
  const DocLine first = Line({{col::kGoodsCode, "SP001"}, {col::kName, "衬衫"}, {col::kCellDetail, "详"}});
  const DocLine second = Line({{col::kGoodsCode, "SP002"}, {col::kQuantity, "3"}});
  const std::string text = tarvin::SerializeDocLines({first, second});
  // Two pieces for two lines: "$" stands between lines and does not follow the last one.
  EXPECT_EQ(rt::Split(text, "$").size(), 2u);
  EXPECT_FALSE(rt::EndsWith(text, "$"));
  EXPECT_TRUE(rt::EndsWith(text, "￥ ")) << "an empty last cell keeps its place with a space";

  const std::vector<DocLine> lines = tarvin::ParseDocContent(text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], first);
  DocLine expected = second;
  // The space written for an empty last cell is not taken off on reading, so it comes back as part
  // of the cell.
  expected[col::kCellDetail] = std::string(" ");
  EXPECT_EQ(lines[1], expected);

  EXPECT_EQ(tarvin::SerializeDocLines(std::vector<DocLine>{}), "");
  EXPECT_TRUE(tarvin::ParseDocContent("").empty());
  EXPECT_EQ(tarvin::SerializeDocLines({DocLine{"甲"}, DocLine{""}}), "甲$ ")
      << "a text that would end in its separator gets a space";
}

TEST(DocTextsTest, SeparatorBytesInsideCharactersSplitNothing) {
  // 埃ぁ holds A3 A4 (the bytes of ￥) across its two characters; 奮, 東 and 乗 end in the bytes
  // of "^", "|" and "\".
  const DocLine line = Line({{col::kName, "埃ぁ"}, {col::kColour, "奮東乗"}, {col::kCellDetail, "埃"}});
  // The line is stored twice so that the second copy also shows the cut between lines fell in the
  // right place.
  const std::vector<DocLine> back = tarvin::ParseDocContent(tarvin::SerializeDocLines({line, line}));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1], line);
  EXPECT_EQ(rt::Split("奮^東", "^"), (std::vector<std::string>{"奮", "東"}));
  EXPECT_EQ(rt::Split("乗|x", "|").size(), 2u);
}

TEST(DocTextsTest, SeparatorsTypedIntoCellsAndHeaderItemsAreTakenOut) {
  // The detail is cut in the middle of a character.
  const DocLine line =
      Line({{col::kName, "特价$衬衫￥"}, {col::kRowTitles, "红!黄"}, {col::kCellDetail, "尾\xB0"}});
  const std::vector<DocLine> back = tarvin::ParseDocContent(tarvin::SerializeDocLines({line, line}));
  ASSERT_EQ(back.size(), 2u);
  // "$" and "￥" are dropped from the cell, while the "!" below separates nothing here and stays.
  EXPECT_EQ(back[0][col::kName], "特价衬衫");
  EXPECT_EQ(back[0][col::kRowTitles], "红!黄");
  EXPECT_EQ(back[1][col::kCellDetail], "尾");

  DocHeader header;
  header.type_index = "1";
  header.party = "客户$甲";
  header.remark = "备注￥有$符号";
  header.date = "2025年3月1日";
  const std::string text = tarvin::BuildDocHeaderText(header);
  const std::vector<std::string> items = tarvin::SplitDocHeaderText(text);
  // Left in, the "$" typed into the party and the remark would make 14 items and shift every later
  // one.
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[1], "客户甲");
  EXPECT_EQ(items[6], "备注有符号");
  EXPECT_EQ(items[11], " ") << "no freight is a space";
  EXPECT_TRUE(rt::EndsWith(text, "$ "));
  header.freight = "15";
  EXPECT_EQ(tarvin::SplitDocHeaderText(tarvin::BuildDocHeaderText(header)).back(), "15");
}

TEST(DocTextsTest, LineGridRoundTripsThroughItsContentText) {
  const rt::GridHandle grid = rt::CreateGrid();
  tarvin::LayOutLineGrid(grid);
  // The one row is the title row, which is no document line, so the grid serializes to an empty
  // text.
  EXPECT_EQ(rt::GridRowCount(grid), 1);
  EXPECT_EQ(rt::GridColumnCount(grid), 38);
  EXPECT_EQ(rt::GridFixedColumns(grid), 0);
  EXPECT_EQ(rt::GridCellText(grid, 0, 16), "数量");
  EXPECT_EQ(rt::GridCellText(grid, 0, 37), "分详情");
  EXPECT_EQ(tarvin::SerializeDocLines(grid), "");

  const DocLine line = Line({{col::kGoodsCode, "SP001"}, {col::kAmount, "27"}, {col::kCellDetail, "d"}});
  const std::string text = tarvin::SerializeDocLines({line, line, line});
  tarvin::FillLinesFromContent(grid, text);
  // Three lines under the title row; row 3 is the last of them.
  EXPECT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_EQ(rt::GridCellText(grid, 3, col::kAmount), "27");
  EXPECT_EQ(tarvin::SerializeDocLines(grid), text);
  tarvin::FillLinesFromContent(grid, "");
  EXPECT_EQ(rt::GridRowCount(grid), 1);
  rt::DestroyGrid(grid);
}

TEST(DocTextsTest, CommissionTakesTheCustomersRegionRate) {
  const std::vector<std::string> regions = {"东区", "西区", "南区", "北区"};
  const struct {
    const char* rates;
    const char* region;
    const char* association;
    const char* expected;
  } cases[] = {
      {"0.01/0.02/0.05/0.04", "南区", "", "0.05"},
      {"0.01/0.02/0.05/0.04", "南区", "李四", "0.025"},
      {"0.01/0.02/0.0534/0.04", "南区", "李四", "0.027"},
      {"0.01/0.02/0.05", "南区", "", ""},
      {"0.01/0.02/0.05/0.04", "中区", "", ""},
  };
  // 南区 is the third region, so the third rate counts: 0.05, or 0.05 * 0.5 = 0.025 with an
  // association. 0.0534 * 0.5 = 0.0267 comes out as 0.027. Three rates for four regions give no
  // commission, although a third rate is there, and neither does a region outside the list.
  for (const auto& c : cases) {
    const tarvin::CommissionRegion region{&regions, c.region, c.association, "0.5"};
    EXPECT_EQ(tarvin::SplitCommission(c.rates, region), c.expected) << c.rates << " " << c.association;
  }
}

}  // namespace
