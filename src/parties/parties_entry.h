#pragma once
// Entry of the customers sub-application: customers, suppliers and other receivables.
#include <array>
#include <string>

namespace tarvin {

enum class PartyKind { kCustomers = 1, kSuppliers = 2, kOtherReceivables = 3 };

// What the customers module keeps from its last entry, in the order the entry receives it.
struct CustomerModuleState {
  std::string table_password;
  std::string customer_folder;
  std::string goods_folder;
  std::string accounting_folder;
  std::string operator_name;
  std::array<int, 3> rights_flags{};  // 积分设置, 储值卡充值, 级别设置; all 0 for suppliers and others
  int option_a = 0;                   // the main window passes 1
  std::string shop_name;
  std::string supplier_folder;
  PartyKind kind = PartyKind::kCustomers;
  friend bool operator==(const CustomerModuleState&, const CustomerModuleState&) = default;
};

class CustomerModule {
 public:
  // Opens, without owner and not modally, "公司客户设置", "供应商设置" or "其他应收款设置" by
  // kind. Keeps the values; the windows open once they exist.
  void OpenCustomerModule(const std::string& table_password, const std::string& customer_folder,
                          const std::string& goods_folder, const std::string& accounting_folder,
                          const std::string& operator_name, const std::array<int, 3>& rights_flags,
                          int option_a, const std::string& shop_name, const std::string& supplier_folder,
                          PartyKind kind);

  const CustomerModuleState& State() const { return state_; }

 private:
  CustomerModuleState state_;
};

}  // namespace tarvin
