#include "core/key_change.h"

#include <utility>

#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kPhraseMark = "{P}";

// One holder table of one key, with what it held of it before the change opened.
struct KeyPlace {
  HolderPlace place;
  std::size_t key = 0;  // index into the change's keys
  bool holds_old = false;
  bool takes_new = false;
};

KeyChangeResult Outcome(KeyOutcome outcome, std::string refusal = {}) {
  KeyChangeResult result;
  result.outcome = outcome;
  result.refusal = std::move(refusal);
  return result;
}

KeyChangeResult EngineFailure() { return Outcome(KeyOutcome::kFailed, rt::TableLastError()); }

// The key's own record in a record holder's table: by its code where the holder keeps one, else by
// the name it is stored under.
rt::Selection OwnRecord(const HolderPlace& place) {
  const KeyHolder& h = *place.holder;
  if (h.code_field.empty() || place.key.code.empty()) return KeySelection(place, place.key.name);
  return rt::Selection(WhereFilter(place),
                       [field = h.code_field, code = place.key.code](const rt::TableFile& row) {
                         return row.ReadText(field) == code;
                       });
}

bool OpenPlace(const HolderPlace& place, std::string_view password, rt::TableFile& table) {
  return table.Open(place.path, password);
}

// The key's name read from its record by its code; false when no record holder has it.
bool FillNameFromRecord(const std::vector<HolderPlace>& places, std::string_view password, KeyRef& key) {
  for (const HolderPlace& place : places) {
    if (!place.holder->record || place.holder->code_field.empty()) continue;
    rt::TableFile table;
    if (!OpenPlace(place, password, table)) return false;
    HolderPlace by_code = place;
    by_code.key = key;
    if (table.First() && table.Find(OwnRecord(by_code))) {
      key.name = table.ReadText(place.holder->field);
      return true;
    }
  }
  return false;
}

// Writes `to` in place of the key's name `from` in the holder's field of every record that holds
// it; in a composed text the key's item only, which goes without `to`.
bool RewriteIn(rt::TableFile& table, const HolderPlace& place, const std::string& from,
               const std::optional<std::string>& to) {
  const KeyHolder& h = *place.holder;
  const rt::Selection selection = KeySelection(place, from);
  for (bool found = table.First() && table.Find(selection); found;
       found = table.Next() && table.Find(selection)) {
    std::string text = to.value_or(std::string());
    if (h.names) {
      text = h.names(table, table.ReadText(h.field),
                     [&from, &to](std::string_view name) -> std::optional<std::string> {
                       if (name == from) return to;
                       return std::nullopt;
                     });
    } else if (!h.separator.empty()) {
      std::vector<std::string> items;
      for (std::string& item : rt::Split(table.ReadText(h.field), h.separator)) {
        if (item == from && !to) continue;
        items.push_back(item == from ? *to : std::move(item));
      }
      text = rt::Join(items, h.separator);
    }
    if (!table.Write(h.field, text)) return false;
  }
  return table.AtEnd();
}

bool SamePath(std::string_view a, std::string_view b) { return rt::ToOsPath(a) == rt::ToOsPath(b); }

void AddFile(std::vector<std::string>& files, std::string_view path) {
  for (const std::string& file : files)
    if (SamePath(file, path)) return;
  files.emplace_back(path);
}

}  // namespace

std::string HeldMessage(const HolderPlace& place, KeyKind kind, std::string_view phrase) {
  const KeyHolder& h = *place.holder;
  if (!h.refusal.empty() && place.through.empty()) {
    std::string text = h.refusal;
    if (const std::size_t at = text.find(kPhraseMark); at != std::string::npos)
      text.replace(at, kPhraseMark.size(), phrase);
    return text;
  }
  std::string subject;
  if (!place.through.empty())
    subject = std::string(KeyKindLabel(kind)) + "“" + place.key.name + "”的明细科目" + place.through + "\\" +
              place.key.name;
  else if (kind == KeyKind::kDetailAccount)
    subject = "该科目";
  else
    return KeyHeldText(kind, place.key.name, phrase);
  return "发现" + subject + std::string(phrase) + "，不能删除";
}

