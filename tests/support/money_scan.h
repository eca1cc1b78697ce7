#pragma once
// A scan of every table below a program folder for stored money figures that are not their cent.
// Money is told from quantities, prices and rates by the field's name, as the tables name them:
// - money: a Double field whose name holds 金额 (借方金额, K401金额, 储值金额, 备用金额一, 金额合计, …)
//   or ends in 余额, and 利润, 利润合计, 成本合计, 提成额, 提成合计, 应收款, 定金, 订金, 运费, 应发,
//   应扣, 实发;
// - not money: quantities (数量…), prices (单价, 进价, 售价, 基本成本, 成本价…), rates and
//   discounts (折扣, …比例, 降比, 换算), points (积分, 积分数量, 抵扣积分), typed thresholds and
//   limits (起点, 终点, 挂账额度), years, months, days and codes.
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// True for a field name the scan counts as money.
bool IsMoneyFieldName(std::string_view name);

// One stored figure off its cent: the table's path below the program folder, the field, the record
// number and the figure as its text reads.
struct NoisyMoneyFigure {
  std::string table;
  std::string field;
  int record = 0;
  std::string text;
};

// Every Double money field of every table (.edb) below `program_folder` whose value differs from
// its value rounded half away from zero to the cent, deleted records included; a table that does
// not open with the password is listed with the field "<unreadable>".
std::vector<NoisyMoneyFigure> NoisyMoneyFigures(const std::string& program_folder, std::string_view password);

// The figures as lines for a test failure, at most `limit` of them.
std::string DescribeNoisyMoneyFigures(const std::vector<NoisyMoneyFigure>& figures, std::size_t limit = 20);

}  // namespace testing_support
