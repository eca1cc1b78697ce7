#include "stock/warehouse_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/chart_writers.h"
#include "accounting/ledgers/ledger_books.h"
#include "accounting/voucher_writers.h"
#include "core/key_change.h"
#include "core/read_result.h"
#include "core/table_schema.h"
#include "goods/goods_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "stock/basic_stock.h"
#include "stock/goods_matrix.h"
#include "stock/stock_list.h"
#include "stock/stock_sheet.h"
#include "stock/stock_view.h"
#include "support/stored_goods.h"
#include "support/table_texts.h"

namespace {

using namespace tarvin;
using goods_test::FieldTexts;

class WarehouseChangesTest : public goods_test::GoodsFixture {
 protected:
  void Enter() { goods.GoodsModuleEntry(99, 0); }

  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (const WarehouseListRow& row : goods.Warehouses()) codes.push_back(row.code);
    return codes;
  }

  // The books' tables beside the goods, as the first run makes them.
  void MakeBooks() {
    tarvin::TableSchemaRegistry books;
    tarvin::RegisterAccountingTables(books);
    ASSERT_TRUE(tarvin::MakeMissingTables(books, folder.path(), Password()));
  }
  // A voucher of April 2025 on the warehouse's 存货 detail against 现金, day and number `day`, saved
  // through the voucher window's writer.
  void BookStock(const std::string& warehouse, int day, double debit, double credit) {
    vouchers.Line({2025, 4, day}, day, "存货", warehouse, debit, credit, "真", "存货");
  }

  GoodsModule goods{context};
  const tarvin::AccountingModule books{context};
  accounting_test::WindowVouchers vouchers{books, "现金", "真"};
};

TEST_F(WarehouseChangesTest, NextFreeCodeFillsTheFirstGapAboveTheSmallestCode) {
  const struct {
    std::vector<int> codes;
    const char* next;
  } cases[] = {
      {{}, "401"},      {{401}, "402"}, {{401, 402, 404}, "403"}, {{402, 401, 405, 403}, "404"},
      {{401, 499}, ""},                  // full, although 402 to 498 are free
      {{498}, "499"},   {{405}, "406"},  // only codes above the smallest are looked at
  };
  for (const auto& c : cases) {
    const std::string path = folder.File("codes.edb");
    ASSERT_TRUE(CreateGoodsTable(path, "", {{"编号", rt::FieldType::Integer}}));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    for (int code : c.codes) ASSERT_TRUE(table.Append({code}));
    EXPECT_EQ(NextFreeCode(table, "编号", 401, 499), c.next) << c.codes.size();
  }
}

TEST_F(WarehouseChangesTest, AddingChecksItsInputFirst) {
  AddWarehouses({{401, "总仓"}});
  Enter();
  const struct {
    const char* code;
    const char* name;
    WarehouseOutcome outcome;
  } cases[] = {
      {"402", "", WarehouseOutcome::kEmptyName},         {"", "新仓", WarehouseOutcome::kBadCode},
      {"500", "新仓", WarehouseOutcome::kBadCode},       {"40.5", "新仓", WarehouseOutcome::kBadCode},
      {"401", "新仓", WarehouseOutcome::kDuplicateCode}, {"402", "总仓", WarehouseOutcome::kDuplicateName},
  };
  for (const auto& c : cases) EXPECT_EQ(AddWarehouse(goods, c.code, c.name, "").outcome, c.outcome) << c.code;
  EXPECT_EQ(Codes(), (std::vector<std::string>{"401"}));
  EXPECT_EQ(Texts(Goods()).front().size(), 19u);
}

