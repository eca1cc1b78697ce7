/*
 * Turns the registry's declarations of where keys are stored into table paths, row selections and
 * the texts that refuse a delete. HolderPlaces expands the holders of a kind into one place for
 * each file that exists, ScopeToUnit then hangs row tests on those places, and KeySelection joins
 * the tests with the name match; a selection built before ScopeToUnit goes by the name alone.
 * WhatHoldsKey and WayForwardAt then judge the record such a selection has brought under a table's
 * cursor. Places, and some of the selections, point at the registry's own KeyHolder entries, so
 * the registry has to outlive them.
 */
#include "core/key_holders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "core/data_directory.h"
#include "core/settings_file.h"
#include "core/shared_context.h"
#include "core/year_letters.h"
#include "runtime/files/files.h"
#include "runtime/text/field_declaration.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Marks that a declaration carries in place of a key's parts. As a `where` value, {A} and {C}
// count only when they are the whole value; in table names, figure fields and ways forward the
// first occurrence of a mark is replaced.
constexpr std::string_view kAccountMark = "{A}";
constexpr std::string_view kCodeMark = "{C}";
constexpr std::string_view kNameMark = "{N}";
constexpr std::string_view kWindowMark = "{W}";

// One to nine digits with no leading zero: "12" is a unit's folder, "012", "0" and "12a" are not.
bool IsUnitFolderName(std::string_view name) {
  if (name.empty() || name.size() > 9 || name[0] == '0') return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The books of every accounting unit: hsk itself (the one unit of the shop modes) and hsk\<code>.
std::vector<std::string> UnitFolders(std::string_view program_folder) {
  const std::string books = AreaFolder(program_folder, area::kAccounting);
  std::vector<std::string> folders = {books};
  for (const std::string& name : rt::ListFolders(books))
    if (IsUnitFolderName(name)) folders.push_back(rt::JoinPath(books, name));
  return folders;
}

// Compared in the form rt::ToOsPath gives, so two spellings it maps to one path count as one
// folder.
bool SameFolder(std::string_view a, std::string_view b) { return rt::ToOsPath(a) == rt::ToOsPath(b); }

// `unit` limits a unit scope to that unit's books; `account` fills a table named after it, which
// no key without an account has.
std::vector<std::string> ScopePaths(std::string_view program_folder, const KeyHolder& holder,
                                    std::string_view unit = {}, std::string_view account = {}) {
  std::vector<std::string> paths;
  // Takes a path only when a file stands there. A unit without the table therefore adds no place,
  // and callers can open what they get without testing for it first.
  const auto take = [&paths](std::string path) {
    if (rt::FileExists(path) && !rt::IsDirectoryPath(path)) paths.push_back(std::move(path));
  };
  std::string table = holder.table;
  if (const std::size_t at = table.find(kAccountMark); at != std::string::npos) {
    // With no account there is no file name to build, so the holder has no paths; this is no
    // error.
    if (account.empty()) return paths;
    table.replace(at, kAccountMark.size(), account);
  }
  switch (holder.scope) {
    case HolderScope::kProgram:
      take(rt::JoinPath(program_folder, table + ".edb"));
      break;
    case HolderScope::kEveryUnit:
      // An empty `unit` takes the books of every unit, any other only the folder that is the same
      // one.
      for (const std::string& folder : UnitFolders(program_folder))
        if (unit.empty() || SameFolder(folder, unit)) take(rt::JoinPath(folder, table + ".edb"));
      break;
    case HolderScope::kEveryYear: {
      // The years present are not known beforehand, so the folder is listed and each file name,
      // reduced by YearTableBase, is compared with the table's own. The declared table may carry a
      // folder part, which is split off for the listing.
      const std::string folder = rt::JoinPath(program_folder, rt::FolderPart(holder.table));
      const std::string base = rt::FileNamePart(holder.table) + ".edb";
      for (const std::string& name : rt::ListFiles(folder))
        if (YearTableBase(name) == base) take(rt::JoinPath(folder, name));
      break;
    }
  }
  return paths;
}

// A value that is not exactly one of the two marks is taken literally.
std::string WhereValue(const std::string& value, const KeyRef& key) {
  if (value == kCodeMark) return key.code;
  return value == kAccountMark ? key.account : value;
}

// The first of the holder's figures that the record at the cursor holds the key with.
const HeldFigure* FigureHolding(const HolderPlace& place, const rt::TableFile& row) {
  for (const HeldFigure& figure : place.holder->figures) {
    // A figure marked `kept_by_owner` counts only at a place reached through an owner whose
    // `detail_figures` lists the same field. At a place reached directly there is no owner, and
    // the figure is passed over.
    if (figure.kept_by_owner &&
        (place.owner == nullptr ||
         std::find(place.owner->detail_figures.begin(), place.owner->detail_figures.end(), figure.field) ==
             place.owner->detail_figures.end()))
      continue;
    // The tolerance lets the rounding remains of sums pass as 0: 0.00000001 does not hold the key,
    // while 0.01 and -40 do.
    if (std::abs(row.ReadNumber(KeyField(figure.field, place.key))) > 1e-7) return &figure;
  }
  return nullptr;
}

// Whole items are compared, byte for byte: with "," as separator, "A1" is found in "A1,B2" but not
// in "A10,B2".
bool ItemsHold(std::string_view text, std::string_view separator, std::string_view name) {
  for (const std::string& item : rt::Split(text, separator))
    if (item == name) return true;
  return false;
}

}  // namespace

