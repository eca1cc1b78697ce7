#pragma once
// The goods and stock sub-application's settings window "打印设置" of a grid's direct print
// (grid_print_setup.h): seven margins, the title and its font, and the grid's column widths
// (restore the defaults, or scale every shown column by a percentage, acting on the grid at once).
// 保存 writes 标题二项 and 边距文本, which the direct print reads; a failed write shows the run
// time's text of why, with the error icon, and "完成" shows only when both were written. The widths
// are the caller's to keep (it keeps them with its columns), so none are stored here.
//
// The window opens with its boxes as designed (empty, the font "黑体,14"): the stored texts are
// not loaded; 默认 fills the defaults. It shares WidthsResetFlag with the sub-application's
// print-settings window (print_settings.h), which the opener clears and reads.
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/column_widths.h"

namespace tarvin::dialogs {

struct TitlePrintSettingsState : WidthListsState {
  std::string title;  // only for the default title text
};

class TitlePrintSettings {
 public:
  explicit TitlePrintSettings(int& widths_reset_flag) : widths_reset_flag_(widths_reset_flag) {}
  TitlePrintSettings(const TitlePrintSettings&) = delete;
  TitlePrintSettings& operator=(const TitlePrintSettings&) = delete;

  // The goods entry navigator's print-settings command: copies its arguments, clears the shared
  // flag, shows the window modally without owner and makes `widths` what the grid now shows (the
  // defaults when they were restored, the scaled widths, else as it was). Reports nothing.
  void TitlePrintSettingsOpen(std::string_view settings_file, std::string_view section,
                              std::string_view title, const std::vector<std::string>& default_widths,
                              std::vector<std::string>& widths, GridRef grid);

  const TitlePrintSettingsState& State() const { return state_; }

 private:
  TitlePrintSettingsState state_;
  int& widths_reset_flag_;
};

}  // namespace tarvin::dialogs
