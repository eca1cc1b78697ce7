#include "personnel/roster_rebuild.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/typed_figure.h"
#include "personnel/card_layout.h"
#include "personnel/employee_records.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_file.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {

namespace {

constexpr std::string_view kInjectedTableFault = "写入表文件失败";
constexpr std::string_view kInjectedSettingsFault = "写入设置文件失败";
constexpr std::string_view kNarrowRowWayForward = "请先修改该栏目的内容或加大栏目长度";

bool Passes(const RebuildProbe& probe, RosterRebuildStep step) { return !probe || probe(step); }

// "<folder>\hmc.edb" with `tag` before the extension: hmc_new.edb, hmc_old.edb.
std::string Beside(std::string_view roster, std::string_view tag) {
  std::string path(roster);
  const std::size_t dot = path.rfind('.');
  return path.insert(dot == std::string::npos ? path.size() : dot, tag);
}

// A name none of `taken` has, for a field on its way to its final name.
std::string FreeName(const std::set<std::string>& taken, std::string name) {
  while (taken.count(name) != 0) name += "#";
  return name;
}

// A field whose row turned from text to date or back: its values, read from the roster in record
// order and turned into the new type as the card writes them.
struct Converted {
  int position = 0;  // in the new table, from 1
  std::vector<rt::Value> values;
};

bool IsDate(const rt::FieldDesc& field) { return field.type == rt::FieldType::DateTime; }

// The values of `source` in the new field's type: a date shows as the card's date text (the empty
// date as nothing), a text is read as the card reads a typed date. A text that is no date would be
// lost; it is refused, naming the field and the text.
bool ConvertField(rt::TableFile& roster, const std::string& source, const rt::FieldDesc& to, Converted& out,
                  std::string& error) {
  for (bool more = roster.First(); more; more = roster.Next()) {
    if (!IsDate(to)) {
      out.values.emplace_back(CardDateText(roster.ReadDate(source)));
      continue;
    }
    const std::string text = roster.ReadText(source);
    if (text.find_first_not_of(' ') == std::string::npos) {
      out.values.emplace_back(rt::DateTime());
      continue;
    }
    const std::optional<rt::DateTime> date = ReadTypedDate(text);
    if (!date) {
      error = "栏目“" + source + "”中的“" + text + "”不是日期，不能改为日期型，请先修改该栏目的内容";
      return false;
    }
    out.values.emplace_back(date->DatePart());
  }
  if (out.values.size() != static_cast<std::size_t>(roster.RecordCount())) {
    error = TableUnread(roster.Path()).Reason();
    return false;
  }
  return true;
}

// Builds the scratch table with the roster's records under the new fields and checks the count.
bool BuildScratch(const RosterRebuildPaths& paths, const RosterFieldScheme& scheme, std::string_view password,
                  std::vector<rt::FieldDesc>& old_fields, std::string& error, const RebuildProbe& probe) {
  rt::TableFile roster;
  if (!roster.Open(paths.roster, password)) {
    error = TableUnread(paths.roster).Reason();
    return false;
  }
  old_fields = roster.Fields();
  const int count = roster.RecordCount();

  // Each field is made under the name its values have in hmc, so the append carries them by
  // name; a field without a source gets a name hmc lacks and starts blank (its own, when hmc has
  // no field of that name). Renames follow.
  std::set<std::string> old_names;
  for (const rt::FieldDesc& field : old_fields) old_names.insert(field.name);
  const std::vector<rt::FieldDesc> fields = RosterFields(scheme);
  const std::vector<std::string> sources = RosterFieldSources(scheme);
  std::vector<rt::FieldDesc> made = fields;
  std::set<std::string> taken = old_names;
  for (const rt::FieldDesc& field : fields) taken.insert(field.name);
  std::set<std::string> carried;
  std::vector<Converted> converted;
  for (std::size_t k = 0; k < made.size(); ++k) {
    const std::string& source = sources[k];
    const auto old = std::find_if(old_fields.begin(), old_fields.end(),
                                  [&source](const rt::FieldDesc& field) { return field.name == source; });
    if (!source.empty() && old != old_fields.end() && IsDate(*old) != IsDate(fields[k]) &&
        carried.insert(source).second) {
      // The engine's own conversion would turn such a text into the empty date, and the empty
      // date into a text of 1899.
      converted.push_back({static_cast<int>(k + 1), {}});
      if (!ConvertField(roster, source, fields[k], converted.back(), error)) return false;
      made[k].name = FreeName(taken, "#" + std::to_string(k + 1));
      taken.insert(made[k].name);
    } else if (!source.empty() && old_names.count(source) != 0 && carried.insert(source).second) {
      made[k].name = source;
    } else if (old_names.count(fields[k].name) == 0) {
      made[k].name = fields[k].name;  // a new name: made as it is, no rename needed
    } else {
      made[k].name = FreeName(taken, "#" + std::to_string(k + 1));
      taken.insert(made[k].name);
    }
  }

  // A text row narrower than a value it is to hold: refused by name here, as the engine would
  // refuse it under the field's passing name.
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (fields[k].type != rt::FieldType::Text || sources[k].empty() || old_names.count(sources[k]) == 0)
      continue;
    const auto turned = std::find_if(converted.begin(), converted.end(), [k](const Converted& c) {
      return c.position == static_cast<int>(k + 1);
    });
    std::size_t record = 0;
    for (bool more = roster.First(); more; more = roster.Next(), ++record) {
      const std::string text =
          turned != converted.end() ? turned->values[record].ToText() : roster.ReadText(sources[k]);
      if (text.size() <= static_cast<std::size_t>(fields[k].length)) continue;
      const std::string length = std::to_string(fields[k].length);
      error = WithWayForward("栏目“" + fields[k].name + "”中的“" + text + "”长于" + length +
                                 "个字节，不能把栏目长度改为" + length,
                             kNarrowRowWayForward);
      return false;
    }
  }
  roster.Close();