// Uses the holder's renaming walk as a reader: the callback notes whether an item equals the name
// and gives back no new name, and the text the walk returns is dropped. `holder.names` must be
// set, since calling an empty std::function throws.
bool TextNamesKey(const KeyHolder& holder, const rt::TableFile& row, std::string_view name) {
  bool named = false;
  holder.names(row, row.ReadText(holder.field), [&named, name](std::string_view item) {
    named = named || item == name;
    return std::optional<std::string>();
  });
  return named;
}

// Builds a `names` walk for a field whose whole text is a name in some rows only. In the other
// rows `rename` is not called, so TextNamesKey finds no name there and a rename leaves the text as
// it was.
std::function<std::string(const rt::TableFile& row, std::string_view text, const KeyNameMap& rename)>
WholeNameWhere(std::function<bool(const rt::TableFile& row)> holds) {
  return
      [holds = std::move(holds)](const rt::TableFile& row, std::string_view text, const KeyNameMap& rename) {
        if (!holds(row)) return std::string(text);
        return rename(text).value_or(std::string(text));
      };
}

// Without a default case a compiler can warn when a kind is added and gets no label; a value
// outside the enumeration yields an empty label.
std::string_view KeyKindLabel(KeyKind kind) {
  switch (kind) {
    case KeyKind::kCustomer:
      return "客户";
    case KeyKind::kSupplier:
      return "供应商";
    case KeyKind::kOtherReceivable:
      return "其他应收款";
    case KeyKind::kWarehouse:
      return "仓库";
    case KeyKind::kDetailAccount:
      return "明细科目";
    case KeyKind::kOperator:
      return "操作员";
    case KeyKind::kDocumentNumber:
      return "单据";
    case KeyKind::kGoodsCode:
      return "商品";
    case KeyKind::kEmployee:
      return "职工";
    case KeyKind::kGoodsHead:
      return "商品参数";
    case KeyKind::kCustomerNumber:
      return "客户编号";
    case KeyKind::kSupplierNumber:
      return "供应商编号";
    case KeyKind::kEmployeeNumber:
      return "职工编号";
  }
  return {};
}

bool SameKeyName(std::string_view a, std::string_view b) {
  return rt::WithoutEndBlanks(a) == rt::WithoutEndBlanks(b);
}

// Declaration order is kept and matters: HoldersOf returns holders in it, and lookups such as
// DetailOwnerOf, SampleOf and WayForwardFor take the first match.
void KeyHolderRegistry::Declare(KeyHolder holder) { holders_.push_back(std::move(holder)); }
void KeyHolderRegistry::DeclareSettings(SettingsKeyHolder holder) { settings_.push_back(std::move(holder)); }

std::string SettingsHolderPath(std::string_view program_folder, const SettingsKeyHolder& holder) {
  return rt::JoinPath(program_folder, holder.file);
}

std::string SettingsHolderValue(const SharedContext& context, const SettingsKeyHolder& holder) {
  // Needs a name of its own: the view handed to ReadIniValue has to stay valid during the read,
  // and the secret is let go when the function returns.
  const rt::ScopedSecret password = SettingsPassword(context);
  return ReadIniValue(SettingsHolderPath(context.program_folder, holder),
                      holder.enciphered ? password.View() : std::string_view(), holder.section, holder.key,
                      holder.fallback);
}

