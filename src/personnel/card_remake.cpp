#include "personnel/card_remake.h"

#include <string>
#include <vector>

#include "personnel/card_layout.h"
#include "personnel/personnel_entry.h"
#include "runtime/table/table.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

bool OfferCardRemake(ui::UiInstance& personnel_ui, rt::HWND owner, PersonnelModule& module,
                     std::string_view unread, std::string_view refusal) {
  const auto say = [&](std::string_view text, int icon = 0, int kind = 0) {
    return ui::ShowMessageBox(personnel_ui.Ui(), owner, text, {.kind = kind, .icon = icon});
  };
  const std::string question =
      std::string(unread) + "，" + std::string(refusal) + "\n" + std::string(kCardRemakeQuestion);
  if (say(question, ui::kIconError, ui::kBoxCancelConfirm) != ui::kAnswerConfirm) return false;
  std::vector<rt::FieldDesc> fields;
  {
    rt::TableFile roster;
    if (module.OpenPersonnelTable(module.RosterPath(), roster)) fields = roster.Fields();
  }
  bool from_card = false;
  std::string error;
  if (!RemakeCardPair(module.Context().personnel_folder, module.Context().program_folder, fields, &from_card,
                      &error)) {
    say(error, ui::kIconError);
    return false;
  }
  say(from_card ? "登记卡文件已按现有的登记卡重新生成" : "登记卡文件已按默认登记卡重新生成");
  return true;
}

}  // namespace tarvin
