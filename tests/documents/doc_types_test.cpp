/*
 * Checks the table of the twelve document types, its lookups by name or code, and the reading of
 * an allowed-types text into a first and last type. Type numbers start at 1, which leaves 0 to
 * mean that nothing was found.
 */
#include "documents/doc_types.h"

#include <gtest/gtest.h>

namespace {

using tarvin::AllowedTypeRange;

TEST(DocTypesTest, TheTypeTableNamesEveryTypeByNameAndCode) {
  const tarvin::DocTypeTable table = tarvin::BuildDocTypeTable();
  ASSERT_EQ(table.size(), 12u);
  EXPECT_EQ(table[0], (tarvin::DocTypeRow{"商品零售", "LS", "1"}));
  EXPECT_EQ(table[11], (tarvin::DocTypeRow{"商品报溢", "BY", "12"}));
  // The second argument picks the column searched: 1 is the name, 2 the code.
  EXPECT_EQ(tarvin::DocTypeNumberOf(table, 1, "商品调拨"), 10);
  EXPECT_EQ(tarvin::DocTypeNumberOf(table, 2, "CD"), 6);
  EXPECT_EQ(tarvin::DocTypeNumberOf(table, 2, "商品调拨"), 0) << "a name is no code";
  EXPECT_EQ(tarvin::DocTypeNumberOf(table, 1, ""), 0);
  EXPECT_EQ(tarvin::DocTypeNumberOf({}, 1, "商品零售"), 0) << "an emptied table names no type";
  EXPECT_EQ(tarvin::DocTypeCode(4), "XT");
  EXPECT_EQ(tarvin::DocTypeName(13), "");
}

TEST(DocTypesTest, AnAllowedTypesTextGivesItsFirstAndLastType) {
  const struct {
    const char* text;
    std::optional<AllowedTypeRange> range;
  } cases[] = {
      {"1/2/3/4", AllowedTypeRange{1, 4}},
      {"5/6/7", AllowedTypeRange{5, 7}},
      {"8/9/10/11/12", AllowedTypeRange{8, 12}},
      {"7", AllowedTypeRange{7, 7}},
      {"", std::nullopt},
      {"甲/乙", std::nullopt},
      {"4/1", std::nullopt},
      {"8/13", std::nullopt},
  };
  // Only the ends matter: "5/6/7" gives 5 to 7. "4/1" runs backwards and "8/13" passes the twelfth
  // type, so both give no range.
  for (const auto& c : cases) EXPECT_EQ(tarvin::ParseAllowedTypes(c.text), c.range) << c.text;
  EXPECT_EQ(tarvin::AllowedDocumentTypes(tarvin::DocumentMode::kPurchase), "5/6/7");
}

}  // namespace
