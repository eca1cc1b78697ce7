#pragma once
// The page-setup window "打印设置" of 多栏帐薄打印 (414 × 311): the ten-item page text under 边距文本
// of the handed section, edited in the boxes 左 … 纸高, with no column widths. Paper names come
// from the printer (with "自定义" first); without a printer the design items stay. Only 保存
// writes; its outcome goes to the accounting instance's message box.
#include <string>
#include <string_view>

#include "dialogs/page_setup_text.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

inline constexpr std::string_view kMultiColumnPageSection = "多栏格式";
inline constexpr std::string_view kMultiColumnPageDefault = "22,2,27,9,0.8,0.5,1,A4,21.0,29.7";

class MultiColumnPageSetupWindow {
 public:
  static constexpr int kWidth = 414;
  static constexpr int kHeight = 311;

  MultiColumnPageSetupWindow(ui::UiInstance& accounting_ui, std::string settings_file, std::string section,
                             std::string default_text);
  ~MultiColumnPageSetupWindow();
  MultiColumnPageSetupWindow(const MultiColumnPageSetupWindow&) = delete;
  MultiColumnPageSetupWindow& operator=(const MultiColumnPageSetupWindow&) = delete;

  // Makes the window and loads it; then ShowModal until it closes.
  bool Create();
  void ShowModal() { 打印设置.ShowModal(); }

  void ChoosePaper();
  void RestoreDefaults();
  void Save();
  void Exit() { 打印设置.Close(); }
  const dialogs::PageSetupItems& LoadedItems() const { return loaded_; }

  rt::Form 打印设置;
  rt::GroupBox 分组框1;
  rt::Label 纸型标签, 方向标签, 宽度标签, 高度标签, 上标签, 下标签, 左标签, 右标签, 眉标签, 脚标签;
  rt::ComboBox 纸张;
  rt::ComboBox 间隔;
  rt::EditBox 纸宽, 纸高, 上, 下, 左, 右, 眉, 脚;
  rt::Button 默认;
  rt::Button 保存;
  rt::Button 按钮2;

 private:
  void CreateControls();
  void Fill(const dialogs::PageSetupItems& items);

  ui::UiInstance& ui_;
  std::string settings_file_;
  std::string section_;
  std::string default_text_;
  dialogs::PageSetupItems loaded_{};
};

}  // namespace tarvin
