#include "payroll/payroll_tables.h"

namespace tarvin {

const std::vector<rt::FieldDesc>& PayrollMonthFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"帐套", rt::FieldType::Text, 30, {}, true},
      {"年", rt::FieldType::Text, 10},
      {"月", rt::FieldType::Text, 4},
      {"数据", rt::FieldType::Memo, 0, "!&"},
      {"表头", rt::FieldType::Memo, 0, "!&"},
      {"分割号", rt::FieldType::Text, 10},
      {"应发", rt::FieldType::Text, 20},
      {"应扣", rt::FieldType::Text, 20},
  };
  return fields;
}

const std::vector<rt::FieldDesc>& PayrollAccountSetFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"帐套", rt::FieldType::Text, 30, {}, true}, {"姓名", rt::FieldType::Memo, 0, "!"},
      {"加方", rt::FieldType::Memo, 0, "!"},       {"减方", rt::FieldType::Memo, 0, "!"},
      {"编号", rt::FieldType::Memo, 0, "!"},       {"总账科目", rt::FieldType::Text, 40},
      {"明细科目", rt::FieldType::Text, 40},
  };
  return fields;
}

void RegisterPayrollTables(TableSchemaRegistry& registry) {
  // Both accounts empty: the voucher then debits 管理费用/工资.
  registry.Register(
      {"gzk\\gzzt", PayrollAccountSetFields(), {{"示例帐套", "", "基本工资!奖金", "扣款", "", "", ""}}});
  registry.Register({"gzk\\gzjl",
                     PayrollMonthFields(),
                     {{"示例帐套", "2009", "3", "", "&基本工资!奖金!扣款", "2", "0", "0"}}});
}

}  // namespace tarvin
