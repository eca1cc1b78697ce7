#pragma once
// Entry of the payroll sub-application.
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/sub_application_module.h"
#include "dialogs/table_print.h"

namespace tarvin {

namespace ui {
class UiInstance;
}
class PayrollWindow;

class PayrollModule : public SubApplicationModule {
 public:
  explicit PayrollModule(const SharedContext& context);
  ~PayrollModule();
  PayrollModule(const PayrollModule&) = delete;
  PayrollModule& operator=(const PayrollModule&) = delete;

  // The UI library instance the window is built on (the program's PayrollUi). Without one the
  // entry counts the request and opens nothing.
  void SetUi(ui::UiInstance* payroll_ui) { ui_ = payroll_ui; }
  ui::UiInstance* Ui() const { return ui_; }
  // Opens the payroll window not modally; a second call while it is open brings it to the front.
  // Its auto-fill window always offers the commission choice.
  void OpenPayroll();
  // The open payroll window, or null.
  PayrollWindow* Window();
  void ClosePayroll();
  // How often the window was asked for.
  int Calls() const { return calls_; }
  // The payroll windows' table printing.
  dialogs::TablePrint& TablePrinting() { return table_print_; }

  // <payroll folder>\gzzt.edb and gzjl.edb, the unit's pz.edb, <program folder>\lsk.
  std::string AccountSetsPath() const;
  std::string MonthsPath() const;
  std::string VouchersPath() const;
  std::string ScratchFolder() const { return ProgramArea("lsk"); }

  // 档案编号 payroll has seen held by more than one roster record while the program runs (a roster
  // kept from before numbers were checked). The roster never gives a taken number again, so a number
  // once shared is never trusted alone to find an employee, even after the twin was renumbered or
  // deleted: references read while it was shared may be either one.
  void NoteSharedNumber(const std::string& number) { shared_numbers_.insert(number); }
  bool WasShared(const std::string& number) const { return shared_numbers_.contains(number); }

 private:
  int calls_ = 0;
  ui::UiInstance* ui_ = nullptr;
  std::unique_ptr<PayrollWindow> window_;
  dialogs::TablePrint table_print_;
  std::set<std::string> shared_numbers_;
};

}  // namespace tarvin
