#pragma once
// A shop's day on the real main window, started on an empty program folder as a new shop starts
// it: first run, the first login and its forced password change, then the windows the panel opens,
// driven through their own controls. The main window can be ended and another installation
// started in the same test (a shop that moves to a new computer).
#include <functional>
#include <memory>
#include <string>

#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "shell/main_window.h"
#include "shell_fixture.h"
#include "support/data_set_state.h"
#include "ui/core/ui_element.h"
#include "ui/elements/ui_item_view.h"

namespace tarvin {
class StockNavigatorWindow;
}

namespace tarvin {
class BackupWindow;
class DocumentWindow;
class PayrollWindow;
class GoodsNavigator;
class CategoryEditor;
}  // namespace tarvin

namespace shell_test {

class ShopDayTest : public ShellTest {
 protected:
  ShopDayTest();

  tarvin::MainWindow& Main() { return *main_window_; }

  // The first start of this installation: first run, then the first login as 管理员 / yyy with the
  // default password, which is replaced by `new_password` before the main window shows.
  bool StartFirstTime(const std::string& new_password);
  // Closes the program as its close button does (是否关闭程序? 是), then releases its globals.
  void CloseProgram();
  // Another installation on the empty folder `program_folder` (keys of its own), not started.
  void InstallOn(const std::string& program_folder);

  // A value of the main settings file.
  std::string Setting(std::string_view section, std::string_view key);
  // A field of the goods record with that code, "(none)" when there is none.
  std::string GoodsField(const std::string& code, const std::string& field);

  // The warehouse 401 as the first day makes it (the start-up box about no warehouse answered),
  // under the name the shop gives it; the documents then show that name.
  void AddFirstWarehouse(const std::string& name = "主仓库");
  // The documents show warehouse 401 under this name from now on (renamed in 仓库增减).
  void FirstWarehouseRenamed(const std::string& name) { first_warehouse_ = name; }
  // The goods editor beside the navigator, as 商品录入 opens them (not modally, so the test drives
  // them): a new item named `name` in the shipped unit 件, saved; its code. A `category` is chosen
  // at 所在分类 with 打开 and a double click on it.
  std::string EnterGoodsItem(const std::string& name, const std::string& category = "");
  // The goods navigator as 商品录入 opens it (not modally), on the goods tables as its entry leaves
  // them, shown with its editor beside it once the editor opened (null when it did not).
  std::unique_ptr<tarvin::GoodsNavigator> OpenGoodsNavigator();
  // 商品分类 as the navigator's 分类 opens it on the goods tables, shown, not modal, so the test
  // drives it; and its top-level category titled `title` (-1 when there is none).
  std::unique_ptr<tarvin::CategoryEditor> OpenCategoryEditor();
  // The stock navigator (all goods) as 商品库存 opens it, shown and moved to the row of the goods
  // item `code`, that row given in `row`; null when it did not open or lists no such row.
  std::unique_ptr<tarvin::StockNavigatorWindow> OpenStockNavigatorOn(const std::string& code, int& row);
  static int TopLevelCategory(tarvin::CategoryEditor& editor, const std::string& title);

  // A line of `quantity` × the plain goods item at `price`, costing 20, as line entry leaves it.
  static tarvin::DocLine Line(const std::string& code, const std::string& name, double quantity,
                              double price);
  // What opening line entry and entering `line` do: a draft, the line, the totals, the draft saved.
  static void EnterLine(tarvin::DocumentWindow& w, const tarvin::DocLine& line);

  struct WalkIn {
    std::string opened_on;  // the type the window showed when it opened
    std::string change;     // the change checkout showed
  };
  // A document of the area's type `type` to no party (默认), executed and settled in the real
  // checkout with `tendered` in cash; the line goes in as line entry leaves it.
  WalkIn SettleWalkIn(tarvin::DocumentMode mode, const std::string& type, const tarvin::DocLine& line,
                      const std::string& tendered);
  // The same with the lines entered by `enter_lines` into the open window; `due` is what the
  // document then totals and checkout asks for.
  using EnterLines = std::function<void(tarvin::DocumentWindow&)>;
  WalkIn SettleWalkIn(tarvin::DocumentMode mode, const std::string& type, const EnterLines& enter_lines,
                      const std::string& due, const std::string& tendered);

  // The area's document window, shown; the one opened here before is destroyed first.
  tarvin::DocumentWindow& OpenDocumentArea(tarvin::DocumentMode mode);
  // An order of the area's order type `type` (采购订货, 客户订货) to no party: `line` as line entry
  // leaves it, `deposit` down, expiring in 10 days, taken through 执行订货 so it is in force; its number.
  std::string OrderInForce(tarvin::DocumentMode mode, const std::string& type, const tarvin::DocLine& line,
                           const std::string& deposit);
  // Destroys the document window OpenDocumentArea opened.
  void CloseDocumentArea();

  void AnswerStandardBox();

  // A click on a row (from 1) of a library item view in `window`.
  static void ClickRow(rt::HWND window, tarvin::ui::UiItemView& view, int row);
  tarvin::ui::UiLibraryInstance& PayrollUi();
  // 人事工资 → 工资: the shipped set 示例帐套 given the first two employees of the roster in 帐套管理
  // → 编辑 and saved; the payroll window, with their names in `staff` (throws when a window does
  // not open).
  tarvin::PayrollWindow& OpenPayrollWithStaff(std::vector<std::string>& staff);

  // A click on a tile or button of the main panel, where it is drawn; a group tile, a centre tile
  // and a tile of the row below them by number from 1.
  void ClickPanel(tarvin::ui::UiElement& element);
  void ClickGroup(int group);
  void ClickCentre(int tile);
  void ClickExtra(int tile);
  // A click on the library button or icon tile with that caption in `window`; false when none
  // shows.
  static bool Press(tarvin::ui::UiLibraryInstance& ui, rt::HWND window, std::string_view caption);

  // The next menu of the main window: the item chosen from it.
  void ExpectMenuItem(std::string_view item);
  // The next modal window (with that title) is worked by `steps`, then closed.
  void ExpectModal(std::string_view title, std::function<void(rt::HWND)> steps);
  // Closes a window as its close box does.
  static void CloseWindow(rt::HWND window);

  // 数据管理 → 清理, 空白数据库, confirmed, then the cleanup window closed. What the last box said.
  std::string MakeBlankDataSet();

  // 数据管理 → 备份: the window 数据备份与恢复 (throws when it does not open).
  tarvin::BackupWindow& OpenBackupWindow();
  // 数据备份与恢复: 打开 chooses the folder, 备份 writes main.fg there.
  void BackUpInto(const std::string& folder);
  struct Restored {
    std::string row_time;      // the time the row showed
    std::string confirmation;  // what the box before the restore asked
    std::string outcome;       // what the last box said
  };
  // 数据备份与恢复: 从中恢复 ticked in the row, 恢复, confirmed.
  Restored RestoreRow(int row);

  // The program folder's data below `entries`, read with this installation's keys.
  testing_support::DataSetState DataState(const std::vector<std::string>& entries);
  // Every difference of the data found from the data expected is a failure.
  static void ExpectSameData(const testing_support::DataSetState& expected,
                             const testing_support::DataSetState& found, std::string_view what);

 private:
  std::unique_ptr<tarvin::MainWindow> main_window_;
  std::string first_warehouse_ = "主仓库";
  tarvin::DocumentWindow* document_window_ = nullptr;
};

}  // namespace shell_test
