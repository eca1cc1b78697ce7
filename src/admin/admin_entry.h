#pragma once
// Entries of the data administration tools: first-run set-up, automatic and manual backup, repair,
// cleanup, transfer, operator rights and help.
#include <string>
#include <vector>

#include "core/rights.h"
#include "core/shared_context.h"
#include "runtime/gdi/types.h"

namespace rt {
class ZipArchive;  // the main window's ZIP object
}

namespace tarvin {

struct FirstRunValues {
  SharedContext context;
  int operating_mode = 0;
  int program_variant = 0;
  friend bool operator==(const FirstRunValues&, const FirstRunValues&) = default;
};

struct AutoBackupValues {
  std::string settings_password_blob;  // KeyList item 0
  std::string key_text;
  rt::HWND owner_window = 0;
  rt::ZipArchive* zip_object = nullptr;
  std::string product_folder_name;
  int type = 0;  // 1 at start-up, 2 at shut-down
  friend bool operator==(const AutoBackupValues&, const AutoBackupValues&) = default;
};

struct BackupWindowValues {
  rt::HWND owner_window = 0;
  std::string settings_password_blob;  // KeyList item 0
  std::string key_text;
  std::string product_folder_name;
  friend bool operator==(const BackupWindowValues&, const BackupWindowValues&) = default;
};

struct CleanupWindowValues {
  int operating_mode = 0;
  std::string text;
  friend bool operator==(const CleanupWindowValues&, const CleanupWindowValues&) = default;
};

struct RightsWindowValues {
  std::string key_text;
  std::string operator_table_path;
  std::string table_password_blob;  // KeyList item 1
  int operating_mode = 0;
  RightsList rights;
  std::string operator_name;
  friend bool operator==(const RightsWindowValues&, const RightsWindowValues&) = default;
};

// What the system windows keep from their entries; each entry replaces its own values. Until the
// windows exist, every entry keeps what it receives and opens nothing.
class AdminModule {
 public:
  // Creates the first data set of the program folder, then opens the demo-data window.
  void FirstRunSetup(const SharedContext& context, int operating_mode, int program_variant);
  // Zips the data folders into bfk\main1.fg (type 1) or bfk\main2.fg (type 2).
  void AutoBackup(const std::string& settings_password_blob, const std::string& key_text,
                  rt::HWND owner_window, rt::ZipArchive* zip_object, const std::string& product_folder_name,
                  int type);
  void OpenBackupWindow(rt::HWND owner_window, const std::string& settings_password_blob,
                        const std::string& key_text, const std::string& product_folder_name);
  void OpenRepairWindow(rt::HWND owner_window);
  void OpenCleanupWindow(int operating_mode, const std::string& text);
  void OpenTransferWindow(rt::HWND owner_window);
  // Modal; when the window closes it writes its names and flags back into the caller's lists.
  void OpenRightsWindow(const std::string& key_text, const std::string& operator_table_path,
                        const std::string& table_password_blob, int operating_mode,
                        std::vector<std::string>& rights_names, std::vector<int>& rights_flags,
                        const std::string& operator_name);
  // Opens the help file at the topic, or offers its download when the file is missing.
  void OpenHelp(const std::string& topic);

  const FirstRunValues& FirstRun() const { return first_run_; }
  const AutoBackupValues& AutoBackupRequest() const { return auto_backup_; }
  const BackupWindowValues& BackupWindow() const { return backup_window_; }
  rt::HWND RepairWindowOwner() const { return repair_owner_; }
  const CleanupWindowValues& CleanupWindow() const { return cleanup_window_; }
  rt::HWND TransferWindowOwner() const { return transfer_owner_; }
  const RightsWindowValues& RightsWindow() const { return rights_window_; }
  const std::string& HelpTopic() const { return help_topic_; }

 private:
  FirstRunValues first_run_;
  AutoBackupValues auto_backup_;
  BackupWindowValues backup_window_;
  rt::HWND repair_owner_ = 0;
  CleanupWindowValues cleanup_window_;
  rt::HWND transfer_owner_ = 0;
  RightsWindowValues rights_window_;
  std::string help_topic_;
};

}  // namespace tarvin
