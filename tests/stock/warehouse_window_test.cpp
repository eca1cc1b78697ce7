// The warehouse window driven as a user drives it: clicks on its grid rows and buttons, typing
// into its boxes, every message box answered by a script.
#include "stock/warehouse_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "core/key_change.h"
#include "goods/goods_fixture.h"
#include "goods/goods_tables.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "stock/stock_window_testing.h"
#include "stock/stock_windows.h"
#include "support/entry_walk.h"
#include "support/settled_detail.h"

namespace {

using namespace tarvin;
using goods_test::FieldTexts;

struct Box {
  std::string text;
  int icon = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

void PrintTo(const Box& box, std::ostream* out) { *out << box.text << " (icon " << box.icon << ")"; }

class WarehouseWindowTest : public goods_test::GoodsFixture {
 public:
  WarehouseWindowTest() { goods_ui.Start(); }

  // The module set up as an entry leaves it, then the window shown (not modally, so the test
  // drives it).
  void Open() { stock_test::OpenWindow(goods, window); }

  void Press(ui::UiButton& button) { stock_test::PressButton(window.Handle(), button); }
  void ClickRow(int row) {
    ASSERT_TRUE(rt::test::ClickGridCell(window.仓库表.Handle(), row, 1));
    rt::test::ProcessPendingEvents();
  }
  void Type(rt::Control& box, const std::string& text) {
    rt::test::Type(box.Handle(), text);
    rt::test::ProcessPendingEvents();
  }
  // Empties a box the way a user does: select all, delete.
  void Erase(rt::EditBox& box) {
    box.SetFocus();
    box.SelectAll();
    rt::test::PressKey(box.Handle(), rt::VK_DELETE);
    rt::test::ProcessPendingEvents();
  }

  // Makes the goods-table rebuild fail: a folder where its backup or its new table goes.
  // The backup an earlier rebuild left goes first.
  void BlockBackup() {
    const std::string backup = rt::JoinPath(context.goods_folder, "spkcbk.edb");
    if (rt::FileExists(backup)) ASSERT_TRUE(rt::RemoveFile(backup));
    ASSERT_TRUE(rt::CreateFolder(backup));
  }
  void BlockNewTable() {
    const std::string staged = rt::JoinPath(context.goods_folder, "~spkc.edb");
    rt::CreateFolder(staged);
    folder.Put("spk/~spkc.edb/keep", "x");
  }

  // The boxes shown. Every message of the window has an icon but the table engine's error text,
  // which names a file of the test's own folder. A failure's engine reason ("无法写入 spk\spkc.edb
  // （…），创建失败") is left out: it is the engine's words, not the window's.
  std::vector<Box> Boxes() const {
    std::vector<Box> boxes;
    for (const rt::ModalLoop& loop : script.Seen()) {
      std::string text = loop.text;
      const std::size_t open = text.find("（");
      const std::size_t close = text.rfind("），");
      if (text.starts_with("无法") && open != std::string::npos && close != std::string::npos && open < close)
        text.erase(open, close + std::string("）").size() - open);
      boxes.push_back({loop.icon == 0 && !text.empty() ? kTableError : text, loop.icon});
    }
    return boxes;
  }
  static constexpr const char* kTableError = "<the table engine's error>";
  // The grid's data rows, each as "code name keeper".
  std::vector<std::string> GridRows() const {
    std::vector<std::string> rows;
    const rt::GridHandle grid = window.仓库表.Grid();
    for (int r = 1; r < rt::GridRowCount(grid); ++r)
      rows.push_back(rt::GridCellText(grid, r, 0) + " " + rt::GridCellText(grid, r, 1) + " " +
                     rt::GridCellText(grid, r, 2));
    return rows;
  }
  // The warehouse records, in the grid's form.
  std::vector<std::string> WarehouseRows() const {
    std::vector<std::string> rows;
    goods_test::TableTexts texts = Texts(Warehouses());
    for (std::size_t r = 1; r < texts.size(); ++r)
      rows.push_back(texts[r][0] + " " + texts[r][1] + " " + texts[r][2]);
    return rows;
  }
  std::vector<std::string> BoxTexts() const {
    return {window.仓库编号框.Text(), window.仓库名称框.Text(), window.保管框.Text()};
  }

