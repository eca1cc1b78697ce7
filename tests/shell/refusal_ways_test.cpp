// Refusals outside the key holders' changes that say their way forward: each is met on a real
// first-run folder, its way forward is done by the routine the program declares for its text (the
// routines the windows call), and the refused action then goes through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/ledgers/opening_records.h"
#include "accounting/vouchers/voucher_changes.h"
#include "accounting/vouchers/voucher_fixture.h"
#include "accounting/vouchers/voucher_window.h"
#include "core/key_holders.h"
#include "core/rights.h"
#include "documents/doc_types.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "round_trip_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/clock.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/testing/shell_testing.h"
#include "shop_day_fixture.h"
#include "support/stored_goods.h"

namespace {

class RefusalWays : public shell_test::ShopDayTest {};

// The way forward a refusal says on its last line.
std::string_view LastLine(std::string_view text) {
  const std::size_t end = text.rfind('\n');
  return end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
}

// A first-level account held by what the owner made: a saved voucher, an opening balance of the
// prior-year kind, an opening line of this year's kind. Each delete is refused with the system's
// text and its way forward; the routine declared for that way done, the account goes.
TEST_F(RefusalWays, AFirstLevelAccountGoesOnceItsWayForwardIsDone) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const tarvin::AccountingModule module(Context());
  tarvin::VoucherPaths paths(module);
  const rt::DateTime today = rt::Today();
  const struct {
    const char* account;
    const char* number;
    std::function<bool()> hold;
    std::string refusal;
  } cases[] = {
      {"扫查费用", "5901",
       [&] {
         return tarvin::WriteVoucher(
                    module, paths,
                    {{today.Year(), today.Month(), 1},
                     {vouchers_test::Plain(1, "扫查费用", 8, 0), vouchers_test::Plain(2, "现金", 0, 8)}},
                    std::nullopt)
             .ok;
       },
       "发现该科目已制作凭证且借贷方金额不为0，不能删除\n" + std::string(tarvin::kVoucherLinesWayForward)},
      {"扫查押金", "5902",
       [&] {
         return tarvin::StoreOpeningFigures(
             module, module.UnitTable("bb.edb"), tarvin::OpeningForm::kGlBalance,
             {static_cast<double>(today.Year()), 1, "扫查押金", "", 0, 0, 30, "真"});
       },
       std::string(tarvin::kAccountHasBalances) + "\n" + std::string(tarvin::kOpeningBalanceWayForward)},
      {"扫查借款", "5903",
       [&] {
         return tarvin::StoreOpeningFigures(
             module, paths.vouchers, tarvin::OpeningForm::kGlLine,
             {static_cast<double>(today.Year()), 1, "扫查借款", "", 0, 12, 12, "假"});
       },
       "发现该科目已制作凭证且借贷方金额不为0，不能删除\n" + std::string(tarvin::kOpeningBalanceWayForward)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    const tarvin::ChartOutcome added =
        tarvin::AddFirstLevelAccount(module, {c.account, "真", "sc", c.number});
    ASSERT_TRUE(added.done) << rt::GbkToUtf8(added.message);
    ASSERT_TRUE(c.hold());
    const tarvin::ChartOutcome refused = tarvin::DeleteFirstLevelAccount(module, c.account);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, c.refusal) << rt::GbkToUtf8(refused.message);
    const tarvin::RecordWayForward* way =
        Context().key_holders.RecordWayForwardFor(LastLine(refused.message));
    ASSERT_NE(way, nullptr) << "no routine does " << rt::GbkToUtf8(std::string(LastLine(refused.message)));
    ASSERT_TRUE(way->take(Context(), c.account));
    const tarvin::ChartOutcome deleted = tarvin::DeleteFirstLevelAccount(module, c.account);
    EXPECT_TRUE(deleted.done) << rt::GbkToUtf8(deleted.message);
  }
}

