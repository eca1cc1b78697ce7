#pragma once
// The main window "Tarvin服装鞋帽全面管理5.13.0.0": a run-time form whose whole surface is a window
// host with the panel (main_panel.h). Its start-up (Start) runs the sequence that turns the bare
// window into the running shop system: skin, panel, the start-up backup, first-run set-up, the
// login, the accounts of the books and the maximised layout. Its commands test the operator's
// right and call the sub-applications' entries (main_window_commands.cpp, main_menus.cpp); closing
// asks first and may back up (main_window.cpp).
//
// The program ends through one routine, EndProgram: it closes the single-instance event and leaves
// the message loop, so StartProgram returns (nothing exits the process).
#include <string>
#include <string_view>

#include "core/read_result.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/controls/form.h"
#include "shell/login_module.h"
#include "shell/main_panel.h"
#include "ui/core/window_host.h"

namespace tarvin {

class ProgramGlobals;

class MainWindow {
 public:
  static constexpr int kDesignWidth = 1024;
  static constexpr int kDesignHeight = 600;

  explicit MainWindow(ProgramGlobals& globals);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The form alone, hidden, with its caption: enough to own a message box.
  bool CreateForm();
  // Tests: the next CreateForm fails, as when the window system refuses the form.
  static void RefuseNextFormForTest();
  // A second copy of the program: "系统正在运行！不能重复启动" owned by the main window, which is
  // then destroyed without the closing question.
  void ShowAlreadyRunning();
  // CreateMainWindow: the rest of the start-up. False when the program ended during it (the first
  // login closed or left, a failed first-run set-up); ExitCode() then says how.
  bool Start();

  // Whether EndProgram ran, and its exit code.
  bool Ended() const { return ended_; }
  int ExitCode() const { return exit_code_; }
  rt::HWND Handle() const { return form.Handle(); }

  // ---- Commands (main_window_commands.cpp) ----
  // The host's click routine: links bar, tiles and the caption buttons 32, 64 and 128.
  void OnPanelEvent(std::int32_t key, std::int32_t kind);
  void DispatchPanelButton(int group, int tile);
  void OpenDocumentGroup(int tile);
  void DispatchExtraButton(int tile);
  void OnLinksBarButton(int button);
  // HasRight on the operator's rights as they are now; "你没有操作权限" with the way to the right
  // (MissingRightRefusal) when it fails.
  bool Allowed(std::string_view operation);

  // ---- Menus (main_menus.cpp) ----
  void OpenAccountingCommand(int command);
  void OpenAccountSettings();
  void CheckForUpdate();
  // Re-login: closes the other windows, hides this one, closes the tables and shows the login;
  // false when a window would not close (nothing else happened then).
  bool Relogin();

  // ---- Start-up and closing (main_window.cpp) ----
  void StartBackupCheck();
  void LoadMatrixAxisCaptions();
  // The current unit's chart into the context's general accounts. When it cannot be read the
  // list holds no account (never those of the unit logged in before) and the reason is given.
  ReadResult LoadGeneralAccountList();
  void MaximiseToWorkArea();
  // The may-close event: "是否关闭程序?"; 否 keeps the program; otherwise the shut-down backup
  // when it is switched on.
  bool ConfirmClose();
  // The shut-down backup when [是否关机备份] 1 is "0": every way the operator closes the program
  // after working in it.
  void ShutDownBackupIfOn();
  void EndProgram(int exit_code);

  rt::Form form;
  ui::WindowHost host;
  MainPanel panel;
  rt::ZipArchive zip_object;  // the automatic backups' archiver
  LoginModule login;

 private:
  void BuildMenus();
  // Pops a menu of the main window up at the mouse position.
  void PopUpMenu(std::string_view menu);
  void ShowStatus();
  void ChangeSkin();
  bool RunFirstRunIfDue();
  std::string SkinPath(std::string_view number) const;
  void Message(std::string_view text, int icon = 0);

  ProgramGlobals& globals_;
  rt::HICON icon_ = 0;
  bool ended_ = false;
  int exit_code_ = 0;
};

}  // namespace tarvin
