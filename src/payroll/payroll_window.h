#pragma once
// The payroll window "Tarvin工资管理" of the payroll instance: the banner, the status row, the tiles
// 帐套管理, 工资统计, 打印设置, the eight command buttons, the account-set and month lists, the year
// box (typed through the run-time box 编辑框1) and the grid 工资表 of one month of one set.
//
// The grid keeps the layout it was built with (its A and items), so a month saved under an older
// layout of its set is recalculated and saved in that layout.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "payroll/payroll_grid.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_icon_tile.h"
#include "ui/core/ui_label.h"
#include "ui/core/ui_picture.h"
#include "ui/core/window_host.h"
#include "ui/elements/ui_edit_box.h"
#include "ui/elements/ui_item_view.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class PayrollModule;
class AutoFillWindow;
class AccountSetWindow;
class PayrollEmployeeAdder;
class PayrollStatisticsWindow;
class PaySlipWindow;

inline constexpr std::string_view kPayrollWindowTitle = "Tarvin工资管理";

class PayrollWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  PayrollWindow(ui::UiInstance& payroll_ui, PayrollModule& module);
  ~PayrollWindow();
  PayrollWindow(const PayrollWindow&) = delete;
  PayrollWindow& operator=(const PayrollWindow&) = delete;

  // Builds the window maximised over the work area, lists the sets and loads the first one's month
  // of this year. False when the form could not be made.
  bool Create();
  rt::HWND Handle() const { return form.Handle(); }
  bool IsOpen() const { return form.Exists(); }

  void LoadAccountSetList();
  void LoadSelectedPayrollMonth();
  // The month of this set and period: the saved record's layout, else the set's. Says
  // "请在帐套表中选择一个帐套" without a chosen set and returns false.
  // A month or set that cannot be read is said, the grid left empty, and false returned.
  bool BuildPayrollMonthGrid(const std::string& year, const std::string& month, const std::string& set_name);
  // Buttons 1 to 8.
  void RunPayrollCommand(int n);
  void LayoutPayrollWindow();
  void ChangeSkin();
  void YearBoxWheel(int steps);
  // The grid's data changed: the cursor row's 合计 and the status figures.
  void RefreshPayrollTotals();
  void SavePayrollMonth();
  void DeletePayrollRow();
  void ClearPayrollData();
  // 添加行 put an employee's row at `row` under `name`, the roster's for `number`: the number is
  // kept with the row, so a rename in the roster before a save or a print reaches the row, which no
  // stored source holds yet.
  void EmployeeRowAdded(int row, const std::string& number, const std::string& name);

  std::string ChosenSet();
  int ChosenMonth() { return 月份列表.CurrentRow(); }
  // The year box as typed, and read as a year: a refusal is said ("年度：…") and 编辑框1 takes the
  // focus; a year read is shown as its digits.
  std::string Year() { return year_box.Content(); }
  std::optional<int> TypedYear();
  // "2025年3月份工资表": the header line and status label 2 show it.
  std::string PeriodText();
  const PayrollLayout& Layout() const { return layout_; }
  rt::GridHandle Grid() const { return 工资表.Grid(); }
  // The open auto-fill window, or null.
  AutoFillWindow* AutoFill();
  // Tile 1 帐套管理: the designer, one at a time; the open one, or null.
  void OpenAccountSets();
  AccountSetWindow* AccountSets();
  // 添加行: the employee adder, one at a time; the open one, or null.
  PayrollEmployeeAdder* Adder();
  // Tile 2 工资统计, one at a time; the open one, or null.
  void OpenStatistics();
  PayrollStatisticsWindow* Statistics();
  // 打印工资条: the slips of the grid as it stands; the open window, or null.
  void OpenPaySlips();
  PaySlipWindow* PaySlips();
  // A deleted set leaves the list at once.
  void RemoveAccountSet(const std::string& name);
  // Says something in the payroll message box over this window, or over the sub-window that asked
  // this window to act (BoxesOver). A box disables its owner while it shows and enables it after: a
  // box of a modal sub-window owned by this window would hand this window its input back while the
  // sub-window is still open, and a modeless sub-window would take clicks under its own box.
  int Say(std::string_view text, int kind = 0, int icon = 0, std::string_view title = "提示：");
  int SayOver(rt::HWND owner, std::string_view text, int kind = 0, int icon = 0,
              std::string_view title = "提示：");
  // While it lives, the boxes this window says go over `owner`.
  class BoxesOver {
   public:
    BoxesOver(PayrollWindow& payroll, rt::HWND owner) : payroll_(payroll), earlier_(payroll.box_owner_) {
      payroll_.box_owner_ = owner;
    }
    ~BoxesOver() { payroll_.box_owner_ = earlier_; }
    BoxesOver(const BoxesOver&) = delete;
    BoxesOver& operator=(const BoxesOver&) = delete;

   private:
    PayrollWindow& payroll_;
    rt::HWND earlier_;
  };

  rt::Form form;
  ui::WindowHost host;
  ui::UiPicture banner;
  ui::UiLabel header;
  ui::UiLabel status[10];
  ui::IconTile 帐套管理, 工资统计, 打印设置;
  ui::UiButton 自动填数, 工资导入, 打印工资, 打印工资条, 保存, 添加行, 删除行, 清空数据;
  ui::UiLabel year_caption;
  ui::UiEditBox year_box;
  ui::UiItemView 帐套列表, 月份列表;
  rt::GridControl 工资表;
  rt::EditBox 编辑框1;
  ui::CoveredBox covered_box_;  // the year box 编辑框1 lies over

 private:
  bool ShowUnreadMonth(const ReadResult& unread);
  // The names the grid's rows were built from, as the stored month (or, for a month not stored
  // yet, its set) holds them now; none when it cannot be read.
  std::optional<std::vector<std::string>> BuiltNamesNow() const;
  // Before a save or a print: an employee renamed in 花名册编辑 since the month was built has her
  // rows renamed in its stored month and its set, found there at the place she was built from; her
  // grid rows take the name too, so neither the old name is written back nor printed. A row 添加行
  // put in takes the name the roster has now for its 档案编号 (one deleted since keeps its name).
  void FollowNamesRenamedElsewhere();
  void CreateElements(const std::string& skin);
  void OnClick(std::int32_t key, std::int32_t kind);
  // 编辑框1 over the year box, with the year and the focus.
  void ShowYearEditor();
  void ShowStatus();
  void ShowPeriod();
  // 保存's checks of what was typed (period, set, the set's accounts in the chart, pay cells), each refusal
  // said with the focus left in its box; the year to save, or none.
  std::optional<int> CheckedSaveInputs();
  // The accounts the set posts to (gzzt's 总账科目 and 明细科目), empty when it has no record;
  // nothing when gzzt.edb cannot be read, with the text that says so in `unread`.
  struct PayrollAccounts {
    std::string general, detail;
  };
  std::optional<PayrollAccounts> SetAccounts(const std::string& set_name, std::string& unread) const;
  void PrintPayrollTable();
  std::string ProgramFolder() const;

  ui::UiInstance& ui_;
  PayrollModule& module_;
  PayrollLayout layout_;
  // The set and month of the lists the grid was last loaded for (empty set: none).
  std::string shown_set_;
  int shown_month_ = 0;
  // Why the month asked for could not be read; empty when the grid shows it. 保存 is refused meanwhile.
  std::string unread_month_;
  // Where the grid's rows came from: the stored month or its set, for which set, year and month,
  // and the names they held then.
  struct BuiltFrom {
    bool month = false;
    std::string set, year, month_number;
    std::vector<std::string> names;
  };
  BuiltFrom built_;
  // Each employee row from row 2 down as 添加行 gave it: her 档案编号 and the roster's name for it
  // then, or last followed; no number for a row built from the stored month or its set (followed
  // through built_).
  struct AddedRow {
    std::string number, name;
  };
  std::vector<AddedRow> added_rows_;
  rt::HWND box_owner_ = 0;  // a sub-window the boxes go over, 0: this window
  std::unique_ptr<AutoFillWindow> auto_fill_;
  std::unique_ptr<AccountSetWindow> account_sets_;
  std::unique_ptr<PayrollEmployeeAdder> adder_;
  std::unique_ptr<PayrollStatisticsWindow> statistics_;
  std::unique_ptr<PaySlipWindow> pay_slips_;
};

}  // namespace tarvin
