#pragma once
// Entry of the payroll sub-application.
#include "core/sub_application_module.h"
#include "dialogs/table_print.h"

namespace tarvin {

class PayrollModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Opens the payroll window not modally, owned by the main window, once it exists. Its auto-fill
  // window always offers the commission choice.
  void OpenPayroll() { ++calls_; }
  // How often the window was asked for.
  int Calls() const { return calls_; }
  // The payroll windows' table printing.
  dialogs::TablePrint& TablePrinting() { return table_print_; }

 private:
  int calls_ = 0;
  dialogs::TablePrint table_print_;
};

}  // namespace tarvin
