/*
 * Copies the roster records that match one condition into a result table, and answers smaller
 * questions about birthdays and preset values. A query is checked against the roster's own field
 * list and turned into a filter; the matches then go, with their record numbers, through a staging
 * table into the result. Nothing is kept between calls: each function that reads the roster opens
 * it anew with the password it is given. Failures go back to the caller as a return value or a
 * text, and nothing is shown from here.
 */
#include "personnel/roster_query.h"

#include "core/category_path.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"

namespace tarvin {

namespace {

const rt::FieldDesc* FindField(const rt::TableFile& table, std::string_view name) {
  for (const rt::FieldDesc& field : table.Fields())
    if (field.name == name) return &field;
  return nullptr;
}

// The result is made beside itself and copied over it whole, so a failure leaves the one shown.
bool WriteQueryResult(rt::TableFile& roster, const rt::Selection& selection, std::string_view result,
                      std::string_view password) {
  // The count is taken before the record-number field is added, so the loop below reads only
  // fields the roster has. With 12 roster fields, a row gets 13 values, the last being the record
  // number.
  std::vector<rt::FieldDesc> fields = roster.Fields();
  const int count = static_cast<int>(fields.size());
  fields.push_back({std::string(kRosterRecordField), rt::FieldType::Long, 4});
  const std::string staging = rt::JoinPath(rt::FolderPart(result), "lssjcx.edb");
  bool made = false;
  {
    // The block ends the life of `rows` before the staging files it had open are removed.
    rt::TableFile rows;
    // Keyed before a record goes in: the roster's people are never on disk in the clear.
    made = rt::CreateTable(staging, fields) && rows.Open(staging, {}) && rows.ChangePassword(password) &&
           rows.Begin();
    // The search resumes at the record after the last match, and a failed append ends it. With no
    // match at all the empty table is still committed and copied, so an empty result replaces the
    // one before.
    for (bool found = made && roster.First() && roster.Find(selection); made && found;
         found = roster.Next() && roster.Find(selection)) {
      std::vector<rt::Value> values;
      values.reserve(fields.size());
      for (int n = 1; n <= count; ++n) values.push_back(roster.Read(n));
      values.emplace_back(roster.RecordNumber());
      made = rows.Append(values);
    }
    made = made && rows.Commit() && rows.CopyTo(result, {}, {}, password);
  }
  // Removed after success and failure alike, so no copy of the matches stays behind under the
  // staging name.
  rt::RemoveFile(staging);
  rt::RemoveFile(rt::MemoCompanionPath(staging));
  return made;
}

}  // namespace

bool RunRosterQuery(std::string_view roster, std::string_view result, std::string_view password,
                    const RosterQuery& query, std::string& description, std::string& error) {
  rt::TableFile table;
  if (!table.Open(roster, password)) {
    error = TableUnread(roster).Reason();
    return false;
  }
  rt::TableFilter filter;
  std::string text;
  using Kind = RosterQuery::Kind;
  // A department query names its field itself; the caller's `field` is not read for it.
  const std::string field = query.kind == Kind::kDepartment ? std::string("部门") : query.field;
  const rt::FieldDesc* desc = FindField(table, field);
  // The missing field is ruled out first, as the type tests read through the pointer. All of this
  // comes before the result is touched.
  const bool fits = desc != nullptr && (query.kind == Kind::kDate ? desc->type == rt::FieldType::DateTime
                                                                  : desc->type == rt::FieldType::Text ||
                                                                        desc->type == rt::FieldType::Memo);
  if (!fits) {
    error = "花名册中没有可查询的栏目“" + field + "”";
    return false;
  }
  switch (query.kind) {
    case Kind::kText:
      filter.Equals(field, rt::Value(query.value));
      text = field + "：" + query.value;
      break;
    case Kind::kDate:
      filter.DateBetween(field, query.first.DatePart(), query.last.DatePart());
      text = field + "：" + query.first.ToDateText() + "-" + query.last.ToDateText();
      break;
    case Kind::kDepartment:
      AddCategoryTerm(filter, field, query.value);
      text = "部门：" + query.value;
      break;
  }
  if (!WriteQueryResult(table, rt::Selection(filter), result, password)) {
    // The roster that does not read, else the result that takes no copy.
    error = TablesUnopened({std::string(roster)}, password, result);
    return false;
  }
  // Handed over only now, so after a failure the caller's description is as it was.
  description = text;
  return true;
}

std::string RecordCountText(int count) { return "共" + std::to_string(count) + "人"; }

std::optional<std::vector<std::pair<std::string, int>>> BirthdaysToday(std::string_view roster,
                                                                       std::string_view password,
                                                                       std::string_view birth_field,
                                                                       rt::DateTime today) {
  rt::TableFile table;
  if (!table.Open(roster, password)) return std::nullopt;
  const rt::FieldDesc* desc = FindField(table, birth_field);
  if (desc == nullptr) return std::nullopt;
  std::vector<std::pair<std::string, int>> people;
  for (bool more = table.First(); more; more = table.Next()) {
    // A new, empty date for each record: a text that gives no date must not count with the date of
    // the person before.
    rt::DateTime born;
    if (desc->type == rt::FieldType::DateTime)
      born = table.ReadDate(birth_field);
    else
      rt::ParseDateTime(table.ReadText(birth_field), born);
    // Month and day must both match, so someone born on 29 February is listed only on that day, in
    // leap years.
    if (born.IsEmpty() || born.Month() != today.Month() || born.Day() != today.Day()) continue;
    // The difference of the years is the exact age, as the birthday is today: born in 1990 and
    // listed in 2024 gives 34.
    people.emplace_back(table.ReadText("姓名"), today.Year() - born.Year());
  }
  return people;
}

std::string BirthFieldRefusal(std::string_view roster, std::string_view password, std::string_view name) {
  rt::TableFile table;
  if (!table.Open(roster, password)) return TableUnread(roster).Reason();
  const rt::FieldDesc* desc = FindField(table, name);
  if (desc == nullptr) return "花名册中没有名为“" + std::string(name) + "”的栏目，设置未保存";
  // The types let through are the ones BirthdaysToday reads: a date directly, a text or memo by
  // parsing it.
  if (desc->type != rt::FieldType::DateTime && desc->type != rt::FieldType::Text &&
      desc->type != rt::FieldType::Memo)
    return "栏目“" + std::string(name) + "”不是日期或文本栏目，不能记出生年月，设置未保存";
  return {};
}

std::vector<std::string> ReadOptionList(std::string_view settings_file, std::string_view field) {
  const std::string text = rt::ReadIniItem(settings_file, kOptionSection, field);
  std::vector<std::string> values;
  // Without this an empty item would come back as one empty value instead of no values.
  if (text.empty()) return values;
  // The piece after the last "&" is added before the loop ends, even when it is empty: "a&b&"
  // gives "a", "b" and "".
  for (std::size_t start = 0;;) {
    const std::size_t amp = text.find('&', start);
    values.push_back(text.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return values;
}

}  // namespace tarvin