// A setting holds either a code or a name. An empty code or name matches nothing, otherwise a
// blank setting would seem to hold a key that lacks that part. Only the setting's value is trimmed
// for a code, so the key's code is expected without blanks.
bool SettingsHolderNames(const SettingsKeyHolder& holder, std::string_view value, const KeyRef& key) {
  if (holder.holds_code) return !key.code.empty() && rt::Trim(value) == key.code;
  return !key.name.empty() && SameKeyName(value, key.name);
}

// The message prints the name even when the setting holds the code, so the key must carry its name
// by then.
std::string SettingsHeldMessage(const SettingsKeyHolder& holder, const KeyRef& key) {
  return WithWayForward(
      std::string(KeyKindLabel(holder.kind)) + "“" + key.name + "”" + holder.phrase + "，不能删除",
      holder.way_forward);
}
void KeyHolderRegistry::DeclarePath(KeyPath path) { paths_.push_back(std::move(path)); }
void KeyHolderRegistry::DeclareSample(KeySample sample) { samples_.push_back(std::move(sample)); }
void KeyHolderRegistry::DeclareWayForward(WayForward way) { ways_.push_back(std::move(way)); }
void KeyHolderRegistry::DeclareRecordWayForward(RecordWayForward way) {
  record_ways_.push_back(std::move(way));
}
void KeyHolderRegistry::DeclareHolderSeed(HolderSeed seed) { seeds_.push_back(std::move(seed)); }

const HolderSeed* KeyHolderRegistry::HolderSeedFor(std::string_view table) const {
  for (const HolderSeed& seed : seeds_)
    if (seed.table == table) return &seed;
  return nullptr;
}

const WayForward* KeyHolderRegistry::WayForwardFor(std::string_view text) const {
  for (const WayForward& way : ways_)
    if (way.text == text) return &way;
  return nullptr;
}

const RecordWayForward* KeyHolderRegistry::RecordWayForwardFor(std::string_view text) const {
  for (const RecordWayForward& way : record_ways_)
    if (way.text == text) return &way;
  return nullptr;
}

std::vector<const KeyHolder*> KeyHolderRegistry::HoldersOf(KeyKind kind) const {
  std::vector<const KeyHolder*> holders;
  for (const KeyHolder& holder : holders_)
    if (holder.kind == kind) holders.push_back(&holder);
  return holders;
}

// A kind counts as declared once one of its holders is its record. If a holder also leads to
// detail accounts, those must be declared too, because HolderPlaces finds the books through the
// kDetailAccount holders and would otherwise return no places for them, with no sign of it. A
// kDetailAccount holder must not set `detail_of` itself, or this call would not end.
bool KeyHolderRegistry::Declares(KeyKind kind) const {
  bool record = false, details = false;
  for (const KeyHolder& holder : holders_) {
    if (holder.kind != kind) continue;
    record = record || holder.record;
    details = details || !holder.detail_of.empty();
  }
  return record && (!details || Declares(KeyKind::kDetailAccount));
}

// Holders without a `detail_of` are skipped first, so an empty account finds no owner instead of
// the first plain holder.
const KeyHolder* DetailOwnerOf(const KeyHolderRegistry& registry, std::string_view account) {
  for (const KeyHolder& holder : registry.Holders())
    if (!holder.detail_of.empty() && holder.detail_of == account) return &holder;
  return nullptr;
}

// No value means the change may go on; a text is the refusal to show.
std::optional<std::string> UndeclaredKindRefusal(const KeyHolderRegistry& registry, KeyKind kind,
                                                 std::string_view name) {
  if (registry.Declares(kind)) return std::nullopt;
  const std::string label(KeyKindLabel(kind));
  return "本程序没有登记哪些表保存" + label + "，为保护账目，不能修改或删除" + label + "“" +
         std::string(name) + "”；请关闭本程序，重新启动后再试";
}

const KeySample* KeyHolderRegistry::SampleOf(KeyKind kind) const {
  for (const KeySample& sample : samples_)
    if (sample.kind == kind) return &sample;
  return nullptr;
}

std::vector<const KeySample*> KeyHolderRegistry::SamplesOf(KeyKind kind) const {
  std::vector<const KeySample*> samples;
  for (const KeySample& sample : samples_)
    if (sample.kind == kind) samples.push_back(&sample);
  return samples;
}

