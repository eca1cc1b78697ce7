#include "commission/settings/commission_people.h"

#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

std::string RosterPath(const SubApplicationModule& module) {
  return rt::JoinPath(module.ProgramArea("rsk"), "hmc.edb");
}

std::string CommissionPeoplePath(const SubApplicationModule& module) {
  return rt::JoinPath(module.ProgramArea("rsk"), "tcyg.edb");
}

std::vector<std::string> ReadFieldTexts(std::string_view path, std::string_view password,
                                        rt::FieldRef field) {
  std::vector<std::string> texts;
  rt::TableFile table;
  if (!table.Open(path, password)) return texts;
  for (bool more = table.First(); more; more = table.Next()) texts.push_back(table.ReadText(field));
  return texts;
}

void ReloadCommissionPeopleList(const SubApplicationModule& module, CommissionPeopleLists& lists) {
  lists.commission_people = ReadFieldTexts(CommissionPeoplePath(module), module.TablePassword().View(), 1);
  if (lists.commission_people.empty()) lists.commission_people = lists.roster_names;
}

}  // namespace tarvin