  GoodsModule goods{context};
  ui::GoodsUi goods_ui;
  WarehouseWindow window{goods_ui, goods};
};

// The warehouses request opens the window modally; its close button ends it, and the goods
// module's tables are closed with it.
TEST_F(WarehouseWindowTest, TheWarehousesRequestShowsTheWindowUntilItsCloseButton) {
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  RegisterStockWindows(goods, goods_ui);
  rt::HWND shown = 0;
  std::vector<std::string> codes;
  script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& loop) -> std::optional<int> {
    shown = loop.window;
    const rt::GridHandle grid = rt::FindControl(loop.window, "仓库表");
    for (int r = 1; r < rt::GridRowCount(grid); ++r) codes.push_back(rt::GridCellText(grid, r, 0));
    for (const auto& record : goods_ui.Ui().windows()) {
      auto* host = dynamic_cast<ui::WindowHost*>(record->host);
      if (record->window != loop.window || host == nullptr) continue;
      for (const auto& button : host->caption_buttons) {
        if (button->Code() != ui::kFrameCloseButton) continue;
        rt::test::Mouse(loop.window, rt::test::MouseAction::kClick, button->Left() + button->Width() / 2,
                        button->Top() + button->Height() / 2);
      }
    }
    return std::nullopt;
  });
  goods.GoodsModuleEntry(1, 0);
  EXPECT_EQ(script.Pending(), 0);
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].title, "增减仓库");
  EXPECT_EQ(codes, (std::vector<std::string>{"401", "402"}));
  EXPECT_FALSE(rt::IsWindow(shown));
  EXPECT_EQ(goods.Tables().OpenCount(), 0);
}

// The window at its own size on the shipped skin: header, rows, boxes and buttons where the user
// looks for them, the skin behind them.
TEST_F(WarehouseWindowTest, EveryBoxTakesNoMoreThanItsFieldHolds) {
  Open();
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterGoodsTables(registry);
  entry_walk::ExpectEntriesDeclared(window.Handle(), "增减仓库", registry);
}

TEST_F(WarehouseWindowTest, DrawsItsGridBoxesAndButtonsOnTheSkin) {
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  // A skin of one colour, so what is not drawn over shows it.
  constexpr std::uint32_t kSkin = 0xFF336699;
  constexpr int kPixels = WarehouseWindow::kWidth * WarehouseWindow::kHeight;
  folder.Put("skin/bk/3.jpg", rt::test::BmpFileBytes(WarehouseWindow::kWidth, WarehouseWindow::kHeight,
                                                     std::vector<std::uint32_t>(kPixels, kSkin)));
  Open();
  ClickRow(2);
  ASSERT_TRUE(rt::test::SaveWindowPng(window.Handle(), folder.File("window.png")));
  const rt::SIZE size = rt::test::WindowImageSize(window.Handle());
  EXPECT_EQ(size.cx, WarehouseWindow::kWidth);
  EXPECT_EQ(size.cy, WarehouseWindow::kHeight);
  const auto rgb = [&](int x, int y) { return rt::test::WindowPixel(window.Handle(), x, y) & 0xFFFFFF; };
  // The skin shows beside the grid and left of the buttons.
  EXPECT_EQ(rgb(10, window.仓库表.Top() + 40), kSkin & 0xFFFFFF);
  EXPECT_EQ(rgb(window.新建.Left() - 20, window.新建.Top() + 5), kSkin & 0xFFFFFF);
  // Every element of the window lies inside it and none overlaps another.
  std::vector<rt::RECT> places;
  for (const rt::Control* control : std::initializer_list<const rt::Control*>{
           &window.仓库表, &window.仓库编号框, &window.仓库名称框, &window.保管框})
    places.push_back({control->Left(), control->Top(), control->Left() + control->Width(),
                      control->Top() + control->Height()});
  for (ui::UiElement* element : std::initializer_list<ui::UiElement*>{
           &window.title, &window.code_caption, &window.name_caption, &window.keeper_caption, &window.新建,
           &window.保存, &window.修改, &window.删除})
    places.push_back({element->Left(), element->Top(), element->Left() + element->Width(),
                      element->Top() + element->Height()});
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_GE(places[i].left, 0) << i;
    EXPECT_LE(places[i].right, WarehouseWindow::kWidth) << i;
    EXPECT_LE(places[i].bottom, WarehouseWindow::kHeight) << i;
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      const bool apart = places[i].right <= places[j].left || places[j].right <= places[i].left ||
                         places[i].bottom <= places[j].top || places[j].bottom <= places[i].top;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  // Buttons draw a face over the skin; the grid shows its rows.
  EXPECT_NE(rgb(window.保存.Left() + 4, window.保存.Top() + window.保存.Height() / 2), kSkin & 0xFFFFFF);
  EXPECT_EQ(rt::test::DrawnGridCellAt(window.仓库表.Handle(), 2, 1).text, "门店");
}

