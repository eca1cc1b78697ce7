// 按销售总额设置提成标准: the bands of zetc.edb edited in the grid and saved in one write group.
#include "commission/settings/sales_total_bands_window.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "commission/sales_total_bands.h"
#include "commission_fixture.h"
#include "commission_writers.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class SalesTotalBandsWindowTest : public commission_test::CommissionFixture {
 protected:
  SalesTotalBandsWindowTest() : CommissionFixture(/*keyed=*/true) {}
  // Bands typed into the window and saved there.
  void StoreBands(const Rows& bands) { commission_writers::AddSalesTotalBands(module, script, bands); }
  // Reads the table afresh through the loader, not the window, so a check on it sees what was
  // written and not what the grid shows.
  tarvin::SalesTotalBands Stored() const {
    return tarvin::LoadSalesTotalBands(context.commission_folder, Password());
  }
  // The header is included as row 0, so the band at index i of Stored() is row i + 1 here.
  Rows GridRows(tarvin::SalesTotalBandsWindow& w) const {
    const rt::GridHandle grid = w.总额提成高级表.Handle();
    Rows rows;
    for (int r = 0; r < rt::GridRowCount(grid); ++r) {
      rows.emplace_back();
      for (int c = 0; c < rt::GridColumnCount(grid); ++c) rows.back().push_back(rt::GridCellText(grid, r, c));
    }
    return rows;
  }
};

