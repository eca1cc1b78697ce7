/*
 * Chooses which staff names to offer, replaces the stored handler names and looks up a goods'
 * commission rate. SaveHandlerNames and StaffCandidates meet in the handler table: what the first
 * writes, the second offers for types that are not sales, and saving an empty list brings the
 * whole roster back.
 */
#include "documents/doc_staff.h"

#include "core/document_tables.h"
#include "core/field_texts.h"
#include "core/table_schema.h"
#include "documents/doc_types.h"
#include "runtime/files/files.h"

namespace tarvin {

ReadResult StaffCandidates(std::string_view personnel_folder, std::string_view password, int type,
                           std::vector<std::string>& names) {
  names.clear();
  const std::string table = rt::JoinPath(personnel_folder, IsSalesType(type) ? "tcyg.edb" : "jsyg.edb");
  // A missing table falls through to the roster, but one that is there and cannot be read ends the
  // call with its failure.
  if (rt::FileExists(table))
    if (ReadResult read = ReadFieldTexts(table, password, "姓名", names); !read) return read;
  if (!names.empty()) return ReadResult::Loaded();
  return ReadFieldTexts(rt::JoinPath(personnel_folder, "hmc.edb"), password, "姓名", names);
}

const std::vector<rt::FieldDesc>& HandlerFilterFields() {
  // A handler is offered as a purchase's 经手人: the document's 提成人, an item of its 综合.
  static const std::vector<rt::FieldDesc> fields = {
      {"姓名", rt::FieldType::Text, 20, {}, true, DocumentStaffPlaces()}};
  return fields;
}

bool SaveHandlerNames(std::string_view path, std::string_view password,
                      const std::vector<std::string>& names) {
  // This step lies outside the write group below, so a table made here stays, empty, when a later
  // step fails.
  if (!rt::FileExists(path)) {
    TableSchemaRegistry registry;
    const std::string name = rt::FileNamePart(path);
    // The schema name is the file name up to its last dot: "jsyg.edb" gives "jsyg".
    registry.Register({std::string(name.substr(0, name.rfind('.'))), HandlerFilterFields(), {}});
    if (!MakeMissingTables(registry, rt::FolderPart(path), password)) return false;
  }
  rt::TableFile table;
  if (!table.Open(path, password) || !table.Begin()) return false;
  // After the first failure ok stays false, the remaining names are skipped and the removal is
  // rolled back too.
  bool ok = table.RemoveAll();
  for (const std::string& name : names)
    if (ok) ok = table.Append({name});
  return ok ? table.Commit() : (table.Rollback(), false);
}

std::optional<GoodsRate> FindGoodsRate(rt::TableFile& rates, std::string_view goods_code) {
  // This moves the current record of the caller's open table.
  if (!rates.First() || !rates.Find(rt::TableFilter().Equals("商品编号", rt::Value(goods_code))))
    return std::nullopt;
  return GoodsRate{rates.ReadText("提成比例"), rates.ReadLogical("方式")};
}

}  // namespace tarvin