// A card receipt's voucher is the operator's who took the money: its lines name them as maker, so
// another operator is refused with the way forward, and the maker, logged in as it says, changes
// and deletes it in the voucher window.
TEST_F(RefusalWays, ACardVoucherIsChangedAndDeletedByTheOperatorWhoTookTheMoney) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::string taker = Context().operator_name;
  ASSERT_FALSE(taker.empty());
  const tarvin::KeySample* sample = Context().key_holders.SampleOf(tarvin::KeyKind::kCustomer);
  ASSERT_NE(sample, nullptr);
  const std::optional<tarvin::KeyRef> customer = sample->add(Context(), 1);
  ASSERT_TRUE(customer);
  round_trip::OpenCard(*globals, Main().Handle(), *customer);
  using VoucherWindow = tarvin::VoucherEntryWindow;
  // The card's voucher on screen, 修改 with its amounts as they are, then 删除: what the last box said
  // after each.
  const auto modify_and_delete = [&] {
    round_trip::AnswerEveryBox boxes(*globals);
    VoucherWindow w(globals->UiInstance(tarvin::ui::SubApplication::kAccounting), globals->Accounting());
    EXPECT_TRUE(w.Create());
    EXPECT_EQ(w.凭证号列表.RowCount(), 1);
    w.ShowVoucher(1);
    EXPECT_EQ(w.电子制单框.Text(), taker);
    std::vector<std::string> said;
    w.ModifyVoucher();
    said.push_back(boxes.texts.empty() ? "" : boxes.texts.back());
    w.DeleteVoucher();
    said.push_back(boxes.texts.empty() ? "" : boxes.texts.back());
    return said;
  };
  Context().operator_name = "乙";
  EXPECT_EQ(modify_and_delete(), (std::vector<std::string>{"不能修改他人制作的凭证\n请以制单人登录后修改",
                                                           "凭证删除权属于填制人\n请以制单人登录后删除"}));
  Context().operator_name = taker;
  EXPECT_EQ(modify_and_delete(), (std::vector<std::string>{"修改成功", "删除成功！"}));
}

// A plain item's pieces name no cell: made per colour and size by 商品录入's 修改 they would land in
// the first cell, so the modify is refused while the item holds stock, with the way forward. The
// stock sold, the same modify goes through.
TEST_F(RefusalWays, APlainItemIsMadePerCellOnceItsStockIsSold) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  AddFirstWarehouse();
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  testing_support::StoreGoodsItem(goods, {.category = "服装", .code = "P902", .name = "帽子"});
  goods.CloseAllTables();
  if (HasFatalFailure()) return;
  globals->Documents().Hooks().open_line_entry = nullptr;
  SettleWalkIn(tarvin::DocumentMode::kPurchase, "商品采购", Line("P902", "帽子", 2, 20), "40");
  // 修改 with quantities and amounts per cell of 红/S: what the last box said.
  const auto made_per_cell = [&] {
    const std::unique_ptr<tarvin::GoodsNavigator> navigator = OpenGoodsNavigator();
    EXPECT_NE(navigator, nullptr);
    if (navigator == nullptr) return std::string("(no editor)");
    tarvin::GoodsEditor& editor = *navigator->Editor();
    EXPECT_EQ(editor.编号框.Text(), "P902");
    for (const int tick : {0, 1, 3}) editor.SetTick(tick, true);
    editor.编辑框1.SetText("红");
    editor.AddSiblingItem();
    editor.综合树型框.SetSelection(0);
    editor.编辑框1.SetText("S");
    editor.AddChildItem();
    AnswerStandardBox();
    AnswerStandardBox();
    EXPECT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 2));
    rt::test::ProcessPendingEvents();
    editor.form.Destroy();
    navigator->form.Destroy();
    goods.CloseAllTables();
    return script.Seen().back().text;
  };
  EXPECT_EQ(made_per_cell(),
            "该商品尚有库存，不能改为按参数分别记录其数量或金额\n请先售出、调出或报损其库存，"
            "或在商品录入中将各仓库的库存数量和金额改为0");
  EXPECT_EQ(GoodsField("P902", "表头"), "&");
  SettleWalkIn(tarvin::DocumentMode::kSales, "商品零售", Line("P902", "帽子", 2, 50), "100");
  EXPECT_EQ(made_per_cell(), "修改成功");
  EXPECT_EQ(GoodsField("P902", "表头"), "红&1");
}

