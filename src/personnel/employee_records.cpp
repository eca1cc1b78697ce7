#include "personnel/employee_records.h"

#include <algorithm>

#include "core/composed_text.h"
#include "core/text_limits.h"
#include "core/typed_figure.h"
#include "personnel/roster_scheme.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kNumberField = "档案编号";

rt::Selection WithNumber(std::string_view number) {
  rt::TableFilter filter;
  filter.Equals(kNumberField, rt::Value(std::string(number)));
  return rt::Selection(filter);
}

bool OpenChange(rt::TableChange& change, const RosterTablePaths& paths, std::string_view password,
                std::string& error) {
  std::vector<rt::TableChange::File> files = {{paths.roster, password}};
  if (paths.query_mode) files.push_back({paths.query_result, password});
  if (change.Open(files)) return true;
  error = rt::TableLastError();
  return false;
}

RecordOutcome Failed(rt::TableChange& change, std::string& error) {
  error = rt::TableLastError();
  change.Rollback();
  return RecordOutcome::kFailed;
}

RecordOutcome Commit(rt::TableChange& change, std::string& error) {
  if (change.Commit()) return RecordOutcome::kDone;
  error = rt::TableLastError();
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

bool HasField(const rt::TableFile& table, std::string_view name) {
  for (const rt::FieldDesc& field : table.Fields())
    if (field.name == name) return true;
  return false;
}

}  // namespace

std::string CardRecord::Number() const { return NumberOver({}); }

std::string CardRecord::NumberOver(std::string_view loaded) const {
  for (const auto& [field, text] : values)
    if (field == kNumberField) return text;
  return std::string(loaded);
}

std::string CardSeparatorMessage(const CardRecord& card) {
  const std::optional<CardRefusal> refused = SeparatorRefusal(card);
  return refused ? refused->message : std::string();
}

std::optional<CardRefusal> CheckCardValues(const CardRecord& card, const std::vector<rt::FieldDesc>& fields) {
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

RecordOutcome SaveEmployeeAsNew(const RosterTablePaths& paths, std::string_view password,
                                const CardRecord& card, std::string& error, std::string* refused_field) {
  if (const auto refused = SeparatorRefusal(card)) return Refuse(*refused, error, refused_field);
  rt::TableChange change;
  if (!OpenChange(change, paths, password, error)) return RecordOutcome::kFailed;
  rt::TableFile& roster = change.Table(paths.roster);
  if (const auto refused = CheckCardValues(card, roster.Fields())) {
    change.Rollback();
    return Refuse(*refused, error, refused_field);
  }
  const int holders = roster.Count(WithNumber(card.Number()));
  if (holders < 0) return Failed(change, error);
  if (holders > 0) {
    change.Rollback();
    return RecordOutcome::kDuplicateNumber;
  }
  if (!roster.AppendBlank() || !WriteCardToRecord(roster, card)) return Failed(change, error);
  if (paths.query_mode) {
    rt::TableFile& result = change.Table(paths.query_result);
    if (!result.AppendBlank() || !WriteCardToRecord(result, card)) return Failed(change, error);
  }
  return Commit(change, error);
}

RecordOutcome SaveEmployeeChanges(const RosterTablePaths& paths, std::string_view password,
                                  std::string_view loaded_number, const CardRecord& card, std::string& error,
                                  std::string* refused_field, int record) {
  if (const auto refused = SeparatorRefusal(card)) return Refuse(*refused, error, refused_field);
  rt::TableChange change;
  if (!OpenChange(change, paths, password, error)) return RecordOutcome::kFailed;
  rt::TableFile& roster = change.Table(paths.roster);
  if (const auto refused = CheckCardValues(card, roster.Fields())) {
    change.Rollback();
    return Refuse(*refused, error, refused_field);
  }
  if (const std::string number = card.NumberOver(loaded_number); number != loaded_number) {
    const int holders = roster.Count(WithNumber(number));
    if (holders < 0) return Failed(change, error);
    if (holders > 0) {
      change.Rollback();
      return RecordOutcome::kDuplicateNumber;
    }
  }
  // The record shown when known (an older roster may hold its number twice), else the first of it.
  const bool shown = record > 0 && !paths.query_mode && roster.Goto(record) &&
                     roster.ReadText(kNumberField) == loaded_number;
  if (!shown && (!roster.First() || !roster.Find(WithNumber(loaded_number)))) {
    change.Rollback();
    return RecordOutcome::kNotFound;
  }
  if (!WriteCardToRecord(roster, card)) return Failed(change, error);
  if (paths.query_mode) {
    rt::TableFile& result = change.Table(paths.query_result);
    if (result.First() && result.Find(WithNumber(loaded_number)) && !WriteCardToRecord(result, card))
      return Failed(change, error);
  }
  return Commit(change, error);
}

RecordOutcome DeleteEmployee(const RosterTablePaths& paths, std::string_view password,
                             std::string_view number, std::string& error, int record) {
  rt::TableChange change;
  if (!OpenChange(change, paths, password, error)) return RecordOutcome::kFailed;
  rt::TableFile& roster = change.Table(paths.roster);
  if (record > 0 && !paths.query_mode && roster.Goto(record) && roster.ReadText(kNumberField) == number) {
    // The one record shown: a roster kept before numbers were checked may hold a number twice.
    if (!roster.MarkDeleted() || !roster.Purge()) return Failed(change, error);
    return Commit(change, error);
  }
  std::vector<rt::TableFile*> tables = {&roster};
  if (paths.query_mode) tables.push_back(&change.Table(paths.query_result));
  for (rt::TableFile* table : tables)
    if (!table->MarkDeleted(WithNumber(number)) || !table->Purge()) return Failed(change, error);
  return Commit(change, error);
}

}  // namespace tarvin
