/*
 * Shows the accounting units by name and imports the chart of the chosen one into the current
 * unit. Create fills a visible list of names and a hidden list of codes in step, and choosing a
 * name selects the same index in the hidden list. StartImport reads the code from there, hands it
 * to ImportAccountChart and shows the messages that come back.
 */
#include "accounting/chart/windows/accounting_settings_import_window.h"

#include <vector>

#include "accounting/chart/accounting_units.h"
#include "dialogs/window_routines.h"
#include "runtime/controls/dialogs.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

AccountingSettingsImportWindow::AccountingSettingsImportWindow(ui::AccountingUi& accounting_ui,
                                                               AccountingModule& module)
    : accounting_ui_(accounting_ui), module_(module) {}

AccountingSettingsImportWindow::~AccountingSettingsImportWindow() { form.Destroy(); }

bool AccountingSettingsImportWindow::Create(rt::HWND owner) {
  if (!form.Create(kCaption, kCaption, dialogs::FixedDialogOptions(kWidth, kHeight, owner))) return false;
  const rt::HWND window = form.Handle();
  标签1.Create(window, "标签1", 16, 12, 200, 22, "所有核算单位列表");
  核算单位列表.Create(window, "核算单位列表", 16, 36, 220, kHeight - 52);
  // The codes stay out of sight below the window, item for item beside the names.
  列表框2.Create(window, "列表框2", 16, kHeight + 20, 100, 60);
  列表框2.SetVisible(false);
  按钮1.Create(window, "按钮1", 256, 36, 104, 30, "开始导入");
  // StartImport looks only at 列表框2, so without this copy of the index a choice would have no
  // effect.
  核算单位列表.On(rt::Event::kChosen, [this](rt::ControlEvent& event) { 列表框2.SetListIndex(event.item); });
  按钮1.On(rt::Event::kClick, [this] { StartImport(); });
  std::vector<AccountingUnit> units;
  if (LoadAccountingUnits(module_, units)) {
    for (const AccountingUnit& unit : units) {
      // Both lists must grow together and stay in the same order, since the index alone ties a
      // name to its code.
      核算单位列表.AddItem(unit.name);
      列表框2.AddItem(unit.code);
    }
  } else {
    // An empty list would read as a shop without units.
    ui::ShowMessageBox(accounting_ui_.Ui(), window, UnitListUnreadText(module_.Context()),
                       {.icon = rt::kBoxCritical});
  }
  return true;
}

void AccountingSettingsImportWindow::StartImport() {
  const int item = 列表框2.ListIndex();
  // With nothing chosen the index is below 0 and an empty code goes to ImportAccountChart, whose
  // outcome carries the message.
  const UnitOutcome outcome =
      ImportAccountChart(module_, item >= 0 ? 列表框2.ItemText(item) : std::string(), module_.UnitFolder());
  // Once set, the flag stays set, so a later failed import does not hide an earlier successful
  // one.
  imported_ = imported_ || outcome.done;
  for (const UnitMessage& message : outcome.messages)
    ui::ShowMessageBox(accounting_ui_.Ui(), form.Handle(), message.text, {.icon = message.icon});
}

}  // namespace tarvin
