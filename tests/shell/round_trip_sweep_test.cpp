// A stored document opened again by every way the document window offers and saved with 修改,
// nothing changed, is what it was: every file of the program folder holds the same records and the
// window shows the figures it was stored with. The ways are found on the window itself (every grid
// cell and list item that shows the number, after each filter of its tick lists), so a new list or
// query that opens documents is swept without a list of them here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/key_holders.h"
#include "core/shared_context.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/line_arithmetic.h"
#include "documents/window/document_window.h"
#include "goods/goods_entry.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "round_trip_fixture.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/text/gbk.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/program_globals.h"
#include "stock/basic_stock_window.h"
#include "stock/kit_window.h"
#include "stock/stock_navigator_window.h"
#include "stock/stock_sheet_window.h"

namespace {

using round_trip::AnswerEveryBox;
using round_trip::Joined;
using tarvin::DocumentMode;
using tarvin::DocumentWindow;
namespace button = tarvin::doc_button;

// A stored document: its number and what the window showed of it when it was stored.
struct StoredDocument {
  std::string kind;  // for failures: type, party, state
  std::string number;
  std::vector<std::string> figures;
  bool order = false;
  bool executed = false;  // shown read-only: nothing to save
};

// One way to open a stored number: a filter item ticked first (none: -1), then a grid cell double
// clicked or a list item chosen (a tick list's ticked), each control found by its name.
struct OpeningPath {
  std::string filter;
  int filter_item = -1;
  std::string target;
  bool grid = false;
  int row = 0;
  int column = 0;  // a list's item
  std::string Name() const {
    std::string name = target + (grid ? " row " + std::to_string(row) : " item " + std::to_string(column));
    if (!filter.empty()) name = filter + " item " + std::to_string(filter_item) + ", then " + name;
    return name;
  }
};

// Whether a difference (named by its file, in UTF-8) is of the program's own areas or of the goods
// table's copy taken at each entry to the goods windows: neither holds a record of the shop's.
bool OfProgramsOwnFiles(const std::string& change, const std::string& goods_entry_copy) {
  const std::string copy = rt::GbkToUtf8(
      rt::JoinPath(rt::FileNamePart(rt::FolderPart(goods_entry_copy)), rt::FileNamePart(goods_entry_copy)));
  return rt::StartsWith(change, copy + ":") || rt::StartsWith(change, copy + " ") ||
         round_trip::InProgramsOwnAreas(change);
}

// "label: text" figures agree: the same text, or the same number where an empty box reads as 0.
bool SameFigure(const std::string& shown, const std::string& stored) {
  if (shown == stored) return true;
  const auto value = [](const std::string& figure) -> std::optional<double> {
    const std::string text = figure.substr(figure.find(": ") + 2);
    if (text.empty()) return 0.0;
    const double number = rt::TextToNumber(text);
    return rt::NumberToText(number) == text ? std::optional<double>(number) : std::nullopt;
  };
  const std::optional<double> a = value(shown), b = value(stored);
  return a && b && *a == *b && shown.substr(0, shown.find(": ")) == stored.substr(0, stored.find(": "));
}

class RoundTripSweepTest : public round_trip::RoundTripTest {
 protected:
  // What the window shows of the document on screen: its number, party, warehouse and dates (an
  // order's expiry too), its lines, its totals and discount, and the deposit.
  static std::vector<std::string> Figures(DocumentWindow& w, bool order) {
    std::vector<std::string> figures;
    std::vector<std::pair<int, int>> header = {{0, 3}, {1, 1}, {2, 1}, {0, 5}};
    if (order) header.emplace_back(1, 5);  // the expiry
    for (const auto& [row, column] : header)
      figures.push_back("基本表 " + std::to_string(row) + "," + std::to_string(column) + ": " +
                        w.HeaderCell(row, column));
    const rt::GridHandle lines = w.物流高级表.Grid();
    for (int row = 1; row < rt::GridRowCount(lines); ++row)
      for (int column : {tarvin::line_col::kGoodsCode, tarvin::line_col::kQuantity, tarvin::line_col::kPrice,
                         tarvin::line_col::kDiscount, tarvin::line_col::kAmount})
        figures.push_back("line " + std::to_string(row) + "," + std::to_string(column) + ": " +
                          rt::GridCellText(lines, row, column));
    for (const auto& [row, column] : {std::pair{0, 3}, {1, 3}})
      figures.push_back("窗底表 " + std::to_string(row) + "," + std::to_string(column) + ": " +
                        w.BottomCell(row, column));
    figures.push_back("定金: " + w.定金金额框.Text());
    return figures;
  }

