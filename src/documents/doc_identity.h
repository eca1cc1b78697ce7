#pragma once
// What the document on screen is: its type, in this one place. The window, line entry, checkout,
// posting and printing read it here; only the window's type, opening and execution steps change it.
// The number has its own home in the window's number cell 基本表 (0,3) (正在编辑单据框 holds the key
// of the draft being edited); during an execution this object keeps the number the cell showed
// before, so an unposted checkout can put it back.
#include <string>
#include <utility>

#include "documents/doc_types.h"

namespace tarvin {

class DocumentIdentity {
 public:
  // CurrentDocType: 0 until a type is applied. While an order is being executed it reads as the
  // sale or purchase it becomes (3 → 2, 6 → 5).
  int Type() const {
    if (!executing_) return type_;
    if (type_ == doc_type::kCustomerOrder) return doc_type::kWholesale;
    if (type_ == doc_type::kPurchaseOrder) return doc_type::kPurchase;
    return type_;
  }
  // The type the document was entered as: an order stays an order during its execution.
  int EnteredType() const { return type_; }
  bool Executing() const { return executing_; }

  // A type applied from the list or a stored document opened; any execution is over.
  void SetType(int type) {
    type_ = type;
    executing_ = false;
    number_before_.clear();
  }
  // The document is handed over for posting; `shown` is what the number cell held until now.
  void BeginExecution(std::string shown) {
    executing_ = true;
    number_before_ = std::move(shown);
  }
  // Checkout closed without a posting: the entered type is back; gives the number to show again.
  std::string CancelExecution() {
    executing_ = false;
    return std::exchange(number_before_, std::string());
  }

 private:
  int type_ = 0;
  bool executing_ = false;
  std::string number_before_;
};

}  // namespace tarvin
