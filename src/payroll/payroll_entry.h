#pragma once
// Entry of the payroll sub-application.
#include <string>

#include "runtime/gdi/types.h"

namespace tarvin {

// What the payroll module keeps from its last entry, in the order the entry receives it.
struct PayrollContext {
  std::string personnel_folder;
  std::string payroll_folder;
  std::string accounting_folder;
  std::string commission_folder;
  int option_a = 0;  // the main window passes 1
  std::string goods_folder;
  int option_b = 0;  // the main window passes 1
  std::string table_password;
  std::string shop_name;
  std::string operator_name;
  int commission_fill_option = 0;  // 1: the auto-fill window offers its commission choice
  rt::HWND owner_window = 0;
  friend bool operator==(const PayrollContext&, const PayrollContext&) = default;
};

class PayrollModule {
 public:
  // Opens the payroll window not modally, owned by the main window. Keeps the values; the window
  // opens once it exists.
  void OpenPayroll(const std::string& personnel_folder, const std::string& payroll_folder,
                   const std::string& accounting_folder, const std::string& commission_folder, int option_a,
                   const std::string& goods_folder, int option_b, const std::string& table_password,
                   const std::string& shop_name, const std::string& operator_name, int commission_fill_option,
                   rt::HWND owner_window);

  const PayrollContext& Context() const { return context_; }

 private:
  PayrollContext context_;
};

}  // namespace tarvin