// Columns take 20 %, 46 % and 28 % of the grid when the window opens and 20 %, 46 % and 30 % once
// it is resized; the grid grows with the window, boxes and buttons keep to its bottom and right.
TEST_F(WarehouseWindowTest, ResizingGrowsTheGridAndKeepsBoxesAndButtonsAtTheEdges) {
  AddWarehouses({{401, "总仓"}});
  Open();
  const rt::GridHandle grid = window.仓库表.Grid();
  const auto widths = [&] {
    return std::vector<int>{rt::GridColumnWidth(grid, 0), rt::GridColumnWidth(grid, 1),
                            rt::GridColumnWidth(grid, 2)};
  };
  const int width = window.仓库表.Width();
  EXPECT_EQ(widths(), (std::vector<int>{width * 20 / 100, width * 46 / 100, width * 28 / 100}));
  const int grid_height = window.仓库表.Height();
  const int right_gap = WarehouseWindow::kWidth - (window.删除.Left() + window.删除.Width());
  const int bottom_gap = WarehouseWindow::kHeight - window.仓库名称框.Top();

  window.form.SetClientSize(800, 500);
  rt::test::ProcessPendingEvents();
  const int wider = window.仓库表.Width();
  EXPECT_EQ(wider, width + 800 - WarehouseWindow::kWidth);
  EXPECT_EQ(window.仓库表.Height(), grid_height + 500 - WarehouseWindow::kHeight);
  EXPECT_EQ(widths(), (std::vector<int>{wider * 20 / 100, wider * 46 / 100, wider * 30 / 100}));
  EXPECT_EQ(800 - (window.删除.Left() + window.删除.Width()), right_gap);
  EXPECT_EQ(500 - window.仓库名称框.Top(), bottom_gap);
}

// The goods-table rebuild lets pending events run; input that arrives then is the user's.
struct InputDuringRebuild {
  static inline std::function<void()> input;
  static void Run() {
    if (input && rt::BusyCursorDepth() > 0) std::exchange(input, nullptr)();
    rt::test::ProcessPendingEvents();
  }
};

// The window manager's close (Alt+F4) while 保存 rebuilds the goods table closes the window once
// the addition is complete, not in the middle of it, which would close the module's tables under
// the rebuild.
TEST_F(WarehouseWindowTest, ClosingWaitsForTheRebuild) {
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  Open();
  bool closed = false;
  InputDuringRebuild::input = [&] { closed = rt::PostMessageA(window.Handle(), rt::WM_CLOSE, 0, 0); };
  rt::SetPendingEventsHook(&InputDuringRebuild::Run);
  Press(window.新建);
  Type(window.仓库名称框, "新仓");
  Press(window.保存);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(rt::test::RunEventsUntil([&] { return !window.form.Exists(); }, 2000));
  EXPECT_TRUE(script.Seen().empty()) << script.Seen().front().text;
  EXPECT_EQ(goods.Warehouses(), (WarehouseList{{"401", "总仓"}, {"402", "门店"}, {"403", "新仓"}}));
  EXPECT_EQ(Texts(Goods()).front().back(), "K403金额");
  EXPECT_EQ(goods.Tables().OpenCount(), 0);
}

struct WindowCase {
  const char* behaviour;
  std::vector<std::pair<int, const char*>> warehouses;
  std::vector<FieldTexts> goods;
  std::function<void(WarehouseWindowTest&)> act;
  std::vector<Box> boxes;              // every box shown, in order, answered 确定
  std::vector<std::string> grid_rows;  // the grid afterwards, which the warehouse table matches
  std::vector<std::string> box_texts;  // 仓库编号框, 仓库名称框, 保管框 afterwards
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.behaviour; }

