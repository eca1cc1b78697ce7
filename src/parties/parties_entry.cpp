#include "parties/parties_entry.h"

#include "core/rights.h"

namespace tarvin {

void CustomerModule::OpenCustomerModule(PartyKind kind) { kind_ = kind; }

CustomerRights CustomerModule::Rights() const {
  const RightsList& rights = Context().rights;
  return {HasRight(rights, "积分设置"), HasRight(rights, "储值卡充值"), HasRight(rights, "级别设置")};
}

}  // namespace tarvin
