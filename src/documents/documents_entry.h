#pragma once
// Entries of the documents sub-application: the business document window and its settings dialog.
#include <string_view>

#include "core/sub_application_module.h"
#include "dialogs/wait_window.h"

namespace tarvin {

enum class DocumentMode { kSales = 1, kPurchase = 2, kStock = 3 };

// The document types a mode offers, joined by "/": sales "1/2/3/4", purchase "5/6/7", stock
// "8/9/10/11/12".
std::string_view AllowedDocumentTypes(DocumentMode mode);

class DocumentsModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Opens the document window "商品单据" modally over the main window, offering only the mode's
  // types. Keeps the mode; the window opens once it exists.
  void OpenBusinessDocuments(DocumentMode mode);
  // Opens the settings dialog "综合设置" modally, with no owner, once it exists. It shows the
  // context's axis captions and writes changed ones to tzrb.ini, which the shell reads again.
  void OpenDocumentSettings() { ++settings_calls_; }

  DocumentMode Mode() const { return mode_; }
  // Sales follow the logged-in operator's right 修改折扣 as it is now; purchase and stock
  // documents always allow discounts.
  bool MayChangeDiscounts() const;
  // How often the settings dialog was asked for.
  int DocumentSettingsCalls() const { return settings_calls_; }
  // The document and line-entry windows' wait window.
  dialogs::WaitWindow& Wait() { return wait_window_; }

 private:
  DocumentMode mode_ = DocumentMode::kSales;
  int settings_calls_ = 0;
  dialogs::WaitWindow wait_window_;
};

}  // namespace tarvin
