#pragma once
// The roster's field scheme: the user's table fields and clause sections, kept in the personnel
// folder's zovo.ini, section 创建字段表 (表格字段 name!type!length items, 条款字段 names, both joined
// by "&"), and what follows from it: the layout of hmc.edb and its display columns (字段名,
// name!width!visible, one per field in table order, which the roster report reads by position).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"

namespace tarvin {

inline constexpr std::string_view kRosterSection = "创建字段表";
inline constexpr std::string_view kTableFieldsKey = "表格字段";
inline constexpr std::string_view kClauseFieldsKey = "条款字段";
inline constexpr std::string_view kColumnsKey = "字段名";
inline constexpr std::string_view kNameTakenText = "栏目名称重复，请修改";
inline constexpr std::string_view kNameMissingText = "请填写栏目内容";

// One user field or clause. `source` is the hmc.edb field the item was loaded from (empty for an
// item added since), so a renamed item keeps that field's values through a rebuild.
struct RosterTableField {
  std::string name;
  bool is_date = false;
  std::string length;  // as typed; the text field's size
  std::string source;
};
struct RosterClause {
  std::string name;
  std::string source;
};
struct RosterFieldScheme {
  std::vector<RosterTableField> fields;
  std::vector<RosterClause> clauses;
};

// The fields every roster has, whatever the scheme: 档案编号, 姓名, 部门, 照片, 应收款.
const std::vector<std::string>& FixedRosterFields();

// The scheme as stored (defaults for missing keys), each item's source being its own name.
RosterFieldScheme ReadRosterScheme(std::string_view settings_file);
RosterFieldScheme DefaultRosterScheme();

// The texts of 表格字段 and 条款字段 for a scheme.
std::string TableFieldsText(const RosterFieldScheme& scheme);
std::string ClauseFieldsText(const RosterFieldScheme& scheme);

// hmc.edb's fields for a scheme: 档案编号, 姓名, the table fields, 部门, 照片, the clauses, 应收款.
std::vector<rt::FieldDesc> RosterFields(const RosterFieldScheme& scheme);
// Where the roster's texts go next, by field name (rt::FieldDesc::flows): 姓名 is offered as the
// 经手人 of sales (the document's 提成人, an item of its 综合) and of finance documents (an item of
// their 综合), and the person of a customer's association (tck\glyg 相关提成人). DeclareRosterFlows gives a
// list read from hmc.edb itself (the owner's design) the same flows, and marks its keys (档案编号,
// 姓名) as RosterFields does.
std::vector<rt::DeclaredField> RosterNameFlows();
void DeclareRosterFlows(std::vector<rt::FieldDesc>& fields);
// Where each of those fields takes its values from in the current table (empty: starts blank).
std::vector<std::string> RosterFieldSources(const RosterFieldScheme& scheme);
// The 字段名 text matching RosterFields: table fields visible, the rest hidden.
std::string RosterColumnsText(const RosterFieldScheme& scheme);
// 字段名 derived from a table's own fields (when the key is missing or empty): texts give their
// size, memos 18 hidden, others 18; the first 14 fields visible.
std::string DeriveColumnsText(const std::vector<rt::FieldDesc>& fields);

// Why a scheme cannot be saved, as the message shown; empty when it can. Names must be given,
// distinct from each other and from the fixed fields, and free of the separators "!" and "&".
std::string CheckRosterScheme(const RosterFieldScheme& scheme);

// A text field's 栏目长度 as typed (its width in bytes): a whole number from 1 to
// kLongestTextField, given back as its digits ("１０" and " 10" give "10"); none with the refusal
// in `refusal`.
inline constexpr int kLongestTextField = 254;
std::optional<std::string> ReadFieldLength(std::string_view typed, std::string& refusal);

}  // namespace tarvin
