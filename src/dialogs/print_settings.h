#pragma once
// The print-settings window "打印设置" of a calling window's grid: it edits the page setup that
// table printing applies (边距文本, page_setup_text.h) and lets the operator restore the caller's
// default column widths or scale every shown column by a percentage; both act on the caller's
// grid at once, and 保存 stores the widths under 设置列宽 and the page setup.
//
// One instance per sub-application that carries the window (statistics and commission, goods and
// stock, accounting, personnel, customers), held by its module object; each opening overwrites
// the instance's state. Messages go to the run time's standard message box: "完成" when both
// keys were written, "保存失败" otherwise.
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/column_widths.h"
#include "dialogs/page_setup_text.h"

namespace tarvin {
class SettingsOptionRegistry;
}

namespace tarvin::dialogs {

// What this window saves for one caller, declared with what reads it (core/settings_options.h):
// the page setup under 边距文本, read by the caller's print `print_reader`, and, for a caller
// that keeps column widths (`widths_reader` given), 设置列宽, read as its grid is sized; no
// `print_reader` for a caller whose print applies no page setup (none is offered). The window is
// named with its caller first: "供应商设置 打印设置".
void DeclarePrintSettingsOptions(SettingsOptionRegistry& registry, std::string_view caller,
                                 std::string_view file, std::string_view section,
                                 std::string_view print_reader, std::string_view widths_reader = {});

struct PrintSettingsState : WidthListsState {
  int no_grid_flag = 0;         // 1: the two column-width controls do nothing
  bool page_setup = true;       // false: the caller's print applies none, so none is offered
  PageSetupItems loaded_items;  // as read when the window opened ("自定义" uses 9 and 10)
};

class PrintSettings {
 public:
  PrintSettings() = default;
  PrintSettings(const PrintSettings&) = delete;
  PrintSettings& operator=(const PrintSettings&) = delete;

  // Opens the window modally, without owner, and returns when it has closed. `widths` becomes
  // what the grid now shows: `default_widths` when they were restored, the scaled widths when the
  // percentage changed them, else the list as it was. `title` is not shown. No grid, or a stale
  // one, means no column is touched. A caller whose print reads no page setup passes
  // `page_setup` false: the page controls are not offered and 边距文本 is not written.
  void PrintSettingsOpen(std::string_view settings_file, std::string_view section, std::string_view title,
                         const std::vector<std::string>& default_widths, std::vector<std::string>& widths,
                         GridRef grid, int no_grid_flag, bool page_setup = true);

  const PrintSettingsState& State() const { return state_; }
  // 1 once the default widths were restored during the current opening. The goods and stock
  // sub-application's two settings windows share this flag.
  int& WidthsResetFlag() { return widths_reset_flag_; }

 private:
  PrintSettingsState state_;
  int widths_reset_flag_ = 0;
};

}  // namespace tarvin::dialogs
