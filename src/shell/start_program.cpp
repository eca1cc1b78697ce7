#include "shell/start_program.h"

#include "runtime/app/app.h"

namespace tarvin {

int StartProgram(int argc, char** argv) {
  rt::StartOptions options;
  if (!rt::InitProcess(argc, argv, options)) return 2;
  rt::ShowPlaceholderWindow("Tarvin服装鞋帽全面管理5.13.0.0");
  const int code = rt::RunMessageLoop();
  rt::RunExitRoutine();
  rt::ShutdownProcess();
  return code;
}

}  // namespace tarvin
