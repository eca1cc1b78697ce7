/*
 * Keeps a panel's shown or folded flag in an ini item, and holds a click the file refused in
 * memory, answered first, until a write succeeds.
 */
#include "documents/window/fold_state.h"

#include "runtime/ini/ini.h"

namespace tarvin {

namespace {
constexpr std::string_view kFoldSection = "收拉";
}  // namespace

bool PanelFoldState::Shown(std::string_view cspz) const {
  if (unsaved_) return *unsaved_;
  return rt::ReadIniItem(cspz, kFoldSection, key_, "1") == "1";
}

bool PanelFoldState::Save(std::string_view cspz, bool shown) {
  if (rt::WriteIniItem(cspz, kFoldSection, key_, shown ? "1" : "0")) {
    unsaved_.reset();
    return true;
  }
  unsaved_ = shown;
  return false;
}

}  // namespace tarvin
