#pragma once
// Entry of the commission settings windows.
#include <string>

namespace tarvin {

// What the commission settings windows keep from their last entry, in the order it is received.
struct CommissionSettingsContext {
  std::string goods_folder;
  std::string customer_folder;
  std::string commission_folder;
  std::string table_password;
  std::string settings_password;  // received but not read
  int kind = 0;
  friend bool operator==(const CommissionSettingsContext&, const CommissionSettingsContext&) = default;
};

class CommissionModule {
 public:
  // Kind 1 "提成方案管理", 2 "提成人管理", 3 "业务附加管理", 4 the rate window the commission
  // scheme in tck\tc.ini chooses; each modal, with no owner. Keeps the values; the windows open
  // once they exist.
  void OpenCommissionSettings(const std::string& goods_folder, const std::string& customer_folder,
                              const std::string& commission_folder, const std::string& table_password,
                              const std::string& settings_password, int kind);

  const CommissionSettingsContext& Context() const { return context_; }

 private:
  CommissionSettingsContext context_;
};

}  // namespace tarvin
