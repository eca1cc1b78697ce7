/*
 * Holds the single roster window and the display columns, and supplies the personnel file paths
 * and the table password to the functions that do the table work. The columns enter memory through
 * LoadRosterColumns or RebuildRoster, and SaveColumnVisibility edits what is there, so one of
 * those must have succeeded first. Each of the three replaces roster_columns_ only after its own
 * writing has succeeded. The password is fetched anew for each operation and held in a local
 * ScopedSecret, not in the module.
 */
#include "personnel/personnel_entry.h"

#include <algorithm>

#include "core/data_directory.h"
#include "core/read_result.h"
#include "core/text_grid.h"
#include "personnel/roster_rebuild.h"
#include "personnel/roster_window.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
#include "runtime/win/window.h"

namespace tarvin {

PersonnelModule::PersonnelModule(const SharedContext& context) : SubApplicationModule(context) {}

PersonnelModule::~PersonnelModule() = default;

void PersonnelModule::OpenPersonnelRecords() {
  ++calls_;
  if (ui_ == nullptr) return;
  if (RosterWindow* open = Roster()) {
    // One host serves one window: the open roster comes to the front.
    open->form.Show();
    rt::SetActiveWindow(open->Handle());
    return;
  }
  // A closed window may still be held here; it is destroyed before its successor is built, so two
  // never exist together.
  roster_.reset();
  auto roster = std::make_unique<RosterWindow>(*ui_, *this);
  // A window that fails to create is dropped, leaving the slot empty so that the next request
  // tries again.
  if (roster->Create()) roster_ = std::move(roster);
}

// Null also for a window object that is held but closed, so a filled roster_ alone does not mean
// an open roster.
RosterWindow* PersonnelModule::Roster() { return roster_ && roster_->IsOpen() ? roster_.get() : nullptr; }

void PersonnelModule::CloseRoster() { roster_.reset(); }

bool PersonnelModule::OpenPersonnelTable(std::string_view path, rt::TableFile& table,
                                         std::string* error) const {
  const rt::ScopedSecret password = TablePassword();
  if (table.Open(path, password.View())) return true;
  if (error != nullptr) *error = TableUnread(path).Reason();
  return false;
}

std::string PersonnelModule::PersonnelFile(std::string_view name) const {
  return rt::JoinPath(Context().personnel_folder, name);
}

std::string PersonnelModule::ScratchFile(std::string_view name) const {
  return rt::JoinPath(ProgramArea(area::kTemporary), name);
}

bool PersonnelModule::RebuildRoster(const RosterFieldScheme& scheme, std::string& error) {
  const rt::ScopedSecret password = TablePassword();
  std::string columns;
  if (!RebuildRosterTable(
          {RosterPath(), ScratchFile("lsrssjk.edb"), SettingsFile(), Context().program_folder}, scheme,
          password.View(), columns, error))
    return false;
  roster_columns_ = SplitText2D(columns, "&", "!", 0, 2);
  return true;
}

bool PersonnelModule::SaveDepartmentTree(const rt::TreeBox& tree,
                                         const std::vector<DepartmentRename>& renames,
                                         std::string& error) const {
  const rt::ScopedSecret password = TablePassword();
  return SaveDepartments({DepartmentsPath(), RosterPath(), ScratchFile("cmfl.dat"), ScratchFile("lssj.edb")},
                         password.View(), tree, renames, error);
}

bool PersonnelModule::LoadRosterColumns(std::string* error) {
  std::string columns = rt::ReadIniItem(SettingsFile(), kRosterSection, kColumnsKey);
  // The table is opened only when the key gives no text; otherwise the stored columns are used
  // without comparing them with the roster's fields.
  if (columns.empty()) {
    rt::TableFile roster;
    if (!OpenPersonnelTable(RosterPath(), roster, error)) return false;
    columns = DeriveColumnsText(roster.Fields());
    if (!rt::WriteIniItem(SettingsFile(), kRosterSection, kColumnsKey, columns)) {
      if (error != nullptr) *error = rt::IniLastError();
      return false;
    }
  }
  roster_columns_ = SplitText2D(columns, "&", "!", 0, 2);
  return true;
}

bool PersonnelModule::SaveColumnVisibility(const std::vector<bool>& shown, std::string* error) {
  std::vector<std::vector<std::string>> columns = roster_columns_;
  for (std::size_t n = 0; n < columns.size(); ++n) {
    // Pads a short row so that index 2, the visible flag, exists; the max keeps cells beyond the
    // third.
    columns[n].resize(std::max<std::size_t>(columns[n].size(), 3));
    // Columns past the end of `shown` are hidden: three columns with {true, false} get "1", "0",
    // "0".
    columns[n][2] = n < shown.size() && shown[n] ? "1" : "0";
  }
  if (!rt::WriteIniItem(SettingsFile(), kRosterSection, kColumnsKey, JoinText2D(columns, "&", "!"))) {
    if (error != nullptr) *error = rt::IniLastError();
    return false;
  }
  roster_columns_ = std::move(columns);
  return true;
}

}  // namespace tarvin
