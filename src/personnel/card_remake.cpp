#include "personnel/card_remake.h"

#include <string>
#include <vector>

#include "core/read_result.h"
#include "personnel/card_layout.h"
#include "personnel/personnel_entry.h"
#include "runtime/table/table.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {

namespace {

// Said after why the pair was not written again.
constexpr std::string_view kCardNotRemadeText = "登记卡文件没有重新生成";

}  // namespace

bool OfferCardRemake(ui::UiInstance& personnel_ui, rt::HWND owner, PersonnelModule& module,
                     std::string_view unread, std::string_view refusal) {
  const auto say = [&](std::string_view text, int icon = 0, int kind = 0) {
    return ui::ShowMessageBox(personnel_ui.Ui(), owner, text, {.kind = kind, .icon = icon});
  };
  const std::string question =
      std::string(unread) + "，" + std::string(refusal) + "\n" + std::string(kCardRemakeQuestion);
  if (say(question, ui::kIconError, ui::kBoxCancelConfirm) != ui::kAnswerConfirm) return false;
  // The reference's value cells take their types from the roster's fields: an unread roster is no
  // roster without fields, and a pair written from it would take no typing in any cell.
  std::vector<rt::FieldDesc> fields;
  std::string error;
  {
    rt::TableFile roster;
    if (!module.OpenPersonnelTable(module.RosterPath(), roster, &error)) {
      say(FailureText(error, kCardNotRemadeText), ui::kIconError);
      return false;
    }
    fields = roster.Fields();
  }
  bool from_card = false;
  if (!RemakeCardPair(module.Context().personnel_folder, module.Context().program_folder, fields, &from_card,
                      &error)) {
    say(error, ui::kIconError);
    return false;
  }
  say(from_card ? "登记卡文件已按现有的登记卡重新生成" : "登记卡文件已按默认登记卡重新生成");
  return true;
}

}  // namespace tarvin