std::vector<HolderPlace> HolderPlaces(const KeyHolderRegistry& registry, std::string_view program_folder,
                                      KeyKind kind, const KeyRef& key) {
  std::vector<HolderPlace> places;
  // A holder without `of_account` serves every account, one with it only that account.
  const auto holds_account = [](const KeyHolder& holder, std::string_view account) {
    return holder.of_account.empty() || holder.of_account == account;
  };
  for (const KeyHolder* holder : registry.HoldersOf(kind)) {
    // A holder without `detail_of` stores the key itself, so its files are places as they stand,
    // with `through` empty and no owner.
    if (holder->detail_of.empty()) {
      if (!holds_account(*holder, key.account)) continue;
      for (std::string& path : ScopePaths(program_folder, *holder, key.unit, key.account))
        places.push_back({holder, std::move(path), key, {}});
      continue;
    }
    // The key is a detail of a first-level account here. For customer 王芳 and a holder whose
    // `detail_of` is 应收账款, the key is copied with that account, and the files of each detail
    // account holder serving it become places. They keep the account in `through` and the
    // declaring holder as owner, which later decides the figures and the window named.
    KeyRef detail = key;
    detail.account = holder->detail_of;
    for (const KeyHolder* books : registry.HoldersOf(KeyKind::kDetailAccount))
      if (holds_account(*books, detail.account))
        for (std::string& path : ScopePaths(program_folder, *books, key.unit, detail.account))
          places.push_back({books, std::move(path), detail, holder->detail_of, holder});
  }
  return places;
}

// Adds the row tests to the places themselves. When a table cannot be read it returns at once,
// leaving some places without their tests, so the caller must not go on with them after a failure.
ReadResult ScopeToUnit(std::vector<HolderPlace>& places, std::string_view program_folder,
                       std::string_view password) {
  // Each holder's kind read once, whatever the number of its places.
  std::map<const KeyHolder*, std::shared_ptr<const std::set<std::string>>> kinds;
  for (HolderPlace& place : places) {
    const KeyHolder& h = *place.holder;
    if (!h.kind_records) continue;
    std::shared_ptr<const std::set<std::string>>& records = kinds[&h];
    // A null pointer means not read yet. A set read and found empty is still a set, so it is not
    // read a second time.
    if (!records) {
      std::set<std::string> read;
      if (ReadResult result = h.kind_records(program_folder, password, read); !result) return result;
      records = std::make_shared<const std::set<std::string>>(std::move(read));
    }
    // A row passes when its text is not one `told_elsewhere` speaks for, or when the records read
    // list it. The test shares the set, so it stays usable after the map here is gone.
    place.of_kind = [field = h.kind_field, told = h.told_elsewhere, records](const rt::TableFile& row) {
      const std::string text = row.ReadText(field);
      return !told(text) || records->contains(text);
    };
  }
  for (HolderPlace& place : places) {
    const KeyHolder& h = *place.holder;
    // A key without a unit is meant for every unit's books, so no row is shut out.
    if (!h.unit_records || place.key.unit.empty()) continue;
    std::set<std::string> own, others;
    for (const std::string& folder : UnitFolders(program_folder)) {
      std::vector<std::string> named;
      if (ReadResult result = h.unit_records(folder, password, named); !result) return result;
      (SameFolder(folder, place.key.unit) ? own : others).insert(named.begin(), named.end());
    }
    place.in_unit = [field = h.unit_field, own = std::move(own),
                     others = std::move(others)](const rt::TableFile& row) {
      const std::string id = row.ReadText(field);
      // Only an id that other units alone name is shut out. An id in both sets passes, and so does
      // one that no unit names, so such a record is still reached and can still hold the key.
      return own.contains(id) || !others.contains(id);
    };
  }
  return ReadResult::Loaded();
}

// A detail account changed as a key in its own right has an empty `through` and so never counts as
// history here.
bool KeepsHistory(const HolderPlace& place) {
  return !place.through.empty() && place.holder->settled_balance != nullptr;
}

// Fills the key into a field name that depends on it: "q{C}" becomes "q101" for code 101.
std::string KeyField(std::string_view field, const KeyRef& key) {
  std::string text(field);
  if (const std::size_t at = text.find(kCodeMark); at != std::string::npos)
    text.replace(at, kCodeMark.size(), key.code);
  if (const std::size_t at = text.find(kNameMark); at != std::string::npos)
    text.replace(at, kNameMark.size(), key.name);
  return text;
}

rt::TableFilter WhereFilter(const HolderPlace& place) {
  rt::TableFilter filter;
  for (const auto& [field, value] : place.holder->where) filter.Equals(field, WhereValue(value, place.key));
  return filter;
}

