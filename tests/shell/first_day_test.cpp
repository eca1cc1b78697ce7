// The first day of a new shop on the real main window, started on an empty folder with nothing set
// up by hand: a warehouse, a goods item with a shipped unit, a purchase and a walk-in sale paid in
// cash with change, then a customer of the demo company's level and region. Every step runs on the
// settings, the starting set and the demo data that first run makes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/data_directory.h"
#include "core/settings_file.h"
#include "documents/checkout/checkout_window.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/documents_entry.h"
#include "documents/window/document_window.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "parties/customer_editor_window.h"
#include "parties/customer_hub_window.h"
#include "parties/parties_entry.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/win/system.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/main_window.h"
#include "shell/testing/shell_testing.h"
#include "shell_fixture.h"
#include "stock/warehouse_changes.h"

namespace {

using tarvin::DocumentMode;
namespace col = tarvin::line_col;

constexpr const char* kPlain = "0|0|0|0|0|0|0|0";

class FirstDayTest : public shell_test::ShellTest {
 protected:
  FirstDayTest() {
    rt::SystemSettings settings = rt::CurrentSystemSettings();
    settings.screen = {0, 0, 1024, 600};
    settings.work_area = {0, 0, 1024, 600};
    settings.max_track_width = 1036;
    settings.max_track_height = 612;
    rt::SetSystemSettingsForTest(settings);
  }

  void AnswerStandardBox() { script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk); }

  // The first start: first run, then the first login with the default password, which must be
  // replaced before the main window shows.
  bool StartFirstTime() {
    if (!main.CreateForm()) return false;
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      tarvin::testing::LogIn(loop.window, 0, 0, "123");
      return std::nullopt;
    });
    script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
      rt::test::KeyPress(loop.window, rt::VK_RETURN);
      return std::nullopt;
    });
    rt::test::ExpectInputBox(script, "店长的密码");
    return main.Start();
  }

  std::string Setting(std::string_view section, std::string_view key) {
    const rt::ScopedSecret password = tarvin::SettingsPassword(Context());
    return tarvin::ReadIniValue(tarvin::MainSettingsPath(Context().program_folder), password.View(), section,
                                key);
  }

  // A field of the goods record with that code.
  std::string GoodsField(const std::string& code, const std::string& field) {
    rt::TableFile goods;
    EXPECT_TRUE(goods.Open(rt::JoinPath(Context().goods_folder, "spkc.edb"),
                           tarvin::TablePassword(Context()).View()));
    if (!goods.Find(rt::TableFilter().Equals("商品编号", rt::Value(code)))) return "(none)";
    return goods.ReadText(field);
  }

  // The goods editor beside the navigator, as 商品录入 opens them (not modally, so the test drives
  // them): a new item named `name` in the shipped unit 件, saved.
  std::string EnterGoodsItem(const std::string& name) {
    tarvin::GoodsModule& goods = globals->Goods();
    goods.GoodsModuleEntry(99, 0);
    tarvin::GoodsNavigator navigator(globals->UiInstance(tarvin::ui::SubApplication::kGoods), goods);
    EXPECT_TRUE(navigator.Create());
    navigator.form.Show();
    for (int i = 0; i < 200 && navigator.Editor() == nullptr; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      rt::test::ProcessPendingEvents();
    }
    if (navigator.Editor() == nullptr) return {};
    tarvin::GoodsEditor& editor = *navigator.Editor();
    rt::test::ProcessPendingEvents();
    const std::string code = editor.编号框.Text();
    editor.名称框.SetText(name);
    rt::test::Click(editor.按钮13.Handle());  // 生成: the quick code
    rt::test::Click(editor.扩展添加.Handle());
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(editor.图片框1.Visible()) << "the unit picker opens";
    EXPECT_EQ(editor.树型框2.Title(1), "件") << "the shipped units are listed";
    EXPECT_TRUE(rt::test::DoubleClickTreeItem(editor.树型框2.Handle(), 1));
    const rt::GridHandle units = editor.计量明细表.Grid();
    EXPECT_EQ(rt::GridCellText(units, 1, 0), "件");
    rt::GridSetCellText(units, 1, 1, "1");
    AnswerStandardBox();  // 保存完成
    EXPECT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 1));
    rt::test::ProcessPendingEvents();
    editor.form.Destroy();
    navigator.form.Destroy();
    goods.CloseAllTables();
    return code;
  }

  // A line of `quantity` × the plain goods item at `price`, costing 20, as line entry leaves it.
  static tarvin::DocLine Line(const std::string& code, const std::string& name, double quantity,
                              double price) {
    tarvin::DocLine line(col::kCount);
    line[col::kGoodsCode] = code;
    line[col::kActualCode] = code;
    line[col::kName] = name;
    line[col::kColour] = "黑";
    line[col::kSize] = "L";
    line[col::kQuantity] = rt::NumberToText(quantity);
    line[col::kUnit] = "件";
    line[col::kPrice] = rt::NumberToText(price);
    line[col::kDiscount] = "1";
    line[col::kAmount] = rt::NumberToText(quantity * price);
    line[col::kProfit] = rt::NumberToText(quantity * (price - 20));
    line[col::kCategory] = "服装";
    line[col::kFlags] = kPlain;
    line[col::kRow] = "1";
    line[col::kColumn] = "1";
    line[col::kBaseQuantity] = rt::NumberToText(quantity);
    line[col::kBaseUnit] = "件";
    line[col::kBasePrice] = rt::NumberToText(price);
    line[col::kBaseCost] = "20";
    line[col::kFactor] = "1";
    line[col::kRate] = "0";
    line[col::kCommission] = "0";
    return line;
  }

  // A document of the area's first type (商品零售 or 商品采购) to no party, executed and settled
  // in the real checkout with `tendered` in cash; the change shown is returned.
  std::string SettleWalkIn(DocumentMode mode, const tarvin::DocLine& line, const std::string& tendered) {
    tarvin::DocumentsModule& documents = globals->Documents();
    documents.Hooks().open_line_entry = nullptr;  // the line goes in as line entry leaves it
    documents.PrepareEntry(mode, tarvin::AllowedDocumentTypes(mode));
    tarvin::DocumentWindow* window = documents.MakeWindow();
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return "(no window)";
    tarvin::DocumentWindow& w = *window;
    w.商品单据.Show();
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), 0));
    EXPECT_EQ(w.HeaderCell(1, 1), "默认");
    EXPECT_EQ(w.HeaderCell(2, 1), "主仓库") << "the shipped fixed warehouse";
    EXPECT_EQ(documents.State().choice.Warehouse(), "401");
    EXPECT_NE(w.单据工具条.ButtonCaption(tarvin::doc_button::kExecute), tarvin::kUnavailable);
    const rt::GridHandle grid = w.物流高级表.Grid();
    // What opening line entry and entering a line do: a draft, the line, the totals, the draft saved.
    EXPECT_TRUE(w.StoreDraftBeforeEntry());
    if (w.HeaderCell(0, 3).empty()) w.SetHeaderCell(0, 3, w.正在编辑单据框.Text());
    tarvin::SetGridLine(grid, rt::GridAppendRow(grid), line);
    w.SumDocLines();
    w.SaveDraftFromWindow();
    EXPECT_EQ(w.BottomCell(0, 3), line[col::kAmount]);

    w.ExecuteDocument();
    EXPECT_FALSE(w.HeaderCell(0, 3).empty()) << "a number is proposed";
    const rt::HWND checkout = rt::test::FindForm("结账");
    EXPECT_NE(checkout, 0u);
    if (checkout == 0) return "(no checkout)";
    const auto text = [checkout](const char* name) {
      return rt::test::ControlText(rt::FindControl(checkout, name));
    };
    EXPECT_EQ(text("结账现收金额"), line[col::kAmount]);
    for (const char* closed : {"结账挂账金额", "结账储卡金额", "结账积分金额"})
      EXPECT_TRUE(text(closed).empty() || text(closed) == "0") << closed << ": " << text(closed);
    rt::test::Type(rt::FindControl(checkout, "收现框"), tendered);
    const std::string change = text("找零框");
    rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(documents.State().handover.PostingStepOk());
    EXPECT_EQ(rt::test::FindForm("结账"), 0u) << "checkout closes once the document is posted";
    w.商品单据.Destroy();
    rt::test::ProcessPendingEvents();
    return change;
  }

  tarvin::MainWindow main{*globals};
};

