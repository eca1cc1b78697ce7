#include "admin/unit_import.h"

#include <algorithm>

namespace tarvin {

bool ImportTickedUnits(const std::vector<TickedUnit>& items, AccountableUnitsTarget& target) {
  if (items.empty()) return false;
  for (const TickedUnit& item : items) {
    if (!item.ticked) continue;
    // Units are matched by name: the rows show names, and the codes may have changed since.
    const std::vector<std::string> listed = target.ListedNames();
    if (std::find(listed.begin(), listed.end(), item.name) == listed.end())
      target.AppendUnit(item.name, item.code);
  }
  target.CollectAccountableUnits();
  return true;
}

}  // namespace tarvin
