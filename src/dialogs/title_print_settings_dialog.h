#pragma once
// The window "打印设置" of title_print_settings.h: controls named and placed as designed, and its
// routines. Made, shown modally and released for one opening; it works on the instance's state.
#include "dialogs/title_print_settings.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"

namespace tarvin::dialogs {

class TitlePrintSettingsDialog {
 public:
  TitlePrintSettingsDialog(TitlePrintSettingsState& state, int& widths_reset_flag)
      : state_(state), widths_reset_flag_(widths_reset_flag) {}

  void ShowModal();

 private:
  void CreateControls();
  void ScaleWidths();
  void RestoreDefaultWidths();
  void RestoreDefaults();
  void ChooseFont();
  void Save();
  void Exit();

  TitlePrintSettingsState& state_;
  int& widths_reset_flag_;

  rt::Form 打印设置;
  rt::GroupBox 分组框1;
  rt::Label 上标签, 下标签, 左标签, 右标签, 眉标签, 脚标签, 间隔标签;
  rt::EditBox 上, 下, 左, 右, 眉, 脚, 间隔;
  rt::GroupBox 分组框2;
  rt::Label 标题标签, 字体标签;
  rt::EditBox 修改标题;
  rt::EditBox 字体编辑框;
  rt::Button 按钮3;
  rt::Button 默认;
  rt::Button 默认1;
  rt::Label 缩放标签, 百分号标签;
  rt::EditBox 眉1;
  rt::Button 保存;
  rt::Button 按钮2;
};

}  // namespace tarvin::dialogs