TEST_F(FirstDayTest, ANewShopStocksSellsToAWalkInCustomerAndAddsACustomerWithNoSetUpByHand) {
  ASSERT_TRUE(StartFirstTime());
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(Setting("商品单据", "单据编号"), "真");
  EXPECT_EQ(Setting("价格控制", "价格策略"), "3");
  EXPECT_EQ(Context().axis_captions.vertical, "一级参数");

  AnswerStandardBox();                       // "没有发现一个仓库，请及时创建，否则出错"
  globals->Goods().GoodsModuleEntry(99, 0);  // the goods tables as 商品管理 opens them, no window
  ASSERT_EQ(tarvin::AddWarehouse(globals->Goods(), "401", "主仓库", "").outcome,
            tarvin::WarehouseOutcome::kAdded);
  globals->Goods().CloseAllTables();
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(GoodsField(code, "商品名称"), "T恤");
  EXPECT_EQ(GoodsField(code, "助记码"), "tx");

  SettleWalkIn(DocumentMode::kPurchase, Line(code, "T恤", 3, 20), "60");
  EXPECT_EQ(GoodsField(code, "K401数量"), "3");
  const std::string change = SettleWalkIn(DocumentMode::kSales, Line(code, "T恤", 1, 50), "100");
  EXPECT_EQ(change, "50");
  EXPECT_EQ(GoodsField(code, "K401数量"), "2");

  // A customer of the demo company's first level and region, which first run made.
  tarvin::CustomerModule& customers = globals->Customers();
  customers.OpenCustomerModule(1);
  ASSERT_NE(customers.Hub(), nullptr);
  rt::test::ProcessPendingEvents();
  tarvin::CustomerHubWindow& hub = *customers.Hub();
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);  // the hub's own editor; the test makes one
    return std::nullopt;
  });
  hub.New();
  tarvin::CustomerEditorWindow editor(hub);
  ASSERT_TRUE(editor.Create());
  editor.form.Show();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle record = editor.上表格.Grid();
  ASSERT_TRUE(rt::test::TypeIntoGridCell(editor.上表格.Handle(), 1, 1, "李明服饰"));
  ASSERT_TRUE(rt::test::ChooseGridListItem(editor.上表格.Handle(), 3, 1, 0));  // 一级会员
  ASSERT_TRUE(rt::test::ChooseGridListItem(editor.上表格.Handle(), 3, 3, 0));  // 东区
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(rt::GridCellText(record, 3, 1), "一级会员");
  EXPECT_EQ(rt::GridCellText(record, 3, 3), "东区");
  editor.Save();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle list = hub.Grid();
  // After the demo company's 1,500 customers.
  ASSERT_EQ(rt::GridRowCount(list), 1502);
  EXPECT_EQ(rt::GridCellText(list, 1501, 1), "李明服饰");
  editor.form.Destroy();
  hub.form.Destroy();
}

}  // namespace
