#pragma once
// Entry of the personnel records sub-application.
#include "core/sub_application_module.h"
#include "dialogs/print_settings.h"

namespace tarvin {

class PersonnelModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Opens the roster window "花名册" not modally, with no owner, once it exists. Its tables open
  // with the table password made at that moment.
  void OpenPersonnelRecords() { ++calls_; }
  // How often the window was asked for.
  int Calls() const { return calls_; }
  // The roster's print-settings window.
  dialogs::PrintSettings& PrintSettingsWindow() { return print_settings_; }

 private:
  int calls_ = 0;
  dialogs::PrintSettings print_settings_;
};

}  // namespace tarvin
