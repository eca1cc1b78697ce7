#include "personnel/employee_records.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

#include "core/composed_text.h"
#include "core/key_change.h"
#include "core/money.h"
#include "core/read_result.h"
#include "core/shared_context.h"
#include "core/text_limits.h"
#include "core/typed_figure.h"
#include "personnel/card_layout.h"
#include "personnel/roster_query.h"
#include "personnel/roster_scheme.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kNumberField = "档案编号";
constexpr std::string_view kNameField = "姓名";
constexpr std::string_view kTwoCellsWayForward = "请先使两处内容一致，或在人事登记卡设计中删去其中一处";

rt::Selection WithNumber(std::string_view number) {
  rt::TableFilter filter;
  filter.Equals(kNumberField, rt::Value(std::string(number)));
  return rt::Selection(filter);
}

// The tables a change of the roster writes: the roster, and in query mode the shown result.
std::vector<std::string> ChangedTables(const RosterTablePaths& paths) {
  std::vector<std::string> tables = {paths.roster};
  if (paths.query_mode) tables.push_back(paths.query_result);
  return tables;
}

bool OpenChange(rt::TableChange& change, const RosterTablePaths& paths, std::string_view password,
                std::string& error) {
  std::vector<rt::TableChange::File> files;
  for (const std::string& table : ChangedTables(paths)) files.push_back({table, password});
  if (change.Open(files)) return true;
  error = TablesUnopened(ChangedTables(paths), password);
  return false;
}

// A failure inside the change: `reason` (the table and the engine's word) is taken before the
// rollback, which would leave the engine's reason its own.
RecordOutcome Failed(rt::TableChange& change, std::string reason, std::string& error) {
  error = std::move(reason);
  change.Rollback();
  return RecordOutcome::kFailed;
}

RecordOutcome Commit(rt::TableChange& change, const RosterTablePaths& paths, std::string& error) {
  if (change.Commit()) return RecordOutcome::kDone;
  error = TableUnwritten(paths.roster);
  return RecordOutcome::kFailed;
}

// A number field's card text as typed: 应收款 is money; whole-number fields take whole numbers. A
// blank cell is 0.
TypedFigure CardFigure(const rt::FieldDesc& field, std::string_view text) {
  const bool whole = field.type != rt::FieldType::Float && field.type != rt::FieldType::Double;
  return ReadTypedFigure(text, whole ? FigureKind::kWholeNumber : FigureKind::kAmount, 0.0);
}

// The card's refusal before a write: the caller's error and field take it.
RecordOutcome Refuse(const CardRefusal& refusal, std::string& error, std::string* refused_field) {
  error = refusal.message;
  if (refused_field != nullptr) *refused_field = refusal.field;
  return RecordOutcome::kRefused;
}

std::optional<CardRefusal> SeparatorRefusal(const CardRecord& card) {
  for (const auto& [field, text] : card.values) {
    if (field != kNumberField && field != "姓名") continue;
    // A name goes on into the documents' 综合 as their 经手人.
    std::string separators = "!&|";
    if (field == "姓名") separators += rt::FieldDeclaration{{}, {}, RosterNameFlows()}.Separators();
    if (std::string refused = SeparatorFault(text, separators); !refused.empty())
      return CardRefusal{field, std::move(refused)};
  }
  return std::nullopt;
}

// The records whose 姓名 is `name`, blanks at the ends not counting.
rt::Selection WithName(std::string_view name) {
  return rt::Selection([name = std::string(name)](const rt::TableFile& row) {
    return SameKeyName(row.ReadText(kNameField), name);
  });
}

// The 姓名 on the card; `otherwise` when the card has no name cell.
std::string CardName(const CardRecord& card, std::string_view otherwise = {}) {
  for (const auto& [field, text] : card.values)
    if (field == kNameField) return text;
  return std::string(otherwise);
}

