/*
 * Drives the program's windows with simulated mouse clicks, typed text and window messages, then
 * reads the results back from controls, tables and settings. Steps that meet a modal window or box
 * queue its answer in `script` before the click that opens it, since that click returns after the
 * modal loop has run. What library boxes said is read from `texts` afterwards, so the order of
 * queued answers must match the order of the boxes. The windows are built on `globals`, the open
 * document window is remembered in `document_window_`, and the warehouse name in
 * `first_warehouse_` is checked when a walk-in sale is settled.
 */
#include "shop_day_fixture.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "admin/admin_entry.h"
#include "admin/backup_window.h"
#include "admin/data_cleanup_window.h"
#include "core/data_directory.h"
#include "core/settings_file.h"
#include "documents/checkout/checkout_window.h"
#include "documents/documents_entry.h"
#include "documents/window/document_window.h"
#include "goods/windows/category_editor.h"
#include "goods/windows/goods_editor.h"
#include "goods/windows/goods_navigator.h"
#include "payroll/account_set_window.h"
#include "payroll/payroll_entry.h"
#include "payroll/payroll_window.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "shell/program_globals.h"
#include "shell/testing/shell_testing.h"
#include "stock/stock_navigator_window.h"
#include "stock/warehouse_changes.h"
#include "support/document_posting.h"
#include "support/wait_until.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_message_box.h"

namespace shell_test {
namespace {

namespace col = tarvin::line_col;

}  // namespace

// The screen size is set before the main window is made, so the window never sees another size.
// The base fixture must already have made `globals`, which is dereferenced here.
ShopDayTest::ShopDayTest() {
  SetScreen(1024, 600);
  main_window_ = std::make_unique<tarvin::MainWindow>(*globals);
}

// A failed row lookup ends this method alone; the calling test goes on without the click.
void ShopDayTest::ClickRow(rt::HWND window, tarvin::ui::UiItemView& view, int row) {
  rt::RectF r;
  ASSERT_TRUE(view.RowRect(row, r)) << row;
  // The click lands 8 pixels in from the row's left edge and halfway down: a row at x 10, y 40
  // with height 20 is clicked at 18, 50.
  rt::test::Mouse(window, rt::test::MouseAction::kClick, static_cast<int>(r.x + 8),
                  static_cast<int>(r.y + r.height / 2));
  rt::test::ProcessPendingEvents();
}

tarvin::ui::UiLibraryInstance& ShopDayTest::PayrollUi() {
  return globals->UiInstance(tarvin::ui::SubApplication::kPayroll).Ui();
}

// The account set window is closed at the end and the payroll window stays open for the caller. A
// missing window throws, because a reference has to be returned and the later steps would work on
// a null pointer.
tarvin::PayrollWindow& ShopDayTest::OpenPayrollWithStaff(std::vector<std::string>& staff) {
  ClickGroup(5);
  ClickCentre(3);  // 工资
  tarvin::PayrollWindow* window = globals->Payroll().Window();
  if (window == nullptr) throw std::runtime_error("Tarvin工资管理 did not open");
  tarvin::PayrollWindow& w = *window;
  EXPECT_TRUE(Press(PayrollUi(), w.Handle(), "帐套管理"));
  if (w.AccountSets() == nullptr) throw std::runtime_error("帐套设计 did not open");
  tarvin::AccountSetWindow& sets = *w.AccountSets();
  EXPECT_EQ(sets.结构列表.ItemText(0), "示例帐套");
  EXPECT_TRUE(rt::test::ChooseListItem(sets.结构列表.Handle(), 0));
  // Queued before 编辑 is clicked, because the roster window runs its modal loop inside that click.
  // The employees are ticked first, then added, then confirmed.
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "职工筛选器");
    const rt::HWND roster = rt::test::FindControl(loop.window, "所有名框");
    EXPECT_TRUE(rt::test::TickItem(roster, 0));
    EXPECT_TRUE(rt::test::TickItem(roster, 1));
    rt::test::Click(rt::test::FindControl(loop.window, "按钮2"));  // 添加
    rt::test::Click(rt::test::FindControl(loop.window, "按钮1"));  // 确定
    return std::nullopt;
  });
  rt::test::Click(sets.按钮1.Handle());  // 编辑
  // The names can be read straight after the click: by then the roster window has been worked
  // through.
  staff = {sets.员工列表.ItemText(0), sets.员工列表.ItemText(1)};
  EXPECT_EQ(sets.员工列表.Count(), 2);
  ExpectBox(PayrollUi());
  rt::test::Click(sets.按钮5.Handle());  // 保存帐套
  EXPECT_EQ(texts.back(), "保存完成");
  CloseWindow(sets.form.Handle());
  return w;
}

