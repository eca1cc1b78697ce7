#include "core/key_change.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/money.h"
#include "core/read_result.h"
#include "core/settings_file.h"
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
  // A record of history holds the key here (a voucher line, not a zero opening line).
  bool history = false;
};

KeyChangeResult Outcome(KeyOutcome outcome, std::string refusal = {}) {
  KeyChangeResult result;
  result.outcome = outcome;
  result.refusal = std::move(refusal);
  return result;
}

// A write the engine refused once the change's tables were open: said with the table it was
// writing and the engine's reason.
KeyChangeResult EngineFailure(std::string_view path) {
  return Outcome(KeyOutcome::kFailed, TableUnwritten(path));
}

// A holder table that does not open: said with its file and the engine's reason.
KeyChangeResult Unread(const HolderPlace& place) {
  return Outcome(KeyOutcome::kFailed, TableUnread(place.path).Reason());
}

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

// Writes each record of a head holder whose cells of the place's item `rename` renames.
bool FollowHeads(rt::TableFile& table, const HolderPlace& place, const CellNameMap& rename) {
  const KeyHolder& h = *place.holder;
  const rt::Selection selection = HeadSelection(place, rename);
  for (bool found = table.First() && table.Find(selection); found;
       found = table.Next() && table.Find(selection))
    if (!table.Write(h.field, h.heads(table, table.ReadText(h.field), place.key.code, rename))) return false;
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

// `balance` as the detail's ledger states it, on its account's side: a warehouse that owes value
// (存货 −0.01) says so with its sign.
std::string UnsettledMessage(const HolderPlace& place, KeyKind kind, double balance) {
  return WithWayForward(std::string(KeyKindLabel(kind)) + "“" + place.key.name + "”的明细科目" +
                            place.through + "\\" + place.key.name + "尚有余额" + MoneyText(balance) +
                            "，不能删除",
                        place.holder->history_way_forward);
}

std::optional<std::string> KeyRefusalAt(const HolderPlace& place, KeyKind kind, const rt::TableFile& row) {
  const std::optional<std::string> phrase = WhatHoldsKey(place, row);
  if (!phrase) return std::nullopt;
  return WithWayForward(HeldMessage(place, kind, *phrase), WayForwardAt(place, row));
}

std::string KeyHeldText(KeyKind kind, std::string_view name, std::string_view phrase) {
  return "发现" + std::string(KeyKindLabel(kind)) + "“" + std::string(name) + "”" + std::string(phrase) +
         "，不能删除";
}

namespace {

// What one change of a key holds while it runs.
// A settings file whose values take a renamed key's new name (SettingsKeyHolder).
struct SettingsFollow {
  std::string path;
  std::string_view password;
  std::vector<SettingsItem> items;
};

struct KeyRun {
  const KeyChange& change;
  std::vector<KeyRef> keys;
  std::vector<KeyPlace> places;
  bool rename = false;
  bool follow = false;  // the holders follow (not a rename that keeps the name)
  std::vector<SettingsFollow> settings;
  // The record's other keys changed with it (KeyChange::along), in the owner's tables.
  std::vector<KeyRun> along;
};

using TableOf = std::function<rt::TableFile&(const KeyPlace&)>;

// Whether the change writes the place (else it only reads it for a check).
bool Writes(const KeyRun& run, const KeyPlace& p) {
  if (p.place.holder->heads) return p.holds_old;
  if (!run.follow || !p.holds_old) return false;
  const KeyHolder& h = *p.place.holder;
  if (run.rename) return !h.field.empty();
  return h.rows_go && !h.names;
}

// The checks of the places whose tables `table_of` gives open: a taken or too long new name, a
// holder that keeps the key from its delete. None when they pass.
std::optional<KeyChangeResult> Check(const KeyRun& run, const TableOf& table_of) {
  const KeyRef& renamed = run.keys.front();
  if (run.follow && run.rename) {
    const std::string& to = *run.change.rename_to;
    for (const KeyPlace& p : run.places) {
      rt::TableFile& table = table_of(p);
      if (!table.IsOpen() || p.place.holder->heads) continue;
      // A detail reached through the key that takes the new name is none of a record of the kind
      // (their own record holders come first): a deleted key's history, which the refusal names.
      const auto kept = [&] {
        return Outcome(KeyOutcome::kTaken,
                       p.place.through.empty()
                           ? std::string()
                           : KeptNameText(p.place, run.change.kind, rt::WithoutEndBlanks(to), true));
      };
      if (p.place.holder->record && NameTakenIn(table, p.place, to, renamed)) return kept();
      if (KeepsHistory(p.place) && table.Count(KeySelection(p.place, to)) > 0) return kept();
      const KeyHolder& h = *p.place.holder;
      if (!p.holds_old || h.field.empty() || !h.separator.empty() || h.names) continue;
      const int width = TextFieldWidth(table.Fields(), h.field);
      if (width > 0 && to.size() > static_cast<std::size_t>(width)) {
        KeyChangeResult result = Outcome(KeyOutcome::kTooLong);
        result.too_long = {std::string(KeyKindLabel(run.change.kind)) + "名称", width};
        return result;
      }
    }
    // No record has the name (checked above): history that holds it is a deleted key's.
    for (const KeyPlace& p : run.places) {
      rt::TableFile& table = table_of(p);
      if (!p.place.holder->reserves_name || !table.IsOpen() || SameKeyName(to, renamed.name)) continue;
      if (table.Count(KeySelection(p.place, to)) != 0)
        return Outcome(KeyOutcome::kTaken, ReservedNameText(run.change.kind, rt::WithoutEndBlanks(to), true));
    }
  }
  if (!run.rename) {
    for (const KeyPlace& p : run.places) {
      rt::TableFile& table = table_of(p);
      if (!p.holds_old || !table.IsOpen()) continue;
      const rt::Selection selection = KeySelection(p.place, run.keys[p.key].name);
      for (bool found = table.First() && table.Find(selection); found;
           found = table.Next() && table.Find(selection)) {
        std::optional<std::string> refusal = KeyRefusalAt(p.place, run.change.kind, table);
        if (!refusal) continue;
        KeyChangeResult result = Outcome(KeyOutcome::kHeld, std::move(*refusal));
        result.held_by = p.place.holder;
        return result;
      }
      if (!table.AtEnd()) return Unread(p.place);
    }
  }
  return std::nullopt;
}

// The holders of the places whose tables `table_of` gives open follow the key: the name written,
// or the key's records removed where they go with it.
std::optional<KeyChangeResult> Follow(const KeyRun& run, const TableOf& table_of) {
  for (const KeyPlace& p : run.places) {
    rt::TableFile& table = table_of(p);
    if (!Writes(run, p) || !table.IsOpen()) continue;
    const KeyHolder& h = *p.place.holder;
    if (run.change.probe && !run.change.probe(p.place.path)) return EngineFailure(p.place.path);
    if (h.heads) {
      if (!FollowHeads(table, p.place, run.change.heads_to)) return EngineFailure(p.place.path);
      continue;
    }
    const std::string& name = run.keys[p.key].name;
    if (run.rename) {
      if (!RewriteIn(table, p.place, name, run.change.rename_to)) return EngineFailure(p.place.path);
      continue;
    }
    if (!h.separator.empty()) {
      // A composed text loses the key's item; the record holds the others.
      if (!RewriteIn(table, p.place, name, std::nullopt)) return EngineFailure(p.place.path);
      continue;
    }
    const rt::Selection selection = h.record ? OwnRecord(p.place) : KeySelection(p.place, name);
    if (table.Count(selection) > 0 && (!table.MarkDeleted(selection) || !table.Purge()))
      return EngineFailure(p.place.path);
  }
  return std::nullopt;
}

// Check and Follow of the run and of the keys changed along with it.
std::optional<KeyChangeResult> CheckAll(const KeyRun& run, const TableOf& table_of) {
  if (std::optional<KeyChangeResult> refused = Check(run, table_of)) return refused;
  for (const KeyRun& along : run.along)
    if (std::optional<KeyChangeResult> refused = Check(along, table_of)) return refused;
  return std::nullopt;
}
std::optional<KeyChangeResult> FollowAll(const KeyRun& run, const TableOf& table_of) {
  if (std::optional<KeyChangeResult> failed = Follow(run, table_of)) return failed;
  for (const KeyRun& along : run.along)
    if (std::optional<KeyChangeResult> failed = Follow(along, table_of)) return failed;
  return std::nullopt;
}

// A delete of a party or a warehouse whose detail the books' history (voucher lines) holds in a
// unit: refused while the detail's balance there is not 0; otherwise every place of that detail in
// that unit leaves the change, so the detail stays in the unit's chart with all its records.
std::optional<KeyChangeResult> KeepSettledHistory(KeyRun& run, std::string_view password) {
  std::vector<std::pair<std::string, std::string>> kept;  // folder, account
  for (const KeyPlace& p : run.places) {
    const KeyHolder& h = *p.place.holder;
    if (p.place.through.empty() || !p.history || !h.settled_balance) continue;
    const std::string folder = rt::FolderPart(p.place.path);
    const SettledBalance settled = h.settled_balance(folder, password, p.place.key);
    if (!settled.read) return Outcome(KeyOutcome::kFailed, settled.read.Reason());
    const double balance = settled.balance;
    if (std::abs(balance) >= 0.005) {
      const bool credit = h.credit_side && h.credit_side(folder, password, p.place.through);
      KeyChangeResult result =
          Outcome(KeyOutcome::kHeld, UnsettledMessage(p.place, run.change.kind, credit ? -balance : balance));
      result.held_by = &h;
      return result;
    }
    kept.emplace_back(folder, p.place.through);
  }
  std::erase_if(run.places, [&kept](const KeyPlace& p) {
    if (p.place.through.empty()) return false;
    for (const auto& [folder, account] : kept)
      if (account == p.place.through && SamePath(folder, rt::FolderPart(p.place.path))) return true;
    return false;
  });
  return std::nullopt;
}

// "…\pz.edb" → "…\pz~key.edb": the work copy of a holder table in a change too large for one.
std::string WorkCopyPath(std::string_view path) {
  std::string copy(path);
  const std::size_t dot = copy.rfind('.');
  copy.insert(dot == std::string::npos ? copy.size() : dot, "~key");
  return copy;
}

bool Replaced(const KeyChange& change, std::string_view path) {
  for (const std::string& file : change.replaced_tables)
    if (SamePath(file, path)) return true;
  return false;
}

// The checks of the places in tables the owner's work replaces, on the tables as they stand; they
// are closed again before the change opens.
std::optional<KeyChangeResult> CheckReplaced(const KeyRun& run, std::string_view password) {
  std::vector<std::pair<const KeyPlace*, std::unique_ptr<rt::TableFile>>> opened;
  for (const KeyPlace& p : run.places) {
    if (!Replaced(run.change, p.place.path)) continue;
    if (Writes(run, p)) return Outcome(KeyOutcome::kFailed);
    opened.emplace_back(&p, std::make_unique<rt::TableFile>());
    if (!OpenPlace(p.place, password, *opened.back().second)) return Unread(p.place);
  }
  rt::TableFile closed;
  const TableOf table_of = [&](const KeyPlace& p) -> rt::TableFile& {
    for (auto& [place, table] : opened)
      if (place == &p) return *table;
    return closed;
  };
  return Check(run, table_of);
}

// The settings files a rename reaches, each rewritten whole in a work copy that the change's
// journaled moves put in its place, so the file commits with the tables or stays as it was.
bool FollowSettings(rt::TableChange& tables, const KeyRun& run) {
  for (const SettingsFollow& file : run.settings) {
    const std::string work = file.path + "~key";
    if (rt::FileExists(work) && !tables.SetAside(work)) return false;
    const bool built = tables.Build({work}, [&] {
      return rt::CopyFileReplace(file.path, work) && WriteIniValues(work, file.password, file.items);
    });
    if (!built || !tables.SetAside(file.path) || !tables.MovePath(work, file.path)) return false;
  }
  return true;
}

// The table a failure of the change as a whole is said by: the owner's first, else the first holder's.
std::string OwnerTable(const KeyRun& run) {
  if (!run.change.own_tables.empty()) return run.change.own_tables.front();
  return run.places.empty() ? std::string() : run.places.front().place.path;
}

// The owner's work failed inside the change: the change is given up first, so the owner's table
// that refuses the write is named, not passed over as held by the change.
KeyChangeResult WorkFailure(rt::TableChange& tables, const KeyRun& run, std::string_view password) {
  if (run.change.own_tables.empty()) return EngineFailure(OwnerTable(run));
  tables.Rollback();
  return Outcome(KeyOutcome::kFailed, TablesUnopened(run.change.own_tables, password));
}

KeyChangeResult Commit(rt::TableChange& tables, const KeyRun& run) {
  if (!FollowSettings(tables, run) || !tables.Commit()) return EngineFailure(OwnerTable(run));
  return Outcome(KeyOutcome::kDone);
}

// The change in one rt::TableChange over `files`.
KeyChangeResult ChangeInOne(const KeyRun& run, const std::vector<std::string>& files,
                            std::string_view password, std::string_view program_folder) {
  std::vector<rt::TableChange::File> opened;
  for (const std::string& file : files) opened.push_back({file, password});
  rt::TableChange tables;
  const bool journaled = run.change.moves || !run.settings.empty();
  if (!(journaled ? tables.Open(opened, program_folder) : tables.Open(opened)))
    return Outcome(KeyOutcome::kFailed, TablesUnopened(files, password));
  const TableOf table_of = [&tables](const KeyPlace& p) -> rt::TableFile& {
    return tables.Table(p.place.path);
  };
  if (std::optional<KeyChangeResult> refused = CheckAll(run, table_of)) return *refused;
  if (run.change.work && !run.change.work(tables)) return WorkFailure(tables, run, password);
  if (std::optional<KeyChangeResult> failed = FollowAll(run, table_of)) return *failed;
  return Commit(tables, run);
}

// A change over more holder tables than one rt::TableChange holds. The owner's tables are the final
// change's own, with a journal in the program folder. Every other table the change writes is copied
// to a work copy that the final change builds (so it goes unless the change commits), the copies are
// checked and changed in changes of their own of at most kMaxTables each, then set in place of
// their tables by the final change's journaled moves: the next start keeps every table after or puts
// every one back (FinishTableChanges). Tables only read for a check are read where they are.
KeyChangeResult ChangeInStages(const KeyRun& run, const SharedContext& context, std::string_view password) {
  std::vector<std::string> copied;  // originals
  for (const KeyPlace& p : run.places) {
    bool own = false;
    for (const std::string& file : run.change.own_tables) own = own || SamePath(file, p.place.path);
    if (!own && Writes(run, p)) AddFile(copied, p.place.path);
  }
  if (run.change.own_tables.size() >= static_cast<std::size_t>(rt::TableChange::kMaxTables))
    return Outcome(KeyOutcome::kFailed);
  const auto is_copied = [&copied](const KeyPlace& p) {
    for (const std::string& file : copied)
      if (SamePath(file, p.place.path)) return true;
    return false;
  };

  std::vector<rt::TableChange::File> own;
  for (const std::string& file : run.change.own_tables) own.push_back({file, password});
  rt::TableChange tables;
  if (!tables.Open(own, context.program_folder))
    return Outcome(KeyOutcome::kFailed, TablesUnopened(run.change.own_tables, password));

  // The places that are neither the owner's nor copied are checked on their tables as they are.
  {
    std::vector<std::unique_ptr<rt::TableFile>> read;
    const TableOf table_of = [&](const KeyPlace& p) -> rt::TableFile& {
      read.push_back(std::make_unique<rt::TableFile>());
      bool own_table = false;
      for (const std::string& file : run.change.own_tables)
        own_table = own_table || SamePath(file, p.place.path);
      if (!own_table && !is_copied(p)) read.back()->Open(p.place.path, password);
      return *read.back();
    };
    if (std::optional<KeyChangeResult> refused = Check(run, table_of)) return *refused;
  }

  std::vector<std::string> built;
  for (const std::string& file : copied) {
    built.push_back(WorkCopyPath(file));
    built.push_back(rt::MemoCompanionPath(WorkCopyPath(file)));
  }
  std::optional<KeyChangeResult> stopped;
  std::string failing = OwnerTable(run);  // the table a failed build is said by
  const auto change_copies = [&] {
    for (const std::string& file : copied) {
      failing = file;
      if (!rt::CopyTableFiles(file, WorkCopyPath(file))) return false;
    }
    const std::size_t batch_size = static_cast<std::size_t>(rt::TableChange::kMaxTables);
    for (std::size_t first = 0; first < copied.size(); first += batch_size) {
      const std::vector<std::string> batch(
          copied.begin() + static_cast<std::ptrdiff_t>(first),
          copied.begin() + static_cast<std::ptrdiff_t>(std::min(copied.size(), first + batch_size)));
      std::vector<rt::TableChange::File> files;
      for (const std::string& file : batch) files.push_back({WorkCopyPath(file), password});
      rt::TableChange copies;
      failing = batch.front();
      if (!copies.Open(files)) return false;
      const TableOf table_of = [&](const KeyPlace& p) -> rt::TableFile& {
        return copies.Table(WorkCopyPath(p.place.path));
      };
      if ((stopped = Check(run, table_of)) || (stopped = Follow(run, table_of))) return false;
      if (!copies.Commit()) return false;
    }
    failing = OwnerTable(run);
    return true;
  };
  // A work copy already there belongs to no change (the change's open finished every journal): one
  // an archive of an older build brought. It goes with this change's commit.
  for (const std::string& file : copied)
    if (rt::FileExists(WorkCopyPath(file)) && !tables.SetTableAside(WorkCopyPath(file), password))
      return EngineFailure(file);
  for (const std::string& path : built)
    if (rt::FileExists(path) && !tables.SetAside(path)) return EngineFailure(path);
  if (!tables.Build(built, change_copies)) return stopped ? *stopped : EngineFailure(failing);

  const TableOf own_of = [&tables](const KeyPlace& p) -> rt::TableFile& {
    return tables.Table(p.place.path);
  };
  if (std::optional<KeyChangeResult> refused = CheckAll(run, own_of)) return *refused;
  if (run.change.work && !run.change.work(tables)) return WorkFailure(tables, run, password);
  if (std::optional<KeyChangeResult> failed = FollowAll(run, own_of)) return *failed;
  for (const std::string& file : copied)
    if (!tables.SetTableAside(file, password) || !tables.MoveTable(WorkCopyPath(file), file, password))
      return EngineFailure(file);
  return Commit(tables, run);
}

// Every holder table of every key of the run, and what each held of it before the change. A run
// along another leaves out its key's own record, which the owner's work writes.
std::optional<KeyChangeResult> GatherPlaces(const SharedContext& context, std::string_view password,
                                            KeyRun& run, bool own_record) {
  const KeyChange& change = run.change;
  for (std::size_t k = 0; k < run.keys.size(); ++k) {
    KeyRef& key = run.keys[k];
    std::vector<HolderPlace> found =
        HolderPlaces(context.key_holders, context.program_folder, change.kind, key);
    if (const ReadResult scoped = ScopeToUnit(found, context.program_folder, password); !scoped)
      return Outcome(KeyOutcome::kFailed, scoped.Reason());
    if (key.name.empty() && !FillNameFromRecord(found, password, key)) return Outcome(KeyOutcome::kMissing);
    bool has_record_holder = false;
    bool record_found = false;
    for (HolderPlace place : found) {
      if (!own_record && place.holder->record && place.through.empty()) continue;
      place.key.name = key.name;
      rt::TableFile table;
      if (!OpenPlace(place, password, table)) return Unread(place);
      KeyPlace held{place, k, false, false};
      // A count the table could not give is no "none held": the table is named instead.
      bool unread = false;
      const auto count = [&table, &unread](const rt::Selection& selection) {
        const int n = table.Count(selection);
        unread = unread || n < 0;
        return n;
      };
      // Records that hold the key by their columns never hold its name.
      held.holds_old =
          !(run.rename && place.holder->field.empty()) && count(KeySelection(place, key.name)) > 0;
      if (held.holds_old && place.holder->settled_balance) {
        const rt::Selection selection = KeySelection(place, key.name);
        for (bool more = table.First() && table.Find(selection); more && !held.history;
             more = table.Next() && table.Find(selection))
          held.history = WhatHoldsKey(place, table).has_value();
      }
      if (place.holder->record) {
        // The key's own record is one of its kind's; a detail account's record found through the
        // key only takes a new name from it.
        if (place.through.empty()) {
          has_record_holder = true;
          record_found = count(OwnRecord(place)) > 0 || record_found;
        }
        held.takes_new = run.rename && NameTakenIn(table, place, *change.rename_to, key);
      } else if (run.rename && (KeepsHistory(place) || place.holder->reserves_name)) {
        held.takes_new = count(KeySelection(place, *change.rename_to)) > 0;
      }
      if (unread) return Unread(place);
      run.places.push_back(std::move(held));
    }
    if (has_record_holder && !record_found) return Outcome(KeyOutcome::kMissing);
  }
  return std::nullopt;
}

}  // namespace

KeyChangeResult ChangeKey(const SharedContext& context, const KeyChange& asked) {
  const KeyHolderRegistry& registry = context.key_holders;
  // The change as it runs: the holder tables of the keys changed along join the owner's own.
  KeyChange change = asked;
  if (change.keys.empty() || (change.rename_to && change.keys.size() != 1))
    return Outcome(KeyOutcome::kFailed);
  if (!registry.Declares(change.kind)) {
    const KeyRef& key = change.keys.front();
    const std::string name = key.name.empty() ? key.code : key.name;
    return Outcome(KeyOutcome::kHeld,
                   *UndeclaredKindRefusal(registry, change.kind,
                                          key.account.empty() ? name : key.account + "\\" + name));
  }
  const rt::ScopedSecret password = TablePassword(context);
  std::vector<KeyChange> along_changes;
  for (const KeyAlong& key : asked.along) {
    KeyChange along;
    along.kind = key.kind;
    along.keys = {key.key};
    along.rename_to = key.rename_to;
    along.probe = asked.probe;
    along_changes.push_back(std::move(along));
  }
  std::vector<KeyRun> along_runs;
  for (const KeyChange& along : along_changes) {
    KeyRun a{along, along.keys, {}, along.rename_to.has_value(), false};
    if (std::optional<KeyChangeResult> failed = GatherPlaces(context, password.View(), a, false))
      return *failed;
    a.follow = !a.rename || *along.rename_to != a.keys.front().name;
    for (const KeyPlace& p : a.places)
      if (a.follow && (p.holds_old || p.takes_new)) AddFile(change.own_tables, p.place.path);
    along_runs.push_back(std::move(a));
  }
  KeyRun run{change, change.keys, {}, change.rename_to.has_value(), false};
  run.along = std::move(along_runs);

  if (std::optional<KeyChangeResult> failed = GatherPlaces(context, password.View(), run, true))
    return *failed;
  // The item's heads: their holders come first, so they still find the item by the code it had.
  if (change.heads_to) {
    if (!run.rename || change.kind != KeyKind::kGoodsCode) return Outcome(KeyOutcome::kFailed);
    KeyRef item;
    item.code = run.keys.front().name;
    std::vector<KeyPlace> heads;
    for (const HolderPlace& place :
         HolderPlaces(registry, context.program_folder, KeyKind::kGoodsHead, item)) {
      rt::TableFile table;
      if (!OpenPlace(place, password.View(), table)) return Unread(place);
      const int count = table.Count(HeadSelection(place, change.heads_to));
      if (count < 0) return Unread(place);
      heads.push_back({place, 0, count > 0, false});
    }
    run.places.insert(run.places.begin(), heads.begin(), heads.end());
  }
  const KeyRef& renamed = run.keys.front();
  // A rename that keeps the name writes the owner's record only.
  run.follow = !run.rename || *change.rename_to != renamed.name;
  // The settings that keep a key: a delete is refused by one; a rename carries the name into it.
  const rt::ScopedSecret settings_password = SettingsPassword(context);
  for (const SettingsKeyHolder& holder : registry.SettingsHolders()) {
    if (holder.kind != change.kind) continue;
    const std::string value = SettingsHolderValue(context, holder);
    for (const KeyRef& key : run.keys) {
      if (!SettingsHolderNames(holder, value, key)) continue;
      if (!run.rename) {
        if (holder.keeps) return Outcome(KeyOutcome::kHeld, SettingsHeldMessage(holder, key));
        continue;
      }
      if (!run.follow || holder.holds_code) continue;
      const std::string path = SettingsHolderPath(context.program_folder, holder);
      auto file = std::find_if(run.settings.begin(), run.settings.end(),
                               [&](const SettingsFollow& f) { return SamePath(f.path, path); });
      if (file == run.settings.end())
        file = run.settings.insert(
            run.settings.end(),
            {path, holder.enciphered ? settings_password.View() : std::string_view(), {}});
      file->items.push_back({holder.section, holder.key, *change.rename_to});
    }
  }
  if (!run.rename)
    if (std::optional<KeyChangeResult> held = KeepSettledHistory(run, password.View())) return *held;

  std::vector<std::string> files;
  for (const std::string& own : change.own_tables) AddFile(files, own);
  for (const KeyPlace& p : run.places)
    if ((run.follow || p.place.holder->heads) && (p.holds_old || p.takes_new) &&
        !Replaced(change, p.place.path))
      AddFile(files, p.place.path);
  if (files.empty()) return Outcome(KeyOutcome::kFailed);
  if (std::optional<KeyChangeResult> refused = CheckReplaced(run, password.View())) return *refused;
  // A journal of moves takes one of the change's places.
  const int room = rt::TableChange::kMaxTables - (change.moves || !run.settings.empty() ? 1 : 0);
  if (files.size() > static_cast<std::size_t>(room)) return ChangeInStages(run, context, password.View());
  return ChangeInOne(run, files, password.View(), context.program_folder);
}

std::optional<std::string> KeyHeldIn(const SharedContext& context, KeyKind kind, const KeyRef& key,
                                     std::string_view folder) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const HolderPlace& place : HolderPlaces(context.key_holders, context.program_folder, kind, key)) {
    if (!SamePath(rt::FolderPart(place.path), folder)) continue;
    rt::TableFile table;
    if (!OpenPlace(place, password.View(), table)) return TableUnread(place.path).Reason();
    const rt::Selection selection = KeySelection(place, key.name);
    for (bool found = table.First() && table.Find(selection); found;
         found = table.Next() && table.Find(selection))
      if (std::optional<std::string> refusal = KeyRefusalAt(place, kind, table)) return refusal;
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

KeyUse KeyRecordNamed(const SharedContext& context, KeyKind kind, std::string_view name) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const HolderPlace& place : HolderPlaces(context.key_holders, context.program_folder, kind, {})) {
    if (!place.holder->record || !place.through.empty()) continue;
    rt::TableFile table;
    if (!OpenPlace(place, password.View(), table)) return {false, TableUnread(place.path)};
    if (NameTakenIn(table, place, name, {})) return {true, ReadResult::Loaded()};
  }
  return {};
}