// The part of a department path after its last "\" (whole GBK characters).
std::string OwnDepartmentName(const std::string& path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (static_cast<unsigned char>(path[i]) >= 0x81 && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (path[i] == '\\') start = i + 1;
  }
  return path.substr(start);
}

bool HasField(const rt::TableFile& table, std::string_view name) {
  for (const rt::FieldDesc& field : table.Fields())
    if (field.name == name) return true;
  return false;
}

}  // namespace

std::string CardRecord::Number() const { return NumberOver({}); }

std::string NamesakeRefusal(std::string_view name, std::string_view namesake) {
  return WithWayForward(
      "职工“" + std::string(name) + "”与档案编号为“" + std::string(namesake) + "”的职工重名，不能删除",
      kNamesakeWayForward);
}

std::string CardRecord::NumberOver(std::string_view loaded) const {
  for (const auto& [field, text] : values)
    if (field == kNumberField) return text;
  return std::string(loaded);
}

namespace {

std::optional<CardRefusal> EmptyNumberRefusal(const CardRecord& card) {
  for (const auto& [field, text] : card.values)
    if (field == kNumberField && rt::Trim(text).empty())
      return CardRefusal{std::string(kNumberField), std::string(kEmptyNumberText)};
  return std::nullopt;
}

// 保存 of a card whose design has no number cell: nothing would tell the new employee from the
// next one saved the same way.
std::optional<CardRefusal> NoNumberCellRefusal(const CardRecord& card) {
  if (std::any_of(card.values.begin(), card.values.end(),
                  [](const auto& value) { return value.first == kNumberField; }))
    return std::nullopt;
  return CardRefusal{std::string(kNumberField),
                     WithWayForward(std::string(kNoNumberCellText), kNoNumberCellWayForward)};
}

}  // namespace

std::string CardSeparatorMessage(const CardRecord& card) {
  const std::optional<CardRefusal> refused = SeparatorRefusal(card);
  return refused ? refused->message : std::string();
}