// Unlike ExpectStandardBox, this hands nothing to `texts`, so `texts.back()` afterwards is still
// the text of an earlier box.
void ShopDayTest::AnswerStandardBox() { script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk); }

// The element's position is used as a position in the main window, and its middle is clicked: left
// 100 and width 50 give x 125. Pending events run before returning, so the caller sees what the
// click led to.
void ShopDayTest::ClickPanel(tarvin::ui::UiElement& element) {
  rt::test::Mouse(Main().Handle(), rt::test::MouseAction::kClick, element.Left() + element.Width() / 2,
                  element.Top() + element.Height() / 2);
  rt::test::ProcessPendingEvents();
}

// Tile numbers start at 1 and the array at 0, so group 5 is element 4. Zero is not a valid number
// here: it would turn into a huge index.
void ShopDayTest::ClickGroup(int group) {
  ClickPanel(Main().panel.group_tiles[static_cast<std::size_t>(group - 1)]);
}

void ShopDayTest::ClickCentre(int tile) {
  ClickPanel(Main().panel.centre_tiles[static_cast<std::size_t>(tile - 1)]);
}

void ShopDayTest::ClickExtra(int tile) {
  ClickPanel(Main().panel.extra_tiles[static_cast<std::size_t>(tile - 1)]);
}

// Finds the record of the window, then the first active button or icon tile whose text equals the
// caption exactly. True means that a click was made at its middle, not that the click had an
// effect; callers check that themselves.
bool ShopDayTest::Press(tarvin::ui::UiLibraryInstance& ui, rt::HWND window, std::string_view caption) {
  for (const auto& record : ui.windows()) {
    if (record->window != window) continue;
    for (const auto& element : record->elements) {
      if (!element->active || element->element == nullptr) continue;
      std::string text;
      // The kind decides which type the element pointer is cast to, so it has to be tested before
      // the cast. Elements of other kinds keep an empty text and do not match a real caption.
      if (element->kind == tarvin::ui::kKindButton)
        text = static_cast<tarvin::ui::UiButton*>(element->element)->Text();
      else if (element->kind == tarvin::ui::kKindIconTile)
        text = static_cast<tarvin::ui::IconTile*>(element->element)->Text();
      if (text != caption) continue;
      const rt::RectF r = element->rect;
      rt::test::Mouse(window, rt::test::MouseAction::kClick, static_cast<int>(r.x + r.width / 2),
                      static_cast<int>(r.y + r.height / 2));
      rt::test::ProcessPendingEvents();
      // Returns at once instead of searching on, since the click may have opened or closed windows
      // and so changed the lists being walked.
      return true;
    }
  }
  return false;
}

// Must be called before the step that opens the menu, like the other expectations.
void ShopDayTest::ExpectMenuItem(std::string_view item) {
  rt::test::ExpectMenuChoice(script, Main().form.Menu(), item);
}

// The title is copied into the handler, because the handler runs later, when the text behind the
// view may be gone. Whatever `steps` captures by reference must also live until the window has
// been shown.
void ShopDayTest::ExpectModal(std::string_view title, std::function<void(rt::HWND)> steps) {
  script.Expect(rt::ModalKind::kMessageLoop,
                [title = std::string(title), steps](const rt::ModalLoop& loop) -> std::optional<int> {
                  EXPECT_EQ(loop.title, title);
                  steps(loop.window);
                  // Posted rather than sent, so the window handles the close after this handler
                  // has returned to its loop.
                  rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
                  return std::nullopt;
                });
}