constexpr int kQuestion = rt::kBoxQuestion;
constexpr int kStop = rt::kBoxCritical;
constexpr int kInformation = rt::kBoxInformation;
const Box kNoWarehouse{"没有发现一个仓库，请及时创建，否则出错", kQuestion};

class WarehouseWindowCases : public WarehouseWindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WarehouseWindowCases, ShowsWhatTheUserExpects) {
  const WindowCase& c = GetParam();
  // The warehouses as the warehouse window adds them, the goods table rebuilt with their stock.
  if (!c.warehouses.empty()) AddWarehouses(c.warehouses, "王五");
  // A record of flag 1 stands for an older table: no editor writes one, so it is written by hand.
  for (const FieldTexts& item : c.goods) {
    if (ExtensionFlags::Parse(testing_support::stored_goods_detail::GivenOr(item, "扩展方式", "")).Flag(1) ==
        '1')
      AddCraftedGoods(item);
    else
      AddGoods(item);
  }
  for (std::size_t i = 0; i < c.boxes.size(); ++i) script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  Open();
  c.act(*this);
  EXPECT_EQ(Boxes(), c.boxes);
  EXPECT_TRUE(surprises.empty()) << surprises.front();
  EXPECT_EQ(GridRows(), c.grid_rows);
  EXPECT_EQ(WarehouseRows(), c.grid_rows);
  EXPECT_EQ(BoxTexts(), c.box_texts);
  EXPECT_EQ(rt::BusyCursorDepth(), 0);
  EXPECT_FALSE(rt::IsFormBusy(window.Handle()));
}

using T = WarehouseWindowTest;

void NewWarehouse(T& t, const std::string& name, const std::string& keeper = {}) {
  t.Press(t.window.新建);
  t.Type(t.window.仓库名称框, name);
  if (!keeper.empty()) t.Type(t.window.保管框, keeper);
  t.Press(t.window.保存);
}

void RenameRow(T& t, int row, const std::string& name) {
  t.ClickRow(row);
  t.Erase(t.window.仓库名称框);
  t.Type(t.window.仓库名称框, name);
  t.Press(t.window.修改);
}

void DeleteRow(T& t, int row) {
  t.ClickRow(row);
  t.Press(t.window.删除);
}

const std::vector<std::pair<int, const char*>> kTwo = {{401, "总仓"}, {402, "门店"}};
const std::vector<std::string> kTwoRows = {"401 总仓 王五", "402 门店 王五"};
const std::vector<std::string> kNoTexts = {"", "", ""};

// A matrix goods item whose grand total in warehouse 402 is 1, under either matrix flag.
WindowCase BalanceCase(const char* behaviour, const char* flags) {
  return {behaviour,
          kTwo,
          {testing_support::WithHeads(
              {{"商品编号", "G01"}, {"扩展方式", flags}, {"K402数量", "1!0!1&0!0!0&1!0!1"}}, "红!黄&S!M")},
          [](T& t) { DeleteRow(t, 2); },
          {{"该仓库尚有余额，只有仓库余额为0时才能删除仓库\n请先将该仓库的商品调出、售出或报损，或在商品录入"
            "中将其在该仓库的库存数量和金额改为0",
            kStop}},
          kTwoRows,
          {"402", "门店", "王五"}};
}