TEST_F(WarehouseChangesTest, NamesMustFitTheirFieldsAndACodeIsReadAsTyped) {
  AddWarehouses({{401, "总仓"}});
  Enter();
  // Cut to its 40 bytes this name would be 总仓's twin.
  const std::string long_name = "总仓" + std::string(38, ' ') + "二";
  const struct {
    const char* code;
    std::string name;
    std::string keeper;
    const char* message;
  } cases[] = {
      {"401", long_name, "", "仓库名称不能超过40个字节，请修改"},  // before the duplicate checks
      {"402", "新仓", "保管员保管员保管员保管员", "仓库保管不能超过20个字节，请修改"},
  };
  for (const auto& c : cases) {
    const WarehouseChangeResult result = AddWarehouse(goods, c.code, c.name, c.keeper);
    EXPECT_EQ(result.outcome, WarehouseOutcome::kTooLong) << c.message;
    EXPECT_EQ(MessageOf(result).text, c.message);
    EXPECT_EQ(MessageOf(result).flags, rt::kBoxExclamation);
  }
  const WarehouseChangeResult renamed = RenameWarehouse(goods, "401", long_name, "");
  EXPECT_EQ(renamed.outcome, WarehouseOutcome::kTooLong);
  EXPECT_EQ(goods.Warehouses(), (WarehouseList{{"401", "总仓"}}));

  // Full-width digits are the code they show; a thousands separator makes no warehouse code.
  EXPECT_EQ(AddWarehouse(goods, "4,02", "新仓", "").outcome, WarehouseOutcome::kBadCode);
  EXPECT_EQ(AddWarehouse(goods, "４０２", "新仓", "").outcome, WarehouseOutcome::kAdded);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"401", "402"}));
}

TEST_F(WarehouseChangesTest, OutcomesCarryTheirMessages) {
  EXPECT_EQ(MessageOf(WarehouseOutcome::kDuplicateCode).text, "编号重复，请修改");
  EXPECT_EQ(MessageOf(WarehouseOutcome::kDuplicateCode).flags, rt::kBoxCritical);
  EXPECT_EQ(MessageOf(WarehouseOutcome::kEmptyName).flags, rt::kBoxQuestion);
  EXPECT_EQ(MessageOf(WarehouseOutcome::kBackupFailed).text, "备份失败");
  EXPECT_EQ(MessageOf(WarehouseOutcome::kCreateFailed).text, "创建失败");
  EXPECT_EQ(MessageOf(WarehouseOutcome::kBadCode).flags, rt::kBoxCritical);
  EXPECT_TRUE(MessageOf(WarehouseOutcome::kAdded).text.empty());
}

// The books keep a warehouse's stock under its name: two warehouses of one name would share one
// 存货 detail. A stored name with a blank at its end is the name without it.
TEST_F(WarehouseChangesTest, RenamingKeepsTheCodeAndRefusesAnotherWarehousesName) {
  AddWarehouses({{401, "总仓"}, {402, "门店"}, {403, "北库 "}});
  AddGoods({{"商品编号", "G01"}, {"K402数量", "3"}});
  const goods_test::TableTexts before = Texts(Goods());
  Enter();
  EXPECT_EQ(RenameWarehouse(goods, "402", "总仓", "李四").outcome, WarehouseOutcome::kDuplicateName);
  EXPECT_EQ(RenameWarehouse(goods, "402", "北库", "李四").outcome, WarehouseOutcome::kDuplicateName);
  EXPECT_EQ(AddWarehouse(goods, "404", "北库", "").outcome, WarehouseOutcome::kDuplicateName);
  EXPECT_EQ(MessageOf(WarehouseOutcome::kDuplicateName).text, "仓库名称重复，请修改");
  EXPECT_EQ(RenameWarehouse(goods, "402", "南库", "李四").outcome, WarehouseOutcome::kRenamed);
  EXPECT_EQ(goods.Warehouses(), (WarehouseList{{"401", "总仓"}, {"402", "南库"}, {"403", "北库 "}}));
  EXPECT_EQ(FieldOf(Warehouses(), 2, "仓库保管"), "李四");
  // Its own name, its blank dropped, with a new keeper.
  EXPECT_EQ(RenameWarehouse(goods, "403", "北库", "王五").outcome, WarehouseOutcome::kRenamed);
  EXPECT_EQ(RenameWarehouse(goods, "405", "无", "").outcome, WarehouseOutcome::kRenameFailed);
  goods.CloseAllTables();
  EXPECT_EQ(Texts(Goods()), before);
}

