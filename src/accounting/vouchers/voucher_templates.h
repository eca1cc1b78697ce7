#pragma once
// The report templates of the voucher windows, kept as .grf text in assets/grf/accounting and
// compiled in; each loads through LoadReportTemplate.
#include <string_view>

namespace tarvin {

enum class VoucherTemplate {
  kAccountSummary,  // 科目汇总表
  // 记账凭证 by use and colour (sky blue, dark green).
  kSingleBlue,
  kSingleGreen,
  kPagedBlue,  // 分页套打
  kPagedGreen,
  kDividedBlue,  // 分割套打
  kDividedGreen,
  kFullBlue,  // 整页打印
  kFullGreen,
};

std::string_view VoucherTemplateText(VoucherTemplate which);

}  // namespace tarvin
