/*
 * Checks the geometry of the sales, purchase and stock document windows: the side panel that
 * folds, the line grid's columns and the splitter between the upper tabs and the line grid. Each
 * test opens a real window through the fixture and compares control positions with offsets from
 * the client width or the banner height. The fold state travels from a button click into cspz.ini,
 * so the tests read both the controls and the stored item.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "window_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace col = tarvin::line_col;

class DocumentWindowLayoutTest : public documents_test::WindowFixture {
 protected:
  std::string Cspz() const { return rt::JoinPath(folder.path(), "cspz.ini"); }
  // The fallback "(none)" keeps an item that was never written apart from a stored "0" (folded) or
  // "1" (shown).
  std::string Folded() const { return rt::ReadIniItem(Cspz(), "收拉", "营业", "(none)"); }
  int LineWidth(int column) { return rt::GridColumnWidth(window->物流高级表.Grid(), column); }
};

TEST_F(DocumentWindowLayoutTest, WithoutASettingThePanelShowsAndTheFoldButtonKeepsTheStateInCspz) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const int width = w.商品单据.ClientWidth();
  EXPECT_EQ(w.收啦按钮.Caption(), "》");
  // Opening puts the panel 182 from the right edge, while unfolding it by a click below puts it at
  // 184, so the two checks cannot share one number.
  EXPECT_EQ(w.处理面板.Left(), width - 182);
  EXPECT_EQ(w.物流高级表.Width(), width - 196);
  EXPECT_EQ(w.物流高级表.Top(), w.分隔条1.Top() + w.分隔条1.Height());

  rt::test::Click(w.收啦按钮.Handle());
  EXPECT_EQ(w.收啦按钮.Caption(), "《");
  EXPECT_EQ(w.处理面板.Width(), 0);
  EXPECT_EQ(w.物流高级表.Width(), width - 8);
  EXPECT_EQ(Folded(), "0");
  // A resize keeps the panel folded.
  w.LayoutDocumentWindow();
  // The click left the grid 8 short of the client width; the layout pass gives it the full width
  // and moves the panel to the right edge.
  EXPECT_EQ(w.处理面板.Left(), width);
  EXPECT_EQ(w.物流高级表.Width(), width);

  rt::test::Click(w.收啦按钮.Handle());
  EXPECT_EQ(w.收啦按钮.Caption(), "》");
  EXPECT_EQ(w.处理面板.Left(), width - 184);
  EXPECT_EQ(Folded(), "1");
  // The line grid's columns follow its width each time.
  EXPECT_EQ(LineWidth(col::kName), static_cast<int>((width - 196) * 18 / 100.0));
}

// A cspz.ini that cannot take the click: the writer's reason in a box, as a settings page shows it,
// and the panel stays as the click left it, also through a resize, until a click is saved.
TEST_F(DocumentWindowLayoutTest, AFoldTheSettingsFileCannotTakeIsSaidAndThePanelStaysAsShown) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const int width = w.商品单据.ClientWidth();
  rt::test::Click(w.收啦按钮.Handle());
  rt::test::Click(w.收啦按钮.Handle());
  // Fold and unfold first, so that the file exists and holds "1"; the refused click would store
  // "0", which makes a write that slipped through visible.
  ASSERT_EQ(Folded(), "1");
  ASSERT_EQ(::chmod(rt::ToOsPath(Cspz()).c_str(), 0444), 0);
  std::vector<rt::ModalLoop> boxes;
  const auto answer = [&boxes](const rt::ModalLoop& loop) -> std::optional<int> {
    boxes.push_back(loop);
    return rt::kAnswerOk;
  };
  script.Expect(rt::ModalKind::kMessageLoop, answer);
  rt::test::Click(w.收啦按钮.Handle());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "无法写入文件：" + Cspz() + "（文件是只读的）");
  EXPECT_EQ(boxes[0].icon, rt::kBoxCritical);
  EXPECT_EQ(Folded(), "1");
  // Pass 0 checks the state the click left, width - 8; pass 1 checks it after one layout pass,
  // width - 8 + 8 = width.
  for (int resize = 0; resize < 2; ++resize) {
    EXPECT_EQ(w.收啦按钮.Caption(), "《");
    EXPECT_EQ(w.处理面板.Width(), 0);
    EXPECT_EQ(w.物流高级表.Width(), width - 8 + resize * 8) << "folded, before and after a resize";
    w.LayoutDocumentWindow();
  }
  ASSERT_EQ(::chmod(rt::ToOsPath(Cspz()).c_str(), 0644), 0);
  // The panel is still folded here, so the first click unfolds it and stores "1" and the second
  // folds it and stores "0", a value the file did not hold before.
  rt::test::Click(w.收啦按钮.Handle());
  rt::test::Click(w.收啦按钮.Handle());
  EXPECT_EQ(Folded(), "0") << "a click the file takes is saved again";
  w.LayoutDocumentWindow();
  EXPECT_EQ(w.处理面板.Left(), width);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(DocumentWindowLayoutTest, TheDiscountColumnShowsOnlyOnSalesWithoutFixedPrices) {
  const struct {
    DocumentMode mode;
    const char* strategy;
    bool discount_shown;
  } cases[] = {{DocumentMode::kSales, "3", true},
               {DocumentMode::kSales, "2", false},
               {DocumentMode::kPurchase, "3", false},
               {DocumentMode::kStock, "3", false}};
  for (const auto& c : cases) {
    // Written before Open, because the strategy decides the columns of the window opened next.
    SetSetting("价格控制", "价格策略", c.strategy);
    Open(c.mode);
    EXPECT_EQ(LineWidth(col::kDiscount) > 0, c.discount_shown) << c.strategy;
    EXPECT_GT(LineWidth(col::kAmount), 0);
    EXPECT_EQ(LineWidth(col::kProfit), 0);
  }
}

TEST_F(DocumentWindowLayoutTest, TheSplitterMovesTheGridsAndASplitterTooHighGoesBack) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  const int banner = w.欢迎图片框.Height();
  const int bottom_top = w.窗底表.Top();
  w.MoveDocumentSplitter(banner + 200);
  EXPECT_EQ(w.分隔条1.Top(), banner + 200);
  EXPECT_EQ(w.物流高级表.Top(), banner + 200 + w.分隔条1.Height());
  EXPECT_EQ(w.物流高级表.Height(), bottom_top - banner - 200 - w.分隔条1.Height() - 4);
  EXPECT_EQ(w.综合选择夹.Height(), 200);
  EXPECT_EQ(w.处理面板.Top(), w.物流高级表.Top());
  EXPECT_EQ(w.批量按钮.Top(), w.查询结果框.Top() + w.查询结果框.Height());
  EXPECT_EQ(w.刷新按钮.Top(), w.期内表格.Top() + w.期内表格.Height() + 4);
  // 139 below the banner is too high: the splitter lands at 126, not where it was asked to go.
  w.MoveDocumentSplitter(banner + 139);
  EXPECT_EQ(w.分隔条1.Top(), banner + 126);
}

}  // namespace