std::optional<CardRefusal> CheckCardValues(const CardRecord& card, const std::vector<rt::FieldDesc>& fields) {
  // A field the card names twice: the later cell's text would be written over the earlier's.
  for (auto one = card.values.begin(); one != card.values.end(); ++one)
    for (auto other = std::next(one); other != card.values.end(); ++other)
      if (one->first == other->first && one->second != other->second)
        return CardRefusal{one->first,
                           WithWayForward("登记卡上的栏目“" + one->first + "”有两处且内容不同，不能保存",
                                          kTwoCellsWayForward)};
  for (const auto& [name, text] : card.values) {
    // A label no roster field takes would drop what was typed under it.
    if (!rt::Trim(text).empty() && std::none_of(fields.begin(), fields.end(),
                                                [&name](const rt::FieldDesc& f) { return f.name == name; }))
      return CardRefusal{name, std::string(kNoSuchFieldPrefix) + name + std::string(kNoSuchFieldSuffix)};
    for (const rt::FieldDesc& field : fields) {
      if (field.name != name) continue;
      if (field.type == rt::FieldType::Text) {
        if (const auto limit = TooLong(name, text, field.length))
          return CardRefusal{name, TooLongMessage(*limit)};
      } else if (rt::IsNumberFieldType(field.type)) {
        if (const TypedFigure figure = CardFigure(field, text); !figure)
          return CardRefusal{name, TypedFigureRefusal(name, figure)};
      } else if (field.type == rt::FieldType::DateTime) {
        // A blank date stays empty; anything else must be a day of a year the program keeps.
        if (!rt::Trim(text).empty() && !ReadTypedDate(text))
          return CardRefusal{name, name + "：" + std::string(kTypedDateReason)};
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> CardCellText(const rt::TableFile& roster, std::string_view name) {
  for (const rt::FieldDesc& field : roster.Fields()) {
    if (field.name != name) continue;
    const std::string stored = roster.ReadText(field.name);
    if (name == "部门") return OwnDepartmentName(stored);
    if (field.type == rt::FieldType::DateTime) return CardDateText(roster.ReadDate(field.name));
    // 应收款 is money, read at the save as an amount.
    if (field.type == rt::FieldType::Double || field.type == rt::FieldType::Float) return CentsTextOf(stored);
    return stored;
  }
  return std::nullopt;
}

std::optional<CardRecord> StoredCard(std::string_view personnel_folder, const rt::TableFile& roster,
                                     std::string* unread) {
  const ScratchCards grids;
  const std::string design = rt::JoinPath(personnel_folder, kCardFile);
  if (!rt::FileExists(design)) {
    // The roster window writes the default card before the editor first opens.
    BuildStoredDefaultCards(grids);
  } else {
    for (const auto& [grid, path] :
         {std::pair{grids.card, design},
          std::pair{grids.reference, rt::JoinPath(personnel_folder, kReferenceCardFile)}}) {
      if (rt::GridLoadFile(grid, path)) continue;
      if (unread != nullptr) *unread = FileUnread(path, rt::GridFileLastError()).Reason();
      return std::nullopt;
    }
  }
  CardRecord card;
  // The cells the editor reads back at its save: those the reference card gives a type.
  for (const CardField& cell : CardFields(grids.card, grids.reference))
    if (cell.code != 0) card.values.emplace_back(cell.name, CardCellText(roster, cell.name).value_or(""));
  card.photo = roster.ReadText("照片");
  card.department = roster.ReadText("部门");
  return card;
}

std::string CardDateText(rt::DateTime date) {
  // Day 0 and 100-01-01 are the two forms the empty date takes.
  const bool empty = date.IsEmpty() || (date.Year() == 100 && date.Month() == 1 && date.Day() == 1);
  return empty ? std::string() : date.DatePart().ToDateText();
}

bool WriteCardToRecord(rt::TableFile& table, const CardRecord& card) {
  std::vector<rt::FieldValue> writes;
  for (const auto& [field, text] : card.values) {
    for (const rt::FieldDesc& desc : table.Fields()) {
      if (desc.name != field) continue;
      if (desc.type == rt::FieldType::DateTime) {
        rt::DateTime date;
        rt::ParseDateTime(text, date);
        writes.emplace_back(desc.name, rt::Value(date.DatePart()));
      } else if (rt::IsNumberFieldType(desc.type)) {
        // Checked before the write (CheckCardValues); a text no figure reads as 0.
        const TypedFigure figure = CardFigure(desc, text);
        writes.emplace_back(desc.name, rt::Value(figure ? *figure : 0.0));
      } else {
        writes.emplace_back(desc.name, rt::Value(text));
      }
    }
  }
  if (HasField(table, "照片")) writes.emplace_back("照片", rt::Value(card.photo));
  if (HasField(table, "部门")) writes.emplace_back("部门", rt::Value(card.department));
  return table.Write(writes);
}

RecordOutcome SaveEmployeeAsNew(const SharedContext& context, const RosterTablePaths& paths,
                                const CardRecord& card, std::string& error, std::string* refused_field) {
  if (const auto refused = SeparatorRefusal(card)) return Refuse(*refused, error, refused_field);
  if (const auto refused = NoNumberCellRefusal(card)) return Refuse(*refused, error, refused_field);
  if (const auto refused = EmptyNumberRefusal(card)) return Refuse(*refused, error, refused_field);
  const rt::ScopedSecret password = TablePassword(context);
  rt::TableChange change;
  if (!OpenChange(change, paths, password.View(), error)) return RecordOutcome::kFailed;
  rt::TableFile& roster = change.Table(paths.roster);
  if (const auto refused = CheckCardValues(card, roster.Fields())) {
    change.Rollback();
    return Refuse(*refused, error, refused_field);
  }
  const int holders = roster.Count(WithNumber(card.Number()));
  if (holders < 0) return Failed(change, TableUnread(paths.roster).Reason(), error);
  if (holders > 0) {
    change.Rollback();
    return RecordOutcome::kDuplicateNumber;
  }
  // A name is a key other tables hold: a second employee of it could not be told apart there.
  if (const std::string name = CardName(card); !rt::Trim(name).empty()) {
    const int named = roster.Count(WithName(name));
    if (named < 0) return Failed(change, TableUnread(paths.roster).Reason(), error);
    if (named > 0) {
      change.Rollback();
      return Refuse({std::string(kNameField), std::string(kDuplicateNameText)}, error, refused_field);
    }
    // A deleted employee's sales, pay and documents keep her name: a newcomer under it would be
    // paid and counted for them.
    if (const auto reserved = ReservedNameRefusal(context, KeyKind::kEmployee, name)) {
      change.Rollback();
      return Refuse({std::string(kNameField), NameTakenText(kDuplicateNameText, *reserved)}, error,
                    refused_field);
    }
  }
  if (!roster.AppendBlank() || !WriteCardToRecord(roster, card))
    return Failed(change, TableUnwritten(paths.roster), error);
  if (paths.query_mode) {
    rt::TableFile& result = change.Table(paths.query_result);
    if (!result.AppendBlank() || !WriteCardToRecord(result, card) ||
        (HasField(result, kRosterRecordField) && !result.Write(kRosterRecordField, roster.RecordNumber())))
      return Failed(change, TableUnwritten(paths.query_result), error);
  }
  return Commit(change, paths, error);
}

namespace {

// The roster record a 修改 or 删除 of `number` takes: the row's (an older roster may hold a number
// twice, or none at all), while it still holds the number; without a row, the first of the number.
bool GoToEmployee(rt::TableFile& roster, std::string_view number, RosterRow row) {
  if (row.record != 0) return roster.Goto(row.record) && roster.ReadText(kNumberField) == number;
  return roster.First() && roster.Find(WithNumber(number));
}

// The query result's record of the row, while it still shows that roster record; without a row (or
// a result made without the roster's record numbers), the first of the number.
bool GoToResultRow(rt::TableFile& result, std::string_view number, RosterRow row) {
  if (row.result_row == 0 || !HasField(result, kRosterRecordField))
    return result.First() && result.Find(WithNumber(number));
  return result.Goto(row.result_row) && result.ReadText(kNumberField) == number &&
         result.ReadInt(kRosterRecordField) == row.record;
}

// After the roster records `gone` (ascending) were purged: the result's rows of them go too, and
// every other row names its roster record by the number it has now.
bool FollowPurgedRoster(rt::TableFile& result, const std::vector<int>& gone, std::string_view number) {
  if (!HasField(result, kRosterRecordField)) return result.MarkDeleted(WithNumber(number)) && result.Purge();
  const auto was_gone = [&gone](const rt::TableFile& row) {
    return std::binary_search(gone.begin(), gone.end(), static_cast<int>(row.ReadInt(kRosterRecordField)));
  };
  if (!result.MarkDeleted(rt::Selection(was_gone)) || !result.Purge()) return false;
  for (bool more = result.First(); more; more = result.Next()) {
    const int record = static_cast<int>(result.ReadInt(kRosterRecordField));
    const auto moved = std::lower_bound(gone.begin(), gone.end(), record) - gone.begin();
    if (moved > 0 && !result.Write(kRosterRecordField, rt::Value(record - static_cast<int>(moved))))
      return false;
  }
  return true;
}

// The 姓名 of that record before the change, and the roster's fields; none when the roster does
// not open (the engine's reason in `error`) or holds no such record (`error` empty).
struct ShownEmployee {
  std::string name;
  std::vector<rt::FieldDesc> fields;
  // The 档案编号 of another record of the same 姓名: a roster kept before names were checked, or
  // filled by the demo data, may hold a name twice. None when the name is hers alone.
  std::optional<std::string> namesake;
};
std::optional<ShownEmployee> ReadShownEmployee(const RosterTablePaths& paths, std::string_view password,
                                               std::string_view number, RosterRow row, std::string& error) {
  rt::TableFile roster;
  if (!roster.Open(paths.roster, password)) {
    error = TableUnread(paths.roster).Reason();
    return std::nullopt;
  }
  if (!GoToEmployee(roster, number, row)) return std::nullopt;
  ShownEmployee shown{roster.ReadText(kNameField), roster.Fields(), std::nullopt};
  const int own = roster.RecordNumber();
  if (rt::Trim(shown.name).empty()) return shown;
  const rt::Selection named = WithName(shown.name);
  for (bool found = roster.First() && roster.Find(named); found && !shown.namesake;
       found = roster.Next() && roster.Find(named))
    if (roster.RecordNumber() != own) shown.namesake = roster.ReadText(kNumberField);
  return shown;
}

// The owner's work runs inside the key change; what it refused or failed with is its own outcome.
struct OwnerWork {
  RecordOutcome outcome = RecordOutcome::kFailed;
  std::string error;
  bool Set(RecordOutcome to, std::string text = {}) {
    outcome = to;
    error = std::move(text);
    return false;
  }
};

// How many records of the roster hold the 档案编号 (-1: the roster does not open).
int RecordsNumbered(const SharedContext& context, const std::string& roster_path, std::string_view number) {
  const rt::ScopedSecret password = TablePassword(context);
  rt::TableFile roster;
  return roster.Open(roster_path, password.View()) ? roster.Count(WithNumber(number)) : -1;
}

// Runs an employee's change as a key change: the owner's `work` and every holder in one change.
RecordOutcome RunEmployeeKeyChange(const SharedContext& context, const RosterTablePaths& paths,
                                   KeyChange change, const std::optional<std::string>& renumber_to,
                                   const std::function<bool(rt::TableChange&, OwnerWork&)>& work,
                                   OwnerWork& owner, std::string& error, std::string* refused_field) {
  change.own_tables = {paths.roster};
  if (paths.query_mode) change.own_tables.push_back(paths.query_result);
  change.work = [&](rt::TableChange& tables) {
    owner.outcome = RecordOutcome::kDone;
    return work(tables, owner);
  };
  const KeyChangeResult result = ChangeKey(context, change);
  switch (result.outcome) {
    case KeyOutcome::kDone:
      return RecordOutcome::kDone;
    case KeyOutcome::kMissing:
      return RecordOutcome::kNotFound;
    case KeyOutcome::kTaken:
      // The 档案编号 is checked with the name: another record holding the new number refuses it.
      if (renumber_to && RecordsNumbered(context, paths.roster, *renumber_to) > 0)
        return RecordOutcome::kDuplicateNumber;
      if (refused_field != nullptr) *refused_field = std::string(kNameField);
      error = NameTakenText(kDuplicateNameText, result.refusal);
      return RecordOutcome::kRefused;
    case KeyOutcome::kTooLong:
      if (refused_field != nullptr) *refused_field = std::string(kNameField);
      error = TooLongMessage(result.too_long);
      return RecordOutcome::kRefused;
    case KeyOutcome::kHeld:
      error = result.refusal;
      return RecordOutcome::kRefused;
    case KeyOutcome::kFailed:
      break;
  }
  if (owner.outcome != RecordOutcome::kDone && owner.outcome != RecordOutcome::kFailed) {
    error = owner.error;
    return owner.outcome;
  }
  error = owner.error.empty() ? result.refusal : owner.error;
  return RecordOutcome::kFailed;
}

// A change of an employee whose name is a key: the holders follow a new name, or keep the key from
// a delete. An employee without a name is no key anyone holds, and a name another record has too
// is not hers alone (nothing tells whose its holders' rows are): her record changes alone, but for
// her 档案编号, which is hers: its holders follow a renumber (`renumber_to`) and keep it from a
// delete, so a number given again later never reaches her rows.
RecordOutcome ChangeEmployee(const SharedContext& context, const RosterTablePaths& paths,
                             std::string_view number, const std::string& name, bool name_shared,
                             std::optional<std::string> rename_to, std::optional<std::string> renumber_to,
                             const std::function<bool(rt::TableChange&, OwnerWork&)>& work,
                             std::string& error, std::string* refused_field) {
  OwnerWork owner;
  const rt::ScopedSecret password = TablePassword(context);
  const bool deleted = !rename_to;
  if (renumber_to && *renumber_to == number) renumber_to.reset();
  const KeyRef number_key{std::string(number), std::string(number), {}, {}};
  // An empty 档案编号 is no key: nothing finds an employee by it.
  const bool number_changes = !rt::Trim(number).empty() && (deleted || renumber_to);
  if (rt::Trim(name).empty() || name_shared) {
    // A number another record has too (an older roster) is not hers alone either: her record
    // changes alone, and the number's holders stay with the other.
    if (context.key_holders.Declares(KeyKind::kEmployeeNumber) && number_changes &&
        RecordsNumbered(context, paths.roster, number) == 1) {
      KeyChange by_number;
      by_number.kind = KeyKind::kEmployeeNumber;
      by_number.keys = {number_key};
      by_number.rename_to = deleted ? std::nullopt : renumber_to;
      return RunEmployeeKeyChange(context, paths, std::move(by_number), renumber_to, work, owner, error,
                                  refused_field);
    }
    rt::TableChange change;
    if (!OpenChange(change, paths, password.View(), error)) return RecordOutcome::kFailed;
    owner.outcome = RecordOutcome::kDone;
    if (!work(change, owner)) {
      change.Rollback();
      error = owner.outcome == RecordOutcome::kFailed && owner.error.empty() ? TableUnwritten(paths.roster)
                                                                             : owner.error;
      return owner.outcome;
    }
    return Commit(change, paths, error);
  }
  KeyChange change;
  change.kind = KeyKind::kEmployee;
  change.keys = {KeyRef{std::string(number), name, {}, {}}};
  change.rename_to = std::move(rename_to);
  if (number_changes) change.along.push_back({KeyKind::kEmployeeNumber, number_key, renumber_to});
  return RunEmployeeKeyChange(context, paths, std::move(change), renumber_to, work, owner, error,
                              refused_field);
}

}  // namespace

RecordOutcome SaveEmployeeChanges(const SharedContext& context, const RosterTablePaths& paths,
                                  std::string_view loaded_number, const CardRecord& card, std::string& error,
                                  std::string* refused_field, RosterRow row) {
  if (const auto refused = SeparatorRefusal(card)) return Refuse(*refused, error, refused_field);
  if (const auto refused = EmptyNumberRefusal(card)) return Refuse(*refused, error, refused_field);
  std::optional<ShownEmployee> shown;
  {
    const rt::ScopedSecret password = TablePassword(context);
    shown = ReadShownEmployee(paths, password.View(), loaded_number, row, error);
  }
  if (!shown) return error.empty() ? RecordOutcome::kNotFound : RecordOutcome::kFailed;
  // The card's own refusals come before the name's: a name too long for the roster says so there.
  if (const auto refused = CheckCardValues(card, shown->fields))
    return Refuse(*refused, error, refused_field);
  const std::string new_name = CardName(card, shown->name);
  // A name the holders keep is never taken away from them: they would hold a blank.
  if (!rt::Trim(shown->name).empty() && rt::Trim(new_name).empty())
    return Refuse({std::string(kNameField), std::string(kEmptyNameText)}, error, refused_field);
  const auto work = [&](rt::TableChange& change, OwnerWork& owner) {
    rt::TableFile& roster = change.Table(paths.roster);
    if (const auto refused = CheckCardValues(card, roster.Fields())) {
      if (refused_field != nullptr) *refused_field = refused->field;
      return owner.Set(RecordOutcome::kRefused, refused->message);
    }
    if (const std::string number = card.NumberOver(loaded_number); number != loaded_number) {
      const int holders = roster.Count(WithNumber(number));
      if (holders < 0) return owner.Set(RecordOutcome::kFailed, TableUnread(paths.roster).Reason());
      if (holders > 0) return owner.Set(RecordOutcome::kDuplicateNumber);
    }
    // A nameless employee is no key: her first name is checked here, as an addition's is; so is
    // a new name of one whose name another record has too, which leaves the holders to the other.
    if ((rt::Trim(shown->name).empty() || shown->namesake) && !rt::Trim(new_name).empty() &&
        !SameKeyName(new_name, shown->name)) {
      const int named = roster.Count(WithName(new_name));
      if (named < 0) return owner.Set(RecordOutcome::kFailed, TableUnread(paths.roster).Reason());
      std::optional<std::string> reserved;
      if (named == 0) reserved = ReservedNameRefusal(context, KeyKind::kEmployee, new_name, true);
      if (named > 0 || reserved) {
        if (refused_field != nullptr) *refused_field = std::string(kNameField);
        return owner.Set(RecordOutcome::kRefused, NameTakenText(kDuplicateNameText, reserved.value_or("")));
      }
    }
    if (!GoToEmployee(roster, loaded_number, row)) return owner.Set(RecordOutcome::kNotFound);
    if (!WriteCardToRecord(roster, card))
      return owner.Set(RecordOutcome::kFailed, TableUnwritten(paths.roster));
    if (paths.query_mode) {
      rt::TableFile& result = change.Table(paths.query_result);
      if (GoToResultRow(result, loaded_number, row) && !WriteCardToRecord(result, card))
        return owner.Set(RecordOutcome::kFailed, TableUnwritten(paths.query_result));
    }
    return true;
  };
  return ChangeEmployee(context, paths, loaded_number, shown->name, shown->namesake.has_value(), new_name,
                        card.NumberOver(loaded_number), work, error, refused_field);
}

RecordOutcome DeleteEmployee(const SharedContext& context, const RosterTablePaths& paths,
                             std::string_view number, std::string& error, RosterRow row) {
  std::optional<ShownEmployee> shown;
  {
    const rt::ScopedSecret password = TablePassword(context);
    shown = ReadShownEmployee(paths, password.View(), number, row, error);
  }
  if (!shown && !error.empty()) return RecordOutcome::kFailed;
  // The row's record is gone or holds another number now: nothing of another record is taken.
  if (!shown && row.record != 0) return RecordOutcome::kNotFound;
  // Her name's holders may be the namesake's rows: a delete would take them from the other, or be
  // refused for what the other holds. Once either is renamed, each name is one employee's again.
  if (shown && shown->namesake) {
    error = NamesakeRefusal(shown->name, *shown->namesake);
    return RecordOutcome::kRefused;
  }
  const auto work = [&](rt::TableChange& change, OwnerWork& owner) {
    rt::TableFile& roster = change.Table(paths.roster);
    // The one record shown: a roster kept before numbers were checked may hold a number twice.
    std::vector<int> gone;
    if (row.record != 0) {
      if (!GoToEmployee(roster, number, row)) return owner.Set(RecordOutcome::kNotFound);
      gone.push_back(roster.RecordNumber());
    } else {
      for (bool found = roster.First() && roster.Find(WithNumber(number)); found;
           found = roster.Next() && roster.Find(WithNumber(number)))
        gone.push_back(roster.RecordNumber());
    }
    const auto was_gone = [&gone](const rt::TableFile& record) {
      return std::binary_search(gone.begin(), gone.end(), record.RecordNumber());
    };
    if (!roster.MarkDeleted(rt::Selection(was_gone)) || !roster.Purge())
      return owner.Set(RecordOutcome::kFailed, TableUnwritten(paths.roster));
    if (paths.query_mode && !FollowPurgedRoster(change.Table(paths.query_result), gone, number))
      return owner.Set(RecordOutcome::kFailed, TableUnwritten(paths.query_result));
    return true;
  };
  return ChangeEmployee(context, paths, number, shown ? shown->name : std::string(), false, std::nullopt,
                        std::nullopt, work, error, nullptr);
}

}  // namespace tarvin
