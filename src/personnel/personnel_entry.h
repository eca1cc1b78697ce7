#pragma once
// Entry of the personnel records sub-application.
#include <string>
#include <string_view>
#include <vector>

#include "core/sub_application_module.h"
#include "dialogs/print_settings.h"
#include "personnel/departments.h"
#include "personnel/personnel_openers.h"
#include "personnel/roster_scheme.h"
#include "runtime/table/table.h"

namespace tarvin {

class PersonnelModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Opens the roster window "花名册" not modally, with no owner, once it exists. Its tables open
  // with the table password made at that moment.
  void OpenPersonnelRecords() { ++calls_; }
  // How often the window was asked for.
  int Calls() const { return calls_; }
  // The setting windows the roster opens; each window's library part fills its slot.
  PersonnelOpeners& Openers() { return openers_; }
  // The roster's print-settings window.
  dialogs::PrintSettings& PrintSettingsWindow() { return print_settings_; }

  // Opens a personnel table with the table password, deciphered for this open only. False, with
  // the engine's error text (never the password) in `error`, when it does not open; callers stop.
  bool OpenPersonnelTable(std::string_view path, rt::TableFile& table, std::string* error = nullptr) const;

  // <personnel folder>\<name>, and <program folder>\lsk\<name>.
  std::string PersonnelFile(std::string_view name) const;
  std::string ScratchFile(std::string_view name) const;
  std::string RosterPath() const { return PersonnelFile("hmc.edb"); }
  std::string DepartmentsPath() const { return PersonnelFile("rsbm.edb"); }
  std::string OptionsPath() const { return PersonnelFile("rssz.edb"); }
  // zovo.ini of the personnel folder: the roster's settings and all three scheme keys.
  std::string SettingsFile() const { return PersonnelFile("zovo.ini"); }

  // The designer's save: rebuilds hmc.edb for the scheme and writes the scheme keys and 字段名
  // (RebuildRosterTable), then keeps the new display columns. Every personnel table must be
  // closed.
  bool RebuildRoster(const RosterFieldScheme& scheme, std::string& error);
  // The department window's save (SaveDepartments) with the module's files.
  bool SaveDepartmentTree(const rt::TreeBox& tree, const std::vector<DepartmentRename>& renames,
                          std::string& error) const;

  // 字段名 split into rows of name, display width, visible flag: derived from hmc.edb and
  // written when the key is missing or empty.
  const std::vector<std::vector<std::string>>& RosterColumns() const { return roster_columns_; }
  bool LoadRosterColumns(std::string* error = nullptr);
  // 保存设置 of the column-visibility window: each column shown or not, by position. The columns
  // in memory change only when 字段名 was written; false, with the reason, otherwise.
  bool SaveColumnVisibility(const std::vector<bool>& shown, std::string* error = nullptr);

 private:
  int calls_ = 0;
  dialogs::PrintSettings print_settings_;
  PersonnelOpeners openers_;
  std::vector<std::vector<std::string>> roster_columns_;
};

}  // namespace tarvin
