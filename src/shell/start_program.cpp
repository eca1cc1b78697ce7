#include "shell/start_program.h"

#include <string>

#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "shell/module_initialisers.h"
#include "shell/program_globals.h"

namespace tarvin {

int StartProgram(int argc, char** argv) {
  rt::StartOptions options;
  if (!rt::InitProcess(argc, argv, options)) return 2;
  ProgramGlobals globals;
  rt::RegisterExitRoutine([&globals] { globals.DestroyAllGlobals(); });
  RunModuleInitialisers(globals);
  // The main window's own start-up fills the rest of the context once it exists.
  SetUpSharedContext(globals.Context(), rt::ProgramFolder());
  rt::ShowPlaceholderWindow(std::string(kProductTitle) + std::string(kVersionText));
  rt::RunMessageLoop();
  rt::RunExitRoutine();
  rt::ShutdownProcess();
  return 0;
}

}  // namespace tarvin