// Follows one window from loading through adding, saving and deleting to an empty table. Rows keep
// their record order: the band starting at 1000 stays ahead of the one starting at 0.
TEST_F(SalesTotalBandsWindowTest, ShowsTheBandsAsTypedAndSavesEveryRowEmptyOnesIncluded) {
  StoreBands({{"1000", "5000", "0.05"}, {"0", "1000", "0.03"}});
  tarvin::SalesTotalBandsWindow window(module);
  ASSERT_TRUE(window.Create());
  EXPECT_EQ(window.标签1.Caption(), "提成比例要填写实数，如20%要填为0.2，5个点指5%，应填为0.05。");
  EXPECT_EQ(GridRows(window), (Rows{{"最低销售金额>（元）", "最高销售金额≤（元）", "提成比例"},
                                    {"1000", "5000", "0.05"},
                                    {"0", "1000", "0.03"}}));
  const rt::GridHandle grid = window.总额提成高级表.Handle();
  // New rows go to the end: after the header and two stored bands this one is row 3, and the next
  // is row 4.
  window.AddRow();  // left empty: a band 0, 0, 0
  window.AddRow();
  rt::GridSetCellText(grid, 4, 0, "5000");
  rt::GridSetCellText(grid, 4, 1, "9999.5");
  rt::GridSetCellText(grid, 4, 2, "0.08");
  // Nothing is written before 保存.
  EXPECT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Box([&] { window.SaveSalesTotalBands(); }), (std::pair<std::string, int>{"完成", 0}));
  const tarvin::SalesTotalBands stored = Stored();
  ASSERT_EQ(stored.size(), 4u);
  // The blank row is stored in its place between the others, not skipped, so the typed band after
  // it has index 3.
  EXPECT_EQ(stored[2].start + stored[2].end + stored[2].rate, 0);
  EXPECT_EQ(stored[3].end, 9999.5);
  // After the save the blank row shows zeros, so the grid agrees with the stored band.
  EXPECT_EQ(GridRows(window)[3], (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(GridRows(window)[4], (std::vector<std::string>{"5000", "9999.5", "0.08"}));
  // Every row deleted and saved: no bands.
  EXPECT_EQ(Box([&] { window.DeleteRow(); }).first, "请选择删除行");  // the cursor is on the header
  // DeleteRow refuses the header row, so the cursor is put on the first band before each call
  // until only the header is left.
  while (rt::GridRowCount(grid) > 1) {
    rt::GridMoveCursor(grid, 1, 0);
    window.DeleteRow();
  }
  EXPECT_EQ(Box([&] { window.SaveSalesTotalBands(); }).first, "完成");
  EXPECT_TRUE(Stored().empty());
}

// A save replaces all the bands or none: whichever append fails, the two earlier records must
// still be there with their old values.
TEST_F(SalesTotalBandsWindowTest, ASaveFailingAtAnyAppendLeavesTheTableAndSaysSo) {
  StoreBands({{"0", "1000", "0.03"}, {"1000", "5000", "0.05"}});
  // The bound matches the rows saved: two stored bands plus the added one make appends 0, 1 and 2.
  // Each pass starts from the same two bands because the failed save before it changed nothing.
  for (int failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE("append " + std::to_string(failing));
    tarvin::SalesTotalBandsWindow window(module);
    ASSERT_TRUE(window.Create());
    const rt::GridHandle grid = window.总额提成高级表.Handle();
    rt::GridSetCellText(grid, 1, 2, "0.04");
    window.AddRow();
    // The callback is given the number of the append and returns false to make that one fail. With
    // failing = 2, two appends have already gone through and must be undone.
    const auto box = Box([&] { window.SaveSalesTotalBands([failing](int n) { return n != failing; }); });
    EXPECT_TRUE(SaysTableAnd(box, "保存失败！"));
    const tarvin::SalesTotalBands stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    // 0.03 is the rate from before the edit; 0.04 here would mean that part of the failed save had
    // stayed.
    EXPECT_EQ(stored[0].rate, 0.03);
    // The grid keeps what was typed.
    EXPECT_EQ(rt::GridRowCount(grid), 4);
    EXPECT_EQ(rt::GridCellText(grid, 1, 2), "0.04");
  }
}

// Each case types one band below the stored one and saves. Grouped thousands, a currency sign,
// full-width digits and surrounding spaces are read, while a misplaced comma as in 1,00 is
// refused. Amounts take at most two decimals, so 33.333 is refused, but a rate of 0.125 is
// accepted.
TEST_F(SalesTotalBandsWindowTest, TypedFiguresAreReadAsTypedOrRefusedWithNothingWritten) {
  StoreBands({{"0", "1000", "0.03"}});
  // A band typed into row 2; what is stored, or the refusal and the cell it leaves the cursor on.
  const struct {
    std::array<const char*, 3> typed;
    std::array<double, 3> stored;  // start, end, rate
    const char* refusal;           // empty: stored
    // The grid column of the refused cell, counted from 0; -1 where the band is stored and the
    // field is not read.
    int refused_column;
  } cases[] = {
      {{"1,000", "12,000.50", "0.2"}, {1000, 12000.5, 0.2}, "", -1},
      {{"￥1,000", "５０００", " 0.05 "}, {1000, 5000, 0.05}, "", -1},
      {{"", "", ""}, {0, 0, 0}, "", -1},
      {{"1000", "5000", "20%"}, {}, "提成比例：比率格式错误，请重新输入", 2},
      {{"1,00", "5000", "0.2"}, {}, "最低销售金额：金额格式错误，请重新输入", 0},
      {{"1000", "5千", "0.2"}, {}, "最高销售金额：金额格式错误，请重新输入", 1},
      {{"1000", "1e13", "0.2"}, {}, "最高销售金额：金额格式错误，请重新输入", 1},
      {{"33.333", "5000", "0.2"}, {}, "最低销售金额：金额最多两位小数，请重新输入", 0},
      {{"33.33", "5000.10", "0.125"}, {33.33, 5000.1, 0.125}, "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed[0]) + " | " + c.typed[1] + " | " + c.typed[2]);
    tarvin::SalesTotalBandsWindow window(module);
    ASSERT_TRUE(window.Create());
    const rt::GridHandle grid = window.总额提成高级表.Handle();
    window.AddRow();
    // Row 0 is the header and row 1 the stored band, so the added row is row 2. This holds only
    // while each case leaves exactly one band in the table.
    for (int column = 0; column < 3; ++column) rt::GridSetCellText(grid, 2, column, c.typed[column]);
    const auto box = Box([&] { window.SaveSalesTotalBands(); });
    const tarvin::SalesTotalBands stored = Stored();
    if (*c.refusal != '\0') {
      EXPECT_EQ(box, (std::pair<std::string, int>{c.refusal, rt::kBoxExclamation}));
      // The cursor is left on the refused cell, whose text stays as typed so that it can be
      // corrected in place.
      EXPECT_EQ(rt::GridCursorRow(grid), 2);
      EXPECT_EQ(rt::GridCursorColumn(grid), c.refused_column);
      ASSERT_EQ(stored.size(), 1u) << "nothing written";
      EXPECT_EQ(stored[0].rate, 0.03);
      EXPECT_EQ(rt::GridCellText(grid, 2, c.refused_column), c.typed[c.refused_column]);
      // A refused save wrote nothing, so there is no typed band to delete before the next case.
      continue;
    }
    EXPECT_EQ(box.first, "完成");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].start, c.stored[0]);
    EXPECT_EQ(stored[1].end, c.stored[1]);
    EXPECT_EQ(stored[1].rate, c.stored[2]);
    // Read back from the grid, the band is the one stored.
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(rt::TextToNumber(rt::GridCellText(grid, 2, column)),
                c.stored[static_cast<std::size_t>(column)]);
    // The typed band deleted in the window and saved, for the next case.
    rt::GridMoveCursor(grid, 2, 0);
    window.DeleteRow();
    EXPECT_EQ(Box([&] { window.SaveSalesTotalBands(); }).first, "完成");
  }
}

}  // namespace
