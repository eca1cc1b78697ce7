#include "shell/start_program.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "core/data_directory.h"
#include "core/key_settings.h"
#include "runtime/app/app.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/text/gbk.h"
#include "runtime/win/system.h"
#include "shell/main_window.h"
#include "shell/module_initialisers.h"
#include "shell/program_globals.h"
#include "shell/program_tables.h"
#include "shell/single_instance.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr std::string_view kKeysUnreadableMessage =
    "程序文件夹中的密钥文件 keys.ini 已损坏或无法读取，无法打开数据。请从备份恢复该文件后再启动程序。";
constexpr std::string_view kKeysMissingMessage = "程序文件夹中已有数据，但缺少密钥文件 ";
constexpr std::string_view kRestoreFromBackup =
    "，无法打开数据。请从备份（zdbf 文件夹中的自动备份或手工备份）恢复该文件后再启动程序。";

constexpr std::string_view kFolderUnpreparedMessage = "无法准备程序文件夹，程序不能启动：";
constexpr std::string_view kOptionRefusedMessage = "无法识别的启动参数，程序不能启动：";
constexpr std::string_view kNoMainFormMessage = "无法建立程序主窗口，程序不能启动。";

// A start that ends before the main window: the reason on standard error and, since nobody reads
// that when the program is started from the desktop, in the run time's own box. Not the library's:
// the skin and fonts it draws with may be among what could not be prepared.
void SayStartFailure(const std::string& message) {
  std::fprintf(stderr, "tarvin: %s\n", rt::GbkToUtf8(message).c_str());
  rt::StandardMessageBox(message, rt::kBoxOk | rt::kBoxCritical, kProductTitle);
}

// The end of a run that got as far as its globals: the single-instance event goes first, so a
// new copy can start while this one releases the rest.
int EndRun(SharedContext& context, int exit_code) {
  if (context.instance_event != 0) rt::CloseHandle(context.instance_event);
  context.instance_event = 0;
  rt::RunExitRoutine();
  rt::ShutdownProcess();
  return exit_code;
}

// The main window's life: its start-up, then the message loop until it ends the program. The
// window is gone when this returns, before the globals it draws with are released.
int RunMainWindow(ProgramGlobals& globals, const rt::StartOptions& options) {
  MainWindow main(globals);
  if (!main.CreateForm()) {
    SayStartFailure(std::string(kNoMainFormMessage));
    return 2;
  }
  // The first window a user meets is the login: it ends the run once shown and idle.
  if (options.quit_after_start) main.login.CloseNextLoginWhenIdle();
  if (!main.Start()) return main.ExitCode();
  // Start-up ran nested loops (boxes, the login), which may have taken the first idle moment.
  if (options.quit_after_start) rt::QuitWhenIdle();
  rt::RunMessageLoop();
  if (!main.Ended()) main.EndProgram(0);
  return main.ExitCode();
}

}  // namespace

int StartProgram(int argc, char** argv, int operating_mode) {
  // A write past the file-size limit (ulimit -f) would otherwise end the program with every
  // window's unsaved work; ignored, the write fails with EFBIG and the writer reports
  // "文件超过了允许的大小" as for a full disk. Set once here, for the whole program.
  std::signal(SIGXFSZ, SIG_IGN);
  rt::RemoveOwnStartVariables();
  rt::StartOptions options;
  if (!rt::InitProcess(argc, argv, options)) {
    SayStartFailure(std::string(kOptionRefusedMessage) + options.refused + "\r\n" + rt::kUsageText);
    return 2;
  }
  if (options.help_shown) return 0;
  ProgramGlobals globals;
  globals.SetOperatingMode(operating_mode);
  rt::RegisterExitRoutine([&globals] { globals.DestroyAllGlobals(); });
  RunModuleInitialisers(globals);
  SharedContext& context = globals.Context();
  globals.Admin().UseUi(globals.UiInstance(ui::SubApplication::kSystem));
  globals.Admin().ConnectHelp(context.help);
  // Before anything is made in the program folder: a copy started while another runs (or at the
  // same moment) creates no keys and copies no files; it says so in a box owned by its main window.
  context.product_title = kProductTitle;
  if (EnsureSingleInstance(context.product_title, context.instance_event) == 1) {
    {
      MainWindow main(globals);
      if (main.CreateForm()) main.ShowAlreadyRunning();
    }
    return EndRun(context, 0);
  }
  if (!PrepareProgramFolder(rt::ProgramFolder(), rt::ShippedFolder())) {
    SayStartFailure(std::string(kFolderUnpreparedMessage) + rt::ProgramFolder() + "\r\n" +
                    rt::FileLastError());
    return EndRun(context, 2);
  }
  // Without its keys the program cannot open the shop's data; a damaged keys.ini is reported and
  // kept for the shop to restore, never replaced, and a missing one beside a data set is not made.
  const bool keys_missing = KeysMissingBesideData(rt::ProgramFolder());
  if (!SetUpSharedContext(context, rt::ProgramFolder())) {
    const std::string message = keys_missing ? std::string(kKeysMissingMessage) +
                                                   rt::JoinPath(rt::ProgramFolder(), kKeySettingsFileName) +
                                                   std::string(kRestoreFromBackup)
                                             : std::string(kKeysUnreadableMessage);
    std::fprintf(stderr, "tarvin: %s\n", rt::GbkToUtf8(message).c_str());
    ui::ShowMessageBox(globals.UiInstance(ui::SubApplication::kMainWindow).Ui(), 0, message,
                       {.icon = ui::kIconError});
    return EndRun(context, 1);
  }
  // A table whose fields are not its declaration's is refused at open, as a damaged one is, from
  // before first run to the end of the run.
  const std::unique_ptr<DeclaredFieldsCheck> fields_check =
      ProgramFieldsCheck(context.program_folder, [&context] { return TablePassword(context); });
  return EndRun(context, RunMainWindow(globals, options));
}

}  // namespace tarvin
