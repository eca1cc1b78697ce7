#include "personnel/personnel_tables.h"

#include <algorithm>

#include "core/read_result.h"
#include "core/shared_context.h"
#include "personnel/card_layout.h"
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

namespace {

RosterTablePaths RosterPaths(const SharedContext& context) {
  return RosterTablePaths{rt::JoinPath(context.personnel_folder, "hmc.edb"), {}, false};
}

// 花名册编辑's 修改 of the card of the employee numbered key.code with `field` (姓名 or 档案编号)
// changed to `to`: the card is the record's as the editor shows it, every cell of the design handed back.
KeyPathResult EditCardPath(const SharedContext& context, const KeyRef& key, std::string_view field,
                           const std::string& to) {
  const RosterTablePaths paths = RosterPaths(context);
  std::optional<CardRecord> card;
  std::string unread;
  int record = 0;
  {
    const rt::ScopedSecret password = TablePassword(context);
    rt::TableFile roster;
    if (!roster.Open(paths.roster, password.View()))
      return KeyPathResult{false, TableUnread(paths.roster).Reason()};
    const rt::Selection own(rt::TableFilter().Equals("档案编号", rt::Value(key.code)));
    if (!roster.First() || !roster.Find(own)) return KeyPathResult{false, std::string(kNotSavedText)};
    record = roster.RecordNumber();
    card = StoredCard(context.personnel_folder, roster, &unread);
  }
  if (!card) return KeyPathResult{false, unread};
  const auto cell = std::find_if(card->values.begin(), card->values.end(),
                                 [field](const auto& value) { return value.first == field; });
  if (cell == card->values.end()) return KeyPathResult{false, "登记卡上没有" + std::string(field)};
  cell->second = to;
  std::string error;
  const RecordOutcome outcome =
      SaveEmployeeChanges(context, paths, key.code, *card, error, nullptr, {record, 0});
  return KeyPathResult{outcome == RecordOutcome::kDone, error};
}

KeyPathResult DeleteCardPath(const SharedContext& context, const KeyRef& key) {
  std::string error;
  const RecordOutcome outcome = DeleteEmployee(context, RosterPaths(context), key.code, error);
  return KeyPathResult{outcome == RecordOutcome::kDone, error};
}

}  // namespace

void RegisterPersonnelKeyHolders(KeyHolderRegistry& registry) {
  // The roster's own record: the owner's change writes the card itself, the holders follow. Its
  // 档案编号 is a key of its own (payroll's sets find an employee by it), changed with the record.
  KeyHolder roster;
  roster.kind = KeyKind::kEmployee;
  roster.table = "rsk\\hmc";
  roster.field = "姓名";
  roster.record = true;
  roster.code_field = "档案编号";
  roster.rows_go = false;
  registry.Declare(std::move(roster));
  KeyHolder numbers;
  numbers.kind = KeyKind::kEmployeeNumber;
  numbers.table = "rsk\\hmc";
  numbers.field = "档案编号";
  numbers.record = true;
  numbers.rows_go = false;
  registry.Declare(std::move(numbers));

  // A number's samples are employees of their own, found by the number they were saved under.
  for (const auto& [kind, prefix] :
       {std::pair{KeyKind::kEmployee, "K"}, std::pair{KeyKind::kEmployeeNumber, "N"}}) {
    registry.DeclareSample(
        {kind, [kind, prefix](const SharedContext& context, int n) -> std::optional<KeyRef> {
           const std::string number = prefix + std::to_string(n);
           const std::string name =
               std::string(kind == KeyKind::kEmployee ? "扫查职工" : "扫查编号职工") + std::to_string(n);
           std::string error;
           if (SaveEmployeeAsNew(context, RosterPaths(context),
                                 {{{"档案编号", number}, {"姓名", name}}, {}, {}},
                                 error) != RecordOutcome::kDone)
             return std::nullopt;
           return kind == KeyKind::kEmployee ? KeyRef{number, name, {}, {}} : KeyRef{number, number, {}, {}};
         }});
  }
  // 花名册编辑's 修改 of a card whose 姓名 or 档案编号 was changed, and its 删除 (the roster's 删除
  // calls the same).
  registry.DeclarePath({KeyKind::kEmployee, "花名册编辑 修改", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          return EditCardPath(context, key, "姓名", to);
                        }});
  registry.DeclarePath({KeyKind::kEmployee, "花名册编辑 删除", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          return DeleteCardPath(context, key);
                        }});
  registry.DeclarePath({KeyKind::kEmployeeNumber, "花名册编辑 修改 (档案编号)", true,
                        [](const SharedContext& context, const KeyRef& key, const std::string& to) {
                          return EditCardPath(context, key, "档案编号", to);
                        }});
  registry.DeclarePath({KeyKind::kEmployeeNumber, "花名册编辑 删除 (档案编号)", false,
                        [](const SharedContext& context, const KeyRef& key, const std::string&) {
                          return DeleteCardPath(context, key);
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