// The close message is sent, so it has been handled when the call returns; the events it left
// behind are then run as well.
void ShopDayTest::CloseWindow(rt::HWND window) {
  rt::SendMessageA(window, rt::WM_CLOSE, 0, 0);
  rt::test::ProcessPendingEvents();
}

// Two boxes are queued in the order they appear: the question, answered yes, and then the report.
// The returned text is therefore the report's.
std::string ShopDayTest::MakeBlankDataSet() {
  ClickGroup(7);
  ClickCentre(3);  // 清理
  tarvin::DataCleanupWindow* cleanup = globals->Admin().Cleanup();
  if (cleanup == nullptr) throw std::runtime_error("数据清理 did not open");
  ExpectBox(SystemUi(), tarvin::ui::kAnswerYes);  // 数据初始化是专为输入过演习数据的清理工具…
  ExpectBox(SystemUi());
  rt::test::Click(cleanup->大清理按钮.Handle());  // 空白数据库
  CloseWindow(cleanup->form.Handle());
  return texts.back();
}

tarvin::BackupWindow& ShopDayTest::OpenBackupWindow() {
  ClickGroup(7);
  ClickCentre(1);  // 备份
  tarvin::BackupWindow* window = globals->Admin().OpenedBackupWindow();
  // Having a window object is not enough: it must also be open, so both are tested.
  if (window == nullptr || !window->IsOpen()) throw std::runtime_error("数据备份与恢复 did not open");
  return *window;
}

// The folder choice is queued before 打开 and the box before 备份, each ahead of the click that needs
// it. 备份 and 退出 are library elements found by caption, while 打开 is a control clicked through its
// handle.
void ShopDayTest::BackUpInto(const std::string& folder) {
  tarvin::BackupWindow& window = OpenBackupWindow();
  rt::test::ExpectFileChoice(script, folder);
  rt::test::Click(window.按钮2.Handle());  // 打开
  ExpectBox(SystemUi());
  EXPECT_TRUE(Press(SystemUi(), window.form.Handle(), "备份"));
  EXPECT_EQ(texts.back(), "备份完成");
  EXPECT_TRUE(Press(SystemUi(), window.form.Handle(), "退出"));
}

ShopDayTest::Restored ShopDayTest::RestoreRow(int row) {
  Restored restored;
  tarvin::BackupWindow& window = OpenBackupWindow();
  // Column 1 holds the time and column 2 the tick box. The time is read before the restore, while
  // the row still shows what was chosen.
  restored.row_time = rt::GridCellText(window.高级表格1.Grid(), row, 1);
  EXPECT_FALSE(restored.row_time.empty()) << "the row names its archive's time";
  EXPECT_TRUE(rt::test::TickGridCell(window.高级表格1.Handle(), row, 2));
  ExpectBox(SystemUi(), tarvin::ui::kAnswerConfirm);  // 数据将要还原到…，确定吗
  ExpectBox(SystemUi());
  // Remembering the count tells this restore's boxes from earlier ones. With 4 texts before and 6
  // after, texts[4] is the confirmation and texts[5] the outcome. With 5 after, the single box is
  // taken as the outcome and the confirmation stays empty; with 4, both stay empty.
  const std::size_t before = texts.size();
  EXPECT_TRUE(Press(SystemUi(), window.form.Handle(), "恢复"));
  if (texts.size() == before + 2) restored.confirmation = texts[before];
  if (texts.size() > before) restored.outcome = texts.back();
  EXPECT_TRUE(Press(SystemUi(), window.form.Handle(), "退出"));
  return restored;
}

