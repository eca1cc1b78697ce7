// Help: the manuals' pages in the desktop's browser, or the help download when a page is missing.
#include <string>

#include "admin/admin_entry.h"
#include "admin/help_download_window.h"
#include "admin/help_manuals.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/files/manual_page.h"

namespace tarvin {

void AdminModule::OpenHelp(const std::string& topic) {
  help_topic_ = topic;
  OpenManual(kMainManual, topic);
}

void AdminModule::OpenManual(std::string_view manual, std::string_view topic) {
  const std::string page = ManualPagePath(manual, topic);
  // Stops if there is no page, if it opened, or if it is present but failed to open. In the last
  // case OpenManualPage has already shown its message, and a download would not help.
  if (page.empty() || OpenManualPage(page, Context().owner_window) || ManualPagePresent(page)) return;
  rt::StandardMessageBox("说明书不存在，需要下载", rt::kBoxOk, {}, Context().owner_window);
  // Without the interface there is no window to offer, so the message above is all the user gets.
  if (ui_ == nullptr) return;
  HelpDownloadWindow window(*ui_, *this, page);
  if (window.Create()) window.ShowModal();
}

void AdminModule::ConnectHelp(HelpHook& hook) {
  // The handler keeps a pointer to this module, so the module must outlive the hook's use of it.
  hook.Connect([this](const HelpRequest& request) {
    OpenManual(request.file, request.topic > 0 ? std::to_string(request.topic) : std::string());
  });
}

bool AdminModule::ManualPagePresent(std::string_view page) const {
  return rt::ManualPageOpenable(Context().program_folder, page);
}

bool AdminModule::OpenManualPage(std::string_view page, rt::HWND owner) const {
  // A missing page fails silently, leaving the caller to offer the download.
  if (!ManualPagePresent(page)) return false;
  if (rt::OpenManualPage(Context().program_folder, page)) return true;
  rt::StandardMessageBox(kManualNotOpenedText, rt::kBoxCritical, {}, owner);
  return false;
}

}  // namespace tarvin
