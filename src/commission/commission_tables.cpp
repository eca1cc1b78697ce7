#include "commission/commission_tables.h"

#include "core/document_tables.h"
#include "core/shared_context.h"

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

  // A sale to the customer shares its commission with the associated person by this name; the
  // commission people are offered and counted by theirs. Both follow a rename; the owner takes them
  // out before the employee goes, or the share and the person would outlive her.
  const auto person = [&registry](std::string table, std::string field, std::string phrase,
                                  std::string_view way_forward) {
    KeyHolder holder;
    holder.kind = KeyKind::kEmployee;
    holder.table = std::move(table);
    holder.field = std::move(field);
    holder.any_row_holds = true;
    holder.phrase = std::move(phrase);
    holder.way_forward = std::string(way_forward);
    holder.rows_go = false;
    registry.Declare(std::move(holder));
  };
  person("tck\\glyg", "相关提成人", "是业务附加的相关提成人", kAssociationPersonWayForward);
  person("rsk\\tcyg", "姓名", "是提成人", kCommissionPersonWayForward);

  // Both windows delete the person's rows and save the rest as they stand: the same as taking her
  // rows out of the table in one write.
  const auto take_rows_out = [](const SharedContext& context, const HolderPlace& place) {
    rt::TableFile table;
    if (!table.Open(place.path, TablePassword(context).View()) || !table.Begin()) return false;
    const rt::Selection rows = KeySelection(place, place.key.name);
    if (table.Count(rows) > 0 && (!table.MarkDeleted(rows) || !table.Purge())) {
      table.Rollback();
      return false;
    }
    return table.Commit();
  };
  registry.DeclareWayForward({std::string(kAssociationPersonWayForward), take_rows_out});
  registry.DeclareWayForward({std::string(kCommissionPersonWayForward), take_rows_out});
}

}  // namespace tarvin
