#pragma once
// Entry of the finance-documents sub-application: receipts, payments, loans and expense claims in
// the one window "财务单据". The module reads folders, operator, shop name and passwords from the
// shared context when it needs them (a table or tzrb.ini deciphers its password at that moment);
// it keeps the mode of the last opening and the open window.
#include <memory>
#include <string>
#include <string_view>

#include "core/sub_application_module.h"
#include "finance_docs/finance_save.h"

namespace tarvin {

namespace ui {
class UiInstance;
}
class FinanceDocWindow;

class FinanceDocumentsModule : public SubApplicationModule {
 public:
  explicit FinanceDocumentsModule(const SharedContext& context);
  ~FinanceDocumentsModule();
  FinanceDocumentsModule(const FinanceDocumentsModule&) = delete;
  FinanceDocumentsModule& operator=(const FinanceDocumentsModule&) = delete;

  // The UI library instance the window is built on (the program's FinanceDocumentsUi). Without
  // one the entry keeps the request and opens nothing.
  void SetUi(ui::UiInstance* finance_ui) { ui_ = finance_ui; }

  // Opens the window "财务单据" not modally, owned by the main window (the shell passes the
  // business mode): keeps the mode, makes lsk, and loads the window afresh; a window still open
  // comes to the front with what it holds.
  void OpenFinanceDocuments(FinanceDocMode mode);

  FinanceDocMode Mode() const { return mode_; }
  // How often the window was asked for.
  int Calls() const { return calls_; }
  // The open window, or null.
  FinanceDocWindow* Window() { return window_.get(); }
  void CloseWindow();

  std::string FinanceFolder() const { return ProgramArea("cwk"); }
  std::string SupplierFolder() const { return ProgramArea("gyk"); }
  std::string SettingsFile() const;  // <program folder>\tzrb.ini
  // Where a save of a document of that year finds its tables.
  FinanceSavePaths SavePaths(std::string_view year_text) const;

 private:
  ui::UiInstance* ui_ = nullptr;
  FinanceDocMode mode_ = FinanceDocMode::kBusiness;
  int calls_ = 0;
  std::unique_ptr<FinanceDocWindow> window_;
};

}  // namespace tarvin