KeyUse DetailHeldInBooks(const SharedContext& context, const KeyRef& detail) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const HolderPlace& place :
       HolderPlaces(context.key_holders, context.program_folder, KeyKind::kDetailAccount, detail)) {
    if (place.holder->record) continue;
    rt::TableFile table;
    if (!OpenPlace(place, password.View(), table)) return {false, TableUnread(place.path)};
    const int count = table.Count(KeySelection(place, detail.name));
    if (count < 0) return {false, TableUnread(place.path)};
    if (count != 0) return {true, ReadResult::Loaded()};
  }
  return {};
}

namespace {

// The words for a name kept by a deleted record's history: `what` holds `name` of a deleted `label`
// in `where` ("账", "单据"), so a record of the label cannot take it, renamed or new.
std::string KeptHistoryText(std::string_view what, const std::string& label, std::string_view name,
                            std::string_view where, bool rename) {
  return std::string(what) + "是已删除" + label + "“" + std::string(name) + "”留在" + std::string(where) +
         "中的历史，" + (rename ? label + "不能改用这个名称" : "新" + label + "不能使用这个名称");
}

}  // namespace

std::string KeptNameText(const HolderPlace& place, KeyKind kind, std::string_view name, bool rename) {
  return WithWayForward(KeptHistoryText("明细科目" + place.through + "\\" + std::string(name),
                                        std::string(KeyKindLabel(kind)), name, "账", rename),
                        kKeptNameWayForward);
}