std::string KeyHeldText(KeyKind kind, std::string_view name, std::string_view phrase) {
  return "发现" + std::string(KeyKindLabel(kind)) + "“" + std::string(name) + "”" + std::string(phrase) +
         "，不能删除";
}

KeyChangeResult ChangeKey(const SharedContext& context, const KeyChange& change) {
  const KeyHolderRegistry& registry = context.key_holders;
  const rt::ScopedSecret password = TablePassword(context);
  const bool rename = change.rename_to.has_value();
  std::vector<KeyRef> keys = change.keys;
  if (keys.empty() || (rename && keys.size() != 1)) return Outcome(KeyOutcome::kFailed);

  // Every holder table of every key, and what each held of it before the change.
  std::vector<KeyPlace> places;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    KeyRef& key = keys[k];
    const std::vector<HolderPlace> found = HolderPlaces(registry, context.program_folder, change.kind, key);
    if (key.name.empty() && !FillNameFromRecord(found, password.View(), key))
      return Outcome(KeyOutcome::kMissing);
    bool has_record_holder = false;
    bool record_found = false;
    for (HolderPlace place : found) {
      place.key.name = key.name;
      rt::TableFile table;
      if (!OpenPlace(place, password.View(), table)) return EngineFailure();
      KeyPlace held{place, k, false, false};
      // Records that hold the key by their columns never hold its name.
      held.holds_old =
          !(rename && place.holder->field.empty()) && table.Count(KeySelection(place, key.name)) > 0;
      if (place.holder->record) {
        // The key's own record is one of its kind's; a detail account's record found through the
        // key only takes a new name from it.
        if (place.through.empty()) {
          has_record_holder = true;
          record_found = record_found || table.Count(OwnRecord(place)) > 0;
        }
        held.takes_new = rename && NameTakenIn(table, place, *change.rename_to, key);
      }
      places.push_back(std::move(held));
    }
    if (has_record_holder && !record_found) return Outcome(KeyOutcome::kMissing);
  }
  const KeyRef& renamed = keys.front();
  // A rename that keeps the name writes the owner's record only.
  const bool follow = !rename || *change.rename_to != renamed.name;

  std::vector<std::string> files;
  for (const std::string& own : change.own_tables) AddFile(files, own);
  if (follow)
    for (const KeyPlace& p : places)
      if (p.holds_old || p.takes_new) AddFile(files, p.place.path);
  if (files.empty()) return Outcome(KeyOutcome::kFailed);
  if (files.size() > static_cast<std::size_t>(rt::TableChange::kMaxTables)) {
    return Outcome(KeyOutcome::kHeld, "“" + renamed.name + "”出现在" + std::to_string(files.size()) +
                                          "个表文件中，一次修改最多包含" +
                                          std::to_string(rt::TableChange::kMaxTables) + "个表文件，不能" +
                                          (rename ? "修改" : "删除"));
  }
  std::vector<rt::TableChange::File> opened;
  for (const std::string& file : files) opened.push_back({file, password.View()});
  rt::TableChange tables;
  if (!tables.Open(opened)) return EngineFailure();
  const auto table_of = [&tables](const KeyPlace& p) -> rt::TableFile& { return tables.Table(p.place.path); };

  // The checks, read inside the change.
  if (follow && rename) {
    const std::string& to = *change.rename_to;
    for (const KeyPlace& p : places) {
      rt::TableFile& table = table_of(p);
      if (!table.IsOpen()) continue;
      if (p.place.holder->record && NameTakenIn(table, p.place, to, renamed))
        return Outcome(KeyOutcome::kTaken);
      const KeyHolder& h = *p.place.holder;
      if (!p.holds_old || h.field.empty() || !h.separator.empty() || h.names) continue;
      const int width = TextFieldWidth(table.Fields(), h.field);
      if (width > 0 && to.size() > static_cast<std::size_t>(width)) {
        KeyChangeResult result = Outcome(KeyOutcome::kTooLong);
        result.too_long = {std::string(KeyKindLabel(change.kind)) + "名称", width};
        return result;
      }
    }
  }
  if (!rename) {
    for (const KeyPlace& p : places) {
      rt::TableFile& table = table_of(p);
      if (!p.holds_old || !table.IsOpen()) continue;
      const rt::Selection selection = KeySelection(p.place, keys[p.key].name);
      for (bool found = table.First() && table.Find(selection); found;
           found = table.Next() && table.Find(selection)) {
        const std::optional<std::string> phrase = WhatHoldsKey(p.place, table);
        if (!phrase) continue;
        const KeyHolder& h = *p.place.holder;
        KeyChangeResult result = Outcome(KeyOutcome::kHeld, HeldMessage(p.place, change.kind, *phrase));
        result.held_by = &h;
        return result;
      }
      if (!table.AtEnd()) return EngineFailure();
    }
  }

  if (change.work && !change.work(tables)) return EngineFailure();

  // The holders follow the key.
  if (follow) {
    for (const KeyPlace& p : places) {
      rt::TableFile& table = table_of(p);
      const KeyHolder& h = *p.place.holder;
      if (!p.holds_old || !table.IsOpen()) continue;
      if (change.probe && !change.probe(p.place.path)) return Outcome(KeyOutcome::kFailed);
      const std::string& name = keys[p.key].name;
      if (rename) {
        if (!h.field.empty() && !RewriteIn(table, p.place, name, change.rename_to)) return EngineFailure();
        continue;
      }
      if (!h.rows_go || h.names) continue;
      if (!h.separator.empty()) {
        // A composed text loses the key's item; the record holds the others.
        if (!RewriteIn(table, p.place, name, std::nullopt)) return EngineFailure();
        continue;
      }
      const rt::Selection selection = h.record ? OwnRecord(p.place) : KeySelection(p.place, name);
      if (table.Count(selection) > 0 && (!table.MarkDeleted(selection) || !table.Purge()))
        return EngineFailure();
    }
  }
  if (!tables.Commit()) return EngineFailure();
  return Outcome(KeyOutcome::kDone);
}

