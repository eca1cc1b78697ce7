#pragma once
// Entry of the commission settings windows.
#include "core/sub_application_module.h"

namespace tarvin {

class CommissionModule : public SubApplicationModule {
 public:
  using SubApplicationModule::SubApplicationModule;

  // Kind 1 "提成方案管理", 2 "提成人管理", 3 "业务附加管理", 4 the rate window the commission
  // scheme in tck\tc.ini chooses; each modal, with no owner. Keeps the kind; the windows open once
  // they exist.
  void OpenCommissionSettings(int kind);

  int Kind() const { return kind_; }

 private:
  int kind_ = 0;
};

}  // namespace tarvin
