/*
 * Shows the accounting units as a tick list and hands the ticked ones to a target supplied by the
 * caller. Create fills the name list and the code list in one loop, ImportUnits joins them again
 * by index, and the result of ImportTickedUnits decides whether the window closes.
 */
#include "admin/unit_import_window.h"

#include <vector>

#include "accounting/chart/accounting_units.h"
#include "admin/unit_windows.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/dialogs.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

constexpr int kListTop = 36;  // below the host's caption band
constexpr int kListMargin = 12;

}  // namespace

UnitImportWindow::UnitImportWindow(ui::UiInstance& system, const SubApplicationModule& module,
                                   AccountableUnitsTarget& target)
    : host(system.Ui()), system_(system), module_(module), target_(target) {}

UnitImportWindow::~UnitImportWindow() { form.Destroy(); }

bool UnitImportWindow::Create(rt::HWND owner) {
  if (!form.Create(kCaption, kCaption, dialogs::FixedDialogOptions(kWidth, kHeight, owner))) return false;
  host.Attach(form.Handle(), {.theme_colour = 0xFFFFFF,
                              .frame_bits = ui::kFrameIcon | ui::kFrameCaptionText | ui::kFrameCloseButton});
  const rt::HWND window = form.Handle();
  // The list is 453 - 36 - 56 = 361 high and ends at 397, ten pixels above the button, whose top
  // is 453 - 46 = 407.
  选择列表框1.Create(window, "选择列表框1", kListMargin, kListTop, kWidth - 2 * kListMargin,
                     kHeight - kListTop - 56);
  // The codes stay out of sight below the window, item for item beside the names.
  列表框1.Create(window, "列表框1", 12, kHeight + 20, 100, 60);
  列表框1.SetVisible(false);
  添加钮.Create(window, "添加钮", (kWidth - 90) / 2, kHeight - 46, 90, 30, "导入");
  添加钮.On(rt::Event::kClick, [this] { ImportUnits(); });
  std::vector<AccountingUnit> units;
  // A failed load still lets Create succeed: the window opens with an empty list, and the import
  // button then does nothing.
  if (LoadAccountingUnits(module_, units)) {
    for (const AccountingUnit& unit : units) {
      选择列表框1.AddItem(unit.name);
      列表框1.AddItem(unit.code);
    }
  } else {
    // An empty list would read as a shop without units.
    ui::ShowMessageBox(system_.Ui(), window, UnitListUnreadText(module_.Context()),
                       {.icon = rt::kBoxCritical});
  }
  host.RedrawElement();
  return true;
}

void UnitImportWindow::ImportUnits() {
  std::vector<TickedUnit> items;
  // One index serves both lists, so neither may be sorted or filtered alone, or names would get
  // other units' codes.
  for (int item = 0; item < 选择列表框1.Count(); ++item)
    items.push_back({选择列表框1.ItemText(item), 列表框1.ItemText(item), 选择列表框1.Ticked(item)});
  if (ImportTickedUnits(items, target_)) form.Close();
}

void OpenUnitImportWindow(ui::UiInstance& system, const SubApplicationModule& module,
                          AccountableUnitsTarget& target, rt::HWND owner) {
  // The window lives on the stack for the modal run only, so the target need outlive just this
  // call.
  UnitImportWindow window(system, module, target);
  if (window.Create(owner)) window.ShowModal();
}

}  // namespace tarvin
