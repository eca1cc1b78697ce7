#pragma once
// The registration card designer "人事登记卡设计" (CardDesignerWindow), drawn by the personnel
// instance: the card drk.grd in 卡片表 and its reference czy.grd in the hidden 参照表格, changed
// together by the eleven buttons (and the menu 表格操作). A label is set through the field chooser
// 组合框1 laid over the edited cell: its name goes into both grids and its type code into the
// reference cell right of the label. While designing every cell is editable; 保存 writes both files
// in the saved state (labels read-only, value cells editable, the photo cell's picture at its top
// left), both or neither.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "personnel/personnel_entry.h"
#include "personnel/setting_windows/window_size_dialog.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"
#include "ui/core/ui_button.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class CardDesignerWindow {
 public:
  static constexpr std::string_view kCaption = "人事登记卡设计";
  static constexpr int kButtonCount = 11;

  CardDesignerWindow(ui::UiInstance& personnel_ui, PersonnelModule& module);
  ~CardDesignerWindow();
  CardDesignerWindow(const CardDesignerWindow&) = delete;
  CardDesignerWindow& operator=(const CardDesignerWindow&) = delete;

  // Makes the window hidden at its stored size, at the owner's top and right edge, with both layout
  // files and the roster's fields in the chooser.
  bool Create(rt::HWND owner);
  void ShowModal() { form.ShowModal(); }

  // Button n (1 上插入行 … 8 分开合并, 9 保存, 10 预览, 11 窗口调整).
  void RunDesignerCommand(int n);
  // The field chooser's item `index` goes to the label under the cursor (the last, empty item clears
  // the label and its code).
  void ChooseField(int index);
  void SaveCardLayout();
  // The card and the reference as the designer holds them.
  rt::GridHandle Card() const { return 卡片表.Grid(); }
  rt::GridHandle Reference() const { return 参照表格.Grid(); }

  rt::Form form;
  ui::WindowHost host;
  std::vector<std::unique_ptr<ui::UiButton>> buttons;  // buttons 1 to 11 at 0 to 10
  rt::GridControl 卡片表;
  rt::GridControl 参照表格;
  rt::ComboBox 组合框1;
  rt::ComboBox 组合框2;
  std::unique_ptr<WindowSizeDialog> size_dialog;

 private:
  void CreateControls();
  // Both layout files into the grids; `unloaded_` says why one did not load.
  void LoadCards();
  // Asks to write the pair again (RemakeCardPair) and shows it when written.
  void OfferRemake();
  void LoadFields();
  void ApplyDesignAttributes();
  void CopyCardGeometry();
  void OnDesignerResized();
  void ShowChooser(const rt::ControlEvent& event);
  void HideChooser();
  void OpenSizeDialog();

  ui::UiInstance& personnel_ui_;
  PersonnelModule& module_;
  int chooser_row_ = -1;
  int chooser_column_ = -1;
  // Why the card or its reference did not load; empty when both did. 保存 is refused meanwhile.
  std::string unloaded_;
  // The display scale the card's file keeps, saved back as it was.
  int file_scale_ = 100;
};

}  // namespace tarvin
