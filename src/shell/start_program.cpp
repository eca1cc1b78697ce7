#include "shell/start_program.h"

#include <cstdio>
#include <string>

#include "core/data_directory.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "shell/module_initialisers.h"
#include "shell/program_globals.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr std::string_view kKeysUnreadableMessage =
    "程序文件夹中的密钥文件 keys.ini 已损坏或无法读取，无法打开数据。请从备份恢复该文件后再启动程序。";

}  // namespace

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
  // Without its keys the program cannot open the shop's data; a damaged keys.ini is reported and
  // kept for the shop to restore, never replaced.
  if (!SetUpSharedContext(globals.Context(), rt::ProgramFolder())) {
    std::fprintf(stderr, "tarvin: %s\n", rt::GbkToUtf8(kKeysUnreadableMessage).c_str());
    ui::ShowMessageBox(globals.UiInstance(ui::SubApplication::kMainWindow).Ui(), 0, kKeysUnreadableMessage,
                       {.icon = ui::kIconError});
    rt::RunExitRoutine();
    rt::ShutdownProcess();
    return 1;
  }
  // The main window's own start-up fills the rest of the context once it exists.
  rt::ShowPlaceholderWindow(std::string(kProductTitle) + std::string(kVersionText));
  rt::RunMessageLoop();
  rt::RunExitRoutine();
  rt::ShutdownProcess();
  return 0;
}

}  // namespace tarvin
