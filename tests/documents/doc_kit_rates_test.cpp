/*
 * Checks how a kit's component list is written as delimited text and how its commission rates are
 * worked out again. Rows are joined with ^ and cells with *, and the same join builds the input
 * lines that the last test hands to RerateKitLine. That function looks up each component's goods
 * in a rate table, picks the rate of the chosen region and returns both the rewritten line text
 * and a rate for the whole kit.
 */
#include "documents/doc_kit_rates.h"

#include <gtest/gtest.h>

#include "documents/kit_texts.h"
#include "documents/line_entry/kit_expand.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using tarvin::CommissionRegion;

TEST(DocKitRatesTest, KitTextsAreJoinedWithTheirPadding) {
  EXPECT_EQ(tarvin::JoinText2DPadded({}, "^", "*"), " ");
  // Only an empty cell at the very end of the text is padded with a space; empty cells inside a
  // line stay empty, as the rated line text of the last test shows.
  EXPECT_EQ(tarvin::JoinText2DPadded({{"a", "b"}, {"c", ""}}, "^", "*"), "a*b^c* ");
  EXPECT_EQ(tarvin::JoinText2DPadded({{"a"}, {""}}, "^", "*"), "a^ ");
  // The eighth flag marks a kit, and a text with fewer flags counts as no kit.
  EXPECT_TRUE(tarvin::IsKitLine("0 0 0 0 0 0 0 1"));
  EXPECT_FALSE(tarvin::IsKitLine("0 0 0 0 0 0 0 0"));
  EXPECT_FALSE(tarvin::IsKitLine("0 0 1"));
}

TEST(DocKitRatesTest, AComponentsRateIsItsRegionsRateOrItsCellsWithTheAssociationsReduction) {
  const std::vector<std::string> regions = {"东区", "南区"};
  // The reduction of 0.5 is present here too, but applies only when an association is named, as in
  // the next region.
  const CommissionRegion south{&regions, "南区", "", "0.5"};
  const CommissionRegion associated{&regions, "南区", "张三服饰", "0.5"};
  const tarvin::GoodsRate plain{"0.05/0.0333", false};
  // The slash separates the regions as in the plain form; within a region & and ! separate the
  // cells. 南区 is second, so its cell 2, 2 is 0.08.
  const tarvin::GoodsRate matrix{"0.01!0.02&0.03!0.04/0.05!0.06&0.07!0.08", true};
  EXPECT_DOUBLE_EQ(tarvin::KitComponentRate(plain, 0, 0, south), 0.033) << "rounded to 3 places";
  // 0.0333 × 0.5 = 0.01665, which rounds to 0.017.
  EXPECT_DOUBLE_EQ(tarvin::KitComponentRate(plain, 0, 0, associated), 0.017);
  EXPECT_DOUBLE_EQ(tarvin::KitComponentRate(matrix, 2, 2, south), 0.08);
  EXPECT_DOUBLE_EQ(tarvin::KitComponentRate(matrix, 2, 2, associated), 0.04);
  EXPECT_DOUBLE_EQ(tarvin::KitComponentRate(matrix, 3, 1, south), 0) << "a cell outside the matrix";
  EXPECT_DOUBLE_EQ(tarvin::KitComponentRate({"0.1", false}, 0, 0, south), 0) << "not one rate per region";
}

TEST(DocKitRatesTest, WithoutASalespersonTheComponentsLoseTheirRatesAndTheKitRatesZero) {
  testing_support::TempFolder folder;
  const std::string path = rt::JoinPath(folder.path(), "tcb.edb");
  ASSERT_TRUE(rt::CreateTable(
      path, {{"商品编号"}, {"提成比例", rt::FieldType::Text, 200}, {"方式", rt::FieldType::Logical}}));
  rt::TableFile rates;
  ASSERT_TRUE(rates.Open(path, ""));
  ASSERT_TRUE(rates.Append({std::string("SP001"), std::string("0.05/0.03"), false}));
  const std::vector<std::string> regions = {"东区", "南区"};
  // The thirteenth cell is the component's old rate, 0.5. It differs from both table rates, so a
  // rate left untouched would show.
  const std::string line = tarvin::JoinText2DPadded(
      {{"SP001", "SP00111", "衬衫", "", "", "2", "件", "100", "40", "", "", "", "0.5", "", "", "6901"}}, "^",
      "*");
  const std::string stock =
      tarvin::JoinText2DPadded({{"SP001", "0", "2", "40", "", "", "1", "1", "100", "", "", ""}}, "^", "*");
  // The last argument tells whether there is a salesperson. Without one the table's rate is not
  // used, while other cells such as the barcode survive.
  const auto rerated = tarvin::RerateKitLine(rates, line, stock, {&regions, "东区", "", ""}, false);
  ASSERT_TRUE(rerated);
  EXPECT_EQ(rerated->kit_rate, "0");
  EXPECT_EQ(tarvin::ParseKitLineText(rerated->line_text).at(0).rate, 0);
  EXPECT_EQ(tarvin::ParseKitLineText(rerated->line_text).at(0).barcode, "6901");
  const auto rated = tarvin::RerateKitLine(rates, line, stock, {&regions, "东区", "", ""}, true);
  ASSERT_TRUE(rated);
  // 东区 is the first region, so the component gets 0.05 from 0.05/0.03, and this kit of one
  // component comes out at the same rate.
  EXPECT_EQ(rated->kit_rate, "0.05");
  EXPECT_EQ(rated->line_text, "SP001*SP00111*衬衫***2*件*100*40****0.05***6901");
}

}  // namespace
