#pragma once
// The dialog "窗口显示调整" (WindowSizeDialog): the size of the record editor or the card designer
// and the display scale of its grid. The boxes are read as whole numbers: width and height of at
// least 10 resize the target at once, the scale applies as typed (0 is kept, and the grid draws at
// its minimum), and a text that is no whole number changes nothing while it is typed; 保存 refuses
// such a box by its label, and otherwise writes the three figures to the target's section (宽度,
// 高度, 比例) of the personnel zovo.ini.
#include <string>
#include <string_view>

#include "personnel/personnel_entry.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

inline constexpr std::string_view kWindowWidthKey = "宽度";
inline constexpr std::string_view kWindowHeightKey = "高度";
inline constexpr std::string_view kGridScaleKey = "比例";

class SettingsOptionRegistry;
// The three figures as the dialog saves them for the card designer, with what reads them.
void RegisterWindowSizeOptions(SettingsOptionRegistry& registry);

// A window's stored size and grid scale, with the defaults 800, 600 and 136.
struct StoredWindowSize {
  std::string width;
  std::string height;
  std::string scale;
};
StoredWindowSize ReadWindowSize(std::string_view settings_file, std::string_view section);

class WindowSizeDialog {
 public:
  static constexpr std::string_view kCaption = "窗口显示调整";

  // `section` is the target's title ("花名册编辑", "人事登记卡设计").
  WindowSizeDialog(ui::UiInstance& personnel_ui, PersonnelModule& module, rt::Form& target,
                   rt::GridControl& grid, std::string_view section);
  ~WindowSizeDialog();
  WindowSizeDialog(const WindowSizeDialog&) = delete;
  WindowSizeDialog& operator=(const WindowSizeDialog&) = delete;

  // Makes the dialog hidden, owned by the target, with the stored texts.
  bool Create();
  void ShowModal() { form.ShowModal(); }
  bool IsOpen() const { return form.Exists(); }
  // The target's resize handler shows its new size here without resizing it again.
  void ShowTargetSize(int width, int height);
  void Save();  // 保存

  rt::Form form;
  rt::Label 宽度标签;
  rt::EditBox 宽度框;
  rt::Label 高度标签;
  rt::EditBox 高度框;
  rt::Label 比例标签;
  rt::EditBox 比例框;
  rt::Button 保存按钮;

 private:
  void SizeChanged();
  void Relayout();

  ui::UiInstance& personnel_ui_;
  PersonnelModule& module_;
  rt::Form& target_;
  rt::GridControl& grid_;
  std::string section_;
  bool showing_size_ = false;
};

}  // namespace tarvin
