// The system instance's windows' looks from their table: each window below is opened as the
// program opens it, and each element's look on the live window is compared with its row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/data_directory.h"
#include "core/reconciliation.h"
#include "goods/windows/class_windows.h"
#include "main_window_fixture.h"
#include "parties/supplier_category_window.h"
#include "parties/supplier_window.h"
#include "personnel/roster_window.h"
#include "personnel/setting_windows/card_designer_window.h"
#include "personnel/setting_windows/department_window.h"
#include "runtime/controls/testing/controls_testing.h"
#include "shell/login_window.h"
#include "shell/vendor_texts.h"
#include "shell_fixture.h"
#include "statistics/handover/cashier_detail_window.h"
#include "statistics/handover/handover_ledgers.h"
#include "support/look_table.h"
#include "ui/core/caption_button.h"

namespace {

using look_table::At;
using look_table::Look;
using look_table::LookRow;
using look_table::Part;

class SystemLookSweep : public shell_test::ShellTest {};

// Both login windows: the three buttons' captions and the welcome line black at alpha 200, the
// field captions 14 pixels bold and underlined, the password box as its own test gives it.
std::vector<LookRow> LoginLooks(bool unit) {
  std::vector<LookRow> rows;
  for (const char* button : {"登录", "修改密码", "退出"})
    rows.push_back({Part::kButton, button, Look::kTextColour, At(0, 200)});
  rows.push_back({Part::kLabel, "欢迎使用Tarvin服装行业管理软件", Look::kTextColour, At(0, 200)});
  const std::vector<std::string> captions =
      unit ? std::vector<std::string>{"分    组：", "姓    名：", "密    码：", "核算单位："}
           : std::vector<std::string>{"分  组：", "姓  名：", "密  码："};
  for (const std::string& caption : captions) {
    rows.push_back({Part::kLabel, caption, Look::kFontSize, 14});
    rows.push_back({Part::kLabel, caption, Look::kFontStyle, 5});
  }
  rows.push_back({Part::kEditBox, "1", Look::kTextColour, At(0x000080, 200)});
  rows.push_back({Part::kEditBox, "1", Look::kBackground, At(0xFFFFFF, 255)});
  rows.push_back({Part::kEditBox, "1", Look::kFrame, At(0xFF8800, 80)});
  return rows;
}

TEST_F(SystemLookSweep, EveryElementLooksAsItsTableRowSays) {
  struct WindowLooks {
    const char* window;
    tarvin::LoginWindowKind kind;
    std::vector<LookRow> rows;
  };
  const WindowLooks windows[] = {
      {"OperatorLoginWindow", tarvin::LoginWindowKind::kOperator, LoginLooks(false)},
      {"UnitLoginWindow", tarvin::LoginWindowKind::kUnit, LoginLooks(true)},
  };
  for (const WindowLooks& window : windows) {
    SCOPED_TRACE(window.window);
    tarvin::LoginWindow login(globals->UiInstance(tarvin::ui::SubApplication::kSystem));
    ASSERT_TRUE(login.Create({.kind = window.kind}));
    look_table::ExpectNoDifferences(look_table::LookDifferences(login.form.Handle(), window.rows));
  }
}

// The main panel as the logged-in operator sees it: white captions over the skin, the slogan on
// its grey-to-white diagonal gradient, black status and message lines.
std::vector<LookRow> MainPanelLooks() {
  const std::int64_t white = At(0xFFFFFF, 200);
  std::vector<LookRow> rows;
  auto tile = [&rows](const char* caption, std::int64_t colour, std::int64_t style) {
    rows.push_back({Part::kTile, caption, Look::kTextColour, colour});
    rows.push_back({Part::kTile, caption, Look::kFontSize, 16});
    rows.push_back({Part::kTile, caption, Look::kFontStyle, style});
  };
  for (const char* group : {"营业", "商品管理", "统计查询", "往来管理", "人事工资", "财务管理", "数据管理"})
    tile(group, white, -1);
  for (const char* centre : {"销售", "采购", "仓储", "结算"}) tile(centre, white, -1);
  // The extra tiles: bold and underlined, nearly opaque.
  for (const char* extra :
       {"基本设置", "权限设置", "提成设置", "对账提示汇总", "历史收银查询", "结算单据查询", "收银交班"})
    tile(extra, At(0xFFFFFF, 250), 5);
  for (const char* link : {"电话", "QQ", "帮助", "锁定"}) {
    rows.push_back({Part::kButton, link, Look::kTextColour, At(0xFFFFFF, 255)});
    rows.push_back({Part::kButton, link, Look::kFontSize, 14});
    rows.push_back({Part::kButton, link, Look::kFontStyle, -1});
  }
  rows.push_back({Part::kLabel, "营业", Look::kTextColour, white});
  rows.push_back({Part::kLabel, "营业", Look::kFontSize, 26});
  rows.push_back({Part::kLabel, "营业", Look::kFontStyle, 1});
  const std::string slogan = std::string(tarvin::kSloganLine) + "\r\n" + std::string(tarvin::kVendorLine);
  rows.push_back({Part::kLabel, slogan, Look::kTextColour, At(0, 200)});
  rows.push_back({Part::kLabel, slogan, Look::kGradientMode, 2});
  rows.push_back({Part::kLabel, slogan, Look::kBackground1, At(0x808080, 100)});
  rows.push_back({Part::kLabel, slogan, Look::kBackground2, At(0xFFFFFF, 100)});
  rows.push_back({Part::kLabel, slogan, Look::kFontSize, 12});
  rows.push_back({Part::kLabel, "分 组：管理员    姓 名：yyy", Look::kTextColour, At(0, 200)});
  rows.push_back({Part::kLabel, "", Look::kTextColour, At(0, 255)});
  rows.push_back({Part::kLabel, "", Look::kFontSize, 16});
  return rows;
}

class MainWindowLookSweep : public shell_test::MainWindowTest {};

TEST_F(MainWindowLookSweep, EveryPanelElementLooksAsItsTableRowSays) {
  ASSERT_TRUE(StartLoggedIn());
  look_table::ExpectNoDifferences(look_table::LookDifferences(main.Handle(), MainPanelLooks()));
}

// ---- The skinned menus ----------------------------------------------------------------------------

using look_table::MenuLook;
using look_table::MenuRow;

// A skinned menu of those items: a slightly translucent white ground in a dark frame with a grey
// column down its left side, dark item texts, and a hovered item white on a blue bar in a blue frame.
std::vector<MenuRow> SkinnedMenuLooks(const std::vector<std::string>& items) {
  std::vector<MenuRow> rows = {{"", MenuLook::kGround, At(0xFFFFFF, 240)},
                               {"", MenuLook::kFrame, At(0, 125)},
                               {"", MenuLook::kColumn, At(0x606060, 70)}};
  for (const std::string& item : items) {
    rows.push_back({item, MenuLook::kText, At(0, 190)});
    rows.push_back({item, MenuLook::kHoveredBar, At(0xC06000, 210)});
    rows.push_back({item, MenuLook::kHoveredFrame, At(0xC06000, 170)});
    rows.push_back({item, MenuLook::kHoveredText, At(0xFFFFFF, 250)});
  }
  return rows;
}

class MenuLookSweep : public shell_test::MainWindowTest {
 protected:
  // The next popup menu is read against the skinned looks of its items.
  void ExpectSkinnedMenu(const char* menu, std::vector<std::string> items) {
    script.Expect(rt::ModalKind::kPopupMenu, [menu, items](const rt::ModalLoop& loop) -> std::optional<int> {
      for (const std::string& difference :
           look_table::MenuLookDifferences(loop.window, SkinnedMenuLooks(items)))
        ADD_FAILURE() << menu << ": " << difference;
      return 0;
    });
  }
  void SetUp() override {
    ASSERT_TRUE(StartLoggedIn());
    MakeEveryTable();
  }
};

// While the finance documents' window is open (not modal), every popup menu of the program is
// skinned: the main window's six menus are read as they show.
TEST_F(MenuLookSweep, TheMainWindowsMenusLookAsTheirTablesSay) {
  main.DispatchPanelButton(1, 4);
  ASSERT_NE(globals->FinanceDocuments().Window(), nullptr) << "营业结算 opens the finance documents";
  const struct {
    const char* menu;
    std::function<void()> open;
    std::vector<std::string> items;
  } menus[] = {
      {"财务凭证", [this] { main.DispatchPanelButton(6, 1); }, {"凭证制作", "凭证汇总"}},
      {"财务帐薄",
       [this] { main.DispatchPanelButton(6, 2); },
       {"一级科目分类账", "三栏科目分类账", "多栏科目分类账"}},
      {"财务报表", [this] { main.DispatchPanelButton(6, 3); }, {"综合报表", "辅助报表", "报表设计"}},
      {"会计设置", [this] { main.DispatchPanelButton(6, 4); }, {"科目设置", "余额初始化"}},
      {"仓库库存编辑",
       [this] { main.DispatchPanelButton(2, 3); },
       {"库存总表", "基本参数库存表", "高级参数库存表"}},
      {"工具帮助",
       [this] {
         main.OnPanelEvent(CaptionButtonKey(tarvin::ui::kCaptionMenu), tarvin::ui::kKindCaptionButton);
       },
       {"重新登陆", "帮助", "检查并升级版本"}},
  };
  for (const auto& menu : menus) {
    ExpectSkinnedMenu(menu.menu, menu.items);
    menu.open();
    EXPECT_EQ(script.Pending(), 0);
  }
}

// The report editor, opened from 财务报表 while the finance documents are open, pops its three
// menus from its text buttons: 打印设置 (its 设置打印表头 hidden), 单元格 with its sub-menus and the
// checked 允许选择块, and 编辑 with the shortcut texts of 合并 and 全选.
TEST_F(MenuLookSweep, TheReportEditorsMenusLookAsTheirTablesSay) {
  main.DispatchPanelButton(1, 4);
  ASSERT_NE(globals->FinanceDocuments().Window(), nullptr);
  const auto with = [](std::vector<MenuRow> rows, const std::vector<MenuRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  const std::vector<std::string> sub_menus = {"设置单元格类型", "对齐方式", "日期格式", "货币前缀",
                                              "图片显示方式"};
  std::vector<MenuRow> arrows;
  for (const std::string& item : sub_menus) {
    arrows.push_back({item, MenuLook::kArrow, At(0, 140)});
    arrows.push_back({item, MenuLook::kHoveredArrow, At(0xFFFFFF, 250)});
  }
  const struct {
    const char* button;
    std::vector<MenuRow> rows;
  } menus[] = {
      {"打印", SkinnedMenuLooks({"打印(&P)", "打印预览", "打印到打印机"})},
      {"单元格编辑", with(with(SkinnedMenuLooks({"设置单元格类型", "表格颜色", "字体", "对齐方式", "日期格式",
                                                 "货币前缀", "图片显示方式", "置单元格小数位数", "边距",
                                                 "允许选择块", "选择区文字颜色"}),
                               arrows),
                          {{"允许选择块", MenuLook::kCheck, At(0, 110)},
                           {"允许选择块", MenuLook::kHoveredCheck, At(0xFFFFFF, 230)}})},
      {"行列编辑", SkinnedMenuLooks({"删除行", "删除列", "插入行", "插入列", "添加行", "添加列", "合并",
                                     "拆分", "加线条", "删线条", "选择", "全选"})},
  };
  rt::test::ExpectMenuChoice(script, main.form.Menu(), "报表设计");
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& editor) -> std::optional<int> {
    EXPECT_EQ(editor.title, "报表编辑");
    for (const auto& menu : menus) {
      SCOPED_TRACE(menu.button);
      const auto* button = look_table::detail::Nth<tarvin::ui::UiButton>(editor.window, menu.button, false);
      if (button == nullptr) {
        ADD_FAILURE() << "no text button " << menu.button;
        continue;
      }
      script.Expect(rt::ModalKind::kPopupMenu, [&](const rt::ModalLoop& loop) -> std::optional<int> {
        look_table::ExpectNoDifferences(look_table::MenuLookDifferences(loop.window, menu.rows));
        return 0;
      });
      const rt::RectF r = button->GetRect();
      rt::test::Mouse(editor.window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                      static_cast<int>(r.y + r.height / 2));
    }
    rt::PostMessageA(editor.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  main.DispatchPanelButton(6, 3);
  EXPECT_EQ(script.Pending(), 0);
}

// With the finance documents open the other windows' menus are skinned too: 结算单据查询's 查询
// and 打印 (the window not modal) and the document window's 打印操作.
TEST_F(MenuLookSweep, TheQueryAndDocumentWindowsMenusLookAsTheirTablesSay) {
  main.DispatchPanelButton(1, 4);
  ASSERT_NE(globals->FinanceDocuments().Window(), nullptr);
  main.DispatchExtraButton(6);
  const rt::HWND query = rt::test::FindForm("资金单据查询");
  ASSERT_NE(query, 0);
  ExpectSkinnedMenu("查询", {"按单据编号", "按单位名称"});
  rt::test::ClickToolbarButton(rt::test::FindControl(query, "工具条1"), 0);
  ExpectSkinnedMenu("打印", {"打印列表", "打印内容"});
  rt::test::ClickToolbarButton(rt::test::FindControl(query, "工具条1"), 1);
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "商品零售单");
    ExpectSkinnedMenu("打印操作", {"账单打印", "小票打印"});
    rt::test::ClickToolbarDropDown(rt::test::FindControl(loop.window, "单据工具条"), 4);
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  main.DispatchPanelButton(1, 1);
  EXPECT_EQ(script.Pending(), 0);
}

// The sub-windows' own popup menus are skinned alike while the finance documents are open: the
// cashier detail's 查询明细 (its 查询 drop-down), the 分类修改 of the goods' colour and size classes,
// of the supplier categories and of the departments (each tree's right button), and the card
// designer's 表格操作 (the card's right button).
TEST_F(MenuLookSweep, TheSubWindowsMenusLookAsTheirTablesSay) {
  main.DispatchPanelButton(1, 4);
  ASSERT_NE(globals->FinanceDocuments().Window(), nullptr);
  // A tree shows its menu on an item; an item added on screen is enough for the looks.
  const auto right_click_tree = [](rt::TreeBox& tree) {
    if (tree.Count() == 0) tree.AddItem(-1, "甲");
    ASSERT_TRUE(rt::test::RightClickTreeItem(tree.Handle(), 0));
    rt::test::ProcessPendingEvents();
  };
  {
    SCOPED_TRACE("收银明细");
    const std::string folder = Context().program_folder;
    const std::string list = rt::JoinPath(folder, "lsk\\lsjbb.edb");
    const auto ledger = [&folder](std::string_view name) {
      return rt::JoinPath(folder, "dzk\\" + std::string(name) + ".edb");
    };
    ASSERT_TRUE(tarvin::HandoverListBuild(ledger(tarvin::kIncomingLedger), ledger(tarvin::kOutgoingLedger),
                                          list, tarvin::TablePassword(Context()).View()));
    tarvin::CashierDetailWindow detail(globals->Statistics(), {list, 1, "甲", "交班应交款明细表"});
    ASSERT_TRUE(detail.Create());
    ExpectSkinnedMenu("查询明细", {"查询收入单", "查询付款单", "查询所有单"});
    rt::test::ClickToolbarDropDown(detail.工具条1.Handle(), 1);
    EXPECT_EQ(script.Pending(), 0);
  }
  {
    SCOPED_TRACE("参数分类");
    tarvin::GoodsModule& goods = globals->Goods();
    tarvin::ColourSizeClassWindow classes(goods, goods.TableSet().matrix_classes,
                                          goods.TableSet().matrix_values, nullptr);
    ASSERT_TRUE(classes.Create(main.Handle()));
    classes.form.Show();
    ExpectSkinnedMenu("分类修改", {"添加颜色同级", "添加颜色下级", "修改颜色", "删除颜色"});
    right_click_tree(classes.颜色分类树型框);
    EXPECT_EQ(script.Pending(), 0);
  }
  {
    SCOPED_TRACE("供应商分类");
    tarvin::SupplierWindow suppliers(globals->Customers());
    ASSERT_TRUE(suppliers.Create());
    tarvin::SupplierCategoryWindow categories(suppliers);
    ASSERT_TRUE(categories.Create());
    categories.form.Show();
    ExpectSkinnedMenu("分类修改", {"添加分类同级", "添加分类下级", "修改分类", "删除分类"});
    right_click_tree(categories.供应分类树型框);
    EXPECT_EQ(script.Pending(), 0);
  }
  {
    SCOPED_TRACE("部门分类");
    tarvin::DepartmentWindow departments(globals->UiInstance(tarvin::ui::SubApplication::kPersonnel),
                                         globals->Personnel());
    ASSERT_TRUE(departments.Create(main.Handle()));
    departments.form.Show();
    ExpectSkinnedMenu("分类修改", {"添加颜色同级", "添加颜色下级", "修改颜色", "删除颜色"});
    right_click_tree(departments.部门树型框);
    EXPECT_EQ(script.Pending(), 0);
  }
  {
    SCOPED_TRACE("人事登记卡设计");
    // Opened from the roster, as the program does: the roster's table is made at its first opening.
    globals->Personnel().OpenPersonnelRecords();
    rt::test::ProcessPendingEvents();
    ASSERT_NE(globals->Personnel().Roster(), nullptr);
    tarvin::CardDesignerWindow designer(globals->UiInstance(tarvin::ui::SubApplication::kPersonnel),
                                        globals->Personnel());
    ASSERT_TRUE(designer.Create(globals->Personnel().Roster()->Handle()));
    designer.form.Show();
    ExpectSkinnedMenu("表格操作", {"上插入行", "下插入行", "删除行", "前插入列", "后插入列", "删除列",
                                   "合并行列", "分开行列", "保存"});
    rt::test::Mouse(designer.卡片表.Handle(), rt::test::MouseAction::kPress, 20, 20, rt::VK_RBUTTON);
    rt::test::Mouse(designer.卡片表.Handle(), rt::test::MouseAction::kRelease, 20, 20, rt::VK_RBUTTON);
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(script.Pending(), 0);
  }
}

}  // namespace
