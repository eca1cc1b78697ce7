#pragma once
// Entry of the finance-documents sub-application: receipts, payments, loans and expense claims.
#include "core/sub_application_module.h"
#include "finance_docs/finance_save.h"

namespace tarvin {

class FinanceDocumentsModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Opens the window "财务单据" not modally, owned by the main window (the shell passes the
  // business mode). Keeps the mode; the window opens once it exists.
  void OpenFinanceDocuments(FinanceDocMode mode);

  FinanceDocMode Mode() const { return mode_; }
  // How often the window was asked for.
  int Calls() const { return calls_; }

 private:
  FinanceDocMode mode_ = FinanceDocMode::kBusiness;
  int calls_ = 0;
};

}  // namespace tarvin
