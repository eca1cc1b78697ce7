#include "admin/admin_entry.h"

namespace tarvin {

void AdminModule::FirstRunSetup(const SharedContext& context, int operating_mode, int program_variant) {
  first_run_ = {context, operating_mode, program_variant};
}

void AdminModule::AutoBackup(const std::string& settings_password_blob, const std::string& key_text,
                             rt::HWND owner_window, rt::ZipArchive* zip_object,
                             const std::string& product_folder_name, int type) {
  auto_backup_ = {settings_password_blob, key_text, owner_window, zip_object, product_folder_name, type};
}

void AdminModule::OpenBackupWindow(rt::HWND owner_window, const std::string& settings_password_blob,
                                   const std::string& key_text, const std::string& product_folder_name) {
  backup_window_ = {owner_window, settings_password_blob, key_text, product_folder_name};
}

void AdminModule::OpenRepairWindow(rt::HWND owner_window) { repair_owner_ = owner_window; }

void AdminModule::OpenCleanupWindow(int operating_mode, const std::string& text) {
  cleanup_window_ = {operating_mode, text};
}

void AdminModule::OpenTransferWindow(rt::HWND owner_window) { transfer_owner_ = owner_window; }

void AdminModule::OpenRightsWindow(const std::string& key_text, const std::string& operator_table_path,
                                   const std::string& table_password_blob, int operating_mode,
                                   std::vector<std::string>& rights_names, std::vector<int>& rights_flags,
                                   const std::string& operator_name) {
  rights_window_ = {key_text,       operator_table_path,          table_password_blob,
                    operating_mode, {rights_names, rights_flags}, operator_name};
}

void AdminModule::OpenHelp(const std::string& topic) { help_topic_ = topic; }

}  // namespace tarvin
