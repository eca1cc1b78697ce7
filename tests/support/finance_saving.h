#pragma once
// A finance document saved as the finance window's 保存 saves it, on a program folder's context:
// the checks before anything is touched, then the save across the year's table, the vouchers, the
// party and the ledger. Header only, for test programs that link the finance documents library.
#include <string>

#include "core/shared_context.h"
#include "finance_docs/finance_docs_entry.h"
#include "finance_docs/finance_document.h"
#include "finance_docs/finance_save.h"

namespace testing_support {

// `d` as the window holds it (type, date boxes and 日期框, number, names and figures filled), saved
// in business mode into the year its 年编辑框 names; a refusal of the checks comes back unsaved.
inline tarvin::FinanceSaveResult SaveFinanceAsTheWindowSaves(const tarvin::SharedContext& c,
                                                             const tarvin::FinanceDocument& d,
                                                             const std::string& operator_name) {
  const tarvin::FinanceDocumentsModule module(c);
  const tarvin::FinanceSavePaths paths = module.SavePaths(d.year);
  const rt::ScopedSecret password = tarvin::TablePassword(c);
  tarvin::FinanceMessages refused = tarvin::CheckFinanceSave(d, paths, password.View());
  if (!refused.empty()) return {false, std::move(refused), 0};
  return tarvin::SaveFinanceDocumentTables(d, tarvin::FinanceDocMode::kBusiness, paths, password.View(),
                                           operator_name);
}

}  // namespace testing_support
