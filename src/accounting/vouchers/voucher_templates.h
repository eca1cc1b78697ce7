#pragma once
// The report templates of the voucher windows, kept as .grf text in assets/grf/accounting and
// compiled in; each loads through LoadReportTemplate.
#include <string_view>

namespace tarvin {

enum class VoucherTemplate {
  kAccountSummary,  // 科目汇总表
};

std::string_view VoucherTemplateText(VoucherTemplate which);

}  // namespace tarvin
