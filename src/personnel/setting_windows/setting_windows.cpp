/*
 * Connects the roster to its setting windows and holds the helpers those windows share.
 * Registration stores one callable per window in the module; calling it builds the window on the
 * stack, creates it and runs it modally. The helpers give the windows the same form style, tree
 * loading and message box, and a failed save goes through the common message function with an
 * error icon.
 */
#include "personnel/setting_windows/setting_windows.h"

#include "core/read_result.h"
#include "dialogs/tree_table.h"
#include "personnel/setting_windows/card_designer_window.h"
#include "personnel/setting_windows/department_window.h"
#include "personnel/setting_windows/field_designer_window.h"
#include "personnel/setting_windows/option_list_window.h"
#include "personnel/setting_windows/roster_column_visibility_window.h"
#include "personnel/setting_windows/window_size_dialog.h"
#include "runtime/files/files.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// Opens a window class modally over `owner`.
template <typename Window>
void OpenModal(ui::UiInstance& personnel_ui, PersonnelModule& module, rt::HWND owner) {
  // The window object lives only for this call, which works because the modal run returns after
  // the window has closed. When creation fails nothing is shown here; the window has to give the
  // reason itself.
  Window window(personnel_ui, module);
  if (window.Create(owner)) window.ShowModal();
}

}  // namespace

void RegisterPersonnelSettingWindows(PersonnelModule& module, ui::UiInstance& personnel_ui) {
  // This is a reference to the module's own slots; a copy would be filled and then lost.
  PersonnelOpeners& openers = module.Openers();
  // The callables capture both objects by reference and keep neither alive.
  openers.field_designer = [&module, &personnel_ui](rt::HWND owner) {
    OpenModal<FieldDesignerWindow>(personnel_ui, module, owner);
  };
  openers.card_designer = [&module, &personnel_ui](rt::HWND owner) {
    OpenModal<CardDesignerWindow>(personnel_ui, module, owner);
  };
  openers.departments = [&module, &personnel_ui](rt::HWND owner) {
    OpenModal<DepartmentWindow>(personnel_ui, module, owner);
  };
  openers.option_lists = [&module, &personnel_ui](rt::HWND owner) {
    OpenModal<OptionListWindow>(personnel_ui, module, owner);
  };
  openers.column_visibility = [&module, &personnel_ui](rt::HWND owner) {
    OpenModal<RosterColumnVisibilityWindow>(personnel_ui, module, owner);
  };
  // This opener differs from the others: it needs the form to resize, the grid to scale and the
  // settings section, and the dialog takes the target as its owner. All three must stay valid
  // until the modal run ends.
  openers.window_size = [&module, &personnel_ui](rt::Form& target, rt::GridControl& grid,
                                                 std::string_view section) {
    WindowSizeDialog dialog(personnel_ui, module, target, grid, section);
    if (dialog.Create()) dialog.ShowModal();
  };
}

bool CreateSettingForm(rt::Form& form, std::string_view name, std::string_view caption, int width, int height,
                       rt::HWND owner) {
  return form.Create(name, caption,
                     {.width = width,
                      .height = height,
                      .border = rt::FormBorder::kFixed,
                      .min_button = false,
                      .max_button = false,
                      .owner = owner});
}

bool LoadPersonnelTree(const PersonnelModule& module, rt::TreeBox& tree, rt::TableFile& table) {
  const std::string tree_file = rt::JoinPath(module.Context().program_folder, "spk\\spfl.dat");
  // The folder has to exist before the loader writes the tree file into it.
  rt::CreateFolder(rt::FolderPart(tree_file));
  return dialogs::LoadExpandedTree(tree, table, tree_file);
}

int ShowPersonnelMessage(ui::UiInstance& personnel_ui, rt::HWND owner, std::string_view text, int icon,
                         int kind) {
  return ui::ShowMessageBox(personnel_ui.Ui(), owner, text, {.kind = kind, .icon = icon});
}

void ShowSaveFailure(ui::UiInstance& personnel_ui, rt::HWND owner, std::string_view reason) {
  // The fixed text is joined to the reason, so the user gets one box instead of two.
  ShowPersonnelMessage(personnel_ui, owner, FailureText(reason, "保存失败！"), ui::kIconError);
}

}  // namespace tarvin