// The warehouse table no longer a table: 添加, 修改 and 删除 each say which table cannot be read and
// why before their word, in the one box, and the goods table stays as it was.
TEST_F(WarehouseChangesTest, AFailedChangeSaysTheTableAndWhy) {
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  const goods_test::TableTexts before = Texts(Goods());
  Enter();
  goods.CloseAllTables();  // each command opens the table afresh
  const std::filesystem::path table = rt::ToOsPath(Warehouses());
  std::filesystem::resize_file(table, std::filesystem::file_size(table) / 2);
  const struct {
    const char* word;
    std::function<WarehouseChangeResult()> change;
  } cases[] = {
      {"添加失败", [this] { return AddWarehouse(goods, "403", "北库", ""); }},
      {"修改失败", [this] { return RenameWarehouse(goods, "402", "南库", ""); }},
      {"删除失败", [this] { return DeleteWarehouse(goods, "402"); }},
  };
  for (const auto& c : cases) {
    const WarehouseMessage said = MessageOf(c.change());
    EXPECT_EQ(said.text.rfind("无法读取 " + ShownFileName(Warehouses()) + "（", 0), 0u) << said.text;
    EXPECT_TRUE(said.text.ends_with(std::string("，") + c.word)) << said.text;
    EXPECT_EQ(said.flags, rt::kBoxCritical);
  }
  goods.CloseAllTables();
  EXPECT_EQ(Texts(Goods()), before);
}

TEST_F(WarehouseChangesTest, DeletingNeedsAZeroBalanceAndNeverTheDefaultWarehouse) {
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  const struct {
    const char* code;
    FieldTexts goods;
    WarehouseOutcome outcome;
  } cases[] = {
      {"401", {}, WarehouseOutcome::kDefaultWarehouse},
      {"402", {{"扩展方式", "0|0|0|0|0|0|0|0"}, {"K402数量", "2"}}, WarehouseOutcome::kHasBalance},
      {"402",
       {{"扩展方式", "2|0|0|0|0|0|0|0"}, {"K402数量", "1!0! &0!0! &1!0!1"}},
       WarehouseOutcome::kHasBalance},
      {"402",
       {{"扩展方式", "1|0|0|0|0|0|0|0"}, {"K402数量", "0!1!1&0!0!0&0!1!1"}},
       WarehouseOutcome::kHasBalance},
      // A value a sale at cost left without pieces is stock's worth, kept by 存货 in the books.
      {"402", {{"扩展方式", "0|0|0|0|0|0|0|0"}, {"K402金额", "16"}}, WarehouseOutcome::kHasBalance},
      {"402",
       {{"扩展方式", "2|1|0|0|0|0|0|0"},
        {"K402数量", "0!0! &0!0! &0!0!0"},
        {"K402金额", "0!8! &0!-8! &0!0!0"}},
       WarehouseOutcome::kHasBalance},
      // Cells that cancel out are still counted in the all-warehouse totals.
      {"402",
       {{"扩展方式", "2|0|0|0|0|0|0|0"}, {"K402数量", "5!-5!0&0!0!0&5!-5!0"}},
       WarehouseOutcome::kHasBalance},
      {"402", {{"扩展方式", "1|0|0|0|0|0|0|0"}, {"K402数量", "!! &0!0!0&0!0! "}}, WarehouseOutcome::kDeleted},
      {"402",
       {{"扩展方式", "0|0|0|0|0|0|0|1"}, {"K402数量", "1001*0*0*2"}},
       WarehouseOutcome::kDeleted},  // a kit keeps no stock
      {"402", {{"扩展方式", "0|0|0|0|0|0|0|0"}, {"K402数量", "0.00000001"}}, WarehouseOutcome::kDeleted},
      {"402", {}, WarehouseOutcome::kDeleted},  // no goods at all
  };
  for (const auto& c : cases) {
    goods.CloseAllTables();
    rt::TableFile spkc;
    ASSERT_TRUE(spkc.Open(Goods(), Password()));
    ASSERT_TRUE(spkc.RemoveAll());
    spkc.Close();
    // The balance check reads every shape a goods table may hold, older and damaged ones (flag 1,
    // 数量 without heads, a kit's composition, noise below the cent) with the rest: written by hand.
    if (!c.goods.empty()) AddCraftedGoods(c.goods);
    Enter();
    const WarehouseOutcome outcome = DeleteWarehouse(goods, c.code).outcome;
    EXPECT_EQ(outcome, c.outcome) << c.code << " " << (c.goods.empty() ? "no goods" : c.goods[1].second);
    if (outcome == WarehouseOutcome::kDeleted) {
      EXPECT_EQ(Codes(), (std::vector<std::string>{"401"}));
      EXPECT_EQ(AddWarehouse(goods, "402", "门店", "").outcome, WarehouseOutcome::kAdded);
    } else {
      EXPECT_EQ(Codes(), (std::vector<std::string>{"401", "402"}));
    }
  }
}

