#include "admin/admin_entry.h"

namespace tarvin {

void AdminModule::FirstRunSetup(int operating_mode, int program_variant) {
  first_run_ = {operating_mode, program_variant};
}

void AdminModule::AutoBackup(rt::ZipArchive& zip_object, int kind) { auto_backup_ = {&zip_object, kind}; }

void AdminModule::OpenBackupWindow() {}

void AdminModule::OpenRepairWindow() {}

void AdminModule::OpenCleanupWindow(int operating_mode, const std::string& text) {
  cleanup_window_ = {operating_mode, text};
}

void AdminModule::OpenTransferWindow() {}

void AdminModule::OpenRightsWindow(int operating_mode, RightsList&) { rights_window_mode_ = operating_mode; }

void AdminModule::OpenHelp(const std::string& topic) { help_topic_ = topic; }

}  // namespace tarvin