std::vector<WindowCase> Cases() {
  const auto press = [](ui::UiButton WarehouseWindow::*button) {
    return [button](T& t) { t.Press(t.window.*button); };
  };
  return {
      {"AnEmptyTableProposes401", {}, {}, press(&WarehouseWindow::新建), {kNoWarehouse}, {}, {"401", "", ""}},
      {"NewProposesTheFirstFreeCode",
       {{401, "总仓"}, {402, "门店"}, {404, "后仓"}},
       {},
       press(&WarehouseWindow::新建),
       {},
       {"401 总仓 王五", "402 门店 王五", "404 后仓 王五"},
       {"403", "", ""}},
      {"NewReportsAFullRangeAlthoughLowerCodesAreFree",
       {{401, "总仓"}, {499, "末仓"}},
       {},
       press(&WarehouseWindow::新建),
       {{"编号已满，请另外分类", kQuestion}},
       {"401 总仓 王五", "499 末仓 王五"},
       kNoTexts},
      {"FocusingTheNameBoxWithoutACodeActsAsNew",
       {{401, "总仓"}},
       {},
       [](T& t) { rt::test::Click(t.window.仓库名称框.Handle()); },
       {},
       {"401 总仓 王五"},
       {"402", "", ""}},
      {"AFullRangeIsToldOnceEachTimeTheNameBoxIsEntered",
       {{401, "总仓"}, {499, "末仓"}},
       {},
       [](T& t) {
         rt::test::Click(t.window.仓库名称框.Handle());
         rt::test::ProcessPendingEvents();
         // As on a desktop, the focus returns to the name box when the box closes.
         t.window.仓库名称框.SetFocus();
         rt::test::ProcessPendingEvents();
         rt::test::Click(t.window.仓库编号框.Handle());
         rt::test::Click(t.window.仓库名称框.Handle());
         rt::test::ProcessPendingEvents();
       },
       {{"编号已满，请另外分类", kQuestion}, {"编号已满，请另外分类", kQuestion}},
       {"401 总仓 王五", "499 末仓 王五"},
       kNoTexts},
      {"ClickingARowFillsTheBoxes",
       kTwo,
       {},
       [](T& t) { t.ClickRow(2); },
       {},
       kTwoRows,
       {"402", "门店", "王五"}},
      {"AddingAppendsTheRowAndEmptiesTheBoxes",
       {{401, "总仓"}},
       {},
       [](T& t) {
         NewWarehouse(t, "新仓", "李四");
         EXPECT_EQ(rt::GridCursorRow(t.window.仓库表.Grid()), 2);
       },
       {},
       {"401 总仓 王五", "402 新仓 李四"},
       kNoTexts},
      {"AddingANameInUseIsRefused",
       {{401, "总仓"}},
       {},
       [](T& t) { NewWarehouse(t, "总仓"); },
       {{"仓库名称重复，请修改", kStop}},
       {"401 总仓 王五"},
       {"402", "总仓", ""}},
      {"AddingWithoutANameIsRefused",
       {{401, "总仓"}},
       {},
       [](T& t) { NewWarehouse(t, ""); },
       {{"内容不能为空", kQuestion}},
       {"401 总仓 王五"},
       {"402", "", ""}},
      {"AddingACodeInUseIsRefused",
       kTwo,
       {},
       [](T& t) {
         t.ClickRow(2);
         t.Erase(t.window.仓库名称框);
         t.Type(t.window.仓库名称框, "新仓");
         t.Press(t.window.保存);
       },
       {{"编号重复，请修改", kStop}},
       kTwoRows,
       {"402", "新仓", "王五"}},
      {"AddingACodeOutsideTheRangeIsRefused",
       {{401, "总仓"}},
       {},
       [](T& t) {
         t.Type(t.window.仓库编号框, "500");
         t.Type(t.window.仓库名称框, "新仓");
         t.Press(t.window.保存);
       },
       {{"仓库编号必须是401到499之间的整数，请修改", kStop}},
       {"401 总仓 王五"},
       {"500", "新仓", ""}},
      {"AFailedBackupLeavesNoNewRow",
       {{401, "总仓"}},
       {},
       [](T& t) {
         t.BlockBackup();
         NewWarehouse(t, "新仓");
       },
       {{"无法写入 spk\\spkcbk.edb，备份失败", kStop}},
       {"401 总仓 王五"},
       kNoTexts},
      {"AFailedCreationShowsTheTableErrorThenCreateFailed",
       {{401, "总仓"}},
       {},
       [](T& t) {
         t.BlockNewTable();
         NewWarehouse(t, "新仓");
       },
       {{"无法写入 spk\\spkc.edb，创建失败", kStop}},
       {"401 总仓 王五"},
       kNoTexts},
      // The books keep a warehouse's stock under its name: two of one name would share it.
      {"RenamingToANameInUseIsRefused",
       kTwo,
       {},
       [](T& t) { RenameRow(t, 2, "总仓"); },
       {{"仓库名称重复，请修改", kStop}},
       kTwoRows,
       {"402", "总仓", "王五"}},
      {"RenamingToAStoredNameWithoutItsEndBlankIsRefused",
       {{401, "总仓 "}, {402, "门店"}},
       {},
       [](T& t) { RenameRow(t, 2, "总仓"); },
       {{"仓库名称重复，请修改", kStop}},
       {"401 总仓  王五", "402 门店 王五"},
       {"402", "总仓", "王五"}},
      // A sale at cost can leave a value without pieces: the books' 存货 holds it all the same.
      {"DeletingAWarehouseHoldingOnlyAValueIsRefused",
       kTwo,
       {{{"商品编号", "G01"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"K402数量", "0"}, {"K402金额", "16"}}},
       [](T& t) { DeleteRow(t, 2); },
       {{"该仓库尚有余额，只有仓库余额为0时才能删除仓库\n请先将该仓库的商品调出、售出或报损，或在商品录入中将"
         "其在该仓库的库存数量和金额改为0",
         kStop}},
       kTwoRows,
       {"402", "门店", "王五"}},
      {"RenamingToNoNameIsRefused",
       kTwo,
       {},
       [](T& t) { RenameRow(t, 2, ""); },
       {{"内容不能为空", kQuestion}},
       kTwoRows,
       {"402", "", "王五"}},
      {"RenamingWithoutARowAsksForOne",
       {},
       {},
       press(&WarehouseWindow::修改),
       {kNoWarehouse, {"请选择修改对象", kQuestion}},
       {},
       kNoTexts},
      {"DeletingWithoutARowAsksForOne",
       {},
       {},
       press(&WarehouseWindow::删除),
       {kNoWarehouse, {"请选择删除对象", kInformation}},
       {},
       kNoTexts},
      {"TheDefaultWarehouseIsNeverDeleted",
       kTwo,
       {},
       [](T& t) { DeleteRow(t, 1); },
       {{"默认仓库不能删除", kQuestion}},
       kTwoRows,
       {"401", "总仓", "王五"}},
      BalanceCase("AWarehouseWithABalanceIsKeptUnderMatrixFlag1", "1|0|0|0|0|0|0|0"),
      BalanceCase("AWarehouseWithABalanceIsKeptUnderMatrixFlag2", "2|0|0|0|0|0|0|0"),
      {"WithoutGoodsAnyOtherWarehouseIsDeleted",
       {{401, "总仓"}, {402, "门店"}, {403, "后仓"}},
       {},
       [](T& t) { DeleteRow(t, 2); },
       {},
       {"401 总仓 王五", "403 后仓 王五"},
       kNoTexts},
      {"AFailedRebuildKeepsTheDeletedRow",
       kTwo,
       {},
       [](T& t) {
         t.BlockBackup();
         DeleteRow(t, 2);
       },
       {{"无法写入 spk\\spkcbk.edb，备份失败", kStop}},
       kTwoRows,
       kNoTexts},
  };
}