// A warehouse emptied by moving its stock out (no pieces, no value, its 存货 lines netting 0) goes:
// its lines stay in the books as history, and a new warehouse cannot take its name (and its
// ledger) over. While its lines leave a value, the refusal says so and how to go on.
TEST_F(WarehouseChangesTest, AnEmptiedWarehouseGoesAndItsBooksKeepItsHistory) {
  MakeBooks();
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  const tarvin::AccountingModule accounting(context);
  BookStock("门店", 1, 200, 0);  // stock bought into 门店
  BookStock("门店", 2, 0, 150);  // most of it moved to 总仓
  Enter();
  const WarehouseChangeResult valued = DeleteWarehouse(goods, "402");
  EXPECT_EQ(valued.outcome, WarehouseOutcome::kHasBalance);
  EXPECT_EQ(MessageOf(valued).text,
            "仓库“门店”的明细科目存货\\门店尚有余额50，不能删除\n请先结清余额后再删除");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"401", "402"}));

  BookStock("门店", 3, 0, 50);  // the rest moved out: emptied
  goods.CloseAllTables();
  Enter();
  ASSERT_EQ(DeleteWarehouse(goods, "402").outcome, WarehouseOutcome::kDeleted);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"401"}));
  // The field names, then three vouchers of a 存货 line and its 现金 line each.
  EXPECT_EQ(testing_support::ReadTableTexts(accounting.VoucherTablePath(), Password()).size(), 7u);
  EXPECT_EQ(AddWarehouse(goods, "402", "门店", "").outcome, WarehouseOutcome::kDuplicateName);
  EXPECT_EQ(AddWarehouse(goods, "402", "新门店", "").outcome, WarehouseOutcome::kAdded);
}

// A warehouse whose 存货 lines took out a cent more than they put in owes value: the refusal says
// the balance with its sign, as the stock ledger shows it, not as a value the warehouse holds.
TEST_F(WarehouseChangesTest, ARefusedDeleteStatesTheBalanceWithItsSign) {
  MakeBooks();
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  accounting_test::AddAccount(tarvin::AccountingModule(context), "存货", "真");
  BookStock("门店", 1, 32, 0);
  BookStock("门店", 2, 0, 32.01);
  Enter();
  const WarehouseChangeResult owing = DeleteWarehouse(goods, "402");
  EXPECT_EQ(owing.outcome, WarehouseOutcome::kHasBalance);
  EXPECT_EQ(MessageOf(owing).text,
            "仓库“门店”的明细科目存货\\门店尚有余额-0.01，不能删除\n请先结清余额后再删除");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"401", "402"}));
}

