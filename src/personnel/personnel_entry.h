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
  void OpenPersonnelRecords() {}
  // The roster's print-settings window.
  dialogs::PrintSettings& PrintSettingsWindow() { return print_settings_; }

 private:
  dialogs::PrintSettings print_settings_;
};

}  // namespace tarvin
