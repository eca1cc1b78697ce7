#include "payroll/payroll_tables.h"

#include <optional>
#include <string>
#include <utility>

#include "core/shared_context.h"
#include "runtime/text/text.h"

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

namespace {

constexpr std::string_view kListSeparator = "!";
constexpr std::string_view kPartSeparator = "&";

// The month's 表头: the row names joined by "!", then "&" and the set's items.
std::string RenameMonthRows(std::string_view text, const KeyNameMap& rename) {
  const std::size_t part = text.find(kPartSeparator);
  const std::string_view names = text.substr(0, part);
  std::vector<std::string> rows = rt::Split(names, kListSeparator);
  for (std::string& row : rows)
    if (const std::optional<std::string> renamed = rename(row)) row = *renamed;
  return rt::Join(rows, kListSeparator) +
         std::string(part == std::string_view::npos ? "" : text.substr(part));
}

// 帐套设计's 移除 of the employee from each set that lists her (by her name or by her 档案编号), and
// 保存帐套: her name and her 档案编号 at the same place of the two lists go together.
bool TakeOutOfSets(const SharedContext& context, const HolderPlace& place) {
  rt::TableFile sets;
  if (!sets.Open(place.path, TablePassword(context).View()) || !sets.Begin()) return false;
  const rt::Selection holding = KeySelection(place, place.key.name);
  bool ok = true;
  for (bool found = sets.First() && sets.Find(holding); ok && found;
       found = sets.Next() && sets.Find(holding)) {
    std::vector<std::string> names = rt::Split(sets.ReadText("姓名"), kListSeparator);
    std::vector<std::string> numbers = rt::Split(sets.ReadText("编号"), kListSeparator);
    // The list the refusal found her in: by her name, or by her 档案编号.
    const bool by_number = place.holder->field == "编号";
    std::vector<std::string>& keys = by_number ? numbers : names;
    std::vector<std::string>& beside = by_number ? names : numbers;
    for (std::size_t i = keys.size(); i-- > 0;) {
      if (keys[i] != place.key.name) continue;
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < beside.size()) beside.erase(beside.begin() + static_cast<std::ptrdiff_t>(i));
    }
    ok = sets.Write({{"姓名", rt::Join(names, kListSeparator)}, {"编号", rt::Join(numbers, kListSeparator)}});
  }
  if (!ok || !sets.AtEnd()) {
    sets.Rollback();
    return false;
  }
  return sets.Commit();
}

}  // namespace

void RegisterPayrollKeyHolders(KeyHolderRegistry& registry) {
  // A set lists each employee's name with her 档案编号 beside it, and finds her by the number: a
  // rename or a renumber takes the item along, and neither stays behind for a newcomer to take
  // over while the set lists her.
  for (const auto& [kind, field] :
       {std::pair{KeyKind::kEmployee, "姓名"}, std::pair{KeyKind::kEmployeeNumber, "编号"}}) {
    KeyHolder set;
    set.kind = kind;
    set.table = "gzk\\gzzt";
    set.field = field;
    set.separator = std::string(kListSeparator);
    set.any_row_holds = true;
    set.phrase_of = [](const rt::TableFile& row) { return "在工资帐套“" + row.ReadText("帐套") + "”中"; };
    set.way_forward = std::string(kAccountSetWayForward);
    set.rows_go = false;
    registry.Declare(std::move(set));
  }
  // A month's rows are her pay history, which the statistics' 单人累计 finds by her name: a deleted
  // employee's name stays hers.
  KeyHolder month;
  month.kind = KeyKind::kEmployee;
  month.reserves_name = true;
  month.table = "gzk\\gzjl";
  month.field = "表头";
  month.names = [](const rt::TableFile&, std::string_view text, const KeyNameMap& rename) {
    return RenameMonthRows(text, rename);
  };
  month.rows_go = false;
  registry.Declare(std::move(month));
  registry.DeclareWayForward({std::string(kAccountSetWayForward), TakeOutOfSets});
}

}  // namespace tarvin
