#include "personnel/personnel_tables.h"

#include "core/shared_context.h"
#include "personnel/employee_records.h"
#include "personnel/roster_scheme.h"
#include "runtime/files/files.h"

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

void RegisterPersonnelKeyHolders(KeyHolderRegistry& registry) {
  // The roster's own record: the owner's change writes the card itself, the holders follow.
  KeyHolder roster;
  roster.kind = KeyKind::kEmployee;
  roster.table = "rsk\\hmc";
  roster.field = "姓名";
  roster.record = true;
  roster.code_field = "档案编号";
  roster.rows_go = false;
  registry.Declare(std::move(roster));

  const auto roster_paths = [](const SharedContext& context) {
    return RosterTablePaths{rt::JoinPath(context.personnel_folder, "hmc.edb"), {}, false};
  };
  registry.DeclareSample(
      {KeyKind::kEmployee, [roster_paths](const SharedContext& context, int n) -> std::optional<KeyRef> {
         const std::string number = "K" + std::to_string(n);
         const std::string name = "扫查职工" + std::to_string(n);
         std::string error;
         const rt::ScopedSecret password = TablePassword(context);
         if (SaveEmployeeAsNew(roster_paths(context), password.View(),
                               {{{"档案编号", number}, {"姓名", name}}, {}, {}},
                               error) != RecordOutcome::kDone)
           return std::nullopt;
         return KeyRef{number, name, {}, {}};
       }});
  // 花名册编辑's 修改 of a card whose 姓名 was changed, and its 删除 (the roster's 删除 calls the same).
  registry.DeclarePath(
      {KeyKind::kEmployee, "花名册编辑 修改", true,
       [roster_paths](const SharedContext& context, const KeyRef& key, const std::string& to) {
         std::string error;
         const RecordOutcome outcome =
             SaveEmployeeChanges(context, roster_paths(context), key.code,
                                 {{{"档案编号", key.code}, {"姓名", to}}, {}, {}}, error);
         return KeyPathResult{outcome == RecordOutcome::kDone, error};
       }});
  registry.DeclarePath({KeyKind::kEmployee, "花名册编辑 删除", false,
                        [roster_paths](const SharedContext& context, const KeyRef& key, const std::string&) {
                          std::string error;
                          const RecordOutcome outcome =
                              DeleteEmployee(context, roster_paths(context), key.code, error);
                          return KeyPathResult{outcome == RecordOutcome::kDone, error};
                        }});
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
