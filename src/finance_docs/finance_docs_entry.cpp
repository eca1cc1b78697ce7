#include "finance_docs/finance_docs_entry.h"

namespace tarvin {

void FinanceDocumentsModule::OpenFinanceDocuments(FinanceDocMode mode) {
  mode_ = mode;
  ++calls_;
}

}  // namespace tarvin
