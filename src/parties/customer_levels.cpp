/*
 * Saves the customer levels together with the discounts that depend on them, and reads and writes
 * the points rule. LevelSave first copies the level table, then opens levels and customers in one
 * change, checks the renames, rewrites the levels while noting each discount, and carries names
 * and discounts to the customers. Only the commit makes this lasting, and the change notice
 * follows it. The points functions work on the first record of their own table, without such a
 * change.
 */
#include "parties/customer_levels.h"

#include <map>

#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/settings_file.h"
#include "parties/party_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// From this field on CellValue turns the grid's text into a date; the fields before it go to the
// table as text.
constexpr int kFirstDateField = 10;
constexpr int kDiscountField = 4;

// The first rename whose new name customers already hold who are not of the renamed level: the
// rename would take them into it (a customer finds its level by name), most often the customers of
// a level deleted in the same save, which keep their 级别.
const LevelRenames::value_type* RenameThatAdopts(rt::TableFile& customers, const LevelRenames& renames) {
  for (bool more = customers.First(); more; more = customers.Next()) {
    const std::string name = customers.ReadText(customer_field::k级别);
    // This permits a swap: with A → B and B → A, customers of B are skipped here because their own
    // rename moves them to A. With A → B alone, a customer already at B stops the save.
    if (renames.contains(name)) continue;  // its own level's rename takes it
    for (const LevelRenames::value_type& rename : renames)
      if (SameKeyName(name, rename.second)) return &rename;
  }
  return nullptr;
}

std::string LevelRenameRefusal(const std::string& from, const std::string& to) {
  return WithWayForward(
      "级别“" + from + "”不能改名为“" + to + "”：有客户的级别已是“" + to + "”，改名会把他们并入此级别",
      kLevelRenameWayForward);
}

// Field 4 is item 3 of the row. A row with fewer items than the table has fields gives empty texts
// for the rest, so LevelSave can ask for every field.
rt::Value CellValue(const std::vector<std::string>& row, int field) {
  const std::size_t item = static_cast<std::size_t>(field - 1);
  const std::string text = item < row.size() ? row[item] : std::string();
  if (field < kFirstDateField) return rt::Value(text);
  rt::DateTime date;
  return rt::ParseDateTime(text, date) ? rt::Value(date) : rt::Value(rt::DateTime());
}

}  // namespace

bool LevelSave(const CustomerModule& module, const LevelRows& rows, const LevelSaveFaults& faults,
               const LevelRenames& renames, std::string* refusal, std::string* failure) {
  const std::string levels_path = module.LevelTable();
  const std::string customers_path = module.CustomerTable();
  const std::string folder = module.TemporaryFolder();
  if (!rt::FileExists(folder)) rt::CreateFolder(folder);
  const rt::ScopedSecret password = module.TablePassword();
  // A killed save left a journal to play back before the copy.
  SettleJournals(levels_path, password.View());
  // Taken before the change is opened, so the copy holds the levels as they stood before this
  // save.
  const std::string copy = rt::JoinPath(folder, "lsjbk.edb");
  if (!rt::CopyTableFiles(levels_path, copy)) {
    if (failure != nullptr) failure->assign(CopyFailure(levels_path, copy));
    return false;
  }

  // Both tables belong to one change; each return before Commit leaves it uncommitted.
  rt::TableChange change;
  if (!change.Open({{levels_path, password.View()}, {customers_path, password.View()}})) return false;
  // Checked before RemoveAll, while nothing has been written yet.
  if (const LevelRenames::value_type* adopts = RenameThatAdopts(change.Table(customers_path), renames)) {
    if (refusal != nullptr) refusal->assign(LevelRenameRefusal(adopts->first, adopts->second));
    return false;
  }
  rt::TableFile& levels = change.Table(levels_path);
  if (!levels.RemoveAll()) return false;
  const int fields = levels.FieldCount();
  std::map<std::string, double> discounts;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<rt::Value> values;
    for (int field = 1; field <= fields; ++field) values.push_back(CellValue(rows[r], field));
    if (!levels.Append(values) || faults.level_row == static_cast<int>(r) + 1) return false;
    // Name and discount are read back from the record, so customers get the number the table made
    // of the text. Of two rows with the same name the later wins: 0.9 and then 0.8 gives 0.8.
    discounts[levels.ReadText(1)] = levels.ReadNumber(kDiscountField);
  }
  rt::TableFile& customers = change.Table(customers_path);
  for (bool more = customers.First(); more; more = customers.Next()) {
    // The name is replaced before the discount is looked up, because discounts is keyed by the new
    // names. Each customer is renamed once at most: with A → B and B → C, one at A ends at B.
    std::string name = customers.ReadText(customer_field::k级别);
    if (const auto renamed = renames.find(name); renamed != renames.end()) {
      name = renamed->second;
      if (!customers.Write(customer_field::k级别, rt::Value(name))) return false;
    }
    const auto level = discounts.find(name);
    if (level == discounts.end()) continue;
    if (!customers.Write(customer_field::k折扣, rt::Value(level->second)) || faults.propagation) return false;
  }
  // The notice must wait for the commit, since views such as the hub read the tables again when
  // they get it.
  if (!change.Commit()) return false;
  // The discounts of many customers changed: open views reload.
  module.PartyChanged(PartyKind::kCustomers).Notify(RecordChange::kMany);
  return true;
}

std::optional<std::array<std::string, 4>> PointsRuleLoad(const CustomerModule& module, ReadResult* read) {
  rt::TableFile table;
  if (!module.OpenTable(module.PointsTable(), table)) {
    if (read != nullptr) *read = TableUnread(module.PointsTable());
    return std::nullopt;
  }
  // An empty table also gives nothing but leaves `read` untouched, which is how a caller can tell
  // it from a failed read.
  if (!table.First()) return std::nullopt;
  return std::array<std::string, 4>{table.ReadText(1), table.ReadText(2), table.ReadText(3),
                                    table.ReadText(4)};
}

bool PointsRuleSave(const CustomerModule& module, const std::array<std::string, 4>& values) {
  rt::TableFile table;
  if (!module.OpenTable(module.PointsTable(), table)) return false;
  std::vector<rt::Value> numbers;
  for (const std::string& text : values) numbers.emplace_back(rt::TextToNumber(text));
  // First also makes the first record current, and the Write below changes that one.
  if (!table.First()) return table.Append(numbers);
  return table.Write({{1, numbers[0]}, {2, numbers[1]}, {3, numbers[2]}, {4, numbers[3]}});
}

}  // namespace tarvin
