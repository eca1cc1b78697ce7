#pragma once
// Entry of the customers sub-application: customers, suppliers and other receivables.
#include <array>

#include "core/sub_application_module.h"
#include "dialogs/print_services.h"

namespace tarvin {

enum class PartyKind { kCustomers = 1, kSuppliers = 2, kOtherReceivables = 3 };

// The rights that gate the customer hub's commands, in this order: 积分设置, 储值卡充值, 级别设置.
using CustomerRights = std::array<bool, 3>;

class CustomerModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Opens, without owner and not modally, "公司客户设置", "供应商设置" or "其他应收款设置" by
  // kind. Keeps the kind; the windows open once they exist.
  void OpenCustomerModule(PartyKind kind);

  PartyKind Kind() const { return kind_; }
  // The logged-in operator's customer rights as they are now, so a re-login takes effect at once.
  CustomerRights Rights() const;
  // The sub-application's table printing, print-settings window and wait window.
  dialogs::PrintServices& Print() { return print_services_; }

 private:
  PartyKind kind_ = PartyKind::kCustomers;
  dialogs::PrintServices print_services_;
};

}  // namespace tarvin
