#include "shell/module_initialisers.h"

namespace tarvin {
namespace {

void AwaitingUiLibrary(ProgramGlobals&) {}

}  // namespace

const std::vector<ModuleInitialiser>& ModuleInitialisers() {
  static const std::vector<ModuleInitialiser> initialisers = {
      {"main window", &AwaitingUiLibrary},     {"finance documents", &AwaitingUiLibrary},
      {"goods and stock", &AwaitingUiLibrary}, {"system windows", &AwaitingUiLibrary},
      {"accounting", &AwaitingUiLibrary},      {"personnel", &AwaitingUiLibrary},
      {"payroll", &AwaitingUiLibrary},         {"statistics", &AwaitingUiLibrary},
  };
  return initialisers;
}

void RunModuleInitialisers(ProgramGlobals& globals) {
  for (const ModuleInitialiser& initialiser : ModuleInitialisers()) initialiser.run(globals);
}

}  // namespace tarvin
