#pragma once
// The module initialisers, run once at start-up after the globals exist and before the first
// window. Of all the program's modules only the UI library's instances have work to do (start
// their drawing services, pick their UI font, load their built-in images, register their window
// class); every other module's initialiser is empty. The order is fixed.
#include <string_view>
#include <vector>

namespace tarvin {

class ProgramGlobals;

struct ModuleInitialiser {
  std::string_view module;
  void (*run)(ProgramGlobals& globals);
};

// The UI library instances' initialisers in their fixed order: main window, finance documents,
// goods and stock, system windows, accounting, personnel, payroll, statistics. Each starts its
// instance (InitUiSupportModule); only the first registration of the shared window class holds.
const std::vector<ModuleInitialiser>& ModuleInitialisers();

void RunModuleInitialisers(ProgramGlobals& globals);

}  // namespace tarvin