std::optional<std::string> KeyHeldIn(const SharedContext& context, KeyKind kind, const KeyRef& key,
                                     std::string_view folder) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const HolderPlace& place : HolderPlaces(context.key_holders, context.program_folder, kind, key)) {
    if (!SamePath(rt::FolderPart(place.path), folder)) continue;
    rt::TableFile table;
    if (!OpenPlace(place, password.View(), table)) return rt::WithTableReason("表文件无法读取");
    const rt::Selection selection = KeySelection(place, key.name);
    for (bool found = table.First() && table.Find(selection); found;
         found = table.Next() && table.Find(selection))
      if (const std::optional<std::string> phrase = WhatHoldsKey(place, table))
        return HeldMessage(place, kind, *phrase);
  }
  return std::nullopt;
}

KeyUse KeyInUse(const SharedContext& context, KeyKind kind, std::string_view name) {
  const rt::ScopedSecret password = TablePassword(context);
  KeyRef key;
  key.name = std::string(name);
  for (const HolderPlace& place : HolderPlaces(context.key_holders, context.program_folder, kind, key)) {
    rt::TableFile table;
    if (!OpenPlace(place, password.View(), table)) return {false, TableUnread(place.path)};
    const int count = table.Count(KeySelection(place, name));
    if (count < 0) return {false, TableUnread(place.path)};
    if (count != 0) return {true, ReadResult::Loaded()};
  }
  return {};
}

bool KeyNameTakenIn(const SharedContext& context, KeyKind kind, rt::TableFile& table, std::string_view name,
                    const KeyRef& key) {
  for (const HolderPlace& place : HolderPlaces(context.key_holders, context.program_folder, kind, key))
    if (place.holder->record && SamePath(place.path, table.Path()) && NameTakenIn(table, place, name, key))
      return true;
  return false;
}

}  // namespace tarvin