// 科目设置 adds a warehouse's 存货 detail once the warehouse is there (its stock ledger and opening
// figure then list it), and leaves its name to 仓库增减, whose rename carries the detail. A detail
// no warehouse names is the history of a deleted one: it takes no warehouse's name.
TEST_F(WarehouseChangesTest, TheChartAddsAWarehousesDetailAndItsNameFollowsTheWarehouse) {
  MakeBooks();
  AddWarehouses({{401, "总仓"}});
  const tarvin::AccountingModule accounting(context);
  accounting_test::AddAccount(accounting, "存货", "真");
  const auto stock_details = [&] {
    std::vector<std::string> names;
    EXPECT_TRUE(tarvin::ReadDetailNames(accounting, "slkm.edb", "存货", names));
    return names;
  };

  EXPECT_EQ(AddThreeColumnDetail(accounting, "存货", "门店", false).message,
            "存货的明细科目是仓库名称，没有名为“门店”的仓库，不能添加\n请先在仓库增减中添加该仓库，或填写已有"
            "仓库的名称");
  Enter();
  ASSERT_EQ(AddWarehouse(goods, "402", "门店", "").outcome, WarehouseOutcome::kAdded);
  // A 多栏 column would not follow the warehouse's renames: the detail is a 三栏 one.
  EXPECT_EQ(AddMultiColumnDetail(accounting, "存货", "门店", false).message,
            "存货的明细科目是仓库名称，随仓库改名，不能是多栏明细科目\n请添加为三栏明细科目");
  ASSERT_TRUE(AddThreeColumnDetail(accounting, "存货", "门店", false).done);
  EXPECT_EQ(stock_details(), (std::vector<std::string>{"门店"}));

  const goods_test::TableTexts chart = Texts(accounting.UnitTable("slkm.edb"));
  EXPECT_EQ(
      RenameThreeColumnDetail(accounting, "存货", "门店", "南库").message,
      "存货的明细科目“门店”是仓库名称，科目设置中不能修改\n请在仓库增减中修改仓库名称，明细科目随之修改");
  EXPECT_EQ(Texts(accounting.UnitTable("slkm.edb")), chart);
  ASSERT_EQ(RenameWarehouse(goods, "402", "南库", "").outcome, WarehouseOutcome::kRenamed);
  EXPECT_EQ(stock_details(), (std::vector<std::string>{"南库"}));

  // Emptied and deleted, 南库 leaves its detail and lines as history, which keeps its own name.
  BookStock("南库", 1, 80, 0);
  BookStock("南库", 2, 0, 80);
  goods.CloseAllTables();
  Enter();
  ASSERT_EQ(DeleteWarehouse(goods, "402").outcome, WarehouseOutcome::kDeleted);
  EXPECT_EQ(stock_details(), (std::vector<std::string>{"南库"}));
  EXPECT_EQ(RenameThreeColumnDetail(accounting, "存货", "南库", "总仓").message, "名称重复，请修改");
  // An unused detail of a warehouse goes as any other, and comes back.
  ASSERT_TRUE(AddThreeColumnDetail(accounting, "存货", "总仓", false).done);
  EXPECT_TRUE(DeleteThreeColumnDetail(accounting, "存货", "总仓").done);
  EXPECT_EQ(stock_details(), (std::vector<std::string>{"南库"}));
}

