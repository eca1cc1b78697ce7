#include "commission/settings/commission_people.h"

#include "runtime/files/files.h"

namespace tarvin {

std::string RosterPath(const SubApplicationModule& module) {
  return rt::JoinPath(module.ProgramArea("rsk"), "hmc.edb");
}

std::string CommissionPeoplePath(const SubApplicationModule& module) {
  return rt::JoinPath(module.ProgramArea("rsk"), "tcyg.edb");
}

void ReloadCommissionPeopleList(const SubApplicationModule& module, CommissionPeopleLists& lists) {
  lists.commission_people = ReadFieldTexts(CommissionPeoplePath(module), module.TablePassword().View(), 1);
  if (lists.commission_people.empty()) lists.commission_people = lists.roster_names;
}

}  // namespace tarvin