  // 5 × the item at 20, at the discount the document shows, recomputed by the line arithmetic as
  // line entry enters it.
  tarvin::DocLine LineAtTheDocumentsDiscount(DocumentWindow& w) const {
    tarvin::DocLine line = Line(code_, "T恤", 5, 20);
    const std::string discount = w.BottomCell(1, 3);
    if (!discount.empty() && rt::TextToNumber(discount) > 0) {
      line[tarvin::line_col::kDiscount] = discount;
      tarvin::LinePricing pricing;
      pricing.mode = w.State().setup.Mode();
      pricing.type = w.State().identity.Type();
      pricing.price_strategy = "3";  // the typed price and discount stand
      tarvin::RecomputeLine(line, tarvin::line_col::kDiscount, pricing);
    }
    return line;
  }

  // Executes the document on screen and settles it in cash at what it totals; its number, empty
  // when it was not posted.
  std::string ExecuteInCash(DocumentWindow& w) {
    w.ExecuteDocument();
    const std::string number = w.HeaderCell(0, 3);
    const rt::HWND checkout = rt::test::FindForm("结账");
    if (checkout == 0) return {};
    const rt::HWND due = rt::FindControl(checkout, "结账现收金额");
    rt::test::Type(rt::FindControl(checkout, "收现框"), rt::test::ControlText(due));
    rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
    rt::test::ProcessPendingEvents();
    if (rt::test::FindForm("结账") != 0 || !globals->Documents().State().handover.PostingStepOk()) return {};
    return number;
  }

  // Chooses the first party the party list offers, where the type has one; whether it did.
  static bool ChooseFirstParty(DocumentWindow& w) {
    const std::string before = w.HeaderCell(1, 1);
    rt::test::Click(w.单位按钮.Handle());
    if (!w.单位列表框.Visible() || w.单位列表框.Count() == 0) return false;
    if (!rt::test::ChooseListItem(w.单位列表框.Handle(), 0)) return false;
    return w.HeaderCell(1, 1) != before;
  }

  // Every kind of document the area stores: each type its list offers, to no party and to the first
  // party offered; an order also in force (执行订货), with and without a deposit.
  std::vector<StoredDocument> StoreEveryKind(DocumentMode mode, bool executed) {
    std::vector<StoredDocument> stored;
    const std::vector<std::string> types = rt::test::ItemTexts(OpenDocumentArea(mode).单据类型框.Handle());
    for (const std::string& type : types) {
      for (const bool party : {false, true}) {
        // A draft; an order in force; in force with a deposit; executed and settled in cash.
        for (const int state : {0, 1, 2, 3}) {
          if ((state == 3) != executed) continue;
          DocumentWindow& w = OpenDocumentArea(mode);
          AnswerEveryBox boxes(*globals);
          if (!rt::test::DoubleClickListItem(w.单据类型框.Handle(), w.单据类型框.FindItem(type))) break;
          const bool order = w.单据工具条.ButtonCaption(button::kWorkflow) == "执行订货";
          if ((state == 1 || state == 2) && !order) continue;
          if (state == 3 && order) break;
          if (order) {
            rt::DateTime date;
            if (rt::ParseDateTime(w.HeaderCell(0, 5), date))
              w.SetHeaderCell(1, 5, date.AddDays(10).ToDateText());
            if (state == 2) w.定金金额框.SetText("150");
          }
          if (party && !ChooseFirstParty(w)) break;
          EnterLine(w, LineAtTheDocumentsDiscount(w));
          const char* states[] = {"draft", "order in force", "order in force with a deposit", "executed"};
          StoredDocument document{
              type + (party ? ", party " + w.HeaderCell(1, 1) : ", walk-in") + ", " + states[state],
              w.正在编辑单据框.Text(), Figures(w, order), order};
          if (state == 1 || state == 2)
            rt::test::ClickToolbarButton(w.单据工具条.Handle(), button::kWorkflow);
          if (state == 3) {
            document.number = ExecuteInCash(w);
            document.figures[0] = "基本表 0,3: " + document.number;
            document.executed = true;
          }
          // A type that does not execute from a bare line (a plan, a transfer without its second
          // warehouse) says why; it is swept as a draft.
          if (state == 3 && document.number.empty()) break;
          EXPECT_FALSE(document.number.empty()) << rt::GbkToUtf8(document.kind + Joined(boxes.texts));
          stored.push_back(document);
        }
      }
    }
    CloseDocumentArea();
    return stored;
  }

