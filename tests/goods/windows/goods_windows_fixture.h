#pragma once
// The goods navigator opened as goods entry leaves it (not modally, so a test drives it), with its
// goods editor beside it; boxes answered by the fixture's script.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "goods/goods_fixture.h"
#include "goods/navigator_list.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"
#include "support/wait_until.h"
#include "ui/instances/ui_instances.h"

namespace goods_test {

class GoodsWindowsFixture : public GoodsFixture {
 public:
  GoodsWindowsFixture() {
    goods_ui.Start();
    MakeRegions(2);
  }

  void Open() {
    goods.GoodsModuleEntry(99, 0);
    ASSERT_TRUE(navigator.Create());
    navigator.form.Show();
    WaitForEditor();
  }
  // The editor opens on the navigator's first timer tick.
  static void WaitForEditor() {
    testing_support::WaitUntil([] { return rt::test::FindForm("商品属性录入") != 0; },
                               [] { rt::test::ProcessPendingEvents(); });
    rt::test::ProcessPendingEvents();
  }
  tarvin::GoodsEditor& Editor() { return *navigator.Editor(); }
  void ReleaseWorkingTables() override { goods.CloseAllTables(); }

  void Press(tarvin::ui::UiButton& button) {
    rt::test::Mouse(navigator.Handle(), rt::test::MouseAction::kClick, button.Left() + button.Width() / 2,
                    button.Top() + button.Height() / 2);
    rt::test::ProcessPendingEvents();
  }
  void PressNavigatorButton(int n) { Press(*navigator.buttons[static_cast<std::size_t>(n - 1)]); }
  void PressEditorButton(int index) {
    ASSERT_TRUE(rt::test::ClickToolbarButton(Editor().商品录入条1.Handle(), index));
    rt::test::ProcessPendingEvents();
  }
  void Type(rt::Control& box, const std::string& text) {
    rt::test::Type(box.Handle(), text);
    rt::test::ProcessPendingEvents();
  }
  void ClickRow(int row) {
    // Column 0 stays clear of the editor docked at the right.
    ASSERT_TRUE(rt::test::ClickGridCell(navigator.导航表.Handle(), row, 0));
    rt::test::ProcessPendingEvents();
  }
  void AnswerBoxes(int count, int answer = rt::kAnswerOk) {
    for (int i = 0; i < count; ++i) script.Answer(rt::ModalKind::kMessageLoop, answer);
  }

  // The list's goods codes, row by row.
  std::vector<std::string> ListCodes() const {
    std::vector<std::string> codes;
    const rt::GridHandle grid = navigator.List();
    for (int r = tarvin::kNavigatorHeaderRows; r < rt::GridRowCount(grid); ++r)
      codes.push_back(rt::GridCellText(grid, r, tarvin::kListCode));
    return codes;
  }
  // The codes of a table's records (field 商品编号), in record order.
  std::vector<std::string> CodesOf(const std::string& path) const {
    std::vector<std::string> codes;
    const TableTexts texts = Texts(path);
    std::size_t field = 0;
    while (field < texts[0].size() && texts[0][field] != "商品编号") ++field;
    for (std::size_t r = 1; r < texts.size(); ++r) codes.push_back(texts[r][field]);
    return codes;
  }
  std::string View() const { return goods.TableSet().view; }
  std::string Commission() const { return goods.TableSet().commission; }

  // A plain item with `total` pieces in 401 (typed into its stock sheet), and its commission row.
  void AddPlainGoods(const std::string& code, const std::string& name, const std::string& category = "服装",
                     const std::string& total = "") {
    FieldTexts fields = {{"分类", category}, {"商品编号", code},
                         {"商品名称", name}, {"扩展方式", "0|0|0|0|0|0|0|0"},
                         {"单位", "件"},     {"表头", "&"}};
    if (!total.empty()) fields.insert(fields.end(), {{"K401数量", total}, {"合计数量", total}});
    AddGoods(fields);
  }

  // A 衬衫 in 服装 with red +2 and yellow −2 in 401: its stock totals 0, yet it holds stock.
  void AddGoodsWithCancellingStock(const std::string& code) {
    AddGoods({{"分类", "服装"},
              {"商品编号", code},
              {"商品名称", "衬衫"},
              {"扩展方式", "2|0|0|0|0|0|0|0"},
              {"单位", "件"},
              {"表头", "红!黄&1"},
              {"内容", "S! &S! &! "},
              {"K401数量", "2!2&-2!-2&0!0"},
              {"合计数量", "2!2&-2!-2&0!0"}});
  }

  tarvin::GoodsModule goods{context};
  tarvin::ui::GoodsUi goods_ui;
  tarvin::GoodsNavigator navigator{goods_ui, goods};
};

}  // namespace goods_test
