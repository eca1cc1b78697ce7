#pragma once
// Entry of the personnel records sub-application.
#include <memory>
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

namespace ui {
class UiInstance;
}
class RosterWindow;

class PersonnelModule : public SubApplicationModule {
 public:
  explicit PersonnelModule(const SharedContext& context);
  ~PersonnelModule();
  PersonnelModule(const PersonnelModule&) = delete;
  PersonnelModule& operator=(const PersonnelModule&) = delete;

  // The UI library instance the windows are built on (the program's PersonnelUi). Without one the
  // entry counts the request and opens nothing.
  void SetUi(ui::UiInstance* personnel_ui) { ui_ = personnel_ui; }
  // Opens the roster window "花名册" not modally, with no owner; a second call while it is open
  // brings it to the front. Its tables open with the table password made at that moment.
  void OpenPersonnelRecords();
  // The open roster window, or null.
  RosterWindow* Roster();
  void CloseRoster();
  // How often the window was asked for.
  int Calls() const { return calls_; }
  // The setting windows the roster opens; each window's library part fills its slot.
  PersonnelOpeners& Openers() { return openers_; }
  // The roster's print-settings window.
  dialogs::PrintSettings& PrintSettingsWindow() { return print_settings_; }

  // Opens a personnel table with the table password, deciphered for this open only. False, with
  // the file and the engine's error text (never the password) in `error`, when it does not open;
  // callers say it and stop.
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
  ui::UiInstance* ui_ = nullptr;
  std::unique_ptr<RosterWindow> roster_;
  dialogs::PrintSettings print_settings_;
  PersonnelOpeners openers_;
  std::vector<std::vector<std::string>> roster_columns_;
};

}  // namespace tarvin
