#pragma once
// The built-in templates of the three ledgers, each in a debit-side variant (accounts of 方向 "真")
// and a credit-side one (all others); they differ in the sign of the running balance.
#include <string_view>

namespace tarvin {

enum class LedgerTemplateKind { kGeneral = 0, kThreeColumn = 1, kMultiColumn = 2 };

std::string_view LedgerTemplate(LedgerTemplateKind kind, bool debit_side);

}  // namespace tarvin
