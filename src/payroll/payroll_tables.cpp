#include "payroll/payroll_tables.h"

namespace tarvin {

const std::vector<rt::FieldDesc>& PayrollMonthFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"帐套", rt::FieldType::Text, 30}, {"年", rt::FieldType::Text, 10},
      {"月", rt::FieldType::Text, 4},    {"数据", rt::FieldType::Memo},
      {"表头", rt::FieldType::Memo},     {"分割号", rt::FieldType::Text, 10},
      {"应发", rt::FieldType::Text, 20}, {"应扣", rt::FieldType::Text, 20},
  };
  return fields;
}

void RegisterPayrollTables(TableSchemaRegistry& registry) {
  registry.Register({"gzk\\gzjl", PayrollMonthFields(), {}});
}

}  // namespace tarvin
