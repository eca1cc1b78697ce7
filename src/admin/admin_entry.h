#pragma once
// Entries of the data administration tools: first-run set-up, automatic and manual backup, repair,
// cleanup, transfer, operator rights and help. Each reads the folders, keys and owner window from
// the context; the tools' windows that do not exist yet keep their request and open nothing.
// Operations that replace the whole data set stage it, check it and swap it in folder by folder
// (data_replacement.h, whole_data.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/rights.h"
#include "core/sub_application_module.h"

namespace rt {
class ZipArchive;  // the main window's ZIP object
class TableFile;
}  // namespace rt

namespace tarvin::ui {
class UiInstance;
}

namespace tarvin {

class AccountableUnitsTarget;
class BackupWindow;
class DataCleanupWindow;
class RepairWindow;
class TransferWindow;
class WholeDataMoment;

struct FirstRunRequest {
  int operating_mode = 0;
  int demo_kind = 0;
  friend bool operator==(const FirstRunRequest&, const FirstRunRequest&) = default;
};

struct CleanupWindowRequest {
  int operating_mode = 0;
  std::string text;
  friend bool operator==(const CleanupWindowRequest&, const CleanupWindowRequest&) = default;
};

// The automatic backups.
enum class AutoBackupKind { kStartUp = 1, kShutDown = 2 };

class AdminModule : public SubApplicationModule {
 public:
  explicit AdminModule(const SharedContext& context);
  ~AdminModule();

  // The system windows' library instance, whose message box the tools report through (the shell
  // hands it over before the main window runs; without one the tools report nothing).
  void UseUi(ui::UiInstance& system) { ui_ = &system; }
  // The shell's routine that closes every shown window but the main window and `keep`, as a
  // re-login does; false when one stays open. Without one nothing needs closing.
  using WindowCloser = std::function<bool(rt::HWND keep)>;
  void UseWindowCloser(WindowCloser closer) { window_closer_ = std::move(closer); }
  // Before an operation replaces the data: closes the other windows, or says "请先关闭其他窗口"
  // (owned by `keep`) and returns false when one stays open.
  bool CloseOtherWindows(rt::HWND keep);
  // Called at each step of each later data replacement (DataReplacement::WatchStepsForTest): before
  // each folder move, before the commit and once it is done; false fails a move or the commit.
  using SwapStepWatch = std::function<bool(int step)>;
  void WatchDataSwapForTest(SwapStepWatch watch) { swap_watch_ = std::move(watch); }
  // Makes the n-th step of each later data replacement fail; 0 none.
  void FailDataSwapMoveForTest(int move) {
    if (move == 0)
      swap_watch_ = nullptr;
    else
      swap_watch_ = [move](int step) { return step != move; };
  }
  const SwapStepWatch& DataSwapWatch() const { return swap_watch_; }
  // Whether a whole-data operation (backup, restore, export, import, the cleanup tools) is
  // running: it holds a WholeDataMoment (whole_data_moment.h).
  bool WholeDataRunning() const { return whole_data_running_; }
  // The system instance's message box owned by `owner`: the answer, or 取消 without an instance.
  int Ask(rt::HWND owner, std::string_view text, int kind, int icon = 0) const;

  // Turns a fresh program folder into a data directory (first_run_setup.cpp): the folders lsk, bfk
  // and tzrb, the operator tables with the default groups and administrator, the marker
  // tzrb\tzrb.edb, the template data set ys copied over the program folder (and ys\xsk into cgk in
  // the modes 1x), the template unit's tables dated today, tzrb\tzrb.ini and, in the modes 1x, the
  // chart of accounts from cspz.ini. Every step is checked: at the first failure it stops, returns
  // false and names the step in `failed_step`. With `data_set`, the folders of that context are
  // set up instead of this module's (first run builds the data set in a staging folder whose
  // context also holds the keys, and moves it into place as a whole).
  bool FirstRunSetup(int operating_mode, int demo_kind, std::string* failed_step = nullptr,
                     const SharedContext* data_set = nullptr);
  // bl.ini of the program folder, [漏洞] 数值 = value; false when it cannot be written.
  bool WriteFirstRunMarker(std::string_view value);

  // Copies the eleven data folders into zdbf\bf and packs them into zdbf\main1.fg (start-up) or
  // zdbf\main2.fg (shut-down) with the ZIP object (auto_backup.cpp). Closes every open table and
  // clears zdbf\bf first; writes the kind's time into tzrb.ini (`folder_name` + ".ini") only after
  // the archive is made. On a failed copy or archive the older archive and its time stay, the
  // message box owned by the main window says so, and the result is false.
  bool AutoBackup(rt::ZipArchive& zip_object, std::string_view folder_name, AutoBackupKind kind);

