/*
 * Starts the UI library's instances one after another. Each entry of the list pairs a name with a
 * function for one sub-application, which fetches that instance from the globals and starts it
 * with the program's icon.
 */
#include "shell/module_initialisers.h"

#include "shell/program_globals.h"
#include "shell/program_icon.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {
namespace {

// The sub-application is a template argument, so each instantiation is a plain function that fits
// the `run` pointer, which has no room for captured data.
template <ui::SubApplication kApplication>
void StartUiInstance(ProgramGlobals& globals) {
  globals.UiInstance(kApplication).Start(ProgramIcon());
}

}  // namespace

const std::vector<ModuleInitialiser>& ModuleInitialisers() {
  using ui::SubApplication;
  static const std::vector<ModuleInitialiser> initialisers = {
      {"main window", &StartUiInstance<SubApplication::kMainWindow>},
      {"finance documents", &StartUiInstance<SubApplication::kFinanceDocuments>},
      {"goods and stock", &StartUiInstance<SubApplication::kGoods>},
      {"system windows", &StartUiInstance<SubApplication::kSystem>},
      {"accounting", &StartUiInstance<SubApplication::kAccounting>},
      {"personnel", &StartUiInstance<SubApplication::kPersonnel>},
      {"payroll", &StartUiInstance<SubApplication::kPayroll>},
      {"statistics", &StartUiInstance<SubApplication::kStatistics>},
  };
  return initialisers;
}

void RunModuleInitialisers(ProgramGlobals& globals) {
  for (const ModuleInitialiser& initialiser : ModuleInitialisers()) initialiser.run(globals);
}

}  // namespace tarvin