  // The grids and lists of the window that show `number`: each a way to open it.
  static void AddPathsShowing(DocumentWindow& w, const std::string& number, const OpeningPath& filter,
                              std::vector<OpeningPath>& paths) {
    const rt::HWND form = w.商品单据.Handle();
    for (rt::HWND grid : rt::test::ControlsOn(form, "grid")) {
      // The header grid shows the document on screen; it opens nothing.
      if (grid == w.基本表.Handle() || grid == w.物流高级表.Handle() || grid == w.窗底表.Handle()) continue;
      for (int row = 1; row < rt::GridRowCount(grid); ++row)
        for (int column = 0; column < rt::GridColumnCount(grid); ++column)
          if (rt::GridCellText(grid, row, column) == number) {
            OpeningPath path = filter;
            path.target = rt::test::ControlName(grid);
            path.grid = true;
            path.row = row;
            path.column = column;
            paths.push_back(path);
          }
    }
    for (const char* kind : {"list", "ticklist", "combo"})
      for (rt::HWND list : rt::test::ControlsOn(form, kind)) {
        const std::vector<std::string> items = rt::test::ItemTexts(list);
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
          if (items[static_cast<std::size_t>(i)] == number) {
            OpeningPath path = filter;
            path.target = rt::test::ControlName(list);
            path.column = i;
            paths.push_back(path);
          }
      }
  }

  // Shows the page that holds `control`, trying every tab of every tab control of the form.
  static void ShowPageOf(rt::HWND form, rt::HWND control) {
    for (rt::HWND tabs : rt::test::ControlsOn(form, "tabs")) {
      if (rt::IsWindowVisible(control)) return;
      for (int tab = 0; !rt::IsWindowVisible(control) && rt::test::ChooseTab(tabs, tab); ++tab) {
      }
    }
  }

  // Every way to open `number` in a new window of the area.
  std::vector<OpeningPath> PathsTo(DocumentMode mode, const std::string& number) {
    std::vector<OpeningPath> paths;
    DocumentWindow& w = OpenDocumentArea(mode);
    AnswerEveryBox boxes(*globals);
    AddPathsShowing(w, number, {}, paths);
    // The filters by name with their items, read before the window is made again.
    std::vector<std::pair<std::string, std::vector<std::string>>> filters;
    for (rt::HWND filter : rt::test::ControlsOn(w.商品单据.Handle(), "ticklist"))
      filters.emplace_back(rt::test::ControlName(filter), rt::test::ItemTexts(filter));
    for (const auto& [name, items] : filters) {
      for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (items[static_cast<std::size_t>(i)] == number) continue;  // a result, not a filter
        DocumentWindow& again = OpenDocumentArea(mode);
        const rt::HWND list = rt::test::FindControl(again.商品单据.Handle(), name);
        ShowPageOf(again.商品单据.Handle(), list);
        if (!rt::test::TickItem(list, i)) continue;
        OpeningPath by_filter;
        by_filter.filter = name;
        by_filter.filter_item = i;
        AddPathsShowing(again, number, by_filter, paths);
      }
    }
    return paths;
  }

  // Opens `number` by `path` in a new window of the area; whether the window then edits it.
  bool OpenBy(DocumentMode mode, const OpeningPath& path, const std::string& number) {
    DocumentWindow& w = OpenDocumentArea(mode);
    const rt::HWND form = w.商品单据.Handle();
    if (path.filter_item >= 0) {
      const rt::HWND filter = rt::test::FindControl(form, path.filter);
      ShowPageOf(form, filter);
      if (!rt::test::TickItem(filter, path.filter_item)) return false;
    }
    const rt::HWND target = rt::test::FindControl(form, path.target);
    ShowPageOf(form, target);
    const std::vector<rt::HWND> tick_lists = rt::test::ControlsOn(form, "ticklist");
    const bool tick = std::find(tick_lists.begin(), tick_lists.end(), target) != tick_lists.end();
    const bool opened = path.grid ? rt::test::DoubleClickGridCell(target, path.row, path.column)
                        : tick    ? rt::test::TickItem(target, path.column)
                                  : rt::test::ChooseListItem(target, path.column);
    if (!opened) return false;
    return w.正在编辑单据框.Text() == number;
  }

