/*
 * Reads the names and party fields the finance window offers, opening the table anew on each call.
 * The loaders reset the caller's list before opening anything, so a failed read leaves no names
 * from an earlier one. Party and staff lists then stand at two empty rows, plain name vectors at
 * none. Filtering works on the list already loaded, while a chosen party's fields are read again
 * from the table by code.
 */
#include "finance_docs/finance_name_lists.h"

#include "core/money.h"
#include "core/skin_picture.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

// Empty items are kept so that places in two split lists still correspond: "a||b" gives "a", ""
// and "b". The loop runs one step past the last character to close the final item, so "a|" gives
// "a" and "". An empty text gives no items at all.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      items.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return items;
}

}  // namespace

FinanceNameList EmptyNameList() { return FinanceNameList(2); }

ReadResult LoadPartyNameList(std::string_view path, std::string_view password, FinanceNameList& list) {
  list = EmptyNameList();
  rt::TableFile table;
  if (!table.Open(path, password)) return TableUnread(path);
  FinanceNameList read;
  for (bool more = table.First(); more; more = table.Next())
    read.push_back({table.ReadText("单位名称"), table.ReadText("快捷方式"), table.ReadText("单位编号")});
  // The two empty rows set at the start stay when the table opened but had no record.
  if (!read.empty()) list = std::move(read);
  return ReadResult::Loaded();
}

ReadResult LoadStaffList(std::string_view roster, std::string_view sorted, std::string_view password,
                         FinanceNameList& list) {
  list = EmptyNameList();
  {
    // The block ends this table object before the sorted copy is opened. A failed sort is reported
    // against the sorted file, not the roster.
    rt::TableFile table;
    if (!table.Open(roster, password)) return TableUnread(roster);
    if (!table.SortTo(sorted, "姓名", {}, {}, password)) return ReadResult::Failed(TableUnwritten(sorted));
  }
  rt::TableFile table;
  if (!table.Open(sorted, password)) return TableUnread(sorted);
  FinanceNameList read;
  for (bool more = table.First(); more; more = table.Next())
    read.push_back({table.ReadText("姓名"), table.ReadText("档案编号"), {}});
  if (!read.empty()) list = std::move(read);
  return ReadResult::Loaded();
}

ReadResult RosterNames(std::string_view roster, std::string_view password, std::vector<std::string>& names) {
  names.clear();
  rt::TableFile table;
  if (!table.Open(roster, password)) return TableUnread(roster);
  for (bool more = table.First(); more; more = table.Next()) names.push_back(table.ReadText("姓名"));
  return ReadResult::Loaded();
}

// Typed "ab" finds "abc" but neither "a" nor "ABC". An empty `typed` matches every row, so a list
// of the two placeholder rows yields two empty names.
std::vector<std::string> FilterPartySearchList(const FinanceNameList& list, std::string_view typed) {
  std::vector<std::string> names;
  for (const FinanceNameRow& row : list)
    if (row.second.size() >= typed.size() && row.second.compare(0, typed.size(), typed) == 0)
      names.push_back(row.name);
  return names;
}

FinancePartyFields LoadPartyFields(std::string_view path, std::string_view password, std::string_view code) {
  FinancePartyFields fields;
  rt::TableFile table;
  // The empty-code test comes first, so a record with a blank 单位编号 is never taken for the chosen
  // party and the table is not even opened.
  if (code.empty() || !table.Open(path, password) || !table.First() ||
      !table.Find(rt::TableFilter().Equals("单位编号", rt::Value(std::string(code)))))
    return fields;
  fields.found = true;
  fields.code = table.ReadText("单位编号");
  fields.name = table.ReadText("单位名称");
  fields.last_number = table.ReadText("上次单据号");
  // A balance an older build stored with noise is shown and carried on as its cent.
  fields.balance = CentsTextOf(table.ReadText("挂账金额"));
  return fields;
}

ReadResult DetailAccounts(std::string_view chart, std::string_view password, std::string_view account,
                          std::vector<std::string>& names) {
  names.clear();
  rt::TableFile table;
  if (!table.Open(chart, password)) return TableUnread(chart);
  const rt::TableFilter filter = rt::TableFilter().Equals("总账科目", rt::Value(std::string(account)));
  // The search relies on Find starting from the current record: Next has to step off a hit, or the
  // same record would be found again.
  for (bool more = table.First() && table.Find(filter); more; more = table.Next() && table.Find(filter))
    names.push_back(table.ReadText("明细科目"));
  return ReadResult::Loaded();
}

// Names "元|角" with ratios "10|1" give "角". The ratio is compared as text, so "1.0" does not count,
// and places beyond the shorter list are ignored.
std::string CurrencyUnitLabel(std::string_view names, std::string_view ratios) {
  const std::vector<std::string> name_list = Split(names, '|');
  const std::vector<std::string> ratio_list = Split(ratios, '|');
  for (std::size_t i = 0; i < name_list.size() && i < ratio_list.size(); ++i)
    if (ratio_list[i] == "1") return name_list[i];
  return "元";
}

std::string FinanceSkinPath(std::string_view program_folder) { return NextSkinPicturePath(program_folder); }

}  // namespace tarvin
