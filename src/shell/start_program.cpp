#include "shell/start_program.h"

#include <cstdio>
#include <string>

#include "core/data_directory.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "shell/module_initialisers.h"
#include "shell/program_globals.h"

namespace tarvin {

int StartProgram(int argc, char** argv) {
  rt::StartOptions options;
  if (!rt::InitProcess(argc, argv, options)) return 2;
  if (!PrepareProgramFolder(rt::ProgramFolder(), rt::ShippedFolder())) {
    std::fprintf(stderr, "tarvin: cannot prepare the program folder %s\n",
                 rt::GbkToUtf8(rt::ProgramFolder()).c_str());
    return 2;
  }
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