// An emptied warehouse deleted before its 存货 detail was added leaves only its lines, which keep
// its name from a new warehouse and from a rename, each box saying which deleted warehouse keeps it.
// 科目设置 adds the detail of those lines (no warehouse has the name), so 三栏明细账 lists the deleted
// warehouse's ledger, and renames it, which gives the name again.
TEST_F(WarehouseChangesTest, ADeletedWarehousesLedgerIsListedAndItsNameGivenAgain) {
  MakeBooks();
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  const tarvin::AccountingModule accounting(context);
  accounting_test::AddAccount(accounting, "存货", "真");
  BookStock("门店", 1, 200, 0);
  BookStock("门店", 2, 0, 200);
  Enter();
  ASSERT_EQ(DeleteWarehouse(goods, "402").outcome, WarehouseOutcome::kDeleted);

  const std::string kept = "仓库名称重复，请修改\n明细科目存货\\门店是已删除仓库“门店”留在账中的历史，";
  const std::string way = "\n" + std::string(kKeptNameWayForward);
  EXPECT_EQ(MessageOf(AddWarehouse(goods, "402", "门店", "")).text, kept + "新仓库不能使用这个名称" + way);
  EXPECT_EQ(MessageOf(RenameWarehouse(goods, "401", "门店", "")).text, kept + "仓库不能改用这个名称" + way);

  const auto listed = [&](const std::string& detail) {
    const LedgerBook ledger =
        ReadLedgerBook(accounting, LedgerSource::kVoucherLines, {"2025", "1", "12"}, {"存货", detail, "真"});
    return ledger.lines ? ledger.lines->size() : 0u;
  };
  ASSERT_TRUE(AddThreeColumnDetail(accounting, "存货", "门店", false).done);
  EXPECT_EQ(listed("门店"), 2u);
  ASSERT_TRUE(RenameThreeColumnDetail(accounting, "存货", "门店", "门店（旧）").done);
  EXPECT_EQ(listed("门店（旧）"), 2u);
  EXPECT_EQ(AddWarehouse(goods, "402", "门店", "").outcome, WarehouseOutcome::kAdded);
  std::vector<std::string> details;
  ASSERT_TRUE(ReadDetailNames(accounting, "slkm.edb", "存货", details));
  EXPECT_EQ(details, (std::vector<std::string>{"门店（旧）"}));
}

// What the stock windows show of the warehouse at `index` (from 1) in the list: each item's stock
// sheet (every data row's quantity and amount), and its row in the stock navigator's list and in
// the basic-parameter stock editor's.
std::vector<std::string> ShownStock(GoodsModule& goods, int index) {
  std::vector<std::string> shown;
  goods.GoodsModuleEntry(99, 0);
  EXPECT_TRUE(FillStockViewTable(goods, StockViewKind::kAll, {}));
  rt::TableFile* view = goods.CurrentTable(goods.TableSet().view);
  if (view == nullptr) return shown;
  for (int record = 1; record <= view->RecordCount(); ++record) {
    const rt::GridHandle sheet = rt::CreateGrid();
    BuildSheetGridHeader(sheet, "颜色", "尺码");
    const GoodsMatrixLoad load = LoadGoodsMatrix(goods, *view, record, sheet, false, index);
    for (int row = 2; row < rt::GridRowCount(sheet); ++row)
      shown.push_back("sheet " + load.code + " " + std::to_string(row) + ": " +
                      rt::GridCellText(sheet, row, matrix_column::kQuantity) + " / " +
                      rt::GridCellText(sheet, row, matrix_column::kAmount));
    rt::DestroyGrid(sheet);
  }
  const auto list_rows = [&shown](const char* list, rt::GridHandle grid, int quantity, int amount) {
    for (int row = 2; row < rt::GridRowCount(grid); ++row)
      shown.push_back(std::string(list) + " " + rt::GridCellText(grid, row, 0) + ": " +
                      rt::GridCellText(grid, row, quantity) + " / " + rt::GridCellText(grid, row, amount));
    rt::DestroyGrid(grid);
  };
  rt::GridHandle grid = rt::CreateGrid();
  BuildNavigatorHeader(grid, "全部商品");
  FillStockNavigator(goods, grid, "全部商品", index, false);
  list_rows("navigator", grid, stock_list_column::kQuantity, stock_list_column::kAmount);
  EXPECT_TRUE(FillStockViewTable(goods, StockViewKind::kBasic, {}));
  grid = rt::CreateGrid();
  BuildBasicStockHeader(grid);
  FillBasicStockGrid(goods, grid, "全部商品", index);
  list_rows("basic", grid, basic_column::kQuantity, basic_column::kAmount);
  return shown;
}