void ShopDayTest::ExpectSameData(const testing_support::DataSetState& expected,
                                 const testing_support::DataSetState& found, std::string_view what) {
  // An empty expected state would agree with an equally empty found one and prove nothing, so it
  // is a failure in itself.
  EXPECT_FALSE(expected.files.empty()) << what;
  for (const std::string& difference : testing_support::DataSetDifferences(expected, found))
    ADD_FAILURE() << what << ": " << difference;
}

// The passwords come from the installation now in `globals`. A state that is to be compared across
// InstallOn must be read before that call, while the old keys and folder are still in place.
testing_support::DataSetState ShopDayTest::DataState(const std::vector<std::string>& entries) {
  const rt::ScopedSecret tables = tarvin::TablePassword(Context());
  const rt::ScopedSecret settings = tarvin::SettingsPassword(Context());
  return testing_support::ReadDataSetState(Context().program_folder, entries,
                                           {std::string(tables.View()), std::string(settings.View())});
}

// Queues the three modal steps in the order start-up shows them: the login, the notice and the
// input of the new password. Start then runs through them. When the form cannot be created nothing
// has been queued, so no unmet expectation is left behind.
bool ShopDayTest::StartFirstTime(const std::string& new_password) {
  if (!Main().CreateForm()) return false;
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    tarvin::testing::LogIn(loop.window, 0, 0, "123");
    return std::nullopt;
  });
  // The box saying the starting password must be replaced.
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    rt::test::KeyPress(loop.window, rt::VK_RETURN);
    return std::nullopt;
  });
  rt::test::ExpectInputBox(script, new_password);
  return Main().Start();
}

// The main window object is released last, after Ended has been read from it. Main() must not be
// used again until InstallOn has made a new one; `globals` stays, so settings and data can still
// be read.
void ShopDayTest::CloseProgram() {
  ExpectBox(MainUi(), tarvin::ui::kAnswerYes);  // 是否关闭程序?
  Main().form.Close();
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(Main().Ended());
  main_window_.reset();
}

// The old main window refers to the old globals, so it has to go before MakeGlobals releases them.
void ShopDayTest::InstallOn(const std::string& program_folder) {
  main_window_.reset();
  MakeGlobals(program_folder);
  main_window_ = std::make_unique<tarvin::MainWindow>(*globals);
}

std::string ShopDayTest::Setting(std::string_view section, std::string_view key) {
  const rt::ScopedSecret password = tarvin::SettingsPassword(Context());
  return tarvin::ReadIniValue(tarvin::MainSettingsPath(Context().program_folder), password.View(), section,
                              key);
}

// Opens the goods table through a table object of its own, which is gone on return. "(none)" lets
// a caller tell a missing item from an item whose field is empty.
std::string ShopDayTest::GoodsField(const std::string& code, const std::string& field) {
  rt::TableFile goods;
  EXPECT_TRUE(
      goods.Open(rt::JoinPath(Context().goods_folder, "spkc.edb"), tarvin::TablePassword(Context()).View()));
  if (!goods.Find(rt::TableFilter().Equals("商品编号", rt::Value(code)))) return "(none)";
  return goods.ReadText(field);
}

// The box answer is queued first because opening the goods tables brings the box up. The name is
// kept for SettleWalkIn, which compares it with the document's header, and the tables are closed
// again so that later steps open them afresh.
void ShopDayTest::AddFirstWarehouse(const std::string& name) {
  first_warehouse_ = name;
  AnswerStandardBox();                       // "没有发现一个仓库，请及时创建，否则出错"
  globals->Goods().GoodsModuleEntry(99, 0);  // the goods tables as 商品管理 opens them, no window
  ASSERT_EQ(tarvin::AddWarehouse(globals->Goods(), "401", name, "").outcome,
            tarvin::WarehouseOutcome::kAdded);
  globals->Goods().CloseAllTables();
}