  // Each stored document of the area opened by every way the window offers and saved with 修改
  // where the window offers it: nothing of the folder changes and the figures are those stored.
  // What differs, per document and way.
  std::vector<std::string> SweepArea(DocumentMode mode, const std::vector<StoredDocument>& stored) {
    std::vector<std::string> faults;
    const std::unique_ptr<testing_support::FolderRecords> taken = RecordsNow();
    testing_support::FolderRecords& records = *taken;
    // Differences name their files in UTF-8.
    const std::string scratch_shown =
        rt::GbkToUtf8(rt::FileNamePart(globals->Documents().ScratchFolder()) + "\\");
    for (const StoredDocument& document : stored) {
      const std::vector<OpeningPath> paths = PathsTo(mode, document.number);
      int opened = 0;
      for (const OpeningPath& path : paths) {
        const std::string where = document.kind + " " + document.number + " by " + path.Name();
        AnswerEveryBox boxes(*globals);
        if (!OpenBy(mode, path, document.number)) continue;  // a list that shows it without opening it
        ++opened;
        DocumentWindow& w = *globals->Documents().Window();
        if (drop_after_opening_) drop_after_opening_(w);
        const std::vector<std::string> shown = Figures(w, document.order);
        for (std::size_t i = 0; i < shown.size() && i < document.figures.size(); ++i)
          if (!SameFigure(shown[i], document.figures[i]))
            faults.push_back(rt::GbkToUtf8(where + " shows " + shown[i] + ", stored " + document.figures[i]));
        if (shown.size() != document.figures.size())
          faults.push_back(rt::GbkToUtf8(where) + " shows " + std::to_string(shown.size()) +
                           " figures, stored " + std::to_string(document.figures.size()));
        // Opening may write the query's scratch tables, never a stored record.
        for (const std::string& change : records.Changes())
          if (!rt::StartsWith(change, scratch_shown))
            faults.push_back(rt::GbkToUtf8(where + ": opening changed ") + change);
        if (w.单据工具条.ButtonCaption(button::kModify) == "修改")
          rt::test::ClickToolbarButton(w.单据工具条.Handle(), button::kModify);
        for (const std::string& change : records.Changes())
          faults.push_back(rt::GbkToUtf8(where + ", then 修改 changed ") + change);
      }
      if (opened == 0)
        faults.push_back(rt::GbkToUtf8(document.kind + " " + document.number + ": no way opens it"));
    }
    CloseDocumentArea();
    return faults;
  }

  // The sweep's own check: a way of opening that loses what it should show.
  std::function<void(DocumentWindow&)> drop_after_opening_;
};

// An area and whether its documents are stored as drafts and orders or executed.
struct SweptArea {
  DocumentMode mode;
  bool executed;
};

class RoundTripAreaTest : public RoundTripSweepTest, public testing::WithParamInterface<SweptArea> {};