namespace {

rt::Selection NameSelection(const HolderPlace& place, std::string_view name) {
  const KeyHolder& h = *place.holder;
  rt::TableFilter filter = WhereFilter(place);
  // With no name field, the `where` conditions alone identify the key's rows.
  if (h.field.empty()) return rt::Selection(filter);
  if (h.separator.empty() && !h.names) {
    // A field holding one bare name can be matched by the filter, with no row test.
    filter.Equals(h.field, std::string(name));
    return rt::Selection(filter);
  }
  // A composed text: the bytes narrow it, the items decide.
  filter.Contains(h.field, std::string(name));
  if (h.names) {
    // The holder is captured by reference here, unlike the separator case below, which copies what
    // it needs; this selection must not outlive the registry.
    return rt::Selection(filter, [&h, name = std::string(name)](const rt::TableFile& row) {
      return TextNamesKey(h, row, name);
    });
  }
  return rt::Selection(
      filter, [field = h.field, separator = h.separator, name = std::string(name)](const rt::TableFile& row) {
        return ItemsHold(row.ReadText(field), separator, name);
      });
}

}  // namespace

// Selects the rows a rename of heads would really change: the holder's `heads` is run on the text
// and the result compared with it, so rows that would come out the same are not visited.
rt::Selection HeadSelection(const HolderPlace& place, const CellNameMap& rename) {
  const KeyHolder& h = *place.holder;
  rt::TableFilter filter = WhereFilter(place);
  // Without `where` conditions nothing ties a row to the goods item, so the code must at least
  // occur in the text.
  if (h.where.empty()) filter.Contains(h.field, place.key.code);
  return rt::Selection(filter, [&h, code = place.key.code, rename](const rt::TableFile& row) {
    const std::string text = row.ReadText(h.field);
    return h.heads(row, text, code, rename) != text;
  });
}

// `name` may differ from the key's own, to look for a new name at the same place; the `where`
// conditions still use the place's key.
rt::Selection KeySelection(const HolderPlace& place, std::string_view name) {
  rt::Selection selection = NameSelection(place, name);
  if (!place.in_unit && !place.of_kind) return selection;
  return rt::Selection(selection.filter(), [named = selection.condition(), in_unit = place.in_unit,
                                            of_kind = place.of_kind](const rt::TableFile& row) {
    // A test that is not set lets the row pass. An unset `named` means the filter already decides
    // the name.
    return (!named || named(row)) && (!in_unit || in_unit(row)) && (!of_kind || of_kind(row));
  });
}

// Adds to `texts` without clearing it, so several calls can gather into one set. After a failed
// read the set holds what the earlier files gave and must not be taken as complete.
ReadResult FieldTextsOf(std::string_view program_folder, std::string_view password, HolderScope scope,
                        const std::string& table, std::string_view field,
                        const std::function<bool(const rt::TableFile& row)>& picks,
                        std::set<std::string>& texts) {
  // A holder made up on the spot, so that ScopePaths can find the files; with no such file the
  // result is Loaded and nothing is added.
  KeyHolder holder;
  holder.scope = scope;
  holder.table = table;
  for (const std::string& path : ScopePaths(program_folder, holder)) {
    rt::TableFile records;
    if (!records.Open(path, password)) return TableUnread(path);
    for (bool more = records.First(); more; more = records.Next())
      if (!picks || picks(records)) texts.insert(records.ReadText(field));
  }
  return ReadResult::Loaded();
}

// Expects the cursor on a record already found to be the key's and does not check the name again.
// Figures are asked before the `holds` test, so a figure's own phrase wins over the holder's
// general one. No value means the record does not keep the key.
std::optional<std::string> WhatHoldsKey(const HolderPlace& place, const rt::TableFile& row) {
  const KeyHolder& h = *place.holder;
  const auto phrase = [&h, &row] { return h.phrase_of ? h.phrase_of(row) : h.phrase; };
  if (h.any_row_holds) return phrase();
  if (const HeldFigure* figure = FigureHolding(place, row))
    return figure->phrase.empty() ? phrase() : figure->phrase;
  if (h.holds && h.holds(row, place.key)) return phrase();
  return std::nullopt;
}