std::unique_ptr<tarvin::GoodsNavigator> ShopDayTest::OpenGoodsNavigator() {
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  auto navigator = std::make_unique<tarvin::GoodsNavigator>(
      globals->UiInstance(tarvin::ui::SubApplication::kGoods), goods);
  EXPECT_TRUE(navigator->Create());
  navigator->form.Show();
  // The editor opens from events handled after the navigator is shown, so events are pumped until
  // it is there or the wait gives up. The goods tables stay open for the caller to close.
  testing_support::WaitUntil([&] { return navigator->Editor() != nullptr; },
                             [] { rt::test::ProcessPendingEvents(); });
  if (navigator->Editor() == nullptr) return nullptr;
  rt::test::ProcessPendingEvents();
  return navigator;
}

std::unique_ptr<tarvin::StockNavigatorWindow> ShopDayTest::OpenStockNavigatorOn(const std::string& code,
                                                                                int& row) {
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  auto navigator = std::make_unique<tarvin::StockNavigatorWindow>(
      globals->UiInstance(tarvin::ui::SubApplication::kGoods), goods, tarvin::StockViewKind::kAll);
  if (!navigator->Create()) return nullptr;
  navigator->form.Show();
  rt::test::ProcessPendingEvents();
  const rt::GridHandle list = navigator->库存总表.Grid();
  // The search starts at row 2, so rows 0 and 1 are never taken for the item. In a list of 6 rows
  // a code in row 4 stops the loop at 4; a code that is not listed leaves `row` at 6, and null is
  // returned.
  row = 2;
  while (row < rt::GridRowCount(list) && rt::GridCellText(list, row, 0) != code) ++row;
  if (row >= rt::GridRowCount(list)) return nullptr;
  navigator->MoveToRow(row);
  rt::test::ProcessPendingEvents();
  return navigator;
}

// The goods tables are opened first and stay open after the return, since the editor goes on
// working with them.
std::unique_ptr<tarvin::CategoryEditor> ShopDayTest::OpenCategoryEditor() {
  tarvin::GoodsModule& goods = globals->Goods();
  goods.GoodsModuleEntry(99, 0);
  auto editor = std::make_unique<tarvin::CategoryEditor>(
      globals->UiInstance(tarvin::ui::SubApplication::kGoods), goods, nullptr);
  EXPECT_TRUE(editor->Create(0));
  editor->form.Show();
  rt::test::ProcessPendingEvents();
  return editor;
}

// A negative parent marks a top-level category, so a subcategory with the same title is passed
// over. The result is the item's index in the whole tree, not among the top-level ones.
int ShopDayTest::TopLevelCategory(tarvin::CategoryEditor& editor, const std::string& title) {
  for (int item = 0; item < editor.分类设置框.Count(); ++item)
    if (editor.分类设置框.Title(item) == title && editor.分类设置框.Parent(item) < 0) return item;
  return -1;
}

std::string ShopDayTest::EnterGoodsItem(const std::string& name, const std::string& category) {
  tarvin::GoodsModule& goods = globals->Goods();
  const std::unique_ptr<tarvin::GoodsNavigator> opened = OpenGoodsNavigator();
  if (opened == nullptr) return {};
  tarvin::GoodsNavigator& navigator = *opened;
  tarvin::GoodsEditor& editor = *navigator.Editor();
  // The code is the one the editor shows on opening; it is taken before the save, while the box
  // surely still belongs to this item.
  const std::string code = editor.编号框.Text();
  editor.名称框.SetText(name);
  rt::test::Click(editor.按钮13.Handle());  // 生成: the quick code
  if (!category.empty()) {
    rt::test::Click(editor.按钮2.Handle());  // 打开 at 所在分类
    // A category that is not in the tree leaves `item` equal to the count, which is no item's
    // index.
    int item = 0;
    while (item < editor.分类显示框.Count() && editor.分类显示框.Title(item) != category) ++item;
    EXPECT_TRUE(rt::test::DoubleClickTreeItem(editor.分类显示框.Handle(), item)) << category;
    EXPECT_EQ(editor.分类编辑框.Text(), category);
  }
  rt::test::Click(editor.扩展添加.Handle());
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(editor.图片框1.Visible()) << "the unit picker opens";
  EXPECT_EQ(editor.树型框2.Title(1), "件") << "the shipped units are listed";
  EXPECT_TRUE(rt::test::DoubleClickTreeItem(editor.树型框2.Handle(), 1));
  const rt::GridHandle units = editor.计量明细表.Grid();
  EXPECT_EQ(rt::GridCellText(units, 1, 0), "件");
  // Picking the unit has filled row 1 of the units grid; its second cell is set to 1 before
  // saving.
  rt::GridSetCellText(units, 1, 1, "1");
  AnswerStandardBox();  // 保存完成
  EXPECT_TRUE(rt::test::ClickToolbarButton(editor.商品录入条1.Handle(), 1));
  rt::test::ProcessPendingEvents();
  // The windows are destroyed while their objects still exist, the editor before its navigator.
  // The tables are closed last, when neither window is left to use them.
  editor.form.Destroy();
  navigator.form.Destroy();
  goods.CloseAllTables();
  return code;
}

