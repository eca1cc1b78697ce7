#pragma once
// The names the commission settings offer as commission people: rsk\tcyg.edb's, or the whole
// roster (rsk\hmc.edb) when tcyg.edb has none. The module keeps both lists for its windows.
#include <string>
#include <string_view>
#include <vector>

#include "core/field_texts.h"
#include "core/sub_application_module.h"

namespace tarvin {

struct CommissionPeopleLists {
  std::vector<std::string> commission_people;  // what the person columns offer
  std::vector<std::string> roster_names;       // 姓名 of every roster record, as last read
};

// <program folder>\rsk\hmc.edb and rsk\tcyg.edb.
std::string RosterPath(const SubApplicationModule& module);
std::string CommissionPeoplePath(const SubApplicationModule& module);

// ReloadCommissionPeopleList: the first field of every tcyg.edb record; a copy of the roster
// names when there is none. Failed, offering nobody, when tcyg.edb cannot be read.
ReadResult ReloadCommissionPeopleList(const SubApplicationModule& module, CommissionPeopleLists& lists);

}  // namespace tarvin