std::string WayForwardAt(const HolderPlace& place, const rt::TableFile& row) {
  const KeyHolder& h = *place.holder;
  std::string way = h.way_forward_of ? h.way_forward_of(row) : h.way_forward;
  // The figure that holds the key knows best what to settle, so its advice, when it has any,
  // replaces the holder's.
  if (const HeldFigure* figure = FigureHolding(place, row); figure && !figure->way_forward.empty())
    way = figure->way_forward;
  // At a place reached through a detail, {W} names the window of the key's owner, not that of the
  // books' holder.
  const std::string window = place.owner != nullptr ? place.owner->owner_window : h.owner_window;
  if (const std::size_t at = way.find(kWindowMark); at != std::string::npos)
    way.replace(at, kWindowMark.size(), window);
  return way;
}

std::vector<std::string> KeyRecordTexts(const HolderPlace& place, std::string_view password,
                                        std::string_view field,
                                        const std::function<bool(const rt::TableFile& row)>& picks) {
  std::vector<std::string> texts;
  rt::TableFile table;
  // A table that will not open gives an empty list, the same as one without a match; a caller that
  // must tell the two apart has to check the table itself.
  if (!table.Open(place.path, password)) return texts;
  const rt::Selection selection = KeySelection(place, place.key.name);
  // The search goes on from the cursor, so Next has to step past each match before Find is asked
  // again, or the same record would come back.
  for (bool found = table.First() && table.Find(selection); found;
       found = table.Next() && table.Find(selection))
    if (!picks || picks(table)) texts.push_back(table.ReadText(field));
  return texts;
}

std::string WithWayForward(std::string refusal, std::string_view way) {
  if (!way.empty()) refusal += "\n" + std::string(way);
  return refusal;
}

// Writes a record that holds the key as the declaration describes it; a holder with a `seed` of
// its own does this itself. The `where` values go in as well, since KeySelection would not find
// the record without them.
bool SeedKeyRecord(rt::TableFile& table, const HolderPlace& place, bool with_figure) {
  const KeyHolder& h = *place.holder;
  if (h.seed) return h.seed(table, place.key, with_figure);
  std::vector<rt::FieldValue> values;
  for (const auto& [field, value] : h.where)
    values.emplace_back(rt::FieldRef(field), WhereValue(value, place.key));
  if (!h.field.empty()) values.emplace_back(rt::FieldRef(h.field), place.key.name);
  if (!h.code_field.empty()) values.emplace_back(rt::FieldRef(h.code_field), place.key.code);
  // A field reference keeps a view of its name: the figures' names live here while they are written.
  std::vector<std::string> figures;
  // The names are all gathered before the first reference is taken: a push_back that grows the
  // vector moves its strings, and views taken earlier would point at the old storage.
  if (with_figure)
    for (const HeldFigure& figure : h.figures) figures.push_back(KeyField(figure.field, place.key));
  // 1.0 is well above the tolerance in FigureHolding, so the figure counts as not 0.
  for (const std::string& figure : figures) values.emplace_back(rt::FieldRef(figure), 1.0);
  return table.AppendBlank() && table.Write(values);
}

bool NameTakenIn(rt::TableFile& table, const HolderPlace& place, std::string_view name, const KeyRef& key) {
  const KeyHolder& h = *place.holder;
  const std::string wanted = rt::WithoutEndBlanks(name);
  // A name of blanks alone takes nothing; emptiness is left to the caller to judge.
  if (h.field.empty() || wanted.empty()) return false;
  rt::TableFilter filter = WhereFilter(place);
  // The trimmed name only narrows the rows: "王芳" also brings up "王芳芳", which the comparison below
  // turns away.
  filter.Contains(h.field, wanted);
  const auto takes = [&](const rt::TableFile& row) {
    const auto same = [&](std::string_view stored) {
      if (!SameKeyName(stored, wanted)) return false;
      // The key's own record keeps its name: found by its code, or by the name it is stored under.
      if (!h.code_field.empty() && !key.code.empty()) return row.ReadText(h.code_field) != key.code;
      // The stored text is compared exactly here: renaming "王芳" passes over its own record, but
      // one stored as "王芳 " is another record and takes the name. With an empty key, as for an
      // addition, each match counts.
      return key.name.empty() || stored != key.name;
    };
    const std::string text = row.ReadText(h.field);
    if (h.separator.empty()) return same(text);
    // In a composed text one item with the name is enough.
    const std::vector<std::string> items = rt::Split(text, h.separator);
    return std::any_of(items.begin(), items.end(), same);
  };
  return table.Count(rt::Selection(filter, takes)) > 0;
}

}  // namespace tarvin
