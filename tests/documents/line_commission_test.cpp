// The commission rate of a sales line by region and goods.
#include "documents/line_commission.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using tarvin::CommissionRegion;
using tarvin::LineCommission;

// Gives each test its own folder with a rate table and a settings file set to scheme "2", under
// which the lookups find rates. A001 has one rate per region, A002 one too many, and M001 holds
// rates per cell, marked by a true 方式.
class LineCommissionTest : public testing::Test {
 protected:
  LineCommissionTest() {
    // EXPECT and not ASSERT, which GoogleTest does not allow in a constructor; Scheme can use it,
    // being a void function of its own.
    EXPECT_TRUE(rt::CreateTable(Rates(), {{"商品编号", rt::FieldType::Text, 20},
                                          {"提成比例", rt::FieldType::Memo},
                                          {"方式", rt::FieldType::Logical}}));
    rt::TableFile table;
    EXPECT_TRUE(table.Open(Rates(), ""));
    EXPECT_TRUE(table.Append({"A001", "0.05/0.03", false}));
    EXPECT_TRUE(table.Append({"A002", "0.05/0.03/0.02", false}));
    EXPECT_TRUE(table.Append({"M001", "0.1!0.2&0.3!0.4/0.5!0.6&0.7!0.8!0.9", true}));
    Scheme("2");
  }
  std::string Rates() const { return folder.File("tcb.edb"); }
  void Scheme(const char* value) {
    ASSERT_TRUE(rt::WriteIniItem(folder.File("tc.ini"), "tcfa", "xzfa", value));
  }
  std::optional<LineCommission> Lookup(const char* code, const CommissionRegion& region,
                                       const char* salesperson = "王五") {
    // The read is expected to succeed even where no rate is found, so an empty result from here
    // means that nothing applied, not that the table failed.
    const tarvin::LineCommissionLookup lookup =
        tarvin::LookupLineCommission(folder.path(), "", code, salesperson, region);
    EXPECT_TRUE(lookup.read) << lookup.read.Reason();
    return lookup.commission;
  }

  testing_support::TempFolder folder;
  // A region's place in this list picks its rate, 南区 being the second. CommissionRegion points at
  // the list, so the list has to outlive the lookups.
  std::vector<std::string> regions{"东区", "南区"};
};

// Rates are split at / and taken by the region's position: 0.05/0.03 gives 0.03 for 南区, and 0.03 ×
// 0.5 = 0.015 once an associated person is named. Too many rates yield a commission with an empty
// rate, which is not the same as no commission.
TEST_F(LineCommissionTest, OneRatePerRegionNeedsExactlyOneRateForEachRegion) {
  const CommissionRegion south{&regions, "南区", "", "0.5"};
  const CommissionRegion shared{&regions, "南区", "张三", "0.5"};
  EXPECT_EQ(Lookup("A001", south), (LineCommission{"0.03", ""}));
  EXPECT_EQ(Lookup("A001", shared), (LineCommission{"0.015", ""})) << "an associated person shares it";
  EXPECT_EQ(Lookup("A002", south), (LineCommission{"", ""})) << "three rates for two regions";
  EXPECT_EQ(Lookup("M001", south), (LineCommission{"", "0.1!0.2&0.3!0.4/0.5!0.6&0.7!0.8!0.9"}));
  EXPECT_EQ(Lookup("X999", south), std::nullopt) << "no rate row";
  EXPECT_EQ(Lookup("A001", south, ""), std::nullopt) << "no salesperson";
  for (const char* scheme : {"1", "3", "4"}) {
    Scheme(scheme);
    EXPECT_EQ(Lookup("A001", south), std::nullopt) << scheme;
  }
  testing_support::TempFolder no_settings;
  EXPECT_EQ(tarvin::LookupLineCommission(no_settings.path(), "", "A001", "王五", south).commission,
            std::nullopt)
      << "xzfa has no default";
}

TEST_F(LineCommissionTest, AnUnreadableRateTableIsSaidOnlyWhereTheRatesApply) {
  const CommissionRegion south{&regions, "南区", "", "0.5"};
  {
    // The stream is closed at the end of this block, so the broken content is in the file before
    // the lookup opens it.
    std::ofstream file(rt::ToOsPath(Rates()), std::ios::binary | std::ios::trunc);
    file << "not a table";
  }
  // Called directly, because Lookup would report the failed read as a test failure.
  const tarvin::LineCommissionLookup lookup =
      tarvin::LookupLineCommission(folder.path(), "", "A001", "王五", south);
  EXPECT_FALSE(lookup.read);
  EXPECT_NE(lookup.read.Reason().find("tcb.edb"), std::string::npos) << lookup.read.Reason();
  EXPECT_EQ(lookup.commission, std::nullopt);
  EXPECT_EQ(Lookup("A001", south, ""), std::nullopt) << "no salesperson: the table is not read";
  Scheme("1");
  EXPECT_EQ(Lookup("A001", south), std::nullopt) << "another scheme: the table is not read";
}

TEST_F(LineCommissionTest, MatrixRatesArePickedByRegionPositionAndCell) {
  const std::string rates = "0.1!0.2&0.3!0.4/0.5!0.6&0.7!0.8!0.9";
  const CommissionRegion south{&regions, "南区", "", "0.5"};
  EXPECT_EQ(tarvin::PickMatrixCommissionRate(rates, 2, 3, south), "0.9");
  EXPECT_EQ(tarvin::PickMatrixCommissionRate(rates, 1, 1, {&regions, "东区", "", "0.5"}), "0.1");
  EXPECT_EQ(tarvin::PickMatrixCommissionRate(rates, 2, 2, {&regions, "南区", "张三", "0.5"}), "0.4");
  EXPECT_EQ(tarvin::PickMatrixCommissionRate(rates, 1, 1, {&regions, "西区", "张三", "0.5"}), "0")
      << "an unlisted region with an associated person";
  EXPECT_EQ(tarvin::PickMatrixCommissionRate(rates, 1, 1, {&regions, "西区", "", "0.5"}), "");
  const std::vector<std::string> three{"东区", "南区", "西区"};
  EXPECT_EQ(tarvin::PickMatrixCommissionRate(rates, 1, 2, {&three, "南区", "", ""}), "0.6")
      << "taken by position whatever the count";
  EXPECT_EQ(tarvin::PickMatrixCommissionRate("", 1, 1, south), std::nullopt);
}

}  // namespace
