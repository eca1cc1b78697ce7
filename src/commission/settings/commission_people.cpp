/*
 * Finds the roster and commission-people tables in the module's rsk folder and reloads the names
 * offered, falling back to the roster names already in memory.
 */
#include "commission/settings/commission_people.h"

#include "runtime/files/files.h"

namespace tarvin {

std::string RosterPath(const SubApplicationModule& module) {
  return rt::JoinPath(module.ProgramArea("rsk"), "hmc.edb");
}

std::string CommissionPeoplePath(const SubApplicationModule& module) {
  return rt::JoinPath(module.ProgramArea("rsk"), "tcyg.edb");
}

ReadResult ReloadCommissionPeopleList(const SubApplicationModule& module, CommissionPeopleLists& lists) {
  ReadResult read =
      ReadFieldTexts(CommissionPeoplePath(module), module.TablePassword().View(), 1, lists.commission_people);
  // The fallback needs a successful read: a failed one must not pass for an empty table.
  if (read && lists.commission_people.empty()) lists.commission_people = lists.roster_names;
  return read;
}

}  // namespace tarvin