tarvin::DocLine ShopDayTest::Line(const std::string& code, const std::string& name, double quantity,
                                  double price) {
  return testing_support::PlainLine(code, name, quantity, price);
}

void ShopDayTest::EnterLine(tarvin::DocumentWindow& w, const tarvin::DocLine& line) {
  EXPECT_TRUE(w.StoreDraftBeforeEntry());
  // A document without a number takes the one being edited. A number already in the header is
  // kept, so entering a second line stays on the same document.
  if (w.HeaderCell(0, 3).empty()) w.SetHeaderCell(0, 3, w.正在编辑单据框.Text());
  const rt::GridHandle grid = w.物流高级表.Grid();
  // The appended row's index is where the line is written. The totals are summed before the draft
  // is saved, so the draft is stored with the new line counted in.
  tarvin::SetGridLine(grid, rt::GridAppendRow(grid), line);
  w.SumDocLines();
  w.SaveDraftFromWindow();
}

// The documents module keeps the window, and the pointer held here does not own it. The earlier
// window is closed first, then the entry is prepared for the mode, and the window is made from
// that.
tarvin::DocumentWindow& ShopDayTest::OpenDocumentArea(tarvin::DocumentMode mode) {
  tarvin::DocumentsModule& documents = globals->Documents();
  CloseDocumentArea();
  documents.PrepareEntry(mode, tarvin::AllowedDocumentTypes(mode));
  document_window_ = documents.MakeWindow();
  document_window_->商品单据.Show();
  rt::test::ProcessPendingEvents();
  return *document_window_;
}

// Does nothing when no window was opened or it was closed already. The pointer is compared with
// the module's current window before it is used, and forgotten in either case.
void ShopDayTest::CloseDocumentArea() {
  // The module keeps one window: one made since (a walk-in sale's) has deleted this one.
  if (document_window_ != nullptr && document_window_ == globals->Documents().Window())
    document_window_->商品单据.Destroy();
  document_window_ = nullptr;
}

std::string ShopDayTest::OrderInForce(tarvin::DocumentMode mode, const std::string& type,
                                      const tarvin::DocLine& line, const std::string& deposit) {
  tarvin::DocumentWindow& w = OpenDocumentArea(mode);
  EXPECT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), w.单据类型框.FindItem(type))) << type;
  // The expiry is counted from the document's own date, not from the clock: an order dated the
  // 25th of a 31-day month expires on the 4th of the next.
  rt::DateTime date;
  EXPECT_TRUE(rt::ParseDateTime(w.HeaderCell(0, 5), date));
  w.SetHeaderCell(1, 5, date.AddDays(10).ToDateText());
  w.定金金额框.SetText(deposit);
  EnterLine(w, line);
  EXPECT_EQ(w.单据工具条.ButtonCaption(tarvin::doc_button::kWorkflow), "执行订货");
  // The number is read before the workflow click, which may move the window on from this order.
  // The window is left open; CloseDocumentArea or the next OpenDocumentArea destroys it.
  const std::string number = w.正在编辑单据框.Text();
  AnswerStandardBox();
  EXPECT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kWorkflow));
  return number;
}

