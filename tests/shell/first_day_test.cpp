// The first day of a new shop on the real main window, started on an empty folder with nothing set
// up by hand: a warehouse, a goods item with a shipped unit, a purchase and a walk-in sale paid in
// cash with change, then a customer of the demo company's level and region. Every step runs on the
// settings, the starting set and the demo data that first run makes. A shop that starts for real
// empties the data first with 空白数据库.
#include <gtest/gtest.h>

#include "admin/data_folders.h"
#include "core/data_directory.h"
#include "documents/doc_staff.h"
#include "documents/documents_entry.h"
#include "documents/window/staff_picker.h"
#include "parties/customer_editor_window.h"
#include "parties/customer_hub_window.h"
#include "parties/parties_entry.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"

namespace {

using tarvin::DocumentMode;

class FirstDayTest : public shell_test::ShopDayTest {};

TEST_F(FirstDayTest, ANewShopStocksSellsToAWalkInCustomerAndAddsACustomerWithNoSetUpByHand) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(Setting("商品单据", "单据编号"), "真");
  EXPECT_EQ(Setting("价格控制", "价格策略"), "3");
  EXPECT_EQ(Context().axis_captions.vertical, "一级参数");

  AddFirstWarehouse();
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(GoodsField(code, "商品名称"), "T恤");
  EXPECT_EQ(GoodsField(code, "助记码"), "tx");

  SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code, "T恤", 3, 20), "60");
  EXPECT_EQ(GoodsField(code, "K401数量"), "3");
  const WalkIn sale = SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, "T恤", 1, 50), "100");
  EXPECT_EQ(sale.change, "50");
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

// README's third step lets a shop name its warehouse 401 as it likes: the settings still hold the
// shipped name beside the code, yet the documents show and book the warehouse by its own name, and
// the stock account's details add up to the stock the goods hold.
TEST_F(FirstDayTest, AShopThatNamesItsWarehouseBooksItsStockUnderThatName) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  ASSERT_EQ(Setting("零售用户", "仓库名称"), "主仓库");
  AddFirstWarehouse("总仓");
  const std::string code = EnterGoodsItem("T恤");
  ASSERT_FALSE(code.empty());
  SettleWalkIn(DocumentMode::kPurchase, "商品采购", Line(code, "T恤", 3, 20), "60");
  SettleWalkIn(DocumentMode::kSales, "商品零售", Line(code, "T恤", 1, 50), "100");

  rt::TableFile vouchers;
  ASSERT_TRUE(vouchers.Open(rt::JoinPath(Context().accounting_folder, "pz.edb"),
                            tarvin::TablePassword(Context()).View()));
  const auto lines = vouchers.ReadFields({"总账科目", "明细科目", "借方金额", "贷方金额"});
  ASSERT_TRUE(lines.has_value());
  double stock = 0;
  int stock_lines = 0;
  for (const rt::FieldRow& line : *lines) {
    if (line.values[0].ToText() != "存货") continue;
    ++stock_lines;
    EXPECT_EQ(line.values[1].ToText(), "总仓");
    stock += line.values[2].ToNumber() - line.values[3].ToNumber();
  }
  EXPECT_EQ(stock_lines, 2) << "the purchase and the sale's cost";
  EXPECT_EQ(GoodsField(code, "K401数量"), "2");
  EXPECT_DOUBLE_EQ(stock, rt::TextToNumber(GoodsField(code, "K401金额")));

  // The executed documents' lines, which the summaries and statistics read, name it too.
  int stored_lines = 0;
  for (const std::string& area : {Context().purchase_folder, Context().sales_folder}) {
    for (const std::string& file : rt::ListFiles(area)) {
      if (file.size() < 9 || file.substr(file.size() - 9) != "spltw.edb") continue;
      rt::TableFile lines;
      ASSERT_TRUE(lines.Open(rt::JoinPath(area, file), tarvin::TablePassword(Context()).View()));
      for (bool more = lines.First(); more; more = lines.Next(), ++stored_lines)
        EXPECT_EQ(lines.ReadText(5), "总仓") << file;
    }
  }
  EXPECT_EQ(stored_lines, 2);
}

// The handler filter of a new shop: the staff picker saves the chosen names (no box), and the stock
// documents then offer those alone instead of the whole roster.
TEST_F(FirstDayTest, TheHandlersChosenOnANewShopAreThoseItsPurchasesOffer) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  tarvin::DocumentsModule& documents = globals->Documents();
  documents.PrepareEntry(DocumentMode::kPurchase, tarvin::AllowedDocumentTypes(DocumentMode::kPurchase));
  const std::string personnel = Context().personnel_folder;
  const auto candidates = [&] {
    std::vector<std::string> names;
    EXPECT_TRUE(tarvin::StaffCandidates(personnel, tarvin::TablePassword(Context()).View(),
                                        tarvin::doc_type::kPurchase, names));
    return names;
  };
  const std::vector<std::string> roster = candidates();
  ASSERT_GT(roster.size(), 1u) << "the demo roster";

  tarvin::StaffPicker picker(documents);
  ASSERT_TRUE(picker.Open(0, "经手人过滤"));
  ASSERT_TRUE(rt::test::ChooseListItem(picker.列表框1.Handle(), 1));
  rt::test::Click(picker.按钮1.Handle());
  const std::size_t seen = script.Seen().size();
  rt::test::Click(picker.按钮3.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_EQ(script.Seen().size(), seen) << "保存 says nothing";
  EXPECT_EQ(candidates(), std::vector<std::string>{roster[1]});
}

// 数据管理 → 清理, 空白数据库: every table of the data is emptied, the starting set with the demo
// company (管理费用's expense items too), but for the chart of accounts and the detail accounts of
// cspz.ini, which it builds anew; the operators and the settings stay.
TEST_F(FirstDayTest, ABlankDataSetEmptiesEveryTableButTheChartAndKeepsTheOperatorsAndSettings) {
  ASSERT_TRUE(StartFirstTime("店长的密码"));
  const std::vector<std::string> kept = {"tzrb", "tzrb.ini"};
  const testing_support::DataSetState operators_and_settings = DataState(kept);
  ASSERT_EQ(MakeBlankDataSet(), "清理完成");

  std::vector<std::string> filled;
  const testing_support::DataSetState data =
      DataState({std::begin(tarvin::kInitialisedFolders), std::end(tarvin::kInitialisedFolders)});
  for (const auto& [path, file] : data.files)
    if (file.table && file.lines.size() > 1) filled.push_back(path);
  EXPECT_EQ(filled, (std::vector<std::string>{"hsk\\slkm.edb", "hsk\\zzkm.edb"}));
  EXPECT_TRUE(data.files.contains("spk\\flsz.edb")) << "the units' table is there, empty";
  EXPECT_TRUE(testing_support::DataSetDifferences(operators_and_settings, DataState(kept)).empty());
}

}  // namespace