// A warehouse emptied by moving its stock out and deleted leaves its 存货 detail in the books as
// history: a new warehouse of its name is refused, the box saying what keeps the name and what to
// do, and another name is added.
TEST_F(WarehouseWindowTest, ANewWarehouseOfADeletedOnesKeptNameIsToldWhyAndTakesAnother) {
  tarvin::TableSchemaRegistry books;
  tarvin::RegisterAccountingTables(books);
  ASSERT_TRUE(tarvin::MakeMissingTables(books, folder.path(), Password()));
  AddWarehouses({{401, "总仓"}, {402, "门店"}});
  const tarvin::AccountingModule accounting(context);
  testing_support::BookSettledDetail(accounting, "存货", "门店", 200);
  Open();
  DeleteRow(*this, 2);
  ASSERT_EQ(GridRows(), (std::vector<std::string>{"401 总仓 保管员"}));
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  NewWarehouse(*this, "门店");
  NewWarehouse(*this, "新门店");
  EXPECT_EQ(Boxes(),
            (std::vector<Box>{{"仓库名称重复，请修改\n明细科目存货\\门店是已删除仓库“门店”留在账中的历史，"
                               "新仓库不能使用这个名称\n" +
                                   std::string(tarvin::kKeptNameWayForward),
                               kStop}}));
  EXPECT_EQ(GridRows(), (std::vector<std::string>{"401 总仓 保管员", "402 新门店 "}));
  EXPECT_TRUE(surprises.empty());
}

INSTANTIATE_TEST_SUITE_P(WarehouseWindow, WarehouseWindowCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                           return info.param.behaviour;
                         });

}  // namespace
