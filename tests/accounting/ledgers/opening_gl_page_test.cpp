// 上年初始化, page 0: which accounts its grid of this year's figures offers.
#include <gtest/gtest.h>

#include "accounting/ledgers/opening_balances_window.h"
#include "ledger_window_fixture.h"
#include "runtime/grid/grid.h"

namespace ledgers_test {
namespace {

using GlPageWindow = tarvin::OpeningBalancesWindow;

// 应收账款 keeps a 三栏 detail and 管理费用 the template's 多栏 ones; the other accounts keep none.
class OpeningGlPage : public LedgerWindowFixture {
 protected:
  OpeningGlPage() { accounting_test::AddDetail(module, "应收账款", "城北商场"); }

  // 本年元月-上月累计 opened on page 0: the accounts of the grid's body rows, both sides, and what the
  // boxes said.
  std::vector<std::string> OfferedAccounts() {
    auto w = Open<GlPageWindow>();
    w->本总单选框.SetValue(true);
    w->ChooseGlPeriod();
    w->OpenOpeningGrid();
    const rt::GridHandle grid = w->上年借方表.Grid();
    std::vector<std::string> accounts;
    for (int row = 1; row + 1 < rt::GridRowCount(grid); ++row)
      for (int column : {0, 5})
        if (!rt::GridCellText(grid, row, column).empty())
          accounts.push_back(rt::GridCellText(grid, row, column));
    return accounts;
  }
};

// Every unit has both detail charts from its start (first run and 新建单位 make them, 科目设置 only
// writes into them), so a missing one is a removed or lost file: its accounts' details are unknown,
// and offering those accounts here would let a total be typed where the details' figures belong.
TEST_F(OpeningGlPage, AMissingDetailChartIsSaidAndOffersNoAccount) {
  const std::vector<std::string> intact = OfferedAccounts();
  EXPECT_EQ(intact, (std::vector<std::string>{"现金", "应付账款", "银行存款", "实收资本"}));
  EXPECT_TRUE(BoxTexts().empty());
  struct Case {
    const char* chart;
    int boxes;  // page 2 lists slkm's detail accounts when the window opens, and says it too
  } cases[] = {{"slkm.edb", 2}, {"dlkm.edb", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chart);
    const std::string path = Table(c.chart);
    const std::string kept = program.path() + "/kept.edb";
    ASSERT_TRUE(rt::CopyTableFiles(path, kept));
    rt::RemoveFile(path);
    rt::RemoveFile(rt::MemoCompanionPath(path));
    const std::size_t said = BoxTexts().size();
    Answer(c.boxes);
    EXPECT_TRUE(OfferedAccounts().empty());
    ASSERT_EQ(BoxTexts().size(), said + c.boxes);
    EXPECT_NE(BoxTexts().back().find(std::string("hsk\\") + c.chart), std::string::npos) << BoxTexts().back();
    EXPECT_TRUE(BoxTexts().back().ends_with("科目读取失败")) << BoxTexts().back();
    ASSERT_TRUE(rt::CopyTableFiles(kept, path));
  }
  EXPECT_EQ(OfferedAccounts(), intact);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
}  // namespace ledgers_test
