#include "commission/commission_tables.h"

#include "core/document_tables.h"

namespace tarvin {

const std::vector<rt::FieldDesc>& SalesTotalBandFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"起点", rt::FieldType::Double}, {"终点", rt::FieldType::Double}, {"提成比例", rt::FieldType::Double}};
  return fields;
}

// The document window reads 降低 and 比例 of fcbl by these names.
const std::vector<rt::FieldDesc>& AttachmentRatioFields() {
  static const std::vector<rt::FieldDesc> fields = {{"类别", rt::FieldType::Text, 20},
                                                    {"起点", rt::FieldType::Text, 20},
                                                    {"最高", rt::FieldType::Text, 20},
                                                    {"降低", rt::FieldType::Text, 20},
                                                    {"比例", rt::FieldType::Text, 20}};
  return fields;
}

const std::vector<rt::FieldDesc>& CommissionPeopleFields() {
  // A commission person is offered as a sale's 经手人: the document's 提成人, an item of its 综合.
  static const std::vector<rt::FieldDesc> fields = {
      {"姓名", rt::FieldType::Text, 20, {}, true, DocumentStaffPlaces()},
      {"提成方案", rt::FieldType::Text, 20}};
  return fields;
}

void RegisterCommissionTables(TableSchemaRegistry& registry) {
  registry.Register({"tck\\zetc", SalesTotalBandFields(), {}});
  registry.Register({"tck\\fcbl", AttachmentRatioFields(), {}});
  registry.Register({"tck\\glyg", AttachmentAssociationFields(), {}});
  registry.Register({"rsk\\tcyg", CommissionPeopleFields(), {}});
}

void RegisterCommissionKeyHolders(KeyHolderRegistry& registry) {
  // A sale finds its association by the customer's name: a rename must carry it, or her sales lose
  // the association's discount; a customer deleted takes it along, or the next customer given her
  // name would inherit it. It keeps nothing of its own against a delete.
  KeyHolder association;
  association.kind = KeyKind::kCustomer;
  association.table = "tck\\glyg";
  association.field = "附加对象名称";
  registry.Declare(std::move(association));
}

}  // namespace tarvin