// An operator refused for a right his group lacks is told which right and who grants it: an operator
// with 管理员权 ticks it for the group in 操作员权限设置, and at his next login the tile opens.
TEST_F(RefusalWays, AMissingRightIsGrantedToTheGroupInTheRightsWindowAndTheTileThenOpens) {
  ASSERT_TRUE(StartFirstTime("店长2025"));
  AddFirstWarehouse();
  // 营业员's 保存 in the rights window with 小李 and every right but `withheld` (none: every one).
  const auto save_group = [this](const std::string& withheld) {
    ClickGroup(1);
    ExpectModal("操作员权限设置", [this, withheld](rt::HWND rights) {
      ASSERT_TRUE(rt::test::ChooseTreeItem(rt::test::FindControl(rights, "一级分类框"), 1));  // 营业员
      rt::test::ProcessPendingEvents();
      const rt::HWND names = rt::test::FindControl(rights, "姓名表");
      if (rt::GridRowCount(names) == 1) {
        ASSERT_TRUE(Press(SystemUi(), rights, "添加行"));
        ASSERT_TRUE(rt::test::TypeIntoGridCell(names, 1, 0, "小李"));
        ASSERT_TRUE(rt::test::TypeIntoGridCell(names, 1, 1, "xl0616"));
      }
      ASSERT_TRUE(Press(SystemUi(), rights, "选择全部权限"));
      const rt::HWND grid = rt::test::FindControl(rights, "权限表");
      for (int row = 1; row < rt::GridRowCount(grid) && !withheld.empty(); ++row)
        if (rt::GridCellText(grid, row, 0) == withheld) {
          ASSERT_TRUE(rt::test::TickGridCell(grid, row, 1));
          EXPECT_FALSE(rt::GridCellTicked(grid, row, 1));
        }
      ExpectBox(SystemUi());
      ASSERT_TRUE(Press(SystemUi(), rights, "保存"));
      EXPECT_EQ(texts.back(), "添加成功");
    });
    ClickExtra(2);
  };
  // The lock's login as that operator.
  const auto log_in = [this](int group, const std::string& password) {
    script.Expect(rt::ModalKind::kMessageLoop,
                  [group, password](const rt::ModalLoop& loop) -> std::optional<int> {
                    tarvin::testing::LogIn(loop.window, group, 0, password);
                    return std::nullopt;
                  });
    ClickPanel(Main().panel.link_buttons[3]);  // 锁定
  };
  save_group("仓库增减");
  log_in(1, "xl0616");
  ASSERT_EQ(Context().operator_name, "小李");

  ExpectBox(MainUi());
  ClickGroup(2);
  ClickCentre(1);  // 仓库增减
  EXPECT_EQ(texts.back(),
            "你没有操作权限\n请拥有管理员权的操作员在操作员权限设置中为您的分组开通“仓库增减”权限");
  EXPECT_EQ(LastLine(texts.back()).substr(0, tarvin::kMissingRightWayForward.size()),
            tarvin::kMissingRightWayForward);

  log_in(0, "店长2025");
  ASSERT_TRUE(tarvin::HasRight(Context().rights, "管理员权"));
  save_group("");
  log_in(1, "xl0616");
  ASSERT_EQ(Context().operator_name, "小李");
  bool opened = false;
  ExpectModal("增减仓库", [&opened](rt::HWND) { opened = true; });
  ClickGroup(2);
  ClickCentre(1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(script.Pending(), 0);
}

}  // namespace