std::string ReservedNameText(KeyKind kind, std::string_view name, bool rename) {
  return WithWayForward(KeptHistoryText("名称“" + std::string(name) + "”", std::string(KeyKindLabel(kind)),
                                        name, "单据", rename),
                        kKeptHeadWayForward);
}

std::string KeptHeadText(std::string_view code, const CellTitles& kept) {
  const bool size = !kept.size.empty();
  std::string what = "商品“" + std::string(code) + "”的颜色“" + kept.colour + "”";
  if (size) what += "尺码“" + kept.size + "”";
  return WithWayForward(
      KeptHistoryText(what, size ? "尺码" : "颜色", size ? kept.size : kept.colour, "单据", true),
      kKeptHeadWayForward);
}

KeyUse HeadLineNamed(const SharedContext& context, std::string_view code,
                     const std::function<bool(const CellTitles&)>& named) {
  const rt::ScopedSecret password = TablePassword(context);
  KeyRef item;
  item.code = std::string(code);
  for (const HolderPlace& place :
       HolderPlaces(context.key_holders, context.program_folder, KeyKind::kGoodsHead, item)) {
    if (!place.holder->line_cell) continue;
    rt::TableFile table;
    if (!OpenPlace(place, password.View(), table)) return {false, TableUnread(place.path)};
    const rt::TableFilter lines = WhereFilter(place);
    for (bool found = table.First() && table.Find(lines); found; found = table.Next() && table.Find(lines))
      if (named(place.holder->line_cell(table))) return {true, ReadResult::Loaded()};
    if (!table.AtEnd()) return {false, TableUnread(place.path)};
  }
  return {};
}

