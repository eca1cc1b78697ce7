#include "shell/main_window.h"

#include <utility>

#include "accounting/chart/accounting_entry.h"
#include "admin/auto_backup.h"
#include "admin/data_folders.h"
#include "admin/data_replacement.h"
#include "admin/interrupted_changes.h"
#include "admin/whole_data.h"
#include "core/data_directory.h"
#include "core/settings_file.h"
#include "runtime/app/app.h"
#include "runtime/files/files.h"
#include "runtime/gdiplus/picture_cache.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "shell/first_run.h"
#include "shell/program_globals.h"
#include "shell/program_icon.h"
#include "shell/single_instance.h"
#include "shell/window_closing.h"
#include "ui/core/ui_message_box.h"

namespace tarvin {
namespace {

constexpr std::string_view kSkinChoiceSection = "底图路径";
constexpr std::string_view kSkinChoiceKey = "记录";
constexpr std::string_view kDefaultSkin = "2";

bool g_refuse_next_form = false;

}  // namespace

void MainWindow::RefuseNextFormForTest() { g_refuse_next_form = true; }

MainWindow::MainWindow(ProgramGlobals& globals)
    : host(globals.UiInstance(ui::SubApplication::kMainWindow).Ui()),
      panel(globals.UiInstance(ui::SubApplication::kMainWindow).Ui()),
      login(globals.Context(), globals.Login(), globals.UiInstance(ui::SubApplication::kSystem)),
      globals_(globals) {}

MainWindow::~MainWindow() {
  // Released with the program's end: no question, no backup.
  ended_ = true;
  globals_.Admin().UseWindowCloser({});
  form.Destroy();
}

bool MainWindow::CreateForm() {
  if (std::exchange(g_refuse_next_form, false)) return false;
  const std::string caption = std::string(kProductTitle) + std::string(kVersionText);
  if (!form.Create("MainWindow", caption, {.x = 50, .y = 50, .width = kDesignWidth, .height = kDesignHeight}))
    return false;
  icon_ = ProgramIcon();
  if (icon_ != 0) rt::SendMessageA(form.Handle(), rt::WM_SETICON, rt::ICON_SMALL, icon_);
  login.SetIcon(icon_);
  SharedContext& context = globals_.Context();
  context.owner_window = form.Handle();
  form.On(rt::Event::kMayClose,
          [this](rt::ControlEvent& close) { close.cancel = !ended_ && !ConfirmClose(); });
  form.On(rt::Event::kDestroyed, [this] { EndProgram(exit_code_); });
  // The data tools replace the whole data set only with every other window closed.
  globals_.Admin().UseWindowCloser([this](rt::HWND keep) { return CloseOtherWindows(form.Handle(), keep); });
  return true;
}

void MainWindow::ShowAlreadyRunning() {
  Message("系统正在运行！不能重复启动");
  ended_ = true;
  form.Destroy();
}

bool MainWindow::Start() {
  SharedContext& context = globals_.Context();
  host.OnResized([this](std::int32_t window) {
    rt::RECT r{};
    rt::GetClientRect(static_cast<rt::HWND>(window), &r);
    panel.Layout(r.right - r.left, r.bottom - r.top);
  });
  host.OnClick(
      [this](std::int32_t, std::int32_t key, std::int32_t, std::int32_t kind) { OnPanelEvent(key, kind); });
  const std::string number = rt::ReadIniItem(rt::JoinPath(context.program_folder, "skin\\bl.ini"),
                                             kSkinChoiceSection, kSkinChoiceKey, kDefaultSkin);
  const std::string skin = rt::ReadPictureBytes(SkinPath(number));
  host.Attach(form.Handle(), {.skin = skin, .theme_colour = 0, .frame_bits = 255, .skin_stretch = 1});
  host.ConfigureCaptionButton(ui::kCaptionSkin, 2, 0, "点我可以换肤哟");
  panel.Create(form.Handle(), AreaFolder(context.program_folder, area::kSkin), kDesignWidth, kDesignHeight);
  BuildMenus();
  // The visual-style switch has nothing to do here, and the keys were loaded with the context.
  // A whole-data replacement a killed run left half done is undone before anything reads the data.
  if (!RecoverDataReplacement(context.program_folder)) {
    Message("上次的数据恢复未能完成，也无法自动还原。请从备份恢复数据。", ui::kIconError);
    exit_code_ = 1;
    ended_ = true;
    form.Destroy();
    return false;
  }
  // So is a change that moved folders or files beside its tables (a unit, an account's allocation
  // tables): kept or undone as its tables committed, its tables' journals played back, before the
  // start-up backup copies them.
  bool foreign_journal = false;
  if (!FinishInterruptedChanges(context, &foreign_journal)) {
    // A journal naming what its change never made is no change of this program's to finish: the
    // data is untouched, and the journal stays for whoever looks at it.
    Message(rt::TableLastError() +
                (foreign_journal ? "。\r\n程序没有删除或移动任何文件，该日志文件已保留，请与技术支持联系。"
                                 : "。\r\n请从备份恢复数据。"),
            ui::kIconError);
    exit_code_ = 1;
    ended_ = true;
    form.Destroy();
    return false;
  }
  StartBackupCheck();
  if (!RunFirstRunIfDue()) return false;
  LoadMatrixAxisCaptions();
  switch (login.LoginModuleEntry(globals_.OperatingMode())) {
    case LoginOutcome::kLoggedIn:
      break;
    case LoginOutcome::kClosed:
    case LoginOutcome::kLeaveProgram:
      // Without a first login there is no program to show.
      ended_ = true;
      form.Destroy();
      return false;
  }
  ShowStatus();
  panel.ResetAfterLogin();
  // A chart unread is said by the accounting command that needs it.
  static_cast<void>(LoadGeneralAccountList());
  form.Show();
  MaximiseToWorkArea();
  host.RedrawElement();
  return !ended_;
}

bool MainWindow::RunFirstRunIfDue() {
  SharedContext& context = globals_.Context();
  if (!FirstRunDue(context.program_folder)) return true;
  std::string failed_step;
  if (RunFirstRun(context, globals_.Admin(), &failed_step, globals_.OperatingMode())) return true;
  Message("首次运行的数据初始化未能完成：" + failed_step + "。\r\n程序将退出，下次启动时会重新初始化。",
          ui::kIconError);
  exit_code_ = 1;
  ended_ = true;
  form.Destroy();
  return false;
}

void MainWindow::StartBackupCheck() {
  SharedContext& context = globals_.Context();
  form.SetCaption(std::string(kProductTitle) + std::string(kVersionText));
  rt::CreateFolder(AreaFolder(context.program_folder, area::kAutoBackups));
  // What a killed change left half-written is rolled back before anything copies or reads it.
  SettleFolderJournals(context, kTransferredFolders);
  const rt::ScopedSecret password = SettingsPassword(context);
  const std::string settings = MainSettingsPath(context.program_folder);
  if (ReadIniValue(settings, password.View(), kStartUpBackupSection, kBackupSwitchKey, "1") != kBackupOn)
    return;
  const std::string last = ReadIniValue(settings, password.View(), kAutoBackupSection, kStartUpBackupTimeKey);
  if (StartUpBackupDue(last, rt::Now()))
    globals_.Admin().AutoBackup(zip_object, kProductFolderName, AutoBackupKind::kStartUp);
}

void MainWindow::LoadMatrixAxisCaptions() {
  SharedContext& context = globals_.Context();
  const rt::ScopedSecret password = SettingsPassword(context);
  const std::string settings = MainSettingsPath(context.program_folder);
  context.axis_captions.vertical = ReadIniValue(settings, password.View(), "标题控制", "纵向", "一级参数");
  context.axis_captions.horizontal = ReadIniValue(settings, password.View(), "标题控制", "横向", "二级参数");
}

ReadResult MainWindow::LoadGeneralAccountList() {
  SharedContext& context = globals_.Context();
  const std::string chart = rt::JoinPath(context.accounting_folder, "zzkm.edb");
  if (globals_.Accounting().LoadGeneralAccountList(chart, context.general_accounts))
    return ReadResult::Loaded();
  const ReadResult unread = TableUnread(chart);
  // The list kept would be the chart of the unit logged in before a re-login chose this one.
  context.general_accounts = {{"", "真", "", "1"}};
  return unread;
}

void MainWindow::MaximiseToWorkArea() {
  const rt::HWND window = form.Handle();
  rt::SendMessageA(window, rt::WM_SYSCOMMAND, rt::IsZoomed(window) ? rt::SC_RESTORE : rt::SC_MAXIMIZE, 0);
  if (!rt::IsZoomed(window)) return;
  rt::RECT area{};
  rt::SystemParametersInfoA(rt::SPI_GETWORKAREA, 0, &area, 0);
  rt::MoveWindow(window, area.left, area.top, area.right - area.left, area.bottom - area.top, rt::TRUE);
}

bool MainWindow::ConfirmClose() {
  const int answer = ui::ShowMessageBox(globals_.UiInstance(ui::SubApplication::kMainWindow).Ui(),
                                        form.Handle(), "是否关闭程序?", {.kind = ui::kBoxNoYes});
  if (answer == ui::kAnswerNo) return false;
  ShutDownBackupIfOn();
  return true;
}

void MainWindow::ShutDownBackupIfOn() {
  SharedContext& context = globals_.Context();
  std::string shut_down;
  {
    const rt::ScopedSecret password = SettingsPassword(context);
    shut_down = ReadIniValue(MainSettingsPath(context.program_folder), password.View(),
                             kShutDownBackupSection, kBackupSwitchKey);
  }
  if (shut_down == kBackupOn)
    globals_.Admin().AutoBackup(zip_object, kProductFolderName, AutoBackupKind::kShutDown);
}

void MainWindow::EndProgram(int exit_code) {
  SharedContext& context = globals_.Context();
  if (context.instance_event != 0) rt::CloseHandle(context.instance_event);
  context.instance_event = 0;
  ended_ = true;
  exit_code_ = exit_code;
  rt::QuitMessageLoop(exit_code);
}

void MainWindow::ShowStatus() {
  const SharedContext& context = globals_.Context();
  panel.status.SetText("分 组：" + context.operator_group + "    姓 名：" + context.operator_name);
}

std::string MainWindow::SkinPath(std::string_view number) const {
  return rt::JoinPath(globals_.Context().program_folder, "skin\\bk\\" + std::string(number) + ".jpg");
}

void MainWindow::Message(std::string_view text, int icon) {
  ui::ShowMessageBox(globals_.UiInstance(ui::SubApplication::kMainWindow).Ui(), form.Handle(), text,
                     {.icon = icon});
}

}  // namespace tarvin
