// The sales-total bands of zetc.edb and the rule that rates a total by them.
#include "commission/sales_total_bands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/settings/sales_total_bands_window.h"
#include "commission_fixture.h"
#include "commission_writers.h"
#include "runtime/grid/grid.h"

namespace {

using tarvin::SalesTotalBands;

// A total is rated by the first band with start < total <= end, and that rate applies to the total
// as a whole. For example, 2345.67 falls in the second band of two and gives 2345.67 × 0.05 =
// 117.2835, rounded to 117.28, not 30 for the first 1000 plus 5% of the rest.
TEST(SalesTotalBandRule, TheFirstBandAboveItsStartAndUpToItsEndRatesTheWholeTotal) {
  // The bands meet at 1000, which belongs to the first as its end and gives 30. 1000.00000005
  // still counts as 1000; taken exactly it would fall in the second band and give 50.
  const SalesTotalBands two = {{0, 1000, 0.03}, {1000, 5000, 0.05}};
  // 1500 lies in both bands: the first gives 30 and the second would give 150, so record order
  // decides the result.
  const SalesTotalBands overlap = {{0, 5000, 0.02}, {1000, 2000, 0.1}};
  const struct {
    const char* what;
    SalesTotalBands bands;
    double total;
    // Compared as text, so the cases also fix the form of the result: a whole amount has no
    // decimals.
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

class SalesTotalBandTableTest : public commission_test::CommissionFixture {};

TEST_F(SalesTotalBandTableTest, LoadsInRecordOrderAndAnEmptiedTableLeavesNoBands) {
  const std::string tck = context.commission_folder;
  // Out of order and overlapping, as typed into the bands window; a row left empty is a band 0, 0, 0.
  commission_writers::AddSalesTotalBands(module, script,
                                         {{"1000", "5000", "0.05"}, {"0", "1000", "0.03"}, {"", "", ""}});
  const SalesTotalBands bands = tarvin::LoadSalesTotalBands(tck, Password());
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].start, 1000);
  EXPECT_EQ(bands[1].rate, 0.03);
  EXPECT_EQ(bands[2].start + bands[2].end + bands[2].rate, 0);
  EXPECT_EQ(tarvin::SalesTotalBandCommission(bands, 2345.67), "117.28");
  // 1000 is not above the start of record 0, so the search goes on to record 1, which gives 1000 ×
  // 0.03 = 30.
  EXPECT_EQ(tarvin::SalesTotalBandCommission(bands, 1000), "30");
  {
    // Every band deleted in the window and saved.
    tarvin::SalesTotalBandsWindow window(module);
    ASSERT_TRUE(window.Create());
    const rt::GridHandle grid = window.总额提成高级表.Handle();
    // Row 0 is the header, so a count of 1 means no bands are left. The cursor is set before each
    // call because DeleteRow takes the cursor's row.
    while (rt::GridRowCount(grid) > 1) {
      rt::GridMoveCursor(grid, 1, 0);
      window.DeleteRow();
    }
    EXPECT_EQ(Box([&] { window.SaveSalesTotalBands(); }).first, "完成");
  }
  // Loading again gives nothing: the earlier bands do not stay behind.
  const SalesTotalBands emptied = tarvin::LoadSalesTotalBands(tck, Password());
  EXPECT_TRUE(emptied.empty());
  EXPECT_EQ(tarvin::SalesTotalBandCommission(emptied, 2345.67), "0");
  // A path without a table loads as no bands instead of failing.
  EXPECT_TRUE(tarvin::LoadSalesTotalBands(folder.File("missing"), Password()).empty());
}

}  // namespace