  rt::CreateFolder(rt::FolderPart(paths.scratch));
  rt::TableFile scratch;
  if (!Passes(probe, RosterRebuildStep::kCreate)) {
    error = FileUnwritten(paths.scratch, kInjectedTableFault);
    return false;
  }
  if (!rt::CreateTable(paths.scratch, made) || !scratch.Open(paths.scratch, "") ||
      (!password.empty() && !scratch.ChangePassword(password))) {
    error = TableUnwritten(paths.scratch);
    return false;
  }
  if (!Passes(probe, RosterRebuildStep::kAppend)) {
    error = FileUnwritten(paths.scratch, kInjectedTableFault);
    return false;
  }
  if (!scratch.AppendFrom(paths.roster, password)) {
    error = TableUnwritten(paths.scratch);
    return false;
  }
  if (!converted.empty()) {
    // The append keeps the roster's record order, so record n takes the n-th converted value.
    bool written = scratch.Begin();
    for (int n = 1; written && n <= count; ++n) {
      std::vector<rt::FieldValue> values;
      for (const Converted& field : converted)
        values.emplace_back(field.position, field.values[static_cast<std::size_t>(n - 1)]);
      written = scratch.Goto(n) && scratch.Write(values);
    }
    if (!written || !scratch.Commit()) {
      error = TableUnwritten(paths.scratch);
      scratch.Rollback();
      return false;
    }
  }
  // Two rounds, so names that trade places never meet.
  std::set<std::string> names = taken;
  for (const rt::FieldDesc& field : made) names.insert(field.name);
  std::vector<std::string> passing(made.size());
  for (std::size_t k = 0; k < made.size(); ++k) {
    if (made[k].name == fields[k].name) continue;
    passing[k] = FreeName(names, "~" + std::to_string(k + 1));
    names.insert(passing[k]);
    if (!scratch.RenameField(static_cast<int>(k + 1), passing[k])) {
      error = TableUnwritten(paths.scratch);
      return false;
    }
  }
  for (std::size_t k = 0; k < made.size(); ++k) {
    if (!passing[k].empty() && !scratch.RenameField(static_cast<int>(k + 1), fields[k].name)) {
      error = TableUnwritten(paths.scratch);
      return false;
    }
  }
  if (!Passes(probe, RosterRebuildStep::kCount) || scratch.RecordCount() != count) {
    error = "重建的表格与原表记录数不符";
    return false;
  }
  scratch.Close();
  return true;
}

