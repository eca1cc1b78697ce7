// The sales-total bands of zetc.edb and the rule that rates a total by them.
#include "commission/sales_total_bands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/commission_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace {

using tarvin::SalesTotalBands;

TEST(SalesTotalBandRule, TheFirstBandAboveItsStartAndUpToItsEndRatesTheWholeTotal) {
  const SalesTotalBands two = {{0, 1000, 0.03}, {1000, 5000, 0.05}};
  const SalesTotalBands overlap = {{0, 5000, 0.02}, {1000, 2000, 0.1}};
  const struct {
    const char* what;
    SalesTotalBands bands;
    double total;
    const char* commission;
  } cases[] = {
      {"an end is in its band", two, 1000, "30"},
      {"rounded half away", two, 2345.67, "117.28"},
      {"rounded up", {{1000, 2000, 0.03}}, 1234.56, "37.04"},
      {"within the tolerance above an end", {{0, 3000, 0.05}}, 3000.00000005, "150"},
      {"within the tolerance above a start", two, 1000.00000005, "30"},
      {"a start is not in its band", two, 0, "0"},
      {"above every band", two, 5000.01, "0"},
      {"negative, no band", two, -20, "0"},
      {"negative, a band covers it", {{-100, 0, 0.1}}, -50, "-5"},
      {"overlap: the first record wins", overlap, 1500, "30"},
      {"no bands", {}, 1000, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tarvin::SalesTotalBandCommission(c.bands, c.total), c.commission);
  }
}

TEST(SalesTotalBandTable, LoadsInRecordOrderAndAnEmptiedTableLeavesNoBands) {
  testing_support::TempFolder folder;
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterCommissionTables(registry);
  std::string error;
  ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "pw", &error)) << error;
  const std::string tck = folder.File("tck");
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(rt::JoinPath(tck, "zetc.edb"), "pw"));
    // Out of order and overlapping, as typed.
    ASSERT_TRUE(table.Append({1000.0, 5000.0, 0.05}));
    ASSERT_TRUE(table.Append({0.0, 1000.0, 0.03}));
    ASSERT_TRUE(table.Append({0.0, 0.0, 0.0}));
  }
  const SalesTotalBands bands = tarvin::LoadSalesTotalBands(tck, "pw");
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].start, 1000);
  EXPECT_EQ(bands[1].rate, 0.03);
  EXPECT_EQ(tarvin::SalesTotalBandCommission(bands, 2345.67), "117.28");
  EXPECT_EQ(tarvin::SalesTotalBandCommission(bands, 1000), "30");
  {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(rt::JoinPath(tck, "zetc.edb"), "pw"));
    ASSERT_TRUE(table.RemoveAll());
  }
  // Loading again gives nothing: the earlier bands do not stay behind.
  const SalesTotalBands emptied = tarvin::LoadSalesTotalBands(tck, "pw");
  EXPECT_TRUE(emptied.empty());
  EXPECT_EQ(tarvin::SalesTotalBandCommission(emptied, 2345.67), "0");
  EXPECT_TRUE(tarvin::LoadSalesTotalBands(folder.File("missing"), "pw").empty());
}

}  // namespace
