#include "commission/commission_entry.h"

namespace tarvin {

void CommissionModule::OpenCommissionSettings(int kind) { kind_ = kind; }

}  // namespace tarvin