// The card pair follows the rebuild in the same change: a label of a renamed field takes its new
// name and one of a dropped field goes (FollowRosterFields), so no card cell offers a field the
// roster no longer has and a typed text is never dropped under it. A pair the labels leave as they
// are is not rewritten; a card that exists and does not load stops the rebuild with its reason.
bool FollowCards(rt::TableChange& change, const RosterRebuildPaths& paths,
                 const std::vector<rt::FieldDesc>& old_fields, const RosterFieldScheme& scheme,
                 std::string& error) {
  const std::string folder = rt::FolderPart(paths.roster);
  const std::string card_path = rt::JoinPath(folder, kCardFile);
  const std::string reference_path = rt::JoinPath(folder, kReferenceCardFile);
  if (!rt::FileExists(card_path)) return true;
  const ScratchCards grids;
  for (const auto& [grid, path] :
       {std::pair{grids.card, card_path}, std::pair{grids.reference, reference_path}}) {
    if (!rt::GridLoadFile(grid, path)) {
      error = UnreadText(FileUnread(path, rt::GridFileLastError()), "栏目没有修改");
      return false;
    }
  }
  if (!FollowRosterFields(grids.card, grids.reference, old_fields, RosterFields(scheme),
                          RosterFieldSources(scheme)))
    return true;
  for (const auto& [grid, path] :
       {std::pair{grids.card, card_path}, std::pair{grids.reference, reference_path}}) {
    const std::string staged = Beside(path, "_new");
    if ((rt::FileExists(staged) && !change.SetAside(staged)) ||
        !change.Build({staged}, [&] { return rt::GridSaveFile(grid, staged); }) || !change.SetAside(path) ||
        !change.MovePath(staged, path)) {
      // The change's own steps name the file; a card that was not saved is named here.
      error =
          rt::TableLastError().empty() ? FileUnwritten(path, rt::GridFileLastError()) : rt::TableLastError();
      return false;
    }
  }
  return true;
}

}  // namespace

bool RebuildRosterTable(const RosterRebuildPaths& paths, const RosterFieldScheme& scheme,
                        std::string_view password, std::string& columns, std::string& error,
                        const RebuildProbe& probe) {
  error = CheckRosterScheme(scheme);
  if (!error.empty()) return false;
  std::vector<rt::FieldDesc> old_fields;
  if (!BuildScratch(paths, scheme, password, old_fields, error, probe)) return false;

  // The new roster and the settings that describe it take their places in one journaled change.
  const std::string staged = Beside(paths.roster, "_new");
  const std::string staged_settings = Beside(paths.settings, "_new");
  const std::string new_columns = RosterColumnsText(scheme);
  rt::TableChange change;
  const auto fail = [&](std::string why) {
    error = std::move(why);
    if (change.IsOpen()) change.Rollback();
    return false;
  };
  if (!change.Open({}, paths.program)) return fail(rt::TableLastError());
  // What an older rebuild left under the staging names goes aside with the change.
  if ((rt::FileExists(staged) && !change.SetTableAside(staged, password)) ||
      (rt::FileExists(staged_settings) && !change.SetAside(staged_settings)))
    return fail(rt::TableLastError());
  // The roster that does not take its new self is named with the engine's reason.
  const auto roster_unwritten = [&](bool injected_step) {
    return fail(
        FileUnwritten(paths.roster, injected_step ? std::string(kInjectedTableFault) : rt::TableLastError()));
  };
  const bool stage_injected = !Passes(probe, RosterRebuildStep::kStage);
  if (stage_injected || !change.Build({staged, rt::MemoCompanionPath(staged)},
                                      [&] { return rt::CopyTableFiles(paths.scratch, staged); }))
    return roster_unwritten(stage_injected);
  const bool aside_injected = !Passes(probe, RosterRebuildStep::kSwapTable);
  if (aside_injected || !change.SetTableAside(paths.roster, password))
    return roster_unwritten(aside_injected);
  const bool move_injected = !Passes(probe, RosterRebuildStep::kSwapMemo);
  if (move_injected || !change.MoveTable(staged, paths.roster, password))
    return roster_unwritten(move_injected);

  // The three keys are written into a copy of the settings file, which replaces it: all of them or,
  // with the table put back, none.
  const std::string section(kRosterSection);
  const bool injected =
      !Passes(probe, RosterRebuildStep::kSchemeKeys) || !Passes(probe, RosterRebuildStep::kColumns);
  std::string settings_error;
  const auto write_keys = [&] {
    if (rt::FileExists(paths.settings) && !rt::CopyFileReplace(paths.settings, staged_settings)) {
      settings_error = rt::FileLastError();
      return false;
    }
    if (rt::WriteIniItems(staged_settings,
                          {{section, std::string(kTableFieldsKey), TableFieldsText(scheme)},
                           {section, std::string(kClauseFieldsKey), ClauseFieldsText(scheme)},
                           {section, std::string(kColumnsKey), new_columns}}))
      return true;
    settings_error = rt::IniLastError();
    return false;
  };
  if (injected || !change.Build({staged_settings}, write_keys))
    return fail(injected ? FileUnwritten(paths.settings, kInjectedSettingsFault) : settings_error);
  if ((rt::FileExists(paths.settings) && !change.SetAside(paths.settings)) ||
      !change.MovePath(staged_settings, paths.settings))
    return fail(rt::TableLastError());
  if (!FollowCards(change, paths, old_fields, scheme, error)) return fail(error);
  if (!change.Commit()) return fail(rt::TableLastError());
  columns = new_columns;
  return true;
}

}  // namespace tarvin
