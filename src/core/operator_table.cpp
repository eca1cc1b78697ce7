/*
 * Reads and writes the operator groups' records and answers from them who may log in and what the
 * group may do. An operator is known by position: the index of the name in the names list is also
 * the index of the password hash, and an operation's index is that of its flag. Each routine that
 * changes or checks a list therefore has to keep the items in step. LoadGroupRights runs after the
 * login state has its group and, when known, its record number.
 */
#include "core/operator_table.h"

#include <algorithm>
#include <vector>

#include "core/data_directory.h"
#include "core/document_tables.h"
#include "core/entry_fields.h"
#include "runtime/cipher/cipher.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

constexpr std::string_view kItemSeparator = "|";

// Position of the first item equal to `name`; the item count when there is none.
std::size_t OperatorPosition(const OperatorGroupRecord& record, std::string_view name) {
  // The whole item must match, so "li" is not found in "lina|wang". Of two equal names the first
  // one counts.
  const std::vector<std::string> names = rt::Split(record.names, kItemSeparator);
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

std::size_t NameCount(const OperatorGroupRecord& record) {
  // Splits exactly as OperatorPosition does, so a position equal to this count means the name was
  // not found.
  return rt::Split(record.names, kItemSeparator).size();
}

}  // namespace

void RegisterOperatorKeyHolders(KeyHolderRegistry& registry) {
  KeyHolder record;
  record.kind = KeyKind::kOperator;
  record.table = std::string(area::kOperatorTables) + "\\pswd";
  record.field = std::string(kNamesField);
  record.separator = std::string(kItemSeparator);
  record.record = true;
  record.rows_go = false;  // the save writes the group's records itself
  registry.Declare(std::move(record));
}

const std::vector<rt::FieldDesc>& OperatorTableFields() {
  // Built once, on the first call. The flows are attached by index, list[1] being 姓名, so a field
  // inserted before it needs that index moved. The order is also the one AppendOperatorGroupRecord
  // writes its values in.
  static const std::vector<rt::FieldDesc> fields = [] {
    std::vector<rt::FieldDesc> list = {
        // 分组 is the group's path in the group tree ("\\"); the lists are items joined by "|"; a
        // unit is its name and code joined by "!", the units joined by "&". A name also goes whole
        // into every document's and finance document's 综合, items joined by "$".
        {std::string(kGroupField), rt::FieldType::Text, kGroupFieldLength, "\\", true},
        {std::string(kNamesField), rt::FieldType::Memo, 0, std::string(kItemSeparator) + "$", true},
        {std::string(kPasswordsField), rt::FieldType::Memo, 0, std::string(kItemSeparator)},
        {std::string(kOperationsField), rt::FieldType::Memo, 0, std::string(kItemSeparator)},
        {std::string(kRightsField), rt::FieldType::Memo, 0, std::string(kItemSeparator)},
        {std::string(kSpareField), rt::FieldType::Bytes},
        {std::string(kUnitsField), rt::FieldType::Memo, 0, "&!"},
    };
    // The maker (制单人) of documents and finance documents: an item of their 综合 (and of a pending
    // document's 基本).
    list[1].flows = Flows(
        {DocumentHeaderItemPlaces(), GoesTo({FinanceTableSchemaPath(), FinanceDocumentFields(), "综合"})});
    return list;
  }();
  return fields;
}

OperatorGroupRecord ReadOperatorGroupRecord(const rt::TableFile& table) {
  // Filled by position: the reads must follow the member order of OperatorGroupRecord, since a
  // swap of two texts would still compile.
  return {table.ReadText(kGroupField),      table.ReadText(kNamesField),  table.ReadText(kPasswordsField),
          table.ReadText(kOperationsField), table.ReadText(kRightsField), table.ReadText(kSpareField),
          table.ReadText(kUnitsField)};
}

bool AppendOperatorGroupRecord(rt::TableFile& table, const OperatorGroupRecord& record) {
  // Values go by position in the order of OperatorTableFields. The spare field is a Bytes field,
  // so it is passed as bytes and not as text.
  return table.Append({record.group, record.names, record.passwords, record.operations, record.rights,
                       rt::Value::FromBytes(record.spare), record.units});
}

bool MatchOperatorGroup(const rt::TableFile& table, std::string_view group) {
  return table.ReadText(kGroupField) == group;
}

void LoadGroupRights(LoginModuleState& state, const SharedContext& context) {
  // Cleared before anything can fail, so a table that does not open leaves no rights of an earlier
  // group behind.
  state.rights = {};
  rt::TableFile table;
  {
    // The block ends the password's life as soon as the table is open, before the records are
    // searched.
    const rt::ScopedSecret password = TablePassword(context);
    if (!table.Open(context.operator_table_path, password.View())) return;
  }
  const auto in_group = [&state](const rt::TableFile& record) {
    return MatchOperatorGroup(record, state.group);
  };
  // A number of 0 skips the jump. The group is compared again after it, because the record at that
  // number may now belong to another group.
  const bool remembered = state.group_record > 0 && table.Goto(state.group_record) && in_group(table);
  // The jump may have left another record current, so the search starts over from the first one.
  if (remembered || (table.First() && table.Find(in_group)))
    state.rights = RightsOfRecord(ReadOperatorGroupRecord(table));
  table.Close();
}

RightsList RightsOfRecord(const OperatorGroupRecord& record) {
  RightsList list;
  list.names = rt::Split(record.operations, kItemSeparator);
  // Flags pair with names by index: three operations with the flags "1|0" give 1, 0, 0.
  const std::vector<std::string> flags = rt::Split(record.rights, kItemSeparator);
  list.flags.reserve(list.names.size());
  for (std::size_t i = 0; i < list.names.size(); ++i)
    list.flags.push_back(i < flags.size() && flags[i] == "1" ? 1 : 0);
  return list;
}

bool VerifyOperatorPassword(const OperatorGroupRecord& record, std::string_view name,
                            std::string_view typed) {
  const std::size_t position = OperatorPosition(record, name);
  if (position >= NameCount(record)) return false;
  const std::vector<std::string> hashes = rt::Split(record.passwords, kItemSeparator);
  // The hash list may be shorter than the name list; the bound check keeps such an operator from
  // matching and from reading past the end.
  return position < hashes.size() && rt::VerifyPassword(typed, hashes[position]);
}

bool SetOperatorPassword(OperatorGroupRecord& record, std::string_view name, std::string_view password) {
  const std::size_t position = OperatorPosition(record, name);
  // FindText gives 0 when the separator does not occur. All refusals come before the record is
  // touched.
  if (position >= NameCount(record) || password.empty() || rt::FindText(password, kItemSeparator) != 0)
    return false;
  std::vector<std::string> hashes = rt::Split(record.passwords, kItemSeparator);
  // A short list is filled up with empty items so the new hash lands at its operator's index:
  // setting the third operator's password on the list "h1" gives "h1||h3".
  if (hashes.size() <= position) hashes.resize(position + 1);
  hashes[position] = rt::HashPassword(password);
  record.passwords = rt::Join(hashes, kItemSeparator);
  return true;
}

}  // namespace tarvin