// Each type the area offers stores at least a walk-in draft; sales and purchases execute some.
TEST_P(RoundTripAreaTest, DocumentsReopenedAndSavedAreAsStored) {
  OpenShop();
  const auto [mode, executed] = GetParam();
  const std::vector<StoredDocument> stored = StoreEveryKind(mode, executed);
  EXPECT_GE(stored.size(), executed ? (mode == DocumentMode::kStock ? 0u : 2u)
                                    : tarvin::AllowedDocumentTypes(mode).size() / 2 + 1);
  EXPECT_EQ(Joined(SweepArea(mode, stored)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Areas, RoundTripAreaTest,
    testing::Values(SweptArea{DocumentMode::kSales, false}, SweptArea{DocumentMode::kSales, true},
                    SweptArea{DocumentMode::kPurchase, false}, SweptArea{DocumentMode::kPurchase, true},
                    SweptArea{DocumentMode::kStock, false}, SweptArea{DocumentMode::kStock, true}),
    [](const testing::TestParamInfo<SweptArea>& info) {
      const DocumentMode mode = info.param.mode;
      return std::string(mode == DocumentMode::kSales      ? "Sales"
                         : mode == DocumentMode::kPurchase ? "Purchase"
                                                           : "Stock") +
             (info.param.executed ? "Executed" : "Stored");
    });

// The sweep sees a way of opening that drops one field: the deposit box left empty, as an opening
// that forgot to read it back would leave it, is said and its 修改 changes the order's deposit.
TEST_F(RoundTripSweepTest, AWayOfOpeningThatDropsAFieldIsFound) {
  OpenShop();
  const std::string number =
      OrderInForce(DocumentMode::kPurchase, "采购订货", Line(code_, "T恤", 5, 20), "150");
  DocumentWindow& shown = OpenDocumentArea(DocumentMode::kPurchase);
  shown.综合选择夹.SetCurrentTab(tarvin::doc_page::kOrders);
  ASSERT_TRUE(rt::test::DoubleClickGridCell(shown.期内表格.Handle(), 1, 1));
  const StoredDocument stored{"采购订货", number, Figures(shown, true), true};
  CloseDocumentArea();
  drop_after_opening_ = [](DocumentWindow& opened) { opened.定金金额框.SetText(""); };
  const std::string faults = Joined(SweepArea(DocumentMode::kPurchase, {stored}));
  EXPECT_NE(faults.find(rt::GbkToUtf8("定金: , stored 定金: 150")), std::string::npos) << faults;
  EXPECT_NE(faults.find(rt::GbkToUtf8(", then 修改 changed")), std::string::npos) << faults;
}

// Every record a window renames, saved by that window's routine under the name it has: nothing of
// the shop's data changes. The kinds and their paths are the key registry's, so a kind or a rename
// declared later is swept with no list here to edit.
TEST_F(RoundTripSweepTest, EveryRecordSavedUnderItsOwnNameIsAsStored) {
  OpenShop();
  const tarvin::KeyHolderRegistry& registry = Context().key_holders;
  const std::unique_ptr<testing_support::FolderRecords> taken = RecordsNow();
  testing_support::FolderRecords& records = *taken;
  std::vector<std::string> faults;
  int swept = 0, made = 0;
  for (const tarvin::KeyPath& path : registry.Paths()) {
    if (!path.rename) continue;
    const tarvin::KeySample* sample = registry.SampleOf(path.kind);
    ASSERT_NE(sample, nullptr) << rt::GbkToUtf8(path.name);
    const std::optional<tarvin::KeyRef> key = sample->add(Context(), ++made);
    ASSERT_TRUE(key) << rt::GbkToUtf8(path.name);
    records.Take();
    const tarvin::KeyPathResult result = path.run(Context(), *key, key->name);
    if (!result.done) faults.push_back(rt::GbkToUtf8(path.name + " refused its own name: " + result.message));
    for (const std::string& change : records.Changes())
      if (!OfProgramsOwnFiles(change, globals->Goods().TableSet().entry_copy))
        faults.push_back(rt::GbkToUtf8(path.name + " changed ") + change);
    ++swept;
  }
  EXPECT_GE(swept, 5);
  EXPECT_EQ(Joined(faults), "");
}

class RoundTripGoodsTest : public RoundTripSweepTest {
 protected:
  // A new goods item named `name` in the unit 件, shaped by `shape` in the editor and saved; its
  // code.
  std::string StoreGoodsItem(const std::string& name,
                             const std::function<void(tarvin::GoodsEditor&)>& shape) {
    AnswerEveryBox boxes(*globals);
    const std::unique_ptr<tarvin::GoodsNavigator> list_window = OpenGoodsNavigator();
    EXPECT_NE(list_window, nullptr);
    if (list_window == nullptr) return {};
    tarvin::GoodsNavigator& navigator = *list_window;
    tarvin::GoodsEditor* editor = navigator.Editor();
    EXPECT_TRUE(rt::test::ClickToolbarButton(editor->商品录入条1.Handle(), 0));  // 新建
    const std::string code = editor->编号框.Text();
    editor->名称框.SetText(name);
    rt::test::Click(editor->按钮13.Handle());
    rt::test::Click(editor->扩展添加.Handle());
    rt::test::ProcessPendingEvents();
    EXPECT_TRUE(rt::test::DoubleClickTreeItem(editor->树型框2.Handle(), 1));  // 件
    rt::GridSetCellText(editor->计量明细表.Grid(), 1, 1, "1");
    shape(*editor);
    EXPECT_TRUE(rt::test::ClickToolbarButton(editor->商品录入条1.Handle(), 1));  // 保存
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(GoodsField(code, "商品名称"), name) << rt::GbkToUtf8(Joined(boxes.texts));
    editor->form.Destroy();
    navigator.form.Destroy();
    globals->Goods().CloseAllTables();
    return code;
  }

  // The editor's category chooser (打开 at 所在分类) set to the category titled `title`.
  static void ChooseCategory(tarvin::GoodsEditor& editor, const std::string& title) {
    rt::test::Click(editor.按钮2.Handle());
    int item = 0;
    while (item < editor.分类显示框.Count() && editor.分类显示框.Title(item) != title) ++item;
    EXPECT_TRUE(rt::test::DoubleClickTreeItem(editor.分类显示框.Handle(), item)) << rt::GbkToUtf8(title);
  }

  // The kit window 套件合成 as the goods entry leaves the module, shown, not modal, so the test drives
  // it.
  std::unique_ptr<tarvin::KitWindow> OpenKitWindow() {
    tarvin::GoodsModule& goods = globals->Goods();
    goods.GoodsModuleEntry(99, 0);
    auto window = std::make_unique<tarvin::KitWindow>(Ui(tarvin::ui::SubApplication::kGoods), goods);
    EXPECT_TRUE(window->Create());
    window->form.Show();
    rt::test::ProcessPendingEvents();
    return window;
  }
  void CloseKitWindow(std::unique_ptr<tarvin::KitWindow>& window) {
    window->form.Destroy();
    window.reset();
    globals->Goods().CloseAllTables();
  }
  static void Press(tarvin::KitWindow& window, tarvin::ui::UiButton& button) {
    rt::test::Mouse(window.Handle(), rt::test::MouseAction::kClick, button.Left() + button.Width() / 2,
                    button.Top() + button.Height() / 2);
    rt::test::ProcessPendingEvents();
  }
  // The row of the kit list that shows `code` (0 when none does).
  static int KitRow(tarvin::KitWindow& window, const std::string& code) {
    const rt::GridHandle list = window.套餐导航表.Grid();
    for (int row = 1; row < rt::GridRowCount(list); ++row)
      if (rt::GridCellText(list, row, 0) == code) return row;
    return 0;
  }

  // The item opened in the editor from every row of 商品录入导航 that shows its code and saved
  // with 修改; the differences, and how many rows opened it.
  int ModifyFromEveryRow(const std::string& code, testing_support::FolderRecords& records,
                         std::vector<std::string>& faults) {
    tarvin::GoodsModule& goods = globals->Goods();
    int opened = 0;
    for (int row = 1;; ++row) {  // any row below the titles that shows the code
      AnswerEveryBox boxes(*globals);
      const std::unique_ptr<tarvin::GoodsNavigator> list_window = OpenGoodsNavigator();
      EXPECT_NE(list_window, nullptr);
      if (list_window == nullptr) return opened;
      tarvin::GoodsNavigator& navigator = *list_window;
      tarvin::GoodsEditor* editor = navigator.Editor();
      const rt::GridHandle list = navigator.List();
      const bool past = row >= rt::GridRowCount(list);
      bool shows = false;
      for (int column = 0; !past && column < rt::GridColumnCount(list); ++column)
        shows |= rt::GridCellText(list, row, column) == code;
      if (shows && rt::test::ClickGridCell(list, row, 1)) {
        rt::test::ProcessPendingEvents();
        EXPECT_EQ(editor->编号框.Text(), code);
        EXPECT_TRUE(rt::test::ClickToolbarButton(editor->商品录入条1.Handle(), 2));  // 修改
        rt::test::ProcessPendingEvents();
        ++opened;
        for (const std::string& change : records.Changes())
          if (!OfProgramsOwnFiles(change, goods.TableSet().entry_copy))
            faults.push_back("goods row " + std::to_string(row) + ", then 修改 changed " + change);
      }
      editor->form.Destroy();
      navigator.form.Destroy();
      goods.CloseAllTables();
      if (past) return opened;
    }
  }
};

// A goods item kept by colour × size, opened again from every row of 商品录入导航 that shows it and
// saved with 修改: every record is as the editor stored it, its matrix heads in their places.
TEST_F(RoundTripGoodsTest, AGoodsItemWithItsMatrixReopenedAndModifiedIsAsStored) {
  OpenShop();
  const std::string code = StoreGoodsItem("衬衫", [](tarvin::GoodsEditor& editor) {
    editor.SetTick(0, true);  // 数量
    // Two colours, each in two sizes, as the README's steps enter them.
    for (const char* colour : {"红", "蓝"}) {
      if (!editor.TreeNodes().empty()) EXPECT_TRUE(rt::test::ChooseTreeItem(editor.综合树型框.Handle(), 0));
      editor.编辑框1.SetText(colour);
      editor.AddSiblingItem();
      const int at = static_cast<int>(editor.TreeNodes().size()) - 1;
      for (const char* size : {"S", "M"}) {
        EXPECT_TRUE(rt::test::ChooseTreeItem(editor.综合树型框.Handle(), at));
        editor.编辑框1.SetText(size);
        editor.AddChildItem();
      }
    }
  });
  const std::string stored_heads = GoodsField(code, "表头");
  ASSERT_NE(stored_heads.find("蓝"), std::string::npos) << rt::GbkToUtf8(stored_heads);
  const std::unique_ptr<testing_support::FolderRecords> records = RecordsNow();
  std::vector<std::string> faults;
  EXPECT_GE(ModifyFromEveryRow(code, *records, faults), 1);
  EXPECT_EQ(GoodsField(code, "表头"), stored_heads);
  EXPECT_EQ(Joined(faults), "");
}

// A kit composed in 套件合成 of a goods item kept by colour × size, opened again by every cell of
// the window that shows the kit's code, each by a double click and by Enter, and saved with 保存:
// every record is as the window stored it.
TEST_F(RoundTripGoodsTest, AKitReopenedAndSavedIsAsStored) {
  OpenShop();
  const std::string part = StoreGoodsItem("皮鞋", [](tarvin::GoodsEditor& editor) {
    ChooseCategory(editor, "鞋");
    editor.SetTick(0, true);  // 数量
    editor.编辑框1.SetText("黑");
    editor.AddSiblingItem();
    for (const char* size : {"40", "41"}) {
      EXPECT_TRUE(rt::test::ChooseTreeItem(editor.综合树型框.Handle(), 0));
      editor.编辑框1.SetText(size);
      editor.AddChildItem();
    }
  });
  const std::string kit = StoreGoodsItem("鞋袜套装", [](tarvin::GoodsEditor& editor) {
    ChooseCategory(editor, "鞋");
    rt::test::Click(editor.套件框.Handle());
  });
  {  // 皮鞋 picked from its category, in 黑 41, two of it, and the list saved
    AnswerEveryBox boxes(*globals);
    std::unique_ptr<tarvin::KitWindow> window = OpenKitWindow();
    const int row = KitRow(*window, kit);
    ASSERT_GE(row, 1);
    ASSERT_TRUE(rt::test::DoubleClickGridCell(window->套餐导航表.Handle(), row, 0));
    int category = 0;
    while (category < window->套餐分类框.Count() && window->套餐分类框.Title(category) != "鞋") ++category;
    ASSERT_TRUE(rt::test::ChooseTreeItem(window->套餐分类框.Handle(), category));
    rt::test::ProcessPendingEvents();
    const rt::GridHandle picker = window->套餐商品表.Grid();
    int picked = 1;
    while (picked < rt::GridRowCount(picker) && rt::GridCellText(picker, picked, 2) != part) ++picked;
    ASSERT_LT(picked, rt::GridRowCount(picker)) << "the category's goods are listed to pick from";
    ASSERT_TRUE(rt::test::DoubleClickGridCell(window->套餐商品表.Handle(), picked, 2));
    const rt::HWND edit = window->套餐编辑表.Handle();
    for (const auto& [column, item] : {std::pair{2, 0}, {3, 1}}) {
      ASSERT_TRUE(rt::test::DoubleClickGridCell(edit, 1, column));
      ASSERT_TRUE(rt::test::ChooseListItem(window->列表框1.Handle(), item));
      rt::test::ProcessPendingEvents();
    }
    ASSERT_TRUE(rt::test::TypeIntoGridCell(edit, 1, 4, "2"));
    Press(*window, window->add_or_save);
    EXPECT_EQ(Joined(boxes.texts), "保存成功！\n");
    CloseKitWindow(window);
  }
  const std::string stored = GoodsField(kit, "合计数量");
  // 黑's column items follow the indexes, as its 内容 keeps them.
  ASSERT_TRUE(rt::StartsWith(stored, part + "*1*2*2*40!41")) << rt::GbkToUtf8(stored);

  const std::unique_ptr<testing_support::FolderRecords> taken = RecordsNow();
  testing_support::FolderRecords& records = *taken;
  std::vector<std::string> faults;
  int opened = 0;
  for (const bool by_enter : {false, true})
    for (std::size_t grid_at = 0;; ++grid_at) {
      AnswerEveryBox boxes(*globals);
      std::unique_ptr<tarvin::KitWindow> window = OpenKitWindow();
      const std::vector<rt::HWND> grids = rt::test::ControlsOn(window->Handle(), "grid");
      if (grid_at >= grids.size()) {
        CloseKitWindow(window);
        break;
      }
      const rt::HWND grid = grids[grid_at];
      for (int row = 1; row < rt::GridRowCount(grid); ++row)
        for (int column = 0; column < rt::GridColumnCount(grid); ++column) {
          if (rt::GridCellText(grid, row, column) != kit) continue;
          const std::string way = rt::test::ControlName(grid) + " row " + std::to_string(row) +
                                  (by_enter ? " and Enter" : " double-clicked");
          // Emptied so that only a way that opens the kit fills it again.
          rt::GridSetRowCount(window->套餐编辑表.Grid(), 1);
          if (by_enter) {
            if (!rt::test::ClickGridCell(grid, row, column)) continue;
            rt::test::PressKey(grid, rt::VK_RETURN);
          } else if (!rt::test::DoubleClickGridCell(grid, row, column)) {
            continue;
          }
          rt::test::ProcessPendingEvents();
          if (rt::GridRowCount(window->套餐编辑表.Grid()) < 2) continue;  // this way opens nothing
          ++opened;
          EXPECT_EQ(rt::GridCellText(window->套餐编辑表.Grid(), 1, 0), part) << rt::GbkToUtf8(way);
          Press(*window, window->add_or_save);
          NoteChanges(records, way + ", then 保存", faults, [&](const std::string& change) {
            return OfProgramsOwnFiles(change, globals->Goods().TableSet().entry_copy);
          });
        }
      CloseKitWindow(window);
    }
  EXPECT_GE(opened, 2) << "the kit list opens the kit by a double click and by Enter";
  EXPECT_EQ(GoodsField(kit, "合计数量"), stored);
  EXPECT_EQ(Joined(faults), "");
}

// Stock, prices and a plain item's own article code typed into the stock navigator's sheet, then
// each goods item opened again by every stock window that saves it (the navigator's sheet, the
// sheet editor it opens, the basic-parameter editor of its category) and saved with nothing
// changed: every record is as it was.
TEST_F(RoundTripGoodsTest, StockSavedAgainUnchangedByEveryStockWindowIsAsStored) {
  OpenShop();
  const std::string plain =
      StoreGoodsItem("袜子", [](tarvin::GoodsEditor& editor) { ChooseCategory(editor, "鞋"); });
  const std::string matrix = StoreGoodsItem("皮鞋", [](tarvin::GoodsEditor& editor) {
    ChooseCategory(editor, "鞋");
    editor.SetTick(0, true);  // 数量
    editor.编辑框1.SetText("黑");
    editor.AddSiblingItem();
    for (const char* size : {"40", "41"}) {
      EXPECT_TRUE(rt::test::ChooseTreeItem(editor.综合树型框.Handle(), 0));
      editor.编辑框1.SetText(size);
      editor.AddChildItem();
    }
  });
  tarvin::GoodsModule& goods = globals->Goods();
  const auto open_navigator = [&] {
    goods.GoodsModuleEntry(99, 0);
    auto navigator = std::make_unique<tarvin::StockNavigatorWindow>(Ui(tarvin::ui::SubApplication::kGoods),
                                                                    goods, tarvin::StockViewKind::kAll);
    EXPECT_TRUE(navigator->Create());
    navigator->form.Show();
    rt::test::ProcessPendingEvents();
    return navigator;
  };
  const auto close = [&](rt::Form& form) {
    form.Destroy();
    goods.CloseAllTables();
  };
  const auto move_to = [](tarvin::StockNavigatorWindow& navigator, const std::string& code) {
    const rt::GridHandle list = navigator.库存总表.Grid();
    for (int row = 2; row < rt::GridRowCount(list); ++row)
      if (rt::GridCellText(list, row, 0) == code) {
        navigator.MoveToRow(row);
        rt::test::ProcessPendingEvents();
        return true;
      }
    return false;
  };
  {  // 3 pieces worth 30 at 99 in each cell
    AnswerEveryBox boxes(*globals);
    auto navigator = open_navigator();
    for (const std::string& code : {plain, matrix}) {
      ASSERT_TRUE(move_to(*navigator, code));
      const rt::GridHandle sheet = navigator->明细表.Grid();
      for (int row = 2; row < rt::GridRowCount(sheet) - 1; ++row) {
        if (rt::GridRowHeight(sheet, row) == 0) continue;
        ASSERT_TRUE(rt::test::TypeIntoGridCell(navigator->明细表.Handle(), row, 2, "3"));
        ASSERT_TRUE(rt::test::TypeIntoGridCell(navigator->明细表.Handle(), row, 4, "99"));
        if (code == matrix || row == 2)
          ASSERT_TRUE(rt::test::TypeIntoGridCell(navigator->明细表.Handle(), row, 3, "30"));
        if (code == plain)
          ASSERT_TRUE(rt::test::TypeIntoGridCell(navigator->明细表.Handle(), row, 5, "WZ01"));
      }
      navigator->SaveSheet();
      rt::test::ProcessPendingEvents();
    }
    EXPECT_EQ(Joined(boxes.texts), "保存成功\n保存成功\n");
    close(navigator->form);
  }
  const std::unique_ptr<testing_support::FolderRecords> taken = RecordsNow();
  testing_support::FolderRecords& records = *taken;
  std::vector<std::string> faults;
  const auto allowed = [&](const std::string& change) {
    return OfProgramsOwnFiles(change, goods.TableSet().entry_copy);
  };
  for (const std::string& code : {plain, matrix}) {
    {
      AnswerEveryBox boxes(*globals);
      auto navigator = open_navigator();
      ASSERT_TRUE(move_to(*navigator, code));
      navigator->SaveSheet();
      rt::test::ProcessPendingEvents();
      NoteChanges(records, code + " 商品库存编辑导航 保  存", faults, allowed);
      tarvin::StockSheetWindow sheet(goods, {navigator->库存总表.Grid(), 1, true});
      ASSERT_TRUE(sheet.Create(navigator->Handle()));
      sheet.form.Show();
      rt::test::ProcessPendingEvents();
      sheet.Save();
      rt::test::ProcessPendingEvents();
      NoteChanges(records, code + " 二级商品库存单表编辑 保存", faults, allowed);
      sheet.form.Destroy();
      close(navigator->form);
      records.Take();
    }
  }
  {
    AnswerEveryBox boxes(*globals);
    goods.GoodsModuleEntry(99, 0);
    tarvin::BasicStockWindow basic(Ui(tarvin::ui::SubApplication::kGoods), goods);
    ASSERT_TRUE(basic.Create());
    basic.form.Show();
    rt::test::ProcessPendingEvents();
    int category = 0;
    while (category < basic.一级分类框.Count() && basic.一级分类框.Title(category) != "鞋") ++category;
    ASSERT_TRUE(rt::test::ChooseTreeItem(basic.一级分类框.Handle(), category));
    rt::test::ProcessPendingEvents();
    basic.Save();
    rt::test::ProcessPendingEvents();
    NoteChanges(records, "基本参数商品库存编辑 保存", faults, allowed);
    EXPECT_EQ(Joined(boxes.texts), "保存成功！\n");
    close(basic.form);
  }
  EXPECT_EQ(Joined(faults), "");
}

}  // namespace