// Three warehouses, each with stock in its own cells, typed and saved in the stock sheet; the
// middle one is emptied there (清空库存, 保存) and deleted. Every window that reads a warehouse's
// figures by its place in the list shows the first and the last as before, the last now second.
TEST_F(WarehouseChangesTest, DeletingTheMiddleWarehouseKeepsEveryOtherWarehousesFigures) {
  AddWarehouses({{401, "总仓"}, {402, "门店"}, {403, "后仓"}});
  AddGoods(testing_support::WithHeads(
      {{"商品编号", "M01"}, {"商品名称", "T恤"}, {"扩展方式", "2|1|0|0|0|0|0|0"}}, "红!黄&S!M"));
  AddGoods({{"商品编号", "P01"}, {"商品名称", "棉袜"}, {"扩展方式", "0|0|0|0|0|0|0|0"}});
  Enter();
  ASSERT_TRUE(FillStockViewTable(goods, StockViewKind::kAll, {}));
  namespace mc = matrix_column;
  const struct {
    int index;
    const char* cells;  // 红 S, 红 M & 黄 S, 黄 M
    const char* values;
    const char* pieces;
    const char* value;
  } stock[] = {
      {1, "1!&!", "10!&!", "3", "30"}, {2, "!2&!", "!20&!", "2", "20"}, {3, "!&!4", "!&!40", "5", "50"}};
  for (const auto& w : stock) {
    testing_support::SaveStockSheetCells(goods, "M01", w.index,
                                         {{mc::kQuantity, w.cells}, {mc::kAmount, w.values}});
    testing_support::SaveStockSheetCells(goods, "P01", w.index,
                                         {{mc::kQuantity, w.pieces}, {mc::kAmount, w.value}});
  }
  const std::vector<std::string> first = ShownStock(goods, 1);
  const std::vector<std::string> last = ShownStock(goods, 3);
  EXPECT_NE(first, last);
  EXPECT_NE(std::find(last.begin(), last.end(), "navigator P01: 5 / 50"), last.end());

  // 门店 emptied through its sheet, as the refusal of its delete says to.
  Enter();
  ASSERT_TRUE(FillStockViewTable(goods, StockViewKind::kAll, {}));
  for (const char* code : {"M01", "P01"}) {
    rt::TableFile* view = goods.CurrentTable(goods.TableSet().view);
    ASSERT_NE(view, nullptr);
    int record = 0;
    for (bool more = view->First(); more && record == 0; more = view->Next())
      if (view->ReadText("商品编号") == code) record = view->RecordNumber();
    const rt::GridHandle sheet = rt::CreateGrid();
    BuildSheetGridHeader(sheet, "颜色", "尺码");
    const GoodsMatrixLoad load = LoadGoodsMatrix(goods, *view, record, sheet, false, 2);
    ClearSheetStock(sheet, ExtensionFlags::Parse(view->ReadText("扩展方式")));
    const SheetSaveResult saved = SaveStockSheet(goods, {sheet, 2, load.counts, code});
    rt::DestroyGrid(sheet);
    ASSERT_EQ(saved.outcome, SheetSaveOutcome::kSaved) << code;
  }

  Enter();
  ASSERT_EQ(DeleteWarehouse(goods, "402").outcome, WarehouseOutcome::kDeleted);
  EXPECT_EQ(goods.Warehouses(), (WarehouseList{{"401", "总仓"}, {"403", "后仓"}}));
  EXPECT_EQ(ShownStock(goods, 1), first);
  EXPECT_EQ(ShownStock(goods, 2), last);
}

}  // namespace
