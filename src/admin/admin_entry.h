#pragma once
// Entries of the data administration tools: first-run set-up, automatic and manual backup, repair,
// cleanup, transfer, operator rights and help. Each reads the folders, keys and owner window from
// the context; until the windows exist, every entry keeps its request and opens nothing.
#include <string>

#include "core/rights.h"
#include "core/sub_application_module.h"

namespace rt {
class ZipArchive;  // the main window's ZIP object
}

namespace tarvin {

struct FirstRunRequest {
  int operating_mode = 0;
  int program_variant = 0;
  friend bool operator==(const FirstRunRequest&, const FirstRunRequest&) = default;
};

struct AutoBackupRequest {
  rt::ZipArchive* zip_object = nullptr;
  int kind = 0;  // 1 at start-up, 2 at shut-down
  friend bool operator==(const AutoBackupRequest&, const AutoBackupRequest&) = default;
};

struct CleanupWindowRequest {
  int operating_mode = 0;
  std::string text;
  friend bool operator==(const CleanupWindowRequest&, const CleanupWindowRequest&) = default;
};

class AdminModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Creates the first data set of the program folder, then opens the demo-data window.
  void FirstRunSetup(int operating_mode, int program_variant);
  // Copies the data folders into zdbf\bf and packs them with the main window's ZIP object into
  // zdbf\main1.fg (kind 1) or zdbf\main2.fg (kind 2).
  void AutoBackup(rt::ZipArchive& zip_object, int kind);
  // Each opens its window not modally, owned by the main window.
  void OpenBackupWindow();
  void OpenRepairWindow();
  void OpenCleanupWindow(int operating_mode, const std::string& text);
  void OpenTransferWindow();
  // Modal, owned by the main window; starts from `rights` and, when the window closes, writes the
  // names and flags of the group it edited back into them.
  void OpenRightsWindow(int operating_mode, RightsList& rights);
  // Opens the help file at the topic, or offers its download when the file is missing.
  void OpenHelp(const std::string& topic);

  // The last request of each entry.
  const FirstRunRequest& FirstRun() const { return first_run_; }
  const AutoBackupRequest& AutoBackupRequested() const { return auto_backup_; }
  const CleanupWindowRequest& CleanupWindow() const { return cleanup_window_; }
  int RightsWindowMode() const { return rights_window_mode_; }
  const std::string& HelpTopic() const { return help_topic_; }

 private:
  FirstRunRequest first_run_;
  AutoBackupRequest auto_backup_;
  CleanupWindowRequest cleanup_window_;
  int rights_window_mode_ = 0;
  std::string help_topic_;
};

}  // namespace tarvin
