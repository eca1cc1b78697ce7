#include "documents/documents_entry.h"

#include "core/rights.h"

namespace tarvin {

std::string_view AllowedDocumentTypes(DocumentMode mode) {
  switch (mode) {
    case DocumentMode::kSales:
      return "1/2/3/4";
    case DocumentMode::kPurchase:
      return "5/6/7";
    case DocumentMode::kStock:
      return "8/9/10/11/12";
  }
  return "";
}

void DocumentsModule::OpenBusinessDocuments(DocumentMode mode) { mode_ = mode; }

bool DocumentsModule::MayChangeDiscounts() const {
  return mode_ != DocumentMode::kSales || HasRight(Context().rights, "修改折扣");
}

}  // namespace tarvin