  // Each opens its window not modally, owned by the main window.
  // 数据备份与恢复 (backup_window.h) and 数据转移 (transfer_window.h); null before the first opening.
  void OpenBackupWindow();
  BackupWindow* OpenedBackupWindow() { return backup_window_.get(); }
  // 数据修复 (repair_window.cpp): one window, shown again when it is still open.
  void OpenRepairWindow();
  void OpenCleanupWindow(int operating_mode, const std::string& text);
  // The last cleanup window opened (data_cleanup_window.cpp; its form may since have closed), or null.
  DataCleanupWindow* Cleanup() const { return cleanup_form_.get(); }
  void OpenTransferWindow();
  TransferWindow* OpenedTransferWindow() { return transfer_window_.get(); }
  // The rights window, modal, owned by the main window. A save never makes the saved group the
  // logged-in one: when the window closes, `rights` gets the operator's own group's rights as
  // stored now. The operator's group as it stands then (the group editor may have renamed it).
  std::string OpenRightsWindow(int operating_mode, RightsList& rights);
  // The accounting-unit windows the rights window opens in mode 21, owned by the window given: the
  // unit import fills the given units grid; the units window says whether operators' 单位 texts
  // changed (the rights window then shows its group again). They open 导入可核算单位 and
  // 设置核算单位 (unit_windows.h) on the system instance; tests may put stand-ins in their place.
  struct UnitWindows {
    std::function<void(AccountableUnitsTarget&, rt::HWND)> open_unit_import;
    std::function<bool(rt::HWND)> open_accounting_units;
  };
  UnitWindows unit_windows;
  // Help (help.cpp). OpenHelp opens the main manual at the topic (the shell's "1"); OpenManual
  // opens a manual's page (an empty topic: its index) in the desktop's browser, or, when the page
  // is missing, says "说明书不存在，需要下载" and shows the help-download window modally. A page
  // that is there but that no program opens is said so (kManualNotOpenedText), never offered for
  // download. An unknown manual or a topic other than letters and digits opens nothing.
  void OpenHelp(const std::string& topic);
  void OpenManual(std::string_view manual, std::string_view topic);
  // Connects the context's help hook (F1 and the help buttons) to OpenManual.
  void ConnectHelp(HelpHook& hook);
  // A page path below the program folder: opened when it exists and true; false, after saying
  // kManualNotOpenedText (owned by `owner`), when it exists and no program opens it; false and
  // nothing said when it is missing, for the caller's download.
  bool OpenManualPage(std::string_view page, rt::HWND owner) const;
  // Whether the page is there to be opened (a regular file below 软件说明).
  bool ManualPagePresent(std::string_view page) const;
  // The certificate authorities of the help download: empty for the system's (tests give their own).
  void UseHelpCertificates(std::string ca_file) { help_certificates_ = std::move(ca_file); }
  const std::string& HelpCertificates() const { return help_certificates_; }

  // A table of the program folder ("tzrb\ztfl.edb") opened with the table password.
  bool OpenProgramTable(rt::TableFile& table, std::string_view path) const;
  // The system windows' skin: zovo.ini [皮肤] under the first 8 bytes of the main window's caption,
  // else skin\bk\2.jpg.
  std::string SystemSkin() const;

  // The cleanup window's whole-data operations (data_initialisation.cpp): 演示数据库, 空白数据库
  // and 清理库恢复. `owner` owns their questions and messages; `status` shows progress in the
  // window's status label. Each goes on only on 是 or 确认, after every other window closed; the
  // data is staged, checked and swapped in folder by folder, and a failure leaves it as it was.
  using StatusLine = std::function<void(std::string_view)>;
  void LoadDemoData(rt::HWND owner, const StatusLine& status);
  void InitialiseData(rt::HWND owner, const StatusLine& status);
  void RestoreBeforeCleanup(rt::HWND owner, const StatusLine& status);
  // The demo-data window (demo_data_window.cpp): fills the given folders (and the program
  // folder's rsk, tck) with the invented company, modally. False, with the reason, when a step
  // fails; the tables are opened with this installation's passwords, never a password as text.
  bool OpenDemoDataWindow(const std::string& supplier_folder, const std::string& accounting_folder,
                          const std::string& customer_folder, const std::string& goods_folder, int demo_kind,
                          std::string* error = nullptr);

  // The last request of each entry.
  const FirstRunRequest& FirstRun() const { return first_run_; }
  const CleanupWindowRequest& CleanupWindow() const { return cleanup_window_; }
  int RightsWindowMode() const { return rights_window_mode_; }
  const std::string& HelpTopic() const { return help_topic_; }
  int BackupWindowCalls() const { return backup_window_calls_; }
  int RepairWindowCalls() const { return repair_window_calls_; }
  int TransferWindowCalls() const { return transfer_window_calls_; }

 private:
  bool CreateDefaultOperators(int operating_mode);
  bool CreateUnitTables(int operating_mode);
  bool BuildAccountChartFromConfig();
  // Shows a message of the tools through the system instance, owned by the main window.
  void Report(std::string_view text, int icon) const;
  // The question answered with `go_on`, then every other window closed.
  bool CloseOthersAndConfirm(rt::HWND owner, std::string_view question, int kind, int go_on);
  // Says "另一项数据操作正在进行…" (owned by `owner`) and returns true when `moment` is not held.
  bool SayWholeDataRunning(rt::HWND owner, const WholeDataMoment& moment) const;
  // The OperatingMode the cleanup window was opened with (11 before it was).
  int CleanupMode() const;

  friend class WholeDataMoment;

  ui::UiInstance* ui_ = nullptr;
  WindowCloser window_closer_;
  SwapStepWatch swap_watch_;
  bool whole_data_running_ = false;
  std::unique_ptr<BackupWindow> backup_window_;
  std::unique_ptr<TransferWindow> transfer_window_;
  FirstRunRequest first_run_;
  CleanupWindowRequest cleanup_window_;
  std::shared_ptr<DataCleanupWindow> cleanup_form_;
  int rights_window_mode_ = 0;
  std::string help_topic_;
  std::string help_certificates_;
  int backup_window_calls_ = 0;
  int repair_window_calls_ = 0;
  std::shared_ptr<RepairWindow> repair_window_;
  int transfer_window_calls_ = 0;
};

}  // namespace tarvin
