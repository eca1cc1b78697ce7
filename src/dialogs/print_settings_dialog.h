#pragma once
// The window "打印设置" of print_settings.h: its controls, named and placed as the window was
// designed, and its routines. Made, shown modally and released by PrintSettings for one opening;
// it works on the instance's state.
#include "core/settings_change.h"
#include "dialogs/print_settings.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"

namespace tarvin::dialogs {

class PrintSettingsDialog {
 public:
  PrintSettingsDialog(PrintSettingsState& state, int& widths_reset_flag)
      : state_(state), widths_reset_flag_(widths_reset_flag) {}

  // Makes the window (its creation runs Load) and shows it modally until it closes.
  void ShowModal();

 private:
  void CreateControls();
  void Load();
  void FillPageBoxes(const PageSetupItems& items);
  void ChoosePaper();
  void FillPaperSize(const std::string& paper_name);
  void RestoreDefaultPage();
  void RestoreDefaultWidths();
  void ScaleWidths();
  // The page setup of the boxes into `change`; false when a box is refused (said).
  bool SetPageSetup(SettingsChange& change);
  void Save();
  void Exit();

  PrintSettingsState& state_;
  // Whether the caller keeps column widths the window can act on, as it opened: with the no-grid
  // flag, no grid or no widths list the two width controls would change nothing, so they are not
  // offered and 保存 writes no 设置列宽 that nothing reads.
  bool widths_offered_ = false;
  int& widths_reset_flag_;

  rt::Form 打印设置;
  rt::GroupBox 分组框1;
  rt::Label 标签10;
  rt::ComboBox 纸张;
  rt::Label 透明标签7;
  rt::ComboBox 方向;
  rt::Label 标签11;
  rt::EditBox 纸宽;
  rt::Label 标签12;
  rt::EditBox 纸高;
  rt::Label 透明标签1;
  rt::EditBox 上;
  rt::Label 透明标签6;
  rt::EditBox 下;
  rt::Label 透明标签2;
  rt::EditBox 左;
  rt::Label 透明标签5;
  rt::EditBox 右;
  rt::Label 透明标签3;
  rt::EditBox 眉;
  rt::Label 透明标签4;
  rt::EditBox 脚;
  rt::Button 默认;
  rt::GroupBox 分组框2;
  rt::Button 默认1;
  rt::Label 透明标签10;
  rt::EditBox 眉1;
  rt::Label 透明标签11;
  rt::Button 保存;
  rt::Button 按钮2;
};

}  // namespace tarvin::dialogs
