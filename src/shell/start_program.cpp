#include "shell/start_program.h"

#include <cstdio>
#include <string>

#include "core/data_directory.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "shell/module_initialisers.h"
#include "shell/program_globals.h"
#include "shell/single_instance.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr std::string_view kKeysUnreadableMessage =
    "程序文件夹中的密钥文件 keys.ini 已损坏或无法读取，无法打开数据。请从备份恢复该文件后再启动程序。";

// The end of a run that got as far as its globals: the single-instance event goes first, so a
// new copy can start while this one releases the rest.
int EndRun(SharedContext& context, int exit_code) {
  if (context.instance_event != 0) rt::CloseHandle(context.instance_event);
  context.instance_event = 0;
  rt::RunExitRoutine();
  rt::ShutdownProcess();
  return exit_code;
}

}  // namespace

int StartProgram(int argc, char** argv) {
  rt::StartOptions options;
  if (!rt::InitProcess(argc, argv, options)) return 2;
  ProgramGlobals globals;
  rt::RegisterExitRoutine([&globals] { globals.DestroyAllGlobals(); });
  RunModuleInitialisers(globals);
  SharedContext& context = globals.Context();
  // Before anything is made in the program folder: a copy started while another runs (or at the
  // same moment) creates no keys and copies no files.
  context.product_title = kProductTitle;
  if (EnsureSingleInstance(context.product_title, context.instance_event) == 1) {
    std::fprintf(stderr, "tarvin: %s\n", rt::GbkToUtf8(kAlreadyRunningText).c_str());
    return EndRun(context, 0);
  }
  if (!PrepareProgramFolder(rt::ProgramFolder(), rt::ShippedFolder())) {
    std::fprintf(stderr, "tarvin: cannot prepare the program folder %s\n",
                 rt::GbkToUtf8(rt::ProgramFolder()).c_str());
    return EndRun(context, 2);
  }
  // Without its keys the program cannot open the shop's data; a damaged keys.ini is reported and
  // kept for the shop to restore, never replaced.
  if (!SetUpSharedContext(context, rt::ProgramFolder())) {
    std::fprintf(stderr, "tarvin: %s\n", rt::GbkToUtf8(kKeysUnreadableMessage).c_str());
    ui::ShowMessageBox(globals.UiInstance(ui::SubApplication::kMainWindow).Ui(), 0, kKeysUnreadableMessage,
                       {.icon = ui::kIconError});
    return EndRun(context, 1);
  }
  // The main window's own start-up fills the rest of the context once it exists.
  rt::ShowPlaceholderWindow(std::string(kProductTitle) + std::string(kVersionText));
  rt::RunMessageLoop();
  return EndRun(context, 0);
}

}  // namespace tarvin
