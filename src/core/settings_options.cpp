/*
 * Finds the first option whose window, section and key all match exactly; the pointer leads into
 * options_, not to a copy.
 */
#include "core/settings_options.h"

namespace tarvin {

const SettingsOption* SettingsOptionRegistry::Find(std::string_view window, std::string_view section,
                                                   std::string_view key) const {
  for (const SettingsOption& option : options_)
    if (option.window == window && option.section == section && option.key == key) return &option;
  return nullptr;
}

}  // namespace tarvin
