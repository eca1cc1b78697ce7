#include "personnel/personnel_tables.h"

#include "personnel/roster_scheme.h"

namespace tarvin {

namespace {

std::vector<rt::FieldDesc> NodeFields(std::string title_separators) {
  return {
      {"标题", rt::FieldType::Text, 40, std::move(title_separators), true},
      {"图片索引", rt::FieldType::Integer, 4},
      {"选中图片", rt::FieldType::Integer, 4},
      {"项目数值", rt::FieldType::Integer, 4},
      {"标志", rt::FieldType::Integer, 4},
      {"层次", rt::FieldType::Integer, 4},
  };
}

}  // namespace

const std::vector<rt::FieldDesc>& DepartmentNodeFields() {
  static const std::vector<rt::FieldDesc> fields = NodeFields("\\");
  return fields;
}

const std::vector<rt::FieldDesc>& OptionNodeFields() {
  // A field's values are joined with "&" in its 人事可选 key.
  static const std::vector<rt::FieldDesc> fields = NodeFields("&");
  return fields;
}

void RegisterPersonnelTables(TableSchemaRegistry& registry) {
  registry.Register({"rsk\\hmc", RosterFields(DefaultRosterScheme()), {}});
  for (const ShopShapedTable& shape : ShopShapedPersonnelTables()) registry.DeclareShape(shape);
  registry.Register({"rsk\\rsbm", DepartmentNodeFields(), {}});
  registry.Register({"rsk\\rssz", OptionNodeFields(), {}});
}

const std::vector<ShopShapedTable>& ShopShapedPersonnelTables() {
  static const std::vector<ShopShapedTable> tables = {
      {"rsk",
       {"hmc.edb"},
       false,
       RosterFields(RosterFieldScheme{}),
       false,
       {rt::FieldType::Text, rt::FieldType::DateTime, rt::FieldType::Memo}}};
  return tables;
}

}  // namespace tarvin