// The amount due is taken from the line's own amount cell, so this form suits a document of one
// line. The hook stays cleared afterwards, also for later documents of the same globals.
ShopDayTest::WalkIn ShopDayTest::SettleWalkIn(tarvin::DocumentMode mode, const std::string& type,
                                              const tarvin::DocLine& line, const std::string& tendered) {
  globals->Documents().Hooks().open_line_entry = nullptr;  // the line goes in as line entry leaves it
  const auto enter_line = [&line](tarvin::DocumentWindow& w) { EnterLine(w, line); };
  return SettleWalkIn(mode, type, enter_line, line[col::kAmount], tendered);
}

ShopDayTest::WalkIn ShopDayTest::SettleWalkIn(tarvin::DocumentMode mode, const std::string& type,
                                              const EnterLines& enter_lines, const std::string& due,
                                              const std::string& tendered) {
  WalkIn result;
  tarvin::DocumentsModule& documents = globals->Documents();
  documents.PrepareEntry(mode, tarvin::AllowedDocumentTypes(mode));
  // Made directly rather than through OpenDocumentArea, so `document_window_` does not follow it;
  // the comparison in CloseDocumentArea allows for that.
  tarvin::DocumentWindow* window = documents.MakeWindow();
  EXPECT_NE(window, nullptr);
  if (window == nullptr) return result;
  tarvin::DocumentWindow& w = *window;
  w.商品单据.Show();
  rt::test::ProcessPendingEvents();
  // Read before the type is chosen, since the double click below overwrites this cell.
  result.opened_on = w.HeaderCell(0, 1);
  // The type is chosen as the user chooses it: a double click on its item of the type list.
  EXPECT_TRUE(rt::test::DoubleClickListItem(w.单据类型框.Handle(), w.单据类型框.FindItem(type))) << type;
  EXPECT_EQ(w.HeaderCell(0, 1), type);
  EXPECT_EQ(w.HeaderCell(1, 1), "默认");
  EXPECT_EQ(w.HeaderCell(2, 1), first_warehouse_) << "the shipped fixed warehouse 401, by its name";
  EXPECT_EQ(documents.State().choice.Warehouse(), "401");
  EXPECT_NE(w.单据工具条.ButtonCaption(tarvin::doc_button::kExecute), tarvin::kUnavailable);
  enter_lines(w);
  EXPECT_EQ(w.BottomCell(0, 3), due);

  // Checkout is not a modal loop here: the call returns with its form open, so the form is looked
  // up and worked directly instead of through `script`.
  w.ExecuteDocument();
  EXPECT_FALSE(w.HeaderCell(0, 3).empty()) << "a number is proposed";
  const rt::HWND checkout = rt::test::FindForm("结账");
  EXPECT_NE(checkout, 0u);
  if (checkout == 0) return result;
  const auto text = [checkout](const char* name) {
    return rt::test::ControlText(rt::FindControl(checkout, name));
  };
  EXPECT_EQ(text("结账现收金额"), due);
  // The whole sum has to stand as cash, so the other ways to pay must be empty or 0.
  for (const char* closed : {"结账挂账金额", "结账储卡金额", "结账积分金额"})
    EXPECT_TRUE(text(closed).empty() || text(closed) == "0") << closed << ": " << text(closed);
  rt::test::Type(rt::FindControl(checkout, "收现框"), tendered);
  // The change is read after the cash is typed and before the settle click, because checkout
  // closes with the posting. It is handed back unchecked for the caller to compare.
  result.change = text("找零框");
  rt::test::Click(rt::FindControl(checkout, "结帐按钮"));
  rt::test::ProcessPendingEvents();
  EXPECT_TRUE(documents.State().handover.PostingStepOk());
  EXPECT_EQ(rt::test::FindForm("结账"), 0u) << "checkout closes once the document is posted";
  w.商品单据.Destroy();
  rt::test::ProcessPendingEvents();
  return result;
}

}  // namespace shell_test
