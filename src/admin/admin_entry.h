#pragma once
// Entries of the data administration tools: first-run set-up, automatic and manual backup, repair,
// cleanup, transfer, operator rights and help. Each reads the folders, keys and owner window from
// the context; the tools' windows that do not exist yet keep their request and open nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/rights.h"
#include "core/sub_application_module.h"

namespace rt {
class ZipArchive;  // the main window's ZIP object
}

namespace tarvin::ui {
class UiInstance;
}

namespace tarvin {

class DataCleanupWindow;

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
  using SubApplicationModule::SubApplicationModule;

  // The system windows' library instance, whose message box the tools report through (the shell
  // hands it over before the main window runs; without one the tools report nothing).
  void UseUi(ui::UiInstance& system) { ui_ = &system; }

  // Turns a fresh program folder into a data directory (first_run_setup.cpp): the folders lsk, bfk
  // and tzrb, the operator tables with the default groups and administrator, the marker
  // tzrb\tzrb.edb, the template data set ys copied over the program folder (and ys\xsk into cgk in
  // the modes 1x), the template unit's tables dated today, tzrb\tzrb.ini and, in the modes 1x, the
  // chart of accounts from cspz.ini. Every step is checked: at the first failure it stops, returns
  // false and names the step in `failed_step`.
  bool FirstRunSetup(int operating_mode, int demo_kind, std::string* failed_step = nullptr);
  // bl.ini of the program folder, [漏洞] 数值 = value; false when it cannot be written.
  bool WriteFirstRunMarker(std::string_view value);

  // Copies the eleven data folders into zdbf\bf and packs them into zdbf\main1.fg (start-up) or
  // zdbf\main2.fg (shut-down) with the ZIP object (auto_backup.cpp). Closes every open table and
  // clears zdbf\bf first; writes the kind's time into tzrb.ini (`folder_name` + ".ini") only after
  // the archive is made. On a failed copy or archive the older archive and its time stay, the
  // message box owned by the main window says so, and the result is false.
  bool AutoBackup(rt::ZipArchive& zip_object, std::string_view folder_name, AutoBackupKind kind);

  // Each opens its window not modally, owned by the main window.
  void OpenBackupWindow() { ++backup_window_calls_; }
  void OpenRepairWindow() { ++repair_window_calls_; }
  void OpenCleanupWindow(int operating_mode, const std::string& text);
  // The last cleanup window opened (data_cleanup_window.cpp; its form may since have closed), or null.
  DataCleanupWindow* Cleanup() const { return cleanup_form_.get(); }
  void OpenTransferWindow() { ++transfer_window_calls_; }
  // Modal, owned by the main window; starts from `rights` and, when the window closes, writes the
  // names and flags of the group it edited back into them.
  void OpenRightsWindow(int operating_mode, RightsList& rights);
  // Opens the help file at the topic, or offers its download when the file is missing. Until the
  // help exists it keeps the topic; nothing opens a browser.
  void OpenHelp(const std::string& topic) { help_topic_ = topic; }

  // The cleanup window's whole-data operations (data_initialisation.cpp): 演示数据库, 空白数据库
  // and 清理库恢复. `owner` owns their questions and messages; `status` shows progress in the
  // window's status label.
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

  ui::UiInstance* ui_ = nullptr;
  FirstRunRequest first_run_;
  CleanupWindowRequest cleanup_window_;
  std::shared_ptr<DataCleanupWindow> cleanup_form_;
  int rights_window_mode_ = 0;
  std::string help_topic_;
  int backup_window_calls_ = 0;
  int repair_window_calls_ = 0;
  int transfer_window_calls_ = 0;
};

}  // namespace tarvin
