#include "accounting/chart/voucher_line.h"

#include <cmath>

namespace tarvin {

bool WriteVoucherLine(rt::TableFile& vouchers, const VoucherLineRecord& line) {
  return vouchers.Append({static_cast<double>(line.年),
                          static_cast<double>(line.月),
                          static_cast<double>(line.日),
                          line.号,
                          line.行次,
                          line.颜色,
                          line.摘要,
                          line.总账科目,
                          line.核算科目,
                          line.明细科目,
                          line.借方金额,
                          line.贷方金额,
                          line.方向,
                          line.备用金额一,
                          line.备用金额二,
                          line.附件,
                          line.会计主管,
                          line.出纳,
                          line.审核,
                          line.制单,
                          line.余额,
                          line.对账信息,
                          line.单据编号,
                          line.工资结构,
                          line.系统生成});
}

int NextVoucherNumber(const rt::TableFile& vouchers, int year, int month) {
  rt::TableFilter month_lines;
  month_lines.Equals("年", static_cast<double>(year)).Equals("月", static_cast<double>(month));
  const std::optional<double> largest = vouchers.Max("号", month_lines);
  if (!largest) return -1;
  return static_cast<int>(std::lround(std::max(*largest, 0.0))) + 1;
}

}  // namespace tarvin
