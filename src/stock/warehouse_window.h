#pragma once
// The warehouse window "增减仓库" of the goods instance, 531 × 367: a skinned run-time form with the
// grid 仓库表 (编号, 名称, 保管员; row r below the header is warehouse record r), the boxes
// 仓库编号框, 仓库名称框 and 保管框 with their captions, and the buttons 新建, 保存, 修改 and 删除.
// The commands are warehouse_changes.h's; the window keeps its grid and boxes in step with them
// and shows their messages in the run time's standard box. While a command rebuilds the goods
// table (which lets pending events run) the form is busy, so no click starts a second command.
//
// Written as every window of the system: the class owns its form, host and elements as named
// members, builds them in Create and releases them with itself. Destroying the window closes the
// goods module's tables.
#include <string>
#include <string_view>

#include "goods/goods_entry.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"
#include "stock/warehouse_changes.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_label.h"
#include "ui/core/window_host.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class WarehouseWindow {
 public:
  static constexpr int kWidth = 531;
  static constexpr int kHeight = 367;

  WarehouseWindow(ui::UiInstance& goods_ui, GoodsModule& module);
  // Destroys the window when it is still open.
  ~WarehouseWindow();
  WarehouseWindow(const WarehouseWindow&) = delete;
  WarehouseWindow& operator=(const WarehouseWindow&) = delete;

  // Creates the window hidden and centred, with the skin program folder\skin\bk\3.jpg, and fills
  // the grid with the warehouse records. False when the form cannot be made.
  bool Create();
  // Shows the window modally; returns when it is closed.
  void ShowModal() { form.ShowModal(); }
  rt::HWND Handle() const { return form.Handle(); }

  // The buttons' commands.
  void New();
  void Save();
  void Modify();
  void Delete();

  rt::Form form;
  ui::WindowHost host;
  ui::UiLabel title;
  rt::GridControl 仓库表;
  ui::UiLabel code_caption;
  ui::UiLabel name_caption;
  ui::UiLabel keeper_caption;
  rt::EditBox 仓库编号框;
  rt::EditBox 仓库名称框;
  rt::ComboBox 保管框;
  ui::UiButton 新建;
  ui::UiButton 保存;
  ui::UiButton 修改;
  ui::UiButton 删除;

 private:
  void CreateElements();
  void FillGrid();
  void Layout(int width, int height);
  void SetColumnWidths(int keeper_percent);
  void OnClick(std::int32_t key);
  void OnCursorMoved(int row);
  void OnNameBoxFocused();
  // The data row under the grid's cursor; without one, shows `ask` and gives 0.
  int ChosenRow(std::string_view ask, int icon);
  void SetRow(int row, std::string_view code, std::string_view name, std::string_view keeper);
  // A message in the run time's standard box, owned by the window.
  void Show(std::string_view text, int flags);
  void ClearBoxes();
  // Shows the outcome's message; a failed goods-table creation shows the table engine's error
  // (no icon) before it.
  void Report(const WarehouseChangeResult& result);

  GoodsModule& module_;
};

}  // namespace tarvin
