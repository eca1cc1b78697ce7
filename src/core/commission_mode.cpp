/*
 * Fetches one INI value as text and returns it unchecked, so callers must handle unknown values.
 */
#include "core/commission_mode.h"

#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace tarvin {

std::string ReadCommissionMode(std::string_view commission_folder, std::string_view default_value) {
  return rt::ReadIniItem(rt::JoinPath(commission_folder, "tc.ini"), "tcfa", "xzfa", default_value);
}

}  // namespace tarvin
