#include "goods/goods_tables.h"

#include "core/category_path.h"
#include "goods/category_tree.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"

namespace tarvin {

using rt::FieldType;

std::vector<rt::FieldDesc> TreeTableFields(bool with_code, std::string_view path_separator) {
  std::vector<rt::FieldDesc> fields = {
      {"标题", FieldType::Text, kTreeTitleLength, std::string(path_separator), true},
      {"图片索引", FieldType::Integer},
      {"选中图片", FieldType::Integer},
      {"项目数值", FieldType::Integer},
      {"标志", FieldType::Integer},
      {"层次", FieldType::Integer},
  };
  if (with_code) fields.push_back({"编号", FieldType::Integer});
  return fields;
}

std::vector<rt::FieldDesc> GroupTreeFields() { return TreeTableFields(false, kCategorySeparator); }

const std::vector<rt::FieldDesc>& WarehouseFields() {
  static const std::vector<rt::FieldDesc> fields = {{"编号", FieldType::Integer},
                                                    {"仓库名称", FieldType::Text, 40, {}, true},
                                                    {"仓库保管", FieldType::Text, 20}};
  return fields;
}

const std::vector<rt::FieldDesc>& ClassValueFields() {
  static const std::vector<rt::FieldDesc> fields = {{"一", FieldType::Text, kClassPathLength, "/"},
                                                    {"二", FieldType::Text, kClassValueLength, {}, true},
                                                    {"三", FieldType::Text, 20},
                                                    {"四", FieldType::Text, 120}};
  return fields;
}

void RegisterGoodsTables(TableSchemaRegistry& registry) {
  registry.Register({"spk\\spkc", BuildGoodsFieldList(), {}});
  registry.Register({"spk\\cksz", WarehouseFields(), {}});
  registry.Register({"spk\\spxl", TreeTableFields(true, kCategorySeparator), {}});
  registry.Register({"spk\\cmfl", TreeTableFields(false, kClassSeparator), {}});
  registry.Register({"spk\\flsz", TreeTableFields(false, kClassSeparator), {}});
  registry.Register({"spk\\spcm", ClassValueFields(), {}});
  // Category paths, headers, cell names and one rate per sales region have no length limit.
  registry.Register({"tck\\tcb",
                     {{"分类", FieldType::Memo},
                      {"商品编号", FieldType::Text, 20},
                      {"商品名称", FieldType::Text, 40},
                      {"扩展方式", FieldType::Text, 20},
                      {"表头", FieldType::Memo},
                      {"内容", FieldType::Memo},
                      {"提成比例", FieldType::Memo},
                      {"方式", FieldType::Logical}},
                     {}});
}

const std::vector<ShopShapedTable>& ShopShapedGoodsTables() {
  static const std::vector<ShopShapedTable> tables = {{"spk",
                                                       {"spkc.edb", "spkcbak.edb", "spkcbk.edb"},
                                                       false,
                                                       BuildGoodsFieldList(),
                                                       true,
                                                       {rt::FieldType::Memo}}};
  return tables;
}

bool CreateGoodsTable(std::string_view path, std::string_view password,
                      const std::vector<rt::FieldDesc>& fields) {
  if (!rt::CreateTable(path, fields)) return false;
  if (password.empty()) return true;
  rt::TableFile table;
  return table.Open(path, "") && table.ChangePassword(password);
}

bool MakeScratchTables(rt::TableFile& goods, const GoodsTableSet& tables, std::string_view password) {
  bool made = MakeViewTable(goods, tables, password);
  made = goods.CreateEmptyCopy(tables.print_copy, password) && made;
  std::vector<rt::FieldDesc> code_only;
  for (const rt::FieldDesc& field : goods.Fields())
    if (field.name == "商品编号") code_only.push_back(field);
  return !code_only.empty() && CreateGoodsTable(tables.import_codes, password, code_only) && made;
}

bool MakeViewTable(rt::TableFile& goods, const GoodsTableSet& tables, std::string_view password) {
  return goods.CreateEmptyCopy(tables.view, password) && goods.CreateEmptyCopy(tables.staging, password);
}

}  // namespace tarvin
