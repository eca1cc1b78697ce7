#pragma once
// Roster queries (into the query result lsk\lssj.edb, always over the whole of hmc.edb), the
// birthday list, and the option lists of section 人事可选. Field names reach the engine as names
// (rt::FieldRef), never as SQL text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/table/table.h"

namespace tarvin {

inline constexpr std::string_view kOptionSection = "人事可选";

// One query: a text field equal to a value (whole text, byte for byte), a date field within two
// days (both included, times ignored), or a department and everything below it.
struct RosterQuery {
  enum class Kind { kText, kDate, kDepartment } kind = Kind::kText;
  std::string field;
  std::string value;
  rt::DateTime first;
  rt::DateTime last;
};

// The query result's last field: for each row, the number of the hmc.edb record it shows. A row's
// commands act on that record, never on the first record of its 档案编号 (a roster kept before
// numbers were checked may hold one twice, or none). "&" keeps the name from every field the roster
// designer takes.
inline constexpr std::string_view kRosterRecordField = "&花名册记录";

// Fills the query result (replacing it, hmc.edb's fields and kRosterRecordField) and gives the description
// ("性别：女", "出生年月：2008年1月1日-2008年1月31日", "部门：总部\销售"). False, with `error`, when the
// field is not one of hmc.edb's (of the kind asked for) or a table fails; the result then stays as it was.
bool RunRosterQuery(std::string_view roster, std::string_view result, std::string_view password,
                    const RosterQuery& query, std::string& description, std::string& error);

// "共n人".
std::string RecordCountText(int count);

// The people born on today's month and day: name and age (this year minus the birth year). The
// birth-date field may be a date or a text holding a date. nullopt when the table has no field of
// that name or cannot be read.
std::optional<std::vector<std::pair<std::string, int>>> BirthdaysToday(std::string_view roster,
                                                                       std::string_view password,
                                                                       std::string_view birth_field,
                                                                       rt::DateTime today);

// Why `name` cannot be kept as the birth-date field: hmc.edb has no field of that name, or its
// field holds neither a date nor a text, so the list could never show anyone. Empty when it can.
std::string BirthFieldRefusal(std::string_view roster, std::string_view password, std::string_view name);

// The option list of a field (section 人事可选 of the settings file), split at "&": a value
// holding "&" comes back as two values.
std::vector<std::string> ReadOptionList(std::string_view settings_file, std::string_view field);

}  // namespace tarvin
