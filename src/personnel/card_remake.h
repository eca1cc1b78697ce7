#pragma once
// The way forward offered over a card pair that does not load, one routine for the windows that
// meet it (the card designer as it opens, the record editor as it refuses 保存 or 修改): the
// question, the pair written again (RemakeCardPair) and what was done said.
#include <string_view>

#include "runtime/win/window.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class PersonnelModule;

// Asks over `owner` (`unread` names the file and why, `refusal` what it stops) whether to write the
// pair again; once agreed, writes it from the stored card or the default with the roster's fields
// and says which. True when the pair was written.
bool OfferCardRemake(ui::UiInstance& personnel_ui, rt::HWND owner, PersonnelModule& module,
                     std::string_view unread, std::string_view refusal);

}  // namespace tarvin