std::string NameTakenText(std::string_view words, std::string_view kept) {
  return kept.empty() ? std::string(words) : std::string(words) + "\n" + std::string(kept);
}

bool KeyNameTakenIn(const SharedContext& context, KeyKind kind, rt::TableFile& table, std::string_view name,
                    const KeyRef& key, std::string* why) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const HolderPlace& place : HolderPlaces(context.key_holders, context.program_folder, kind, key)) {
    const bool history = KeepsHistory(place);
    if (!place.holder->record && !history) continue;
    if (!history && SamePath(place.path, table.Path())) {
      if (NameTakenIn(table, place, name, key)) return true;
      continue;
    }
    // An addition meets the details a deleted key left in a unit's chart as history: a new key of
    // that name would take over the old one's ledgers. A chart that cannot be read takes it too.
    if (!key.name.empty() || !key.code.empty() || place.through.empty()) continue;
    rt::TableFile details;
    if (!OpenPlace(place, password.View(), details)) {
      if (why != nullptr)
        *why = UnreadText(TableUnread(place.path), "无法确认该名称未被占用；请先修复该文件");
      return true;
    }
    if (history ? details.Count(KeySelection(place, rt::WithoutEndBlanks(name))) != 0
                : NameTakenIn(details, place, name, key)) {
      // No record of the kind has the name (the callers look there first): the detail is what a
      // deleted key left.
      if (why != nullptr) *why = KeptNameText(place, kind, rt::WithoutEndBlanks(name));
      return true;
    }
  }
  if (!key.name.empty() || !key.code.empty()) return false;
  // No record has the name: history that still holds it is a deleted key's, which a new key of that
  // name would take over (a return matched to her sales).
  std::optional<std::string> reserved = ReservedNameRefusal(context, kind, name);
  if (!reserved) return false;
  if (why != nullptr) *why = std::move(*reserved);
  return true;
}

std::optional<std::string> ReservedNameRefusal(const SharedContext& context, KeyKind kind,
                                               std::string_view name, bool rename) {
  const rt::ScopedSecret password = TablePassword(context);
  for (const HolderPlace& place : HolderPlaces(context.key_holders, context.program_folder, kind, {})) {
    if (!place.holder->reserves_name) continue;
    rt::TableFile records;
    const int count = records.Open(place.path, password.View())
                          ? records.Count(KeySelection(place, rt::WithoutEndBlanks(name)))
                          : -1;
    if (count == 0) continue;
    return count < 0 ? UnreadText(TableUnread(place.path), "无法确认该名称未被占用；请先修复该文件")
                     : ReservedNameText(kind, rt::WithoutEndBlanks(name), rename);
  }
  return std::nullopt;
}

}  // namespace tarvin
